// Wnld:BrwLqeCNV: the register of settlements by collective agreement. The headers that are
// not closed and, below them, the lines of the one under the cursor with their total; the
// headers are written through the agreement header form, the lines through its line form, and
// every action on a settlement starts from here.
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
#include "settlement/posted_period.h"
#include "settlement/settlement_browse.h"
#include "shared/codes.h"
#include "shared/flags.h"
#include "shared/module_globals.h"
#include "suite/siblings/concept_variables.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"
#include "variants/variants.h"

namespace variants {
namespace {

using fw::Level;
using ui::ControlKind;
using namespace register_;

// These numbers link a list's buttons to the form that SetProcedure registers for it. Run also
// compares against kHeaderForm to tell a header edit from a line edit, so the two must stay
// different.
constexpr int kHeaderForm = 1;
constexpr int kLineForm = 2;

// The headers that are not closed, whatever their kind, that the user may reach: with
// EmpXCia the company's employees, and the user's self-service condition.
std::string agreement_filter(bool by_company) {
  // The conditions are joined with AND, so a header must meet each one. With both options present
  // the text reads: company condition AND ESTADO <> closed AND self-service condition.
  std::string filter = "ESTADO <> " + FNSQLFMT(shared::kStateClosed);
  if (by_company) filter = rt::clip(company_condition("EMPLEADO")) + " AND " + filter;
  // An empty self-service condition is skipped, so that the filter never ends in a bare AND.
  if (const std::string self = self_service_condition("LQE"); !self.empty())
    filter += " AND " + self;
  return filter;
}

// The settings read after the window opens, besides the main browse's.
struct AgreementSettings {
  bool posted_check = false;  // Daca:TpNativa 'G'
  std::string voucher_type;   // Cmpbte:Def
};

// Both settings are read with an empty default. On a first run LEERVSV creates their rows in VSV,
// and the voucher type stays blank until someone fills it in.
AgreementSettings read_agreement_settings() {
  AgreementSettings s;
  s.posted_check = shared::flag_is(
      LEERVSV("Daca:TpNativa", 0, "Tipo de Nativa - G Genera Mbc - Otro - Genera FCT",
              "Alfanumerica", ""),
      "G");
  s.voucher_type = rt::clip(
      LEERVSV("Cmpbte:Def", 0, "Comprobante de Liquidciones Definitivas", "Alfanumerica", ""));
  return s;
}

// The register window for agreement settlements. Prepare readies the lists, tables and concept
// data, Init reads the settings and fills the lists, and user events then pass through
// TakeNewSelection and TakeAccepted. The actions work on the header in the LQE buffer and receive
// the register's road through GLO, so both must be right before an action starts.
class BrwLqeCnv : public SettlementBrowse {
 public:
  BrwLqeCnv()
      : SettlementBrowse("Wnld:BrwLqeCNV", "KLLD019", "Liquidación Definitiva POR Convenios") {
    // The constructor body runs after the members exist, which Build needs: it binds controls to
    // lines_.total and aplicaret_.
    Build();
    // Each name must match a control that Build adds; a new button that needs securing has to be
    // listed here as well.
    SecuredControls = {"?LQE:EMPLEADO", "?BUTTON7",  "?BUTTON8",  "?BUTTON14", "?INSERT",
                       "?CHANGE",       "?DELETE",   "?CLOSE",    "?BUTTON6",  "?DELETE:2",
                       "?INSERT:2",     "?CHANGE:2", "?BUTTON12", "?BUTTON13"};
    SetProcedure(kHeaderForm, [] { OpenForm("Wnld:FrmLQECNV"); });
    SetProcedure(kLineForm, [] { OpenForm("Wnld:FrmLQDCNV"); });
  }

  Level Prepare() override {
    CancelControl = "?CLOSE";
    SetRoad();
    // Without the parameter rows the window gives up here, before any list is set up or table
    // opened.
    if (!parameter_rows_exist()) return Level::Fatal;
    set_up_lists();
    // The picture in GLO wins; when it is blank, the user variable Sys:FormatFecha decides, with
    // "@D12" as its default.
    const std::string picture = rt::clip(GLO.FORMATFECHA.text());
    lines_.date_picture = picture.empty() ? kllq::date_picture() : picture;
    if (Level l = Open(); l != Level::Benign) return l;
    // Only the first character of the setting selects what is loaded, so a stored "2-Definitivas"
    // counts as "2", the final settlements; a blank loads all kinds.
    O_CARGARCVR(rt::sub(LEERVSV("zef:lqetpCargaCVR", 0,
                                "Forma de Cargar el CVR en Memoria , 1-Periodicas,2-Definitvas,"
                                "3_consolidados, Blanco todas",
                                "Alfanumerica", ""),
                        1, 1));
    O_CARGARCAD();
    hide_by_rights(Window(), Rights);
    return Level::Benign;
  }

