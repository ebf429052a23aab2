// The authorisation run: its switches, its log header, the roads over the scope and the
// hand-over to the posting run; each header takes the road its own indicators ask for.
#include <string>
#include <vector>

#include "classification/classification.h"
#include "computation/authorisation_run.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "settlement/closing_text.h"
#include "shared/header_scope.h"
#include "suite/siblings/concept_variables.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace computation {

namespace {

PostingRun& posting_run() {
  static PostingRun p = posting::post;
  return p;
}

}  // namespace

// Replaces the run for every later post() in the process. An empty one is allowed: post() then
// reports the procedure as not available.
void set_posting_run(PostingRun p) {
  posting_run() = std::move(p);
}

namespace {

std::string t3(rt::Time t) {
  return rt::format(t, "@t3.");
}

// The run's length in hundredths of a second, as the reversal logs it; a run over midnight
// ends on the next day.
std::string elapsed(rt::Time from, rt::Time to) {
  // Times count hundredths, so a day is 8640000. From 8634000 to 3000 the difference is -8631000,
  // and adding the day gives 9000, which is 90 seconds.
  constexpr rt::Time kDay = 24 * 60 * 60 * 100;
  const rt::Time d = to - from;
  return std::to_string(d < 0 ? d + kDay : d);
}

// Starts from the configured closing settings and lays the run's own input over them. It is
// applied once, in the constructor, so run() has to correct steps_.settings() itself when it
// changes a switch.
Settings step_settings(const AuthorisationSettings& s, const AuthorisationInput& in) {
  Settings out = s.closing;
  out.AplicaRet = in.AplicaRet;
  out.agreement_mode = rt::to_number(GLO.IND_CONVENIO.text()) != 0;
  out.deferring = rt::to_number(in.APLAZAGEN) != 0;
  return out;
}

}  // namespace

// in_, contabiliza_ and aplica_ret_ are working copies: run() overrides them without touching the
// caller's input or the settings.
Authorisation::Authorisation(shared::Run& r, const AuthorisationInput& in,
                             const AuthorisationSettings& s)
    : run_(r),
      ctx_(r.ctx()),
      in_(in),
      s_(s),
      step_ctx_(r.ctx(), settlement::kRunRules),
      steps_(kAuthorisation, step_settings(s, in), step_ctx_),
      contabiliza_(s.CONTABILIZA),
      aplica_ret_(in.AplicaRet) {
  ctx_.trace = ctx_.web() || s_.DebugAut != 0;
  run_.glo.TIPO_LIQ = in_.TIPO_LIQ;
  run_.glo.APLAZA = in_.APLAZA;
  run_.glo.APLAZAGEN = in_.APLAZAGEN;
  run_.glo.SIEMPRE_APLZ = in_.SIEMPRE_APLZ;
}

bool Authorisation::particular() const {
  return up(in_.TIPO_LIQ) == "PARTICULAR";
}

// Answers for whichever header LQE holds now, so the header must be loaded before the call, and
// the answer changes as a walk moves on.
bool Authorisation::manual() const {
  return up(LQE.INDRELIQ.text()) == "2";
}

