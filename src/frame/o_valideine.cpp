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

namespace frame {

DisabilityRule disability_rule() {
  const std::string kind = rt::cut(
      rt::clip(LEERVSV("Lqe:ValidaINE", 0, "Validar Incapacidades para liquidaciones Definitivas ",
                       "Alfanumerica", "M")),
      4);
  return {rt::upper(kind) == "T"};
}

std::string DisabilityRule::current_condition(std::string_view employee_column,
                                              std::string_view date_expression) const {
  const std::string d(date_expression);
  // A leave without a first day counts from always, as the test on the buffer has it.
  return " EXISTS (SELECT 1 FROM INE" + std::string(every ? "" : ",INC") + " WHERE " +
         (every ? "" : " INE.INCAPC  = INC.INCAPC  AND  INC.ORIGEN  = " + FNSQLFMT("M") + " AND ") +
         " INE.EMPLEADO  = " + std::string(employee_column) + " AND (INE.F_INICIO IS NULL OR " +
         "INE.F_INICIO <= " + d + ") AND INE.F_FINAL >= " + d + ")";
}

}  // namespace frame

std::string O_VALIDEINE(std::string_view mode, std::string_view employee, rt::Date date) {
  const frame::DisabilityRule rule = frame::disability_rule();
  const bool every = rule.every;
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
  return rule.text();
}
