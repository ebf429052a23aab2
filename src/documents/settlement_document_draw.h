#pragma once
// Drawing helpers of the settlement documents' and receipts' layouts: controls placed on the
// 11-inch sheet's grid and narrowed in proportion to the report area's width.
#include <string>

#include "platform/report/layout.h"

namespace documents::layout {

inline constexpr int kLine = 180;  // one text line at 8 points

struct Draw {
  int width;  // the report area's
  int sx(int x) const { return x * width / 10315; }

  report::Control text(int x, int y, int w, std::string t,
                       report::Align a = report::Align::Left) const {
    return {.kind = report::Control::Text,
            .x = sx(x),
            .y = y,
            .width = sx(w),
            .height = kLine,
            .text = std::move(t),
            .align = a};
  }
  report::Control field(int x, int y, int w, std::string name, std::string picture,
                        report::Align a = report::Align::Left) const {
    return {.kind = report::Control::Field,
            .x = sx(x),
            .y = y,
            .width = sx(w),
            .height = kLine,
            .text = std::move(name),
            .picture = std::move(picture),
            .align = a};
  }
  report::Control rule(int x, int y, int w) const {
    return {.kind = report::Control::Rule, .x = sx(x), .y = y, .width = sx(w)};
  }
  report::Control bold(report::Control c, int points = 8) const {
    c.font = report::Font{.points = points, .bold = true};
    if (points > 8) c.height = 230;
    return c;
  }
};

// Where the column headings of a document's group header start: what lies below is the
// columns' own.
inline constexpr int kHeadingsTop = 1450;

}  // namespace documents::layout
