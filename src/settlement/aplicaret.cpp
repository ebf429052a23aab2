// APLICARET, UPDATEEMP with its agreement step, CANCELA_DTE, CREA_EMR, RETIRA_EMPV and
// CREAR_CHQT: the employee's retirement outside the settlement.
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "settlement/closing_steps.h"
#include "settlement/closing_text.h"
#include "settlement/settlement.h"
#include "shared/tables.h"
#include "suite/globals.h"
#include "suite/siblings/kllq.h"
#include "suite/siblings/salary_history.h"
#include "suite/siblings/structure_description.h"
#include "suite/tables.h"

namespace computation {
namespace {

// Columns captured by row_image() before a retirement is written to an EMPV or EMPZ row.
const std::vector<const char*> kRetiredFields = {"ESTADO", "F_RETIRO"};
// Updating the employee also stamps the user and the modification time, so their old values belong
// in the image too.
const std::vector<const char*> kEmployeeFields = {"ESTADO", "F_RETIRO", "USUARIO", "FCH_MDF"};

}  // namespace

// Runs updateemp(), then crea_emr(), then seg_soc(), and stops at the first that fails. A
// resettlement changes nothing here and counts as success.
bool ClosingSteps::aplicaret() {
  traced(" INICIA aplicaret ANTES DE updateEmp ");
  if (resettlement()) return true;
  if (!updateemp() || !crea_emr()) return false;
  traced([&] { return " LQE:INDAFECTSS " + LQE.INDAFECTSS.text(); });
  const std::string ss = up(LQE.INDAFECTSS.text());
  // The skip codes are searched as one text, so with "NA" both "N" and "A" skip seg_soc(). The
  // empty test has to come first: an empty string is found at position 0 of any text and would
  // skip the step as well.
  if (!ss.empty() && std::string(profile_.ss_skip_codes).find(ss) != std::string::npos) return true;
  return seg_soc();
}

// Marks the employee as retired and then hands over to agreement_step(). The early exits return
// true, because a step that does not apply is not an error; only a failed write, read or journal
// entry gives false.
bool ClosingSteps::updateemp() {
  const std::string aplica = up(settings_.AplicaRet);
  if (profile_.caller == Caller::Authorisation) {
    traced([&] {
      return " UPDATEEMP Lqe:AplicaRet " + settings_.AplicaRet + " LOC:CANC_DTE " +
             settings_.Canc_DTE;
    });
  } else {
    traced([&] {
      return " UPDATEEMP GLO:IND_CONVENIO " + std::to_string(settings_.agreement_mode) +
             " LQE:INDAFECTSS " + LQE.INDAFECTSS.text() + " Liq:LiquidaCont " +
             settings_.LiquidaCont + " LQE:F_RETIRO " + d6(LQE.F_RETIRO) + " EMP:F_ANTIGUEDAD " +
             d6(EMP.F_ANTIGUEDAD) + " LQE:FECHACTABLE " + d6(LQE.FECHACTABLE) + " Lqe:AplicaRet " +
             settings_.AplicaRet;
    });
  }
  // "N" ends the step for every profile, "E" only for a profile that sets stop_on_aplicaret_e.
  if (aplica == "N" || (profile_.stop_on_aplicaret_e && aplica == "E")) return true;
  if (profile_.resettlement_stops_steps && resettlement()) return true;
  if (profile_.dte_in_updateemp && up(settings_.Canc_DTE) == "S" && !cancela_dte()) return false;
  if (profile_.afectss_in_updateemp) {
    // The translated code stays in the LQE buffer, so aplicaret() compares "S" or "A", not "1" or
    // "0", with the skip codes after this method returns.
    if (up(LQE.INDAFECTSS.text()) == "1") LQE.INDAFECTSS = "S";
    if (up(LQE.INDAFECTSS.text()) == "0") LQE.INDAFECTSS = "A";
  }
  // In agreement mode an "N" retires only the agreement row; the employee row is not written.
  if (settings_.agreement_mode && up(LQE.INDAFECTSS.text()) == "N") return agreement_step();
  if (contract_rule()) return true;

  bool readable = true;
  if (profile_.reread_employee) {
    EMP.EMPLEADO = LQE.EMPLEADO;
    // Without the re-read, the EMP buffer must already hold the right employee. When the read
    // fails, the result of fail() is dropped and control still reaches agreement_step(); the
    // method's last line consults failed() for that reason.
    if (!EMP.get(EMP.EMPLLAVE)) {
      readable = false;
      traced([&] {
        return " ERROR CONSULTANDO EMP - UPDATEEMP - ASIGNA RETIRO " + EMP.error() + " " +
               std::to_string(EMP.error_code()) + " EMP";
      });
      fail({});
    }
  }
  if (readable) {
    // The image must be taken after the re-read and before the first assignment, otherwise it
    // would hold the new retirement values as the old ones.
    std::string before = shared::row_image(EMP, kEmployeeFields);
    EMP.F_RETIRO = LQE.F_RETIRO;
    EMP.ESTADO = "R";
    EMP.USUARIO = suite::glo().USUARIO.text();
    EMP.FCH_MDF_DATE = rt::today();
    EMP.FCH_MDF_TIME = rt::clock();
    traced([&] {
      return " ANTES ACTUALIZA EMP ESTADO " + EMP.ESTADO.text() + " emp:f_retiro " +
             d6(EMP.F_RETIRO);
    });
    if (!EMP.put()) {
      // A retirement that is not stored fails the settlement in both copies.
      return fail(" ERROR ACTUALIZANDO EMP " + EMP.error() + " " +
                  std::to_string(EMP.error_code()) + " EMP " + EMP.driver_error());
    }
    traced([&] {
      return (profile_.caller == Caller::Authorisation ? " ACTUALIZA EMP ESTADO "
                                                       : " ACTUALIZANDO EMP ESTADO ") +
             EMP.ESTADO.text() +
             (profile_.caller == Caller::Authorisation ? " emp:f_retiro " : " F_RETIRO ") +
             d6(EMP.F_RETIRO);
    });
    if (!changed(EMP, before)) return false;
  }
  if (profile_.caller == Caller::Posting) traced(" antes de RETIRA_EMPV CONTABILIZA ");
  if (!agreement_step()) return false;
  return !failed();
}

// Retires the single agreement row the settlement points to: the EMPZ row numbered CNSEMPZ when
// that number is above 0, otherwise the EMPV row of the employee and CONVENIO. A row that cannot
// be found is not an error, and a missing EMPZ row does not fall back to EMPV.
bool ClosingSteps::agreement_step() {
  if (!settings_.agreement_mode) return true;
  auto note = [&](const std::string& t) {
    if (profile_.agreement_log_always)
      log(t);
    else
      traced(t);
  };
  if (LQE.CNSEMPZ <= 0) {
    EMPV.clear();
    EMPV.EMPLEADO = LQE.EMPLEADO;
    EMPV.CONVENIO = LQE.CONVENIO;
    if (!EMPV.get(EMPV.EMPVLAVE)) return true;
    std::string before = shared::row_image(EMPV, kRetiredFields);
    EMPV.F_RETIRO = LQE.F_RETIRO;
    EMPV.ESTADO = "R";
    if (!EMPV.put())
      return fail(" ERROR ACTUALIZANDO EMPV " + EMPV.EMPLEADO.text() + " " + EMPV.error() + " " +
                  EMPV.driver_error());
    note(" ACTUALIZO ESTADO EMPV F_RETIRO " + d6(EMPV.F_RETIRO));
    return changed(EMPV, before);
  }
  EMPZ.clear();
  EMPZ.CNSEMPZ = LQE.CNSEMPZ;
  if (!EMPZ.get(EMPZ.EMPZLLAVE0)) return true;
  std::string before = shared::row_image(EMPZ, kRetiredFields);
  EMPZ.F_RETIRO = LQE.F_RETIRO;
  EMPZ.ESTADO = "R";
  if (!EMPZ.put())
    return fail(" ERROR ACTUALIZANDO EMPZ " + std::to_string(EMPZ.CNSEMPZ.value()) + " " +
                EMPZ.error() + " " + EMPZ.driver_error());
  note(" ACTUALIZO ESTADO EMPZ F_RETIRO " + d6(EMPZ.F_RETIRO));
  return changed(EMPZ, before);
}

// Blanks the state of the employee's DTE rows in three stages: collect the rows that will change,
// journal each one, then update them with one statement.
bool ClosingSteps::cancela_dte() {
  if (profile_.caller == Caller::Posting) {
    traced([&] {
      return " CANCELA_DTE Lqe:AplicaRet " + settings_.AplicaRet + " Liq:LiquidaCont " +
             settings_.LiquidaCont;
    });
    // posting_retirement() calls this method directly, without passing through the "N" test of
    // updateemp(), so the Posting caller needs the test here.
    if (up(settings_.AplicaRet) == "N") return true;
  }
  if (contract_rule()) return true;
  // The rows whose state changes, as they were, before the one statement changes them all.
  const std::string who = " DTE.EMPLEADO = ?";
  const db::Args employee = {EMP.EMPLEADO.text()};
  // The select leaves out rows whose state is already blank, since the update would not alter them
  // and they need no journal entry.
  if (!sql(DTE, "SELECT * FROM DTE WHERE " + who + " AND DTE.ESTADO <> " + FNSQLFMT(" "), employee))
    return false;
  std::vector<std::pair<std::string, std::string>> rows;
  while (DTE.next()) rows.emplace_back(shared::row_key(DTE), shared::row_image(DTE, {"ESTADO"}));
  if (rows.empty()) return true;
  // Every entry is written before the update, so a journal failure returns while the DTE rows
  // still have their old state.
  for (auto& [key, before] : rows)
    if (!journal_.record('M', DTE.table(), key, before)) return fail(journal_.error());
  return sql(DTE, " UPDATE DTE SET DTE.ESTADO = " + FNSQLFMT(" ") + " WHERE " + who, employee);
}

// Writes the retirement record as a snapshot of the employee's data at the retirement, with the
// motive, the settlement number and the date taken from LQE. It reads the EMP and LQE buffers as
// they stand, so both must be loaded beforehand.
bool ClosingSteps::crea_emr() {
  if (profile_.caller == Caller::Posting) {
    traced([&] {
      return " ***MULT_RET LQE:FECHACTABLE " + d6(LQE.FECHACTABLE) + " Lqe:AplicaRet " +
             settings_.AplicaRet;
    });
    if (up(settings_.AplicaRet) == "N" || resettlement()) return true;
  }
  if (profile_.emr_gate_agreement_n && settings_.agreement_mode && up(LQE.INDAFECTSS.text()) == "N")
    return true;
  // One retirement record per employee and date in both copies: a second closing of the same
  // retirement writes no second record and no second ex-employee record.
  EMR.clear();
  EMR.EMPLEADO = EMP.EMPLEADO;
  EMR.F_RETIRO = LQE.F_RETIRO;
  // When the record already exists, the Posting caller still retires the open agreements, but
  // crea_meft() is reached only after a new record has been added.
  if (EMR.get(EMR.EMRLLAVE)) {
    if (profile_.caller == Caller::Posting) return retira_empv();
    return true;
  }
  // Clearing again makes the new record start blank whatever the lookup left behind, which is why
  // the key fields are set a second time.
  EMR.clear();
  EMR.EMPLEADO = EMP.EMPLEADO;
  EMR.F_RETIRO = LQE.F_RETIRO;
  EMR.F_ANTIGUEDAD = EMP.F_ANTIGUEDAD;
  EMR.REL_SINDICAL = EMP.REL_SINDICAL;
  EMR.REL_LABORAL = EMP.REL_LABORAL;
  EMR.TP_CONTR = EMP.TP_CONTR;
  EMR.DPTO = EMP.DPTO;
  EMR.OFICIO = EMP.OFICIO;
  EMR.CCOSTO = EMP.CCOSTO;
  // The call's result tells which buffer holds the description: 1 means DTS, anything else DTX.
  // The condition is evaluated before either branch, so the buffer is read only after the call.
  EMR.DSC_CCOSTO = O_TRAEDST_DTX("EMP", EMP.CCOSTO.text(), "Ccosto") == 1 ? DTS.DESCRIPCION.text()
                                                                          : DTX.DESCRIPCION.text();
  EMR.TIPO_NOM = EMP.TIPO_NOM;
  EMR.CLASE_NOM = EMP.CLASE_NOM;
  HSL.clear();
  // A nonzero result clears HSL, so the record gets an empty salary and not one left over from a
  // failed lookup.
  if (O_CNSHSL() != 0) HSL.clear();
  EMR.SALARIO = HSL.SALARIO;
  EMR.IDEMPLEADOOR = EMP.IDEMPLEADOOR;
  EMR.AREA = EMP.AREA;
  EMR.TURNO = EMP.TURNO;
  EMR.HORARIO = EMP.HORARIO;
  EMR.GRUPO = EMP.GRUPO;
  EMR.SUBGRUPO = EMP.SUBGRUPO;
  EMR.UBICACION = EMP.UBICACION;
  EMR.NIVEL = EMP.NIVEL;
  EMR.SECCION = EMP.SECCION;
  EMR.SUC_CIA = EMP.SUC_CIA;
  EMR.CDGCIA = EMP.CDGCIA;
  EMR.DIVISION = EMP.DIVISION;
  EMR.SUBDIVISION = EMP.SUBDIVISION;
  EMR.PROYECTO = EMP.PROYECTO;
  EMR.PRODUCTO = EMP.PRODUCTO;
  EMR.CLASE_EMP = EMP.CLASE_EMP;
  EMR.CDG_CCF = EMP.CDG_CCF;
  EMR.MOT_RETIRO = LQE.MOT_RETIRO;
  EMR.CNSLQE = LQE.CNS;
  // The contract number of the settlement wins; the employee's own is used only when that one is
  // blank.
  EMR.NROCONTRATO =
      rt::trim(LQE.NROCONTRATO.text()).empty() ? EMP.NROCONTRATO.text() : LQE.NROCONTRATO.text();
  EMR.DOCTO_IDENT = EMP.DOCTO_IDENT;
  EMR.CNSHSL = EMP.CNSHSL;
  if (!EMR.add())
    return fail(profile_.caller == Caller::Authorisation
                    ? "ERROR ADD(EMR) " + EMR.error() + " " + EMR.driver_error()
                    : " ERROR CREANDO EMR EMPLEADO  " + EMP.EMPLEADO.text() + " " + EMR.error() +
                          " " + EMR.driver_error());
  if (!added(EMR)) return false;
  // Agreements are retired only once the new record has been added and added() has accepted it; a
  // failure there also keeps crea_meft() from running.
  return retira_empv() && crea_meft();
}

// Retires all of the employee's open agreements, unlike agreement_step(), which handles one.
bool ClosingSteps::retira_empv() {
  if (profile_.empv_only_deferring && !(settings_.deferring && up(settings_.RetCNVApl) == "S"))
    return true;
  const std::string statement =
      "Select * FROM EMPV  WHERE  EMPV.EMPLEADO = ? ORDER BY EMPV.EMPLEADO";
  const db::Args args = {EMP.EMPLEADO.text()};
  if (profile_.caller == Caller::Posting)
    traced([&] { return " FILTRADO EMPV " + db::with_values(statement, args); });
  if (!sql(EMPV, statement, args)) return false;
  // The rows are copied out first because the loop below reads and writes through the same EMPV
  // buffer that the cursor fills.
  std::vector<EMPVRecord> rows;
  while (EMPV.next()) rows.push_back(EMPV);
  const bool by_contract = up(settings_.LiquidaCont) == "S";
  for (const EMPVRecord& row : rows) {
    // Only rows with a blank state are open. A row that agreement_step() has just set to "R" is
    // passed over here, so it is not written or journalled twice.
    if (!rt::trim(row.ESTADO.text()).empty()) continue;
    // With settlement by contract, an agreement that starts after the retirement is kept: for a
    // retirement on 10 March, one starting on 1 April stays open.
    if (by_contract && LQE.F_RETIRO < row.F_INI) continue;
    EMPV = row;
    // The copied row supplies the key, and the read refreshes the rest before the image is taken
    // and the row is written.
    if (!EMPV.get(EMPV.EMPVLAVE))
      return fail(" ERROR CONSULTANDO EMPV " + row.EMPLEADO + " " + row.CONVENIO);
    std::string before = shared::row_image(EMPV, kRetiredFields);
    EMPV.ESTADO = "R";
    EMPV.F_RETIRO = LQE.F_RETIRO;
    if (!EMPV.put())
      return fail(" ERROR ACTUALIZANDO EMPV " + EMPV.EMPLEADO.text() + " " + EMPV.error() + " " +
                  EMPV.driver_error());
    if (!changed(EMPV, before)) return false;
  }
  return true;
}

// Creates the payment order when a setting asks for it, then checks that a settlement destined for
// "CHQT" really got one. chqt_kind_ records which setting applied (0 for none), and chqt_failed_
// is set on each path that returns false.
bool ClosingSteps::crear_chqt(double net) {
  chqt_kind_ = 0;
  chqt_failed_ = false;
  traced([&] {
    return " CREAR_CHQT LQE:CONTNIIF " + settings_.CONTNIIF + " LQE:CNS " +
           std::to_string(LQE.CNS.value()) + " LQE:CREARCHQT " + settings_.CREARCHQT;
  });
  auto make = [&](int kind) {
    if (payment_order_)
      payment_order_(LQE.CNS, ctx_.tracing());
    else
      O_GENCHQT("LQE", LQE.CNS);
    chqt_kind_ = kind;
  };
  // CONTNIIF is tested first, so with both settings at "S" one order is made, of kind 1. The
  // values are trimmed but not upper-cased, so a lower-case "s" makes none.
  if (rt::trim(settings_.CONTNIIF) == "S")
    make(1);
  else if (rt::trim(settings_.CREARCHQT) == "S")
    make(2);
  traced([&] {
    return " DESPUES DE CREAR CHQT EntroAlChqt# " + std::to_string(chqt_kind_) + " " +
           LQE.CNSFINANCIERO.text() + " " + LQE.DESTINOFINANCIERO.text();
  });
  bool ok = true;
  if (up(LQE.DESTINOFINANCIERO.text()) == "CHQT") {
    if (chqt_kind_ == 0) {
      // A blank order number is accepted only when ContNeg is "I" and the net is exactly 0: with
      // "I" a net of 0 passes, while a net of 0.01 without a number fails.
      ok = false;
    } else if (!(up(settings_.ContNeg) == "I" && net == 0) &&
               rt::trim(LQE.CNSFINANCIERO.text()).empty()) {
      ok = false;
    }
  }
  // Only an order that has a number can be journalled, because the number is the key of the added
  // CHQT row.
  if (ok && chqt_kind_ != 0 && !rt::trim(LQE.CNSFINANCIERO.text()).empty() &&
      !journal_.record('A', CHQT.table(), rt::trim(LQE.CNSFINANCIERO.text()), {})) {
    fail(journal_.error());
    chqt_failed_ = true;
    return false;
  }
  if (!ok) {
    chqt_failed_ = true;
    fail(" PARA LA LIQUIDACION DEL EMPLEADO " + rt::trim(LQE.EMPLEADO.text()) +
         " ORDEN DE PAGO NO GENERADA ");
  } else if (failed()) {
    chqt_failed_ = true;
  }
  traced([&] {
    return " fin CREAR_CHQT EntroAlChqt# " + std::to_string(chqt_kind_) + " " +
           LQE.CNSFINANCIERO.text() + " " + LQE.DESTINOFINANCIERO.text() + " " +
           std::to_string(failed()) + " " + std::to_string(chqt_failed_);
  });
  return ok && !failed();
}

// The Posting sequence: retirement record, DTE rows, payment order, then seg_soc(). The first
// failure ends it, so seg_soc() does not run without the order that crear_chqt() requires.
bool ClosingSteps::posting_retirement(double net) {
  if (!crea_emr()) return false;
  traced([&] {
    return " LQE:INDAFECTSS " + LQE.INDAFECTSS.text() + " LQE:FECHACTABLE " + d6(LQE.FECHACTABLE);
  });
  if (!cancela_dte() || !crear_chqt(net)) return false;
  // The codes are translated before the skip test below, which therefore has to be configured with
  // "S" and "A" for these two.
  if (up(LQE.INDAFECTSS.text()) == "1") LQE.INDAFECTSS = "S";
  if (up(LQE.INDAFECTSS.text()) == "0") LQE.INDAFECTSS = "A";
  const std::string ss = up(LQE.INDAFECTSS.text());
  if (!ss.empty() && std::string(profile_.ss_skip_codes).find(ss) != std::string::npos) return true;
  return seg_soc();
}

}  // namespace computation
