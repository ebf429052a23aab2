#pragma once
// The pieces the layouts of the payment sheets and the concept totals are made of: texts,
// fields, hidden fields and sums in Arial 8, and the page header they share (logo, company,
// "Sistema - Corvanex", the reference and user, the title, day, time and page, the range).
#include <vector>

#include "platform/report/layout.h"

namespace payments::layout {

using report::Align;
using report::Control;

inline constexpr int kLine = 146;  // a line of Arial 8

Control label(int x, int y, int w, const char* text, Align a = Align::Left);
Control field(int x, int y, int w, const char* name, const char* picture, Align a = Align::Left);
Control hidden(const char* name);
// The sum of a value over the details of the band's group, of every page since the start
// (Reset::Never), or of a named group.
Control sum(int x, int y, int w, const char* name, const char* picture,
            report::Reset reset = report::Reset::Group);

struct PageHeader {
  int x, y, width, height;
  const char* reference;  // "Ref - Klld:CptLiqDef"
  const char* title;
  std::vector<Control> headings;  // the column headings, under the rule at 900
};
report::Band page_header(const PageHeader& h);

// The values every page header shows.
std::vector<report::Value> header_values();

}  // namespace payments::layout
