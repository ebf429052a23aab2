/*
 * Fills the scope pair by loading the thread's EMP buffer, so a call with true replaces whatever
 * employee that buffer held before.
 */
#include "shared/scope_employee.h"

#include "platform/rt/text.h"
#include "shared/lqe.h"
#include "suite/tables.h"

namespace shared {

ScopeEmployee scope_employee(bool particular) {
  if (!particular) return {"Todos", "los indicados en liquidacion"};
  EMP.clear();
  EMP.EMPLEADO = LQE.EMPLEADO.text();
  EMP.get_or_clear(EMP.EMPLLAVE);
  return {rt::cut(LQE.EMPLEADO.text(), 20),
          rt::cut(rt::clip(EMP.APELLIDO.text()) + " " + rt::clip(EMP.NOMBRE.text()), 35)};
}

}  // namespace shared
