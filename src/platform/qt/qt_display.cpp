/*
 * Brings the windows, boxes and clipboard calls of procedure threads to the GUI thread. Procedures
 * queue work on hub, and where they need an answer, ask blocks them until it comes. An open window
 * has a link shared by both sides: changes gather in it and are flushed to its view after a short
 * delay, while the input filter hands the user's events to the view. The mutex guards closed,
 * links and the pending questions; views, waiting and texts are used on the GUI thread without it.
 * After shut_down a question gets its fallback at once.
 */
#include "platform/qt/qt_display.h"

#include "platform/qt/dialog_units.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/proc/thread.h"
#include "platform/qt/boxes.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/text_window.h"
#include "platform/qt/window_view.h"
#include "platform/ui/window.h"

namespace ui {

using qtview::WindowLink;
using qtview::WindowView;

namespace {

// Sends the user's keys, clicks, wheel turns and focus moves inside the model's windows to
// their views before the widgets see them.
class InputFilter : public QObject {
 public:
  explicit InputFilter(std::function<WindowView*(QWidget*)> view_of)
      : view_of_(std::move(view_of)) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        break;
      default:
        return false;
    }
    if (!o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    WindowView* view = view_of_(w->window());
    // Boxes, menus and other windows that are not views keep their events to themselves.
    if (!view) return false;
    switch (e->type()) {
      case QEvent::FocusIn:
        view->focus_in(w, static_cast<QFocusEvent*>(e)->reason());
        // The view is told of focus moves but cannot stop them, while for keys, clicks and the
        // wheel its answer decides whether the widget gets the event.
        return false;
      case QEvent::FocusOut:
        view->focus_out(w, static_cast<QFocusEvent*>(e)->reason());
        return false;
      default:
        break;
    }
    // An event the receiver ignores goes on to its parents: it is looked at once.
    if (e == last_ && last_target_ && w != last_target_ && w->isAncestorOf(last_target_))
      return false;
    // last_ is only compared, never read through, since the event is gone after its delivery. Its
    // address may be used again by a new event, which is why the receiver is compared as well.
    last_ = e;
    last_target_ = w;
    switch (e->type()) {
      case QEvent::KeyPress:
        return view->key_press(static_cast<QKeyEvent*>(e), w);
      case QEvent::MouseButtonPress:
        return view->mouse_press(static_cast<QMouseEvent*>(e), w);
      case QEvent::Wheel:
        return view->wheel(static_cast<QWheelEvent*>(e), w);
      default:
        return false;
    }
  }

 private:
  std::function<WindowView*(QWidget*)> view_of_;
  const QEvent* last_ = nullptr;
  QPointer<QWidget> last_target_;
};

}  // namespace

class QtDisplay::Impl {
 public:
  Impl()
      : filter([this](QWidget* top) -> WindowView* {
          auto* v = dynamic_cast<WindowView*>(top);
          if (!v) return nullptr;
          auto it = views.find(v->serial());
          // A view no longer in the map, as after destroy, gets no more input even while its
          // widget still exists.
          return it != views.end() && it->second == v ? v : nullptr;
        }) {
    qApp->installEventFilter(&filter);
  }
  ~Impl() { qApp->removeEventFilter(&filter); }

  void on_gui(std::function<void()> fn) {
    // Queued calls run in the order they were posted, and those still waiting are dropped when hub
    // is destroyed.
    QMetaObject::invokeMethod(&hub, std::move(fn), Qt::QueuedConnection);
  }

