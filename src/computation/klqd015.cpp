// KLQD015, "Autorizar Liquidación": the user picks the scope and the deferral switch and
// authorises; the web process hands the same in a 32-character request. Also the settings
// the run reads at its start and the parsing of the request.
#include <array>
#include <string>

#include "computation/authorisation.h"
#include "computation/authorisation_run.h"
#include "settlement/closing_text.h"
#include "computation/process_variables.h"
#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "platform/run/request_fields.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "shared/run_variables.h"
#include "shared/scope_employee.h"
#include "suite/global_binding.h"
#include "suite/siblings/concept_debug.h"
#include "suite/siblings/security.h"
#include "suite/tables.h"

namespace computation {
namespace {

using ui::ControlKind;

// One name for the window, the run and the right that a web request needs.
constexpr const char* kProcedure = "KLQD015";

using shared::Shape;
using F = shared::Field<AuthorisationSettings>;
using C = shared::Field<Settings>;

// PARAMETROS_INICIALES: the authorisation's own, the closing steps', then the date format.
const std::array kSettings{
    F{&shared::kAplicaRet, &AuthorisationSettings::AplicaRet},
    F{&shared::kSiemprAplz, &AuthorisationSettings::SiemprAplz},
    F{&shared::kVerifNvsMes, &AuthorisationSettings::VerifNvsMes},
    F{&shared::kDebugAut, &AuthorisationSettings::DebugAut, Shape::Number},
    F{&shared::kCmpbte, &AuthorisationSettings::Cmpbte},
    F{&shared::kCONTABILIZA, &AuthorisationSettings::CONTABILIZA},
};
// Kept apart from kSettings because these members belong to Settings; they are filled into the
// closing part of the authorisation settings.
const std::array kClosing{
    C{&shared::kRetCNVApl, &Settings::RetCNVApl},
    C{&shared::kCanc_DTE, &Settings::Canc_DTE},
    C{&shared::kAsociacion, &Settings::Asociacion},
    C{&shared::kConceptoASE, &Settings::ConceptoASE},
    C{&shared::kMnjAPV, &Settings::MnjAPV},
    C{&shared::kMnjAFC, &Settings::MnjAFC},
    C{&shared::kBENEF_PPG, &Settings::BENEF_PPG},
    C{&shared::kBENEF_PAI, &Settings::BENEF_PAI},
    C{&shared::kLiquidaCont, &Settings::LiquidaCont},
    C{&shared::kContNeg, &Settings::ContNeg},
};

// The first row of a parameter table into its buffer, cleared when it has none.
void first_row(db::TableAccess& t, const std::string& statement, const std::string& where) {
  // A refused statement stops with the table's error and the driver's, joined by the text in
  // where.
  if (!t.sql(statement)) ui::stop(t.error() + where + t.driver_error());
  // Without the clear, an empty table would leave the values of an earlier read in the shared
  // buffer.
  if (!t.next()) t.buffer().clear();
}

// Both ways into a run, the immediate start over deferred headers in Prepare() and the "Aceptar"
// button, go through Authorise(), which takes the scope and the switches from the globals.
class Klqd015 : public frame::WindowFrame {
 public:
  Klqd015() : WindowFrame(kProcedure, "KLLD011", "Autorizar Liquidación") {
    ui::Window& w = Window();
    w.at({}, {}, 313, 161);
    w.add(ControlKind::Button, "?Button2", "Aceptar").at(206, 142, 48, 14);
    w.add(ControlKind::Button, "?Close", "Salir").at(258, 142, 48, 14);
    AddRunProgress().at(6, 144, 190, 10);
    w.add(ControlKind::Sheet, "?SHEET1").at(4, 4, 305, 134);
    w.add(ControlKind::Tab, "?TAB1", "Proceso").set_parent("?SHEET1");
    w.add(ControlKind::Button, "?Button3", "Manejo del Debug")
        .set_parent("?TAB1")
        .at(220, 24, 80, 14);
    w.add(ControlKind::Prompt, "?GLO:TIPO_LIQ:PROMPT", "Tipo de Autorizacion :")
        .set_parent("?TAB1")
        .at(12, 28, 80, 10);
    // The entries are the same three texts that a web request may carry in positions 1-12, so both
    // ways hand the run the same scope words.
    w.add(ControlKind::DropList, "?GLO:TIPO_LIQ")
        .set_parent("?TAB1")
        .at(96, 26, 80, 12)
        .set_entries(
            {{"Particular", "Particular"}, {"Global", "Global"}, {"Clasificado", "Clasificado"}})
        .use(suite::bind(GLO.TIPO_LIQ));
    // The check stores the texts "1" and "0", the form position 23 of the web request has too.
    w.add(ControlKind::Check, "?GLO:APLAZAGEN", "Aplaza Generación ")
        .set_parent("?TAB1")
        .at(96, 46, 100, 10)
        .set_values("1", "0")
        .use(suite::bind(GLO.APLAZAGEN));
    w.add(ControlKind::String, "?GLO:EMPLEADOV")
        .set_parent("?TAB1")
        .at(12, 66, 60, 10)
        .set_picture("@s12")
        .use(empleado_);
    w.add(ControlKind::String, "?GLO:NOMBREV")
        .set_parent("?TAB1")
        .at(76, 66, 200, 10)
        .set_picture("@s35")
        .use(nombre_);
    w.add(ControlKind::Tab, "?TAB2", "Tabla de Variables").set_parent("?SHEET1");
    w.add(ControlKind::List, "?LIST2")
        .set_parent("?TAB2")
        .at(10, 22, 294, 108)
        .set_format(process_variables_format());
    SecuredControls = {"?Button2", "?Close", "?Button3"};
  }

