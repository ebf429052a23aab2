#pragma once
// Dialog units from a font: a horizontal unit is a quarter of the font's average character
// width, a vertical one an eighth of its height, so that windows keep their proportions
// whatever the font.
#include <QFont>
#include <QRect>
#include <QSize>

#include "platform/ui/control.h"

namespace ui::qtview {

// The font the windows are drawn in: Liberation Sans at 8 points, a sans serif whose metrics
// match those the window definitions were laid out for, so headings and values fit.
QFont window_font();

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  int x(double units) const;  // horizontal: positions and widths
  int y(double units) const;  // vertical: positions and heights
  double to_x(int pixels) const;
  double to_y(int pixels) const;
  double char_width() const { return 4 * hu_; }
  double char_height() const { return 8 * vu_; }

 private:
  double hu_ = 1.5;
  double vu_ = 1.625;
};

}  // namespace ui::qtview
