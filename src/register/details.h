#pragma once
// What the settlement's detail windows share: a read-only value with its label.
#include <string>

#include "frame/frame.h"
#include "platform/db/record.h"
#include "platform/ui/window.h"

namespace register_ {

// A read-only window of the details: "Salir" (?Close) closes it as cancelled.
class DetailWindow : public frame::WindowFrame {
 public:
  using WindowFrame::WindowFrame;
  fw::Level Prepare() override {
    CancelControl = "?Close";
    return Open();
  }
};

// The top line of the employee in the thread's EMP buffer at row y (dialog units): code,
// surnames and names side by side.
void add_employee_line(ui::Window& w, const char* code_picture, int y);
// One value showing two fields joined by a blank ("Juan Carlos Pérez Sánchez", "01 01").
void add_joined(ui::Window& w, const std::string& parent, const char* label, const std::string& use,
                db::Field& first, db::Field& second);

// A label and the field it shows under the picture, read-only, in window order. The value's
// control is `use`, its label `use` + ":PROMPT".
void add_shown(ui::Window& w, const std::string& parent, const char* label, const std::string& use,
               db::Field& field, const char* picture);
// The field's value alone, without a label (a second value on the same line).
void add_value(ui::Window& w, const std::string& parent, const std::string& use, db::Field& field,
               const char* picture);

}  // namespace register_
