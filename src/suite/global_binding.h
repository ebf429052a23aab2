#pragma once
// A global of the suite or the module shown and edited by a window's control: a text, or a
// number (a date as its day number, shown through the control's picture).
#include <type_traits>

#include "platform/ui/value.h"
#include "suite/global.h"

namespace suite {

inline ui::BindingPtr bind(GlobalText& g) {
  return ui::bind([&g]() -> ui::Value { return g.get(); },
                  [&g](const ui::Value& v) { g = ui::text_of(v); });
}

template <class T>
requires std::is_arithmetic_v<T> ui::BindingPtr bind(Global<T>& g) {
  return ui::bind([&g]() -> ui::Value { return static_cast<double>(g.get()); },
                  [&g](const ui::Value& v) { g = static_cast<T>(ui::number_of(v)); }, true);
}

}  // namespace suite
