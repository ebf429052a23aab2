#include "platform/framework/controls.h"

#include <cctype>
#include <string>

namespace fw {

bool Reachable(const ui::Window& window, const ui::Control& control) {
  const ui::Control* x = &control;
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

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace fw
