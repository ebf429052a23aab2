#pragma once
// The toolbar: buttons of the window that act on a list (the last one that had the focus,
// or the one set): insert, change, delete, view and select press the list's own buttons
// (so every check on them applies); the moves page and scroll it.
#include <string>
#include <vector>

#include "platform/ui/event.h"

namespace fw {

class BrowseClass;
class WindowManager;

class ToolbarClass {
 public:
  enum class Action {
    Insert,
    Change,
    Delete,
    View,
    Select,
    Top,
    Bottom,
    PageUp,
    PageDown,
    Up,
    Down
  };

  void Init() { buttons_.clear(); }
  void AddButton(std::string control, Action action);
  void SetTarget(BrowseClass* browse) { target_ = browse; }
  BrowseClass* Target() const { return target_; }

  // From the window manager: true when the event was a toolbar button's.
  bool TakeEvent(WindowManager& window, const ui::Event& e);

 private:
  struct Button {
    std::string control;
    Action action;
  };
  std::vector<Button> buttons_;
  BrowseClass* target_ = nullptr;
};

}  // namespace fw
