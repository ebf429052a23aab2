/*
 * Builds a browse window with two linked lists, plus the two edit forms its update buttons lead
 * to, all working on the calling thread's THD, TLN and TCP buffers. Browse stores its options in a
 * thread-local before it constructs the window, because the constructors, the list filters and
 * Init read them from there. The lower list follows whichever header is in THD: its filter, its
 * record check and the parent number of a new line come from that buffer. Init describes both
 * lists, registers the forms under numbers 1 and 2, opens the window and then resets it to load
 * the rows.
 */
#include "procedures.h"

#include "platform/db/scalar.h"
#include "platform/framework/browse.h"
#include "platform/framework/locator.h"
#include "platform/framework/request.h"
#include "platform/framework/window_manager.h"
#include "platform/rt/date.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "test_tables.h"

namespace proof {
namespace {

using fw::Level;
using ui::ControlKind;

// A form started on a thread where Browse has not run sees the defaults, so its window id has no
// suffix.
thread_local Options t_options;

std::string quoted(const std::string& s) {
  return db::quote(s);
}

// ---- the header list ----

struct Headers : fw::BrowseClass {
  using BrowseClass::BrowseClass;
  fw::RecordCheck ValidateRecord() override {
    // Tested in code on the row already in THD, so a row in state 'X' has to be read before it can
    // be dropped.
    if (t_options.skip_x && THD.ESTADO == "X") return fw::RecordCheck::Filtered;
    return fw::RecordCheck::Ok;
  }
};

// ---- the lines of the highlighted header, with their total ----

struct Lines : fw::BrowseClass {
  using BrowseClass::BrowseClass;
  std::string descripcion;
  double valor = 0;
  double total = 0;

  // Rebuilds the condition from THD on each call, so it follows the highlighted header: for
  // employee E1 with CNS 7 it asks for E1's lines with CNS_THD = 7. The text must be set before
  // the base call, which works with it.
  void ApplyFilter() override {
    if (t_options.refuse_lines)
      SetFilter("NO_SUCH_COLUMN = 1");
    else
      SetFilter(" EMPLEADO = " + quoted(THD.EMPLEADO) +
                " AND  CNS_THD = " + std::to_string(THD.CNS.value()));
    BrowseClass::ApplyFilter();
  }
  fw::RecordCheck ValidateRecord() override {
    // Repeats the parent test of the filter against the buffers, so a line of another header is
    // left out even if the view returns it.
    return TLN.CNS_THD == THD.CNS ? fw::RecordCheck::Ok : fw::RecordCheck::Filtered;
  }
  // Fills the two computed columns, descripcion and valor, before the base call builds the list
  // row. It also overwrites TCP, and ResetFromView relies on it for the signed amount.
  void SetQueueRecord() override {
    TCP.CONCEPTO = TLN.CONCEPTO;
    if (!TCP.get(TCP.TCPLLAVE)) {
      // Clearing also blanks TIPO, so an amount whose concept is not found takes the negative
      // branch below.
      TCP.clear();
      TCP.DESCRIPCION = "No encontrado";
    }
    descripcion = TCP.DESCRIPCION.text();
    // TIPO "1" adds and anything else subtracts: a VALOR of 100 becomes 100 or -100.
    valor = TCP.TIPO == "1" ? TLN.VALOR.value() : -TLN.VALOR.value();
    BrowseClass::SetQueueRecord();
    const ui::Colour red = TLN.ESTADO == "2" ? 255 : ui::kDefaultColour;
    // Column 1 is CONCEPTO, the one field added with cell_colours; both backgrounds are set so the
    // mark stays when the row is selected.
    Colours(1).bg = Colours(1).selected_bg = red;
  }
  // Totals the lines by walking the view and reusing SetQueueRecord for each amount. Lines in
  // ESTADO "2" are listed but not summed: 100 of TIPO "1", 30 of TIPO "2" and a further 50 in
  // ESTADO "2" give 70. The sum is kept in a local, so total keeps its old value when Walk returns
  // false.
  void ResetFromView() override {
    double sum = 0;
    if (Walk([&] {
          SetQueueRecord();
          if (rt::clip(TLN.ESTADO.text()) != "2") sum += valor;
        }))
      total = sum;
    BrowseClass::ResetFromView();
  }
};

// The lists and locators are members, so they exist before the constructor body binds a control to
// lines.total.
struct BrowseWindow : fw::WindowManager {
  Headers headers{*this, "?LIST", THD};
  Lines lines{*this, "?LIST:2", TLN};
  fw::EntryLocatorClass by_employee{THD.EMPLEADO, "?LOC:EMPLEADO"};
  fw::StepLocatorClass by_concept{TLN.CONCEPTO};

