// Wnld:AutAplazado, "Autorizar Liquidaciónes Aplazadas": after a reminder to recompute or
// correct first, the user authorises the deferred settlement under the browse's cursor or
// every deferred settlement within reach. The run is handed its scope and the deferred flag;
// the process's switches, which any register opened since may have changed, are not read.
#include <string>

#include "computation/computation.h"
#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "shared/codes.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/scope_employee.h"
#include "suite/global_binding.h"
#include "suite/siblings/security.h"
#include "suite/tables.h"
#include "variants/variants.h"

namespace variants {
namespace {

using ui::ControlKind;

constexpr const char* kProcedure = "Wnld:AutAplazado";
constexpr const char* kAuthorisation = "KLQD015";
constexpr const char* kParticular = "Particular";
constexpr const char* kGlobal = "Global";

// The one call into the authorisation: the deferred headers of the scope, never deferred
// again (the deferral switch is the normal road's), with the stored policies.
run::Result authorise_deferred(bool particular) {
  const computation::AuthorisationSettings settings = computation::read_authorisation_settings();
  computation::AuthorisationInput in;
  in.TIPO_LIQ = particular ? kParticular : kGlobal;
  in.APLAZA = "1";
  in.APLAZAGEN = "0";
  in.SIEMPRE_APLZ = settings.SiemprAplz;
  in.AplicaRet = settings.AplicaRet;
  return computation::authorise(in, settings);
}

class AutAplazado : public frame::WindowFrame {
 public:
  AutAplazado() : WindowFrame(kProcedure, "KLLD057", "Autorizar Liquidaciónes Aplazadas") {
    ui::Window& w = Window();
    w.at({}, {}, 231, 82);
    w.add(ControlKind::Prompt, "?GLO:TIPO_LIQ:PROMPT", "Tipo de Autorizacion :").at(8, 10, 80, 10);
    w.add(ControlKind::DropList, "?GLO:TIPO_LIQ")
        .at(92, 8, 80, 12)
        .set_entries({{kParticular, kParticular}, {kGlobal, kGlobal}})
        .set_msg("Tipo de Liquidacion")
        .use(scope_);
    w.add(ControlKind::String, "?GLO:APLAZAGEN")
        .at(180, 10, 10, 10)
        .set_picture("@s1")
        .use(suite::bind(GLO.APLAZAGEN));
    w.add(ControlKind::String, "?GLO:NOMBREV").at(70, 28, 150, 10).set_picture("@s35").use(nombre_);
    w.add(ControlKind::String, "?GLO:EMPLEADOV")
        .at(8, 28, 60, 10)
        .set_picture("@s12")
        .use(empleado_);
    w.add(ControlKind::Button, "?BUTTON2", "Aceptar").at(124, 62, 48, 14);
    w.add(ControlKind::Button, "?CLOSE", "Salir").at(176, 62, 48, 14);
    AddRunProgress().at(8, 46, 214, 10);
    SecuredControls = {"?Button2", "?Close"};
  }

  fw::Level OpenFiles() override {
    for (db::TableAccess* t :
         std::initializer_list<db::TableAccess*>{&ACU, &AGD, &VLD, &VSY, &EMP, &OGR, &CAD, &FPF})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    const int answer = ui::message(
        "Recuerde que antes de Autorizar debe Reliquidar o Corregir Manual la liquidación, "
        "Desea continuar",
        "Revise", ui::Icon::Question, ui::Ok | ui::No, ui::No);
    if (answer == ui::No) return fw::Level::Fatal;
    return fw::Level::Benign;
  }

  fw::Level Init() override {
    if (fw::Level l = WindowFrame::Init(); l != fw::Level::Benign) return l;
    SetScope(kParticular);
    return fw::Level::Benign;
  }

  fw::Level TakeAccepted() override {
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?GLO:TIPO_LIQ")) SetScope(scope_);
    if (Is("?BUTTON2")) Accept();
    return fw::Level::Benign;
  }

 private:
  // The scope is this window's: GLO:TIPO_LIQ follows it for the windows that read it, but the
  // run takes the window's own choice.
  void SetScope(const std::string& scope) {
    scope_ = scope;
    GLO.TIPO_LIQ = scope_;
    const shared::ScopeEmployee e = shared::scope_employee(scope_ == kParticular);
    empleado_ = rt::cut(e.code, 12);
    nombre_ = e.name;
    Window().display();
  }

  bool Particular() const { return rt::clip(scope_) == kParticular; }

  void Accept() {
    Update();
    ui::WaitCursor wait;
    GLO.TREG = 0;
    if (Particular() && !ParticularAccepted()) return;
    if (!O_VERIFI(ZEF.USUARIO.text(), ZEF.APLICACION.text(), kAuthorisation).allowed) {
      ui::message(
          "El usuario " + ZEF.USUARIO.text() + " no tiene derecho a ejecutar " + kAuthorisation,
          "!Atencion", ui::Icon::Hand, ui::Ok);
      return;
    }
    authorise_deferred(Particular());
    GLO.TREG = 0;
    RunEnded();
    Response = fw::RequestCompleted;
    Post(ui::EventKind::CloseWindow);
  }

  // The current header as it is stored now, with its employee and payment form; each missing
  // one said in turn. False: nothing is run and the window stays for another choice.
  bool ParticularAccepted() {
    db::Table<LQERecord> now;
    now.CNS = LQE.CNS.value();
    const bool stored = LQE.CNS.value() != 0 && now.get(now.LQELLAVE0);
    if (stored) LQE = static_cast<const LQERecord&>(now);
    bool refused = false;
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    if (!EMP.get(EMP.EMPLLAVE)) {
      ui::message("Empleado no ubicado " + LQE.EMPLEADO.text() + " No definido ", "!Atencion",
                  ui::Icon::Hand, ui::Ok);
      refused = true;
    }
    FPF.clear();
    FPF.FORMAPAGO = LQE.FORMAPAGO.text();
    if (!FPF.get(FPF.FPFLLAVE)) {
      ui::message("Forma de pago para empleado " + LQE.EMPLEADO.text() + " No definido ",
                  "!Atencion", ui::Icon::Hand, ui::Ok);
      refused = true;
    }
    if (refused) return false;
    if (!stored || rt::upper(LQE.ESTADO.text()) != shared::kStateDeferred) {
      ui::message("La liquidación no está aplazada", "!Atencion", ui::Icon::Exclamation, ui::Ok);
      return false;
    }
    return true;
  }

  std::string scope_ = kParticular;
  std::string empleado_, nombre_;
};

}  // namespace
}  // namespace variants

void Wnld_AutAplazado() {
  variants::AutAplazado().Run();
}
