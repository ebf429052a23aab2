// Wnld:BrwLqePagApl: the deferred settlements (state 'X') the user may reach and, below them,
// the lines of the one under the cursor with their total; from here a deferred settlement is
// changed, recomputed, authorised, its computed lines deleted, consulted and printed, every
// action on the deferred road.
#include <optional>
#include <string>

#include "frame/frame.h"
#include "platform/framework/browse.h"
#include "platform/framework/locator.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "settlement/brwlqe.h"
#include "settlement/settlement_browse.h"
#include "shared/codes.h"
#include "shared/module_globals.h"
#include "shared/value_pictures.h"
#include "suite/siblings/concept_variables.h"
#include "suite/siblings/kllq.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"
#include "variants/variants.h"

namespace variants {
namespace {

using fw::Level;
using ui::ControlKind;
using namespace register_;

// The constructor registers a form opener under each of these numbers, and set_up_lists passes the
// same number to list_buttons, so both places must keep using the same constant for a list's
// buttons to reach the right form.
constexpr int kHeaderForm = 1;
constexpr int kLineForm = 2;

struct Refusal {
  const char* control;
  const char* text;
};
// What the guarded buttons say on an authorised settlement; the header's "&Borrar" says what
// its "&Cambiar" says.
constexpr Refusal kRefusals[] = {
    {"?CHANGE", "No es posible Modificar la liquidación porque ya esta Autorizada"},
    {"?DELETE", "No es posible Modificar la liquidación porque ya esta Autorizada"},
    {"?BUTTON9", "No es posible procesar porque ya esta Autorizada"},
    {"?BUTTON11", "No es posible borrar la liquidación porque ya esta Autorizada"},
    {"?BUTTON10", "No es posible liquidar porque ya esta Autorizada"},
    {"?DELETE:2", "No es posible borrar Item de la liquidación porque ya esta Autorizada"},
    {"?INSERT:2", "No es posible Insertar Item de la liquidación porque ya esta Autorizada"},
    {"?CHANGE:2", "No es posible modificar Item de la liquidación porque ya esta Autorizada"},
};

// Scans the table for the pressed control and returns its text. An empty optional means the
// control has no row: "?INSERT", "?BUTTON12" and "?BUTTON13" are not listed, so TakeAccepted hands
// RefusedWhenAuthorised no text for them. A new button that must be barred on an authorised
// settlement needs a row here as well as a place in IsButton.
std::optional<std::string> refusal_for(std::string_view control) {
  for (const Refusal& r : kRefusals)
    if (rt::same_name(control, r.control)) return r.text;
  return std::nullopt;
}

// The deferred headers the user may reach: the user's self-service condition and, with
// EmpXCia, the company's employees.
std::string deferred_filter(bool by_company) {
  // The state condition is present in every case and comes first, so each later condition can be
  // joined with " AND " without checking what stands before it.
  std::string filter = " ESTADO = " + FNSQLFMT(shared::kStateDeferred);
  // The self-service condition can come back empty. It is joined only when it has text, because a
  // trailing " AND " would make the filter invalid SQL.
  if (const std::string self = self_service_condition("LQE"); !self.empty())
    filter += " AND " + self;
  if (by_company) filter += " AND " + company_condition("EMPLEADO");
  return rt::clip(filter);
}

// A settlement browse narrowed to the deferred state. Prepare checks the parameter rows, builds
// both lists and opens the window; Init sets the filter and loads the rows; TakeAccepted then
// guards each action, restores the switches, runs it and reloads. The header and line lists work
// on the global LQE and LQD buffers, so what a called window does to those buffers matters here
// until the next Reset.
class BrwLqePagApl : public SettlementBrowse {
 public:
  BrwLqePagApl()
      : SettlementBrowse("Wnld:BrwLqePagApl", "KLLD056",
                         "Liquidación Definitiva con Pagos Aplazados  ") {
    Build();
    SecuredControls = {"?LQE:EMPLEADO", "?Insert",   "?Change",   "?Delete",  "?Button9",
                       "?Button11",     "?Button10", "?Close",    "?Button6", "?Delete:2",
                       "?Insert:2",     "?Change:2", "?Button12", "?Button13"};
    SetProcedure(kHeaderForm, [] { OpenForm("Wnld:frmLqeEst"); });
    SetProcedure(kLineForm, [] { OpenForm("Wnld:FrmLQD"); });
  }

