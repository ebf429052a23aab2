// The loan of the line (CPT:MOD_PREST 'S'): the payment onto the loan MSP and its
// instalments LIB, the loan's history HIP and, with movements per period, its PCD rows. A
// loan paid already is deleted (PMP:DEL_PREST 'S') with its instalments.
#include "platform/rt/text.h"
#include "posting/line_procedures.h"
#include "posting/run_steps.h"
#include "shared/lqd.h"
#include "shared/row_journal.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace posting::lines {
namespace {

// Shared by the deletion and the payment, so both reach the same rows. LQD must hold the line and
// MSP the loan, as the text is built from their buffers.
std::string instalments_where() {
  return " LIB.EMPLEADO = " + FNSQLFMT(LQD.EMPLEADO.text()) + " AND " +
         " LIB.N_PRESTAMO = " + FNSQLFMT(MSP.N_PRESTAMO.text());
}

void trace_values(Run& r, const std::string& head, double payment) {
  r.traced([&] {
    return head + number_text(payment) + " VALOR " + number_text(LQD.VALOR) + " MSP:ACUM_PAG " +
           number_text(MSP.ACUM_PAG) + " MSP:MONTO_T " + number_text(MSP.MONTO_T);
  });
}

// The loan is paid already: its instalments go, and the loan too when the parameters say so.
bool delete_paid(Run& r) {
  if (PMP.DEL_PREST.text() == "S") {
    // The journal needs the row's content, so it is written while the buffer still holds the row;
    // if that fails, nothing is deleted.
    if (!journal_deleted(r, MSP)) return false;
    if (!MSP.del()) return write_failed(r, MSP, "MSP");
  }
  db::Table<LIBRecord> lib;
  // Runs whether or not the loan itself was deleted. After a deletion it still takes the loan
  // number from the MSP buffer, so that buffer must not be cleared in between.
  const std::string statement = "SELECT * FROM LIB  WHERE " + instalments_where();
  if (!lib.sql(statement)) return write_failed(r, lib, " LIB " + statement);
  while (lib.next()) {
    if (!journal_deleted(r, lib)) return false;
    if (!lib.del()) return write_failed(r, lib, " LIB ");
  }
  // next() gives false both at the end of the rows and on an error; the code tells them apart, and
  // kNoRecord is the normal end.
  if (lib.error_code() != db::kOk && lib.error_code() != db::kNoRecord)
    return write_failed(r, lib, " LIB " + statement);
  return true;
}

// The line's balance over the instalments, oldest first; what is left goes back to the line.
bool instalments(Run& r) {
  const double saldo = LQD.SALDO;
  if (saldo <= 0) return true;
  db::Table<LIBRecord> lib;
  const std::string statement =
      "SELECT * FROM LIB  WHERE " + instalments_where() + " ORDER BY LIB.CUOTA_P";
  if (!r.sql(lib, statement)) return false;
  double left = saldo;
  // The amount is tested first, so no further row is fetched once it is spent. With 150 to apply
  // and two instalments of 100, the first already paid 40, the first takes 60 and the second 90,
  // leaving 0.
  while (left > 0 && lib.next()) {
    const double gap = lib.VALOR_CUOTA - lib.VALOR_PAGADO;
    if (gap <= 0) continue;  // paid already
    // The image must be taken before VALOR_PAGADO changes, as the journal entry compares the row
    // with it.
    const std::string before = before_image(lib);
    const double applied = gap < left ? gap : left;
    lib.VALOR_PAGADO += applied;
    left -= applied;
    if (!lib.put()) return write_failed(r, lib, "LIB");
    if (!journal_changed(r, lib, before)) return false;
  }
  if (lib.error_code() != db::kOk && lib.error_code() != db::kNoRecord)
    return r.failed_call(lib, statement);
  // The line is rewritten only if some instalment took money. With INDRELIQ "1" the instalments
  // keep what was applied but the line's SALDO stays as it was.
  if (left != saldo && LQD.INDRELIQ.text() != "1") {
    const std::string before = shared::row_image(LQD, {"SALDO"});
    LQD.SALDO = left;
    if (!LQD.put()) return write_failed(r, LQD, "LQD");
    if (!journal_changed(r, LQD, before)) return false;
  }
  return true;
}

// The history row takes the loan's columns as they are now.
bool history(Run& r) {
  // HIP has one row per loan, found by its number: an existing row is overwritten, otherwise one
  // is added. Columns are matched by name, and those HIP lacks are skipped. The image is taken
  // before the copy, which would otherwise hide the old values from the journal.
  HIP.clear();
  HIP.N_PRESTAMO = MSP.N_PRESTAMO.text();
  const bool found = HIP.get(HIP.HIPLLAVE);
  const std::string before = found ? before_image(HIP) : "";
  for (db::Field* f : MSP.fields())
    if (db::Field* h = HIP.field(f->name())) h->copy_from(*f);
  if (found) {
    if (!HIP.put()) return write_failed(r, HIP, "HIP");
    return journal_changed(r, HIP, before);
  }
  if (!HIP.add()) return write_failed(r, HIP, "HIP");
  return journal_added(r, HIP);
}

}  // namespace