  Level Init() override {
    if (Level l = WindowFrame::Init(); l != Level::Benign) return l;
    settings_ = read_browse_settings();
    agreement_ = read_agreement_settings();
    // One character is kept, as the control that shows it has the picture "@s1".
    aplicaret_ = rt::cut(settings_.aplica_ret, 1);
    // These are the two buttons that set_button_states switches with the header's state, so they
    // are remembered before its first call below.
    RememberSecured({"?BUTTON7", "?BUTTON8"});
    list_actions(Window(), Rights, headers_, lines_);
    // The filter must be in place before the Reset that follows, or the first reading would list
    // headers the user may not reach.
    headers_.SetFilter(agreement_filter(company_restricted()));
    Reset(true);
    // Comes after the Reset because the button states depend on the header then held in LQE.
    set_button_states();
    return Level::Benign;
  }

  Level Ask() override {
    // The photo settings and the first photo are dealt with before the base starts waiting for
    // events; later photos follow the cursor in TakeNewSelection.
    read_photo_settings();
    show_photo(Window());
    return WindowFrame::Ask();
  }

  Level TakeNewSelection() override {
    const Level l = WindowFrame::TakeNewSelection();
    // The base runs first, so that the photo is looked up for the newly selected row and not the
    // one before it.
    if (Is("?LIST")) show_photo(Window());
    return l;
  }

  Level TakeAccepted() override {
    // The refusal test comes first, so a refused button neither resets the road nor reaches the
    // base, and no form or action starts.
    if (IsButton()) {
      // A posted settlement is changed, recomputed, authorised and deleted nowhere.
      if (RefusedWhenAuthorised(refusal_for(Field()))) return Level::Notify;
      SetRoad();
    }
    // The list buttons: both lists again, then the form.
    for (const char* c : {"?CHANGE", "?DELETE", "?INSERT:2", "?CHANGE:2", "?DELETE:2"})
      if (Is(c)) Reset(true);
    // The base handles the list buttons and their forms. Any result other than Benign ends the
    // event here, and none of the actions below run.
    if (Level l = WindowFrame::TakeAccepted(); l != Level::Benign) return l;

    if (Is("?LIST")) {
      show_photo(Window());
    } else if (Is("?BUTTON7")) {
      // Computing, authorising and deleting a settlement are each followed by Reset(true), while
      // the details and printing buttons use the plain Reset().
      call_action("PS031d");
      Reset(true);
    } else if (Is("?BUTTON8")) {
      call_action("KLQD015", "");
      Reset(true);
    } else if (Is("?BUTTON14")) {
      Wnld_WinBorraLQD();
      Reset(true);
    } else if (Is("?BUTTON12")) {
      call_action("KPS035A");
      Reset();
    } else if (Is("?BUTTON13")) {
      // The call passes no argument, so the agreement and retirement date of the current header
      // are put in GLO before the procedure starts.
      GLO.CONVENIO = LQE.CONVENIO.text();
      GLO.F_ID = LQE.F_RETIRO.value();
      call_action("ps034");
      Reset();
    }
    return Level::Benign;
  }

  // Runs the form through the base and adds the warnings after a completed header edit; a
  // cancelled form or a line edit gives none. This override would hide the base's other Run
  // overloads, so the using declaration below keeps them callable, among them the one without
  // arguments that opens the register.
  int Run(int number, int request) override {
    const int response = SettlementBrowse::Run(number, request);
    if (number == kHeaderForm && response == fw::RequestCompleted) after_header_form();
    return response;
  }
  using SettlementBrowse::Run;

 protected:
  // LQE and LQD are the two tables browsed; EMP and MTR supply further columns of the header list.
  // A table added to the lists belongs here too.
  std::vector<db::TableAccess*> Tables() const override {
    return {&LQE, &LQD, &EMP, &MTR, &CPT,  &EMV,  &CPR, &NOM,
            &VSY, &VLD, &PCE, &MCN, &EMPV, &EMPZ, &CNV, &FPF};
  }

  // "Liquida" and "Autoriza" by the current header's state: '1' is authorised by payroll,
  // 'X' deferred. Neither acts without a header.
  void set_button_states() override {
    const std::string state = rt::upper(rt::clip(LQE.ESTADO.text()));
    // With state '1' Liquida stays enabled and Autoriza does not; with 'X', or with no employee in
    // the buffer, both are disabled; in other states both are enabled.
    const bool liquida = !LQE.EMPLEADO.empty() && state != shared::kStateDeferred;
    SetEnabled("?BUTTON7", liquida);
    SetEnabled("?BUTTON8", liquida && state != shared::kStatePayroll);
    Window().display();
  }

