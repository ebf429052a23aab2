// The window the reversal browses and the consultations run: their lists, totals, photo and
// actions.
#include "settlement/settled_browse.h"

#include "frame/frame.h"
#include "platform/framework/browse.h"
#include "platform/framework/locator.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/request.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "settlement/brwlqe.h"
#include "settlement/settlement_browse.h"
#include "shared/module_globals.h"
#include "shared/value_pictures.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace reversal {
namespace {

using fw::Level;
using ui::ControlKind;

// An amount of up to thirteen whole digits: the consultations show every amount whole.
constexpr const char* kFullAmountPicture = "@n-21.2";

// The header condition is applied twice: as the filter given to the list and, here, row by row
// through keeps. Both depend on by_company, which Init sets before its Reset; until then it is
// false.
struct Headers : register_::HeaderList {
  Headers(fw::WindowManager& w, const char* list, db::TableAccess& table,
          const SettledBrowseKind& kind)
      : HeaderList(w, list, table), kind_(kind) {}
  bool by_company = false;
  fw::RecordCheck ValidateRecord() override {
    return kind_.keeps(LQE, by_company) ? fw::RecordCheck::Ok : fw::RecordCheck::Filtered;
  }

 private:
  const SettledBrowseKind& kind_;
};

// The kind is held by reference and must outlive the window. The header list leads: its current
// row decides the lines shown, the photo, whether an action can start and, in a consultation, what
// is left to pay.
class SettledBrowse : public frame::WindowFrame {
 public:
  explicit SettledBrowse(const SettledBrowseKind& kind)
      : WindowFrame(kind.procedure, kind.window_id, kind.caption), kind_(kind) {
    // Runs once the members exist, since the controls are given the addresses of the total and of
    // to_pay_ and are bound to aplicaret_.
    Build();
    SecuredControls = kind.reversal
                          ? std::vector<std::string>{"?LQE:EMPLEADO", "?Button8",  "?Close",
                                                     "?Button6",      "?Button12", "?Button13"}
                          : std::vector<std::string>{"?LQE:EMPLEADO", "?Close", "?Button6",
                                                     "?Button12", "?Button13"};
    // A reversal browse turns both off, a consultation turns on only the second, and a kind with
    // neither flag applies the concept rights.
    lines_.concept_rights = !kind.reversal && !kind.consultation;
    lines_.missing_concept_deducts = kind.consultation;
  }

