/*
 * Measures a font once in the constructor, as pixels per horizontal and vertical dialog unit, and
 * then converts by multiplying or dividing with these two factors.
 */
#include "platform/qt/dialog_units.h"

#include <QFontMetricsF>
#include <cmath>

namespace ui::qtview {

QFont window_font() {
  QFont font(QStringLiteral("Liberation Sans"), 8);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  QFontMetricsF fm(font);
  // The average over the letters, as dialog units have always been measured.
  static const QString letters =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  double average = fm.horizontalAdvance(letters) / letters.size();
  // A font that measures nothing leaves the defaults, so to_x and to_y do not divide by zero.
  if (average > 0) hu_ = average / 4;
  if (fm.height() > 0) vu_ = fm.height() / 8;
}

int DialogUnits::x(double units) const {
  // With hu_ at 1.5, 5 units are 7.5 pixels and give 8.
  return static_cast<int>(std::lround(units * hu_));
}

int DialogUnits::y(double units) const {
  return static_cast<int>(std::lround(units * vu_));
}

double DialogUnits::to_x(int pixels) const {
  return pixels / hu_;
}

double DialogUnits::to_y(int pixels) const {
  return pixels / vu_;
}

}  // namespace ui::qtview
