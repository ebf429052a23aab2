#pragma once
// The window resizer: controls given a strategy keep their distance to the window's edges
// they are anchored to when the window changes size (anchored left and right, a control
// grows with the width; anchored right only, it moves with the right edge; the same
// vertically). Controls without a strategy stay as they are.
#include <map>
#include <string>

#include "platform/ui/window.h"

namespace fw {

class WindowResizeClass {
 public:
  enum Anchor : int { Left = 1, Top = 2, Right = 4, Bottom = 8 };

  // Takes the window's size and its controls' places as they are now.
  void Init(ui::Window& window);
  void SetStrategy(std::string control, int anchors);
  // The window has its new size (Resized): every control with a strategy follows.
  void Resize();
  void Kill() { window_ = nullptr; }

 private:
  struct Place {
    int anchors = Left | Top;
    ui::Rect rect;
  };
  ui::Window* window_ = nullptr;
  int w_ = 0;
  int h_ = 0;
  std::map<std::string, Place> places_;
};

}  // namespace fw
