#pragma once
// The content of list boxes and tree lists: a column format that code may change at run time,
// and rows of cells with their own colours. Rows and columns count from 1 in the Control's
// calls, as the run time counts them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/value.h"

namespace ui {

// A colour reference 0x00BBGGRR (red 251, green 170, blue 47 is 3123963); -1 is the
// control's own colour.
using Colour = std::int32_t;
inline constexpr Colour kDefaultColour = -1;

enum class Align { Left, Right, Center, Decimal };

struct Column {
  std::string heading;
  int width = 0;  // dialog units
  std::string picture;
  Align align = Align::Left;
  Align heading_align = Align::Left;
  bool cell_colours = false;  // the cells of this column carry their own colours
  bool tree = false;          // the column that draws the tree (a tree list's first by default)
  bool mark = false;          // the column shows each row's mark (1 or 0 through its picture),
                              // which the user sets and clears: a list of marked rows
};

// A heading over the columns first..last (1-based, inclusive): "Fechas de" over 3 to 9.
struct ColumnGroup {
  std::string heading;
  int first = 0;
  int last = 0;
};

struct ListFormat {
  std::vector<Column> columns;
  std::vector<ColumnGroup> groups;
};

struct CellColours {
  Colour fg = kDefaultColour;
  Colour bg = kDefaultColour;
  Colour selected_fg = kDefaultColour;
  Colour selected_bg = kDefaultColour;
};

struct Cell {
  Value value;          // shown through its column's picture
  CellColours colours;  // used where the column has cell_colours (a tree: the row's colours)
  int icon = 0;
};

struct Row {
  std::vector<Cell> cells;
  // Tree lists: the node's level (1 is the top); negative = collapsed, its children hidden.
  int level = 1;
  // A list with a mark column: the row is marked (the user's choice, Row changes tell it).
  bool marked = false;
};

// The 1-based column that shows the rows' marks; 0 when the list marks no rows.
int mark_column(const ListFormat& format);

// Which rows of a tree a person can see: a row is hidden when some ancestor is collapsed.
std::vector<bool> tree_visible(const std::vector<Row>& rows);

}  // namespace ui
