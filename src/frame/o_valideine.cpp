// O_VALIDEINE: whether the employee has a disability (by default only a maternity leave)
// current at the date. Mode 'U' warns the user and answers blank; other modes answer a short
// text for the caller to note.
#include <string>

#include "frame/frame.h"
#include "platform/rt/text.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"
#include "platform/ui/message.h"
#include "shared/tables.h"

std::string O_VALIDEINE(std::string_view mode, std::string_view employee, rt::Date date) {
  const std::string kind = rt::cut(
      rt::clip(LEERVSV("Lqe:ValidaINE", 0, "Validar Incapacidades para liquidaciones Definitivas ",
                       "Alfanumerica", "M")),
      4);
  const bool every = rt::upper(kind) == "T";
  std::string statement;
  if (every)
    statement = " SELECT * FROM INE WHERE  INE.EMPLEADO  = " + FNSQLFMT(employee);
  else
    statement = " SELECT * FROM INE,INC WHERE  INE.INCAPC  = INC.INCAPC  AND  INC.ORIGEN  = " +
                FNSQLFMT("M") + " AND " + " INE.EMPLEADO  = " + FNSQLFMT(employee);
  if (!INE.sql(statement)) ui::stop(INE.error() + " " + INE.driver_error(), statement);

  bool current = false;
  while (INE.next()) {
    if (INE.F_INICIO <= date && INE.F_FINAL >= date) {
      current = true;
      break;
    }
  }
  if (!current) return {};
  if (rt::upper(rt::clip(mode)) == "U") {
    ui::message(
        "El empleado " + rt::clip(LQE.EMPLEADO.text()) +
            (every ? " Tiene una Incapacidad Vigente " : " Esta en licencia de Maternidad "),
        " No se debe de Liquidar ", ui::Icon::Hand, ui::Ok);
    return {};
  }
  return every ? "Incapacidad Vigente " : "Incapacidad de Maternidad ";
}