bool Authorisation::web_checks() {
  if (s_.DebugAut != 0) ctx_.line(" INICIA PARAMETROS_INICIALES Sys:FormatFecha " + s_.FormatFecha);
  ctx_.line(" INICIA CONTINUAR_POR_WEB GLO:TIPO_LIQ " + in_.TIPO_LIQ + " GLO:APLAZA " + in_.APLAZA +
            " Lqe:AplicaRet " + in_.AplicaRet + " LOC:TIPO_AUTORIZA " + in_.TIPO_AUTORIZA +
            " loc:CNSlqe " + std::to_string(in_.CNSlqe));
  if (!particular()) return true;
  const auto refuse = [&](const std::string& line) {
    ctx_.line(line);
    ctx_.refuse(line);
    return false;
  };
  // The header stays in the shared LQE buffer after the checks, and run() reads its INDRELIQ from
  // there without loading it again.
  LQE.clear();
  LQE.CNS = in_.CNSlqe;
  if (!LQE.get(LQE.LQELLAVE0))
    return refuse("Empleado NO ENCONTRADO en la liquidacion definitiva REVISE in:cnsLQE " +
                  std::to_string(in_.CNSlqe));
  const bool deferred = up(LQE.ESTADO.text()) == "X";
  const bool deferred_run = rt::to_number(in_.APLAZA) == 1;
  // State and run must agree both ways: 'X' with APLAZA 0 is refused here, and a header not in 'X'
  // with APLAZA 1 by the next test.
  if (deferred && !deferred_run)
    return refuse(
        "LIQUIDACION del Empleado APLAZADA , Esta autoizando por Normal REVISE Lqe:Empleado " +
        LQE.EMPLEADO.text());
  if (!deferred && deferred_run)
    return refuse(
        "LIQUIDACION del Empleado NORMAL , Esta autoizando por APLAZADA REVISE Lqe:Empleado " +
        LQE.EMPLEADO.text());
  EMP.clear();
  EMP.EMPLEADO = LQE.EMPLEADO;
  if (!EMP.get(EMP.EMPLLAVE))
    return refuse("Empleado NO ENCONTRADO en la Tabla EMP revise lqe:empleado " +
                  LQE.EMPLEADO.text());
  // A TAXI header returns before the payment form is looked up, since taxi() does not go through
  // verificar() and reads no FPF row itself.
  if (up(LQE.INDRELIQ.text()) == "9") {
    ctx_.line(" Empleado " + LQE.EMPLEADO.text() + " ++++  LIQUIDACION TAXI LQE:INDAFECTSS " +
              LQE.INDAFECTSS.text());
    return true;
  }
  FPF.clear();
  FPF.FORMAPAGO = LQE.FORMAPAGO;
  if (!FPF.get(FPF.FPFLLAVE))
    return refuse("forma de pago para el empleado " + LQE.EMPLEADO.text() +
                  " NO ENCONTRADO revise lqe:formapago " + LQE.FORMAPAGO.text());
  return true;
}

// ------------------------------------------------------------------------------ the run

void Authorisation::run() {
  failure_ = false;
  manj_cambio_reg_ = LEERVSV("Klld:ManjCambioReg", 0,
                             "Manejo de Liquidaciones por Cambio de Regimen", "Alfanumerica", "N");
  cpt_aplica_ret_ = VARCPTGEN(VSY.CPTO_PARM.text(), "No", "No", "Lqe:AplicaRet");
  const std::string liq_esp = VARCPTGEN(VSY.CPTO_BAS.text(), "No", "No", "Klld:ManjLiqEsp");
  if (up(cpt_aplica_ret_) == "N") {
    in_.CambioReg = 1;
    aplica_ret_ = "N";
  }
  // Set after the test above, so 'E' wins when both variables apply, and close() then skips the
  // accumulation policy.
  if (up(liq_esp) == "S") aplica_ret_ = "E";
  retiro_desertar_ = rt::cut(VARCPTGEN(VSY.CPTO_PARM.text(), "No", "No", "Lqe:RetiroDesertar"), 60);
  // Compared as stored: 's' is no desertion.
  if (rt::trim(retiro_desertar_) == "S") {
    desertion_ = true;
    // Without posting, road_of() sends an ordinary header to close(), where the desertion case is
    // handled; a manual re-settlement is still posted.
    contabiliza_ = "N";
  }
  steps_.settings().desertion = desertion_;
  // A manual re-settlement decides the switches of its own run only.
  if (particular() && manual()) {
    // Must come before deferral_required(), which could otherwise stop the manual re-settlement.
    // settings().deferring was fixed in the constructor and needs its own reset.
    in_.SIEMPRE_APLZ = "N";
    in_.APLAZAGEN = "0";
    steps_.settings().deferring = false;
  }
  // Leaves before the clock and the log header are started, so a run stopped here has the refusal
  // but no header or final lines.
  if (deferral_required()) return;

  GLO.TREG = 0;
  hora_ini_ = ctx_.clock();
  if (ctx_.desktop()) run_.log().empty();
  header_lines();

  // Tested before APLAZAGEN, so a single TAXI header is closed even in a deferral run; through
  // road_of(true) it would be left as it is.
  if (particular() && up(LQE.INDRELIQ.text()) == "9") {
    settlement(Road::Taxi);
  } else {
    ctx_.line(" PROCESOGEN glo:aplazagen " + in_.APLAZAGEN);
    if (rt::to_number(in_.APLAZAGEN) != 0)
      deferral_road();
    else
      normal();
    ctx_.line(" FINALIZA PROCESOGEN glo:aplazagen " + in_.APLAZAGEN);
  }

  hora_fin_ = ctx_.clock();
  const std::string diferencia = elapsed(hora_ini_, hora_fin_);
  ctx_.traced([&] {
    return " FINAL LOC:HORAFIN " + t3(hora_fin_) + " LOC:HORAINI " + t3(hora_ini_) +
           " DIFERENCIA " + diferencia + " lOC:CambioReg " + std::to_string(in_.CambioReg) +
           " LQE:INDRELIQ " + LQE.INDRELIQ.text();
  });
  notice();
  ctx_.traced([&] {
    return " loc:bytes " + std::to_string(run_.log().mark()) + " bytes(rru) " +
           std::to_string(run_.log().size());
  });
  run_.log().end();
  GLO.TREG = 0;
  ctx_.traced([&] {
    return " FINAL Oacumula LOC:HORA_FIN " + t3(hora_fin_) + " LOC:HORAINI " + t3(hora_ini_) +
           " DIFERENCIA " + diferencia;
  });
}

