#pragma once
// A text global of the suite or the module shown and edited by a window's control.
#include "platform/ui/value.h"
#include "suite/global.h"

namespace suite {

inline ui::BindingPtr bind(GlobalText& g) {
  return ui::bind([&g]() -> ui::Value { return g.get(); },
                  [&g](const ui::Value& v) { g = ui::text_of(v); });
}

}  // namespace suite
