// The tip of a button that shows only an icon names the icon's action.
#include <gtest/gtest.h>

#include "platform/ui/icon.h"

namespace {

TEST(IconTip, AButtonWithAnIconAloneGetsTheActionsName) {
  struct Case {
    ui::ControlKind kind;
    const char* text;
    const char* icon;
    const char* tip;
    const char* shown;
  };
  // An icon's name counts without its folder, extension, letter case or final digit: EXIT.ICO in a
  // folder gives "Salir", and flecha2.png gives "Flecha". A tip of the button's own wins. A button
  // with text, a button without an icon and an image get none.
  const Case cases[] = {
      {ui::ControlKind::Button, "", "subir1.ico", "", "Subir"},
      {ui::ControlKind::Button, "", "C:\\Iconos\\EXIT.ICO", "", "Salir"},
      {ui::ControlKind::Button, "", "icon:help", "", "Ayuda"},
      {ui::ControlKind::Button, "", "flecha2.png", "", "Flecha"},
      {ui::ControlKind::Button, "", "exit", "Cerrar el árbol", "Cerrar el árbol"},
      {ui::ControlKind::Button, "&Salir", "exit", "", ""},
      {ui::ControlKind::Button, "", "", "", ""},
      {ui::ControlKind::Image, "", "exit", "", ""},
  };
  for (const Case& c : cases) {
    ui::ControlState s;
    s.kind = c.kind;
    s.text = c.text;
    s.icon = c.icon;
    s.tip = c.tip;
    EXPECT_EQ(ui::shown_tip(s), c.shown) << c.icon << " " << c.text;
  }
}

}  // namespace
