// CONTABILIZA_: the posting of the settlement in the LQE buffer, in one transaction: its
// checks, the document number, PROCESOgen, the closing, its voucher number and the
// validation of the employee's retirement. Any refusal or failed step rolls it all back.
#include <cmath>

#include "platform/rt/text.h"
#include "posting/concept_cache.h"
#include "posting/document.h"
#include "posting/run_steps.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/lqemov.h"
#include "shared/module_globals.h"
#include "shared/row_journal.h"
#include "suite/siblings/kllq.h"
#include "suite/siblings/yearly_values.h"
#include "suite/tables.h"

namespace posting {
namespace {

// Reads the LQE buffer at each call, so the code follows whatever settlement LQE holds at that
// moment; after LQE.clear() it would no longer name the employee.
std::string emp() {
  return rt::trim(LQE.EMPLEADO.text());
}

// Besides reporting, this sets settlement_refused, the flag post_settlement reads to close the
// settlement as refused instead of failed. It returns false so that a check can report and leave
// in one statement.
bool refuse(Run& r, std::string_view log_line, std::string_view box_text,
            std::string_view caption) {
  r.refuse(log_line, box_text, caption);
  r.settlement_refused = true;
  return false;
}

// The rest is joined without a separator, so callers start it with their own space.
std::string para(std::string_view rest) {
  return " PARA LA LIQUIDACION DEL EMPLEADO " + emp() + std::string(rest);
}

// HallarNet_LQE: the net of the settlement's lines (earnings add, the rest subtract, lines
// paid in kind left out) and their count.
bool hallar_net(Run& r, double& net, int& count) {
  // Both results are zeroed first, so a caller finds 0 and 0 even when the statement fails.
  net = 0;
  count = 0;
  // This fragment completes the CASE opened in the statement below, which is why it starts with
  // THEN and ends with the FROM list. With INDRELIQ "1" just the difference counts: an earning
  // with VALOR 1000 and VALOR_RELIQ 800 adds 200, and a deduction with the same figures subtracts
  // 200.
  const std::string value = LQE.INDRELIQ.text() == "1"
                                ? " THEN (LQD.Valor - LQD.VALOR_RELIQ) ELSE (LQD.Valor - "
                                  "LQD.VALOR_RELIQ) * -1 END),COUNT(*) FROM LQD,CPT "
                                : " THEN LQD.VALOR ELSE LQD.VALOR * -1 END),COUNT(*) FROM LQD,CPT ";
  // The join drops lines whose concept has no CPT row, and the state list admits just blank and
  // "0". That is narrower than the net acumular_lqd builds, which leaves out state "2" alone, so
  // the two figures need not agree. The retirement date is not filtered here either.
  const std::string statement = "SELECT SUM(CASE CPT.TIPO WHEN " + FNSQLFMT("1") + value +
                                " WHERE " + " LQD.CONCEPTO = CPT.CONCEPTO AND " +
                                " LQD.CNS_LQE = ? AND " + " LQD.ESTADO IN (" + FNSQLFMT(" ") + "," +
                                FNSQLFMT("0") + ")";
  const db::Args args = {db::Arg(LQE.CNS)};
  r.traced([&] { return " HallarNet_LQE FILTRADO " + db::with_values(statement, args); });
  if (!r.sql(WDUM, statement, args)) return false;
  // An aggregate without GROUP BY yields one row even when no line matches. COUNT is then 0, and
  // that is how rule "I" in net_rule recognises a settlement without lines.
  if (WDUM.next()) {
    net = rt::to_number(WDUM.C1.text());
    count = static_cast<int>(rt::to_number(WDUM.C2.text()));
  }
  return true;
}

// ContNeg chooses the rule: "S" refuses a net below zero, "I" refuses that and also a settlement
// without lines, and any other value skips the query. A net of -150 over 3 lines is refused under
// both; a net of 0 over 3 lines passes both; no lines at all passes "S" but not "I".
bool net_rule(Run& r) {
  const std::string rule = rt::trim(r.settings.ContNeg);
  if (rule != "S" && rule != "I") return true;
  double net = 0;
  int count = 0;
  if (!hallar_net(r, net, count)) return false;
  const std::string head = " Liquidacion del Empleado " + emp();
  if (rule == "S" && net < 0) {
    if (r.web()) r.line(head + " Con valor negativo, no se autroiza " + number_text(net));
    r.box(head + " Con valor negativo, no se autroiza VlrNet$", "Atencion");
    // Set by hand because refuse() is not used here; without it post_settlement would report the
    // settlement as failed, not refused.
    r.settlement_refused = true;
    return false;
  }
  if (rule == "I" && (count == 0 || net < 0)) {
    if (r.web())
      r.line(head + " Con valor negativo o sin liquidación, no se autroiza " + number_text(net) +
             " CONT$ " + std::to_string(count));
    r.box(head + " Con valor negativo o sin liquidación, no se autroiza VlrNet$", "Atencion");
    r.settlement_refused = true;
    return false;
  }
  return true;
}

// ACUMULAR LQD: the settlement's lines, each accumulated, its side effects and its
// accounting lines; then the severance consolidation.
bool acumular_lqd(Run& r) {
  // procesogen reads both after the walk: lines to tell whether anything was settled, net to hand
  // to the retirement step. They must restart at zero for each settlement.
  r.net = 0;
  r.lines = 0;
  GLO.TREG = 0;
  const std::string head = " LQD.CNS_LQE = ? AND  LQD.EMPLEADO = ?";
  db::Args args = {db::Arg(LQE.CNS), LQE.EMPLEADO.text()};
  std::string statement;
  if (r.grouping_filter) {
    statement = "SELECT * FROM LQD WHERE " + head + " AND " + " LQD.F_RETIRO = ? AND " +
                " LQD.CONCEPTO IN ( SELECT CONCEPTO FROM CAD WHERE AGRUPACION = ?)" +
                "ORDER BY LQD.F_RETIRO, LQD.CNS";
    // The arguments are bound by position, so they must be appended in the order of the question
    // marks: CNS, EMPLEADO, F_RETIRO, then the grouping code.
    args.emplace_back(LQE.F_RETIRO);
    args.emplace_back(rt::trim(r.settings.AgrSalenAplz));
  } else {
    statement = "SELECT * FROM LQD  WHERE " + head + " ORDER BY LQD.F_RETIRO, LQD.CNS";
  }
  r.traced([&] { return " ACUMULAR LQD " + db::with_values(statement, args); });
  // The lines in the order they were entered, whatever the engine does with ties. The steps
  // send no statement on LQD: the walk is on it.
  if (!r.sql(LQD, statement, args)) return false;
  Steps& s = r.steps();
  while (LQD.next()) {
    // The statement without grouping does not filter on the retirement date, so lines of another
    // date are dropped here. They count neither in r.lines nor in r.net.
    if (LQD.F_RETIRO.value() != LQE.F_RETIRO.value()) continue;
    // This fills CPT for the line, and everything below reads CPT, so it has to come first. A line
    // whose concept has no row is skipped whole, in keeping with the join in hallar_net.
    if (!r.concepts().fetch(LQD.CONCEPTO.text())) continue;
    const bool reliq = LQD.INDRELIQ.text() == "1";
    if (reliq) {
      // The buffer itself is reduced, so each later step that reads LQD sees the difference and
      // not the full amount. With VALOR 1000 and VALOR_RELIQ 800, the step works on 200; HORAS
      // follows the same way.
      LQD.VALOR = LQD.VALOR - LQD.VALOR_RELIQ;
      LQD.HORAS = LQD.HORAS - LQD.HORAS_RELIQ;
    }
    const bool earning = CPT.TIPO.text() == "1";
    const double signed_value = earning ? LQD.VALOR.value() : -LQD.VALOR.value();
    // A line in state "2" stays out of the net but still goes through the steps below. An earning
    // of 1000, a deduction of 300 and a state "2" earning of 500 give a net of 700.
    if (LQD.ESTADO.text() != "2") r.net += signed_value;
    // The steps get the amount without its sign; the direction has to be taken from CPT.TIPO.
    r.line_value = std::fabs(LQD.VALOR.value());
    r.traced([&] {
      return " CONCEPTO " + LQD.CONCEPTO.text() + " VALOR " + number_text(LQD.VALOR) +
             " FPF:TIPO_PAGO " + FPF.TIPO_PAGO.text() + " CPT:Tipo " + CPT.TIPO.text() +
             " CPT:MOD_PREST " + CPT.MOD_PREST.text() + " LQD:N_PRESTAMO " + LQD.N_PRESTAMO.text();
    });
    if (!s.accumulate_line(r) || !s.transfer_novelties(r)) return false;
    ++r.lines;
    // Deductions get their balance here. Lines with INDRELIQ "1" are kept out: their buffer holds
    // the reduced VALOR and HORAS, and a put would carry those into the stored line.
    if (!earning && !reliq) {
      // The balance as it was goes to the journal, so that a reversal puts it back.
      const std::string before = shared::row_image(LQD, {"SALDO"});
      // The image above must be taken before this assignment; taken after it, the journal would
      // hold the new SALDO and a reversal would have nothing to restore.
      LQD.SALDO = r.line_value;
      if (!LQD.put()) return r.failed_call(LQD, "LQD " + LQD.CONCEPTO.text());
      shared::RowJournal journal(kProcess);
      if (!journal.changed(LQD, before)) {
        r.line(journal.error());
        return false;
      }
    }
    const bool numbered = !LQD.N_PRESTAMO.empty();
    // A loan or savings movement needs both a number on the line and a concept marked "S" in one
    // of the two columns; a marked concept without a number goes on as an ordinary line.
    if (numbered && (CPT.MOD_PREST.text() == "S" || CPT.MOD_AHORRO.text() == "S") &&
        !s.loan_or_savings(r))
      return false;
    // The cache answers for the concept it fetched last. This is right as long as no step called
    // since the fetch above has fetched another concept through r.concepts().
    r.ModuAXE = r.concepts().ModuAXE();
    r.traced([&] {
      return " CONCEPTO " + LQD.CONCEPTO.text() + " Daca:ModuAXE " + r.ModuAXE + " VALOR " +
             number_text(LQD.VALOR) + " LQD:N_PRESTAMO " + LQD.N_PRESTAMO.text();
    });
    if (numbered && rt::upper(rt::trim(r.ModuAXE)) == "A" && !s.allowance(r)) return false;
    if (!s.historics(r)) return false;
    r.traced([&] {
      return " FINALIZO ACTUALIZACION CONCEPTO " + LQD.CONCEPTO.text() + " VALOR " +
             number_text(LQD.VALOR);
    });
    if (!s.line_accounting(r)) return false;
  }
  // next() also returns false when a read breaks off. Without this check an interrupted walk would
  // pass for the end of the lines and a partial settlement would be posted.
  if (LQD.error_code() != db::kOk && LQD.error_code() != db::kNoRecord)
    return r.failed_call(LQD, db::with_values(statement, args));
  // Severance comes after the walk because it consolidates what the lines have accumulated; its
  // result is the result of the whole accumulation.
  return s.severance(r);
}

// PROCESOgen: the employee's posting, in its fixed order.
bool procesogen(Run& r) {
  r.traced([&] {
    return " INICIA DO PROCESOgen EMPLEADO " + emp() + " LQE:FECHACTABLE " +
           log_date(LQE.FECHACTABLE);
  });
  // Relies on EMP as contabiliza read it, since the factor follows the employee's currency.
  r.factor = O_FACTOR(EMP.MONEDA.text());
  FPF.clear();
  FPF.FORMAPAGO = LQE.FORMAPAGO.text();
  // The payment form must exist and must not be of type "N". Both checks come before the first
  // step that changes data, and FPF stays loaded for the steps that follow.
  if (!FPF.get(FPF.FPFLLAVE))
    return refuse(r, "Forma de pago para empleado " + emp() + " No definido, Revise",
                  para(" FORMA DE PAGO NO DEFINIDA "), "REVISE");
  if (FPF.TIPO_PAGO.text() == "N")
    return refuse(r, "Forma de pago Nomina empleado " + emp(), para(" FORMA DE PAGO NOMINA "),
                  "REVISE");
  Steps& s = r.steps();
  if (rt::upper(rt::trim(r.settings.VerifNvsMes)) == "S" && !s.verify_month_novelties(r))
    return false;
  if (!s.clear_previous(r)) return false;
  // Has to be empty before the walk: a concept left from an earlier settlement would make the
  // check below refuse this one.
  r.QCPTO.clear();
  if (!acumular_lqd(r)) return false;
  if (r.lines == 0) {
    r.line("No hay liquidacion para el empleado");
    r.box(" PARA LA LIQUIDACION DEL EMPLEADO " + emp() + " NO HAY LIQUIDACION", "REVISE");
  }
  // The walk does not stop at the first concept without an accounting definition. It collects
  // them, so that the user gets the full list at once, and then one entry is enough to return
  // false and undo the settlement.
  if (!r.QCPTO.empty()) {
    if (r.web())
      r.traced(" CONCEPTOS SIN DEFINICION CONTABLE REVISE");
    else
      r.box("CONCEPTOS SIN DEFINICION CONTABLE", "Revise");
    for (const std::string& c : r.QCPTO)
      r.line(" ERROR CONCEPTO " + c + " SIN DEFINICION CONTABLE REVISE");
    r.det().add("        CONCEPTOS SIN DEFINICION CONTABLE ");
    return false;
  }
  // Evaluated left to right, stopping at the first failure: no financial step without a voucher,
  // and no retirement step without both. r.net is the sum acumular_lqd left.
  return s.voucher(r) && s.financial(r) && s.retirement(r, r.net);
}

// Expects LQE freshly read inside the transaction. The checks run first and fill the run and the
// shared buffers (EMP, CPR, CPC, GLO) that the posting steps read; procesogen then does the work,
// and the header is stored in state "2" at the end. A false return at any point relies on
// post_settlement to roll back.
bool contabiliza(Run& r) {
  // A settlement posted (or closed) already is never posted again.
  const std::string state = LQE.ESTADO.text();
  if (state == "2")
    return refuse(r, para(" YA ESTA CONTABILIZADA REVISE "), para(" YA ESTA CONTABILIZADA "),
                  "REVISE");
  // An empty state and "X" may go on; "2" has its own message above, and any other value, such as
  // "1", is refused here.
  if (!state.empty() && state != "X")
    return refuse(r, para(" NO ESTA PENDIENTE, ESTADO " + state + " REVISE "),
                  para(" NO ESTA PENDIENTE, ESTADO " + state), "REVISE");
  r.traced([&] {
    return " ------**CONTABILIZA_ GLO:TRCINDICECIA " + rt::trim(GLO.TRCINDICECIA.text()) +
           " LQE:EMPLEADO " + LQE.EMPLEADO.text() + " GLO:APLAZAGEN " +
           (r.input.deferring ? "1" : "0") + " Lqe:ContNeg " + r.settings.ContNeg;
  });
  // Checked before consecutivo, so a settlement refused for its net does not get as far as the
  // document number.
  if (!net_rule(r)) return false;
  if (!consecutivo(r)) return false;
  if (r.input.deferring)
    return refuse(r, para(" NO SE PUEDE APLAZAR "), para(" NO SE PUEDE APLAZAR "), "REVISE");
  r.traced([&] { return std::string(65, ' '); });
  r.traced([&] {
    return " ************************ INICIA PROCESO CONTABILIZACION EMPLEADO " + emp() +
           " *************************";
  });
  r.traced([&] {
    return " LOC:CONTABILIZA " + r.settings.CONTABILIZA + " EMPLEADO " + emp() + " DACA:SOLOCONT " +
           r.settings.SOLOCONT + " LQE:CONTNIIF " + r.settings.CONTNIIF + " LQE:FECHACTABLE " +
           log_date(LQE.FECHACTABLE) + " LQE:DESTINOFINANCIERO " + LQE.DESTINOFINANCIERO.text();
  });
  // A filled DESTINOFINANCIERO means the settlement has already gone to the financial side, so
  // posting it again is refused whatever its state says.
  if (!rt::trim(LQE.DESTINOFINANCIERO.text()).empty()) {
    const std::string t = para(" YA ESTA INTERFASADA REVISE " + LQE.DESTINOFINANCIERO.text());
    return refuse(r, t, t, "REVISE");
  }
  EMP.clear();
  EMP.EMPLEADO = LQE.EMPLEADO.text();
  if (!EMP.get(EMP.EMPLLAVE))
    return refuse(r, "Empleado " + emp() + " no encontrado",
                  " EMPLEADO " + emp() + " NO ENCONTRADO", "REVISE");
  // crea_cpbte prefers these two globals to the employee's own columns, so they must be set for
  // each employee or the lines would carry the payroll type and class of the one before.
  GLO.TIPO_NOM = EMP.TIPO_NOM.text();
  GLO.CLASE_NOM = EMP.CLASE_NOM.text();
  if (rt::upper(rt::trim(GLO.TRCINDICECIA.text())) == "DIVISION") {
    r.traced([&] {
      return " EMP:EMPLEADO " + EMP.EMPLEADO.text() + " EMP:TIPO_NOM " + EMP.TIPO_NOM.text() +
             " EMP:CLASE_NOM " + EMP.CLASE_NOM.text() + " EMP:DIVISION " + EMP.DIVISION.text() +
             " LOC:DIVISION " + r.doc.DIVISION;
    });
    // The settlement employee's own division, as the reversal takes it.
    r.doc.DIVISION = EMP.DIVISION.text();
    r.doc.division_found = '1';
    // The trimmed division is both the key of the map and the tail of the setting names, so
    // division "01" reads "Cmpbte:Def01" and "CCNIF:LIBRO01".
    const std::string div = rt::trim(r.doc.DIVISION);
    auto known = r.division_vouchers.find(div);
    // The two settings are read once per division and kept for the run; later settlements of the
    // same division take them from the map.
    if (known == r.division_vouchers.end()) {
      const auto setting = [&](const std::string& key, const char* caption, const char* fallback,
                               size_t width) {
        // The values are cut to their widths, 12 for the voucher type and 16 for the book. When
        // the setting is absent the fallback applies: an empty voucher type and the book "LN".
        return rt::cut(LEERVSV(key + div, 0, caption, "Alfanumerica", fallback), width);
      };
      known = r.division_vouchers
                  .emplace(div, std::pair{setting("Cmpbte:Def", "Comprobante", "", 12),
                                          setting("CCNIF:LIBRO", "Libro Nomina", "LN", 16)})
                  .first;
    }
    r.voucher_type = known->second.first;
    r.book = known->second.second;
    r.traced([&] {
      return " Cmpbte:Def" + div + " " + r.voucher_type + " CCNIF:LIBRO " + div + " " + r.book +
             " LOC:DIVISION " + div;
    });
  }
  // A retired state or a retirement date is noted in the log and does not stop the posting.
  if (EMP.ESTADO.text() == "R") r.line("Empleado " + emp() + " con estado retirado ");
  if (EMP.F_RETIRO.value() != 0) r.line("Empleado " + emp() + " con fecha de retirado ");

  r.QLLQE = LQE.CNS;
  set_periods(r);
  r.retirement_digits = rt::to_yyyymmdd(LQE.F_RETIRO);
  r.traced([&] {
    return " INICIA CONTABILIZALQE ------------- " + r.doc.ANO + " MES " + r.doc.MES + " PERIODO " +
           r.doc.PERIODO + " EMPLEADO " + emp() + " LQE:FECHACTABLE " + log_date(LQE.FECHACTABLE);
  });

  const rt::Date today = rt::today();
  // Year and month as one number, March 2024 being 202403. The other side is text, ANO followed by
  // MES, so MES must have two digits: "2024" and "3" would give 20243 and look far older.
  const std::string now = std::to_string(rt::year(today) * 100 + rt::month(today));
  const std::string acc = r.doc.ANO + r.doc.MES;
  // An accumulation month before the current one is refused; the current month and later ones
  // pass.
  if (rt::to_number(acc) < rt::to_number(now))
    return refuse(r,
                  "Periodo de Acumulacion del empleado " + emp() +
                      "  es menor al mes actual - Revise actual " + now + " acumulacion " + acc,
                  " PERIODO DE ACUMULACION DEL EMPLEADO " + emp() + " ES MENOR AL MES ACTUAL " +
                      r.doc.ANO + r.doc.MES + r.doc.PERIODO,
                  "REVISE");
  // The payroll period is looked up by the employee's payroll type and class as well as by date,
  // so the same month can exist for one employee and be missing for another.
  CPR.clear();
  CPR.TIPO_NOM = EMP.TIPO_NOM.text();
  CPR.CLASE_NOM = EMP.CLASE_NOM.text();
  CPR.ANO = r.doc.ANO;
  CPR.MES = r.doc.MES;
  CPR.PERIODO = r.doc.PERIODO;
  if (!CPR.get(CPR.CPRLLAVE))
    return refuse(
        r, "Periodo de Acumulacion No encontrado",
        para(" PERIODO DE ACUMULACION NO ENCONTRADO " + r.doc.ANO + r.doc.MES + r.doc.PERIODO),
        "REVISE");
  // The period's bounds are kept in the run, so that later steps need not count on CPR still
  // holding this row.
  r.payroll_start = CPR.F_INICIAL;
  r.payroll_end = CPR.F_FINAL;
  r.traced([&] {
    return " PERIODO NOMINA ANO " + r.doc.ANO + " MES " + r.doc.MES + " PERIODO " + r.doc.PERIODO +
           " EMPLEADO " + emp() + " LQE:FECHACTABLE " + log_date(LQE.FECHACTABLE);
  });
  CPC.clear();
  CPC.COMPANIA = rt::trim(GLO.CIAUSR.text());
  CPC.ANO = r.doc.ANO;
  CPC.MES = r.doc.MES;
  if (!CPC.get(CPC.CPCLLAVE))
    return refuse(r, "Periodo contable No encontrado ANO " + r.doc.ANO + " MES " + r.doc.MES,
                  para(" PERIODO CONTABLE NO ENCONTRADO " + r.doc.ANO + r.doc.MES), "REVISE");
  // The accounting period must exist for the company and also be open: state 1 means closed.
  if (CPC.ESTADO.value() == 1)
    return refuse(r, "Periodo contable " + r.doc.ANO + r.doc.MES + " cerrado - Revise",
                  para(" Periodo contable " + r.doc.ANO + r.doc.MES + " cerrado "), "Revise");
  const rt::Date fecha = LQE.FECHACTABLE;
  r.traced([&] {
    return " LQE:FECHACTABLE " + log_date(fecha) + " DAY(LQE:FECHACTABLE) " +
           std::to_string(rt::day(fecha));
  });
  // Day 31 is moved to day 30, so 31 March becomes 30 March. This must come before the range check
  // and before the accounting lines, which take their date and day from LQE; the new date is also
  // stored with the header at the end.
  if (rt::day(fecha) == 31) {
    LQE.FECHACTABLE = rt::date(rt::month(fecha), 30, rt::year(fecha));
    r.traced([&] { return " NUEVA FECHA LQE:FECHACTABLE " + log_date(LQE.FECHACTABLE); });
  }
  // Both ends are inclusive: a date equal to F_INICIAL or F_FINAL is accepted.
  if (LQE.FECHACTABLE.value() < CPC.F_INICIAL.value() ||
      LQE.FECHACTABLE.value() > CPC.F_FINAL.value())
    return refuse(r,
                  "Peridodo de Acumulacion no corresponde a Fecha contable de la liquidacion. "
                  "Periodo Acumulacion " +
                      LQE.PER_PRO_ACUM.text() + " fecha contable " + log_date(LQE.FECHACTABLE),
                  para(" PERIDODO DE ACUMULACION NO CORRESPONDE A fECHA CONTABLE DE LA "
                       "LIQUIDACION "),
                  "Revise");
  r.steps().begin_settlement(r);
  r.traced(" ir PROCESOgen loc:procedurereturn 0");
  const bool ok = procesogen(r);
  r.traced(
      [&] { return " Despues de PROCESOgen loc:procedurereturn " + std::string(ok ? "0" : "1"); });
  if (!ok) return false;

  // Set just after procesogen has succeeded. So far it is in the buffer alone; the put below
  // stores it, and from then on the check at the top of contabiliza refuses the settlement.
  LQE.ESTADO = "2";
  if (!r.steps().retire_employee(r)) return false;
  r.traced([&] {
    return " ANTES PUT LQE LQE:FECHACTABLE " + log_date(LQE.FECHACTABLE) + " LQE:ESTADO " +
           LQE.ESTADO.text() + " emp:estado " + EMP.ESTADO.text() + " LQE:DESTINOFINANCIERO " +
           LQE.DESTINOFINANCIERO.text() + " LQE:CNSFINANCIERO " + LQE.CNSFINANCIERO.text();
  });
  if (!LQE.put()) return r.failed_call(LQE, "LQE " + LQE.CNS.text());
  return true;
}

// VALIDARETIRO: the employee must be retired on the settlement's date.
bool validaretiro(Run& r) {
  // EMP is read again, so the checks compare the settlement with the stored employee and not with
  // what the posting steps left in the buffer.
  EMP.clear();
  EMP.EMPLEADO = LQE.EMPLEADO.text();
  const std::string head = "EN VALIDARETIRO EMPLEADO " + emp();
  if (!EMP.get(EMP.EMPLLAVE)) {
    r.line(head + " no encontrado");
    return false;
  }
  const rt::Date ingreso = LQE.F_INGRESO;
  // A settlement whose entry date is before the employee's current seniority date belongs to an
  // earlier period of employment. With F_INGRESO in 2019 and F_ANTIGUEDAD in 2022 the employee may
  // well be active again, so state and retirement date are not compared.
  if (ingreso != 0 && ingreso < EMP.F_ANTIGUEDAD.value()) return true;
  // State "R" is demanded when the settlement has no entry date or has the employee's current one.
  // A later entry date goes straight on to the comparison of retirement dates.
  if (EMP.ESTADO.text() != "R" && (ingreso == 0 || ingreso == EMP.F_ANTIGUEDAD.value())) {
    r.line(head + " SIN RETIRAR DEL EMP ");
    return false;
  }
  if (EMP.F_RETIRO.value() != LQE.F_RETIRO.value()) {
    r.line(head + " FECHA DE RETIRO DIFERENTE A LIQUIDACION EMP:F_RETIRO " +
           log_date(EMP.F_RETIRO) + " LQE:F_RETIRO " + log_date(LQE.F_RETIRO));
    return false;
  }
  return true;
}

// Adds one LQEMOV row of class "K" with the table name and the trimmed value. A blank value writes
// nothing and counts as success, so callers can pass keys that may be unset.
bool store_key(Run& r, const char* name, std::string_view value) {
  if (rt::trim(value).empty()) return true;
  db::Table<LQEMOVRecord> mov;
  mov.clear();
  mov.CNSLQE = LQE.CNS;
  mov.PROCESO = kProcess;
  mov.CLASE = "K";
  mov.TABLA = name;
  mov.LLAVE = rt::trim(value);
  return mov.add() || r.failed_call(mov, "LQEMOV " + std::string(name));
}

// The end of the settlement: its voucher number (the header found by its number), the
// validation of the employee's retirement, and the keys it was posted under.
bool actualizalqe(Run& r) {
  r.traced([&] {
    return " ACTUALIZALQE MCPDOCUMENTO " + r.voucher_document + " glo:tipo_liq " + r.scope +
           " LQE:FECHACTABLE " + log_date(LQE.FECHACTABLE) + " LQE:CNSFINANCIERO " +
           LQE.CNSFINANCIERO.text() + " LQE:DESTINOFINANCIERO " + LQE.DESTINOFINANCIERO.text();
  });
  // Without a voucher document the header is left as it is and the retirement is not validated;
  // the keys below are stored in either case.
  if (!rt::trim(r.voucher_document).empty()) {
    LQE.DOCUMENTO = rt::trim(r.voucher_document);
    // The key is trimmed first and then cut to 30 characters, so leading blanks do not use up the
    // width.
    LQE.CPTCONVENIO = rt::cut(rt::trim(r.voucher_key), 30);
    LQE.OBSERVACION = "";
    if (!LQE.put()) return r.failed_call(LQE, "LQE " + LQE.CNS.text());
    r.traced([&] {
      return " ACTUALIZA EMPLEADO LQE EMPLEADO " + LQE.EMPLEADO.text() + " LQE:F_RETIRO " +
             log_date(LQE.F_RETIRO) + " DOCUMENTO " + LQE.DOCUMENTO.text() + " LQE:CPTCONVENIO " +
             LQE.CPTCONVENIO.text();
    });
    if (!validaretiro(r)) return false;
  }
  bool ok = store_key(r, kKeyDocument, r.doc.DOCTO_REF) &&
            store_key(r, kKeyDetail, r.doc.DETALLEMCP) &&
            store_key(r, kKeyAffiliate, r.doc.AFILIADO);
  // Once a key has failed, ok stays false and the && keeps the remaining keys from being written.
  // Each voucher becomes one row with its parts joined by bars: type "AB", number "15" and key
  // "77" give "AB|15|77".
  for (const VoucherMade& v : r.vouchers)
    ok = ok && store_key(r, kKeyVoucher, v.type + "|" + v.number + "|" + v.key);
  return ok;
}

// The caller's record of the posted settlement (the authorisation's), in its transaction.
bool caller_record(Run& r) {
  // The caller's function answers with a reason, and an empty text means success. With no function
  // set there is nothing to record and the settlement goes on.
  if (!r.input.record) return true;
  const std::string why = r.input.record();
  if (why.empty()) return true;
  r.line(" " + why);
  return false;
}

// CONTABILIZA, what it changes outside the settlement journalled as one step.
bool journalled(Run& r) {
  // The step has to be open before contabiliza makes its changes, and it is written just when
  // contabiliza succeeds. A journal that cannot be written fails the settlement, since its changes
  // could not be reversed later.
  shared::JournalStep journal;
  if (!contabiliza(r)) return false;
  if (journal.write()) return true;
  r.line(" ERROR LQEMOV " + journal.error());
  return false;
}

}  // namespace

// The caller leaves the settlement's number in LQE.CNS. True means that it was committed; on
// false, the changes have been rolled back and the reason has been reported.
bool post_settlement(Run& r) {
  // Copied out because the buffer is cleared both inside the transaction and after a failure.
  const int32_t cns = LQE.CNS;
  r.reset_settlement();
  // Reasons pile up over the whole run. Remembering the count lets the closing message tell a
  // reason of this settlement from those of earlier ones.
  const size_t reasons = r.ctx().result().reasons.size();
  // One item of the run: committed whole, or rolled back whole (a failed statement or a
  // stop box inside it included).
  const bool ok = r.ctx().item([&] {
    // The header as stored, read inside the transaction.
    LQE.clear();
    LQE.CNS = cns;
    if (!LQE.get(LQE.LQELLAVE0)) {
      r.line(" LIQUIDACION " + std::to_string(cns) + " NO ENCONTRADA");
      return false;
    }
    // The order matters: actualizalqe needs the voucher and the retirement made by the posting,
    // and the caller's record comes last so that it is made for a settlement that has passed
    // everything else. The first false stops the chain and rolls back all three.
    return journalled(r) && actualizalqe(r) && caller_record(r);
  });
  if (!ok) {
    const auto& said = r.ctx().result().reasons;
    // With 2 reasons before and 3 now, the last one is quoted; with still 2, nothing new was said
    // and the last log line stands in for it.
    const std::string why = said.size() > reasons ? said.back() : r.last_line();
    // Built before the buffer is cleared below, because emp() takes the employee from LQE.
    const std::string end = "Liquidacion " + std::to_string(cns) + " del empleado " + emp() +
                            " no contabilizada: " + rt::clip(why);
    // It counts as refused when a check set the flag and the run's result is still good; otherwise
    // the settlement ends as failed.
    if (r.settlement_refused && r.ctx().result().ok())
      r.end_refused(end);
    else
      r.end_failed(end);
    procedure_return(r);
    // The buffer shows the settlement as it is stored again.
    LQE.clear();
    LQE.CNS = cns;
    LQE.get_or_clear(LQE.LQELLAVE0);
    return false;
  }
  ++r.posted;
  return true;
}

}  // namespace posting
