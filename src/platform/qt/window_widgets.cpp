// The widget of each kind of control, what the model shows in it, and the user's actions on it.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/qt/list_widget.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/spin_box.h"
#include "platform/qt/window_view.h"
#include "platform/ui/icon.h"

namespace ui::qtview {
namespace {

using K = ControlKind;

// Compares the four parts; a part that is not given equals only another that is not given.
bool same_rect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// A button's icon: a file, or one of the style's standard icons by name. An icon file that is
// not there is known by its name ("subir1.ico" is "subir").
QIcon button_icon(const std::string& icon, QStyle* style) {
  if (icon.empty()) return {};
  QString name = qs(icon);
  // A real file wins over a standard name, so the table is consulted only when the path does not
  // exist.
  if (QFileInfo::exists(name)) return QIcon(name);
  static const std::pair<const char*, QStyle::StandardPixmap> standard[] = {
      {"save", QStyle::SP_DialogSaveButton},
      {"ok", QStyle::SP_DialogOkButton},
      {"cancel", QStyle::SP_DialogCancelButton},
      {"help", QStyle::SP_DialogHelpButton},
      {"close", QStyle::SP_DialogCloseButton},
      {"exit", QStyle::SP_DialogCloseButton},
      {"salir", QStyle::SP_DialogCloseButton},
      {"open", QStyle::SP_DialogOpenButton},
      {"print", QStyle::SP_FileIcon},
      {"delete", QStyle::SP_TrashIcon},
      {"up", QStyle::SP_ArrowUp},
      {"subir", QStyle::SP_ArrowUp},
  };
  const std::string key = ui::icon_key(icon);
  for (auto [n, sp] : standard)
    if (key == n) return style->standardIcon(sp);
  // No match gives a null icon, and the button shows its text alone.
  return {};
}

// Which palette roles carry a control's colours.
struct Roles {
  // fill marks the kinds whose widget does not paint its background by itself, so that a
  // background colour needs auto-fill to be seen.
  std::vector<QPalette::ColorRole> fg, bg;
  bool fill = false;
};

Roles roles(K kind) {
  switch (kind) {
    case K::Entry:
    case K::Text:
    case K::Combo:
    case K::DropList:
    case K::Spin:
    case K::List:
    case K::Tree:
      return {{QPalette::Text}, {QPalette::Base}, false};
    case K::Button:
      return {{QPalette::ButtonText}, {QPalette::Button}, false};
    case K::Progress:
      // A progress bar's text can lie over the empty part and over the filled one, which use
      // different text roles. The background colour goes to the filled part.
      return {{QPalette::Text, QPalette::HighlightedText}, {QPalette::Highlight}, false};
    default:
      return {{QPalette::WindowText}, {QPalette::Window}, true};
  }
}

}  // namespace

// Tabs wait for a second pass because each needs the widget of its sheet, which may come later in
// window order. Radios join their option's button group last, when both exist. The widgets start
// without most of their content, which the first refresh() fills in.
void WindowView::make_widgets(QWidget* root) {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].st.kind != K::Tab) make_widget(static_cast<int>(i), root);
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].st.kind == K::Tab) make_widget(static_cast<int>(i), root);
  for (Item& it : items_)
    if (it.st.kind == K::Radio && it.widget && it.parent >= 0 && items_[it.parent].radios)
      items_[it.parent].radios->addButton(static_cast<QRadioButton*>(it.widget));
}

