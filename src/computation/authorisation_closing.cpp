// The closing of one settlement by the authorisation: the "TAXI" closing, the deferral, the
// closing without posting (net rule, closing state, retirement, accumulation policy), the
// verification before them and the authorisation record MLQE of each settlement.
#include <string>
#include <vector>

#include "computation/authorisation_run.h"
#include "platform/proc/components.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "settlement/closing_text.h"
#include "settlement/settlement.h"
#include "shared/lqd.h"
#include "shared/row_journal.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/yearly_values.h"
#include "suite/tables.h"

namespace computation {
namespace {

std::string num(double v) {
  return rt::to_text(v);
}

std::string cns_text() {
  return std::to_string(LQE.CNS.value());
}

// The two sums of the settlement's lines in state blank or '0' (an automatic re-settlement
// counts the difference of each line): first earning and deduction text of the CASE.
std::string line_sums(const std::string& earning, const std::string& other) {
  return earning + other + " FROM LQD,CPT " + " WHERE " + " LQD.CONCEPTO = CPT.CONCEPTO AND " +
         " LQD.CNS_LQE = " + FNSQLFMT(cns_text()) + " AND " + " LQD.ESTADO IN (" + FNSQLFMT(" ") +
         "," + FNSQLFMT("0") + ")";
}

}  // namespace

// ------------------------------------------------------------------------------ the item

bool Authorisation::item(const std::function<bool()>& body) {
  // Runs the body as one unit through ctx_.item and turns its result into log lines and the
  // failure flag. The three fields are reset first, or a reason or message of the previous
  // settlement would be reported for this one.
  why_.clear();
  skip_ = false;
  later_.reset();
  steps_.begin_settlement();
  // Copied now because the body works on the shared LQE buffer, and the failure path needs the
  // number to reread the row and both values for its message.
  const int32_t cns = LQE.CNS.value();
  const std::string employee = rt::trim(LQE.EMPLEADO.text());
  const bool ok = ctx_.item([&] {
    // A body that returns true still fails when a step recorded a failure. The general reason is
    // filled in only if the body gave none and did not report for itself through skip_.
    if (body() && !steps_.failed()) return true;
    if (why_.empty() && !skip_) why_ = "un paso del cierre fallo";
    return false;
  });
  if (later_) ctx_.notify(later_->first, later_->second);
  if (ok) return true;
  // What the buffer says now was not stored: it shows the settlement as it is.
  LQE.clear();
  LQE.CNS = cns;
  LQE.get_or_clear(LQE.LQELLAVE0);
  // The body has already logged and refused, so nothing is added. failure() is not called either,
  // which lets a walk that stops on failure go on to the next header.
  if (skip_) return false;
  const std::string line = "No se autorizo la liquidacion " + std::to_string(cns) +
                           " del empleado " + employee + ", queda como estaba" +
                           (why_.empty() ? "" : ": " + why_);
  ctx_.line(line);
  ctx_.fail(line);
  failure();
  return false;
}

// Holds one message until item() has finished its unit; a second call within the same item
// replaces the first.
void Authorisation::later(run::Box box, std::string line) {
  later_.emplace(std::move(box), std::move(line));
}

// For a settlement turned away before item() is entered, so the buffer is not reloaded. It is
// reported as a refusal, yet it sets failure_ and can end a walk.
void Authorisation::refused(const std::string& why) {
  ctx_.refuse("Liquidacion " + cns_text() + " del empleado " + rt::trim(LQE.EMPLEADO.text()) +
              " no autorizada: " + why);
  failure();
}

// ------------------------------------------------------------------------------ "TAXI"

void Authorisation::taxi() {
  // Closing it again would accumulate its lines and retire its employee a second time.
  const std::string state = up(LQE.ESTADO.text());
  if (state == "1" || state == "2") {
    ctx_.line("Ya Autorizado empleado " + LQE.EMPLEADO.text() + (particular() ? " Revise" : ""));
    refused("ya autorizada");
    return;
  }
  const bool closed = item([&] {
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO;
    if (!EMP.get(EMP.EMPLLAVE)) {
      const std::string line = " ERROR LQE:EMPLEADO " + LQE.EMPLEADO.text() + " LQE:CNS " +
                               cns_text() + " NO UBICADO , PROCESO NO REALIZADO";
      ctx_.line(line);
      ctx_.refuse(line);
      skip_ = true;
      return false;
    }
    const AccPeriod period = period_of_retirement(LQE.F_RETIRO);
    const double factor = O_FACTOR(EMP.MONEDA.text());
    if (!steps_.desacumular(period)) return false;
    const std::string statement =
        " SELECT * FROM LQD WHERE  LQD.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO.text()) + " AND " +
        " LQD.CNS_LQE  = " + cns_text();
    db::Table<LQDRecord> walk;
    const bool sent = step_ctx_.sql(walk, statement);
    if (!sent) {
      why_ = "no se leyeron sus lineas";
      return false;
    }
    // All lines are copied before the loop, so the result set is no longer being read when acumula
    // runs. acumula gets no line as an argument: it depends on LQD and CPT being loaded anew for
    // each one.
    std::vector<LQDRecord> read;
    while (walk.next()) read.push_back(static_cast<const LQDRecord&>(walk));
    for (const LQDRecord& l : read) {
      LQD = l;
      CPT.clear();
      CPT.CONCEPTO = LQD.CONCEPTO;
      // A line whose concept is not in CPT is passed over without an error; it still counts for
      // the empty test below.
      if (CPT.get(CPT.CPTLLAVE) && !steps_.acumula(period, factor)) return false;
    }
    if (read.empty()) {
      const std::string line = " ERROR PARA EL LQE:EMPLEADO " + LQE.EMPLEADO.text() + " LQE:CNS " +
                               cns_text() + " NO EXISTE LIQUIDACION, PROCESO NO REALIZADO";
      ctx_.line(line);
      ctx_.refuse(line);
      skip_ = true;
      return false;
    }
    ctx_.traced([&] {
      return " --antes de miraR la seguridad social LQE:EMPLEADO " + LQE.EMPLEADO.text() +
             " LQE:INDAFECTSS " + LQE.INDAFECTSS.text();
    });
    if (rt::trim(LQE.INDAFECTSS.text()) == "S") {
      // Taken before the assignments so that it holds the old values handed to the journal. A
      // further EMP field changed here would also have to be named in this list.
      const std::string before =
          shared::row_image(EMP, {"ESTADO", "F_RETIRO", "USUARIO", "FCH_MDF"});
      EMP.F_RETIRO = LQE.F_RETIRO;
      EMP.ESTADO = "R";
      EMP.USUARIO = rt::trim(GLO.USUARIO.text());
      EMP.FCH_MDF_DATE = ctx_.today();
      EMP.FCH_MDF_TIME = ctx_.clock();
      if (!EMP.put()) {
        why_ = "ERROR ACTUALIZANDO EMP " + EMP.error() + " " + EMP.driver_error();
        ctx_.line(" " + why_);
        return false;
      }
      // The reversal puts the employee back as it was.
      if (shared::RowJournal journal(kAuthorisation.process); !journal.changed(EMP, before)) {
        why_ = journal.error();
        ctx_.line(" " + why_);
        return false;
      }
      ctx_.line(" EL LQE:EMPLEADO " + LQE.EMPLEADO.text() + " LQE:CNS " + cns_text() +
                " SE PUSO EN ESTADO RETIRADO");
      if (!steps_.seg_soc()) return false;
    }
    // State '2' is stored last, after the accumulation and the retirement, so a failed step leaves
    // before the header is marked closed.
    LQE.ESTADO = "2";
    if (!LQE.put()) {
      why_ = "ERROR ACTUALIZANDO LQE " + LQE.error() + " " + LQE.driver_error();
      ctx_.line(" " + why_);
      return false;
    }
    return true;
  });
  if (closed) authorised_ = static_cast<const LQERecord&>(LQE);
}

// ------------------------------------------------------------------------------ deferral

void Authorisation::defer() {
  ctx_.traced([&] {
    return "--------------------------INICIA APLAZA EMPLEADO " + rt::trim(LQE.EMPLEADO.text()) +
           " FECHA " + d6(LQE.F_RETIRO) + " ESTADO " + LQE.ESTADO.text() + "------------";
  });
  error_ = 0;
  const bool passed = verificar();
  ctx_.traced([&] { return " error# " + std::to_string(error_); });
  if (!passed) {
    refused("la verificacion la rechazo");
    return;
  }
  item([&] {
    LQE.ESTADO = "X";
    if (!LQE.put()) {
      why_ = "ERROR ACTUALIZANDO LQE " + LQE.error() + " " + LQE.driver_error();
      ctx_.line(" " + why_);
      return false;
    }
    ctx_.traced([&] {
      return " ACTUALIZA ESTADO " + LQE.ESTADO.text() + " Lqe:AplicaRet " +
             steps_.settings().AplicaRet;
    });
    // The header is stored already: what the retirement changes in the buffer is not.
    if (up(steps_.settings().AplicaRet) == "S" && !steps_.aplicaret()) return false;
    return mlqe();
  });
}

// ------------------------------------------------------------------------------ closing

void Authorisation::close() {
  error_ = 0;
  // Called first because it loads EMP and FPF, but its verdict is used only after the net rule. A
  // settlement that fails both is therefore refused for its negative net, not for the
  // verification.
  const bool passed = verificar();
  ctx_.traced([&] { return " NORMAL Lqe:ContNeg " + rt::trim(s_.closing.ContNeg); });
  // With ContNeg 'S' the sum is not even run, so neither a negative net nor a failed sum stops the
  // closing here.
  if (rt::trim(s_.closing.ContNeg) != "S") {
    const std::optional<double> n = net();
    if (!n) {
      const std::string line = " Liquidacion del Empleado " + rt::trim(LQE.EMPLEADO.text()) +
                               " sin neto: no se pudo sumar, no se autoriza";
      ctx_.line(line);
      refused("no se pudo sumar su neto");
      return;
    }
    // Zero passes: earnings of 1000 with deductions of 1200 give -200 and are refused, while 1000
    // with 1000 gives 0 and goes on.
    if (*n < 0) {
      const std::string who = rt::trim(LQE.EMPLEADO.text());
      ctx_.notify(
          {" Liquidacion del Empleado " + who + " Con valor negativo, no se autroiza" + " VlrNet$",
           "Atencion", ui::Icon::Hand},
          " Liquidacion del Empleado " + who + " Con valor negativo, no se autroiza " + num(*n));
      refused("neto negativo");
      return;
    }
  }
  if (!passed) {
    refused("la verificacion la rechazo");
    return;
  }
  ctx_.traced([&] {
    return "PROCESO_norm FPF:TIPO_PAGO " + FPF.TIPO_PAGO.text() + " LQE:Estado " +
           LQE.ESTADO.text() + " Lqe:AplicaRet " + steps_.settings().AplicaRet;
  });
  const std::string aplica = up(steps_.settings().AplicaRet);
  const bool closed = item([&] {
    const auto store = [&] {
      if (LQE.put()) return true;
      why_ = "ERROR ACTUALIZANDO LQE " + LQE.error() + " " + LQE.driver_error();
      ctx_.line(" " + why_);
      return false;
    };
    // Desertion is decided first, so neither payment type nor policy is looked at. aplicaret comes
    // before store so that what it changes in LQE is written with the header.
    if (desertion_) {
      LQE.ESTADO = "2";
      return steps_.aplicaret() && store() && mlqe();
    }
    if (up(FPF.TIPO_PAGO.text()) == "N") {
      // This road ends in state '1', which gets no authorisation record, so mlqe() is not called;
      // updateemp is not run either.
      LQE.ESTADO = "1";
      return (aplica != "S" || steps_.aplicaret()) && store();
    }
    ctx_.traced([&] {
      return "ANTES DE POLITICA DE CIERRE EMPLEADO " + EMP.EMPLEADO.text() + " errdll# 0" +
             " lqe:estado " + LQE.ESTADO.text();
    });
    if (aplica == "E")
      LQE.ESTADO = "2";
    else if (!policy())
      return false;
    ctx_.traced([&] {
      return "DESPUES DE POLITICA DE CIERRE EMPLEADO " + EMP.EMPLEADO.text() + " errdll# 0" +
             " lqe:estado " + LQE.ESTADO.text();
    });
    // policy() returns true even when no policy was found, so the state is the real test of
    // success. The message goes through later() because the item is still open at this point.
    if (up(LQE.ESTADO.text()) != "2") {
      why_ = "No se pudo cerrar la liquidacion";
      later({"No se pudo cerrar la liquidacion ", ""}, "No se pudo cerrar la liquidacion ");
      return false;
    }
    ctx_.traced(" ANTES DE updateEmp ");
    return steps_.updateemp() && store() && mlqe();
  });
  if (closed && !manual()) authorised_ = static_cast<const LQERecord&>(LQE);
}

// Earnings less deductions of the lines in state blank or '0'; nullopt when the sum failed.
std::optional<double> Authorisation::net() {
  const bool automatic = up(LQE.INDRELIQ.text()) == "1";
  // An automatic re-settlement counts only the change: VALOR 500 against VALOR_RELIQ 450 gives 50.
  // Type '1' is added and any other type is subtracted.
  const std::string value = automatic ? "(LQD.Valor - LQD.VALOR_RELIQ)" : "LQD.VALOR";
  const std::string statement =
      line_sums("SELECT SUM(CASE CPT.TIPO WHEN " + FNSQLFMT("1") + " THEN " + value + " ELSE " +
                    value + " * -1 END),COUNT(*)",
                "");
  const bool sent = step_ctx_.sql(WDUM, statement);
  if (!sent) return std::nullopt;
  if (!WDUM.next()) return 0.0;
  return rt::to_number(WDUM.C1.text());
}

// The result does not say whether the settlement closed: it is true on both paths, and close()
// reads the outcome from LQE.ESTADO.
bool Authorisation::policy() {
  const std::string code = rt::trim(FPF.POL_ACUM.text());
  ctx_.line("Inicia La poltica de Acumulacion  POR APP KNLI fpF:pol_acum " + code);
  const proc::Found daca =
      rt::upper(code) == "DACA" ? proc::find_component(kldfn::kPolicyKind, "DACA") : proc::Found{};
  if (!daca) {
    ctx_.line("La poltica de Acumulacion  POR APP KNLI fpF:pol_acum " + code + " NO ENCONTRADA");
    return true;  // the state stays, and the closing refuses the settlement
  }
  daca.fn("");
  std::string why;
  if (!kldfn::last_policy_closed(&why) && !why.empty()) ctx_.line(" DACA: " + why);
  return true;
}

// ------------------------------------------------------------------------------ VERIFICAR

bool Authorisation::verificar() {
  // Leaves EMP and FPF loaded, which close() and mlqe_row() read, so it must run before the
  // closing or the deferral starts.
  const bool part = particular();
  const std::string who = LQE.EMPLEADO.text();
  ctx_.traced(
      [&] { return " INICIA VERIFICAR EMPLEADO " + rt::trim(who) + " FECHA " + d6(LQE.F_RETIRO); });
  error_ = 0;
  EMP.clear();
  EMP.EMPLEADO = LQE.EMPLEADO;
  if (!EMP.get(EMP.EMPLLAVE)) {
    ctx_.line(std::string(part ? "" : " ") + "Empleado no ubicado " + who + " No definido ");
    error_ = 1;
  } else {
    FPF.clear();
    FPF.FORMAPAGO = LQE.FORMAPAGO;
    if (!FPF.get(FPF.FPFLLAVE)) {
      ctx_.line(part ? "Forma de pago para empleado " + who + " No definido, Revise"
                     : " Forma de pago para empleado " + who + " No definido ");
      error_ = 1;
    } else {
      VSY.SAL_MIN_LEGA = LEERESSO_P(rt::year(LQE.F_RETIRO), "SALARIOS");
      // A value of zero or less is announced and set to 0 but leaves error_ alone, so the
      // verification goes on.
      if (VSY.SAL_MIN_LEGA <= 0) {
        ctx_.notify({"Tabla ESSO SAL_MIN_LEGA = 0  ", "Atencion", ui::Icon::Hand},
                    "Tabla ESSO SAL_MIN_LEGA = 0  Atencion");
        ESSO.clear();
        VSY.SAL_MIN_LEGA = 0;
      }
      ctx_.traced([&] { return " VSY:SAL_MIN_LEGA " + num(VSY.SAL_MIN_LEGA); });
    }
  }
  ctx_.traced([&] {
    return " ERROR# " + std::to_string(error_) + " LQE:ESTADO " + LQE.ESTADO.text() +
           " GLO:APLAZA " + in_.APLAZA;
  });
  if (error_) return false;
  const std::string state = up(LQE.ESTADO.text());
  // A closed settlement is refused as an authorised one: closing it again would accumulate
  // its lines and retire its employee twice.
  if (state == "1" || state == "2") {
    ctx_.line("Ya Autorizado empleado " + who + (part ? " Revise" : ""));
    error_ = 1;
    return false;
  }
  if (state == "X") {
    // A deferred header in a deferred run passes at once, without the two steps below.
    if (rt::trim(in_.APLAZA) == "1") return true;
    ctx_.line("Liquidacion Aplazada empleado " + who +
              (part ? " Revise que todo este en orden" : ""));
    error_ = 1;
    return false;
  }
  if (!steps_.buscar_periodo_cat()) {
    error_ = 1;
    return false;
  }
  ctx_.traced([&] { return " LOC:VERIFNVSMES " + s_.VerifNvsMes; });
  if (up(s_.VerifNvsMes) == "S" && !steps_.verif_nvs_mes()) {
    error_ = 1;
    return false;
  }
  return true;
}

// ------------------------------------------------------------------------------ MLQE

// The authorisation record of the settlement in LQE, when it is closed or deferred.
bool Authorisation::mlqe() {
  // Wraps mlqe_row() for use inside item(): the text becomes why_, and an empty text means
  // success. post() hands the text on directly.
  why_ = mlqe_row();
  if (why_.empty()) return true;
  ctx_.line(" " + why_);
  return false;
}

std::string Authorisation::mlqe_row() {
  const std::string state = up(LQE.ESTADO.text());
  // Not an error: a header in another state, such as '1', gets no record and the caller goes on.
  if (state != "2" && state != "X") return {};
  const bool automatic = up(LQE.INDRELIQ.text()) == "1";
  // Unlike net(), which subtracts every type but '1', the two sums take type '1' and type '2'
  // alone. Lines of 1000 in type '1', 300 in '2' and 50 in '3' give 1000 and 300 here, against a
  // net of 650.
  const std::string value = automatic ? "(LQD.Valor - LQD.VALOR_RELIQ)" : "LQD.Valor";
  const std::string statement = line_sums(
      "SELECT  SUM(CASE CPT.TIPO WHEN " + FNSQLFMT("1") + " THEN " + value + " ELSE 0 END), ",
      " SUM(CASE CPT.TIPO WHEN " + FNSQLFMT("2") + " THEN " + value + " ELSE 0 END) ");
  const bool sent = step_ctx_.sql(WDUM, statement);
  if (!sent) return "no se pudieron sumar sus devengados y deducciones";
  double earnings = 0, deductions = 0;
  if (WDUM.next()) {
    earnings = rt::to_number(WDUM.C1.text());
    deductions = rt::to_number(WDUM.C2.text());
  }
  // Cut by position: 20240301 gives ANO 2024, MES 03 and PERIODO 01.
  const std::string per = rt::trim(LQE.PER_PRO_ACUM.text());
  thread_local db::Table<MLQERecord> row;
  // The row outlives the call, so values of the previous settlement must be wiped before the
  // fields are filled.
  row.clear();
  // Taken from the shared EMP buffer, which must hold the employee of the header in LQE.
  row.TIPO_NOM = EMP.TIPO_NOM;
  row.CLASE_NOM = EMP.CLASE_NOM;
  row.ANO = rt::sub(per, 1, 4);
  row.MES = rt::sub(per, 5, 2);
  row.PERIODO = rt::sub(per, 7, 2);
  row.EMPLEADO = rt::trim(LQE.EMPLEADO.text());
  row.DEVENGADOS = earnings;
  row.DEDUCCIONES = deductions;
  row.USUARIO = GLO.USUARIO.text();
  row.FECHA = ctx_.today();
  row.ID_WEB = 0;
  row.TABLA = "LQE";
  row.CNSTABLA = LQE.CNS;
  row.ESTADO = LQE.ESTADO.text();
  if (!row.add()) return "ERROR ADD MLQE " + row.error() + " " + row.driver_error();
  return {};
}

}  // namespace computation
