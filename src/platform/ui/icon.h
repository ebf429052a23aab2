#pragma once
// Button icons by name: a file ("subir1.ico") or a standard icon ("exit"), and the action an
// icon stands for, which is the tip of a button that shows the icon alone.
#include <string>
#include <string_view>

#include "platform/ui/control.h"

namespace ui {

// The icon's name as the standard icons know it: lower case, without "icon:", folder,
// extension and trailing digits ("Subir1.ico" -> "subir").
std::string icon_key(std::string_view icon);

// The action's name for an icon ("exit" -> "Salir"); an icon of no known action gives its
// key with a capital ("flecha.ico" -> "Flecha").
std::string icon_action(std::string_view icon);

// The tip a display shows for a control: the window's own, else for a button with an icon
// and no caption the icon's action.
std::string shown_tip(const ControlState& s);

}  // namespace ui
