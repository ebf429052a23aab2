// What the user does in a window, sent to the window's loop as the model's inputs. Typed text
// reaches the model when the field is left (accepted) or before anything else is done in the
// window (a key, a press), so that the procedure always sees what is on the screen.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/list_widget.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/window_view.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"

namespace ui::qtview {
namespace {

using K = ControlKind;

bool text_kind(K k) {
  return k == K::Entry || k == K::Text || k == K::Combo || k == K::Spin;
}

bool has(const std::vector<int>& keys, int key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void WindowView::send(Input in) {
  link_->send(std::move(in));
}

WindowView::Item* WindowView::item_at(QWidget* w) {
  for (; w && w != this; w = w->parentWidget()) {
    QVariant use = w->property("klld_use");
    if (!use.isValid()) continue;
    int i = index_of(utf8(use.toString()));
    if (i >= 0 && items_[i].widget == w) return &items_[i];
  }
  return nullptr;
}

bool WindowView::modified(const Item& it) const {
  return it.widget && text_kind(it.st.kind) && !it.st.read_only && widget_text(it) != it.model_text;
}

void WindowView::flush_edit(QWidget* focus, bool accept) {
  if (!focus) focus = QApplication::focusWidget();
  Item* it = item_at(focus);
  if (!it || !modified(*it)) return;
  QString text = widget_text(*it);
  it->model_text = text;
  send(Input::type(it->st.use, utf8(text), accept));
}

void WindowView::apply_focus(const std::string& use) {
  if (use.empty()) return;
  // A move the user made comes back from the model: the focus is there already or further.
  auto sent = focus_sent_.find(upper(use));
  if (sent != focus_sent_.end()) {
    focus_sent_.erase(sent);
    return;
  }
  known_focus_ = upper(use);
  int i = index_of(use);
  if (i < 0 || !items_[i].widget) return;
  QWidget* w = items_[i].widget;
  if (w->focusPolicy() == Qt::NoFocus || w->hasFocus()) return;
  ++applying_;
  w->setFocus(Qt::OtherFocusReason);
  --applying_;
}

void WindowView::focus_in(QWidget* target, Qt::FocusReason /*reason*/) {
  if (applying_ || closing_) return;
  Item* it = item_at(target);
  // The focus coming back to where it was (the window active again, a popup closed) is no move.
  if (!it || upper(it->st.use) == known_focus_) return;
  known_focus_ = upper(it->st.use);
  focus_sent_.insert(known_focus_);
  send(Input::focus(it->st.use));
}

void WindowView::focus_out(QWidget* target, Qt::FocusReason reason) {
  if (applying_ || closing_) return;
  // Another window or a popup took the focus for a while: the field is not left.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  flush_edit(target, true);
}

bool WindowView::key_press(QKeyEvent* e, QWidget* target) {
  int code = key_code(*e);
  if (code == 0 || closing_) return false;
  Item* it = item_at(target);
  std::string use = it ? it->st.use : std::string();

  // Alerted keys and the buttons' hot keys go to the procedure before the widget sees them.
  bool alerted = it && has(it->st.alerts, code);
  if (!alerted) link_->read([&](Window& w) { alerted = has(w.alerts(), code); });
  bool hot = false;
  for (const Item& b : items_)
    if (b.st.kind == K::Button && b.st.key == code && b.widget && b.widget->isEnabled() &&
        b.widget->isVisibleTo(this))
      hot = true;
  if (alerted || hot) {
    flush_edit(target, false);
    send(Input::press_key(code, use));
    return true;
  }

  int base = code & 0xFFFF;
  bool plain_key = (code & (key::Ctrl | key::Alt)) == 0;
  if (base == key::Enter && plain_key) {
    if (it && it->st.kind == K::Text) return false;  // a new line
    if (it && it->st.kind == K::Button) {
      send(Input::press(use));
      return true;
    }
    flush_edit(target, false);
    send(Input::press_key(key::Enter, use));
    return true;
  }
  if (code == key::Esc) {
    send(Input::press_key(key::Esc, use));
    return true;
  }
  // The space bar marks a row of a marking list in the model, which shows the mark back.
  if (it && code == key::Space && (it->st.kind == K::List || it->st.kind == K::Tree) &&
      static_cast<ListWidget*>(it->widget)->mark_column() != 0) {
    send(Input::press_key(key::Space, use));
    return true;
  }
  // At the edge of a list the procedure may have more rows to show: it is told.
  if (it && (it->st.kind == K::List || it->st.kind == K::Tree)) {
    auto* l = static_cast<ListWidget*>(it->widget);
    QTreeWidgetItem* cur = l->currentItem();
    bool top = !cur || !l->itemAbove(cur), bottom = !cur || !l->itemBelow(cur);
    EventKind how = EventKind::None;
    if (code == key::Up && top) how = EventKind::ScrollUp;
    if (code == key::Down && bottom) how = EventKind::ScrollDown;
    if (code == key::PgUp && top) how = EventKind::PageUp;
    if (code == key::PgDn && bottom) how = EventKind::PageDown;
    if (code == (key::Ctrl | key::Home)) how = EventKind::ScrollTop;
    if (code == (key::Ctrl | key::End)) how = EventKind::ScrollBottom;
    if (how != EventKind::None) send(Input::scroll_list(use, how));
  }
  return false;
}

bool WindowView::mouse_press(QMouseEvent* e, QWidget* target) {
  if (e->button() != Qt::RightButton || closing_) return false;
  Item* it = item_at(target);
  bool alerted = it && has(it->st.alerts, key::MouseRight);
  if (!alerted) link_->read([&](Window& w) { alerted = has(w.alerts(), key::MouseRight); });
  if (!alerted) return false;
  std::string use = it ? it->st.use : std::string();
  // The row under the mouse becomes the list's selection first, as a left click would.
  if (it && (it->st.kind == K::List || it->st.kind == K::Tree)) {
    auto* l = static_cast<ListWidget*>(it->widget);
    QPoint at = l->viewport()->mapFromGlobal(e->globalPosition().toPoint());
    if (QTreeWidgetItem* row = l->itemAt(at); row && row != l->currentItem())
      l->setCurrentItem(row);
  }
  flush_edit(nullptr, false);
  send(Input::press_key(key::MouseRight, use));
  return true;
}

bool WindowView::wheel(QWheelEvent* e, QWidget* target) {
  Item* it = item_at(target);
  if (!it || (it->st.kind != K::List && it->st.kind != K::Tree) || closing_) return false;
  auto* l = static_cast<ListWidget*>(it->widget);
  QScrollBar* bar = l->verticalScrollBar();
  int dy = e->angleDelta().y();
  if (dy > 0 && bar->value() == bar->minimum())
    send(Input::scroll_list(it->st.use, EventKind::ScrollUp));
  else if (dy < 0 && bar->value() == bar->maximum())
    send(Input::scroll_list(it->st.use, EventKind::ScrollDown));
  return false;
}

}  // namespace ui::qtview