  BrowseWindow() : WindowManager("TBRW" + t_options.suffix, "Liquidaciones de Prueba") {
    ui::Window& w = Window();
    w.add(ControlKind::Sheet, "?SHEET");
    w.add(ControlKind::Tab, "?TAB1", "Por Empleado").set_parent("?SHEET");
    w.add(ControlKind::Tab, "?TAB2", "Por Nombre").set_parent("?SHEET");
    w.add(ControlKind::Prompt, "?LOC:EMPLEADO:PROMPT", "Empleado:");
    w.add(ControlKind::Entry, "?LOC:EMPLEADO").set_picture("@s20").use(ui::bind(THD.EMPLEADO));
    w.add(ControlKind::List, "?LIST");
    w.add(ControlKind::Button, "?INSERT", "&Insertar").set_key(ui::key::Insert);
    w.add(ControlKind::Button, "?CHANGE", "&Cambiar").set_key(ui::key::CtrlEnter);
    w.add(ControlKind::Button, "?DELETE", "&Borrar").set_key(ui::key::Delete);
    w.add(ControlKind::Button, "?SELECT", "&Seleccionar");
    w.add(ControlKind::List, "?LIST:2");
    w.add(ControlKind::Button, "?INSERT:2", "&Insertar");
    w.add(ControlKind::Button, "?CHANGE:2", "&Cambiar");
    w.add(ControlKind::Button, "?DELETE:2", "&Borrar");
    w.add(ControlKind::String, "?LOC:TOTAL").set_picture("@n-15.2").use(lines.total);
    w.add(ControlKind::Button, "?EXPORT", "E&xportar");
    w.add(ControlKind::Button, "?CLOSE", "Salir");
  }

  // Export is answered here and never reaches the base class. It replaces the contents of the
  // caller's vector, and without a vector the button does nothing but still counts as handled.
  Level TakeAccepted() override {
    if (Accepted("?EXPORT")) {
      if (t_options.exported) *t_options.exported = headers.AllRows();
      return Level::Benign;
    }
    return WindowManager::TakeAccepted();
  }

