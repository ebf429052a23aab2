/*
 * Shows the model's rows and columns in a tree widget, for flat lists as well as trees. The format
 * comes first, because fill takes pictures, marks and alignments from the stored format_; set_rows
 * then builds all items, and set_row redraws one of them in place. items_ and levels_ run in step,
 * with row n at index n - 1, and each item carries its own number for the way back. Colours for
 * selected rows are kept in the items under roles of their own, which the delegate and drawRow
 * read while painting.
 */
#include "platform/qt/list_widget.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/qt_convert.h"
#include "platform/ui/value.h"

namespace ui::qtview {
namespace {

// Item data roles of this widget. The two colours are stored per cell, the row number in column 0
// alone.
constexpr int kSelectedFg = Qt::UserRole + 1;
constexpr int kSelectedBg = Qt::UserRole + 2;
constexpr int kRowNumber = Qt::UserRole + 3;

Qt::Alignment alignment(Align a) {
  switch (a) {
    case Align::Right:
    // Decimal columns are simply set to the right: digits line up only when the picture gives each
    // value the same number of decimals.
    case Align::Decimal:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// A cell's own colours when its row is selected.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(opt, index);
    if (!(opt->state & QStyle::State_Selected)) return;
    QVariant fg = index.data(kSelectedFg), bg = index.data(kSelectedBg);
    // Both groups are set, so that a selected row keeps its colours when the window loses the
    // focus. A cell without a colour leaves the palette as it was.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
      if (fg.isValid()) opt->palette.setColor(group, QPalette::HighlightedText, fg.value<QColor>());
      if (bg.isValid()) opt->palette.setColor(group, QPalette::Highlight, bg.value<QColor>());
    }
  }
};

}  // namespace

// Headings with a second row above them: a group's heading spans its columns.
class GroupHeader : public QHeaderView {
 public:
  explicit GroupHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  void set_groups(std::vector<ColumnGroup> groups) {
    groups_ = std::move(groups);
    // The height depends on whether there are groups, so the layout has to ask for sizeHint again.
    updateGeometry();
    viewport()->update();
  }

  QSize sizeHint() const override {
    QSize s = QHeaderView::sizeHint();
    // Two rows of headings that overlap by 2 pixels: a plain height of 20 becomes 38.
    if (!groups_.empty()) s.setHeight(s.height() * 2 - 2);
    return s;
  }