QWidget* WindowView::make_widget(int index, QWidget* root) {
  Item& it = items_[index];
  const ControlState& s = it.st;
  QWidget* w = nullptr;
  switch (s.kind) {
    case K::Button: {
      auto* b = new QPushButton(root);
      // Leaves the choice of the default button to is_default, which refresh() applies.
      b->setAutoDefault(false);
      w = b;
      break;
    }
    case K::Entry:
      w = new QLineEdit(root);
      break;
    case K::Prompt:
    case K::String: {
      auto* l = new QLabel(root);
      // Without this QLabel guesses the format, and a text that looks like markup would be
      // rendered instead of shown as written.
      l->setTextFormat(Qt::PlainText);
      w = l;
      break;
    }
    case K::Text: {
      auto* t = new QPlainTextEdit(root);
      // The Tab key moves to the next control instead of typing a tab into the text.
      t->setTabChangesFocus(true);
      w = t;
      break;
    }
    case K::Check:
      w = new QCheckBox(root);
      break;
    case K::Radio:
      w = new QRadioButton(root);
      break;
    case K::Option:
    case K::Group: {
      // A titled group draws its frame; an untitled one only holds its controls together.
      QWidget* box = nullptr;
      if (!s.text.empty())
        box = new QGroupBox(root);
      else
        box = new QFrame(root);
      if (s.kind == K::Option) {
        // Owned by the box, so the group goes with it when the content is rebuilt.
        it.radios = new QButtonGroup(box);
        it.radios->setExclusive(true);
      }
      w = box;
      break;
    }
    case K::DropList:
    case K::Combo: {
      auto* c = new QComboBox(root);
      c->setEditable(s.kind == K::Combo);
      // Text typed into a combo is not added to its list: the entries stay the model's.
      c->setInsertPolicy(QComboBox::NoInsert);
      c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
      w = c;
      break;
    }
    case K::Spin:
      w = new SpinBox(root);
      break;
    case K::List:
    case K::Tree:
      w = new ListWidget(s.kind == K::Tree, du_, root);
      break;
    case K::Sheet: {
      auto* t = new QTabWidget(root);
      t->setUsesScrollButtons(true);
      w = t;
      break;
    }
    case K::Tab: {
      // A tab is a page of its sheet; one outside a sheet has no widget.
      if (it.parent < 0 || items_[it.parent].st.kind != K::Sheet || !items_[it.parent].widget)
        return nullptr;
      auto* sheet = static_cast<QTabWidget*>(items_[it.parent].widget);
      auto* page = new QWidget;
      it.sheet = sheet;
      // The sheet takes ownership of the page. Tabs are later hidden with setTabVisible() and not
      // removed, so the index kept here stays right until the next build.
      it.tab_index = sheet->addTab(page, qs(s.text));
      w = page;
      break;
    }
    case K::Image: {
      auto* l = new QLabel(root);
      l->setAlignment(Qt::AlignCenter);
      w = l;
      if (s.fit != ImageFit::Box) {
        // A picture larger than its box is scrolled in it.
        auto* area = new QScrollArea(root);
        // The label grows to fill the area when the picture is smaller, so its centring works; a
        // larger picture brings up the scroll bars.
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setAlignment(Qt::AlignCenter);
        area->setWidget(l);
        area->setObjectName(qs(s.use + ":scroll"));
        it.scroll = area;
      }
      break;
    }
    case K::Progress: {
      auto* p = new QProgressBar(root);
      // A fixed scale of thousandths; refresh() maps the model's low to high range onto it.
      p->setRange(0, 1000);
      w = p;
      break;
    }
    case K::Region:
      w = new QWidget(root);
      break;
  }
  w->setObjectName(qs(s.use));
  w->setProperty("klld_use", qs(s.use));
  it.widget = w;
  // For a scrolled image the label takes the picture, while the area around it is what gets
  // placed, shown and hidden.
  it.box = it.scroll ? it.scroll : w;
  return w;
}

