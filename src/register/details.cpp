// The read-only values of the settlement's detail windows.
#include "register/details.h"

#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "suite/tables.h"

namespace register_ {

// The control is bound to the field itself, not to a copy of its text. An empty parent leaves the
// control directly in the window.
void add_value(ui::Window& w, const std::string& parent, const std::string& use, db::Field& field,
               const char* picture) {
  ui::Control& c = w.add(ui::ControlKind::String, use).set_picture(picture).use(ui::bind(field));
  if (!parent.empty()) c.set_parent(parent);
}

// The label is added before its value because controls follow the order of their creation.
void add_shown(ui::Window& w, const std::string& parent, const char* label, const std::string& use,
               db::Field& field, const char* picture) {
  ui::Control& p = w.add(ui::ControlKind::Prompt, use + ":PROMPT", label);
  if (!parent.empty()) p.set_parent(parent);
  add_value(w, parent, use, field, picture);
}

// The three values leave gaps of 4 units: 8 to 68, 72 to 182 and 186 to 296. The window must be
// wide enough for the last.
void add_employee_line(ui::Window& w, const char* code_picture, int y) {
  w.add(ui::ControlKind::String, "?EMP:EMPLEADO")
      .at(8, y, 60, 10)
      .set_picture(code_picture)
      .use(ui::bind(EMP.EMPLEADO));
  w.add(ui::ControlKind::String, "?EMP:APELLIDO")
      .at(72, y, 110, 10)
      .set_picture("@s25")
      .use(ui::bind(EMP.APELLIDO));
  w.add(ui::ControlKind::String, "?EMP:NOMBRE")
      .at(186, y, 110, 10)
      .set_picture("@s25")
      .use(ui::bind(EMP.NOMBRE));
}

// The binding keeps references to both fields, so they must outlive the window, as the record
// buffers do. Its setter is empty: nothing is written back.
void add_joined(ui::Window& w, const std::string& parent, const char* label, const std::string& use,
                db::Field& first, db::Field& second) {
  w.add(ui::ControlKind::Prompt, use + ":PROMPT", label).set_parent(parent);
  w.add(ui::ControlKind::String, use)
      .set_parent(parent)
      .use(ui::bind(
          [&first, &second]() -> ui::Value {
            // Trailing blanks of each part are dropped before joining: "01  " and "02" give "01
            // 02".
            return rt::clip(first.text()) + " " + rt::clip(second.text());
          },
          [](const ui::Value&) {}, false));
}

}  // namespace register_
