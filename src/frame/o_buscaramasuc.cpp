// O_BUSCARAMASUC: the employee's affiliation to the first social-security service of type
// 'R', left in the ESE buffer (cleared when there is none); its branch is the "Sucursal AMA".
#include <string>

#include "frame/frame.h"
#include "platform/ui/message.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

void O_BUSCARAMASUC() {
  const std::string statement =
      " SELECT * FROM SER  WHERE  SER.TIPO = " + FNSQLFMT("R") + " ORDER BY SER.SERVICIO";
  if (!SER.sql(statement)) ui::stop(SER.error() + " SER " + SER.driver_error(), statement);
  // The statement already keeps only the services of type 'R': the first row is the one.
  bool found = false;
  while (SER.next()) {
    if (SER.TIPO == "R") {
      found = true;
      break;
    }
  }
  ESE.clear();
  // Without a service the buffer may still hold another one from earlier: no lookup.
  if (!found) return;
  ESE.EMPLEADO = EMP.EMPLEADO;
  ESE.SERVICIO = SER.SERVICIO;
  ESE.get_or_clear(ESE.ESELLAVE);
}
