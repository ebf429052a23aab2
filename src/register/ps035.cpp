// PS035: the severance figures of the settlement in the thread's LQE buffer.
#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "register/details.h"
#include "register/register.h"
#include "shared/lqe.h"
#include "shared/value_pictures.h"

namespace register_ {
namespace {

// Shows the severance figures of one settlement in a read-out window with a single Salir button.
// The constructor binds each label to a field of the thread's LQE buffer, so the caller must have
// the header loaded before calling PS035. Nothing here looks a record up or computes a figure; the
// values appear as the buffer holds them. PS035 then builds the window and runs it.
class Ps035 : public DetailWindow {
 public:
  Ps035() : DetailWindow("PS035", "KLLD016", "Detalles- Liquidación de Cesantias") {
    ui::Window& w = Window();
    add_shown(w, {}, "Salario Básico Mensual :", "?LQE:SAL_BAS_MES", LQE.SAL_BAS_MES,
              shared::kAmountPicture);
    add_shown(w, {}, "Tiempo de Servicio :", "?LQE:TIEMP_SERV", LQE.TIEMP_SERV, "@n7");
    add_shown(w, {}, "Dias para el Pago de Cesantías :", "?LQE:DIAS_P_C", LQE.DIAS_P_C, "@n6");
    add_shown(w, {}, "Fecha Antigüedad para Cesantías :", "?LQE:F_ANTG_C", LQE.F_ANTG_C, "@d6.");
    add_shown(w, {}, "Fecha último Pago de Cesantías :", "?LQE:F_ULT_P_C", LQE.F_ULT_P_C, "@d6.");
    add_shown(w, {}, "Porcentaje de Intereses :", "?LQE:POR_INT", LQE.POR_INT, "@n5.2");
    add_shown(w, {}, "Valor Cesantías Consolidadas :", "?LQE:CES_CON", LQE.CES_CON,
              shared::kAmountPicture);
    add_shown(w, {}, "Valor Cesantías Parciales :", "?LQE:VLR_CES_PAR", LQE.VLR_CES_PAR,
              shared::kAmountPicture);
    add_shown(w, {}, "Cesantías a Pagar :", "?LQE:CES_PAGAR", LQE.CES_PAGAR,
              shared::kAmountPicture);
    add_shown(w, {}, "Intereses a Pagar :", "?LQE:INT_PAGAR", LQE.INT_PAGAR,
              shared::kAmountPicture);
    w.add(ui::ControlKind::Button, "?Close", "Salir");
    // The name has to match the button added just above.
    SecuredControls = {"?Close"};
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(LQE));
    return fw::Level::Benign;
  }
};

}  // namespace
}  // namespace register_

// The window is a temporary that lives until Run returns, so nothing carries over from one call to
// the next.
void PS035() {
  register_::Ps035().Run();
}