 private:
  // The switches are one copy for the process, and any register opened since this one may
  // have turned them to its own road: each action starts from this register's again.
  static void SetRoad() {
    GLO.CODESTADO = "1";
    GLO.APLAZA = "0";
  }

  // "?CLOSE" and "?BUTTON6" are left out on purpose of the check: leaving the window and asking
  // for help stay possible on an authorised settlement and do not touch the road.
  bool IsButton() const {
    for (const char* c : {"?INSERT", "?CHANGE", "?DELETE", "?BUTTON7", "?BUTTON8", "?BUTTON14",
                          "?DELETE:2", "?INSERT:2", "?CHANGE:2", "?BUTTON12", "?BUTTON13"})
      if (Is(c)) return true;
    return false;
  }

  void Build() {
    // The control names are the contract with the rest of the class: the events, the secured
    // controls, the lists and the locator all refer to them as text, so a renamed control must be
    // changed in each place.
    ui::Window& w = Window();
    w.at({}, {}, 420, 278);
    w.add(ControlKind::Sheet, "?CurrentTab");
    w.add(ControlKind::Tab, "?TAB1", "Por Empleado").set_parent("?CurrentTab");
    w.add(ControlKind::Prompt, "?LQE:EMPLEADO:PROMPT", "Empleado :").set_parent("?TAB1");
    w.add(ControlKind::Entry, "?LQE:EMPLEADO")
        .set_parent("?TAB1")
        .set_picture("@s20")
        .use(ui::bind(LQE.EMPLEADO));
    w.add(ControlKind::List, "?LIST").set_parent("?TAB1");
    w.add(ControlKind::Button, "?BUTTON7", "Liquida").set_parent("?TAB1");
    w.add(ControlKind::Button, "?BUTTON8", "Autoriza").set_parent("?TAB1");
    w.add(ControlKind::Button, "?BUTTON14", "Borrar Liquidación").set_parent("?TAB1");
    w.add(ControlKind::Button, "?INSERT", "&Insertar").set_parent("?TAB1").set_key(ui::key::Insert);
    w.add(ControlKind::Button, "?CHANGE", "&Cambiar")
        .set_parent("?TAB1")
        .set_key(ui::key::CtrlEnter);
    w.add(ControlKind::Button, "?DELETE", "&Borrar").set_parent("?TAB1").set_key(ui::key::Delete);
    w.add(ControlKind::Button, "?CLOSE", "Salir").set_parent("?TAB1");
    w.add(ControlKind::Button, "?BUTTON6", "Ayuda").set_parent("?TAB1");
    w.add(ControlKind::Sheet, "?CurrentTab:2");
    w.add(ControlKind::Tab, "?TAB2", "Liquidación").set_parent("?CurrentTab:2");
    w.add(ControlKind::List, "?LIST:2").set_parent("?TAB2");
    // The total is passed by address, so the control reads the value that lines_ keeps and needs
    // no copying after a refresh.
    register_::add_settlement_totals(
        w, {.parent = "?TAB2", .total = &lines_.total, .partial_picture = "@n12.2"});
    w.add(ControlKind::Button, "?BUTTON12", "Detalles de Liquidación").set_parent("?TAB2");
    w.add(ControlKind::Button, "?DELETE:2", "&Borrar").set_parent("?TAB2");
    w.add(ControlKind::Button, "?INSERT:2", "&Insertar").set_parent("?TAB2");
    w.add(ControlKind::Button, "?CHANGE:2", "&Cambiar").set_parent("?TAB2");
    w.add(ControlKind::Image, "?IMAGE1");
    w.add(ControlKind::Button, "?BUTTON13", "Imprime");
    w.add(ControlKind::String, "?STRING7", "Lqe:AplicaRet");
    // The bound text is still empty at this point; Init gives it its value.
    w.add(ControlKind::String, "?LOC:APLICARET").set_picture("@s1").use(aplicaret_);
  }