bool Authorisation::deferral_required() {
  // All three must hold to stop the run: an APLAZA of 0, SIEMPRE_APLZ 'S' and no deferral asked
  // for. With APLAZAGEN 1 the run is itself the deferral and goes on.
  if (rt::trim(in_.APLAZA) != "0" || up(in_.SIEMPRE_APLZ) != "S" ||
      rt::to_number(in_.APLAZAGEN) != 0)
    return false;
  ctx_.notify({"Liquidación debe aplazarse primero,", "Revise", ui::Icon::Exclamation},
              "Liquidación debe aplazarse primero, Revise");
  ctx_.refuse("Liquidación debe aplazarse primero");
  return true;
}

void Authorisation::header_lines() {
  const bool deferred = rt::trim(in_.APLAZA) == "1";
  run_.log().header({"Para el Proceso KLQD015 - Autorizacion de Liquidaciones Definivas " +
                         std::string(deferred ? "APLAZADAS " : "") + shared::log_date(ctx_.today()),
                     shared::user_line(GLO.USUARIO.text(), GLO.COMPANIA.text()),
                     "        Tipo de Proceso " + rt::trim(in_.TIPO_LIQ) + " glo:aplaza " +
                         in_.APLAZA + " glo:aplazagen " + in_.APLAZAGEN});
  run_.log().set_mark();
  ctx_.traced([&] {
    return " INICIA  Lqe:AplicaRet " + aplica_ret_ + " Lqe:VerifNvsMes " + s_.VerifNvsMes +
           " Cmpbte:Def " + s_.Cmpbte + " LQE:INDRELIQ " + LQE.INDRELIQ.text();
  });
  ctx_.traced([&] {
    return " GLO:APLAZA " + in_.APLAZA + " GLO:SIEMPRE_APLZ " + in_.SIEMPRE_APLZ +
           " GLO:APLAZAGEN " + in_.APLAZAGEN;
  });
  ctx_.traced([&] {
    return " Klld:ManjCambioReg " + manj_cambio_reg_ + " lOC:CambioReg " +
           std::to_string(in_.CambioReg) + " Lqe:CptAplicaRet " + cpt_aplica_ret_ +
           " Lqe:AplicaRet " + aplica_ret_ + " VSY:CPTO_PARM " + VSY.CPTO_PARM.text() +
           " Loc:Ind_deSERSION " + (desertion_ ? "1" : "0") + " Lqe:RetiroDesertar " +
           retiro_desertar_;
  });
}

// ------------------------------------------------------------------------------ the roads

Authorisation::Road Authorisation::road_of(bool deferral) const {
  // The order of the tests is the rule: '9' and '2' are settled before the deferral flag counts.
  // In a deferral '9' gives Leave, '2' gives Post and the rest Defer.
  const std::string reliq = up(LQE.INDRELIQ.text());
  if (reliq == "9") return deferral ? Road::Leave : Road::Taxi;
  if (reliq == "2") return Road::Post;  // a manual re-settlement is posted, never deferred
  if (deferral) return Road::Defer;
  return rt::trim(contabiliza_) == "S" ? Road::Post : Road::Close;
}

void Authorisation::set_header_switches() {
  // Set anew for each header because the steps share one Settings object; otherwise the 'N' of a
  // manual re-settlement would stay on for the next header.
  steps_.settings().AplicaRet = manual() ? "N" : aplica_ret_;
}

void Authorisation::settlement(Road road) {
  set_header_switches();
  switch (road) {
    case Road::Taxi:
      taxi();
      break;
    case Road::Leave:
      ctx_.line(" Liquidacion TAXI del empleado " + rt::trim(LQE.EMPLEADO.text()) +
                " no se aplaza, se deja como esta");
      break;
    case Road::Defer:
      defer();
      break;
    case Road::Close:
      close();
      break;
    case Road::Post:
      // Reached by a single-settlement run only, as walk() keeps its posting headers back and
      // hands them over as one list.
      post({LqlqeEntry{rt::cut(LQE.EMPLEADO.text(), 20), LQE.F_RETIRO.value(), LQE.CNS.value()}},
           true);
      break;
  }
}