// Two amounts are at work: the loan's total grows by the run's line_value, while the instalments
// are paid from the line's SALDO. A loan number or loan class that is not found ends the step with
// success and changes nothing, so the settlement goes on.
bool prestamo(Run& r) {
  r.traced([&] {
    return " *****PRESTAMO CONCEPTO " + LQD.CONCEPTO.text() + " VALOR " + number_text(LQD.VALOR) +
           " LQD:N_PRESTAMO " + LQD.N_PRESTAMO.text();
  });
  MSP.clear();
  MSP.N_PRESTAMO = LQD.N_PRESTAMO.text();
  if (!MSP.get(MSP.MSPLLAVE)) return true;
  r.traced([&] {
    return " PRESTAMO CONCEPTO " + LQD.CONCEPTO.text() + " VALOR " + number_text(LQD.VALOR) +
           " LQD:N_PRESTAMO " + LQD.N_PRESTAMO.text() + " MSP:CLASE_PRE " + MSP.CLASE_PRE.text();
  });
  CMP.clear();
  CMP.CLASE_PRE = rt::trim(MSP.CLASE_PRE.text());
  if (!CMP.get(CMP.CMPLLAVE)) return true;
  r.traced([&] {
    return " CONCEPTO " + LQD.CONCEPTO.text() + " VALOR " + number_text(LQD.VALOR) +
           " PMP:Gen_Aux " + PMP.GEN_AUX.text() + " MSP:TP_AMORTIZA " + MSP.TP_AMORTIZA.text();
  });
  if (rt::upper(rt::trim(PMP.GEN_AUX.text())) == "G") {
    MAM.clear();
    MAM.TP_AMORTIZA = MSP.TP_AMORTIZA.text();
    if (!MAM.get(MAM.MAMLLAVE)) {
      r.traced([&] { return " ERROR " + MAM.error() + " " + std::to_string(MAM.error_code()); });
      // Clearing leaves DLL_ABO empty, so a missing amortisation type skips the period movements
      // below and the loan is still paid.
      MAM.clear();
    }
    r.traced([&] {
      return " CONCEPTO " + LQD.CONCEPTO.text() + " VALOR " + number_text(LQD.VALOR) +
             " FPF:TIPO_PAGO " + FPF.TIPO_PAGO.text() + " CPT:Tipo " + CPT.TIPO.text() +
             " CPT:MOD_PREST " + CPT.MOD_PREST.text() + " LQD:N_PRESTAMO " + LQD.N_PRESTAMO.text() +
             " MAM:Dll_Abo " + MAM.DLL_ABO.text();
    });
    const std::string dll = rt::upper(rt::trim(MAM.DLL_ABO.text()));
    // This comes before the paid check, so a loan about to be deleted gets its period movements
    // too. The text is trimmed and upper-cased first, so "pap96 " also counts as PAP96 and makes
    // none.
    if (!dll.empty() && dll != "PAP96" && !movimiento_pcd(r)) return false;
  }
  r.traced([&] {
    return " CONCEPTO " + LQD.CONCEPTO.text() + " VALOR " + number_text(LQD.VALOR) +
           " MSP:ACUM_PAG " + number_text(MSP.ACUM_PAG) + " MSP:MONTO_T " +
           number_text(MSP.MONTO_T);
  });
  // Tested before this line's payment is added. With MONTO_T 1000 and ACUM_PAG 900, a payment of
  // 100 brings the total to 1000 and the loan stays; the next line on that loan finds it paid and
  // takes the deletion path.
  if (!(MSP.MONTO_T > MSP.ACUM_PAG)) return delete_paid(r);

  const std::string before = before_image(MSP);
  const double payment = r.line_value;
  // A zero payment leaves the date and total alone, but the instalments, the history and the write
  // of MSP still follow.
  if (payment > 0) {
    MSP.F_ULT_PAGO = LQD.F_RETIRO.value();
    MSP.ACUM_PAG += payment;
  }
  trace_values(r, " DESPUES DE SUMAR LO LIQUIDADO W_VLR$ ", payment);
  // The history copies the MSP buffer, so it has to run after the payment is added to carry the
  // new total; MSP itself is written only once both have succeeded.
  if (!instalments(r) || !history(r)) return false;
  if (!MSP.put()) return write_failed(r, MSP, "MSP");
  if (!journal_changed(r, MSP, before)) return false;
  trace_values(r, " FIN PRESTAMO W_VLR$ ", payment);
  return true;
}

}  // namespace posting::lines