  // The calling procedure waits for the GUI's answer; fallback when the display is shut.
  template <class T>
  T ask(std::function<void(std::function<void(T)>)> show, T fallback) {
    if (QThread::currentThread() == hub.thread()) {
      // The GUI thread asks itself: a loop of its own waits for the answer.
      {
        std::lock_guard lock(mu);
        if (closed) return fallback;
      }
      std::optional<T> got;
      QEventLoop loop;
      show([&](T v) {
        if (got) return;
        got = std::move(v);
        loop.quit();
      });
      // show may answer before it returns, as the clipboard does. A quit() before exec() is lost,
      // so the loop must not be started then.
      if (!got) loop.exec();
      return got.value_or(fallback);
    }
    // Shared, because the box on the GUI thread can still answer after shut_down has released the
    // asker and this function has returned.
    auto promise = std::make_shared<std::promise<T>>();
    auto given = std::make_shared<std::atomic<bool>>(false);
    auto answer = [promise, given](T v) {
      // The first answer counts, whether the user's or the fallback; setting a promise twice would
      // throw.
      if (!given->exchange(true)) promise->set_value(std::move(v));
    };
    std::future<T> future = promise->get_future();
    int id;
    {
      // The test and the entry in pending happen under one lock: either closed is seen here, or
      // shut_down finds the entry and answers it. No asker is left waiting in between.
      std::lock_guard lock(mu);
      if (closed) return fallback;
      id = next_pending++;
      pending[id] = [answer, fallback] { answer(fallback); };
    }
    on_gui([show, answer] { show(answer); });
    // Waits without holding the mutex, so that other procedures can go on asking and changing
    // their windows.
    T v = future.get();
    std::lock_guard lock(mu);
    pending.erase(id);
    return v;
  }

  QWidget* over(std::uint64_t serial) const {
    auto it = views.find(serial);
    // A hidden or missing window gives no parent, and the box is then shown without one.
    if (it == views.end() || !it->second || !it->second->isVisible()) return nullptr;
    return it->second;
  }

  WindowView* view(const std::shared_ptr<WindowLink>& link) const {
    auto it = views.find(link->serial());
    return it != views.end() && it->second && it->second->link() == link ? it->second.data()
                                                                         : nullptr;
  }

  void create(const std::shared_ptr<WindowLink>& link) {
    qtview::WindowSnapshot s;
    if (!link->snapshot(s)) return;
    QWidget* parent = nullptr;
    if (link->over()) {
      auto it = views.find(link->over());
      if (it != views.end() && it->second) parent = it->second;
    }
    auto* v = new WindowView(link, parent);
    // Entered in the map before build, so that lookups made while the widgets are being built
    // already find the view.
    views[link->serial()] = v;
    // A window opened while its thread shows the wait cursor starts out with it.
    if (waiting.count(link->thread())) v->set_wait(true);
    v->build(s);
  }

  void destroy(const std::shared_ptr<WindowLink>& link) {
    if (WindowView* v = view(link)) {
      // Taken out of the map first, so that events caused by the closing no longer reach the view.
      views.erase(link->serial());
      v->close_by_model();
    }
  }

  // Changes are drawn a moment after the first of them, so that a procedure filling a list
  // row by row costs a few redraws, not one per row; the slower the redraws, the longer the
  // moment.
  void flush_soon(const std::shared_ptr<WindowLink>& link) {
    WindowView* v = view(link);
    // Twice the last redraw's time, within limits: 3 ms gives 10, 40 ms gives 80, and 400 ms gives
    // 500.
    int delay = v ? std::clamp(2 * v->last_apply_ms(), 10, 500) : 0;
    QTimer::singleShot(delay, &hub, [this, link] { flush(link); });
  }

  void flush(const std::shared_ptr<WindowLink>& link) {
    qtview::WindowUpdate u;
    // Nothing to take means nothing to draw. Several timers may be running for one link, and a
    // later one may find its changes already drawn.
    if (!link->take(u)) return;
    if (WindowView* v = view(link)) v->apply(u);
  }

  std::shared_ptr<WindowLink> link_of(const Window& w) {
    std::lock_guard lock(mu);
    auto it = links.find(w.serial());
    return it == links.end() ? nullptr : it->second;
  }

  QObject hub;  // lives on the GUI thread: what procedures hand the GUI runs there
  InputFilter filter;

  std::mutex mu;
  bool closed = false;
  std::map<std::uint64_t, std::shared_ptr<WindowLink>> links;  // open windows, by serial
  std::map<int, std::function<void()>> pending;  // boxes waiting: each gives its cautious answer
  int next_pending = 1;