void WindowView::connect_user(int i) {
  Item& it = items_[i];
  QWidget* w = it.widget;
  if (!w) return;
  // Copied, because the handlers outlive this call and items_ is replaced by a rebuild.
  const std::string use = it.st.use;
  // Signals while the model is drawn, or from widgets of an earlier build, are not the user's.
  auto live = [this, i, w] {
    return !applying_ && i < static_cast<int>(items_.size()) && items_[i].widget == w;
  };
  switch (it.st.kind) {
    case K::Button:
      connect(static_cast<QPushButton*>(w), &QPushButton::clicked, w, [=, this] {
        if (!live()) return;
        // The flush comes before the press, so any input it sends reaches the window's loop first
        // and the press finds the edit already delivered.
        flush_edit(nullptr, true);
        send(Input::press(use));
      });
      break;
    case K::Check:
      // clicked is not emitted by setChecked(), so drawing the model's value does not come back as
      // a user action.
      connect(static_cast<QCheckBox*>(w), &QCheckBox::clicked, w, [=, this](bool on) {
        if (!live()) return;
        flush_edit(nullptr, true);
        send(Input::check(use, on));
      });
      break;
    case K::Radio:
      connect(static_cast<QRadioButton*>(w), &QRadioButton::clicked, w, [=, this](bool on) {
        // A click that leaves the button off is not a choice and sends nothing.
        if (!live() || !on) return;
        flush_edit(nullptr, true);
        send(Input::press(use));
      });
      break;
    case K::DropList:
    case K::Combo: {
      auto* c = static_cast<QComboBox*>(w);
      // activated comes only from the user's choice, also when the same entry is chosen again. Qt
      // counts entries from 0 and the model from 1, so index 0 is sent as 1.
      connect(c, &QComboBox::activated, w, [=, this](int n) {
        if (!live()) return;
        // The chosen text is recorded as the model's own, so that it does not look like an edit
        // still to be sent.
        if (items_[i].st.kind == K::Combo) items_[i].model_text = c->currentText();
        send(Input::choose(use, n + 1));
      });
      break;
    }
    case K::Spin:
      // A step sends its text at once. It is recorded as the model's text before it is sent, as
      // with a combo's choice.
      static_cast<SpinBox*>(w)->on_step([=, this](const QString& text) {
        if (!live()) return;
        items_[i].model_text = text;
        send(Input::type(use, utf8(text), true));
      });
      break;
    case K::List:
    case K::Tree: {
      auto* l = static_cast<ListWidget*>(w);
      connect(l, &QTreeWidget::currentItemChanged, w, [=, this](QTreeWidgetItem* now) {
        if (!live()) return;
        int n = l->row_of(now);
        // row_of() gives 0 when there is no row. A row the model already has selected needs no
        // pick.
        if (n == 0 || n == items_[i].st.selected) return;
        flush_edit(nullptr, true);
        send(Input::pick(use, n));
      });
      connect(l, &QTreeWidget::itemChanged, w, [=, this](QTreeWidgetItem* item, int column) {
        // itemChanged fires for changes in other columns too. Qt's column starts at 0 and
        // mark_column() at 1, so a mark column of 3 is column 2 here.
        if (!live() || column + 1 != l->mark_column()) return;
        if (int n = l->row_of(item)) send(Input::mark(use, n, l->marked(n)));
      });
      connect(l, &QTreeWidget::itemDoubleClicked, w, [=, this](QTreeWidgetItem* item) {
        if (!live()) return;
        if (int n = l->row_of(item)) send(Input::activate(use, n));
      });
      // Nodes opened or closed while the model is being drawn stop at live(), so only the user's
      // own are sent.
      connect(l, &QTreeWidget::itemExpanded, w, [=, this](QTreeWidgetItem* item) {
        if (!live()) return;
        if (int n = l->row_of(item)) send(Input::expand(use, n, true));
      });
      connect(l, &QTreeWidget::itemCollapsed, w, [=, this](QTreeWidgetItem* item) {
        if (!live()) return;
        if (int n = l->row_of(item)) send(Input::expand(use, n, false));
      });
      break;
    }
    case K::Sheet:
      connect(static_cast<QTabWidget*>(w), &QTabWidget::currentChanged, w, [=, this](int n) {
        // Tests the widget but not applying_: when the model changes the tab, the placed controls
        // on it must still be shown or hidden. The input further down is sent only for a user's
        // change, and never for the index -1 of a sheet without tabs.
        if (i >= static_cast<int>(items_.size()) || items_[i].widget != w) return;
        if (absolute_) refresh_effective();
        if (!live() || n < 0) return;
        flush_edit(nullptr, true);
        send(Input::choose(use, n + 1));
      });
      break;
    default:
      break;
  }
}

