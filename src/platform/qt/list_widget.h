#pragma once
// The widget of list boxes and tree lists: the model's run-time column format (widths in
// dialog units, pictures, alignments, group headings over several columns), rows with their
// cells' own colours (also when selected), a mark column's check boxes, and for trees the rows'
// levels and collapsed nodes. Rows count from 1, as in the model.
#include <QTreeWidget>
#include <vector>

#include "platform/qt/dialog_units.h"
#include "platform/ui/list.h"

namespace ui::qtview {

class GroupHeader;

class ListWidget : public QTreeWidget {
 public:
  ListWidget(bool tree, const DialogUnits& du, QWidget* parent);

  bool tree() const { return tree_; }
  void set_format(const ListFormat& format);
  void set_rows(const std::vector<Row>& rows);
  // False when the row's level changed, so that the tree must be built again.
  bool set_row(int n, const Row& row);
  void select_row(int n);  // 0: none
  int row_of(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* item_of(int n) const;
  int rows() const { return static_cast<int>(items_.size()); }
  int current_row() const;
  // A list of marked rows: the 1-based column of the marks (0: none), a row's mark as shown.
  int mark_column() const;
  bool marked(int row) const;
  // The rows' texts as shown (for tests and accounts).
  QString cell(int row, int column) const;
  // As wide as the columns (within reason) and no taller than the least a list needs: the room
  // left in a window goes to its lists in equal shares.
  QSize sizeHint() const override;
  // The least shows the headings and this many rows.
  QSize minimumSizeHint() const override;
  void set_least_rows(int rows) {
    least_rows_ = rows;
    updateGeometry();
  }

 protected:
  // A tree's selected row takes its own selected colours across the whole row, the room
  // of its level included.
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

 private:
  void fill(QTreeWidgetItem* item, const Row& row, bool fresh);
  // Every row, or only the one given.
  void widen_to_fit(const QTreeWidgetItem* only = nullptr);

  bool tree_;
  DialogUnits du_;
  GroupHeader* header_;
  ListFormat format_;
  std::vector<QTreeWidgetItem*> items_;
  std::vector<int> levels_;
  int least_rows_ = 3;
};

}  // namespace ui::qtview
