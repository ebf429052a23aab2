// The read-only values of the settlement's detail windows.
#include "register/details.h"

#include "platform/ui/bind_field.h"
#include "suite/tables.h"

namespace register_ {

void add_value(ui::Window& w, const std::string& parent, const std::string& use, db::Field& field,
               const char* picture) {
  ui::Control& c = w.add(ui::ControlKind::String, use).set_picture(picture).use(ui::bind(field));
  if (!parent.empty()) c.set_parent(parent);
}

void add_shown(ui::Window& w, const std::string& parent, const char* label, const std::string& use,
               db::Field& field, const char* picture) {
  ui::Control& p = w.add(ui::ControlKind::Prompt, use + ":PROMPT", label);
  if (!parent.empty()) p.set_parent(parent);
  add_value(w, parent, use, field, picture);
}

void add_employee_line(ui::Window& w, const char* code_picture) {
  add_value(w, {}, "?EMP:EMPLEADO", EMP.EMPLEADO, code_picture);
  add_value(w, {}, "?EMP:APELLIDO", EMP.APELLIDO, "@s25");
  add_value(w, {}, "?EMP:NOMBRE", EMP.NOMBRE, "@s25");
}

}  // namespace register_