  // Parameter rows are checked before the lists and the window exist, so a missing row ends the
  // opening with nothing on screen from this browse. A level other than Benign leaves at once and
  // the later settings are not loaded.
  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    SetDeferredRoad();
    // The first table without its row stops the opening; the later ones are not read.
    const ParameterCheck check{"", ui::Icon::None};
    if (!check.exists(VSY, "SELECT * FROM VSY", kNoGeneralParameters) ||
        !check.exists(VLD, "SELECT * FROM VLD", kNoSettlementParameters) ||
        !check.exists(PCE, "SELECT * FROM PCE", kNoSeveranceParameters))
      return Level::Fatal;
    // The columns, orders and locators are in place before Open, and the date picture is set after
    // the line list has been built.
    set_up_lists();
    lines_.date_picture = kllq::date_picture();
    if (Level l = Open(); l != Level::Benign) return l;
    // Kept to one character, since the control that shows it has the picture "@s1". In this class
    // the value is for display only: the authorisation reads its own settings when it runs, so
    // changing this member does not change a run.
    aplicaret_ =
        rt::cut(LEERVSV("Lqe:AplicaRet", 0, "Aplica Retiros al Autorizar", "Alfanumerica", "S"), 1);
    O_CARGARCVR(rt::sub(LEERVSV("zef:LqetpCargaCVR", 0,
                                "Forma de Cargar el CVR en Memoria , 1-Periodicas,2-Definitvas,"
                                "3_consolidados, Blanco todas",
                                "Alfanumerica", ""),
                        1, 1));
    O_CARGARCAD();
    // Comes after Open, once the window's controls are there to be hidden according to the user's
    // rights.
    hide_by_rights(Window(), Rights);
    return Level::Benign;
  }

  // Order matters: the filter has to be set before Reset(true) loads the headers, and
  // set_button_states reads the current LQE row, so it follows the load. RememberSecured names the
  // same two buttons that set_button_states later switches on and off.
  fw::Level Init() override {
    if (Level l = WindowFrame::Init(); l != Level::Benign) return l;
    RememberSecured({"?BUTTON9", "?BUTTON10"});
    list_actions(Window(), Rights, headers_, lines_);
    headers_.SetFilter(deferred_filter(company_restricted()));
    Reset(true);
    set_button_states();
    return Level::Benign;
  }

  // A guarded press is tested before the base class sees it, so a refused one returns Notify
  // without any form or action being started. Only a button that passes has the deferred switches
  // set again.
  fw::Level TakeAccepted() override {
    if (IsButton()) {
      if (RefusedWhenAuthorised(refusal_for(Field()))) return Level::Notify;
      SetDeferredRoad();
    }
    // The list buttons: both lists again, then the form.
    for (const char* c : {"?CHANGE", "?DELETE", "?INSERT:2", "?CHANGE:2", "?DELETE:2"})
      if (Is(c)) Reset(true);
    // The base class handles the press first, and an action below runs only when it returns
    // Benign. The chain compares one control at a time, so at most one action runs for a press.
    if (Level l = WindowFrame::TakeAccepted(); l != Level::Benign) return l;

    // Authorising, deleting lines and computing can change what the lists show, so these three
    // reload with Reset(true). A header that leaves the deferred state then no longer meets the
    // filter and drops out of the list.
    if (Is("?BUTTON9")) {
      Wnld_AutAplazado();
      Reset(true);
    } else if (Is("?BUTTON11")) {
      Wnld_WinBorraLQD();
      Reset(true);
    } else if (Is("?BUTTON10")) {
      call_action("PS031d");
      Reset(true);
    } else if (Is("?BUTTON12")) {
      // Consulting and printing are followed by the plain Reset(), without the argument the three
      // changing actions pass.
      call_action("KPS035A");
      Reset();
    } else if (Is("?BUTTON13")) {
      call_action("ps034");
      Reset();
    }
    return Level::Benign;
  }

  using SettlementBrowse::Run;

 protected:
  std::vector<db::TableAccess*> Tables() const override {
    return {&LQE, &LQD, &EMP, &MTR, &CPT, &EMV, &VSY, &VLD, &PCE, &FPF, &ESSO, &CPR, &NOM};
  }

  // "Autorizar" and "Liquida" need a current header.
  void set_button_states() override {
    // An empty employee code in the LQE buffer is taken as "no current header", as when the filter
    // finds no rows; both buttons are then disabled.
    const bool any = !LQE.EMPLEADO.empty();
    for (const char* c : {"?BUTTON9", "?BUTTON10"}) SetEnabled(c, any);
    Window().display();
  }

