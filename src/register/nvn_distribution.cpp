// The distribution of payroll novelties: for every concept with novelties of the employee in
// the chosen period and shipment, the settlement's lines of that concept are replaced by one
// line per novelty. The deletions, the additions and the header's period go in one transaction.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/db/transaction.h"
#include "platform/framework/request.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "settlement/brwlqe.h"
#include "register/register.h"
#include "shared/codes.h"
#include "shared/module_globals.h"
#include "shared/period.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace register_ {
namespace {

// GLO:ENVIO as the run found it, back whatever happens.
class KeepShipment {
 public:
  KeepShipment() : saved_(GLO.ENVIO.get()) {}
  ~KeepShipment() { GLO.ENVIO = saved_; }

 private:
  std::string saved_;
};

// The period code of a settlement, as the period globals hold it.
std::string period_condition(const char* table, std::string_view op, std::string_view code) {
  const std::string t(table);
  return t + ".ANO " + std::string(op) + " " + t + ".MES " + std::string(op) + " " + t +
         ".PERIODO = " + FNSQLFMT(code);
}

// The period of the earlier distribution becomes the one offered.
void offer_earlier_period(std::string_view op) {
  const std::string code = rt::upper(LQE.NRO_REL.text());
  if (code.empty()) return;
  const std::string text =
      "Select * from CPR  WHERE CPR.TIPO_NOM   =  " + FNSQLFMT(GLO.TIPO_NOM.text()) + " AND " +
      "CPR.CLASE_NOM  =  " + FNSQLFMT(GLO.CLASE_NOM.text()) + " AND " +
      period_condition("CPR", op, LQE.NRO_REL.text());
  if (!CPR.sql(text)) {
    ui::stop(std::to_string(CPR.error_code()) + " " + CPR.driver_error(), text);
    return;
  }
  if (CPR.next()) {
    GLO.ANO = CPR.ANO.text();
    GLO.MES = CPR.MES.text();
    GLO.PRD = CPR.PERIODO.text();
  }
}

struct Failure {
  std::string text;
  std::string statement;
};

// In one transaction: the header's lines of each novelty concept go, one line per
// novelty comes, and the header keeps the period. False with the failure; nothing is left
// half-done then.
bool replace_lines(const std::vector<NVNRecord>& novelties, const std::string& period,
                   Failure& failure) {
  db::Transaction tx;
  std::set<std::string> concepts;
  for (const NVNRecord& n : novelties) concepts.insert(n.CONCEPTO.text());

  const std::string tie = shared::header_lines_condition(LQE, kllq::date_picture());
  db::Table<LQDRecord> line;
  // The header's lines of each concept, matched record by record: each deletion must take
  // them all, else nothing of the distribution is written.
  std::map<std::string, long long> held;
  const std::string read =
      "SELECT * FROM LQD WHERE LQD.CNS_LQE = " + std::to_string(LQE.CNS.value());
  if (!line.sql(read)) {
    failure = {line.error() + " " + line.driver_error(), read};
    return false;
  }
  while (line.next())
    if (shared::belongs_to(line, LQE)) ++held[line.CONCEPTO.text()];
  for (const std::string& concept_code : concepts) {
    const std::string text =
        "DELETE FROM LQD WHERE " + tie + " AND " + " LQD.CONCEPTO = " + FNSQLFMT(concept_code);
    if (!line.sql(text)) {
      failure = {line.error() + " BORRANDO " + line.driver_error(), text};
      return false;
    }
    if (line.status().rows < held[concept_code]) {
      failure = {fmt::format("El borrado alcanzó {} de las {} líneas del concepto {} de la "
                             "liquidación; no se graba la distribución",
                             line.status().rows, held[concept_code], concept_code),
                 text};
      return false;
    }
  }

  // The header is read again in a buffer of its own: only its period changes, and a header
  // deleted meanwhile takes no lines.
  db::Table<LQERecord> header;
  header.CNS = LQE.CNS;
  if (!header.get(header.LQELLAVE0)) {
    failure = {header.error() + " " + header.driver_error(), {}};
    return false;
  }
  header.NRO_REL = period;
  if (!header.put()) {
    failure = {header.error() + " " + header.driver_error(), header.status().statement};
    return false;
  }

  for (const NVNRecord& n : novelties) {
    line.clear();
    shared::tie_to_header(line, LQE);
    line.CONCEPTO = n.CONCEPTO.text();
    line.MANUAL_ = shared::kLineManual;
    line.ESTADO = shared::kLineNormal;
    line.HORAS = n.HORAS.value();
    line.VALOR = n.VALOR.value();
    for (const char* name : {"DPTO", "CCOSTO", "SECCION", "AREA", "NIVEL", "SUCURSAL", "UBICACION",
                             "GRUPO", "SUBGRUPO", "PROYECTO", "PRODUCTO", "CDG_CCF", "DIVISION",
                             "SUBDIVISION", "REL_LABORAL", "REL_SINDICAL", "TP_CONTR", "OFICIO"})
      line.field(name)->copy_from(*n.field(name));
    line.SUC_CIA = n.SUCURSAL.text();
    line.TIPO_NOM = EMP.TIPO_NOM.text();
    line.CLASE_NOM = EMP.CLASE_NOM.text();
    line.CLASE_EMP = EMP.CLASE_EMP.text();
    if (!line.add()) {
      failure = {line.error() + " ADD " + line.driver_error(), line.status().statement};
      return false;
    }
  }
  if (!tx.commit()) {
    failure = {tx.status().text + " " + tx.status().driver, {}};
    return false;
  }
  return true;
}

}  // namespace

