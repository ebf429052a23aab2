/*
 * Maps the accepted events of toolbar buttons to actions on one browse: the list last selected, or
 * the window's first one until then. Record actions are posted as presses of the browse's own
 * buttons, so they take the same path as a click there, while movements call the browse directly.
 */
#include "platform/framework/toolbar.h"

#include "platform/framework/browse.h"
#include "platform/framework/controls.h"
#include "platform/framework/window_manager.h"

namespace fw {

void ToolbarClass::AddButton(std::string control, Action action) {
  buttons_.push_back({std::move(control), action});
}

bool ToolbarClass::TakeEvent(WindowManager& window, const ui::Event& e) {
  // The list that got the focus last is the one the buttons drive.
  if (e.kind == ui::EventKind::Selected)
    for (BrowseClass* b : window.Browses())
      if (e.on(b->List())) target_ = b;
  if (e.kind != ui::EventKind::Accepted) return false;
  for (const Button& button : buttons_) {
    if (!e.on(button.control)) continue;
    BrowseClass* b = target_ ? target_ : window.Browses().empty() ? nullptr : window.Browses()[0];
    // The button is ours even with no list to drive, so the event counts as handled.
    if (!b) return true;
    auto press = [&](const std::string& c) {
      // An unreachable button is not pressed, so the toolbar cannot start what the browse's own
      // button would not allow at that moment.
      if (Reachable(window.Window(), c)) window.Post(ui::EventKind::Accepted, c);
    };
    switch (button.action) {
      case Action::Insert:
        press(b->InsertControl);
        break;
      case Action::Change:
        press(b->ChangeControl);
        break;
      case Action::Delete:
        press(b->DeleteControl);
        break;
      case Action::View:
        press(b->ViewControl);
        break;
      case Action::Select:
        press(b->SelectControl);
        break;
      case Action::Top:
        b->First();
        break;
      case Action::Bottom:
        b->Last();
        break;
      case Action::PageUp:
        b->PageUp();
        break;
      case Action::PageDown:
        b->PageDown();
        break;
      case Action::Up:
        b->ScrollUp();
        break;
      case Action::Down:
        b->ScrollDown();
        break;
    }
    return true;
  }
  return false;
}

}  // namespace fw
