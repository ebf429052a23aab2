// The runs of the processing window. Each row that writes is one transaction: a header added,
// refreshed, or withdrawn with all its lines goes whole or not at all, and a failure is logged,
// counted and rolled back while the run goes on. Each header is read again inside its
// transaction, so that one authorised, closed or deferred since the selection is left alone.
// After an add the row takes the header's number and "Existe LQE": a later run refreshes it
// instead of adding it twice; a refresh that moves the retirement date moves the header's
// lines with it.
#include "collective/programming_run.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "frame/frame.h"
#include "platform/rt/text.h"
#include "shared/header_lines.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/run.h"
#include "shared/run_log.h"
#include "shared/structure_columns.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace collective {
namespace {

// The observation without the header text it begins with: the disability text, with its
// leading blank, or nothing.
std::string disability_of(const std::string& observation) {
  for (const char* head : {kExisteConLiquidacion, kExisteAutorizado, kExisteLqe})
    if (observation.rfind(head, 0) == 0) return rt::clip(observation.substr(std::strlen(head)));
  return rt::clip(observation);
}

std::string observed(const char* head, const std::string& observation) {
  return rt::cut(head + disability_of(observation), 60);
}

std::string employee_of(const QlqeEntry& row) {
  return "Empleado " + rt::clip(row.EMPLEADO) + " " + rt::clip(row.NOMBRE);
}

class ProgrammingRun {
 public:
  ProgrammingRun(shared::Run& m, RunKind kind, Variant variant)
      : m_(m), kind_(kind), variant_(variant), picture_(kllq::date_picture()) {
    for (const char* name : shared::kStructureColumns)
      columns_.push_back({LQE.field(name), EMP.field(name)});
  }

  // The header step of one row; the row changes with what was done.
  void Step(QlqeEntry& row) {
    ++counts_.headers;
    if (kind_ == RunKind::Withdrawal && row.CNS == 0) return;  // no header to withdraw
    run::Context& ctx = m_.ctx();
    QlqeEntry after = row;
    // A rolled-back row keeps what it said before.
    if (ctx.item([&] { return Header(after); }))
      row = after;
    else if (!failed_) {
      db::Status st;
      st.text = "la transaccion no se confirmo";
      Failed(row, "ERROR GRABANDO EMPLEADO ", st);
    }
    failed_ = false;
  }

  const RunCounts& counts() const { return counts_; }

 private:
  bool Failed(const QlqeEntry& row, const char* what, const db::Status& st) {
    m_.ctx().line(std::string(what) + rt::clip(row.EMPLEADO) + " ERROR " + st.text + " " +
                  st.driver);
    m_.ctx().fail(std::string(what) + rt::clip(row.EMPLEADO));
    ++counts_.failed;
    failed_ = true;
    return false;
  }

  bool Header(QlqeEntry& row) {
    LQE.clear();
    LQE.CNS = row.CNS;
    const bool found = row.CNS != 0 && LQE.get(LQE.LQELLAVE0);
    if (!found) {
      LQE.clear();
      if (row.CNS != 0) {
        // The header the observation spoke of is gone: the row has none now.
        row.CNS = 0;
        row.ESTADO = disability_of(row.ESTADO);
      }
      if (kind_ == RunKind::Withdrawal) return true;
      Fill(row, true);
      shared::store_blank_state(LQE);
      if (!LQE.add()) return Failed(row, "ERROR GRABANDO EMPLEADO ", LQE.status());
      row.CNS = LQE.CNS.value();
      row.ESTADO = observed(kExisteLqe, row.ESTADO);
      return true;
    }
    if (!rt::clip(LQE.ESTADO.text()).empty() || shared::is_authorised(LQE)) {
      row.ESTADO = observed(kExisteAutorizado, row.ESTADO);
      m_.ctx().line(employee_of(row) + " No programado " + " Causa " + rt::clip(row.ESTADO));
      return true;
    }
    const bool lqe = observation_has(row, kExisteLqe);
    const bool computed = observation_has(row, kExisteConLiquidacion);
    if (kind_ == RunKind::Withdrawal) {
      if (!lqe && !computed) return true;
      db::Status st;
      if (!shared::delete_header_lines(LQE, picture_, &st))
        return Failed(row, "ERROR BORRANDO EMPLEADO ", st);
      if (!LQE.del()) return Failed(row, "ERROR BORRANDO EMPLEADO ", LQE.status());
      row.ESTADO.clear();
      row.CNS = 0;
      return true;
    }
    if (!lqe) return true;  // computed lines: the header stays as it is
    const LQERecord before(LQE);
    Fill(row, false);
    // A retirement date changed in the row form takes the header's lines (those in kind)
    // along, so that none is left without its header.
    db::Status st;
    if ((!(LQE.EMPLEADO == before.EMPLEADO) || LQE.F_RETIRO.value() != before.F_RETIRO.value()) &&
        !shared::move_header_lines(before, LQE, picture_, &st))
      return Failed(row, "ERROR GRABANDO EMPLEADO ", st);
    if (!LQE.put()) return Failed(row, "ERROR GRABANDO EMPLEADO ", LQE.status());
    return true;
  }

