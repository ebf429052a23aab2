/*
 * Builds a Qt window from a snapshot and then applies updates to it. build() drops the old
 * content, resolves parents to item indexes, and has the widgets made, placed, filled and
 * connected in that order; apply() refreshes the named items or hands a rebuild to build(). Both
 * raise applying_ while they draw, so the signals they cause are not taken for the user's. User
 * resizes are sent after a pause, and a close request is sent as input while the widget stays
 * until close_by_model().
 */
#include "platform/qt/window_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <cctype>

#include "platform/qt/qt_convert.h"

namespace ui::qtview {
namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Selected counts because a sheet's selection decides which tab is current, and with it which
// placed controls show.
bool affects_visibility(const std::set<Prop>& props) {
  for (Prop p : props)
    if (p == Prop::Hidden || p == Prop::Disabled || p == Prop::Selected) return true;
  return false;
}

}  // namespace

WindowView::WindowView(std::shared_ptr<WindowLink> link, QWidget* parent)
    : QWidget(parent, parent ? Qt::Dialog : Qt::Window),
      link_(std::move(link)),
      du_(QApplication::font()) {
  setObjectName(qs(link_->id()));
  // Closing alone must not destroy the widget; close_by_model() does that with deleteLater().
  setAttribute(Qt::WA_DeleteOnClose, false);
  // A window over another of its thread blocks that one only: other procedures' windows
  // stay usable.
  if (parent) setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Each resize starts the 150 ms again, so a drag sends one size once it pauses. Adding 0.5
  // before the cast rounds to the nearest unit: 80.6 becomes 81.
  resize_timer_.setSingleShot(true);
  resize_timer_.setInterval(150);
  connect(&resize_timer_, &QTimer::timeout, this, [this] {
    send(Input::resize(static_cast<int>(du_.to_x(width()) + 0.5),
                       static_cast<int>(du_.to_y(height()) + 0.5)));
  });
}

WindowView::~WindowView() = default;

// A negative container means the window itself, whose controls are in the extra last entry: with 5
// items, kids(-1) reads children_[5].
const std::vector<int>& WindowView::kids(int container) const {
  return children_[container < 0 ? items_.size() : static_cast<size_t>(container)];
}

int WindowView::index_of(std::string_view use) const {
  auto it = by_use_.find(upper(use));
  return it == by_use_.end() ? -1 : it->second;
}

QWidget* WindowView::control_widget(std::string_view use) const {
  int i = index_of(use);
  return i < 0 ? nullptr : items_[i].widget;
}

void WindowView::assign_captions() {
  std::vector<std::string> texts;
  texts.reserve(items_.size());
  for (const Item& it : items_) {
    const bool captioned = it.st.kind == ControlKind::Button || it.st.kind == ControlKind::Check ||
                           it.st.kind == ControlKind::Radio || it.st.kind == ControlKind::Prompt;
    // The other kinds give an empty text, which keeps the captions at the same indexes as items_.
    texts.push_back(captioned ? it.st.text : std::string());
  }
  const std::vector<QString> captions = unique_accelerators(texts);
  for (size_t i = 0; i < items_.size(); ++i) items_[i].caption = captions[i];
}

QString WindowView::caption_of(Item& it, bool first) {
  if (!first) assign_captions();
  return it.caption;
}

void WindowView::build(const WindowSnapshot& s) {
  ++applying_;
  bool was_visible = isVisible();
  // Signals the old widgets send while they go are not the user's (applying_ is up).
  delete content_;
  // Deleting content_ deleted its child widgets too, so the pointers in items_ are dead until the
  // list is cleared.
  content_ = nullptr;
  items_.clear();
  by_use_.clear();
  children_.clear();
  cursors_.clear();
  focus_sent_.clear();
  known_focus_.clear();

  setWindowTitle(qs(s.caption));
  if (!s.icon.empty()) setWindowIcon(QIcon(qs(s.icon)));
  rect_ = s.rect;
  items_.resize(s.controls.size());
  for (size_t i = 0; i < s.controls.size(); ++i) {
    items_[i].st = s.controls[i];
    items_[i].bound = s.bound[i];
    by_use_[upper(s.controls[i].use)] = static_cast<int>(i);
  }
  children_.resize(items_.size() + 1);
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& it = items_[i];
    // An empty or unknown parent name gives -1, and so does a control that names itself; all of
    // these sit on the window.
    int p = it.st.parent.empty() ? -1 : index_of(it.st.parent);
    if (p == static_cast<int>(i)) p = -1;
    it.parent = p;
    children_[p < 0 ? items_.size() : static_cast<size_t>(p)].push_back(static_cast<int>(i));
  }

  // This goes before the widgets are filled, as a first refresh takes the stored caption without
  // assigning again.
  assign_captions();
  content_ = new QWidget(this);
  layout()->addWidget(content_);
  absolute_ = placed();
  make_widgets(content_);
  if (absolute_) {
    place_all(content_);
  } else {
    auto* v = new QVBoxLayout(content_);
    v->setContentsMargins(du_.x(6), du_.y(4), du_.x(6), du_.y(4));
    v->setSpacing(du_.y(3));
    arrange(-1, v);
  }
  for (Item& it : items_) {
    // What the placement did not mark as laid out stays hidden. Tab pages are left out, since
    // their sheet shows and hides them.
    if (it.widget && !it.laid_out && it.st.kind != ControlKind::Tab) it.box->hide();
    refresh(it, it.st, {}, true);
  }
  // This waits for the whole loop above, because an item's visibility depends on its parents and
  // on the current tab of a sheet.
  refresh_effective();
  for (size_t i = 0; i < items_.size(); ++i) connect_user(static_cast<int>(i));
  content_->show();
  size_window(s.rect);
  // The new widgets have their own cursors, and the kept ones were cleared above, so the wait
  // cursor is set again.
  if (waiting_) set_wait(true);
  if (!s.hidden) {
    if (!was_visible) show_window();
    if (!s.focus.empty()) apply_focus(s.focus);
  } else if (was_visible) {
    hide();
  }
  --applying_;
}