  fw::Level OpenFiles() override {
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&LQE), static_cast<db::TableAccess*>(&EMP),
          static_cast<db::TableAccess*>(&VSY), static_cast<db::TableAccess*>(&PSS),
          static_cast<db::TableAccess*>(&MLQE)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?Close";
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    // The window has no control for CambioReg, AplicaRet or SIEMPRE_APLZ, so what is set for them
    // in this method is what the run gets.
    in_.CambioReg = 0;
    settings_ = read_authorisation_settings();
    in_.AplicaRet = settings_.AplicaRet;
    // The scope is set before ShowEmployee(), which reads it to decide whether an employee is
    // shown.
    if (rt::trim(GLO.APLAZA.text()) == "0") GLO.TIPO_LIQ = "Particular";
    ShowEmployee();
    // The switch starts at "0" and becomes "1" only when the run is not over deferred headers and
    // the stored setting is "S". The user can still change it before accepting.
    GLO.APLAZAGEN = "0";
    in_.SIEMPRE_APLZ = settings_.SiemprAplz;
    const bool deferred = rt::trim(GLO.APLAZA.text()) == "1";
    if (!deferred && up(in_.SIEMPRE_APLZ) == "S") GLO.APLAZAGEN = "1";
    Window()["?LIST2"].set_rows(process_variable_rows({"Klqd015", "Daca"}, {"KLQD015", "DACA"}));
    Window().display();
    // A run over deferred headers starts at once, and the window closes after it.
    if (deferred) {
      Authorise();
      Post(ui::EventKind::CloseWindow);
    }
    return fw::Level::Benign;
  }

  fw::Level TakeAccepted() override {
    // The frame handles the event first; when it answers anything but Benign, none of the buttons
    // below is acted on.
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?GLO:TIPO_LIQ")) ShowEmployee();
    if (Is("?Button3")) {
      Update();
      KLCO3_WINCPTDEBUG("Ldf:Debug");
    }
    if (Is("?Button2")) {
      // Update() goes before Authorise(), which copies the globals that the controls are bound to.
      Update();
      Authorise();
      RunEnded();
      Post(ui::EventKind::CloseWindow);
    }
    return fw::Level::Benign;
  }

 private:
  // The input is copied from the globals just before the run, so a choice made after the window
  // opened counts. The response says that a run was made, not how it ended: the result of
  // authorise() is not used.
  void Authorise() {
    in_.TIPO_LIQ = GLO.TIPO_LIQ.text();
    in_.APLAZA = GLO.APLAZA.text();
    in_.APLAZAGEN = GLO.APLAZAGEN.text();
    authorise(in_, settings_);
    Response = fw::RequestCompleted;
    Window().display();
  }

  // The code is cut to 12 characters, the width of its "@s12" picture. Scopes other than
  // "Particular" ask scope_employee() with false.
  void ShowEmployee() {
    const shared::ScopeEmployee e = shared::scope_employee(GLO.TIPO_LIQ.text() == "Particular");
    empleado_ = rt::cut(e.code, 12);
    nombre_ = e.name;
    Window().display();
  }

  AuthorisationInput in_;
  AuthorisationSettings settings_;
  std::string empleado_, nombre_;
};

// Returns 0 in every case; a refusal shows in the run log and in the context's result.
int web_run(const std::string& request) {
  // The right first: reading the settings creates the missing ones.
  const bool allowed = O_VERIFI(ZEF.USUARIO.text(), ZEF.APLICACION.text(), kProcedure).allowed;
  // The default settings only fill the variable: without the right, error is set below and no run
  // starts.
  const AuthorisationSettings settings =
      allowed ? read_authorisation_settings() : AuthorisationSettings{};
  AuthorisationInput in;
  std::string error;
  if (!allowed) {
    error = "El usuario " + ZEF.USUARIO.text() + " no tiene derecho a ejecutar " + kProcedure;
  } else if (!parse_authorisation_request(request, settings, in, error)) {
    error = "Solicitud de KLQD015 rechazada: " + error;
  }
  if (!error.empty()) {
    // A refused request does not reach authorise(), which makes the run of an accepted one, so it
    // needs a run of its own to carry the log line and the refusal.
    shared::Run r(kProcedure, run::Mode::Web);
    r.ctx().line(error);
    r.ctx().refuse(error);
    return 0;
  }
  authorise(in, settings);
  return 0;
}

}  // namespace

