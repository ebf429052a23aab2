// Klld:BrwLqeRlq and Klld:BrwLqeRlqManual: the registers of automatic and manual
// re-settlements, one browse in two configurations. The headers each lists and, below them, the
// lines of the header under the cursor with their totals; from here a re-settlement is
// registered, computed, authorised, changed, deleted and printed.
#include <string>
#include <vector>

#include "platform/framework/browse.h"
#include "platform/framework/locator.h"
#include "platform/framework/request.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "resettlement/brwlqerlq.h"
#include "resettlement/resettlement.h"
#include "resettlement/revised_settlement.h"
#include "settlement/brwlqe.h"
#include "settlement/posted_period.h"
#include "settlement/settlement_browse.h"
#include "shared/codes.h"
#include "shared/flags.h"
#include "shared/module_globals.h"
#include "shared/run_variables.h"
#include "shared/value_pictures.h"
#include "suite/siblings/concept_variables.h"
#include "suite/siblings/kllq.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace resettlement {
namespace {

using fw::Level;
using ui::ControlKind;

// Each number ties three places together: SetProcedure() files a form under it, list_buttons()
// gives it to the buttons of a list, and Run() receives it back and so tells a header form from a
// line form.
constexpr int kHeaderForm = 1;
constexpr int kLineForm = 2;

// What tells the two registers apart.
struct Kind {
  // This field decides more than the filter: the controls and columns that are built, the settings
  // that are read and the checks after the header form all follow from it.
  Register which;
  const char* procedure;
  const char* window;
  const char* caption;
  const char* header_form;
  const char* line_form;
  const char* receipts;
  // Control names handed to SecuredControls. The manual list has no ?Button7, because Build() adds
  // that button only to the automatic window.
  std::vector<std::string> secured;
};

// Built on the first call and kept until the program ends. The browse stores only a reference to
// its Kind, so one made as a temporary would leave that reference dangling.
const Kind& automatic_kind() {
  static const Kind k{
      Register::Automatic,
      "Klld:BrwLqeRlq",
      "KLLD069",
      "Reliquidacion de Liquidación Definitiva",
      "Wnld:frmLqeRlq",
      "Wnld:FrmLQDRlq",
      "Klld:WinRptLqeRlq",
      {"?LQE:EMPLEADO", "?Button7", "?Button8", "?Insert", "?Change", "?Delete", "?Close",
       "?Button6", "?Button14", "?Delete:2", "?Insert:2", "?Change:2", "?Button12", "?Button13"}};
  return k;
}

const Kind& manual_kind() {
  static const Kind k{
      Register::Manual,
      "Klld:BrwLqeRlqManual",
      "KLLD006",
      "Reliquidaciones Manuales ",
      "Klld:frmLqeRlqManual",
      "Wnld:FrmLQDRlqManual",
      "Klld:WinRptLqeRlqManual",
      {"?LQE:EMPLEADO", "?Button8", "?Insert", "?Change", "?Delete", "?Close", "?Button6",
       "?Button12", "?Button14", "?Delete:2", "?Insert:2", "?Change:2", "?Button13"}};
  return k;
}

constexpr const char* kGone = "La liquidación ya no existe: otro usuario la borró";
constexpr const char* kChanged =
    "La liquidación cambió desde que se mostró y ya no se puede reliquidar";

// The headers the register lists, with the payment form's description.
struct Headers : register_::HeaderList {
  Headers(fw::WindowManager& w, Register which) : HeaderList(w, "?LIST", LQE), which_(which) {
    names_first = true;
  }
  std::string dscformapago;  // lqe:dscformapago
  // Applies in memory the rule that rlq_header_filter() writes as SQL. The two have to change
  // together: a header that the SQL lets through and this refuses is read and then left out of the
  // list.
  fw::RecordCheck ValidateRecord() override {
    return rlq_lists(LQE, which_) ? fw::RecordCheck::Ok : fw::RecordCheck::Filtered;
  }
  void SetQueueRecord() override {
    // The payment form is looked up before the base call handles the row, so that the description
    // belongs to this header. Clearing FPF first keeps anything of the previous row's payment form
    // out of the lookup, and the cut to 20 characters matches the @s20 column.
    FPF.clear();
    FPF.FORMAPAGO = LQE.FORMAPAGO.text();
    FPF.get_or_clear(FPF.FPFLLAVE);
    dscformapago = rt::cut(FPF.DESCRIPCION.text(), 20);
    HeaderList::SetQueueRecord();
  }

