#pragma once
// One open window of the model as a Qt top-level widget, on the GUI thread. It builds the
// controls' widgets (placed in dialog units when the model gives places, laid out by itself
// otherwise), applies what the procedure changes, and sends what the user does to the
// window's loop as the model's inputs.
#include <QCursor>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/dialog_units.h"
#include "platform/qt/window_link.h"

class QBoxLayout;
class QButtonGroup;
class QGridLayout;
class QTabWidget;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace ui::qtview {

class ListWidget;

class WindowView : public QWidget {
 public:
  WindowView(std::shared_ptr<WindowLink> link, QWidget* parent);
  ~WindowView() override;

  std::uint64_t serial() const { return link_->serial(); }
  int thread() const { return link_->thread(); }
  const std::string& id() const { return link_->id(); }
  const std::shared_ptr<WindowLink>& link() const { return link_; }

  void build(const WindowSnapshot& s);
  void apply(const WindowUpdate& u);
  // The model closed the window.
  void close_by_model();
  void set_wait(bool on);
  int last_apply_ms() const { return last_apply_ms_; }  // how long the last changes took to draw

  // The widget of a control (case-insensitive use-name); null when it has none.
  QWidget* control_widget(std::string_view use) const;

  // From the application's event filter, for widgets inside this window. True: consumed.
  bool key_press(QKeyEvent* e, QWidget* target);
  bool mouse_press(QMouseEvent* e, QWidget* target);
  bool wheel(QWheelEvent* e, QWidget* target);
  void focus_in(QWidget* target, Qt::FocusReason reason);
  void focus_out(QWidget* target, Qt::FocusReason reason);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  struct Item {
    ControlState st;
    bool bound = false;
    QWidget* widget = nullptr;       // the control's widget; null when it has none
    QWidget* box = nullptr;          // what is placed, shown and hidden
    QString model_text;              // text kinds: what the model shows, as the widget shows it
    QTabWidget* sheet = nullptr;     // a tab: its sheet
    int tab_index = -1;              // a tab: its index on the sheet
    QButtonGroup* radios = nullptr;  // an option group
    QWidget* scroll = nullptr;       // an image: the scrolled box it sits in
    int parent = -1;                 // the item it sits on
    bool laid_out = false;           // placed by the layout (what is not stays hidden)
    QString caption;  // buttons, checks, radios, prompts: the text, its accelerator unique
  };
  // Each item's caption from the model's texts (qt_convert unique_accelerators).
  void assign_captions();
  // The item's caption; after a change of a text (not first) the window's are assigned again.
  QString caption_of(Item& it, bool first);

  // window_widgets.cpp: one widget per control and the user's actions on it.
  void make_widgets(QWidget* root);
  QWidget* make_widget(int index, QWidget* root);
  void connect_user(int index);
  void refresh(Item& it, const ControlState& now, const std::set<Prop>& props, bool first);
  void refresh_list(Item& it, const ControlUpdate& u);
  void reveal_selected(const Item& it);
  void refresh_radios(const Item& option);
  void refresh_colours(Item& it);
  void refresh_effective();
  void set_text_widget(Item& it, const QString& text);
  QString widget_text(const Item& it) const;

  // window_layout.cpp: places in dialog units, or a layout of its own.
  bool placed() const;
  void place_all(QWidget* root);
  void arrange(int container, QBoxLayout* out);
  void arrange_container(int index);
  void add_form(QBoxLayout* out, std::vector<std::vector<int>>& rows);
  void add_buttons(QBoxLayout* out, const std::vector<int>& buttons, bool bottom);
  bool size_field(Item& it);  // true: the field takes the row's spare width
  bool stretches(int index) const;
  QRect pixels(const Rect& r, const QSize& natural) const;
  void size_window(const Rect& r);

  // window_input.cpp: what the user does.
  void send(Input in);
  void flush_edit(QWidget* focus, bool accept);
  bool modified(const Item& it) const;
  Item* item_at(QWidget* w);
  int index_of(std::string_view use) const;
  void apply_focus(const std::string& use);
  const std::vector<int>& kids(int container) const;
  void show_window();

  std::shared_ptr<WindowLink> link_;
  DialogUnits du_;
  QWidget* content_ = nullptr;
  std::vector<Item> items_;
  std::map<std::string, int> by_use_;       // upper-cased use-name
  std::vector<std::vector<int>> children_;  // by item; the last entry: the window's own
  std::multiset<std::string> focus_sent_;   // focus moves sent and not yet seen back
  std::string known_focus_;                 // where the model has the focus, as far as we know
  Rect rect_;
  bool absolute_ = false;
  int applying_ = 0;  // the model is being drawn: widget signals are not the user's
  bool closing_ = false;
  bool shown_once_ = false;
  bool waiting_ = false;
  int last_apply_ms_ = 0;
  // Cursors of their own, kept while the wait cursor shows (a widget may go meanwhile).
  std::map<QWidget*, std::pair<QPointer<QWidget>, QCursor>> cursors_;
  QTimer resize_timer_;
};

}  // namespace ui::qtview
