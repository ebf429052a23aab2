#pragma once
// Small helpers over the window model that the framework's classes share.
#include <string_view>

#include "platform/ui/window.h"

namespace fw {

// The control exists and can be used: neither it nor what it sits on is hidden or disabled.
bool Reachable(const ui::Window& window, const ui::Control& control);
bool Reachable(const ui::Window& window, std::string_view control);

}  // namespace fw