 private:
  Register which_;
};

class BrwLqeRlq : public register_::SettlementBrowse {
 public:
  explicit BrwLqeRlq(const Kind& kind)
      : SettlementBrowse(kind.procedure, kind.window, kind.caption), kind_(kind) {
    // Both show a line's stored value signed, not less the revised settlement's.
    lines_.with_original = true;
    // Build() can run here because the members are already constructed: it asks kind_ which
    // controls to add and binds the total fields to variables inside lines_.
    Build();
    SecuredControls = kind.secured;
    SetProcedure(kHeaderForm, [this] { OpenForm(kind_.header_form); });
    SetProcedure(kLineForm, [this] { OpenForm(kind_.line_form); });
  }

  // The lists are laid out before Open(), while the settings, the two loads and the hiding of
  // controls wait until it has succeeded. Missing parameter rows end the start-up with Fatal
  // before the lists are laid out; a failed Open() hands back its own level.
  Level Prepare() override {
    CancelControl = "?CLOSE";
    NormalRoad();
    if (!register_::parameter_rows_exist()) return Level::Fatal;
    set_up_lists();
    lines_.date_picture = kllq::date_picture();
    if (Level l = Open(); l != Level::Benign) return l;
    ReadSettings();
    // Only the first character of the setting is passed on: a value that begins "2-" gives "2",
    // and a blank one stays blank.
    O_CARGARCVR(rt::sub(LEERVSV("zef:LqetpCargaCVR", 0,
                                "Forma de Cargar el CVR en Memoria , 1-Periodicas,2-Definitvas,"
                                "3_consolidados, Blanco todas",
                                "Alfanumerica", ""),
                        1, 1));
    O_CARGARCAD();
    register_::hide_by_rights(Window(), Rights);
    return Level::Benign;
  }

  Level Init() override {
    if (Level l = WindowFrame::Init(); l != Level::Benign) return l;
    RememberSecured({"?BUTTON7", "?BUTTON8", "?BUTTON12", "?BUTTON13", "?BUTTON14", "?INSERT",
                     "?CHANGE", "?DELETE", "?INSERT:2", "?CHANGE:2", "?DELETE:2"});
    register_::list_actions(Window(), Rights, headers_, lines_);
    // The filter goes in before the first Reset(true), so that the first load is already limited
    // to this register. The refused-filter message and the button states follow the load because
    // they depend on its outcome and on the header it leaves current.
    headers_.SetFilter(rlq_header_filter(kind_.which, register_::company_restricted()));
    Reset(true);
    register_::tell_refused_filter(headers_);
    set_button_states();
    return Level::Benign;
  }

  Level Ask() override {
    // The settings are read before the first photo is drawn, and both come before the base Ask()
    // starts to take events.
    register_::read_photo_settings();
    register_::show_photo(Window());
    return SettlementBrowse::Ask();
  }

  Level TakeNewSelection() override {
    // The base class takes the selection first, so that the photo drawn next is that of the newly
    // highlighted header. Only a move in the header list redraws it, since a move among the lines
    // leaves the header as it was.
    const Level l = SettlementBrowse::TakeNewSelection();
    if (Is("?LIST")) register_::show_photo(Window());
    return l;
  }