  Level Init() override {
    if (Level l = WindowManager::Init(); l != Level::Benign) return l;
    CancelControl = "?CLOSE";

    headers.AddSortOrder(THD.THDLLAVE, "?TAB1");
    headers.AddLocator(by_employee);
    // Given as SQL text because THD has no key on NOMBRE; EMPLEADO orders headers that share a
    // name.
    headers.AddSortOrder("THD.NOMBRE DESC, THD.EMPLEADO", "?TAB2");
    headers.AddField(THD.EMPLEADO, {.heading = "Empleado", .width = 41, .picture = "@s20"});
    headers.AddField(THD.NOMBRE, {.heading = "Nombre", .width = 100, .picture = "@s30"});
    headers.AddField(THD.F_RETIRO, {.heading = "Fecha de Retiro", .width = 43, .picture = "@d6."});
    headers.AddField(THD.ESTADO, {.heading = "Estado", .width = 13, .picture = "@s1"});
    headers.AddField(THD.F_RETIRO, {.heading = "Retiro", .width = 30, .picture = ""});
    headers.InsertControl = "?INSERT";
    headers.ChangeControl = "?CHANGE";
    headers.DeleteControl = "?DELETE";
    headers.SelectControl = "?SELECT";
    headers.AskProcedure = 1;
    headers.PageSize = t_options.page;
    headers.SetFilter(t_options.header_filter);

    lines.AddSortOrder(TLN.TLNLLAVE);
    lines.AddLocator(by_concept);
    // The range ties the lines to the employee alone. One employee may have several headers with
    // different F_RETIRO, so the CNS_THD tests in Lines are still needed to tell them apart.
    lines.AddRange(TLN.EMPLEADO, headers, THD.EMPLEADO);
    lines.AddField(TLN.CONCEPTO,
                   {.heading = "Concepto", .width = 21, .picture = "@s4", .cell_colours = true});
    lines.AddField(lines.descripcion, {.heading = "Descripcion", .width = 81, .picture = "@s20"});
    lines.AddField(
        lines.valor,
        {.heading = "Valor", .width = 51, .picture = "@n-15.2", .align = ui::Align::Decimal});
    lines.AddField(TLN.ESTADO, {.heading = "Estado", .width = 4, .picture = "@s1"});
    lines.InsertControl = "?INSERT:2";
    lines.ChangeControl = "?CHANGE:2";
    lines.DeleteControl = "?DELETE:2";
    lines.AskProcedure = 2;

    // These numbers must match the AskProcedure values above: 1 for the headers, 2 for the lines.
    SetProcedure(1, [] { HeaderForm(); });
    SetProcedure(2, [] { LineForm(); });
    if (Level l = Open(); l != Level::Benign) return l;
    Reset(true);
    return Level::Benign;
  }
};

// ---- the forms ----

struct HeaderWindow : fw::WindowManager {
  HeaderWindow() : WindowManager("TFRM" + t_options.suffix, "Registro de Prueba") {
    ui::Window& w = Window();
    w.add(ControlKind::Prompt, "?THD:EMPLEADO:PROMPT", "Empleado :");
    w.add(ControlKind::Entry, "?THD:EMPLEADO").set_picture("@s20").use(ui::bind(THD.EMPLEADO));
    w.add(ControlKind::Entry, "?THD:NOMBRE")
        .set_picture("@s30")
        .set_required(true)
        .use(ui::bind(THD.NOMBRE));
    w.add(ControlKind::Entry, "?THD:F_RETIRO").set_picture("@d6.").use(ui::bind(THD.F_RETIRO));
    w.add(ControlKind::Entry, "?THD:ESTADO").set_picture("@s1").use(ui::bind(THD.ESTADO));
    w.add(ControlKind::Button, "?OK", "Aceptar").set_default(true);
    w.add(ControlKind::Button, "?CANCEL", "Cancelar");
  }
  Level Init() override {
    if (Level l = WindowManager::Init(); l != Level::Benign) return l;
    AddUpdateFile(THD);
    OkControl = "?OK";
    CancelControl = "?CANCEL";
    return Open();
  }
  // Starting values for a new header: a blank state and 30 June 2024, the month being the first
  // argument.
  void PrimeFields() override {
    THD.ESTADO = " ";
    THD.F_RETIRO = rt::date(6, 30, 2024);
  }
  // Field checks run before the base class sees the event, and a refusal returns without calling
  // it. Typing "e1" differs from its upper case "E1", so the user gets a message and the focus
  // goes back to the code.
  Level TakeAccepted() override {
    if (Accepted("?THD:EMPLEADO") && rt::upper(THD.EMPLEADO.text()) != THD.EMPLEADO.text()) {
      ui::message("El código del empleado va en mayúsculas", "Revise", ui::Icon::Exclamation);
      Window().select("?THD:EMPLEADO");
      return Level::Notify;
    }
    if (Accepted("?THD:ESTADO") && THD.ESTADO == "Z") {  // refused, the focus left where it is
      ui::message("Estado no válido", "Revise", ui::Icon::Exclamation);
      return Level::Notify;
    }
    return WindowManager::TakeAccepted();
  }
  Level TakeCompleted() override {
    if (THD.ESTADO == "X") return Level::Fatal;  // refused: stays open, writes nothing
    return WindowManager::TakeCompleted();
  }
};

// Neither EMPLEADO nor CNS_THD is on this form, so a new line depends on both being filled in
// before it is saved.
struct LineWindow : fw::WindowManager {
  LineWindow() : WindowManager("TFRL" + t_options.suffix, "Item de Prueba") {
    ui::Window& w = Window();
    w.add(ControlKind::Entry, "?TLN:CONCEPTO").set_picture("@s4").use(ui::bind(TLN.CONCEPTO));
    w.add(ControlKind::Entry, "?TLN:VALOR").set_picture("@n-15.2").use(ui::bind(TLN.VALOR));
    w.add(ControlKind::Entry, "?TLN:ESTADO").set_picture("@s1").use(ui::bind(TLN.ESTADO));
    w.add(ControlKind::Button, "?OK", "Aceptar").set_default(true);
    w.add(ControlKind::Button, "?CANCEL", "Cancelar");
  }
  Level Init() override {
    if (Level l = WindowManager::Init(); l != Level::Benign) return l;
    AddUpdateFile(TLN);
    OkControl = "?OK";
    CancelControl = "?CANCEL";
    return Open();
  }
  // THD must still hold the parent header when an insert starts, or the line would be tied to
  // another one.
  void PrimeFields() override { TLN.CNS_THD = THD.CNS; }  // the range gave EMPLEADO
};

}  // namespace

// The thread-local and GlobalRequest are set before the window is constructed and run. The
// exported pointer is copied as it is, so its vector must outlive the call.
int Browse(const Options& options) {
  t_options = options;
  fw::GlobalRequest = options.request;
  return BrowseWindow().Run();
}

int HeaderForm() {
  return HeaderWindow().Run();
}

int LineForm() {
  return LineWindow().Run();
}

}  // namespace proof