// The pending headers (state blank, or 'X' for a run over deferred ones) that the user may
// reach, by employee and number.
std::vector<LqlqeEntry> Authorisation::pending(bool deferred_headers) {
  std::string statement = deferred_headers
                              ? "Select * FROM LQE  WHERE  LQE.ESTADO = " + FNSQLFMT("X")
                              : " SELECT * FROM LQE WHERE  LQE.ESTADO = " + FNSQLFMT(" ");
  statement += shared::header_restrictions();
  statement += " ORDER BY LQE.EMPLEADO, LQE.CNS";
  db::Table<LQERecord> walk;
  step_ctx_.sql(walk, statement);
  std::vector<LqlqeEntry> out;
  while (walk.next()) {
    // A second test of the state on the row as read: anything not blank after trimming is left out
    // even though the statement returned it.
    if (!deferred_headers && !rt::trim(walk.ESTADO.text()).empty()) continue;
    out.push_back({rt::cut(walk.EMPLEADO.text(), 20), walk.F_RETIRO.value(), walk.CNS.value()});
  }
  return out;
}

bool Authorisation::classified(const char* none) {
  if (KLLD_CLASIFICADO() != classification::Outcome::Selected) {
    ctx_.refuse("Clasificacion no realizada");
    failure();
    return false;
  }
  if (run_.glo.LQLQE.records() > 0) return true;
  ctx_.notify({none, "Atencion", ui::Icon::Hand},
              "No HAY MPLEADOS PARA ESA Clasificacion Atencion");
  ctx_.refuse("No hay empleados para esa Clasificacion");
  failure();
  return false;
}

// Each header of the list that is still in the state the road takes, by its own road; the
// headers that go to the posting are posted together at the end of the walk.
void Authorisation::walk(const std::vector<LqlqeEntry>& list, bool deferral, bool stop_on_failure) {
  // A deferral works on blank headers whatever APLAZA says; otherwise APLAZA 1 asks for 'X' and
  // any other value for blank.
  const std::string wanted = deferral || rt::trim(in_.APLAZA) != "1" ? "" : "X";
  std::vector<LqlqeEntry> to_post;
  size_t done = 0;
  for (const LqlqeEntry& e : list) {
    if (failure_ && stop_on_failure) break;
    // Progress in percent. Multiplying first keeps the integer division useful: the third of 8
    // headers gives 300 / 8 = 37, not 0.
    GLO.TREG = static_cast<int32_t>(++done * 100 / list.size());
    LQE.clear();
    LQE.CNS = e.CNS;
    // Read again because the list was built earlier: a header that has gone, or has left the
    // wanted state since then, is skipped.
    if (!LQE.get(LQE.LQELLAVE0)) continue;
    if (up(LQE.ESTADO.text()) != wanted) continue;
    const Road road = road_of(deferral);
    if (road == Road::Post) {
      to_post.push_back(e);
      continue;
    }
    settlement(road);
  }
  // After a failure in a walk that stops, the headers set aside so far are not handed to the
  // posting.
  if (!to_post.empty() && !(failure_ && stop_on_failure)) post(to_post, false);
}

void Authorisation::normal() {
  run_.glo.STRING.clear();
  ctx_.line(" GENNORMAL LOC:CONTABILIZA " + contabiliza_ + " glo:tipo_liq " + in_.TIPO_LIQ +
            " GLO:APLAZA " + in_.APLAZA);
  const std::string scope = up(in_.TIPO_LIQ);
  if (scope == "PARTICULAR") {
    settlement(road_of(false));
    return;
  }
  if (scope == "CLASIFICADO") {
    if (classified("No hay mpleados para esa Clasificacion"))
      walk(run_.glo.LQLQE.entries(), false, true);
    return;
  }
  const std::vector<LqlqeEntry> list = pending(rt::trim(in_.APLAZA) == "1");
  run_.glo.LQLQE.free();
  for (const LqlqeEntry& e : list) {
    run_.glo.LQLQE.buf = e;
    run_.glo.LQLQE.add();
  }
  const std::string statement = rt::trim(ctx_.statement());
  if (list.empty()) {
    ctx_.notify({"No hay mpleados para esta AUTORIZACION GLOBAL", "Atencion Revise " + statement,
                 ui::Icon::Hand},
                "No HAY MPLEADOS PARA ESTA AUTORIZACION GLOBAL REVISE " + statement);
    ctx_.refuse("No hay empleados para esta autorizacion global");
    failure();
    return;
  }
  ctx_.traced([&] {
    return " Para esta autorizacion Global se van a procesar " + std::to_string(list.size()) +
           " segun " + statement;
  });
  walk(list, false, true);
}

