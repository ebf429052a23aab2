/*
 * Keeps a list of menu items and turns it into the single menu string that ui::popup shows. Ask
 * maps the number that comes back to an item, posts the press of its button if it has one, and
 * returns its name.
 */
#include "platform/framework/popup.h"

#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

namespace fw {
namespace {

std::string plain(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '&') out += c;
  return out;
}

}  // namespace

std::string PopupClass::AddItem(std::string text, std::string name) {
  Item it;
  it.separator = text == "-";
  // The name is taken before the text is altered below, so it keeps a '|' or a leading '~'.
  it.name = name.empty() ? plain(text) : std::move(name);
  // '|' separates the items of the menu text and '~' marks a disabled one.
  for (char& c : text)
    if (c == '|') c = '/';
  if (!text.empty() && text[0] == '~') text.erase(0, 1);
  it.text = std::move(text);
  items_.push_back(std::move(it));
  return items_.back().name;
}

std::string PopupClass::AddItemMimic(std::string text, std::string button, ui::Window& window) {
  std::string name = AddItem(std::move(text), button);
  items_.back().button = std::move(button);
  // Only the pointer is kept: the window must outlive the item.
  items_.back().window = &window;
  return name;
}

void PopupClass::SetItemEnable(std::string_view name, bool on) {
  // Items sharing a name are all switched, while ItemEnabled answers for the first of them.
  for (Item& it : items_)
    if (!it.separator && rt::same_name(it.name, name)) it.enabled = on;
}

bool PopupClass::ItemEnabled(std::string_view name) const {
  for (const Item& it : items_)
    if (!it.separator && rt::same_name(it.name, name)) return it.enabled;
  return false;
}

size_t PopupClass::Items() const {
  size_t n = 0;
  for (const Item& it : items_) n += it.separator ? 0 : 1;
  return n;
}

std::string PopupClass::Ask() {
  std::string menu;
  std::vector<const Item*> numbered;
  for (const Item& it : items_) {
    if (!menu.empty()) menu += '|';
    if (it.separator) {
      menu += '-';
      continue;
    }
    menu += (it.enabled ? "" : "~") + it.text;
    // Separators get no number: in "A|-|B" the answer 2 means B, which is numbered[1].
    numbered.push_back(&it);
  }
  if (numbered.empty()) return {};
  const int n = ui::popup(menu);
  if (n < 1 || n > static_cast<int>(numbered.size())) return {};
  const Item& chosen = *numbered[n - 1];
  if (!chosen.enabled) return {};
  if (chosen.window && !chosen.button.empty())
    chosen.window->post(ui::EventKind::Accepted, chosen.button);
  return chosen.name;
}

}  // namespace fw
