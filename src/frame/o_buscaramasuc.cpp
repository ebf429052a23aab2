// O_BUSCARAMASUC: the employee's affiliation to the first social-security service of type
// 'R', left in the ESE buffer (cleared when there is none); its branch is the "Sucursal AMA".
#include <optional>
#include <string>

#include "frame/frame.h"
#include "platform/ui/message.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace frame {

std::optional<std::string> find_ama_service() {
  const std::string statement =
      " SELECT * FROM SER  WHERE  SER.TIPO = " + FNSQLFMT("R") + " ORDER BY SER.SERVICIO";
  if (!SER.sql(statement)) ui::stop(SER.error() + " SER " + SER.driver_error(), statement);
  // The statement already keeps only the services of type 'R': the first row is the one.
  while (SER.next())
    if (SER.TIPO == "R") return SER.SERVICIO.text();
  return std::nullopt;
}

void find_ama_affiliation(const std::optional<std::string>& service) {
  ESE.clear();
  // Without a service the buffer may still hold another one from earlier: no lookup.
  if (!service) return;
  ESE.EMPLEADO = EMP.EMPLEADO;
  ESE.SERVICIO = *service;
  ESE.get_or_clear(ESE.ESELLAVE);
}

}  // namespace frame

void O_BUSCARAMASUC() {
  frame::find_ama_affiliation(frame::find_ama_service());
}
