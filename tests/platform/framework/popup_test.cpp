// The popup menu: items by name, a disabled item cannot be chosen, a mimic item presses its
// button.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/framework/popup.h"
#include "platform/proc/thread.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"

using namespace std::chrono_literals;

namespace {

// Runs a window with a list and two buttons on a procedure thread, driven by the script, and
// returns what happened in order. A double click on the list opens the menu. The loop lasts until
// accept gives no event, which follows the close on ?CLOSE.
std::vector<std::string> run_list(ui::ScriptDisplay& script) {
  std::vector<std::string> got;
  auto procedure = [&] {
    ui::Window w("KLLD052", "Lista");
    ui::Row r;
    r.cells.resize(1);
    r.cells[0].value = std::string("E1");
    w.add(ui::ControlKind::List, "?LIST").set_rows({r});
    w.add(ui::ControlKind::Button, "?DELETE", "&Borrar");
    w.add(ui::ControlKind::Button, "?CLOSE", "Salir");
    w.open();
    while (auto ev = w.accept()) {
      if (ev->is(ui::EventKind::Accepted, "?LIST")) {
        fw::PopupClass menu;
        menu.AddItem("&Insertar");
        menu.AddItem("-");
        menu.AddItem("&Cambiar", "change");
        menu.SetItemEnable("change", false);
        menu.AddItemMimic("&Borrar", "?DELETE", w);
        // The separator does not count: Insertar, Cambiar and Borrar make 3.
        EXPECT_EQ(menu.Items(), 3u);
        // Ask gives the item's name, or its text without the & when it has none, and blank when
        // nothing was chosen. A mimic item returns its button here first; the press itself arrives
        // as an event in a later turn of the loop.
        got.push_back("chose " + menu.Ask());
      } else if (ev->is(ui::EventKind::Accepted, "?DELETE")) {
        got.push_back("pressed ?DELETE");
      } else if (ev->is(ui::EventKind::Accepted, "?CLOSE")) {
        w.close();
      }
    }
  };
  ui::ScopedDisplay on(script);
  EXPECT_TRUE(proc::join(proc::start(procedure), 10s));
  return got;
}

}  // namespace

TEST(Popup, ItemsByNameAndMimicItemsPressTheirButton) {
  ui::ScriptDisplay script;
  script.window("KLLD052")
      .double_click("?LIST", 1)
      .popup("Insertar")
      .double_click("?LIST", 1)
      .popup("&Borrar")
      .press("?CLOSE");
  auto got = run_list(script);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(got, (std::vector<std::string>{"chose Insertar", "chose ?DELETE", "pressed ?DELETE"}));
}

TEST(Popup, ADisabledItemCannotBeChosen) {
  ui::ScriptDisplay script;
  script.window("KLLD052").double_click("?LIST", 1).popup("&Cambiar").press("?CLOSE");
  auto got = run_list(script);
  EXPECT_FALSE(script.ok());  // the display refused the disabled item
  EXPECT_EQ(got, (std::vector<std::string>{"chose "}));
}