 private:
  // The switches are one copy for the process, and any register opened since this one may
  // have turned them to its own road: each action starts from the deferred road again.
  static void SetDeferredRoad() {
    // The authorisation window is handed its deferred flag in its own input, but the other actions
    // are started by name with no arguments, so the process switches are set before they run.
    GLO.CODESTADO = "";
    GLO.APLAZA = "1";
  }

  // Lists the controls that go through the refusal test and the switch reset. "?CLOSE" and
  // "?BUTTON6" are left out, so leaving or asking for help touches neither.
  bool IsButton() const {
    for (const char* c : {"?INSERT", "?CHANGE", "?DELETE", "?BUTTON9", "?BUTTON11", "?BUTTON10",
                          "?DELETE:2", "?INSERT:2", "?CHANGE:2", "?BUTTON12", "?BUTTON13"})
      if (Is(c)) return true;
    return false;
  }

  // Runs from the constructor body, when headers_, lines_ and aplicaret_ have already been
  // constructed; the controls below bind to lines_.total and aplicaret_, so this could not move
  // into the base class's construction.
  void Build() {
    ui::Window& w = Window();
    w.at({}, {}, 422, 282);
    w.add(ControlKind::Sheet, "?CurrentTab");
    w.add(ControlKind::Tab, "?Tab:1", "Por Empleado").set_parent("?CurrentTab");
    w.add(ControlKind::Prompt, "?LQE:EMPLEADO:PROMPT", "Empleado :").set_parent("?Tab:1");
    w.add(ControlKind::Entry, "?LQE:EMPLEADO")
        .set_parent("?Tab:1")
        .set_picture("@s20")
        .set_msg("Código del Empleado")
        .use(ui::bind(LQE.EMPLEADO));
    w.add(ControlKind::List, "?LIST").set_parent("?Tab:1");
    w.add(ControlKind::Button, "?INSERT", "&Insertar")
        .set_parent("?Tab:1")
        .set_key(ui::key::Insert);
    w.add(ControlKind::Button, "?CHANGE", "&Cambiar")
        .set_parent("?Tab:1")
        .set_key(ui::key::CtrlEnter);
    w.add(ControlKind::Button, "?DELETE", "&Borrar").set_parent("?Tab:1").set_key(ui::key::Delete);
    w.add(ControlKind::Button, "?BUTTON9", "Autorizar").set_parent("?Tab:1");
    w.add(ControlKind::Button, "?BUTTON11", "Borrar Liquidación").set_parent("?Tab:1");
    w.add(ControlKind::Button, "?BUTTON10", "Liquida").set_parent("?Tab:1");
    w.add(ControlKind::Button, "?CLOSE", "Salir").set_parent("?Tab:1");
    w.add(ControlKind::Button, "?BUTTON6", "Ayuda").set_parent("?Tab:1");
    w.add(ControlKind::Sheet, "?CurrentTab:2");
    w.add(ControlKind::Tab, "?Tab:2", "Liquidación").set_parent("?CurrentTab:2");
    w.add(ControlKind::List, "?LIST:2").set_parent("?Tab:2");
    w.add(ControlKind::String, "?STRING1", "Total Liquidación .......").set_parent("?Tab:2");
    // Bound to the same lines_.total as "?LOC:VALOR_LIQ:2" further down, so the two figures change
    // together.
    w.add(ControlKind::String, "?LOC:VALOR_LIQ")
        .set_parent("?Tab:2")
        .set_picture(shared::kAmountPicture)
        .use(lines_.total);
    w.add(ControlKind::String, "?STRING3", "Liquidaciones Parciales de Cesantias .......")
        .set_parent("?Tab:2");
    w.add(ControlKind::String, "?LQE:VLR_CES_PAR")
        .set_parent("?Tab:2")
        .set_picture("@n16.2")
        .use(ui::bind(LQE.VLR_CES_PAR));
    w.add(ControlKind::Button, "?DELETE:2", "&Borrar").set_parent("?Tab:2");
    w.add(ControlKind::Button, "?INSERT:2", "&Insertar").set_parent("?Tab:2");
    w.add(ControlKind::Button, "?CHANGE:2", "&Cambiar").set_parent("?Tab:2");
    w.add(ControlKind::String, "?STRING5", "Total a Pagar......").set_parent("?Tab:2");
    w.add(ControlKind::String, "?LOC:VALOR_LIQ:2")
        .set_parent("?Tab:2")
        .set_picture(shared::kAmountPicture)
        .use(lines_.total);
    w.add(ControlKind::Image, "?IMAGE1");
    w.add(ControlKind::Button, "?BUTTON12", "Detalles de Liquidación");
    w.add(ControlKind::Button, "?BUTTON13", "Imprime");
    w.add(ControlKind::String, "?STRING7", "Lqe:AplicaRet");
    w.add(ControlKind::String, "?LOC:APLICARET").set_picture("@s1").use(aplicaret_);
  }

