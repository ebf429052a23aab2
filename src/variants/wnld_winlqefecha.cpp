// wnld:WinLqeFecha, "Consultas de Liquidaciones Entre Fechas": the user gives a range of
// settlement dates and consults, as often as wanted, Wnld:SlsLQEfechas: the headers whose
// settlement date lies in it, in every state.
#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/request.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/global_binding.h"
#include "suite/siblings/calendar.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"
#include "variants/header_pick.h"
#include "variants/variants.h"

namespace variants {
namespace {

using ui::ControlKind;

// Asks for two dates and opens the list of settlements between them. The window and the list share
// no object: the range travels through GLO.F_D and GLO.F_H, which the entries are bound to and
// condition reads when the list opens. Prepare sets both to today, TakeAccepted lets the calendar
// buttons change them and starts the list, and control returns to the same window for another
// range. The list itself is the shared header window, given this file's columns and condition
// through kInRange.
ui::Column left(const char* heading, int width, const char* picture) {
  return {.heading = heading, .width = width, .picture = picture};
}
ui::Column right(const char* heading, int width, const char* picture) {
  return {.heading = heading,
          .width = width,
          .picture = picture,
          .align = ui::Align::Right,
          .heading_align = ui::Align::Center};
}

// The name column is bound to the list's own nombre field, not to a table column, and is refilled
// for each row.
void columns(HeaderRows& l) {
  l.AddField(LQE.EMPLEADO, left("Empleado", 48, "@s12"));
  l.AddField(l.nombre, left("Apellidos         Nombre", 120, "@s35"));
  l.AddField(LQE.F_RETIRO, left("Retiro", 40, "@d6."));
  l.AddField(LQE.F_LIQ, left("Liquidación", 40, "@d6."));
  l.AddField(LQE.F_INGRESO, left("Ingreso", 40, "@d6."));
  l.AddField(LQE.FORMAPAGO, left("Forma de Pago", 64, "@s20"));
  l.AddField(LQE.BANCO, left("Banco", 24, "@s2"));
  l.AddField(LQE.SUCURSAL, left("Sucursal", 32, "@s2"));
  l.AddField(LQE.N_CHEQUE, left("Número del Cheque", 40, "@s8"));
  l.AddField(LQE.TIEMP_SERV, right("Tiempo de Servicio", 40, "@n7"));
  l.AddField(LQE.TIEMP_DSCTO, right("Dias de Ausencia", 40, "@n7"));
  l.AddField(LQE.SAL_BAS_MES, right("Salario Básico Mensual", 52, "@n10"));
  l.AddField(LQE.CES_CON, right("Valor Cesantías Consolidadas", 56, "@n11"));
  l.AddField(LQE.VLR_CES_PAR, right("Valor Cesantías Parciales", 56, "@n11"));
  // The group spans columns 3 to 5 counted from one: Retiro, Liquidación and Ingreso. A column
  // added before them would shift these numbers.
  l.AddGroup("Fechas de", 3, 5);
}

// Nothing checks the range: an empty date or a first date after the last lists nothing.
std::string condition() {
  // Both ends are included: from 1 April to 30 April lists settlements of either day too. With the
  // same date twice, as the window first shows, it lists that single day.
  return " F_LIQ  >= " + range_date(GLO.F_D) + " AND " + " F_LIQ <= " + range_date(GLO.F_H);
}

constexpr HeaderPickKind kInRange{"Wnld:SlsLQEfechas", "KLLD059", columns, condition};

class WinLqeFecha : public frame::WindowFrame {
 public:
  WinLqeFecha()
      : WindowFrame("wnld:WinLqeFecha", "KLLD060", "Consultas de Liquidaciones Entre Fechas") {
    ui::Window& w = Window();
    w.at({}, {}, 238, 76);
    w.add(ControlKind::Sheet, "?SHEET1").at(4, 4, 230, 50);
    w.add(ControlKind::Tab, "?TAB1", "General").set_parent("?SHEET1");
    w.add(ControlKind::String, "?STRING1", "Fechas de Liquidacion")
        .set_parent("?TAB1")
        .at(12, 22, 100, 10);
    w.add(ControlKind::Prompt, "?GLO:F_D:PROMPT", " del :").set_parent("?TAB1").at(12, 36, 24, 10);
    w.add(ControlKind::Entry, "?GLO:F_D")
        .set_parent("?TAB1")
        .at(38, 36, 52, 10)
        .set_picture("@d6.")
        .use(suite::bind(GLO.F_D));
    w.add(ControlKind::Button, "?BUTTON6", "C").set_parent("?TAB1").at(92, 36, 12, 10);
    w.add(ControlKind::Prompt, "?GLO:F_H:PROMPT", "Al :").set_parent("?TAB1").at(112, 36, 18, 10);
    w.add(ControlKind::Entry, "?GLO:F_H")
        .set_parent("?TAB1")
        .at(132, 36, 52, 10)
        .set_picture("@d6.")
        .use(suite::bind(GLO.F_H));
    w.add(ControlKind::Button, "?BUTTON7", "C").set_parent("?TAB1").at(186, 36, 12, 10);
    w.add(ControlKind::Button, "?BUTTON4", "Consultar").at(128, 58, 50, 14);
    w.add(ControlKind::Button, "?CLOSE", "Salir").at(182, 58, 50, 14);
    SecuredControls = {"?glo:f_d", "?Button6", "?glo:f_h", "?Button7", "?Button4", "?Close"};
  }

  fw::Level OpenFiles() override {
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&CPT), static_cast<db::TableAccess*>(&LQD),
          static_cast<db::TableAccess*>(&LQE), static_cast<db::TableAccess*>(&EMP),
          static_cast<db::TableAccess*>(&FPF)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  // Any range already in the globals is overwritten at each opening, before the entries are shown.
  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    GLO.F_D = rt::today();
    GLO.F_H = rt::today();
    return Open();
  }

  fw::Level TakeAccepted() override {
    // The base class goes first here, and a result other than Benign stops the buttons below.
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?BUTTON6") || Is("?BUTTON7")) {
      Update();
      // A reference to the global itself, so the calendar starts from that date and its answer is
      // written back to the same end of the range; display then shows it.
      suite::Global<rt::Date>& bound = Is("?BUTTON6") ? GLO.F_D : GLO.F_H;
      bound = O_CALENDAR(bound);
      Window().display();
    }
    if (Is("?BUTTON4")) {
      // The typed dates must reach the globals before the list builds its condition from them.
      Update();
      // Zero makes this a plain consultation: a select request left over from an earlier call
      // would offer "&Seleccionar" in the list.
      fw::GlobalRequest = 0;
      Wnld_SlsLQEfechas();
      Reset();
    }
    return fw::Level::Benign;
  }
};

}  // namespace
}  // namespace variants

void wnld_WinLqeFecha() {
  variants::WinLqeFecha().Run();
}

// Takes the range from the globals as they stand, so a caller that skips the date window must set
// both first.
int Wnld_SlsLQEfechas() {
  return variants::run_header_pick(variants::kInRange);
}