// Writes only when the text differs, because setting the same text again would lose the user's
// cursor, selection and undo history.
void WindowView::set_text_widget(Item& it, const QString& text) {
  switch (it.st.kind) {
    case K::Entry: {
      auto* e = static_cast<QLineEdit*>(it.widget);
      if (e->text() != text) {
        e->setText(text);
        // The cursor at the start makes a text longer than its field show its beginning.
        e->setCursorPosition(0);
      }
      break;
    }
    case K::Text: {
      auto* t = static_cast<QPlainTextEdit*>(it.widget);
      if (t->toPlainText() != text) t->setPlainText(text);
      break;
    }
    case K::Combo: {
      auto* c = static_cast<QComboBox*>(it.widget);
      if (c->currentText() != text) c->setEditText(text);
      break;
    }
    case K::Spin: {
      auto* s = static_cast<SpinBox*>(it.widget);
      if (s->text() != text) s->edit()->setText(text);
      break;
    }
    default:
      break;
  }
  // Recorded even when nothing was written. If the user typed 12 and the model answers 12, the
  // widget is left alone but model_text moves to 12.
  it.model_text = text;
}

// Kinds without editable text return model_text itself, so comparing the two finds no difference.
QString WindowView::widget_text(const Item& it) const {
  switch (it.st.kind) {
    case K::Entry:
      return static_cast<QLineEdit*>(it.widget)->text();
    case K::Text:
      return static_cast<QPlainTextEdit*>(it.widget)->toPlainText();
    case K::Combo:
      return static_cast<QComboBox*>(it.widget)->currentText();
    case K::Spin:
      return static_cast<SpinBox*>(it.widget)->edit()->text();
    default:
      return it.model_text;
  }
}

