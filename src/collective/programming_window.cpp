// Klld:WinSlcEmp and Klld:WinSlcEmpCNV: the programmed employees of a collective programming,
// marked by the user, changed one row at a time and turned into settlement headers by the
// three runs. The window works on the list it is given; after each run and when it closes the
// process's mirror of the list is written, for the window the host opens by name.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "collective/collective.h"
#include "collective/programming_run.h"
#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/proc/registry.h"
#include "platform/ui/message.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace collective {
namespace {

using ui::ControlKind;

// The columns are matched by position with the cells list_row adds, nineteen in each. Adding or
// moving one here needs the same change there.
ui::ListFormat list_format() {
  auto column = [](const char* heading, int width, const char* picture, bool mark = false) {
    ui::Column c;
    c.heading = heading;
    c.width = width;
    c.picture = picture;
    c.mark = mark;
    return c;
  };
  ui::ListFormat f;
  f.columns = {column("A Liquidar", 36, "@n1", true),
               column("Empleado", 48, "@s20"),
               column("Apellidos Nombre", 120, "@s40"),
               column("Retiro", 44, "@d6."),
               column("Liquidacion", 44, "@d6."),
               column("Ingreso", 44, "@d6."),
               column("Observacion", 120, "@s60"),
               column("Motivo de Retiro", 30, "@s2"),
               column("Periodo Ultimo Pago", 40, "@s8"),
               column("Fecha Ultimo Pago", 44, "@d6."),
               column("Periodo de Acumulacion", 40, "@s8"),
               column("Forma de Pago", 50, "@s16"),
               column("Afectar Seguridad Social?", 30, "@s1"),
               column("Respetar fecha de Vencimiento de Contrato", 30, "@n3"),
               column("", 44, "@d6."),
               column("Fecha Contable", 44, "@d6."),
               column("Banco", 40, "@s20"),
               column("Sucursal", 40, "@s20"),
               column("Cuenta Bancaria", 60, "@s20")};
  // The heading spans columns 4 to 6, counted from 1: Retiro, Liquidacion and Ingreso. A column
  // inserted before them shifts these numbers.
  f.groups = {{"Fechas de", 4, 6}};
  return f;
}

ui::Row list_row(const QlqeEntry& e) {
  ui::Row r;
  r.marked = e.MARCA == 1;
  auto add = [&](ui::Value v) { r.cells.push_back(ui::Cell{std::move(v), {}, 0}); };
  // Dates travel as plain numbers and the column's @d6. picture turns them into text.
  auto day = [](rt::Date d) { return ui::Value(static_cast<double>(d)); };
  add(static_cast<double>(e.MARCA));
  add(e.EMPLEADO);
  add(e.NOMBRE);
  add(day(e.F_RETIRO));
  add(day(e.F_LIQ));
  add(day(e.F_INGRESO));
  add(e.ESTADO);
  add(e.MOT_RETIRO);
  add(e.PER_PRO_ULP);
  add(day(e.F_ULP));
  add(e.PER_PRO_ACUM);
  add(e.FORMAPAGO);
  add(e.INDAFECTSS);
  add(static_cast<double>(e.RPTAFCT));
  add(day(e.F_RET_ANT));
  add(day(e.FECHACTABLE));
  add(e.BANCO);
  add(e.SUCURSAL);
  add(e.CTA_BCO);
  return r;
}

// Works on a borrowed list that must outlive the window. The list holds the truth and the control
// only a copy of its rows, so code that changes the list calls ShowList afterwards; a mark clicked
// by the user goes the other way, from the control into the list.
class WinSlcEmp : public frame::WindowFrame {
 public:
  WinSlcEmp(ProgrammingList& list, Variant variant)
      : WindowFrame(variant == Variant::Agreement ? "Klld:WinSlcEmpCNV" : "Klld:WinSlcEmp",
                    variant == Variant::Agreement ? "KLLD075" : "KLLD063",
                    "Empleados A Liquidar Colectivamente"),
        list_(list),
        variant_(variant) {
    ui::Window& w = Window();
    w.add(ControlKind::Sheet, "?SHEET1");
    w.add(ControlKind::Tab, "?TAB1", "Empleados").set_parent("?SHEET1");
    w.add(ControlKind::List, "?LIST1").set_parent("?TAB1").set_format(list_format()).use(row_);
    w.add(ControlKind::Button, "?CAMBIAR", "Cambiar Programacion");
    w.add(ControlKind::Button, "?DESMARCAR", "Desmarcar");
    w.add(ControlKind::Button, "?INVERTIR", "Invertir Marcas");
    w.add(ControlKind::Button, "?MARCADOS", "Procesar Marcados");
    w.add(ControlKind::Button, "?SALIR", "Salir");
    w.add(ControlKind::Button, "?TODOS",
          variant == Variant::Agreement ? "Todos" : "Procesar Todos");
    w.add(ControlKind::Button, "?RETIRAR", "Cancelar Salida");
    AddRunProgress();
    w.add(ControlKind::String, "?GLO:NMBEMP").set_picture("@s40").use(nmbemp_);
    SecuredControls = {"?CAMBIAR", "?DESMARCAR", "?INVERTIR", "?MARCADOS",
                       "?SALIR",   "?TODOS",     "?RETIRAR"};
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(LQD));
    OpenRelation(fw::Relate(LQE));
    OpenRelation(fw::Relate(EMP));
    return fw::Level::Benign;
  }

  // The rows are loaded only once the window has opened; a failed Open is passed on and nothing is
  // shown.
  fw::Level Prepare() override {
    CancelControl = "?SALIR";
    GLO.TREG = 0;
    nmbemp_.clear();
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    ShowList();
    return fw::Level::Benign;
  }

