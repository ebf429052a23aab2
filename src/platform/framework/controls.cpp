/*
 * Decides whether a control can be used by climbing its parents by name and then checking the
 * window; a blank or unknown name is unreachable.
 */
#include "platform/framework/controls.h"

#include <string>

namespace fw {

bool Reachable(const ui::Window& window, const ui::Control& control) {
  const ui::Control* x = &control;
  // The limit of 32 levels stops parents that name each other from looping for ever.
  for (int depth = 0; x && depth < 32; ++depth) {
    if (x->hidden() || x->disabled()) return false;
    const std::string parent = x->parent();
    if (parent.empty()) break;
    x = window.find(parent);
  }
  return !window.hidden();
}

bool Reachable(const ui::Window& window, std::string_view control) {
  if (control.empty()) return false;
  const ui::Control* c = window.find(control);
  return c && Reachable(window, *c);
}

}  // namespace fw