// Draws a state into the item's widget. The first time everything is drawn; later a field is drawn
// when its value differs from the old state or, for lists of entries and rows, when its property
// is marked.
void WindowView::refresh(Item& it, const ControlState& now, const std::set<Prop>& props,
                         bool first) {
  ControlState old;
  // On the first call now is the item's own state, so moving it to old would empty what is about
  // to be drawn. Later calls store the new state even when the item has no widget.
  if (!first) {
    old = std::move(it.st);
    it.st = now;
  }
  QWidget* w = it.widget;
  if (!w) return;
  auto diff = [&](auto ControlState::*m) { return first || !(old.*m == now.*m); };
  auto has = [&](Prop p) { return first || props.count(p) > 0; };

  // The tip shown is worked out from the whole state, so a new icon or text can change it too.
  if (diff(&ControlState::tip) || diff(&ControlState::icon) || diff(&ControlState::text))
    w->setToolTip(qs(ui::shown_tip(now)));
  if (diff(&ControlState::font_colour) || diff(&ControlState::background)) refresh_colours(it);
  // A window with its own layout leaves geometry to the layout, and the first placement was made
  // by build().
  if (!first && absolute_ && it.st.kind != K::Tab && !same_rect(old.rect, now.rect))
    it.box->setGeometry(pixels(now.rect, it.box->sizeHint()));

  switch (now.kind) {
    case K::Button: {
      auto* b = static_cast<QPushButton*>(w);
      if (diff(&ControlState::text)) b->setText(caption_of(it, first));
      if (diff(&ControlState::is_default)) b->setDefault(now.is_default);
      if (diff(&ControlState::icon)) b->setIcon(button_icon(now.icon, style()));
      break;
    }
    case K::Entry: {
      auto* e = static_cast<QLineEdit*>(w);
      if (diff(&ControlState::picture)) {
        int chars = aligned_picture(now.picture) ? 0 : picture_chars(now.picture);
        // 32767 is QLineEdit's usual limit, used when the picture sets none. The limit must change
        // before the text is written, since QLineEdit cuts a text to the limit in force.
        e->setMaxLength(chars > 0 ? chars : 32767);
        e->setAlignment(number_picture(now.picture) ? Qt::AlignRight | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
      }
      // A new picture alone formats the same value differently, so the text is written again.
      if (diff(&ControlState::screen) || diff(&ControlState::picture))
        set_text_widget(it, screen_text(now.screen, now.picture));
      if (diff(&ControlState::read_only)) e->setReadOnly(now.read_only);
      break;
    }
    case K::Text: {
      if (diff(&ControlState::screen)) set_text_widget(it, qs(now.screen));
      if (diff(&ControlState::read_only))
        static_cast<QPlainTextEdit*>(w)->setReadOnly(now.read_only);
      break;
    }
    case K::Prompt: {
      auto* l = static_cast<QLabel*>(w);
      if (diff(&ControlState::text))
        l->setText(l->buddy() ? caption_of(it, first) : plain(now.text));
      break;
    }
    case K::String: {
      auto* l = static_cast<QLabel*>(w);
      // Set without comparing: bound is not part of the state, so a change from fixed text to a
      // variable would not show up in a diff.
      l->setText(it.bound ? screen_text(now.screen, now.picture) : plain(now.text));
      l->setAlignment(it.bound && number_picture(now.picture) ? Qt::AlignRight | Qt::AlignVCenter
                                                              : Qt::AlignLeft | Qt::AlignVCenter);
      break;
    }
    case K::Check: {
      auto* c = static_cast<QCheckBox*>(w);
      if (diff(&ControlState::text)) c->setText(caption_of(it, first));
      if (diff(&ControlState::checked)) c->setChecked(now.checked);
      break;
    }
    case K::Radio:
      if (diff(&ControlState::text)) static_cast<QRadioButton*>(w)->setText(caption_of(it, first));
      break;
    case K::Option:
    case K::Group:
      if (diff(&ControlState::text))
        if (auto* g = dynamic_cast<QGroupBox*>(w)) g->setTitle(plain(now.text));
      if (now.kind == K::Option && (diff(&ControlState::selected) || has(Prop::Values)))
        refresh_radios(it);
      break;
    case K::DropList:
    case K::Combo: {
      auto* c = static_cast<QComboBox*>(w);
      if (has(Prop::Entries)) {
        // Refilling disturbs the current entry and the edit line, so both are set again below.
        c->clear();
        for (const Entry& e : now.entries) c->addItem(qs(e.text));
      }
      // A selection of 0 becomes index -1, which shows no entry.
      if (has(Prop::Entries) || diff(&ControlState::selected)) c->setCurrentIndex(now.selected - 1);
      // This follows setCurrentIndex(), which puts the entry's text in the edit line and would
      // overwrite the model's text.
      if (now.kind == K::Combo && (has(Prop::Entries) || diff(&ControlState::screen)))
        set_text_widget(it, qs(now.screen));
      break;
    }
    case K::Spin: {
      auto* s = static_cast<SpinBox*>(w);
      s->set_picture(now.picture);
      s->set_range(now.low, now.high, now.step);
      if (number_picture(now.picture)) s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (diff(&ControlState::screen) || diff(&ControlState::picture))
        set_text_widget(it, screen_text(now.screen, now.picture));
      if (diff(&ControlState::read_only)) s->setReadOnly(now.read_only);
      break;
    }
    case K::List:
    case K::Tree: {
      auto* l = static_cast<ListWidget*>(w);
      if (has(Prop::Format)) l->set_format(now.format);
      // A changed row gets here when it was marked along with a property that is not light, such
      // as {Row, Hidden}. The update then has the whole state and no separate rows, so all the
      // rows are set.
      bool rows = has(Prop::Format) || has(Prop::Rows) || has(Prop::Row);
      if (rows) l->set_rows(now.rows);
      if (rows || diff(&ControlState::selected)) {
        // The selection is applied after the rows it refers to, even when its number is unchanged.
        l->select_row(now.selected);
        reveal_selected(it);
      }
      break;
    }
    case K::Sheet: {
      auto* t = static_cast<QTabWidget*>(w);
      // A selection below 1 leaves the current tab as it is.
      if (diff(&ControlState::selected) && now.selected >= 1) t->setCurrentIndex(now.selected - 1);
      break;
    }
    case K::Tab:
      if (diff(&ControlState::text) && it.sheet) it.sheet->setTabText(it.tab_index, qs(now.text));
      break;
    case K::Image: {
      // The picture is loaded again only for a new file or a new size of its box. A change of fit
      // needs no test, because the link turns it into a rebuild.
      if (!diff(&ControlState::file) && (first || same_rect(old.rect, now.rect))) break;
      auto* l = static_cast<QLabel*>(w);
      QPixmap pm(qs(now.file));
      // A file that cannot be loaded leaves an empty framed box, so the place of the picture can
      // still be seen.
      l->setFrameShape(pm.isNull() ? QFrame::StyledPanel : QFrame::NoFrame);
      if (pm.isNull()) {
        l->setPixmap(QPixmap());
        break;
      }
      QSize area = pixels(now.rect, pm.size()).size();
      // In a window with its own layout, an image without both width and height gets an area of 50
      // by 50 dialog units.
      if (!absolute_ && !(now.rect.w && now.rect.h)) area = QSize(du_.x(50), du_.y(50));
      if (now.fit == ImageFit::Own) {
        l->setPixmap(pm);
      } else if (now.fit == ImageFit::Width) {
        // The box's width less room for the bar that scrolls down.
        const int width =
            std::max(1, area.width() - l->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2);
        l->setPixmap(pm.scaledToWidth(width, Qt::SmoothTransformation));
      } else {
        // The whole picture fits inside the area in its own proportions: 400 by 200 in an area of
        // 100 by 100 becomes 100 by 50.
        l->setPixmap(pm.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
      }
      break;
    }
    case K::Progress: {
      auto* p = static_cast<QProgressBar*>(w);
      double span = now.high - now.low;
      // From 10 to 50 with progress at 20, the part is 10 / 40 = 0.25 and the bar stands at 250.
      // An empty or reversed range shows 0, and values outside the range stop at its ends.
      double part = span > 0 ? (now.progress - now.low) / span : 0;
      p->setValue(static_cast<int>(std::clamp(part, 0.0, 1.0) * 1000 + 0.5));
      break;
    }
    case K::Region:
      break;
  }
}

// Applies a light update: the changed rows and the selection are patched into the stored state and
// the widget, without copying the rest of the list.
void WindowView::refresh_list(Item& it, const ControlUpdate& u) {
  auto* l = dynamic_cast<ListWidget*>(it.widget);
  if (!l) return;
  for (const auto& [n, row] : u.rows) {
    // Rows count from 1. A number beyond the rows known here is skipped, as there is no entry to
    // patch.
    if (n < 1 || n > static_cast<int>(it.st.rows.size())) continue;
    it.st.rows[n - 1] = row;
    if (!l->set_row(n, row)) {
      // A node moved to another level: the tree is read and built again.
      link_->resync(it.st.use);
      // The selection is left for the full update that resync() asked for, which sets it after the
      // rows.
      return;
    }
  }
  it.st.selected = u.selected;
  // A row the user picked is already current when the model reports it back, so it is not selected
  // again.
  if (l->current_row() != u.selected) {
    l->select_row(u.selected);
    reveal_selected(it);
  }
}

void WindowView::reveal_selected(const Item& it) {
  // The tree opens the nodes above its selected row to show it, as tree controls do; the
  // model is told, so that the row it shows can be chosen.
  if (it.st.kind != K::Tree) return;
  const std::vector<Row>& rows = it.st.rows;
  const int n = it.st.selected;
  if (n < 1 || n > static_cast<int>(rows.size())) return;
  // The size of level is the depth and a negative sign means a closed node; 0 counts as depth 1.
  auto level = [&](int r) { return std::max(1, std::abs(rows[r - 1].level)); };
  std::vector<int> closed;
  // Going up, the nearest row with a smaller level is the parent, and the walk ends at level 1.
  // With levels -1, -2, 3, 3 and row 4 selected, row 3 is passed over as a sibling, then rows 2
  // and 1 are collected as closed.
  for (int r = n - 1, below = level(n); r >= 1 && below > 1; --r) {
    if (level(r) >= below) continue;
    below = level(r);
    if (rows[r - 1].level < 0) closed.push_back(r);
  }
  // Sent from the outermost node inwards, row 1 before row 2 in that case, so a node is opened
  // after the one that holds it. These go out directly, even while applying_ is up.
  for (auto r = closed.rbegin(); r != closed.rend(); ++r) send(Input::expand(it.st.use, *r, true));
}

void WindowView::refresh_radios(const Item& option) {
  if (!option.radios) return;
  // option must be an element of items_ and not a copy, because its index comes from its address.
  int index = static_cast<int>(&option - items_.data());
  int n = 0;
  // An exclusive group does not let its checked button be cleared, so a selection of 0 could not
  // be shown without lifting the rule for the loop.
  option.radios->setExclusive(false);
  for (int k : kids(index)) {
    const Item& r = items_[k];
    if (r.st.kind != K::Radio) continue;
    // Only radios are counted: with a prompt and two radios on the option, a selection of 2 checks
    // the second radio, the third child.
    ++n;
    if (r.widget) static_cast<QRadioButton*>(r.widget)->setChecked(n == option.st.selected);
  }
  option.radios->setExclusive(true);
}

void WindowView::refresh_colours(Item& it) {
  QWidget* w = it.widget;
  // Starting from the application's palette and not the widget's own drops earlier colours, so a
  // colour the model takes away returns to the default.
  QPalette pal = QApplication::palette(w);
  auto fg = colour(it.st.font_colour), bg = colour(it.st.background);
  Roles r = roles(it.st.kind);
  if (fg)
    for (auto role : r.fg) pal.setColor(role, *fg);
  if (bg)
    for (auto role : r.bg) pal.setColor(role, *bg);
  w->setPalette(pal);
  // Filled only when a background is given; otherwise what lies behind the widget shows through.
  if (r.fill) w->setAutoFillBackground(bg.has_value());
}

void WindowView::refresh_effective() {
  const int n = static_cast<int>(items_.size());
  // -1 means not worked out yet. Parents are evaluated on demand and kept, so the order of the
  // items does not matter and a shared parent is worked out once.
  std::vector<signed char> vis(n, -1), en(n, -1);
  // What a person can see and use: a control on a hidden or disabled one is too; placed
  // controls on a tab show only while their tab is the sheet's current one.
  std::function<void(int)> eval = [&](int i) {
    if (vis[i] >= 0) return;
    vis[i] = en[i] = 1;  // a parent chain that loops ends here
    const Item& it = items_[i];
    bool v = !it.st.hidden, e = !it.st.disabled;
    if (int p = it.parent; p >= 0) {
      eval(p);
      v = v && vis[p];
      e = e && en[p];
      const Item& up = items_[p];
      // Only in placed windows is the sheet's current tab tested here, which is why connect_user()
      // calls this method again when the tab changes.
      if (absolute_ && up.st.kind == K::Tab && up.sheet)
        v = v && up.sheet->currentIndex() == up.tab_index;
    }
    vis[i] = v;
    en[i] = e;
  };
  for (int i = 0; i < n; ++i) eval(i);
  for (int i = 0; i < n; ++i) {
    Item& it = items_[i];
    if (!it.widget) continue;
    if (it.st.kind == K::Tab) {
      if (!it.sheet) continue;
      // The tab takes its own flags and not the combined ones: a hidden or disabled sheet already
      // covers its tabs through its own box.
      it.sheet->setTabVisible(it.tab_index, !it.st.hidden);
      it.sheet->setTabEnabled(it.tab_index, !it.st.disabled);
      continue;
    }
    it.box->setEnabled(en[i]);
    // An item the layout left out was hidden by build(), and showing it here would put it on the
    // window without a place.
    if (it.laid_out) it.box->setVisible(vis[i]);
  }
}

}  // namespace ui::qtview