  // The header fill from the row and the employee.
  void Fill(const QlqeEntry& row, bool fresh) {
    const bool whole = fresh || variant_ == Variant::Programming;
    if (whole) {
      LQE.EMPLEADO = row.EMPLEADO;
      LQE.F_RETIRO = row.F_RETIRO;
      LQE.F_INGRESO = row.F_INGRESO;
    }
    LQE.F_LIQ = row.F_LIQ;
    LQE.MOT_RETIRO = row.MOT_RETIRO;
    LQE.PER_PRO_ULP = row.PER_PRO_ULP;
    LQE.F_ULP = row.F_ULP;
    LQE.PER_PRO_ACUM = row.PER_PRO_ACUM;
    LQE.FORMAPAGO = row.FORMAPAGO;
    LQE.INDAFECTSS = row.INDAFECTSS;
    LQE.F_RET_ANT = row.F_RET_ANT;
    LQE.FECHACTABLE = row.FECHACTABLE;
    LQE.BANCO = rt::cut(row.BANCO, 4);
    LQE.SUCURSAL = row.SUCURSAL;
    LQE.CTA_BCO = row.CTA_BCO;
    if (variant_ == Variant::Agreement && !rt::clip(row.CONVENIO).empty())
      LQE.CONVENIO = row.CONVENIO;
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    if (!EMP.get(EMP.EMPLLAVE)) {
      EMP.clear();
      m_.ctx().line(employee_of(row) + " No existe en Empleados, programado sin sus datos");
    }
    for (auto [mine, theirs] : columns_)
      if (mine->text().empty()) mine->copy_from(*theirs);
    if (LQE.SUCURSALAMA.empty()) {
      if (!service_) service_ = frame::find_ama_service();
      frame::find_ama_affiliation(EMP.EMPLEADO.empty() ? std::nullopt : *service_);
      LQE.SUCURSALAMA = ESE.SUCURSAL.text();
    }
    if (whole) LQE.INDRELIQ = " ";
    LQE.NROCONTRATO = EMP.NROCONTRATO.text();
    LQE.FCH_MDF_DATE = m_.ctx().today();
    LQE.FCH_MDF_TIME = m_.ctx().clock();
    LQE.USUARIO = rt::clip(GLO.USUARIO.text());
    LQE.CNSHSL = EMP.CNSHSL.value();
  }

  shared::Run& m_;
  RunKind kind_;
  Variant variant_;
  std::string picture_;
  std::vector<std::pair<db::Field*, db::Field*>> columns_;
  // The "Sucursal AMA" service, found once per run (when a header first needs it).
  std::optional<std::optional<std::string>> service_;
  RunCounts counts_;
  bool failed_ = false;
};

}  // namespace

int withdrawable(const ProgrammingList& list) {
  int n = 0;
  for (const QlqeEntry& row : list.entries())
    if (row.CNS != 0 && !observation_has(row, kExisteAutorizado) &&
        (observation_has(row, kExisteLqe) || observation_has(row, kExisteConLiquidacion)))
      ++n;
  return n;
}

RunCounts run_programming(ProgrammingList& list, RunKind kind, Variant variant,
                          const RunProgress& progress) {
  const char* procedure = variant == Variant::Agreement ? "Klld:WinSlcEmpCNV" : "Klld:WinSlcEmp";
  shared::Run m(procedure, run::Mode::Desktop);
  run::Context& ctx = m.ctx();
  m.log().empty();
  m.log().header({std::string("Para Programacion Global de Liquidaciones Definitvas ") + procedure +
                      "  " + shared::log_date(ctx.today()),
                  shared::user_line(GLO.USUARIO.text(), GLO.COMPANIA.text())});
  m.log().set_mark();
  ProgrammingRun r(m, kind, variant);
  const int rows = list.records();
  for (int i = 1; i <= rows; ++i) {
    if (!list.get(i)) break;
    QlqeEntry row = list.buf;
    if (progress) progress(i, rows, row);
    if (observation_has(row, "EXISTE AUTORIZADO")) {
      ctx.line(employee_of(row) + " No programado " + " Causa " + rt::clip(row.ESTADO));
      continue;
    }
    if (observation_has(row, "INCAPACIDAD"))
      ctx.line(employee_of(row) + " Programado con Incapacidad, Revise" + " Causa " +
               rt::clip(row.ESTADO));
    switch (kind) {
      case RunKind::Marked:
        if (row.MARCA != 1) continue;
        r.Step(row);
        row.MARCA = 0;
        break;
      case RunKind::Withdrawal:
        r.Step(row);
        row.MARCA = 0;
        break;
      case RunKind::All:
        r.Step(row);
        break;
    }
    list.get(i);
    list.buf = row;
    list.put();
  }
  if (r.counts().failed > 0)
    ctx.line(fmt::format(" {} empleados no se grabaron; los demas quedaron programados",
                         r.counts().failed));
  list.sort(variant == Variant::Agreement ? name_order() : observation_order());
  m.log().end();
  return r.counts();
}

}  // namespace collective