  // Checks run first, then the base class, then the window's own actions. The form of a list
  // button opens through the base call, so whatever must stop it, an authorised header or a failed
  // registration, has to return Notify before that point.
  Level TakeAccepted() override {
    if (IsButton()) {
      NormalRoad();
      if (RefusedWhenAuthorised(register_::refusal_for(Field()))) return Level::Notify;
    }
    if (Is("?INSERT") && !Registration()) return Level::Notify;
    // The list buttons: both lists again, then the form.
    for (const char* c : {"?CHANGE", "?DELETE", "?INSERT:2", "?CHANGE:2", "?DELETE:2"})
      if (Is(c)) Reset(true);
    if (Level l = SettlementBrowse::TakeAccepted(); l != Level::Benign) return l;

    if (Is("?LIST")) {
      register_::show_photo(Window());
      return Level::Benign;
    }
    if (headers_.CurrentRow() == 0) return Level::Benign;  // nothing to act on
    if (Is("?BUTTON7") && Automatic()) {
      call_action("PS031d");
      Reset(true);
    } else if (Is("?BUTTON12") && !Automatic()) {
      // ?BUTTON12 has two meanings. In the manual register it computes, and this branch stands
      // before the plain ?BUTTON12 test below, which is therefore left to the automatic register's
      // details. The refusal is decided on the click because rlq_button_states() does not switch
      // this button.
      if (const auto refusal = manual_compute_refusal(LQE)) {
        ui::message(*refusal, "Advertencia", ui::Icon::Exclamation, ui::Ok);
        return Level::Notify;
      }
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
      // Set before the call because the value goes through the global GLO and not as an argument.
      // The same line serves both registers; only the name of the receipts procedure comes from
      // kind_.
      GLO.TPCLASIF = "U";
      call_action(kind_.receipts);
      Reset();
    }
    return Level::Benign;
  }

  int Run(int number, int request) override {
    // The request is narrowed to what the user's rights allow, and to viewing when there are none,
    // only to choose the follow-up; the base class still receives the original request. A
    // completed insert leads to after_header_form(true), a change to after_header_form(false), and
    // a deletion to no follow-up, as its header is gone.
    const int effective = Rights.sum() ? AllowedRequest(request) : fw::ViewRecord;
    const int response = SettlementBrowse::Run(number, request);
    if (number == kHeaderForm && response == fw::RequestCompleted && Automatic() &&
        effective != fw::DeleteRecord)
      after_header_form(effective == fw::InsertRecord);
    return response;
  }
  using SettlementBrowse::Run;

 protected:
  std::vector<db::TableAccess*> Tables() const override {
    return {&LQE, &LQD, &EMP, &MTR, &FPF, &CPT, &EMV, &MCN, &VSY, &VLD, &PCE};
  }

  void set_button_states() override {
    // An empty list passes null, which turns every listed button off, so that values left in the
    // LQE buffer cannot enable one.
    const LQERecord* current = headers_.CurrentRow() ? &static_cast<LQERecord&>(LQE) : nullptr;
    for (const StateButton& b : rlq_button_states(current, kind_.which, inhibe_))
      SetEnabled(b.control, b.enabled);
    Window().display();
  }

 private:
  bool Automatic() const { return kind_.which == Register::Automatic; }

  static void call_action(std::string_view procedure, const std::string& arg = {}) {
    register_::call_action(procedure, arg);
  }

  // Every button but the header's "&Registro Reliquidacion" acts on the current header.
  bool IsButton() const {
    // ?INSERT is left out because Registration() makes its own checks on a freshly read header.
    // ?BUTTON6 and ?CLOSE are not in the list either, so they work whatever the header's state.
    for (const char* c : {"?BUTTON7", "?BUTTON8", "?BUTTON12", "?BUTTON13", "?BUTTON14", "?CHANGE",
                          "?DELETE", "?INSERT:2", "?CHANGE:2", "?DELETE:2"})
      if (Is(c)) return true;
    return false;
  }