// Besides returning the settings, this leaves the first PSS row and the first VSY row in their
// shared buffers.
AuthorisationSettings read_authorisation_settings() {
  AuthorisationSettings s;
  shared::fill<AuthorisationSettings>(s, shared::kAuthorisation, kSettings);
  shared::fill<Settings>(s.closing, shared::kAuthorisation, kClosing);
  s.FormatFecha = rt::trim(GLO.FORMATFECHA.text());
  // The date format of the session wins; the stored one is read only when the global is blank.
  if (s.FormatFecha.empty())
    s.FormatFecha = shared::read(shared::kFormatFecha, shared::kAuthorisation);
  first_row(PSS, "SELECT * FROM PSS", " PSS ");
  first_row(VSY, "SELECT * FROM VSY", " ");
  return s;
}

// For example, "Global" padded to 12, then "0" in position 13, "1" in position 23 and "00000123"
// in positions 25-32 asks for a global run with the deferral switch on and settlement number 123.
bool parse_authorisation_request(const std::string& request, const AuthorisationSettings& stored,
                                 AuthorisationInput& in, std::string& error) {
  // The fields join without gaps (12+1+1+4+4+1+1+8 = 32), so changing one width moves all that
  // follow. An empty text in a list of values lets the field be left blank.
  static const run::Field kFields[] = {
      {"IN:TIPO_LIQ", 1, 12, run::Field::Text, {"Particular", "Global", "Clasificado"}},
      {"IN:APLAZA", 13, 1, run::Field::Text, {"", "0", "1"}},
      {"IN:CAMBIOREG", 14, 1, run::Field::Number},
      {"IN:APLICARET", 15, 4, run::Field::Text, {"", "S", "N"}},
      {"IN:SIEMPRE_APLZ", 19, 4, run::Field::Text, {"", "S", "N"}},
      {"IN:APLAZAGEN", 23, 1, run::Field::Text, {"", "0", "1"}},
      {"IN:TIPO_AUTORIZA", 24, 1},
      {"IN:CNSLQE", 25, 8, run::Field::Number}};
  const run::Request r(request, kFields);
  // A malformed request leaves the input untouched; only error is set.
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  // A blank flag counts as "0", so the run gets "0" or "1" and not an empty text.
  const auto flag = [&](const char* name) {
    const std::string v = rt::trim(r.text(name));
    return v.empty() ? std::string("0") : v;
  };
  in.TIPO_LIQ = rt::trim(r.text("IN:TIPO_LIQ"));
  in.APLAZA = flag("IN:APLAZA");
  in.CambioReg = static_cast<int>(r.number("IN:CAMBIOREG"));
  in.APLAZAGEN = flag("IN:APLAZAGEN");
  in.TIPO_AUTORIZA = r.text("IN:TIPO_AUTORIZA");
  in.CNSlqe = static_cast<int32_t>(r.number("IN:CNSLQE"));
  // Stricter only: the retirement and the deferral first that the stored policy asks for
  // stay, whatever the request says.
  const std::string aplica = up(r.text("IN:APLICARET"));
  // Stored "S" with "N" requested stays "S"; stored "N" with "S" requested becomes "S"; a blank
  // request keeps the stored value. The next setting follows the same rule.
  in.AplicaRet = up(stored.AplicaRet) == "S" || aplica.empty() ? stored.AplicaRet : aplica;
  const std::string siempre = up(r.text("IN:SIEMPRE_APLZ"));
  in.SIEMPRE_APLZ = up(stored.SiemprAplz) == "S" || siempre.empty() ? stored.SiemprAplz : siempre;
  return true;
}

// The run is declared before the authorisation that holds a reference to it, so it outlives it.
// When the company's turn is not granted, the result is returned before any authorisation is
// built.
run::Result authorise(const AuthorisationInput& in, const AuthorisationSettings& settings) {
  shared::Run r(kProcedure);
  if (!r.take_turn(GLO.COMPANIA.text())) return r.ctx().result();
  Authorisation a(r, in, settings);
  // A desktop run skips the web checks; a web run that fails them ends with what they left in the
  // result.
  if (!r.web() || a.web_checks()) a.run();
  return r.ctx().result();
}

}  // namespace computation

// On the desktop the request is ignored and the window collects the same choices.
int KLQD015(const std::string& request) {
  if (ZEF.web_mode()) return computation::web_run(request);
  return computation::Klqd015().Run();
}
