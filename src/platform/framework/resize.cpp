/*
 * Remembers the window's size and the controls' places at Init, then works out every later layout
 * from those, not from the current places, so repeated resizing adds up no drift.
 */
#include "platform/framework/resize.h"

namespace fw {

void WindowResizeClass::Init(ui::Window& window) {
  window_ = &window;
  const ui::Rect r = window.rect();
  w_ = r.w.value_or(0);
  h_ = r.h.value_or(0);
  for (auto& [use, place] : places_) {
    if (const ui::Control* c = window.find(use)) place.rect = c->state().rect;
  }
}

void WindowResizeClass::SetStrategy(std::string control, int anchors) {
  Place p;
  p.anchors = anchors;
  // Before Init there is no window to ask, so the place stays empty until Init fills it.
  if (window_)
    if (const ui::Control* c = window_->find(control)) p.rect = c->state().rect;
  places_[std::move(control)] = p;
}

void WindowResizeClass::Resize() {
  if (!window_ || w_ <= 0 || h_ <= 0) return;
  const ui::Rect now = window_->rect();
  // From 200 wide to 260, dw is 60: a control anchored left and right grows from 50 to 110, one
  // anchored right only moves from x 140 to 200.
  const int dw = now.w.value_or(w_) - w_;
  const int dh = now.h.value_or(h_) - h_;
  for (const auto& [use, place] : places_) {
    ui::Control* c = window_->find(use);
    if (!c) continue;
    ui::Rect r = place.rect;
    auto follow = [](std::optional<int>& pos, std::optional<int>& size, bool near, bool far,
                     int d) {
      if (far && near) {
        if (size) *size += d;
      } else if (far) {
        if (pos) *pos += d;
      }
    };
    follow(r.x, r.w, place.anchors & Left, place.anchors & Right, dw);
    follow(r.y, r.h, place.anchors & Top, place.anchors & Bottom, dh);
    c->at(r.x, r.y, r.w, r.h);
  }
}

}  // namespace fw