  void ReadSettings() {
    // The test on Automatic() comes first, so the manual register does not read this setting and
    // inhibe_ stays false there.
    inhibe_ = Automatic() && shared::flag_is(LEERVSV("lqe:InhibeBtAtxRlq", 0,
                                                     "Inhibir el Boton Autorizar En estado 1",
                                                     "Alfanumerica", "N"),
                                             "S");
    // The manual register keeps the defaults, both checks off and no voucher. Their one reader,
    // after_header_form(), is called only for the automatic register.
    if (!Automatic()) return;
    posted_check_ = shared::flag_is(
        LEERVSV(shared::kTpNativa.key, 0, shared::kTpNativa.description, "Alfanumerica", ""), "G");
    other_check_ = shared::flag_is(
        LEERVSV("Lqe:ValidaOtraLQ", 0, "Validar Otra Liquidacion Realizada ", "Alfanumerica", "N"),
        "S");
    voucher_ =
        LEERVSV("Cmpbte:Def", 0, "Comprobante de Liquidciones Definitivas", "Alfanumerica", "");
  }

  // "&Registro Reliquidacion": the highlighted header read again and handed to the form,
  // only while it may still be registered.
  bool Registration() {
    if (headers_.CurrentRow() == 0) return false;
    const int32_t cns = LQE.CNS.value();
    // The row is read into a record of its own, so that the LQE buffer behind the list keeps the
    // highlighted header while the stored one is examined.
    db::Table<LQERecord> fresh;
    fresh.CNS = cns;
    // A missing row gets a plain message, and any other failure is reported with the database's
    // own error text. Both reload the lists and return false, which keeps the form from opening.
    if (!fresh.get(fresh.LQELLAVE0)) {
      if (fresh.error_code() == db::kNotFound)
        ui::message(kGone, "Revise", ui::Icon::Exclamation, ui::Ok);
      else
        ui::stop(fresh.error() + " " + fresh.driver_error());
      Reset(true);
      return false;
    }
    // The buttons reflect the header as it was listed, so the state is tested again on the fresh
    // row. For example, an automatic-register header shown with CNS_RELIQ 0 enables ?INSERT; if
    // the stored value has since become 57, automatic_state() gives 2 and the registration is
    // refused.
    if (!rlq_registrable(fresh, kind_.which)) {
      ui::message(kChanged, "Revise", ui::Icon::Exclamation, ui::Ok);
      Reset(true);
      return false;
    }
    NormalRoad();
    // The answer of choose_revised() is passed straight back: true lets TakeAccepted() go on to
    // the form, false ends the click with Notify.
    return choose_revised(cns);
  }

  // After a header form (automatic register): the leave warning, the posted period, another
  // open settlement; an insert then shows the new header.
  void after_header_form(bool inserted) {
    // Kept in a local so that the new header can be read again at the end, whatever the checks in
    // between leave in the LQE buffer.
    const int32_t number = LQE.CNS.value();
    O_VALIDEINE("U", LQE.EMPLEADO.text(), LQE.F_RETIRO);
    if (posted_check_) register_::posted_period_warning(LQE, voucher_);
    // The query runs only when the setting is on. Its message is a warning: nothing is undone, and
    // Run() returns the form's response unchanged.
    if (other_check_ && register_::other_settlement(LQE, ""))
      ui::message("El empleado " + rt::clip(LQE.EMPLEADO.text()) + " Ya tiene otra Liquidacion ",
                  " Revise por Favor ", ui::Icon::Hand, ui::Ok);
    if (!inserted) return;
    // The buffer is emptied before the key is set, so the read by number starts without leftovers
    // from the form.
    LQE.clear();
    LQE.CNS = number;
    LQE.get_or_clear(LQE.LQELLAVE0);
  }

