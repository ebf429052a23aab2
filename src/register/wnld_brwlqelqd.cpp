// Wnld:BrwLqeLqd: the settlement register. Every header whatever its state, the lines of the
// one under the cursor with their total, the header form that changes the state, the format
// printing and the details.
#include <array>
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
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace register_ {

// Builds the filter from up to two conditions. With neither, the result is empty; with one, it is
// that condition alone; with both, they are joined by " AND ", after trailing blanks are clipped
// from the first. A further condition has to follow the same pattern so that the text never starts
// with a stray AND.
std::string register_header_filter(bool by_company) {
  std::string filter;
  if (by_company) filter = company_condition("EMPLEADO");
  if (const std::string self = self_service_condition("LQE"); !self.empty())
    filter = filter.empty() ? self : rt::clip(filter) + " AND " + self;
  return filter;
}

// Gives the refusal text for a control, or nullopt when the control is not subject to the check.
// It does not look at the settlement itself: TakeAccepted uses the answer first to decide whether
// to check the state, and then as the message. Inserting a header has no entry, since a new header
// does not depend on the state of the current one.
std::optional<std::string> register_refusal_for(std::string_view control) {
  struct Refusal {
    const char* control;
    const char* text;
  };
  static constexpr std::array<Refusal, 5> kRefusals = {{
      {"?CHANGE", "No es posible modificar la liquidación porque ya esta Autorizada"},
      {"?DELETE", "No es posible borrar la liquidación porque ya esta Autorizada"},
      {"?INSERT:2", "No es posible Insertar Item de la liquidación porque ya esta Autorizada"},
      {"?CHANGE:2", "No es posible modificar Item de la liquidación porque ya esta Autorizada"},
      {"?DELETE:2", "No es posible borrar Item de la liquidación porque ya esta Autorizada"},
  }};
  for (const Refusal& r : kRefusals)
    if (rt::same_name(control, r.control)) return std::string(r.text);
  return std::nullopt;
}

namespace {

using ui::ControlKind;

// The same numbers are used in SetProcedure and in list_buttons; the two must agree, or a list
// button would open the wrong form.
constexpr int kHeaderForm = 1;
constexpr int kLineForm = 2;
constexpr ui::Colour kRed = 255;

// Adds to the tied lines the figures that are not stored in LQD: the description of the concept,
// the net hours, the signed value and the total of the header. The first ones are recomputed for
// each row, the total for each walk of the view.
struct Lines : TiedLines {
  using TiedLines::TiedLines;
  std::string descripcion;
  double horas_neto = 0;
  double valor_neto = 0;
  double valor = 0;
  double total = 0;

  // Fills the computed columns from the LQD row now in the buffer. The concept is looked up first
  // because both the description and the sign of the value depend on it; get_or_clear leaves CPT
  // blank when the concept does not exist, so a row cannot inherit the concept of the row before
  // it.
  void SetQueueRecord() override {
    CPT.clear();
    CPT.CONCEPTO = LQD.CONCEPTO.text();
    CPT.get_or_clear(CPT.CPTLLAVE);
    descripcion = CPT.DESCRIPCION.text();
    horas_neto = shared::net_hours(LQD);
    // The net carries the sign of its concept, as every other window shows a line.
    valor = shared::signed_value(LQD, CPT.TIPO.text());
    valor_neto = valor;
    // The base call comes after the computed members are set, so that the queue row is built from
    // the values of this line and not those of the previous one.
    BrowseClass::SetQueueRecord();
    ui::CellColours& c = Colours(1);
    // The colours are reset before the test. Without this, a line that stops being in kind could
    // keep the red it was given earlier. Column 1 is the concept, the column declared with
    // cell_colours.
    c = {};
    if (shared::is_in_kind(LQD)) c.bg = c.selected_bg = kRed;
  }
  // Adds up the signed values of the lines of the header, leaving out those in kind, which are
  // still listed. Signed values of 1000 and -200 with a line in kind of 300 give a total of 800.
  // The sum is kept in a local and stored when Walk returns true; otherwise the earlier total
  // stays.
  void ResetFromView() override {
    double sum = 0;
    if (Walk([&] {
          // valor is a member filled by SetQueueRecord, so it has to be called for each row before
          // the sum reads it.
          SetQueueRecord();
          if (!shared::is_in_kind(LQD)) sum += valor;
        }))
      total = sum;
    BrowseClass::ResetFromView();
  }
};

// Browse window with the same pair of tied lists as the open settlements, but with its own header
// form, its own lines and a simpler check: a closed settlement refuses changes, while printing and
// details stay available. GLO.CODESTADO is shared with other procedures and is set around the
// printing call.
class BrwLqeLqd : public SettlementBrowse {
 public:
  BrwLqeLqd() : SettlementBrowse("Wnld:BrwLqeLqd", "KLLD054", "Liquidación Definitiva") {
    Build();
    SecuredControls = {"?LQE:EMPLEADO", "?Insert",   "?Change",  "?Delete",
                       "?Button9",      "?Button10", "?Close",   "?Button6",
                       "?Delete:2",     "?Insert:2", "?Change:2"};
    SetProcedure(kHeaderForm, [] { OpenForm("Wnld:frmLqeEst"); });
    SetProcedure(kLineForm, [] { OpenForm("Wnld:FrmLQD"); });
  }

  // CODESTADO is blanked so that a value left by an earlier procedure does not carry into this
  // window. The parameter checks come before the lists and Open, and the || chain stops at the
  // first one that fails, so the user sees one message and not three.
  fw::Level Prepare() override {
    CancelControl = "?Close";
    GLO.CODESTADO = "";
    // The first table without its row stops the opening; the later ones are not read.
    const ParameterCheck check{"", ui::Icon::None};
    if (!check.exists(VSY, "SELECT * FROM VSY", kNoGeneralParameters) ||
        !check.exists(VLD, "SELECT * FROM VLD", kNoSettlementParameters) ||
        !check.exists(PCE, "SELECT * FROM PCE", kNoSeveranceParameters))
      return fw::Level::Fatal;
    set_up_lists();
    lines_.date_picture = kllq::date_picture();
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    hide_by_rights(Window(), Rights);
    return fw::Level::Benign;
  }

  // Once the base has accepted the opening, the filter goes on before Reset so that the first fill
  // already shows just the headers the user may see.
  fw::Level Init() override {
    if (fw::Level l = WindowFrame::Init(); l != fw::Level::Benign) return l;
    list_actions(Window(), Rights, headers_, lines_);
    headers_.SetFilter(register_header_filter(company_restricted()));
    Reset(true);
    return fw::Level::Benign;
  }

  fw::Level Ask() override {
    read_photo_settings();
    return WindowFrame::Ask();
  }

  // Printing is handled completely before the base sees the event. The five controls with a
  // refusal text are checked next, still before the base, because the base call opens the form.
  // The details button is handled after it.
  fw::Level TakeAccepted() override {
    if (Is("?Button9")) {
      // The flag is "1" for the duration of the ps034 call and a space afterwards. Code added
      // between these lines must not return early, or the "1" would remain in the shared variable.
      GLO.CODESTADO = "1";
      call_action("ps034");
      GLO.CODESTADO = " ";
      return fw::Level::Benign;
    }
    if (register_refusal_for(Field())) {
      // Update brings the highlighted rows into the buffers; without it, is_closed could judge a
      // header other than the one under the cursor.
      Update();
      if (shared::is_closed(LQE)) {
        ui::message(*register_refusal_for(Field()), "Advertencia", ui::Icon::Exclamation, ui::Ok);
        // Returning Notify here keeps the base from running, so the form is not opened for a
        // closed settlement.
        return fw::Level::Notify;
      }
      // For the allowed controls other than the header deletion, the lists are read again before
      // the form opens.
      if (!Is("?Delete")) Reset(true);
    }
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?Button10")) {
      // KPS035A works on the current header, so the buffers are brought up to date before the call
      // and the lists are refreshed after it.
      Update();
      call_action("KPS035A");
      Reset();
    }
    return fw::Level::Benign;
  }

  using SettlementBrowse::Run;

 protected:
  std::vector<db::TableAccess*> Tables() const override {
    return {&LQE, &LQD, &CAD, &MTR, &PCE,  &SMR, &VLD, &VSV, &VSY, &EMP, &CPT,
            &CPR, &NOM, &EMV, &ESE, &EMPV, &TRC, &DTR, &DTS, &DTX, &FPF};
  }

 private:
  // Lays out two sheets, the headers above and the lines with their total below, with the general
  // buttons outside both. The total is passed as a pointer to lines_.total, so the control relies
  // on lines_ living as long as the window.
  void Build() {
    ui::Window& w = Window();
    w.at({}, {}, 414, 261);
    w.add(ControlKind::Sheet, "?CurrentTab");
    w.add(ControlKind::Tab, "?Tab:1", "Por Empleado").set_parent("?CurrentTab");
    w.add(ControlKind::Prompt, "?LQE:EMPLEADO:PROMPT", "Empleado :").set_parent("?Tab:1");
    w.add(ControlKind::Entry, "?LQE:EMPLEADO")
        .set_parent("?Tab:1")
        .set_picture("@s20")
        .set_msg("Código del Empleado")
        .use(ui::bind(LQE.EMPLEADO));
    w.add(ControlKind::List, "?LIST").set_parent("?Tab:1").set_msg("Muestra de Registros");
    w.add(ControlKind::Button, "?Insert", "&Insertar")
        .set_parent("?Tab:1")
        .set_key(ui::key::Insert);
    w.add(ControlKind::Button, "?Change", "&Cambiar")
        .set_parent("?Tab:1")
        .set_key(ui::key::CtrlEnter);
    w.add(ControlKind::Button, "?Delete", "&Borrar").set_parent("?Tab:1").set_key(ui::key::Delete);
    w.add(ControlKind::Sheet, "?CurrentTab:2");
    w.add(ControlKind::Tab, "?Tab:2", "Liquidación").set_parent("?CurrentTab:2");
    w.add(ControlKind::List, "?LIST:2").set_parent("?Tab:2").set_msg("Browsing Records");
    w.add(ControlKind::Button, "?Insert:2", "&Insertar").set_parent("?Tab:2");
    w.add(ControlKind::Button, "?Change:2", "&Cambiar").set_parent("?Tab:2");
    w.add(ControlKind::Button, "?Delete:2", "&Borrar").set_parent("?Tab:2");
    register_::add_settlement_totals(w, {.parent = "?Tab:2", .total = &lines_.total});
    w.add(ControlKind::Button, "?Button9", "Imprime");
    w.add(ControlKind::Button, "?Button10", "Detalles");
    w.add(ControlKind::Button, "?Button6", "Ayuda");
    w.add(ControlKind::Button, "?Close", "Salir");
  }

  // The headers are set up first because order_lines_list ties the lines to them. The AddField
  // calls give the column order, on which the group numbers and the coloured column depend.
  void set_up_lists() {
    // Dates, names and the headings of the narrow columns are shown whole.
    auto col = [](const char* heading, int width, const char* picture,
                  ui::Align align = ui::Align::Left) {
      return ui::Column{.heading = heading, .width = width, .picture = picture, .align = align};
    };
    HeaderList& h = headers_;
    order_header_list(h, by_employee_);
    h.AddField(LQE.EMPLEADO, col("Empleado", 45, "@s20"));
    h.AddField(h.nombres, col("Nombres y Apellidos", 130, "@s35"));
    h.AddField(LQE.F_RETIRO, col("Retiro", 44, "@D6."));
    h.AddField(LQE.F_LIQ, col("Liquidación", 44, "@d6."));
    h.AddField(LQE.F_INGRESO, col("Ingreso", 44, "@d6."));
    h.AddField(EMP.F_ANTIGUEDAD, col("Fecha Antigüedad", 60, "@d6."));
    h.AddField(LQE.ESTADO, col("Estado", 28, "@s1"));
    h.AddField(EMP.ESTADO, col("Estado", 28, "@s1"));
    h.AddField(LQE.FORMAPAGO, col("Forma de Pago", 56, "@s20"));
    h.AddField(LQE.INDRELIQ, col("Reliquidacion", 52, "@s1"));
    h.AddField(LQE.CONVENIO, col("Convenio", 80, "@s20"));
    h.AddField(LQE.SAL_BAS_MES, col("Salario Básico Mensual", 41, shared::kAmountPicture));
    h.AddField(MTR.MOT_RETIRO, col("Motivos de Retiro", 11, "@s2"));
    h.AddField(MTR.MOTIVO, col("Motivo", 70, "@s20"));
    h.AddField(EMP.REL_LABORAL, col("Relación Laboral", 12, "@s2"));
    h.AddField(LQE.DPTO, col("Departamento", 80, "@s20"));
    h.AddField(LQE.CCOSTO, col("Centro de Costo", 80, "@s20"));
    h.AddField(EMP.REL_SINDICAL, col("Relación Sindical", 15, "@s2"));
    h.AddField(EMP.TP_CONTR, col("Tipo de Contrato", 17, "@s2"));
    h.AddField(EMP.F_VCMT_CONTR, col("Fecha Vencimiento del Contrato", 40, "@d6."));
    h.AddField(EMP.TIPO_NOM, col("Tipo de Nómina", 14, "@s2"));
    h.AddField(EMP.CLASE_NOM, col("Clase de Nómina", 8, "@s2"));
    h.AddField(EMP.EMPLEADO, col("Empleado", 42, "@s12"));
    h.AddField(LQE.CNS, col("CNS", 56, "@n-14", ui::Align::Right));
    h.AddField(LQE.CNSFINANCIERO, col("CnsFinaciero", 160, "@s40"));
    // Columns count from 1: "Fechas de" spans the four dates from the third column, F_RETIRO, to
    // the sixth, F_ANTIGUEDAD, and "Estados" the two states in columns 7 and 8. Inserting a column
    // before them means changing these numbers.
    h.AddGroup("Fechas de", 3, 6);
    h.AddGroup("Estados", 7, 8);
    list_buttons(h, "?Insert", "?Change", "?Delete", kHeaderForm);

    Lines& l = lines_;
    order_lines_list(l, by_date_, headers_);
    // The concept has to stay the first column and keep cell_colours, because SetQueueRecord marks
    // lines in kind through Colours(1).
    l.AddField(LQD.CONCEPTO,
               {.heading = "Concepto", .width = 36, .picture = "@s4", .cell_colours = true});
    // This column and the net hours and values are bound to members of Lines, not to table fields;
    // they show whatever SetQueueRecord last computed for the row.
    l.AddField(l.descripcion, col("Descripcion", 124, "@s60"));
    l.AddField(LQD.DIAS_PORC, col("Dias %", 42, shared::kRatePicture));
    l.AddField(l.horas_neto, col("Horas", 35, "@n8.2"));
    l.AddField(l.valor_neto, col("Valor", 61, shared::kAmountPicture));
    l.AddField(LQD.SAL_PRO, col("Salario Promedio", 40, shared::kAmountPicture));
    l.AddField(LQD.INDRELIQ, col("Reliquidacion", 19, "@s1"));
    l.AddField(LQD.MANUAL_, col("Liquidacion Manual", 18, "@s1"));
    l.AddField(LQD.N_PRESTAMO, col("Nro Prestamo", 48, "@s12"));
    l.AddField(LQD.HORAS, col("Horas", 27, "@n8.2"));
    l.AddField(LQD.VALOR, col("Valor", 63, shared::kAmountPicture));
    l.AddField(l.valor, col("Valor", 61, shared::kAmountPicture, ui::Align::Right));
    l.AddField(LQD.HORAS_RELIQ, col("Horas", 24, "@n6.2", ui::Align::Right));
    l.AddField(LQD.VALOR_RELIQ, col("Valor", 48, shared::kAmountPicture, ui::Align::Right));
    l.AddField(LQD.EMPLEADO, col("Empleado", 80, "@s20"));
    l.AddField(LQD.F_RETIRO, col("Fecha de Retiro", 40, "@d6."));
    l.AddField(LQD.CNS_LQE, col("Cns DEL lqe", 56, "@n-14", ui::Align::Right));
    l.AddField(LQD.ESTADO, col("Estado", 4, "@s1"));
    list_buttons(l, "?Insert:2", "?Change:2", "?Delete:2", kLineForm);
  }

  // Both lists attach themselves to this window on construction, and the lines are later tied to
  // headers_, so they are kept as members of the same object.
  HeaderList headers_{*this, "?LIST", LQE};
  Lines lines_{*this, "?LIST:2", LQD};
  fw::EntryLocatorClass by_employee_{LQE.EMPLEADO, "?LQE:EMPLEADO"};
  fw::StepLocatorClass by_date_{LQD.F_RETIRO};
};

}  // namespace
}  // namespace register_

// Builds the window anew for each call and destroys it when Run returns.
void Wnld_BrwLqeLqd() {
  register_::BrwLqeLqd().Run();
}