  // The GUI thread only.
  std::map<std::uint64_t, QPointer<WindowView>> views;
  std::set<int> waiting;                 // threads showing the wait cursor
  std::vector<QPointer<QWidget>> texts;  // text windows still open
};

QtDisplay::QtDisplay() : impl_(std::make_unique<Impl>()) {
  // Every window, box and menu in the one font the dialog units come from.
  QApplication::setFont(qtview::window_font());
}

QtDisplay::~QtDisplay() {
  shut_down();
}

// Can be called more than once, and the destructor does so again: the second time the maps are
// empty.
void QtDisplay::shut_down() {
  std::map<int, std::function<void()>> pending;
  {
    std::lock_guard lock(impl_->mu);
    impl_->closed = true;
    impl_->links.clear();
    pending.swap(impl_->pending);
  }
  // Called after the lock is released, since each asker this wakes takes the mutex next.
  for (auto& [id, give_up] : pending) give_up();
  // Widgets may be deleted on the GUI thread alone. From another thread the call ends here, with
  // the questions answered and the views left as they are.
  if (QThread::currentThread() != impl_->hub.thread()) return;
  // Deleting a window also deletes its child windows. Their QPointers turn null, so the test keeps
  // them from being deleted twice.
  for (auto& [serial, v] : impl_->views)
    if (v) delete v.data();
  impl_->views.clear();
  for (auto& t : impl_->texts)
    if (t) delete t.data();
  impl_->texts.clear();
}

void QtDisplay::window_opened(Window& w) {
  std::uint64_t over = 0;
  std::vector<Window*> mine = thread_windows();
  // The window below this one in the thread's own stack becomes its parent. A thread's first
  // window has none, shown by serial 0.
  if (mine.size() >= 2 && mine.back() == &w) over = mine[mine.size() - 2]->serial();
  Impl* impl = impl_.get();
  // The link's callback needs the link itself, which does not exist yet, so it gets this holder to
  // be filled afterwards. The pointer inside is weak, as a strong one would make the link keep
  // itself alive.
  auto self = std::make_shared<std::weak_ptr<WindowLink>>();
  auto link = std::make_shared<WindowLink>(w, over, [impl, self] {
    if (auto l = self->lock()) impl->on_gui([impl, l] { impl->flush_soon(l); });
  });
  *self = link;
  {
    std::lock_guard lock(impl->mu);
    if (impl->closed) return;
    impl->links[w.serial()] = link;
  }
  impl->on_gui([impl, link] { impl->create(link); });
}

void QtDisplay::window_closed(Window& w) {
  std::shared_ptr<WindowLink> link;
  {
    std::lock_guard lock(impl_->mu);
    auto it = impl_->links.find(w.serial());
    if (it == impl_->links.end()) return;
    link = it->second;
    // From here on changed and rejected find no link for the window and do nothing.
    impl_->links.erase(it);
  }
  link->closed();
  Impl* impl = impl_.get();
  // Queued after the create of window_opened, so the view is made before it is taken away, even
  // when a window closes at once.
  impl->on_gui([impl, link] { impl->destroy(link); });
}

void QtDisplay::changed(Window& w, const Change& c) {
  auto link = impl_->link_of(w);
  if (!link) return;
  bool bound = false;
  if (!c.control.empty())
    if (Control* control = w.find(c.control)) bound = control->binding() != nullptr;
  link->changed(c, bound);
}

void QtDisplay::rejected(Window& w, const Input& in, const std::string& /*why*/) {
  // The screen shows something the model did not take: it is drawn again from the model.
  if (in.control.empty()) return;
  if (auto link = impl_->link_of(w))
    if (Control* c = w.find(in.control)) link->resync(c->use());
}

int QtDisplay::message(const MessageRequest& m) {
  Impl* impl = impl_.get();
  return impl->ask<int>(
      [impl, m](std::function<void(int)> done) {
        qtview::show_message(impl->over(m.window), m, std::move(done));
      },
      qtview::cautious_button(m.buttons));
}