  // The control names are a contract: TakeAccepted(), the secured lists, list_buttons() and the
  // button tables of the rules refer to them as text, so renaming one here means renaming it there
  // as well.
  void Build() {
    ui::Window& w = Window();
    w.at({}, {}, 420, 278);
    w.add(ControlKind::List, "?LIST");
    w.add(ControlKind::Sheet, "?CurrentTab");
    w.add(ControlKind::Tab, "?TAB1", "Por Empleado").set_parent("?CurrentTab");
    w.add(ControlKind::Prompt, "?LQE:EMPLEADO:PROMPT", "Empleado :").set_parent("?TAB1");
    // This entry belongs to the by_employee_ locator, which names the same control and field; text
    // typed here searches the header list by employee.
    w.add(ControlKind::Entry, "?LQE:EMPLEADO")
        .set_parent("?TAB1")
        .set_picture("@s20")
        .use(ui::bind(LQE.EMPLEADO));
    if (Automatic()) w.add(ControlKind::Button, "?BUTTON7", "Liquida").set_parent("?TAB1");
    w.add(ControlKind::Button, "?BUTTON8", "Autoriza").set_parent("?TAB1");
    w.add(ControlKind::Button, "?INSERT", "&Registro Reliquidacion")
        .set_parent("?TAB1")
        .set_key(ui::key::Insert);
    w.add(ControlKind::Button, "?CHANGE", "&Cambiar")
        .set_parent("?TAB1")
        .set_key(ui::key::CtrlEnter);
    w.add(ControlKind::Button, "?DELETE", "&Borrar").set_parent("?TAB1").set_key(ui::key::Delete);
    w.add(ControlKind::Button, "?CLOSE", "Salir").set_parent("?TAB1");
    w.add(ControlKind::Button, "?BUTTON6", "Ayuda").set_parent("?TAB1");
    if (!Automatic()) w.add(ControlKind::Button, "?BUTTON12", "Liquidacion").set_parent("?TAB1");
    w.add(ControlKind::Sheet, "?CurrentTab:2");
    w.add(ControlKind::Tab, "?TAB2", "Liquidación").set_parent("?CurrentTab:2");
    w.add(ControlKind::List, "?LIST:2").set_parent("?TAB2");
    w.add(ControlKind::String, "?STRING1", "Total Liquidación .......").set_parent("?TAB2");
    // The value is taken by reference because the control is bound to the variable itself.
    // Whatever is passed must live as long as the window, as the totals inside lines_ do.
    auto total = [&](const char* use, const char* heading_use, const char* heading, double& value) {
      w.add(ControlKind::String, heading_use, heading).set_parent("?TAB2");
      w.add(ControlKind::String, use)
          .set_parent("?TAB2")
          .set_picture(shared::kAmountPicture)
          .use(value);
    };
    if (Automatic()) total("?LOC:VALOR_LIQ:2", "?STRING2", "Neto", lines_.total_neto);
    total("?LOC:VALOR_LIQ", "?STRING3", "Liquidado", lines_.total);
    if (Automatic()) total("?LOC:VALOR_LIQ:3", "?STRING4", "Original", lines_.total_reliq);
    w.add(ControlKind::Button, "?BUTTON14", "Borrar Liquidación").set_parent("?TAB2");
    w.add(ControlKind::Button, "?DELETE:2", "&Borrar").set_parent("?TAB2");
    w.add(ControlKind::Button, "?INSERT:2", "&Insertar").set_parent("?TAB2");
    w.add(ControlKind::Button, "?CHANGE:2", "&Cambiar").set_parent("?TAB2");
    w.add(ControlKind::Image, "?IMAGE1");
    // The automatic register's ?BUTTON12 has no parent tab. The manual one is added earlier,
    // inside ?TAB1, under the opposite condition, so each window gets the name once.
    if (Automatic()) w.add(ControlKind::Button, "?BUTTON12", "Detalles de Liquidación");
    w.add(ControlKind::Button, "?BUTTON13", "Imprime");
  }

  static ui::Column col(const char* heading, int width, const char* picture) {
    return ui::Column{.heading = heading, .width = width, .picture = picture};
  }
  static ui::Column amount(const char* heading, int width, const char* picture) {
    return ui::Column{
        .heading = heading, .width = width, .picture = picture, .align = ui::Align::Decimal};
  }