bool distribution_allowed(const zef55::Rights& rights) {
  return rights.A_ADI && rights.A_MOD && rights.A_BOR;
}

bool distribute_novelties(const zef55::Rights& rights) {
  if (!distribution_allowed(rights)) {
    ui::message("No tiene permiso para distribuir novedades en la liquidación", "Advertencia",
                ui::Icon::Exclamation, ui::Ok);
    return false;
  }
  EMP.clear();
  EMP.EMPLEADO = LQE.EMPLEADO.text();
  EMP.get_or_clear(EMP.EMPLLAVE);

  KeepShipment shipment;
  GLO.TIPO_NOM = EMP.TIPO_NOM.text();
  GLO.CLASE_NOM = EMP.CLASE_NOM.text();
  GLO.ENVIO =
      rt::cut(LEERVSV("Lqe:EnvioDistr", 0, "Envios para Distribucion de Liquidaciones Defintivas",
                      "Alfanumerica", "LX"),
              2);
  const std::string op = rt::cut(rt::clip(GLO.DRIVERPEGAR.get()), 20);

  offer_earlier_period(op);
  // Only a completed choice names a payroll and an open period of it.
  if (KLLD_WINgenNVNLQE() != fw::kRequestCompleted) return false;

  const std::string period = shared::period_code(GLO.ANO.text(), GLO.MES.text(), GLO.PRD.text());
  const std::string text =
      "SELECT * FROM NVN  WHERE NVN.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.text()) + " AND " +
      "NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.text()) + " AND " +
      "NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.text()) + " AND " +
      period_condition("NVN", op, period) + " AND " + "NVN.ENVIO = " + FNSQLFMT(GLO.ENVIO.text()) +
      " ORDER BY NVN.CONCEPTO";
  if (!NVN.sql(text)) {
    ui::stop(NVN.error() + " " + NVN.driver_error(), text);
    return false;
  }
  std::vector<NVNRecord> novelties;
  while (NVN.next()) novelties.push_back(static_cast<const NVNRecord&>(NVN));
  if (NVN.error_code() != db::kOk && NVN.error_code() != db::kNoRecord) {
    ui::stop(NVN.error() + " " + NVN.driver_error(), text);
    return false;
  }
  if (novelties.empty()) {
    ui::message("No Grabo distribucion", "Atencion", ui::Icon::Hand, ui::Ok);
    return false;
  }

  Failure failure;
  if (!replace_lines(novelties, period, failure)) {
    ui::stop(failure.text, failure.statement);
    return false;
  }
  LQE.NRO_REL = period;
  return true;
}

}  // namespace register_
