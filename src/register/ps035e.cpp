// PS035E: the accumulated payroll values of the employee in the thread's EMP buffer, of one
// concept when the user picks one, with the totals of the rows shown.
#include <string>

#include "frame/frame.h"
#include "platform/framework/browse.h"
#include "platform/framework/locator.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "register/details.h"
#include "register/register.h"
#include "settlement/brwlqe.h"
#include "suite/siblings/self_service.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace register_ {

// Shows an employee's accumulated payroll rows with totals of hours and value, optionally narrowed
// to one concept. The filter text is built from the employee code, the self-service conditions and
// the picked concept, and apply() hands it to the list. Rows that pass it are checked one by one
// against the user's concept rights, and the totals are summed by walking the list. Picking a
// concept stores its code, then rebuilds the filter and resets the window. The caller must leave
// the employee in the thread's EMP buffer.
std::string accumulation_filter(std::string_view employee, std::string_view acu_condition,
                                std::string_view emp_condition, std::string_view concept_code) {
  std::string filter = " EMPLEADO = " + FNSQLFMT(employee);
  // The parentheses keep an OR inside the condition. Without them, employee AND a OR b would also
  // let in rows of other employees that meet b.
  if (!rt::clip(acu_condition).empty()) filter += " AND (" + rt::clip(acu_condition) + ")";
  // This condition is written on EMP columns, which the ACU rows lack, so it goes through a
  // subselect that keeps the row when its employee is among those found.
  if (!rt::clip(emp_condition).empty())
    filter +=
        " AND  EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP  WHERE (" + rt::clip(emp_condition) + ") )";
  // A blank concept adds no clause, and the rows of all concepts stay in.
  if (!rt::clip(concept_code).empty()) filter += " AND  CONCEPTO = " + FNSQLFMT(concept_code);
  return filter;
}

namespace {

// Ties the SetProcedure entry to the Run call in pick_concept; both must use the same number.
constexpr int kConcepts = 1;

struct Accumulations : fw::BrowseClass {
  using BrowseClass::BrowseClass;
  // The window's total controls are bound to these two members, so they must live as long as the
  // window.
  double tot_horas = 0;
  double tot_valor = 0;

