// VER_DESacumular: the undo of what the posting's line walk did outside the settlement.
//
// The posting kept the image before of every row its per-line steps changed and the key of
// every row they made (loans with their instalments, movements and history, allowances,
// savings, agreement novelties, the lines' balances): those rows are put back exactly and the
// rows it made are deleted. The cost-centre historics, sums shared with other settlements,
// are taken back by their own difference (historics_undo.cpp). The accumulation rows of the
// settlement are removed, and queued negated for the next period when so configured.
// Every line of the settlement is counted; the severance and authorisation undo follow.
#include <algorithm>

#include "platform/rt/text.h"
#include "reversal/counter_entries.h"
#include "reversal/journal_undo.h"
#include "reversal/reinstatement.h"
#include "settlement/closing_steps.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace reversal {
namespace {

// The tables of the posting's per-line steps whose rows are put back by their image.
const std::vector<std::string> kLineTables = {"MSP", "HIP", "LIB",  "PCD",
                                              "AXE", "AHE", "NVNV", "LQD"};

bool undone(Run& r, const std::vector<std::string>& processes, std::vector<std::string> tables,
            shared::Undone& done) {
  if (undo_tables(r, processes, std::move(tables), done)) return true;
  r.line(" No se pudo deshacer la contabilizacion de la liquidacion del empleado " +
         Run::employee() + " " + done.error);
  return false;
}

std::string period(const Run& r) {
  return r.ANO + r.MES + r.PERIODO;
}

// DESACUMULAR ACU for the settlement: its rows of the period and process, queued negated
// for the next period when configured, then removed. concepts: those that had a row.
bool desacumular_acu(Run& r, std::vector<std::string>& concepts) {
  const bool posted = rt::trim(r.settings.CONTABILIZA) == "S";
  const std::string process = posted ? computation::kPosting.acu_process : "DACA";
  std::string where = " ACU.ANO       = " + FNSQLFMT(r.ANO) + " AND " +
                      " ACU.MES       = " + FNSQLFMT(r.MES) + " AND " +
                      " ACU.PERIODO   = " + FNSQLFMT(r.PERIODO) + " AND " +
                      " ACU.EMPLEADO  = " + FNSQLFMT(LQE.EMPLEADO.text()) + " AND " +
                      " ACU.PROCESO = " + FNSQLFMT(process);
  // The posting's rows carry their settlement; another settlement of the employee and
  // period (an original and its re-settlement) keeps its own.
  if (posted) where += " AND  ACU.CNSLQE = " + std::to_string(LQE.CNS.value());
  const std::string statement = " SELECT * FROM ACU  WHERE " + where;
  r.traced([&] { return " DESACUMULAR ACU " + statement; });
  db::Table<ACURecord> acu;
  if (!r.sql(acu, statement)) return false;
  while (acu.next()) {
    concepts.push_back(rt::trim(acu.CONCEPTO.text()));
    if (r.settings.reverse_accumulations()) {
      ACURecord next = acu;
      next.ANO = r.ANOSGT;
      next.MES = r.MESSGT;
      next.PERIODO = r.PERSGT;
      next.HORAS = -acu.HORAS.value();
      next.VALOR = -acu.VALOR.value();
      next.PROCESO = "REVERSAR";
      r.LQACU.push_back(next);
      r.traced([&] {
        return " acumulo en cola periodo siguiente " + r.ANOSGT + r.MESSGT + r.PERSGT +
               " CONCEPTO " + acu.CONCEPTO.text() + " EMPLEADO " + acu.EMPLEADO.text() +
               " LQACU:VALOR " + rt::to_text(next.VALOR) + " LQACU:HORAS " +
               rt::to_text(next.HORAS);
      });
    }
    r.traced([&] {
      return " DESCONTO y borro ACUMLADO DEL PERIODO " + period(r) + " CONCEPTO " +
             acu.CONCEPTO.text() + " EMPLEADO " + acu.EMPLEADO.text() + " VALOR " +
             rt::to_text(acu.VALOR) + " HORAS " + rt::to_text(acu.HORAS);
    });
  }
  if (acu.error_code() != db::kOk && acu.error_code() != db::kNoRecord)
    return r.failed_call(acu, statement);
  // The posting's accumulation recorded what it added and removed: put that back.
  if (posted) {
    shared::Undone u;
    if (!undone(r, {computation::kPosting.process}, {"ACU"}, u)) return false;
    if (u.rows > 0) return true;
  }
  return concepts.empty() || r.sql(acu, " DELETE FROM ACU  WHERE " + where);
}

void not_found(Run& r) {
  const std::string t = " PARA EL PERIODO " + period(r) + " CONCEPTO " + LQD.CONCEPTO.text() +
                        " EMPLEADO " + LQD.EMPLEADO.text() + " NO ENCONTRADO";
  r.line(t);
  r.box(t, "REVISE");
}

}  // namespace

bool ver_desacumular(Run& r) {
  r.LQACU.clear();
  r.lines = 0;
  GLO.TREG = 0;
  shared::Undone lines_undone;
  if (!undone(r, posting_processes(), kLineTables, lines_undone)) return false;
  if (!undo_historics(r)) return false;
  std::vector<std::string> accumulated;
  const bool paid_by_payroll = FPF.TIPO_PAGO.text() == "N";
  if (!paid_by_payroll && !desacumular_acu(r, accumulated)) return false;

  const std::string statement = "SELECT * FROM LQD  WHERE  LQD.CNS_LQE = " + LQE.CNS.text() +
                                " AND " + " LQD.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO.text()) +
                                " ORDER BY LQD.F_RETIRO";
  r.traced([&] { return " VER_DESacumular LQD " + statement; });
  db::Table<LQDRecord> lines;
  if (!r.sql(lines, statement)) return false;
  while (lines.next()) {
    LQD.assign(lines);
    CPT.clear();
    CPT.CONCEPTO = LQD.CONCEPTO.text();
    if (!CPT.get(CPT.CPTLLAVE)) continue;
    if (LQD.INDRELIQ.text() == "1") {
      LQD.VALOR = LQD.VALOR - LQD.VALOR_RELIQ;
      LQD.HORAS = LQD.HORAS - LQD.HORAS_RELIQ;
    }
    r.traced([&] {
      return " CONCEPTO " + LQD.CONCEPTO.text() + " VALOR " + rt::to_text(LQD.VALOR) +
             " FPf:TIPO_PAGO " + FPF.TIPO_PAGO.text() + " CPT:Tipo " + CPT.TIPO.text() +
             " CPT:MOD_PREST " + CPT.MOD_PREST.text() + " LQD:N_PRESTAMO " + LQD.N_PRESTAMO.text();
    });
    if (!paid_by_payroll && std::find(accumulated.begin(), accumulated.end(),
                                      rt::trim(LQD.CONCEPTO.text())) == accumulated.end())
      not_found(r);
    ++r.lines;
    r.traced([&] {
      return " FINALIZO ACTUALIZACION CONCEPTO " + LQD.CONCEPTO.text() + " VALOR " +
             rt::to_text(LQD.VALOR);
    });
  }
  if (lines.error_code() != db::kOk && lines.error_code() != db::kNoRecord)
    return r.failed_call(lines, statement);
  return r.steps().verces(r) && r.steps().ver_mlqe(r);
}

}  // namespace reversal