 protected:
  void paintSection(QPainter* p, const QRect& rect, int logical) const override {
    const ColumnGroup* g = group_of(logical);
    // A column outside all groups uses the full height for its own heading; the others keep the
    // lower half and share the upper one.
    if (!g) {
      QHeaderView::paintSection(p, rect, logical);
      return;
    }
    int half = rect.height() / 2;
    QRect lower(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    QHeaderView::paintSection(p, lower, logical);

    // The group's cell is drawn whole and clipped to this section, so that the pieces the
    // sections draw make one cell with its heading centred over all of them.
    int first = g->first - 1, last = std::min(g->last - 1, count() - 1);
    // These positions follow the horizontal scrolling, so left can lie outside the viewport while
    // a later column of the group is being drawn.
    int left = sectionViewportPosition(first);
    int right = sectionViewportPosition(last) + sectionSize(last);
    QRect cell(left, rect.top(), right - left, half);
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = cell;
    opt.section = logical;
    opt.text = qs(g->heading);
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    p->save();
    p->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
    style()->drawControl(QStyle::CE_Header, &opt, p, this);
    p->restore();
  }

 private:
  // Groups count columns from 1 and Qt counts sections from 0: a group from 2 to 3 covers sections
  // 1 and 2. Where groups overlap, the first one wins.
  const ColumnGroup* group_of(int logical) const {
    for (const ColumnGroup& g : groups_)
      if (logical + 1 >= g.first && logical + 1 <= g.last) return &g;
    return nullptr;
  }

  std::vector<ColumnGroup> groups_;
};

ListWidget::ListWidget(bool tree, const DialogUnits& du, QWidget* parent)
    : QTreeWidget(parent), tree_(tree), du_(du), header_(new GroupHeader(this)) {
  setHeader(header_);
  header_->setSectionsMovable(false);
  header_->setStretchLastSection(true);
  header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setItemDelegate(new CellDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // Lets the view take one row's height for all, instead of measuring each row of a long list.
  setUniformRowHeights(true);
  setRootIsDecorated(tree);
  setItemsExpandable(tree);
  setExpandsOnDoubleClick(false);
  setAllColumnsShowFocus(true);
  setAlternatingRowColors(!tree);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A cell too narrow for its text cuts it, as list boxes always have.
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  if (tree) setIndentation(du.x(10));
}

void ListWidget::set_format(const ListFormat& format) {
  format_ = format;
  // A format without columns still gets one, so that the rows have a cell to show their text in;
  // its heading is hidden further down.
  int n = std::max<int>(1, static_cast<int>(format.columns.size()));
  setColumnCount(n);
  QTreeWidgetItem* heads = headerItem();
  for (int i = 0; i < static_cast<int>(format.columns.size()); ++i) {
    const Column& c = format.columns[i];
    heads->setText(i, qs(c.heading));
    heads->setTextAlignment(i, alignment(c.heading_align));
  }
  if (format.columns.empty()) heads->setText(0, QString());
  setHeaderHidden(format.columns.empty());
  header_->set_groups(format.groups);
  for (int i = 0; i < static_cast<int>(format.columns.size()); ++i) {
    int w = format.columns[i].width;
    // A column without a width is as wide as its heading.
    int px = w > 0 ? du_.x(w) : header_->fontMetrics().horizontalAdvance(heads->text(i)) + 12;
    header_->resizeSection(i, px);
  }
  widen_to_fit();
  // Rows already there get only their new alignment. Their texts keep the old pictures until
  // set_rows or set_row fills them again.
  for (int r = 0; r < rows(); ++r) {
    QTreeWidgetItem* item = items_[r];
    for (int i = 0; i < columnCount(); ++i) {
      Align a = i < static_cast<int>(format.columns.size()) ? format.columns[i].align : Align::Left;
      item->setTextAlignment(i, alignment(a));
    }
  }
}

// Writes one row's texts, marks and colours into its item. With fresh set, the item is known to be
// new and carries no colours from before.
void ListWidget::fill(QTreeWidgetItem* item, const Row& row, bool fresh) {
  // What the model shows is no change of the user's: a mark set here is not sent back.
  const QSignalBlocker quiet(this);
  int columns = std::max<int>(1, static_cast<int>(format_.columns.size()));
  for (int i = 0; i < columns; ++i) {
    const Column* col =
        i < static_cast<int>(format_.columns.size()) ? &format_.columns[i] : nullptr;
    std::string picture = col ? col->picture : std::string();
    QString text;
    // A row with fewer cells than the format has columns leaves the rest blank.
    if (i < static_cast<int>(row.cells.size()))
      text = screen_text(ui::show(row.cells[i].value, picture), picture);
    if (col && col->mark) {
      // The mark is a check box the user clicks; the model's mark is what it shows.
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(i, row.marked ? Qt::Checked : Qt::Unchecked);
      // The check box stands for the value, so the cell's text is not shown beside it.
      text.clear();
    }
    item->setText(i, text);
    item->setTextAlignment(i, alignment(col ? col->align : Align::Left));
    // Trees take each row's colours; lists those of the columns that carry cell colours.
    bool coloured = (col && col->cell_colours) || tree_;
    CellColours cc;
    if (coloured) {
      // In a tree, a column the row has no cell for borrows the colours of the first cell, so that
      // the colour runs across the row. In a list such a column stays plain.
      const Cell* cell = i < static_cast<int>(row.cells.size()) ? &row.cells[i]
                         : !row.cells.empty() && tree_          ? &row.cells[0]
                                                                : nullptr;
      if (cell) cc = cell->colours;
    }
    auto fg = colour(cc.fg), bg = colour(cc.bg), sfg = colour(cc.selected_fg),
         sbg = colour(cc.selected_bg);
    if (fresh && !fg && !bg && !sfg && !sbg) continue;  // a new item has no colours to clear
    // An invalid QVariant takes away a colour left from the row's earlier contents, which is why
    // an item that is not new goes through here even without colours.
    item->setData(i, Qt::ForegroundRole, fg ? QVariant(QBrush(*fg)) : QVariant());
    item->setData(i, Qt::BackgroundRole, bg ? QVariant(QBrush(*bg)) : QVariant());
    item->setData(i, kSelectedFg, sfg ? QVariant(*sfg) : QVariant());
    item->setData(i, kSelectedBg, sbg ? QVariant(*sbg) : QVariant());
  }
}

// Builds everything again. The items are owned by the widget and clear() deletes them, so items_
// is emptied together with it and pointers to old items must not be kept by callers.
void ListWidget::set_rows(const std::vector<Row>& rows) {
  int keep_scroll = verticalScrollBar() ? verticalScrollBar()->value() : 0;
  clear();
  items_.clear();
  levels_.clear();
  items_.reserve(rows.size());
  levels_.reserve(rows.size());
  // Each row's parent is the nearest row above it with a lower level.
  std::vector<std::pair<int, QTreeWidgetItem*>> open;
  QList<QTreeWidgetItem*> top;
  for (const Row& r : rows) {
    // The size of the level gives the depth and its sign whether the node is open: 2 and -2 are
    // equally deep. Level 0 counts as depth 1, and in a list all rows are at depth 1.
    int level = tree_ ? std::max(1, std::abs(r.level)) : 1;
    while (!open.empty() && open.back().first >= level) open.pop_back();
    // open holds the chain of rows above that can still be parents. With levels 1, 2, 3, 2 the
    // fourth row drops the 3 and the first 2 from it and becomes a child of the first row.
    auto* item = open.empty() ? new QTreeWidgetItem() : new QTreeWidgetItem(open.back().second);
    if (open.empty()) top.append(item);
    fill(item, r, true);
    item->setData(0, kRowNumber, static_cast<int>(items_.size()) + 1);
    items_.push_back(item);
    levels_.push_back(level);
    if (tree_) open.emplace_back(level, item);
  }
  // Added in one go after they are filled, which spares the view an update per row. Expanding has
  // to wait until here, since it has no effect on an item outside a widget.
  addTopLevelItems(top);
  if (tree_)
    for (size_t i = 0; i < rows.size(); ++i)
      if (items_[i]->childCount() > 0) items_[i]->setExpanded(rows[i].level > 0);
  widen_to_fit();
  verticalScrollBar()->setValue(keep_scroll);
}

// A column narrower than its heading or its widest value shows them cut: it grows to fit
// them (never beyond what the list shows at once, so that one long text does not push the
// rest out of sight), and never shrinks below its declared width.
void ListWidget::widen_to_fit(const QTreeWidgetItem* only) {
  const QFontMetrics heads(header_->font()), cells(font());
  const int pad = 12, bound = std::max(du_.x(160), viewport()->width());
  for (int i = 0; i < static_cast<int>(format_.columns.size()); ++i) {
    int need = heads.horizontalAdvance(headerItem()->text(i));
    if (only)
      need = std::max(need, cells.horizontalAdvance(only->text(i)));
    else
      for (const QTreeWidgetItem* item : items_)
        need = std::max(need, cells.horizontalAdvance(item->text(i)));
    // The first column of a tree also needs room for one step of indentation. A text of 40 pixels
    // in another column needs 52: a column of 45 grows to that, one of 80 is left alone.
    need = std::min(need + pad + (i == 0 && tree_ ? indentation() : 0), bound);
    if (header_->sectionSize(i) < need) header_->resizeSection(i, need);
  }
}

bool ListWidget::set_row(int n, const Row& row) {
  // True also for a row that does not exist: there is nothing to draw, and building the tree again
  // would not help.
  if (n < 1 || n > rows()) return true;
  int level = tree_ ? std::max(1, std::abs(row.level)) : 1;
  // Checked before anything is written, so after false the item is untouched. A change of sign
  // alone passes, as it only opens or closes the node.
  if (level != levels_[n - 1]) return false;
  QTreeWidgetItem* item = items_[n - 1];
  fill(item, row, false);
  // Measures this row alone, so the cost of changing a row does not grow with the list.
  widen_to_fit(item);
  if (tree_ && item->childCount() > 0 && item->isExpanded() != (row.level > 0))
    item->setExpanded(row.level > 0);
  return true;
}

void ListWidget::select_row(int n) {
  QTreeWidgetItem* item = item_of(n);
  if (!item) {
    setCurrentItem(nullptr);
    clearSelection();
    return;
  }
  // Compared first, so that choosing the row that is already current sends no signals. The current
  // item can still be unselected, hence the second test.
  if (currentItem() != item) setCurrentItem(item);
  if (!item->isSelected()) item->setSelected(true);
  scrollToItem(item);
}

QSize ListWidget::sizeHint() const {
  int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  for (const Column& c : format_.columns) width += du_.x(c.width);
  QSize least = minimumSizeHint();
  // The wish is kept between 60 and 300 dialog units, however few or many columns there are.
  return QSize(std::clamp(width, du_.x(60), du_.x(300)), std::max(minimumHeight(), least.height()));
}

QSize ListWidget::minimumSizeHint() const {
  // Without rows sizeHintForRow gives -1, and the font's height plus 2 stands in for it.
  int row = std::max(sizeHintForRow(0), fontMetrics().height() + 2);
  int heads = isHeaderHidden() ? 0 : header()->sizeHint().height();
  // Room for the horizontal scroll bar is always counted, so the least number of rows stays
  // visible when it appears.
  int h = 2 * frameWidth() + heads + least_rows_ * row + horizontalScrollBar()->sizeHint().height();
  return QSize(du_.x(60), h);
}

void ListWidget::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  // Lists and unselected rows need nothing here; a list's selected cells get their colours from
  // the delegate.
  if (!tree_ || !selectionModel() || !selectionModel()->isSelected(index.siblingAtColumn(0))) {
    QTreeWidget::drawRow(painter, option, index);
    return;
  }
  // The option is copied because the one passed in is const. Column 0 speaks for the whole row,
  // including the indentation, which no cell's delegate paints.
  QStyleOptionViewItem opt = option;
  const QModelIndex first = index.siblingAtColumn(0);
  const QVariant fg = first.data(kSelectedFg), bg = first.data(kSelectedBg);
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    if (fg.isValid()) opt.palette.setColor(group, QPalette::HighlightedText, fg.value<QColor>());
    if (bg.isValid()) opt.palette.setColor(group, QPalette::Highlight, bg.value<QColor>());
  }
  QTreeWidget::drawRow(painter, opt, index);
}

int ListWidget::row_of(const QTreeWidgetItem* item) const {
  // Gives 0 for no item, which select_row in turn takes as no selection.
  return item ? item->data(0, kRowNumber).toInt() : 0;
}

QTreeWidgetItem* ListWidget::item_of(int n) const {
  return n >= 1 && n <= rows() ? items_[n - 1] : nullptr;
}

int ListWidget::current_row() const {
  return row_of(currentItem());
}

int ListWidget::mark_column() const {
  return ui::mark_column(format_);
}

bool ListWidget::marked(int row) const {
  QTreeWidgetItem* item = item_of(row);
  int column = mark_column();
  // Column 0 means that the format has no marks, and must be ruled out before 1 is taken off.
  return item && column && item->checkState(column - 1) == Qt::Checked;
}

QString ListWidget::cell(int row, int column) const {
  QTreeWidgetItem* item = item_of(row);
  return item ? item->text(column - 1) : QString();
}

}  // namespace ui::qtview