  void set_up_lists() {
    auto col = [](const char* heading, int width, const char* picture) {
      return ui::Column{.heading = heading, .width = width, .picture = picture};
    };
    HeaderList& h = headers_;
    // The list is ordered together with the employee locator, whose entry field is "?LQE:EMPLEADO"
    // on the first tab.
    order_header_list(h, by_employee_);
    h.AddField(LQE.EMPLEADO, col("Empleado", 45, "@s20"));
    // This column comes from the list object itself and not from a table buffer.
    h.AddField(h.nombres, col("Nombres y Apellidos", 130, "@s35"));
    h.AddField(LQE.F_RETIRO, col("Retiro", 44, "@D6."));
    h.AddField(LQE.F_LIQ, col("Liquidación", 44, "@d6."));
    h.AddField(LQE.F_INGRESO, col("Ingreso", 44, "@d6."));
    h.AddField(EMP.F_ANTIGUEDAD, col("Fecha Antigüedad", 60, "@d6."));
    h.AddField(LQE.ESTADO, col("Estado", 28, "@s1"));
    h.AddField(EMP.ESTADO, col("Estado", 28, "@s1"));
    h.AddField(LQE.FORMAPAGO, col("Forma de Pago", 64, "@s20"));
    h.AddField(LQE.CONVENIO, col("Convenio", 64, "@s20"));
    h.AddField(LQE.SAL_BAS_MES, col("Salario Básico Mensual", 41, "@n10"));
    h.AddField(LQE.MOT_RETIRO, col("Motivo de Retiro", 11, "@s2"));
    h.AddField(MTR.MOTIVO, col("Motivo", 70, "@s20"));
    h.AddField(EMP.REL_LABORAL, col("Relación Laboral", 12, "@s2"));
    h.AddField(LQE.DIVISION, col("Division", 64, "@s20"));
    h.AddField(EMP.REL_SINDICAL, col("Relación Sindical", 15, "@s2"));
    h.AddField(EMP.TP_CONTR, col("Tipo de Contrato", 17, "@s2"));
    h.AddField(EMP.F_VCMT_CONTR, col("Fecha Vencimiento del Contrato", 40, "@d6."));
    h.AddField(EMP.TIPO_NOM, col("Tipo de Nómina", 14, "@s2"));
    h.AddField(EMP.CLASE_NOM, col("Clase de Nómina", 8, "@s2"));
    h.AddField(EMP.F_RETIRO, col("Fecha de Retiro", 40, "@d6."));
    h.AddField(LQE.CCOSTO, col("Centro de Costo", 64, "@s20"));
    h.AddField(LQE.DPTO, col("Departamento", 64, "@s20"));
    h.AddField(LQE.INDAFECTSS, col("Afectar Seguridad Social ?", 14, "@s1"));
    h.AddField(LQE.EMPLEADO, col("Empleado", 45, "@s20"));
    h.AddField(EMP.EMPLEADO, col("Empleado", 45, "@s20"));
    h.AddField(LQE.NRO_REL, col("Número de la Relación", 42, "@s12"));
    // The bounds are column positions counted from 1 in the order of the AddField calls: 12 and 13
    // are MOT_RETIRO and MOTIVO, 19 and 20 are TIPO_NOM and CLASE_NOM. A column added or moved
    // above shifts them, and the groups must be adjusted.
    h.AddGroup("Fechas de", 3, 9);
    h.AddGroup("Motivo", 12, 13);
    h.AddGroup("Nomina", 19, 20);
    list_buttons(h, "?INSERT", "?CHANGE", "?DELETE", kHeaderForm);

    SignedLines& l = lines_;
    // The user sees the lines of the concepts the self-service lets through; a line without
    // its concept counts as a deduction.
    l.concept_rights = true;
    l.missing_concept_deducts = true;
    // The header list is handed over so that the lines belong to the header under the cursor.
    order_lines_list(l, by_date_, headers_);
    add_line_columns(l, "Dias %");
    list_buttons(l, "?INSERT:2", "?CHANGE:2", "?DELETE:2", kLineForm);
  }

  // Warnings only, on the header just written (or deleted); the lists are read again after.
  void after_header_form() {
    // The checks below work on a copy of the header, so they do not depend on LQE staying on this
    // row while other rows are read.
    LQERecord header;
    header = LQE;
    O_VALIDEINE("U", header.EMPLEADO.text(), header.F_RETIRO);
    // This check and the next each have their own setting, so one edit can raise both warnings,
    // one or neither. Neither result is returned, and the edit stands.
    if (agreement_.posted_check) posted_period_warning(header, agreement_.voucher_type);
    if (settings_.valida_otra && other_settlement(header, "")) {
      ui::message("El empleado " + rt::clip(header.EMPLEADO.text()) + " Ya tiene otra Liquidacion ",
                  " Revise por Favor ", ui::Icon::Hand, ui::Ok);
    }
  }

  // Each list is tied by name to a control and to the table it browses; the names must be those of
  // the List controls in Build.
  HeaderList headers_{*this, "?LIST", LQE};
  SignedLines lines_{*this, "?LIST:2", LQD};
  fw::EntryLocatorClass by_employee_{LQE.EMPLEADO, "?LQE:EMPLEADO"};
  fw::StepLocatorClass by_date_{LQD.F_RETIRO};
  // Both settings members hold their defaults until Init reads them, so code that runs earlier
  // must not rely on them.
  BrowseSettings settings_;
  AgreementSettings agreement_;
  std::string aplicaret_;
};

}  // namespace
}  // namespace variants

void Wnld_BrwLqeCNV() {
  // The window is a temporary object: its lists, settings and bound texts last exactly as long as
  // this call, and every opening starts afresh.
  variants::BrwLqeCnv().Run();
}