  // Columns appear in the order they are added, and AddGroup() refers to them by position counted
  // from 1. Inserting or moving a column therefore means recounting the groups after it.
  void set_up_lists() {
    Headers& h = headers_;
    register_::order_header_list(h, by_employee_);
    h.AddField(LQE.EMPLEADO, col("Empleado", 45, "@s20"));
    h.AddField(h.nombres, col("Nombres y Apellidos", 130, "@s35"));
    h.AddField(LQE.F_RETIRO, col("Retiro", 44, "@D6."));
    h.AddField(LQE.F_LIQ, col("Liquidación", 44, "@d6."));
    h.AddField(LQE.F_INGRESO, col("Ingreso", 44, "@d6."));
    h.AddField(EMP.F_ANTIGUEDAD, col("Fecha Antigüedad", 60, "@d6."));
    h.AddField(LQE.ESTADO, col("Lqe", 16, "@s1"));
    h.AddField(EMP.ESTADO, col("Emp", 16, "@s1"));
    h.AddField(LQE.INDRELIQ, col("Indicador de Reliquidacion", 56, "@s1"));
    h.AddField(LQE.FORMAPAGO, col("Forma de Pago", 64, "@s16"));
    h.AddField(h.dscformapago, col("Descripcion", 80, "@s20"));
    h.AddField(LQE.SAL_BAS_MES, amount("Salario Básico Mensual", 48, "@n10"));
    h.AddField(LQE.MOT_RETIRO, col("Motivo de Retiro", 30, "@s2"));
    h.AddField(MTR.MOTIVO, col("Motivo", 120, "@s100"));
    h.AddField(LQE.REL_LABORAL, col("Relación Laboral", 50, "@s12"));
    h.AddField(LQE.REL_SINDICAL, col("Relación Sindical", 50, "@s12"));
    h.AddField(LQE.TP_CONTR, col("Tipo de Contrato", 30, "@s2"));
    h.AddField(EMP.F_VCMT_CONTR, col("Fecha Vencimiento del Contrato", 60, "@d6."));
    h.AddField(LQE.TIPO_NOM, col("TIPO NOM", 24, "@s2"));
    h.AddField(LQE.CLASE_NOM, col("CLASE NOM", 24, "@s2"));
    h.AddField(EMP.F_RETIRO, col("Fecha de Retiro", 44, "@d6."));
    h.AddField(LQE.INDAFECTSS, col("Afectar Seguridad Social :", 40, "@s1"));
    h.AddField(EMP.EMPLEADO, col("Empleado", 45, "@s20"));
    h.AddField(LQE.CNS, amount("CNS", 56, "@n-14"));
    h.AddField(LQE.CNS_RELIQ, amount("Reliquidacion", 56, "@n-14"));
    // Positions 3 to 6 are Retiro, Liquidación, Ingreso and Fecha Antigüedad; 7 and 8 are the two
    // ESTADO columns, first the settlement's and then the employee's.
    h.AddGroup("Fechas de", 3, 6);
    h.AddGroup("Estados", 7, 8);
    h.AddGroup("Froma de Pago", 10, 11);
    h.AddGroup("Motivo", 13, 14);
    h.AddGroup("Contrato", 17, 18);
    h.AddGroup("Nomina", 19, 20);
    register_::list_buttons(h, "?INSERT", "?CHANGE", "?DELETE", kHeaderForm);

    register_::SignedLines& l = lines_;
    register_::order_lines_list(l, by_date_, headers_);
    l.AddField(LQD.CONCEPTO,
               {.heading = "Concepto", .width = 21, .picture = "@s4", .cell_colours = true});
    l.AddField(l.descripcion, col("Descripcion", 81, "@s20"));
    if (Automatic()) {
      l.AddField(l.horas_neto, amount("Horas", 32, "@n-8.2"));
      l.AddField(l.valor_neto, amount("Valor", 56, "@n-15.2"));
    }
    l.AddField(LQD.HORAS, amount("Horas", 32, "@n8.2"));
    // This is the signed value worked out by the list object; the LQD.VALOR column further on
    // shows the stored field as it is.
    l.AddField(l.valor, amount("Valor", 56, "@n-15.2"));
    l.AddField(LQD.MANUAL_, col("Manual", 16, "@s1"));
    if (Automatic()) {
      l.AddField(LQD.HORAS_RELIQ, amount("Horas", 28, "@n6.2"));
      l.AddField(l.valor_reliq, amount("Valor", 56, "@n-15.2"));
    }
    l.AddField(LQD.DIAS_PORC, amount("Dias %", 40, "@n-10.4"));
    l.AddField(LQD.SAL_PRO, amount("Salario Promedio", 48, "@n10"));
    if (!Automatic()) l.AddField(LQD.ESTADO, col("Estado", 16, "@s1"));
    l.AddField(LQD.N_PRESTAMO, col("Nro Prestamo", 48, "@s12"));
    l.AddField(LQD.F_RETIRO, col("Fecha de Retiro", 44, "@d6."));
    l.AddField(LQD.EMPLEADO, col("Empleado", 80, "@s20"));
    if (Automatic()) l.AddField(LQD.VALOR_RELIQ, amount("Valor", 48, "@n-12"));
    l.AddField(LQD.VALOR, amount("Valor", 56, "@n-15.2"));
    if (Automatic()) l.AddField(LQD.ESTADO, col("Estado", 16, "@s1"));
    l.AddField(LQD.CNS_LQE, amount("Lqe", 56, "@n-14"));
    l.AddField(LQD.CNS, amount("Lqd", 56, "@n-14"));
    l.AddField(LQD.CNS_RELIQ, amount("Reliquidacion", 56, "@n-14"));
    // Automatic: Neto 3-4, Liquidado 5-6, Original 8-9, Consecutivos 18-20; manual: Liquidado
    // 3-4, Consecutivos 14-16.
    if (Automatic()) {
      // Counted with the four columns that only this register adds up to here: Concepto and
      // Descripcion are 1 and 2, the net pair 3 and 4, LQD.HORAS and the signed value 5 and 6,
      // Manual 7, and the original pair 8 and 9.
      l.AddGroup("Neto", 3, 4);
      l.AddGroup("Liquidado", 5, 6);
      l.AddGroup("Original", 8, 9);
      l.AddGroup("Consecutivos", 18, 20);
    } else {
      l.AddGroup("Liquidado", 3, 4);
      l.AddGroup("Consecutivos", 14, 16);
    }
    register_::list_buttons(l, "?INSERT:2", "?CHANGE:2", "?DELETE:2", kLineForm);
  }

  // Must stay declared before headers_, whose initialiser reads kind_.which: members are
  // initialised in the order of their declaration, not in that of the constructor's list.
  const Kind& kind_;
  Headers headers_{*this, kind_.which};
  register_::SignedLines lines_{*this, "?LIST:2", LQD};
  fw::EntryLocatorClass by_employee_{LQE.EMPLEADO, "?LQE:EMPLEADO"};
  fw::StepLocatorClass by_date_{LQD.F_RETIRO};
  bool inhibe_ = false;        // lqe:InhibeBtAtxRlq 'S'
  bool posted_check_ = false;  // Daca:TpNativa 'G'
  bool other_check_ = false;   // Lqe:ValidaOtraLQ 'S'
  std::string voucher_;        // Cmpbte:Def
};

}  // namespace
}  // namespace resettlement

// The temporary browse lives until Run() returns, so the call lasts as long as the window. Run()
// without arguments is the base class's, which the override with two parameters would hide but for
// the using-declaration in the class.
void Klld_BrwLqeRlq() {
  resettlement::BrwLqeRlq(resettlement::automatic_kind()).Run();
}

void Klld_BrwLqeRlqManual() {
  resettlement::BrwLqeRlq(resettlement::manual_kind()).Run();
}
