// KPS035A: the details of the settlement in the thread's LQE buffer: its employee with the
// photo, and the consultations about both.
#include <functional>
#include <string>

#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "settlement/brwlqe.h"
#include "register/details.h"
#include "register/register.h"
#include "suite/siblings/periods.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace register_ {
namespace {

// Drives a window of consultation buttons from one table: the constructor lays out a button per
// row, and TakeAccepted finds the row whose control was accepted and runs its procedure. Ask loads
// the employee of the settlement in LQE into EMP before each display, and Photo reads that buffer,
// so the load has to come first. A row with its own function calls it directly; the others go
// through call_action by name. The period globals are borrowed for one consultation and put back
// afterwards.
struct Consultation {
  const char* control;
  const char* text;
  const char* procedure;  // of the employee-consultation module; null: the module's own
  void (*own)();
};
const Consultation kConsultations[] = {
    {"?Button10", "Detalles Generales", nullptr, pss022c},
    {"?Button11", "Pagos Parciales de Cesantias", "WLCS:EMPCESPAG", nullptr},
    {"?Button3", "Detalles de Cesantias", nullptr, PS035},
    {"?Button4", "Detalles de Vacaciones", nullptr, PS035B},
    {"?Button5", "Saldos de Préstamos", "WLCS:EMPMSPSLD", nullptr},
    {"?Button12", "Novedades", "WLCS:EMPNVNPER", nullptr},
    {"?Button13", "Historia Salarial", "WLCS:EMPHSL", nullptr},
    {"?Button14", "Ausencias", "WLCS:EMPAPE", nullptr},
    {"?Button6", "Saldos de Ahorros", "WLCS:EMPAHESLD", nullptr},
    {"?Button7", "Acumulados de Nómina", nullptr, PS035E},
    {"?Button8", "Asociaciones", "WLCS:EMPASE", nullptr},
    {"?Button9", "Variables del Trabajador", "WLCS:EMPVAR", nullptr},
    {"?Button15", "Embargos", "KLCS:EMPEBE", nullptr},
    {"?Button16", "Incapacidades", "WLCS:EMPINE", nullptr},
};
// The novelties consultation sees the retirement date's period in the period globals.
constexpr const char* kNovelties = "?Button12";

class Kps035a : public DetailWindow {
 public:
  Kps035a() : DetailWindow("KPS035A", "KLLD015", "Detalles de Liquidación") {
    ui::Window& w = Window();
    // The consultations in three columns, the photo on their right, the way out under it.
    w.at({}, {}, 420, 148);
    add_employee_line(w, "@s21", 8);
    w.add(ui::ControlKind::Image, "?IMAGE1").at(332, 8, 80, 100);
    int n = 0;
    for (const Consultation& c : kConsultations) {
      // Three buttons to a row, filled left to right in table order. Entry n = 7 (?Button14) gets
      // column 7 % 3 = 1 and row 7 / 3 = 2, so x = 116 and y = 62.
      w.add(ui::ControlKind::Button, c.control, c.text)
          .at(8 + (n % 3) * 108, 26 + (n / 3) * 18, 104, 14);
      ++n;
    }
    w.add(ui::ControlKind::Button, "?Close", "Salir").at(332, 126, 80, 14);
    SecuredControls = {"?Button10", "?Button11", "?Button3",  "?Button4",  "?Button5",
                       "?Button12", "?Button13", "?Button14", "?Button6",  "?Button7",
                       "?Button8",  "?Button9",  "?Close",    "?Button15", "?Button16"};
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(EMP), true);
    // EMV is opened directly and not through OpenRelation, so CloseFiles has to close it itself.
    fw::Access(EMV).Open();
    return fw::Level::Benign;
  }
  void CloseFiles() override { fw::Access(EMV).Close(); }

  fw::Level Ask() override {
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    // When no such employee is on file, the buffer is cleared again and keeps just the code, so
    // nothing of another employee is shown.
    if (!EMP.get(EMP.EMPLLAVE)) {
      EMP.clear();
      EMP.EMPLEADO = LQE.EMPLEADO.text();
    }
    Window()["?IMAGE1"].set_file(Photo());
    Window().display();
    return DetailWindow::Ask();
  }

  fw::Level TakeAccepted() override {
    struct Period {
      std::string ano, mes, prd;
    };
    const bool novelties = Is(kNovelties);
    Period saved;
    if (novelties) {
      // The texts are copied before O_PERIODOS runs, because TakeAccepted assigns them back to GLO
      // once the consultation returns.
      saved = {GLO.ANO.text(), GLO.MES.text(), GLO.PRD.text()};
      O_PERIODOS(LQE.F_RETIRO);
    }
    const fw::Level l = DetailWindow::TakeAccepted();
    for (const Consultation& c : kConsultations) {
      if (!Is(c.control)) continue;
      Update();
      if (c.own)
        c.own();
      else
        call_action(c.procedure);
      Reset();
    }
    if (novelties) {
      GLO.ANO = saved.ano;
      GLO.MES = saved.mes;
      GLO.PRD = saved.prd;
    }
    return l;
  }

 private:
  // Emp:Foto names the employee variable that holds the photo; the user's own setting may
  // keep photos from them.
  static std::string Photo() {
    // The setting is clipped and then cut to 20 characters; a blank one means there is no photo to
    // look for.
    const std::string variable =
        rt::cut(rt::clip(LEERVSV("Emp:Foto", 0, "Foto del empleado", "Alfanumerica", "")), 20);
    if (variable.empty()) return {};
    // The second setting's name is "Emp:Foto" followed by the clipped user code, so it is kept per
    // user. Anything but "S" gives an empty file name.
    if (rt::clip(LEERVSV("Emp:Foto" + rt::clip(GLO.USUARIO.text()), 0,
                         "Verifica si el Usuario puede ver la foto", "Alfanumerica", "S")) != "S")
      return {};
    return employee_photo(EMP.EMPLEADO.text(), variable);
  }
};

}  // namespace
}  // namespace register_

void KPS035A() {
  register_::Kps035a().Run();
}
