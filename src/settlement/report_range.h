#pragma once
// The date range GLO:F_D .. GLO:F_H the report launchers ask for, and its calendar buttons.
#include <string_view>

#include "platform/framework/window_manager.h"

namespace register_ {

// When the event is on one of the two calendar buttons, the window's fields taken and that
// bound picked on the calendar: a start picked after the end moves the end along, the end is
// taken as it comes. False for any other control.
bool take_range_calendar(fw::WindowManager& w, std::string_view start_button,
                         std::string_view end_button);

}  // namespace register_