// The place is worked out for the first showing only; later ones leave the window where it is.
// Without both x and y it is centred: a 400 by 300 window in an area of 1024 by 768 at 0,0 goes to
// 311,233. Negative positions become 0.
void WindowView::show_window() {
  if (!shown_once_) {
    shown_once_ = true;
    QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area = over       ? over->frameGeometry()
                 : screen() ? screen()->availableGeometry()
                            : QRect(0, 0, 1024, 768);
    QPoint at;
    if (rect_.x && rect_.y)
      at = area.topLeft() + QPoint(du_.x(*rect_.x), du_.y(*rect_.y));
    else
      at = area.center() - QPoint(width() / 2, height() / 2);
    move(at.x() < 0 ? 0 : at.x(), at.y() < 0 ? 0 : at.y());
  }
  show();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  activateWindow();
}

void WindowView::apply(const WindowUpdate& u) {
  QElapsedTimer took;
  took.start();
  if (u.rebuild) {
    build(*u.rebuild);
    last_apply_ms_ = static_cast<int>(took.elapsed());
    return;
  }
  // Raised after the rebuild branch, as build() keeps its own count.
  ++applying_;
  bool effective = false;
  for (const ControlUpdate& cu : u.controls) {
    int i = index_of(cu.use);
    if (i < 0) continue;
    Item& it = items_[i];
    it.bound = cu.bound;
    if (cu.state)
      refresh(it, *cu.state, cu.props, false);
    else
      refresh_list(it, cu);
    effective |= affects_visibility(cu.props);
  }
  // Once for all the controls, since one hidden parent can change many items.
  if (effective) refresh_effective();
  for (Prop p : u.props) {
    switch (p) {
      case Prop::Caption:
        setWindowTitle(qs(u.caption));
        break;
      case Prop::WindowIcon:
        setWindowIcon(u.icon.empty() ? QIcon() : QIcon(qs(u.icon)));
        break;
      case Prop::WindowRect:
        rect_ = u.rect;
        size_window(u.rect);
        break;
      case Prop::WindowHidden:
        if (u.hidden)
          hide();
        else
          show_window();
        break;
      default:
        break;
    }
  }
  // Focus goes last, when the controls and the window have their new visibility.
  if (u.props.count(Prop::Focus)) apply_focus(u.focus);
  --applying_;
  last_apply_ms_ = static_cast<int>(took.elapsed());
}

void WindowView::close_by_model() {
  // Lets closeEvent() accept from here on instead of asking the procedure.
  closing_ = true;
  resize_timer_.stop();
  // Windows of other threads opened over this one live on: they lose their parent only.
  for (QObject* o : children()) {
    auto* child = dynamic_cast<WindowView*>(o);
    if (!child) continue;
    bool visible = child->isVisible();
    child->setParent(nullptr, Qt::Window);
    if (visible) child->show();
  }
  hide();
  // Deletion waits for the event loop, so calls still running on this widget can finish.
  deleteLater();
}

void WindowView::set_wait(bool on) {
  waiting_ = on;
  if (on) {
    setCursor(Qt::WaitCursor);
    for (QWidget* w : findChildren<QWidget*>()) {
      // Widgets without a cursor of their own inherit the window's. One already kept is skipped,
      // or a second call would store the wait cursor as its own.
      if (!w->testAttribute(Qt::WA_SetCursor) || cursors_.count(w)) continue;
      cursors_[w] = {w, w->cursor()};
      w->setCursor(Qt::WaitCursor);
    }
  } else {
    unsetCursor();
    for (auto& [key, kept] : cursors_)
      if (kept.first) kept.first->setCursor(kept.second);
    cursors_.clear();
  }
}

void WindowView::closeEvent(QCloseEvent* e) {
  if (closing_) {
    e->accept();
    return;
  }
  // The procedure decides: its loop gets CloseWindow and may keep the window open.
  e->ignore();
  send(Input::close());
}

void WindowView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Only resizes that come from the window system count; a size set by the program is not sent
  // back as input.
  if (applying_ || !isVisible() || !e->spontaneous()) return;
  resize_timer_.start();
}

}  // namespace ui::qtview
