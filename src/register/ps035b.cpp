// PS035B: the holiday periods of the employee in the thread's EMP buffer, with the balance of
// days of each.
#include <cstdint>

#include "frame/frame.h"
#include "platform/framework/browse.h"
#include "platform/framework/locator.h"
#include "platform/framework/relation_manager.h"
#include "register/details.h"
#include "register/register.h"
#include "suite/tables.h"

namespace register_ {
namespace {

// Lists an employee's holiday records with the days still owed and a word for their state. The
// caller leaves the employee in the thread's EMP buffer, and the list is ranged on that code. For
// each VAC record, Holidays works out two values that the table does not store, and the columns
// bound to them show the result. Relation and table are opened in OpenFiles before the list reads
// them.
struct Holidays : fw::BrowseClass {
  using BrowseClass::BrowseClass;
  double saldo = 0;
  std::string estado;

  void SetQueueRecord() override {
    // The cast drops the fraction toward zero: 15 programmed less 7.5 taken shows 7. More days
    // taken than programmed gives a negative balance, 10 less 12 being -2.
    saldo = static_cast<int32_t>(VAC.DIAS_P.value() - VAC.DIAS_T.value());
    // A text comparison, so a blank state sorts below "3" and leaves the column blank. Both values
    // are set before the base call, which fills the queue row from them.
    estado = VAC.ESTADO.text() >= std::string("3") ? "Tomadas" : " ";
    BrowseClass::SetQueueRecord();
  }
};

class Ps035b : public DetailWindow {
 public:
  Ps035b() : DetailWindow("PS035B", "KLLD017", "Vacaciones del Empleado") {
    ui::Window& w = Window();
    w.at({}, {}, 420, 198);
    add_employee_line(w, "@s12", 8);
    w.add(ui::ControlKind::Sheet, "?CurrentTab").at(8, 22, 404, 150);
    w.add(ui::ControlKind::Tab, "?Tab:1", "Por Empleado").set_parent("?CurrentTab");
    w.add(ui::ControlKind::List, "?List").set_parent("?Tab:1").at(14, 40, 392, 126);
    w.add(ui::ControlKind::Button, "?Button6", "Ayuda").at(284, 178, 60, 14);
    w.add(ui::ControlKind::Button, "?Close", "Salir").at(352, 178, 60, 14);
    SecuredControls = {"?Button6", "?Close"};

    Holidays& l = list_;
    l.AddSortOrder(VAC.VACLLAVE);
    l.AddLocator(by_year_);
    l.AddRange(VAC.EMPLEADO, EMP.EMPLEADO);
    auto col = [](const char* heading, int width, const char* picture) {
      return ui::Column{.heading = heading, .width = width, .picture = picture};
    };
    // Years and sequence numbers read whole, without a thousands separator.
    l.AddField(VAC.ANO, col("Año", 24, "@n_4"));
    l.AddField(VAC.CNS, col("Consecutivo", 44, "@n_2"));
    l.AddField(VAC.F_SAL_P, col("Salida", 40, "@d6."));
    l.AddField(VAC.F_REG_P, col("Regreso", 40, "@d6."));
    l.AddField(VAC.F_SAL_R, col("Salida", 40, "@d6."));
    l.AddField(VAC.F_REG_R, col("Regreso", 40, "@d6."));
    l.AddField(VAC.DIAS_P, col("Programados", 44, "@n3"));
    l.AddField(VAC.DIAS_T, col("Tomados", 32, "@n3"));
    l.AddField(l.saldo,
               {.heading = "Saldo", .width = 30, .picture = "@n-14", .align = ui::Align::Right});
    l.AddField(VAC.ESTADO, col("Estado", 26, "@s1"));
    l.AddField(l.estado, col("", 34, "@s8"));
    // Groups go by column position counting from 1: 3 and 4 are the programmed dates, 5 and 6 the
    // real ones, 7 to 9 the days and balance. A column inserted earlier shifts them all.
    l.AddGroup("Fechas Programadas", 3, 4);
    l.AddGroup("Fechas Reales", 5, 6);
    l.AddGroup("Dias", 7, 9);
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(EMP), true);
    fw::Access(VAC).Open();
    return fw::Level::Benign;
  }
  // Pairs with the direct Open of VAC in OpenFiles.
  void CloseFiles() override { fw::Access(VAC).Close(); }

 private:
  Holidays list_{*this, "?List", VAC};
  fw::StepLocatorClass by_year_{VAC.ANO};
};

}  // namespace
}  // namespace register_

void PS035B() {
  register_::Ps035b().Run();
}
