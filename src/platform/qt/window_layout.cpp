// Where the controls go: at their places in dialog units when the model gives them, or in a
// layout of the window's own (labelled fields in aligned rows, lists and sheets taking the
// room, buttons in rows to the right, the window's last buttons at its foot).
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/list_widget.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/window_view.h"

namespace ui::qtview {
namespace {

using K = ControlKind;

constexpr int kButtonsPerRow = 7;
constexpr int kRowsPerColumn = 10;  // a longer form shows in two columns
constexpr int kLongField = 30;      // characters

bool placed_kind(K k) {
  return k != K::Tab;
}

}  // namespace

bool WindowView::placed() const {
  int placed = 0, total = 0;
  for (const Item& it : items_) {
    if (!placed_kind(it.st.kind)) continue;
    ++total;
    if (it.st.rect.x && it.st.rect.y) ++placed;
  }
  return placed > 0 && 2 * placed >= total;
}

QRect WindowView::pixels(const Rect& r, const QSize& natural) const {
  return QRect(r.x ? du_.x(*r.x) : 0, r.y ? du_.y(*r.y) : 0, r.w ? du_.x(*r.w) : natural.width(),
               r.h ? du_.y(*r.h) : natural.height());
}

void WindowView::place_all(QWidget* root) {
  QRect bounds;
  QRect last;
  for (Item& it : items_) {
    if (!it.widget || !placed_kind(it.st.kind)) continue;
    QRect g = pixels(it.st.rect, it.box->sizeHint());
    // A control without a place goes under the one before it.
    if (!it.st.rect.x) g.moveLeft(last.isNull() ? du_.x(4) : last.left());
    if (!it.st.rect.y) g.moveTop(last.isNull() ? du_.y(4) : last.bottom() + du_.y(3));
    it.box->setGeometry(g);
    it.laid_out = true;
    last = g;
    bounds |= g;
  }
  // Frames below what sits on them: deeper controls are raised last.
  std::vector<std::pair<int, int>> order;  // (depth, index)
  for (size_t i = 0; i < items_.size(); ++i) {
    int depth = 0;
    for (int p = items_[i].parent; p >= 0 && depth < 32; p = items_[p].parent) ++depth;
    order.emplace_back(depth, static_cast<int>(i));
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto [depth, i] : order)
    if (items_[i].widget && items_[i].st.kind != K::Tab) items_[i].box->raise();
  root->setMinimumSize(bounds.right() + du_.x(4), bounds.bottom() + du_.y(4));
  // A prompt's hot key takes the focus to the control after it.
  for (size_t i = 0; i + 1 < items_.size(); ++i) {
    Item& p = items_[i];
    Item& next = items_[i + 1];
    auto* label = dynamic_cast<QLabel*>(p.widget);
    if (p.st.kind != K::Prompt || !label || !next.widget ||
        next.widget->focusPolicy() == Qt::NoFocus)
      continue;
    label->setBuddy(next.widget);
    label->setText(qs(p.st.text));
  }
}

bool WindowView::stretches(int index) const {
  const Item& it = items_[index];
  switch (it.st.kind) {
    case K::List:
    case K::Tree:
    case K::Text:
      return true;
    case K::Sheet:
    case K::Tab:
    case K::Group:
    case K::Option:
      return std::any_of(kids(index).begin(), kids(index).end(),
                         [this](int k) { return items_[k].widget && stretches(k); });
    default:
      return false;
  }
}

bool WindowView::size_field(Item& it) {
  QWidget* w = it.widget;
  const Rect& r = it.st.rect;
  int cw = static_cast<int>(du_.char_width() + 0.5);
  int width = 0;
  switch (it.st.kind) {
    case K::Entry:
    case K::Spin: {
      int chars = picture_chars(it.st.picture);
      if (chars <= 0) chars = 20;
      chars = std::clamp(chars, 4, 60);
      width = (chars + 1) * cw + 8 + (it.st.kind == K::Spin ? 20 : 0);
      break;
    }
    case K::DropList:
    case K::Combo: {
      QFontMetrics fm(w->font());
      int widest = 6 * cw;
      for (const Entry& e : it.st.entries)
        widest = std::max(widest, fm.horizontalAdvance(qs(e.text)));
      width = widest + 40;
      break;
    }
    case K::Image:
      w->setFixedSize(r.w ? du_.x(*r.w) : du_.x(50), r.h ? du_.y(*r.h) : du_.y(50));
      return false;
    case K::Text:
      w->setMinimumHeight(r.h ? du_.y(*r.h) : du_.y(30));
      if (r.w) w->setMinimumWidth(du_.x(*r.w));
      return false;
    default:
      if (r.w) {
        w->setMinimumWidth(du_.x(*r.w));
      } else if (it.st.kind == K::String) {
        // A shown value takes the room its picture needs, not the width of its first text.
        const int chars = picture_chars(it.st.picture);
        if (chars > 0) w->setMinimumWidth((std::min(chars, 60) + 1) * cw);
      }
      if (r.h) w->setFixedHeight(du_.y(*r.h));
      return false;
  }
  if (r.w) {
    w->setFixedWidth(du_.x(*r.w));
    return false;
  }
  // A field for a long text takes the width the window has, down to a part of its size.
  if (width > kLongField * cw) {
    w->setMinimumWidth(kLongField * cw);
    return true;
  }
  w->setFixedWidth(width);
  return false;
}

void WindowView::arrange_container(int index) {
  Item& it = items_[index];
  if (!it.widget) return;
  if (it.st.kind == K::Sheet) {
    for (int t : kids(index)) {
      Item& tab = items_[t];
      if (tab.st.kind != K::Tab || !tab.widget) continue;
      auto* v = new QVBoxLayout(tab.widget);
      v->setContentsMargins(du_.x(4), du_.y(4), du_.x(4), du_.y(3));
      v->setSpacing(du_.y(3));
      arrange(t, v);
      if (!stretches(t)) v->addStretch(1);
      tab.laid_out = true;
    }
    if (it.st.rect.h) it.widget->setMinimumHeight(du_.y(*it.st.rect.h));
    return;
  }
  if (it.st.kind == K::Group || it.st.kind == K::Option) {
    auto* v = new QVBoxLayout(it.widget);
    bool titled = dynamic_cast<QGroupBox*>(it.widget) != nullptr;
    int m = titled ? du_.x(4) : 0;
    v->setContentsMargins(m, titled ? du_.y(2) : 0, m, titled ? du_.y(3) : 0);
    v->setSpacing(du_.y(2));
    arrange(index, v);
  }
}

void WindowView::arrange(int container, QBoxLayout* out) {
  const std::vector<int>& list = kids(container);
  std::vector<std::vector<int>> rows;  // {label or -1, field or -1, buttons beside it...}
  auto flush = [&] {
    if (!rows.empty()) add_form(out, rows);
    rows.clear();
  };
  auto label = [&](const Item& x) {
    return x.st.kind == K::Prompt || (x.st.kind == K::String && !x.bound);
  };
  auto field = [&](const Item& x) {
    switch (x.st.kind) {
      case K::Entry:
      case K::Spin:
      case K::DropList:
      case K::Combo:
      case K::Check:
      case K::Radio:
      case K::Text:
      case K::Option:
      case K::Progress:
        return true;
      case K::String:
        return x.bound;
      default:
        return false;
    }
  };
  // A check box without a caption leads the row of the field after it, as a label would.
  auto leading = [&](size_t at) {
    const Item& x = items_[list[at]];
    if (x.st.kind != K::Check || !plain(x.st.text).isEmpty() || at + 1 >= list.size()) return false;
    const Item& next = items_[list[at + 1]];
    return next.widget && field(next) && next.st.kind != K::Check;
  };
  // "...", "C": the small buttons that look a field's value up go beside it.
  auto beside = [&](const Item& x) {
    return x.widget && x.st.kind == K::Button && plain(x.st.text).size() <= 3;
  };
  const size_t n = list.size();
  size_t k = 0;
  while (k < n) {
    int i = list[k];
    Item& it = items_[i];
    if (!it.widget || it.st.kind == K::Tab || it.st.kind == K::Region) {
      ++k;
      continue;
    }
    if (label(it) || leading(k)) {
      Item* next = k + 1 < n ? &items_[list[k + 1]] : nullptr;
      // A plain text before a group is a line of its own: the group has its title.
      const bool labels = !(it.st.kind == K::String && next && next->st.kind == K::Option);
      if (next && next->widget && field(*next) && labels) {
        std::vector<int> row{i, list[k + 1]};
        k += 2;
        while (k < n && beside(items_[list[k]])) row.push_back(list[k++]);
        rows.push_back(std::move(row));
        continue;
      }
      if (next && next->widget &&
          (next->st.kind == K::List || next->st.kind == K::Tree || !labels)) {
        flush();
        out->addWidget(it.box);
        it.laid_out = true;
        ++k;
        continue;
      }
      rows.push_back({i, -1});
      ++k;
      continue;
    }
    if (field(it)) {
      std::vector<int> row{-1, i};
      ++k;
      while (k < n && beside(items_[list[k]])) row.push_back(list[k++]);
      rows.push_back(std::move(row));
      continue;
    }
    if (it.st.kind == K::Button) {
      flush();
      std::vector<int> run;
      while (k < n && items_[list[k]].st.kind == K::Button) {
        if (items_[list[k]].widget) run.push_back(list[k]);
        ++k;
      }
      add_buttons(out, run, container < 0 && k == n);
      continue;
    }
    // Lists, sheets, groups, progress bars: across the whole width.
    flush();
    arrange_container(i);
    if (it.st.kind == K::List || it.st.kind == K::Tree) {
      const Rect& r = it.st.rect;
      auto* list = static_cast<ListWidget*>(it.widget);
      list->set_least_rows(5);
      if (r.w) list->setMinimumWidth(du_.x(*r.w));
      if (r.h) list->setMinimumHeight(du_.y(*r.h));
    }
    if (it.st.kind == K::Image) {
      // A picture keeps its size, flush with the labels rather than in the fields' column.
      size_field(it);
      out->addWidget(it.box, 0, Qt::AlignLeft);
    } else {
      out->addWidget(it.box, stretches(i) ? 1 : 0);
    }
    it.laid_out = true;
    ++k;
  }
  flush();
  if (container < 0) {
    bool any = std::any_of(list.begin(), list.end(),
                           [this](int k) { return items_[k].laid_out && stretches(k); });
    bool foot = !list.empty() && items_[list.back()].st.kind == K::Button;
    if (!any && !foot) out->addStretch(1);
  }
}

void WindowView::add_form(QBoxLayout* out, std::vector<std::vector<int>>& rows) {
  const int n = static_cast<int>(rows.size());
  const int columns = n > kRowsPerColumn ? 2 : 1;
  const int per = (n + columns - 1) / columns;
  auto* side = new QHBoxLayout;
  side->setSpacing(du_.x(10));
  bool stretchy = false;
  // A long form shows in two columns, each with its labels aligned.
  for (int c = 0; c < columns; ++c) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(du_.x(4));
    grid->setVerticalSpacing(du_.y(2));
    bool tall_rows = false;
    int line = 0;
    for (int r = c * per; r < std::min(n, (c + 1) * per); ++r, ++line) {
      const std::vector<int>& row = rows[r];
      int label = row[0], field = row[1];
      if (field < 0) {
        grid->addWidget(items_[label].box, line, 0, 1, 2);
        items_[label].laid_out = true;
        continue;
      }
      Item& f = items_[field];
      arrange_container(field);
      const bool wide = size_field(f);
      bool tall = stretches(field);
      if (label >= 0) {
        Item& l = items_[label];
        grid->addWidget(l.box, line, 0, (tall ? Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignLeft);
        l.laid_out = true;
        if (auto* q = dynamic_cast<QLabel*>(l.widget); q && l.st.kind == K::Prompt) {
          q->setBuddy(f.widget);
          q->setText(qs(l.st.text));
        }
      }
      auto* h = new QHBoxLayout;
      h->setSpacing(du_.x(2));
      h->addWidget(f.box, tall || wide ? 1 : 0);
      f.laid_out = true;
      for (size_t b = 2; b < row.size(); ++b) {
        Item& button = items_[row[b]];
        const Rect& br = button.st.rect;
        int width =
            button.widget->fontMetrics().horizontalAdvance(plain(button.st.text)) + du_.x(6);
        button.widget->setFixedWidth(br.w ? du_.x(*br.w) : std::max(width, du_.x(14)));
        h->addWidget(button.box);
        button.laid_out = true;
      }
      if (!tall && !wide) h->addStretch(1);
      grid->addLayout(h, line, 1);
      if (tall) {
        grid->setRowStretch(line, 1);
        tall_rows = true;
      }
    }
    // Rows keep together at the top when the form has room to spare.
    if (!tall_rows) grid->setRowStretch(line, 1);
    stretchy = stretchy || tall_rows;
    grid->setColumnStretch(1, 1);
    side->addLayout(grid, 1);
  }
  out->addLayout(side, stretchy ? 1 : 0);
}

void WindowView::add_buttons(QBoxLayout* out, const std::vector<int>& buttons, bool foot) {
  if (buttons.empty()) return;
  if (foot) {
    bool any = false;
    for (int k : kids(-1)) any = any || (items_[k].laid_out && stretches(k));
    if (!any) out->addStretch(1);
  }
  for (size_t start = 0; start < buttons.size(); start += kButtonsPerRow) {
    auto* h = new QHBoxLayout;
    h->setSpacing(du_.x(3));
    h->addStretch(1);
    for (size_t b = start; b < std::min(buttons.size(), start + kButtonsPerRow); ++b) {
      Item& it = items_[buttons[b]];
      const Rect& r = it.st.rect;
      // A button of an icon only is a small square; one with a caption has the usual width.
      const bool icon_only = plain(it.st.text).isEmpty();
      int width = std::max(it.widget->sizeHint().width(), du_.x(icon_only ? 16 : 45));
      it.widget->setMinimumWidth(r.w ? du_.x(*r.w) : width);
      if (r.h) it.widget->setFixedHeight(du_.y(*r.h));
      h->addWidget(it.box);
      it.laid_out = true;
    }
    out->addLayout(h);
  }
}

void WindowView::size_window(const Rect& r) {
  if (absolute_) {
    QSize least = content_ ? content_->minimumSize() : QSize();
    resize(r.w ? du_.x(*r.w) : least.width(), r.h ? du_.y(*r.h) : least.height());
    return;
  }
  if (layout()) layout()->activate();
  QSize hint = sizeHint().expandedTo(minimumSizeHint());
  int w = r.w ? std::max(du_.x(*r.w), minimumSizeHint().width()) : hint.width();
  int h = r.h ? std::max(du_.y(*r.h), minimumSizeHint().height()) : hint.height();
  if (QScreen* s = screen()) {
    QSize room = s->availableGeometry().size();
    w = std::min(w, std::max(room.width(), minimumSizeHint().width()));
    h = std::min(h, std::max(room.height(), minimumSizeHint().height()));
  }
  resize(w, h);
}

}  // namespace ui::qtview
