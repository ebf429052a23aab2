// Wnld:BrwLqe: the open settlement headers and, below them, the lines of the header under the
// cursor with their total; every action on a settlement starts from here.
#include <string>
#include <utility>

#include "frame/frame.h"
#include "platform/framework/browse.h"
#include "platform/framework/locator.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/request.h"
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
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace register_ {
namespace {

using fw::Level;
using ui::ControlKind;

// These numbers tie each list to its form: the constructor registers a form under the number,
// list_buttons gives the list the same number, and Run uses it to tell which form has just closed.
constexpr int kHeaderForm = 1;
constexpr int kLineForm = 2;

// The buttons that start another procedure on the current settlement.
constexpr std::pair<const char*, const char*> kActions[] = {{"?BUTTON7", "PS031d"},
                                                            {"?BUTTON8", "KLQD015"},
                                                            {"?BUTTON14", "Wnld:WinBorraLQD"},
                                                            {"?BUTTON12", "KPS035A"},
                                                            {"?BUTTON13", "ps034"}};

// Browse window over two tied lists. Prepare builds the lists and opens the tables, Init filters
// and fills them, and TakeAccepted sends each button to its form or procedure and then reloads.
// The buttons act on the row held in the global LQE buffer, so the highlighted row has to be in
// that buffer before any decision on its state is taken.
class BrwLqe : public SettlementBrowse {
 public:
  // The members are already constructed when this body runs, so Build can hand out the address of
  // lines_.total. Nothing here reads a table; that waits for Prepare, when a failure can still
  // stop the window.
  BrwLqe()
      : SettlementBrowse("Wnld:BrwLqe", "KLLD051",
                         "Liquidación Definitiva VERSION " + ZEF.CNFOPCION.text()) {
    Build();
    SecuredControls = {
        "?LQE:EMPLEADO", "?Button7",  "?Button8",  "?Button14",    "?Insert",   "?Change",
        "?Delete",       "?Close",    "?Button6",  "?EvoExportar", "?Delete:2", "?LQE:VLR_CES_PAR",
        "?Button12",     "?Insert:2", "?Change:2", "?Button15",    "?Button13"};
    SetProcedure(kHeaderForm, [] { OpenForm("Wnld:frmLqe"); });
    SetProcedure(kLineForm, [] { OpenForm("Wnld:FrmLQD"); });
  }

  // The order counts. Missing parameter rows end the opening with Fatal before any list is built,
  // the lists are described before Open, and the settings are read after Open has succeeded.
  // hide_by_rights comes last because it works on the opened window and the rights of the user.
  // Any level other than Benign is handed straight back to the caller.
  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    NormalRoad();
    if (!parameter_rows_exist()) return Level::Fatal;
    set_up_lists();
    lines_.date_picture = kllq::date_picture();
    if (Level l = Open(); l != Level::Benign) return l;
    settings_ = read_browse_settings();
    // One character is kept because ?LOC:APLICARET shows the value with the picture @s1.
    aplicaret_ = rt::cut(settings_.aplica_ret, 1);
    hide_by_rights(Window(), Rights);
    return Level::Benign;
  }

  // The base Init comes first and a refusal there leaves the lists untouched. The filter is set
  // before Reset, so that the first fill already respects it, and the button states come after
  // Reset, because they are worked out from the LQE row that the fill leaves current.
  fw::Level Init() override {
    if (Level l = WindowFrame::Init(); l != Level::Benign) return l;
    // Just the first character of the setting is passed on: a stored "2-Definitvas" reaches
    // O_CARGARCVR as "2".
    O_CARGARCVR(rt::sub(LEERVSV("zef:LqetpCargaCVR", 0,
                                "Forma de Cargar el CVR en Memoria , 1-Periodicas,2-Definitvas,"
                                "3_consolidados, Blanco todas",
                                "Alfanumerica", ""),
                        1, 1));
    O_CARGARCAD();
    headers_.SetFilter(header_filter(company_restricted()));
    list_actions(Window(), Rights, headers_, lines_);
    Reset(true);
    set_button_states();
    return Level::Benign;
  }

  // The photo of the first header is shown here because no selection event has been handled yet;
  // from then on TakeNewSelection keeps it in step with the cursor.
  fw::Level Ask() override {
    read_photo_settings();
    show_photo(Window());
    return WindowFrame::Ask();
  }

  // The base runs first so that LQE holds the newly selected row when the photo is looked up. Its
  // level is kept and returned unchanged, whatever the photo does.
  fw::Level TakeNewSelection() override {
    const Level l = WindowFrame::TakeNewSelection();
    if (Is("?LIST")) show_photo(Window());
    return l;
  }

  // Three stages in a fixed order: the refusal on an authorised settlement, the base handling that
  // runs the list forms, and then the actions particular to this window. A level other than Benign
  // from the base skips the last stage, and a refusal skips the other two.
  fw::Level TakeAccepted() override {
    // The && keeps RefusedWhenAuthorised from running for controls outside is_action, so inserting
    // a new header is not held to the state of the header under the cursor.
    if (is_action() && RefusedWhenAuthorised(refusal_for(Field()))) return Level::Notify;
    // The list buttons: both lists again, then the form.
    for (const char* c : {"?CHANGE", "?DELETE", "?INSERT:2", "?CHANGE:2", "?DELETE:2"})
      if (Is(c)) Reset(true);
    // This must follow the reload above: the base call is what opens the update form, and the form
    // should start from rows that have just been read again.
    if (Level l = WindowFrame::TakeAccepted(); l != Level::Benign) return l;

    if (Is("?LIST")) {
      show_photo(Window());
    } else if (Is("?EVOEXPORTAR")) {
      Export();
    } else if (Is("?BUTTON15")) {
      // Nothing to distribute into without a header under the cursor.
      if (headers_.CurrentRow() == 0) return Level::Benign;
      NormalRoad();
      distribute_novelties(Rights);
      Reset(true);
    } else {
      // A control matches at most one entry because the names in kActions differ, so the loop
      // needs no break. A new action needs its entry here, and also a place in is_action if an
      // authorised settlement must refuse it and in allowed if it writes.
      for (const auto& [control, procedure] : kActions) {
        if (!Is(control)) continue;
        // The right is tested again although the button may already be disabled; here allowed also
        // shows the message, since its second argument is left at true.
        if (!allowed(control)) return Level::Notify;
        NormalRoad();
        // The deletion is called directly as a function, and ?BUTTON8 passes call_action one
        // argument more than the others; the remaining buttons go by procedure name alone.
        if (Is("?BUTTON14"))
          Wnld_WinBorraLQD();
        else if (Is("?BUTTON8"))
          call_action(procedure, "");
        else
          call_action(procedure);
        // The procedure may have changed or removed the settlement, so both lists and the total
        // are read again.
        Reset(true);
      }
    }
    return Level::Benign;
  }

  // Steps in after the base has run a form, and only for a header form that was completed; a
  // cancelled form or a line form passes through. This override would hide the other Run overloads
  // of the base, which is why the using declaration follows it: Wnld_BrwLqe calls the one without
  // arguments.
  int Run(int number, int request) override {
    const int response = SettlementBrowse::Run(number, request);
    if (number == kHeaderForm && response == fw::RequestCompleted) after_header_form();
    return response;
  }
  using SettlementBrowse::Run;

 protected:
  std::vector<db::TableAccess*> Tables() const override {
    return {&LQE, &LQD, &EMP, &MTR, &CPT, &EMV, &NVN, &CPR, &VSY, &VLD, &PCE};
  }

 private:
  // Every button but the header insert takes the screen and the highlighted rows first.
  bool is_action() const {
    for (const char* c :
         {"?BUTTON7", "?BUTTON8", "?BUTTON14", "?CHANGE", "?DELETE", "?DELETE:2", "?INSERT:2",
          "?CHANGE:2", "?EVOEXPORTAR", "?BUTTON12", "?BUTTON15", "?BUTTON13"})
      if (Is(c)) return true;
    return false;
  }

  void Build() {
    ui::Window& w = Window();
    w.at({}, {}, 420, 278);
    w.add(ControlKind::Sheet, "?CurrentTab");
    w.add(ControlKind::Tab, "?TAB1", "Por Empleado").set_parent("?CurrentTab");
    w.add(ControlKind::Prompt, "?LQE:EMPLEADO:PROMPT", "Empleado:").set_parent("?TAB1");
    w.add(ControlKind::Entry, "?LQE:EMPLEADO")
        .set_parent("?TAB1")
        .set_picture("@s20")
        .use(ui::bind(LQE.EMPLEADO));
    w.add(ControlKind::List, "?LIST").set_parent("?TAB1");
    w.add(ControlKind::Button, "?BUTTON7", "Liquida").set_parent("?TAB1");
    w.add(ControlKind::Button, "?BUTTON8", "Autoriza").set_parent("?TAB1");
    w.add(ControlKind::Button, "?INSERT", "&Insertar").set_parent("?TAB1").set_key(ui::key::Insert);
    w.add(ControlKind::Button, "?CHANGE", "&Cambiar")
        .set_parent("?TAB1")
        .set_key(ui::key::CtrlEnter);
    w.add(ControlKind::Button, "?DELETE", "&Borrar").set_parent("?TAB1").set_key(ui::key::Delete);
    w.add(ControlKind::Button, "?EVOEXPORTAR", "E&xportar").set_parent("?TAB1");
    w.add(ControlKind::Button, "?BUTTON14", "Borrar Liquidación").set_parent("?TAB1");
    w.add(ControlKind::Sheet, "?CurrentTab:2");
    w.add(ControlKind::Tab, "?TAB2", "Liquidación").set_parent("?CurrentTab:2");
    w.add(ControlKind::List, "?LIST:2").set_parent("?TAB2");
    w.add(ControlKind::Button, "?INSERT:2", "&Insertar").set_parent("?TAB2");
    w.add(ControlKind::Button, "?CHANGE:2", "&Cambiar").set_parent("?TAB2");
    w.add(ControlKind::Button, "?DELETE:2", "&Borrar").set_parent("?TAB2");
    // The totals receive a pointer to lines_.total, so lines_ has to remain a member that lives as
    // long as the window.
    register_::add_settlement_totals(
        w, {.parent = "?TAB2", .total = &lines_.total, .total_colour = 0x00008000});
    w.add(ControlKind::Image, "?IMAGE1");
    w.add(ControlKind::String, "?STRING7", "Lqe:AplicaRet");
    // aplicaret_ is still empty when Build runs; Prepare fills it once the settings are read.
    w.add(ControlKind::String, "?LOC:APLICARET").set_picture("@s1").use(aplicaret_);
    // The window's own buttons at its foot, the way out last.
    w.add(ControlKind::Button, "?BUTTON12", "Detalles de Liquidación");
    w.add(ControlKind::Button, "?BUTTON15", "Distrbucion");
    w.add(ControlKind::Button, "?BUTTON13", "Imprime");
    w.add(ControlKind::Button, "?BUTTON6", "Ayuda");
    w.add(ControlKind::Button, "?CLOSE", "Salir");
  }

  // The lines are tied to the headers by passing headers_ to order_lines_list, so the header list
  // is set up first. The order of the AddField calls is the order of the columns, and the groups
  // below depend on it.
  void set_up_lists() {
    HeaderList& h = headers_;
    order_header_list(h, by_employee_);
    auto col = [](const char* heading, int width, const char* picture) {
      return ui::Column{.heading = heading, .width = width, .picture = picture};
    };
    h.AddField(LQE.EMPLEADO, col("Empleado", 41, "@s20"));
    h.AddField(h.nombres, col("Nombres y Apellidos", 111, "@s35"));
    h.AddField(LQE.F_RETIRO, col("Fecha de Retiro", 43, "@d6."));
    h.AddField(LQE.F_LIQ, col("Fecha de Liquidación", 44, "@d6."));
    h.AddField(LQE.F_INGRESO, col("Fecha de Ingreso", 29, "@d6."));
    h.AddField(EMP.F_ANTIGUEDAD, col("Fecha Antigüedad", 40, "@d6."));
    h.AddField(LQE.ESTADO, col("Estado", 13, "@s1"));
    h.AddField(EMP.ESTADO, col("Estado", 10, "@s1"));
    h.AddField(LQE.FORMAPAGO, col("Forma de Pago", 64, "@s16"));
    h.AddField(LQE.SAL_BAS_MES, col("Salario Basico", 10, shared::kAmountPicture));
    h.AddField(LQE.MOT_RETIRO, col("Motivo de Retiro", 41, "@s10"));
    h.AddField(MTR.MOTIVO, col("Motivo de Retiro", 8, "@s20"));
    h.AddField(EMP.REL_LABORAL, col("Relación laboral", 70, "@s20"));
    h.AddField(EMP.REL_SINDICAL, col("Relación sindical", 12, "@s12"));
    h.AddField(EMP.TP_CONTR, col("Tipo Contrato", 15, "@s2"));
    h.AddField(EMP.F_VCMT_CONTR, col("Fecha vencimiento", 17, "@d6."));
    h.AddField(EMP.TIPO_NOM, col("Tipo Nomina", 16, "@s2"));
    h.AddField(EMP.CLASE_NOM, col("Clase de Nómina", 14, "@s2"));
    h.AddField(EMP.F_RETIRO, col("Fecha retiro empleado", 8, ""));
    h.AddField(LQE.INDAFECTSS, col("Afecta Seg social", 14, "@s1"));
    h.AddField(LQE.EMPLEADO, col("Empleado", 12, "@s15"));
    h.AddField(EMP.EMPLEADO, col("Empleado", 80, "@s20"));
    h.AddField(LQE.NRO_REL, col("Numero de la relacion", 42, "@s20"));
    h.AddField(LQE.CNS, col("Cns", 48, "@s12"));
    h.AddField(LQE.INDRELIQ, {.heading = "Indicador reliquidacion",
                              .width = 56,
                              .picture = "@s1",
                              .align = ui::Align::Right});
    // Groups name their first and last column, counting from 1. "Motivo" at 11 to 12 covers
    // LQE.MOT_RETIRO and MTR.MOTIVO, the eleventh and twelfth AddField calls. A column added or
    // removed above them shifts these numbers.
    h.AddGroup("Fechas de", 3, 9);
    h.AddGroup("Motivo", 11, 12);
    h.AddGroup("Nomina", 17, 19);
    list_buttons(h, "?INSERT", "?CHANGE", "?DELETE", kHeaderForm);

    SignedLines& l = lines_;
    order_lines_list(l, by_date_, headers_);
    add_line_columns(l, "Porcentaje");
    l.AddField(
        LQD.CNS_LQE,
        {.heading = "Cns DEL lqe", .width = 56, .picture = "@n-14", .align = ui::Align::Right});
    list_buttons(l, "?INSERT:2", "?CHANGE:2", "?DELETE:2", kLineForm);
  }

  // A button needs both the state of the settlement and the right of the user: with b.autoriza
  // true but A_MOD at 0, ?BUTTON8 stays disabled. The distribution depends on the right alone and
  // ?DELETE on the state alone. allowed is called with false so that refreshing the window shows
  // no message.
  void set_button_states() override {
    const ButtonStates b = button_states(LQE, settings_);
    ui::Window& w = Window();
    w["?BUTTON7"].set_disabled(!b.liquida || !allowed("?BUTTON7", false));
    w["?BUTTON8"].set_disabled(!b.autoriza || !allowed("?BUTTON8", false));
    w["?BUTTON14"].set_disabled(!b.borrar || !allowed("?BUTTON14", false));
    w["?BUTTON15"].set_disabled(!allowed("?BUTTON15", false));
    w["?DELETE"].set_disabled(!b.borrar);
    w.display();
  }

  // The buttons that write: computing and authorising change the settlement, the deletion
  // deletes, the distribution replaces lines and changes the header. Without the right the
  // button is disabled and, reached any other way, says so.
  bool allowed(std::string_view control, bool tell = true) const {
    // Deletion needs A_BOR, the distribution asks distribution_allowed, and computing and
    // authorising need A_MOD. Any other control, such as ?BUTTON12, falls through to true, so a
    // new button that writes must be added to this chain.
    const bool ok = rt::same_name(control, "?BUTTON14")   ? Rights.A_BOR != 0
                    : rt::same_name(control, "?BUTTON15") ? distribution_allowed(Rights)
                    : rt::same_name(control, "?BUTTON7") || rt::same_name(control, "?BUTTON8")
                        ? Rights.A_MOD != 0
                        : true;
    if (!ok && tell)
      ui::message("No tiene permiso para esta acción sobre la liquidación", "Advertencia",
                  ui::Icon::Exclamation, ui::Ok);
    return ok;
  }

  // O_VALIDEINE runs after each completed header form, while the search for another settlement
  // depends on valida_otra. The statement found goes to the clipboard before the message, so it
  // can be pasted as soon as the user sees the warning. Nothing is undone here: the header is
  // already saved.
  void after_header_form() {
    O_VALIDEINE("U", LQE.EMPLEADO.text(), LQE.F_RETIRO);
    if (!settings_.valida_otra) return;
    if (const auto statement = other_settlement(LQE, settings_.excepted_motives)) {
      ui::set_clipboard(*statement);
      ui::message("El empleado " + LQE.EMPLEADO.text() + " Ya tiene otra Liquidacion ",
                  " Revise por Favor Wnld:BrwLqe", ui::Icon::Hand, ui::Ok);
    }
  }

  // Widths come from the list as it is formatted now, and the rows from AllRows, with each cell
  // turned into text. Widths and values both follow the column order, which is what keeps them
  // matched in the export.
  void Export() {
    Window().display();
    HeaderListExport list;
    for (const ui::Column& c : headers_.ListControl().format().columns)
      list.widths.push_back(c.width);
    for (const ui::Row& r : headers_.AllRows()) {
      std::vector<std::string> values;
      for (const ui::Cell& c : r.cells) values.push_back(ui::text_of(c.value));
      list.rows.push_back(std::move(values));
    }
    export_header_list(list);
  }

  HeaderList headers_{*this, "?LIST", LQE};
  SignedLines lines_{*this, "?LIST:2", LQD};
  // The header locator works through the ?LQE:EMPLEADO entry, so that control must exist under
  // this name; the line locator has no entry of its own.
  fw::EntryLocatorClass by_employee_{LQE.EMPLEADO, "?LQE:EMPLEADO"};
  fw::StepLocatorClass by_date_{LQD.F_RETIRO};
  // Holds default values until Prepare reads it; set_button_states and after_header_form rely on
  // it afterwards.
  BrowseSettings settings_;
  std::string aplicaret_;
};

}  // namespace
}  // namespace register_

// The window object is a temporary that lives until Run returns, so no state carries over from one
// opening to the next.
void Wnld_BrwLqe() {
  register_::BrwLqe().Run();
}