  // Column order here is the order on screen, and AddGroup refers to columns by number, so
  // inserting or moving a column means checking its arguments too.
  void set_up_lists() {
    auto col = [](const char* heading, int width, const char* picture) {
      return ui::Column{.heading = heading, .width = width, .picture = picture};
    };
    HeaderList& h = headers_;
    order_header_list(h, by_employee_);
    h.AddField(LQE.EMPLEADO, col("Empleado", 45, "@s20"));
    h.AddField(h.nombres, col("Nombres y Apellidos", 130, "@s35"));
    h.AddField(LQE.F_RETIRO, col("Retiro", 44, "@D6."));
    h.AddField(LQE.F_LIQ, col("Liquidación", 44, "@d6."));
    h.AddField(LQE.F_INGRESO, col("Ingreso", 44, "@d6."));
    h.AddField(EMP.F_ANTIGUEDAD, col("Fecha Antigüedad", 60, "@d6."));
    // Two neighbouring columns share the heading "Estado": this one is the settlement's state, the
    // one the filter tests, and the next is the employee's from EMP.
    h.AddField(LQE.ESTADO, col("Estado", 28, "@s1"));
    h.AddField(EMP.ESTADO, col("Estado", 28, "@s1"));
    h.AddField(LQE.FORMAPAGO, col("Forma de Pago", 64, "@s20"));
    h.AddField(LQE.SAL_BAS_MES, col("Salario Básico Mensual", 41, "@n10"));
    h.AddField(MTR.MOT_RETIRO, col("Motivos de Retiro", 11, "@s2"));
    h.AddField(MTR.MOTIVO, col("Motivo", 70, "@s20"));
    h.AddField(EMP.REL_LABORAL, col("Relación Laboral", 12, "@s2"));
    h.AddField(EMP.REL_SINDICAL, col("Relación Sindical", 15, "@s2"));
    h.AddField(EMP.TP_CONTR, col("Tipo de Contrato", 17, "@s2"));
    h.AddField(EMP.F_VCMT_CONTR, col("Fecha Vencimiento del Contrato", 40, "@d6."));
    h.AddField(EMP.TIPO_NOM, col("Tipo de Nómina", 14, "@s2"));
    h.AddField(EMP.CLASE_NOM, col("Clase de Nómina", 8, "@s2"));
    h.AddField(EMP.EMPLEADO, col("Empleado", 42, "@s12"));
    h.AddField(LQE.CNSFINANCIERO, col("Consecutivo", 160, "@s40"));
    h.AddGroup("Fechas de", 3, 9);
    list_buttons(h, "?INSERT", "?CHANGE", "?DELETE", kHeaderForm);

    SignedLines& l = lines_;
    // The line list is given headers_ as well as its own locator, which ties its rows to the
    // header under the cursor.
    order_lines_list(l, by_date_, headers_);
    add_line_columns(l, "Dias %");
    list_buttons(l, "?INSERT:2", "?CHANGE:2", "?DELETE:2", kLineForm);
  }

  HeaderList headers_{*this, "?LIST", LQE};
  SignedLines lines_{*this, "?LIST:2", LQD};
  // This locator works through the "?LQE:EMPLEADO" entry, so that control's name must stay the
  // same here and in Build; the date locator below has no entry of its own.
  fw::EntryLocatorClass by_employee_{LQE.EMPLEADO, "?LQE:EMPLEADO"};
  fw::StepLocatorClass by_date_{LQD.F_RETIRO};
  std::string aplicaret_;
};

}  // namespace
}  // namespace variants

// The window is a temporary that lives until Run returns, so nothing may keep a pointer to it
// afterwards.
void Wnld_BrwLqePagApl() {
  variants::BrwLqePagApl().Run();
}