  // The user's concept rights decide which rows are shown and counted.
  fw::RecordCheck ValidateRecord() override {
    // A row the base class already rejects keeps that verdict and skips the rights check.
    if (fw::RecordCheck c = BrowseClass::ValidateRecord(); c != fw::RecordCheck::Ok) return c;
    // Cleared first so that nothing from the previous row's check remains beside the concept set
    // next.
    ZEF.SELFSV.clear();
    ZEF.SELFSV.CONCEPTO = ACU.CONCEPTO.text();
    return O_VERSELFSV(0, 0) == 0 ? fw::RecordCheck::Filtered : fw::RecordCheck::Ok;
  }
  void ResetFromView() override {
    double horas = 0, valor = 0;
    // The sums build up in locals and are stored when Walk succeeds; a failed walk leaves the
    // earlier totals standing instead of partial ones.
    if (Walk([&] {
          horas += ACU.HORAS.value();
          valor += ACU.VALOR.value();
        })) {
      tot_horas = horas;
      tot_valor = valor;
    }
    BrowseClass::ResetFromView();
  }
};

class Ps035e : public DetailWindow {
 public:
  Ps035e() : DetailWindow("PS035E", "KLLD018", "Acumulados de Nómina") {
    ui::Window& w = Window();
    w.at({}, {}, 420, 214);
    add_employee_line(w, "@s12", 8);
    w.add(ui::ControlKind::Sheet, "?CurrentTab").at(8, 22, 404, 150);
    w.add(ui::ControlKind::Tab, "?Tab:1", "Por Empleado").set_parent("?CurrentTab");
    w.add(ui::ControlKind::Button, "?Button4", "Seleccionar Concepto")
        .set_parent("?Tab:1")
        .at(14, 40, 90, 14);
    w.add(ui::ControlKind::String, "?LOC:DESCRIPCION")
        .set_parent("?Tab:1")
        .at(110, 42, 120, 10)
        .set_picture("@s20")
        .use(descripcion_);
    w.add(ui::ControlKind::List, "?List").set_parent("?Tab:1").at(14, 58, 392, 108);
    // The sums under their columns, whole and with their sign however large they grow.
    w.add(ui::ControlKind::Prompt, "?TOT_HORAS:PROMPT", "Totales...").at(14, 178, 50, 10);
    w.add(ui::ControlKind::String, "?TOT_HORAS")
        .at(150, 178, 64, 10)
        .set_picture("@n-14.2")
        .use(list_.tot_horas);
    w.add(ui::ControlKind::String, "?TOT_VALOR")
        .at(206, 178, 66, 10)
        .set_picture("@n-16")
        .use(list_.tot_valor);
    w.add(ui::ControlKind::Button, "?Button6", "Ayuda").at(284, 194, 60, 14);
    w.add(ui::ControlKind::Button, "?Close", "Salir").at(352, 194, 60, 14);
    SecuredControls = {"?Button4", "?Button6", "?Close"};
    SetProcedure(kConcepts, std::string("CO2:SLCCPT"));

    Accumulations& l = list_;
    l.AddSortOrder(ACU.ACULLAVE);
    l.AddLocator(by_concept_);
    l.AddRange(ACU.EMPLEADO, EMP.EMPLEADO);
    auto col = [](const char* heading, int width, const char* picture,
                  ui::Align align = ui::Align::Left) {
      return ui::Column{.heading = heading, .width = width, .picture = picture, .align = align};
    };
    l.AddField(ACU.CONCEPTO, col("Concepto", 36, "@s4"));
    // The period reads whole, without a thousands separator.
    l.AddField(ACU.ANO, col("Ano", 24, "@n_4"));
    l.AddField(ACU.MES, col("Mes", 18, "@n02"));
    l.AddField(ACU.PERIODO, col("Prd", 18, "@n02"));
    l.AddField(ACU.F_P_DATE, col("Fecha Liquidación", 60, "@d6."));
    l.AddField(ACU.HORAS, col("Horas", 44, "@n-9.2", ui::Align::Right));
    l.AddField(ACU.VALOR, col("Valor", 56, "@n-11", ui::Align::Right));
    l.AddField(ACU.CLASE_NOM, col("Clase", 24, "@s2"));
    // Columns 2 to 4, counting from 1: year, month and period.
    l.AddGroup("Periodo", 2, 4);
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(ACU), true);
    fw::Access(EMP).Open();
    fw::Access(CPT).Open();
    return fw::Level::Benign;
  }
  void CloseFiles() override {
    fw::Access(EMP).Close();
    fw::Access(CPT).Close();
  }
  fw::Level Init() override {
    if (fw::Level l = DetailWindow::Init(); l != fw::Level::Benign) return l;
    // Runs after the base Init has succeeded. No concept is picked yet, so the first filter covers
    // all of them.
    apply();
    return fw::Level::Benign;
  }

  fw::Level TakeAccepted() override {
    if (fw::Level l = DetailWindow::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?Button4")) pick_concept();
    return fw::Level::Benign;
  }

 private:
  // A cancelled list keeps the concept (or none) shown until then.
  void pick_concept() {
    Update();
    if (Run(kConcepts, fw::SelectRecord) != fw::RequestCompleted) {
      Window().display();
      return;
    }
    // Cut to the 20 characters the control's picture shows. The selection list leaves the chosen
    // record in the CPT buffer, from which both the description and the code are taken.
    descripcion_ = rt::cut(CPT.DESCRIPCION.text(), 20);
    concept_ = CPT.CONCEPTO.text();
    apply();
    // The old position may belong to a row the new filter excludes, so the list starts again from
    // its first row.
    list_.First();
    Window().select("?List");
    Window().display();
  }

  void apply() {
    // The filter is rebuilt whole each time, not extended: picking C1 and then C2 leaves a clause
    // for C2 alone.
    list_.SetFilter(accumulation_filter(EMP.EMPLEADO.text(), self_service_condition("ACU"),
                                        self_service_condition("EMP"), concept_));
    Reset(true);
  }

  Accumulations list_{*this, "?List", ACU};
  fw::StepLocatorClass by_concept_{ACU.CONCEPTO};
  std::string descripcion_;
  // Blank until a concept is picked; goes into the filter as it stands.
  std::string concept_;
};

}  // namespace
}  // namespace register_

void PS035E() {
  register_::Ps035e().Run();
}