  Level OpenFiles() override {
    // The casts give the braced list one element type; the tables' own types differ, and the loop
    // could not deduce it.
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&LQE), static_cast<db::TableAccess*>(&LQD),
          static_cast<db::TableAccess*>(&EMP), static_cast<db::TableAccess*>(&MTR),
          static_cast<db::TableAccess*>(&CPT), static_cast<db::TableAccess*>(&EMV),
          static_cast<db::TableAccess*>(&VSY), static_cast<db::TableAccess*>(&VLD),
          static_cast<db::TableAccess*>(&PCE)})
      OpenRelation(fw::Relate(*t));
    return Level::Benign;
  }

  Level Prepare() override {
    CancelControl = "?CLOSE";
    GLO.CODESTADO = "";
    GLO.APLAZA = "0";
    // Checked before the lists are set up and the window is opened, so missing parameter rows end
    // the procedure early.
    if (!(kind_.parameters ? kind_.parameters() : register_::parameter_rows_exist()))
      return Level::Fatal;
    set_up_lists();
    lines_.date_picture = kllq::date_picture();
    if (Level l = Open(); l != Level::Benign) return l;
    // Read once the window is open and cut to the one character its control shows; nothing in this
    // class acts on it.
    if (kind_.reversal)
      aplicaret_ = rt::cut(
          LEERVSV("Lqe:AplicaRet", 0, "Aplica Retiros al Autorizar", "Alfanumerica", "S"), 1);
    return Level::Benign;
  }

  Level Init() override {
    if (Level l = WindowFrame::Init(); l != Level::Benign) return l;
    register_::read_photo_settings();
    // One reading of the restriction goes to both the row check and the filter, so the two cannot
    // disagree. The filter has to be in place before Reset loads the list.
    headers_.by_company = register_::company_restricted();
    headers_.SetFilter(kind_.filter(headers_.by_company));
    Reset(true);
    // A condition the database refuses leaves the list empty, never widened: say why.
    register_::tell_refused_filter(headers_);
    set_button_states();
    return Level::Benign;
  }

  // An event may have moved the cursor or emptied the list, so the button states are worked out
  // again after each one; the frame's result passes through unchanged.
  Level TakeEvent() override {
    const Level l = WindowFrame::TakeEvent();
    set_button_states();
    return l;
  }

  Level TakeNewSelection() override {
    const Level l = WindowFrame::TakeNewSelection();
    if (Is("?LIST")) show_photo();
    return l;
  }

  Level TakeAccepted() override {
    if (Level l = WindowFrame::TakeAccepted(); l != Level::Benign) return l;
    if (Is("?LIST")) {
      show_photo();
      return Level::Benign;
    }
    // ?BUTTON8 counts only in a reversal browse. A control that is none of the three leaves
    // procedure null and ends below without an action.
    const char* procedure = Is("?BUTTON8") && kind_.reversal ? "Wnld:WinLQEDev"
                            : Is("?BUTTON12")                ? "KPS035A"
                            : Is("?BUTTON13")                ? "ps034"
                                                             : nullptr;
    // Nothing to act on without a settlement under the cursor.
    if (!procedure || headers_.CurrentRow() == 0) return Level::Benign;
    Update();
    // The scope globals are shared by every window of the process: another browse may have
    // changed them since this one opened.
    GLO.APLAZA = "0";
    const bool one = kind_.consultation && Is("?BUTTON13");
    // Only a consultation's print carries 1; the details, the reversal and a reversal browse's
    // print run with it empty.
    GLO.CODESTADO = one ? "1" : "";
    register_::call_action(procedure, "");
    if (one) GLO.CODESTADO = " ";
    // The action may have changed the settlement or its lines, so the lists are read again.
    Reset(true);
    return Level::Benign;
  }

  // A user whose rights add up to zero gets a view request whatever was asked for. The
  // using-declaration below keeps the frame's other Run overloads visible, which this override
  // would hide; run_settled_browse calls Run without arguments.
  int Run(int number, int request) override {
    return WindowFrame::Run(number, Rights.sum() ? request : fw::ViewRecord);
  }
  using WindowFrame::Run;

 private:
  void Build() {
    ui::Window& w = Window();
    w.at({}, {}, 420, 278);
    w.add(ControlKind::Sheet, "?CurrentTab");
    w.add(ControlKind::Tab, "?TAB1", "Por Empleado").set_parent("?CurrentTab");
    w.add(ControlKind::Prompt, "?LQE:EMPLEADO:PROMPT", "Empleado :").set_parent("?TAB1");
    w.add(ControlKind::Entry, "?LQE:EMPLEADO")
        .set_parent("?TAB1")
        .set_picture(kind_.entry_picture)
        .set_tip("Código del Empleado")
        .use(ui::bind(LQE.EMPLEADO));
    w.add(ControlKind::List, "?LIST").set_parent("?TAB1").set_tip("Muestra de Registros");
    if (kind_.reversal) w.add(ControlKind::Button, "?BUTTON8", "Devolución").set_parent("?TAB1");
    w.add(ControlKind::Sheet, "?CurrentTab:2");
    w.add(ControlKind::Tab, "?TAB2", "Liquidación").set_parent("?CurrentTab:2");
    w.add(ControlKind::List, "?LIST:2").set_parent("?TAB2");
    register_::add_settlement_totals(w, {.parent = "?TAB2",
                                         .total = &lines_.total,
                                         .to_pay = kind_.consultation ? &to_pay_ : nullptr,
                                         .total_picture = AmountPicture(),
                                         .partial_picture = AmountPicture()});
    if (!kind_.consultation) w.add(ControlKind::Image, "?IMAGE1");
    if (kind_.reversal) {
      w.add(ControlKind::String, "?STRING7", "Lqe:AplicaRet");
      w.add(ControlKind::String, "?LOC:APLICARET").set_picture("@s1").use(aplicaret_);
    }
    w.add(ControlKind::Button, "?BUTTON12", "Detalles de Liquidación");
    w.add(ControlKind::Button, "?BUTTON13", "Imprime");
    w.add(ControlKind::Button, "?BUTTON6", "Ayuda");
    w.add(ControlKind::Button, "?CLOSE", "Salir");
  }

  void set_up_lists() {
    Headers& h = headers_;
    register_::order_header_list(h, by_employee_);
    // A kind with its own columns replaces the whole header layout below, groups included, but
    // still needs the lines list, hence the call before returning.
    if (kind_.header_columns) {
      kind_.header_columns(h);
      SetUpLines();
      return;
    }
    auto col = [](const char* heading, int width, const char* picture) {
      return ui::Column{.heading = heading, .width = width, .picture = picture};
    };
    h.AddField(LQE.EMPLEADO, col("Empleado", 41, "@s20"));
    h.AddField(h.nombres, col("Nombres y Apellidos", 111, "@s35"));
    h.AddField(LQE.F_RETIRO, col("Retiro", 43, "@d6."));
    h.AddField(LQE.F_LIQ, col("Liquidación", 44, "@d6."));
    h.AddField(LQE.F_INGRESO, col("Ingreso", 40, "@d6."));
    h.AddField(EMP.F_ANTIGUEDAD, col("Fecha Antigüedad", 40, "@d6."));
    h.AddField(LQE.ESTADO, col("Estado", 13, "@s1"));
    h.AddField(EMP.ESTADO, col("Estado", 13, "@s1"));
    h.AddField(LQE.FORMAPAGO, col("Forma de Pago", 64, "@s16"));
    if (kind_.observacion) h.AddField(LQE.OBSERVACION, col("Observación :", 60, "@s40"));
    h.AddField(LQE.SAL_BAS_MES, col("Salario Básico Mensual", 60, shared::kAmountPicture));
    h.AddField(LQE.MOT_RETIRO, col("Motivo de Retiro", 41, "@s10"));
    h.AddField(MTR.MOTIVO, col("Motivo", 60, "@s20"));
    h.AddField(EMP.REL_LABORAL, col("Relación Laboral", 70, "@s20"));
    h.AddField(EMP.REL_SINDICAL, col("Relación Sindical", 50, "@s12"));
    h.AddField(EMP.TP_CONTR, col("Tipo de Contrato", 30, "@s2"));
    h.AddField(EMP.F_VCMT_CONTR, col("Fecha Vencimiento del Contrato", 50, "@d6."));
    h.AddField(EMP.TIPO_NOM, col("Tipo de Nómina", 30, "@s2"));
    h.AddField(EMP.CLASE_NOM, col("Clase de Nómina", 30, "@s2"));
    h.AddField(EMP.F_RETIRO, col("Fecha de Retiro", 43, "@d6."));
    h.AddField(LQE.INDAFECTSS, col("Afectar Seguridad Social ?", 30, "@s1"));
    h.AddField(LQE.EMPLEADO, col("Empleado", 41, "@s20"));
    h.AddField(EMP.EMPLEADO, col("Empleado", 41, "@s20"));
    h.AddField(LQE.NRO_REL, col("Número de la Relación", 50, "@s12"));
    h.AddField(LQE.CNSFINANCIERO, col("Consecutivo", 80, "@s40"));
    // Observación enters as the tenth column and pushes the later ones by one: the Motivo group
    // moves from columns 11 and 12 to 12 and 13, Nomina from 17 and 18 to 18 and 19. Fechas de
    // ends at column 9 and stays.
    const int shift = kind_.observacion ? 1 : 0;
    h.AddGroup("Fechas de", 3, 9);
    h.AddGroup("Motivo", 11 + shift, 12 + shift);
    h.AddGroup("Nomina", 17 + shift, 18 + shift);
    SetUpLines();
  }

  void SetUpLines() {
    register_::SignedLines& l = lines_;
    register_::order_lines_list(l, by_date_, headers_);
    register_::add_line_columns(l, "Dias %", kind_.consultation ? AmountPicture() : nullptr);
  }

  // The consultations show amounts whole.
  const char* AmountPicture() const {
    return kind_.consultation ? kFullAmountPicture : shared::kAmountPicture;
  }

  // A consultation's actions need a settlement under the cursor (the reversal browses' start
  // nothing without one).
  void set_button_states() {
    const bool none = kind_.consultation && headers_.CurrentRow() == 0;
    // Only a reversal browse has ?BUTTON8, so a control that is not found is passed over.
    for (const char* b : {"?BUTTON8", "?BUTTON12", "?BUTTON13"})
      if (ui::Control* c = Window().find(b)) c->set_disabled(none);
    // Called from here so that the amount follows the cursor on the same occasions as the buttons:
    // at the start and after each event.
    ShowToPay();
  }

  // What is left to pay: the lines' total less the partial severance payments made.
  void ShowToPay() {
    if (!kind_.consultation) return;
    // Lines of 5,000 with 1,200 in VLR_CES_PAR leave 3,800. Without a current header the amount is
    // zero, so no value left in the LQE buffer is shown.
    to_pay_ = headers_.CurrentRow() == 0 ? 0 : lines_.total - LQE.VLR_CES_PAR.value();
    Window().display();
  }

  void show_photo() {
    // Build gives a consultation no ?IMAGE1 to fill.
    if (kind_.consultation) return;
    register_::show_photo(Window());
  }

  const SettledBrowseKind& kind_;
  // Must stay declared after kind_, which its constructor takes: members are initialised in
  // declaration order.
  Headers headers_{*this, "?LIST", LQE, kind_};
  register_::SignedLines lines_{*this, "?LIST:2", LQD};
  fw::EntryLocatorClass by_employee_{LQE.EMPLEADO, "?LQE:EMPLEADO"};
  fw::StepLocatorClass by_date_{LQD.F_RETIRO};
  std::string aplicaret_;
  double to_pay_ = 0;  // "Total a Pagar" of a consultation
};

}  // namespace

void run_settled_browse(const SettledBrowseKind& kind) {
  SettledBrowse(kind).Run();
}

}  // namespace reversal