void Authorisation::deferral_road() {
  run_.glo.STRING.clear();
  const std::string scope = up(in_.TIPO_LIQ);
  if (scope == "PARTICULAR") {
    settlement(road_of(true));
    return;
  }
  if (scope == "CLASIFICADO") {
    // A refused header does not end this walk.
    if (classified("No Hay empleados para esa Clasificacion"))
      walk(run_.glo.LQLQE.entries(), true, false);
    return;
  }
  // An empty list is no error here: the walk does nothing and no message is shown, unlike the
  // global scope in normal().
  walk(pending(false), true, true);
}

// The posting run over one header (Particular) or the list of this run's scope; each
// settlement it posts gets its authorisation record in its own transaction.
void Authorisation::post(const std::vector<LqlqeEntry>& list, bool particular_run) {
  const PostingRun& posting = posting_run();
  if (!posting) {
    const std::string m = "El procedimiento " + std::string(kPostingRun) +
                          " no esta disponible: las liquidaciones no se contabilizan";
    ctx_.notify({m, "Atencion", ui::Icon::Hand}, m);
    ctx_.fail(m);
    failure();
    return;
  }
  // The posting works through the shared LQE buffer, so the single header is kept to be restored
  // below.
  const LQERecord kept = LQE;
  const bool classified_scope = up(in_.TIPO_LIQ) == "CLASIFICADO";
  posting::Input handed;
  handed.scope = particular_run ? "Particular" : classified_scope ? "Clasificado" : "Global";
  handed.deferred = run_.glo.APLAZA == "1";
  handed.settlements = list;
  handed.listed = !particular_run;
  std::optional<int32_t> last;
  // Relies on LQE holding the settlement being posted when it is called. It captures locals by
  // reference, so it must not be called after post() returns. An empty text means the record was
  // written or none was due.
  handed.record = [&]() -> std::string {
    if (!manual()) last = LQE.CNS.value();
    return mlqe_row();
  };
  const run::Result r = posting(handed);
  if (!r.ok()) {
    // A posting that refused its settlement posted nothing of it: a refusal, not a failure.
    for (const std::string& why : r.reasons)
      r.outcome == run::Outcome::Refused ? ctx_.refuse(why) : ctx_.fail(why);
    failure();
  }
  // The number was noted when the record was asked for, so the header is reread and counts as
  // authorised only if it is stored in '2'. Of a list only the last one noted is looked at.
  if (last) {
    db::Table<LQERecord> h;
    h.CNS = *last;
    if (h.get(h.LQELLAVE0) && up(h.ESTADO.text()) == "2")
      authorised_ = static_cast<const LQERecord&>(h);
  }
  if (particular_run) {
    LQE = kept;
    // Reread by key so that later lines show the state the posting stored.
    LQE.get(LQE.LQELLAVE0);
  }
}

// The regime-change notice, only after a settlement was authorised.
void Authorisation::notice() {
  // Uses the copy in authorised_, since LQE may hold another header by now. After several closings
  // it names the last one recorded.
  if (in_.CambioReg != 1 || !authorised_) return;
  const std::string who = rt::trim(authorised_->EMPLEADO.text());
  const std::string mot = authorised_->MOT_RETIRO.text();
  ctx_.notify({" Se Autorizo Una Liquidacion Para el Empleado " + who + " |" +
                   " Por Cambio de Regimen Motivo de Retiro " + mot + "|" +
                   " Debe Complemetar los datos del EmpElado   |",
               " Atencion Complemente ", ui::Icon::Exclamation},
              " Se Autorizo Una Liquidacion Para el Empleado " + who +
                  " Por Cambio de Regimen Motivo de Retiro " + mot +
                  " Debe Complemetar los datos del Emeplado  Atencion Complemente ");
}

void Authorisation::failure() {
  ctx_.line(" FINALIZA PROCESO CON ERROR CONTABILIZA " + contabiliza_);
  // Only sets the flag, so the caller must still return by itself. walk() reads it before it takes
  // the next header.
  failure_ = true;
  GLO.TREG = 0;
}

}  // namespace computation
