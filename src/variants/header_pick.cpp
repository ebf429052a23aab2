// The window both header lists run: its controls, order, locator, condition and pick.
#include "variants/header_pick.h"

#include "frame/frame.h"
#include "platform/framework/locator.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "shared/header_scope.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/scope_employee.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace variants {
namespace {

using ui::ControlKind;

// Builds and runs one settlement list for two procedures, each handing over a HeaderPickKind with
// its own columns and condition. Prepare sets the order, locator and columns before the window
// opens; Init then joins the conditions, sets the filter and loads the rows. date_picture serves
// both range_date, which writes the dates inside a condition, and the check in Init, so the
// message concerns the very picture the condition was written with.
std::string date_picture() {
  const std::string picture = rt::trim(GLO.FORMATFECHA.text());
  // A setting of blanks counts as unset: "   " trims to empty and gives the library's picture.
  return picture.empty() ? kllq::date_picture() : picture;
}

class HeaderPick : public frame::WindowFrame {
 public:
  explicit HeaderPick(const HeaderPickKind& kind)
      : WindowFrame(kind.procedure, kind.window_id,
                    "Consulta de Liquidaciones Definitivas por Empleado"),
        kind_(kind) {
    ui::Window& w = Window();
    w.at({}, {}, 465, 272);
    w.add(ControlKind::List, "?BROWSE:1").at(8, 20, 449, 200).set_msg("Consultando ");
    w.add(ControlKind::Button, "?SELECT:2", "&Seleccionar").at(300, 230, 50, 14);
    w.add(ControlKind::Sheet, "?CurrentTab").at(4, 4, 457, 244);
    w.add(ControlKind::Tab, "?TAB1", "Por Empleado").set_parent("?CurrentTab");
    w.add(ControlKind::Prompt, "?LQE:EMPLEADO:PROMPT", "Empleado:")
        .set_parent("?TAB1")
        .at(12, 230, 40, 10);
    w.add(ControlKind::Entry, "?LQE:EMPLEADO")
        .set_parent("?TAB1")
        .at(56, 230, 60, 10)
        .set_picture("@s12")
        .set_msg("Código del Empleado")
        .use(ui::bind(LQE.EMPLEADO));
    w.add(ControlKind::Button, "?CLOSE", "Salir").at(356, 252, 50, 14);
    w.add(ControlKind::Button, "?HELP", "Ayuda").at(410, 252, 50, 14);
    SecuredControls = {"?Select:2", "?LQE:EMPLEADO", "?Close", "?Help"};
  }

  fw::Level OpenFiles() override {
    // A braced list needs one element type, so both tables are cast to their common base.
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&LQE), static_cast<db::TableAccess*>(&EMP)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    rows_.AddSortOrder(LQE.LQELLAVE1);
    rows_.AddLocator(by_employee_);
    kind_.columns(rows_);
    rows_.SelectControl = "?SELECT:2";
    return Open();
  }

  // The condition is built once, as the last step of the opening.
  fw::Level Init() override {
    // A failed opening leaves here, before any condition is built or row loaded.
    if (fw::Level l = WindowFrame::Init(); l != fw::Level::Benign) return l;
    std::string condition = kind_.condition();
    // Each part is joined by a bare AND without parentheses, so a kind's condition must not hold a
    // top-level OR: in "a OR b AND c" the restriction c would bind to b alone.
    if (shared::company_restricted())
      condition = rt::clip(condition) + " AND " + shared::company_condition("EMPLEADO");
    const std::string self = shared::self_service_condition("LQE");
    if (!self.empty()) condition = rt::clip(condition) + " AND " + self;
    rows_.SetFilter(rt::clip(condition));
    // The statement cannot be sent: the list stays empty, and says why.
    if (auto problem = kllq::date_picture_problem(date_picture()))
      ui::message(*problem + ": no se pueden mostrar las liquidaciones", "Revise",
                  ui::Icon::Exclamation);
    Reset(true);
    return fw::Level::Benign;
  }

  fw::Level TakeAccepted() override {
    // Help is answered before the base class, which therefore never handles this button.
    if (Is("?HELP")) {
      ShowHelp();
      return fw::Level::Benign;
    }
    return WindowFrame::TakeAccepted();
  }

 private:
  // Held by reference: the kind must outlive the window, as the namespace-level constants passed
  // here do.
  const HeaderPickKind& kind_;
  HeaderRows rows_{*this, "?BROWSE:1", LQE};
  fw::EntryLocatorClass by_employee_{LQE.EMPLEADO, "?LQE:EMPLEADO"};
};

}  // namespace

void HeaderRows::SetQueueRecord() {
  // The name is set before the base call, so the row is filled with its own employee's name and
  // not the previous row's.
  nombre = shared::scope_employee(true).name;
  BrowseClass::SetQueueRecord();
}

std::string range_date(rt::Date d) {
  return kllq::date_literal(d, date_picture());
}

int run_header_pick(const HeaderPickKind& kind) {
  return HeaderPick(kind).Run();
}

}  // namespace variants
