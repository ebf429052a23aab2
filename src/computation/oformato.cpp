// OFORMATO: the selection of a printing of the settlement format, handed to the print format
// named in the settlement parameters, inside the run-log frame.
#include <algorithm>
#include <string>
#include <vector>

#include "classification/classification.h"
#include "settlement/criteria_sql.h"
#include "computation/format_printing.h"
#include "frame/frame.h"
#include "platform/db/catalogue.h"
#include "platform/framework/request.h"
#include "platform/proc/components.h"
#include "platform/rt/date.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "shared/module_globals.h"
#include "shared/run_log.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace computation {
namespace {

bool is_scope(std::string_view scope, const char* name) {
  return rt::upper(rt::trim(scope)) == rt::upper(name);
}

// A criterion's columns written on the lines ("LQD:SUCURSALAMA") as the header's columns of
// the same name, which the printing's statement over the headers can read.
std::string header_columns(std::string_view written) {
  std::string out;
  for (size_t start = 0; start <= written.size();) {
    const size_t comma = std::min(written.find(',', start), written.size());
    const std::string w = rt::trim(written.substr(start, comma - start));
    const size_t sep = w.find_first_of(":.");
    const std::string field = sep == std::string::npos ? "" : rt::trim(w.substr(sep + 1));
    const bool line = sep != std::string::npos && rt::same_name(rt::trim(w.substr(0, sep)), "LQD");
    out +=
        (start ? "," : "") + (line && db::is_column("LQE", rt::upper(field)) ? "LQE." + field : w);
    start = comma + 1;
  }
  return out;
}

// The chosen criteria as the printing uses them: a "Sucursal AMA" criterion takes no part in
// a classified printing; columns of the lines are read on the header.
std::vector<suite::QclEntry> printing_criteria(bool classified) {
  std::vector<suite::QclEntry> out;
  for (suite::QclEntry c : GLO.QCL.entries()) {
    if (c.CNS < 1) continue;
    if (classified && rt::upper(rt::trim(c.CLASIFICA)) == "SUCURSAL AMA") continue;
    c.CAMPO = header_columns(c.CAMPO);
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::string hand_over_text(std::string_view scope, std::string_view state_code,
                           const LQERecord& lqe) {
  std::string text = rt::cut(std::string(scope), 12);
  text.resize(12, ' ');
  const char code = state_code.empty() ? ' ' : state_code.front();
  text += code;
  if (code == '1') text += std::to_string(lqe.F_RETIRO.value());
  return text;
}

}  // namespace computation

void OFORMATO() {
  using namespace computation;
  GLO.QCL.free();
  GLO.ORDEN = "";
  GLO.FILTRADO = "";
  const std::string classify =
      LEERVSV("Klld:ClasificaRPTLqe", 0, "Clasificar Dlls de Liquidaciones Definitivas",
              "Alfanumerica", "N");
  LEERVSV("Sys:FormatFecha", 0, "Formato Fecha Mssql=@D12 Oracle=@D10", "Alfanumerica", "@D12");
  const std::string scope = GLO.TIPO_LIQ.text();
  const bool classified = is_scope(scope, "Clasificado");
  if (rt::upper(rt::trim(classify)) == "S" || classified) {
    if (KLLD_WinClaLQE() != fw::RequestCompleted) {
      GLO.QCL.free();
      ui::message("Proceso No Continuado", "Atencion", ui::Icon::Hand, ui::Ok);
      return;
    }
  }
  // The criteria's columns are checked against the catalogue; only they go into the texts.
  const classification::CriteriaSql texts = classification::build_criteria_sql(
      printing_criteria(classified), {.tables = {"LQE"}, .dates = true});
  if (!texts.ok) {
    ui::message(texts.error, "Revise", ui::Icon::Exclamation);
    return;
  }
  GLO.FILTRADO = texts.condition;
  GLO.ORDEN = texts.order;
  GLO.TREG = 0;
  GLO.STRING = hand_over_text(scope, GLO.CODESTADO.text(), LQE);

  const std::string name = rt::trim(VLD.FMTO_LIQ.text());
  const proc::Found format = proc::find_component(kPrintFormatKind, name);
  if (!format) {
    ui::message(
        proc::is_plain_name(name) ? "Formato de Impresion no encontrado " + name : format.error,
        "Revise", ui::Icon::Exclamation);
    return;
  }
  shared::RunLog log(run::Mode::Desktop);
  log.empty();
  log.header({"Para EL FORMATO " + rt::upper(name) + " " + shared::log_date(rt::today()),
              shared::user_line(GLO.USUARIO.text(), GLO.COMPANIA.text())});
  format.fn(GLO.STRING.get());
  log.end();
}
