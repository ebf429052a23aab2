#pragma once
// Binding a control to a field of a record buffer: text fields edit text, every other kind a
// number (dates and times as their day and clock numbers, shown through the control's picture).
// Header-only, so that the window model does not depend on the database layer.
#include "platform/db/record.h"
#include "platform/ui/value.h"

namespace ui {

inline BindingPtr bind(db::Field& f) {
  if (f.is_text())
    return bind([&f]() -> Value { return f.text(); },
                [&f](const Value& v) { f.set_text(text_of(v)); }, false);
  return bind([&f]() -> Value { return f.number(); },
              [&f](const Value& v) { f.set_number(number_of(v)); }, true);
}

}  // namespace ui