  fw::Level Kill() override {
    // Publishing here also covers marks and changes made since the last run, which Process had no
    // occasion to write.
    publish(list_);
    return WindowFrame::Kill();
  }

  fw::Level TakeFieldEvent() override {
    // The clicked mark is stored at once, since the runs read MARCA from the list and not from the
    // control. The event ends here without redrawing the rows.
    if (Event().kind == ui::EventKind::Marked && Is("?LIST1")) {
      if (list_.get(Event().row)) {
        list_.buf.MARCA = Event().param ? 1 : 0;
        list_.put();
      }
      return fw::Level::Benign;
    }
    return WindowFrame::TakeFieldEvent();
  }

  fw::Level TakeAccepted() override {
    // The base class goes first, and anything but Benign from it stops the button's own action.
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?CAMBIAR")) {
      Update();
      // Fetching the row puts it in list_.buf for change_programming. If there is no such row, as
      // with an empty list, nothing is changed.
      if (list_.get(row_)) change_programming(list_);
      ShowList();
    }
    if (Is("?DESMARCAR") || Is("?INVERTIR")) {
      Update();
      const bool invert = Is("?INVERTIR");
      for (int i = 1, n = list_.records(); i <= n; ++i)
        if (list_.get(i)) {
          // Inverting turns 1 into 0 and any other value into 1; unmarking writes 0 throughout.
          list_.buf.MARCA = invert ? (list_.buf.MARCA == 1 ? 0 : 1) : 0;
          list_.put();
        }
      ShowList();
    }
    if (Is("?MARCADOS")) Process(RunKind::Marked);
    if (Is("?TODOS")) {
      Process(RunKind::All);
      // Only this run closes the window; after the marked rows or a withdrawal it stays open for
      // more work.
      Post(ui::EventKind::CloseWindow);
    }
    if (Is("?RETIRAR")) {
      Update();
      // The question appears only when there is something to withdraw, with No as the default
      // button. With a count of zero the run still starts, and so still renews the log.
      const int n = withdrawable(list_);
      if (n > 0 &&
          ui::message(fmt::format("Se retirarán {} liquidaciones programadas. ¿Continúa?", n),
                      "Cancelar Salida", ui::Icon::Question, ui::Yes | ui::No, ui::No) != ui::Yes)
        return fw::Level::Benign;
      Process(RunKind::Withdrawal);
    }
    return fw::Level::Benign;
  }

 private:
  void ShowList() {
    ui::Control& list = Window()["?LIST1"];
    std::vector<ui::Row> rows;
    for (const QlqeEntry& e : list_.entries()) rows.push_back(list_row(e));
    // Saved before the rows are replaced because row_ is bound to the control. With 5 rows, a
    // previous 3 stays 3 and a previous 7 becomes 1; an empty list gives 0.
    const int keep = row_;
    list.set_rows(std::move(rows));
    row_ = keep >= 1 && keep <= list.row_count() ? keep : (list.row_count() ? 1 : 0);
    list.set_selected(row_);
    Window().display();
  }

  // Shared by the three runs. The callback captures locals by reference, which holds because
  // run_programming calls it before each row while this method is still active.
  void Process(RunKind kind) {
    Update();
    GLO.TREG = 0;
    // Starts at -1 so that the first row draws the window even at 0 percent.
    int shown = -1;
    run_programming(list_, kind, variant_, [&](int position, int rows, const QlqeEntry& row) {
      // Integer division limits the redraws: with 250 rows, positions 1 and 2 give 0 and position
      // 3 gives 1, so the second row is not drawn. The name on screen therefore also changes only
      // when the percentage does.
      const int percent = rows > 0 ? position * 100 / rows : 0;
      nmbemp_ = row.NOMBRE;
      // The window is drawn again as the bar moves, not for every row.
      if (percent == shown) return;
      shown = percent;
      GLO.TREG = percent;
      Window().display();
    });
    GLO.TREG = 0;
    nmbemp_.clear();
    // Written after the run so the mirror holds its results and its new order. The selection is
    // kept by position, so after the sort it may rest on another employee.
    publish(list_);
    ShowList();
  }

  ProgrammingList& list_;
  Variant variant_;
  // Position in the list counted from 1; 0 when there is no row.
  int row_ = 0;
  std::string nmbemp_;
};

// The list lives only as long as this call. It starts from the published mirror, and closing the
// window publishes it again, which is how the changes outlast it.
void open_on_mirror(Variant variant) {
  ProgrammingList list;
  take_published(list);
  WinSlcEmp(list, variant).Run();
}

}  // namespace

// Changes the caller's list in place: marks, edits and run results are there when the window
// closes.
void process_programming(ProgrammingList& list) {
  WinSlcEmp(list, Variant::Programming).Run();
}

void process_agreement_programming(ProgrammingList& list) {
  WinSlcEmp(list, Variant::Agreement).Run();
}

// Also registers the other procedures of the module, so the host needs this one call. The text
// argument the host passes is ignored by both windows.
void register_programming_procedures() {
  register_colectivas_procedures();
  proc::register_procedure("Klld:WinSlcEmp", [](const std::string&) { Klld_WinSlcEmp(); });
  proc::register_procedure("Klld:WinSlcEmpCNV", [](const std::string&) { Klld_WinSlcEmpCNV(); });
}

}  // namespace collective

void Klld_WinSlcEmp() {
  collective::open_on_mirror(collective::Variant::Programming);
}

void Klld_WinSlcEmpCNV() {
  collective::open_on_mirror(collective::Variant::Agreement);
}
