#pragma once
// A report's layout as data: its paper, area, bands and their controls. One table per report,
// read by the engine (report.h); positions and sizes in thousandths of an inch, a control's
// position from the top left corner of its band.
#include <optional>
#include <string>
#include <vector>

#include "platform/report/page_writer.h"

namespace report {

struct Font {
  std::string typeface = "Arial";
  int points = 8;
  bool bold = false;
  bool italic = false;
  uint32_t colour = 0;
};

// What a total adds up over the printed details that show its value, and when it starts
// again: at a break of a group, at each page, or never (the run's grand total).
enum class Total { None, Sum, Count };
enum class Reset { Group, Page, Never };

struct Control {
  enum Kind {
    Text,        // fixed text
    Field,       // the value named, shown through the picture
    TextBox,     // the value named, wrapped at blanks over the lines of the box
    PageNumber,  // the page's number through the picture ("@pPagina <<<#p")
    Rule,        // a line from (x, y) to (x + width, y + height)
    Frame,       // a box drawn around
    Shade,       // a filled box; grey from 0 (black) to 1000 (white)
    Image,       // the picture file named in text: the stored image
  } kind = Text;
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;  // the fixed text, the value's name, the image's file
  std::string picture;
  Align align = Align::Left;
  std::optional<Font> font;  // the layout's when absent
  bool hidden = false;       // shown nowhere; still feeds the totals
  Total total = Total::None;
  Reset reset = Reset::Group;
  std::string reset_group;  // a group's name; blank: the group whose band holds the control
  int thickness = 10;       // rules and frames; shades: grey
  bool logo = false;        // an image that the report's logo file replaces
};

struct Band {
  std::string name;
  int height = 0;
  std::vector<Control> controls;
  bool page_after = false;  // the next band starts a new page
  // The page header and footer stand at fixed places; other bands flow in the report area.
  int x = 0, y = 0;
  int width = 0;  // the report area's when 0
  // A group header printed again at the top of each page the group goes on to.
  bool every_page = false;
  // A detail outside the groups: it causes no break and is printed where the report asks.
  bool outside_groups = false;
};

struct Group {
  std::string name;
  std::string key;  // the value the group breaks on
  std::optional<Band> header, footer;
  bool page_before = false;  // each new key starts a new page
};

// The values the report binds, by name: numbers (dates and times as day numbers and clock
// values) or texts.
struct Value {
  enum Kind { Number, Text } kind = Text;
  std::string name;
};

struct Layout {
  std::string name;
  int paper_width = 8500, paper_height = 11000;  // the sheet, upright
  bool landscape = false;                        // the sheet turned: positions are on it so
  Box area;                                      // where the bands flow
  Font font;
  std::optional<Band> page_header, page_footer;
  std::vector<Group> groups;  // outer to inner
  std::vector<Band> details;
  std::vector<Value> values;
};

}  // namespace report
