#pragma once
// A popup menu: items with names, some disabled, some pressing a button of the window.
//
//   fw::PopupClass menu;
//   menu.AddItem("&Insertar", "insert");
//   menu.AddItem("-");
//   menu.AddItemMimic("&Borrar", "?DELETE", window);   // choosing it presses ?DELETE
//   std::string chosen = menu.Ask();                   // "" when nothing was chosen
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Window;
}

namespace fw {

class PopupClass {
 public:
  void Init() { items_.clear(); }
  void Kill() { items_.clear(); }

  // An item ("-" is a separator). Its name, to refer to it later, is the text without '&'
  // unless given. Returns the name.
  std::string AddItem(std::string text, std::string name = {});
  // An item that presses the button (its name is the button's use-name).
  std::string AddItemMimic(std::string text, std::string button, ui::Window& window);
  void SetItemEnable(std::string_view name, bool on);
  bool ItemEnabled(std::string_view name) const;
  size_t Items() const;  // separators not counted

  // Shows the menu on the calling thread's display: the name of the item chosen (a mimic
  // item's button is pressed first), blank when none.
  std::string Ask();

 private:
  struct Item {
    std::string text;
    std::string name;
    bool enabled = true;
    bool separator = false;
    std::string button;
    ui::Window* window = nullptr;
  };
  std::vector<Item> items_;
};

}  // namespace fw