StopChoice QtDisplay::stop_box(const StopRequest& s) {
  Impl* impl = impl_.get();
  return impl->ask<StopChoice>(
      [impl, s](std::function<void(StopChoice)> done) {
        // When the display shuts down first, the answer is EndRun, the fallback given below.
        qtview::show_stop(impl->over(s.window), s, std::move(done));
      },
      StopChoice::EndRun);
}

int QtDisplay::popup(const PopupRequest& p) {
  Impl* impl = impl_.get();
  return impl->ask<int>(
      [impl, p](std::function<void(int)> done) {
        qtview::show_popup(impl->over(p.window), p, std::move(done));
      },
      0);
}

bool QtDisplay::select_file(FileRequest& f) {
  Impl* impl = impl_.get();
  // A copy goes to the GUI thread, and f itself is written only here and only when a file was
  // chosen.
  FileRequest request = f;
  auto chosen = impl->ask<std::optional<std::string>>(
      [impl, request](std::function<void(std::optional<std::string>)> done) {
        qtview::show_file(impl->over(request.window), request, std::move(done));
      },
      std::nullopt);
  if (!chosen) return false;
  f.file = *chosen;
  return true;
}

bool QtDisplay::show_text(const TextRequest& t) {
  {
    std::lock_guard lock(impl_->mu);
    if (impl_->closed) return false;
  }
  Impl* impl = impl_.get();
  // Does not wait for the window: true means that it was handed to the GUI.
  impl->on_gui([impl, t] {
    // Entries of windows closed since are cleared whenever a new one opens, so the list does not
    // keep growing.
    std::erase_if(impl->texts, [](const QPointer<QWidget>& w) { return w.isNull(); });
    impl->texts.emplace_back(qtview::show_text_window(t));
  });
  return true;
}

void QtDisplay::set_clipboard(const std::string& text) {
  // The base class gets the text too, whether or not the display is shut; its clipboard() is the
  // fallback of the reading side.
  Display::set_clipboard(text);
  {
    std::lock_guard lock(impl_->mu);
    if (impl_->closed) return;
  }
  impl_->on_gui([text] { QGuiApplication::clipboard()->setText(qtview::qs(text)); });
}

std::string QtDisplay::clipboard() {
  return impl_->ask<std::string>(
      [](std::function<void(std::string)> done) {
        done(qtview::utf8(QGuiApplication::clipboard()->text()));
      },
      Display::clipboard());
}

void QtDisplay::cursor(bool wait) {
  // Read before queueing, because inside the lambda the current thread is the GUI's.
  int thread = proc::thread_number();
  {
    std::lock_guard lock(impl_->mu);
    if (impl_->closed) return;
  }
  Impl* impl = impl_.get();
  impl->on_gui([impl, thread, wait] {
    if (wait)
      impl->waiting.insert(thread);
    else
      impl->waiting.erase(thread);
    // Windows already open change now; waiting lets create do the same for later ones.
    for (auto& [serial, v] : impl->views)
      if (v && v->thread() == thread) v->set_wait(wait);
  });
}

QWidget* QtDisplay::window_widget(std::uint64_t serial) const {
  auto it = impl_->views.find(serial);
  return it == impl_->views.end() ? nullptr : it->second.data();
}

QWidget* QtDisplay::find_window(std::string_view id) const {
  WindowView* found = nullptr;
  QString want = qtview::qs(id);
  for (auto& [serial, v] : impl_->views)
    if (v && QString::fromStdString(v->id()).compare(want, Qt::CaseInsensitive) == 0) found = v;
  return found;
}

QWidget* QtDisplay::control_widget(QWidget* window, std::string_view use) {
  // A null pointer or a widget that is not a view gives null.
  auto* v = dynamic_cast<WindowView*>(window);
  return v ? v->control_widget(use) : nullptr;
}

}  // namespace ui
