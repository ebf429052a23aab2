/*
 * Steps a number or date that is held only as the text of the line edit: each step parses that
 * text through the picture, moves and limits the value, and writes it back.
 */
#include "platform/qt/spin_box.h"

#include <QLineEdit>
#include <algorithm>

#include "platform/qt/qt_convert.h"
#include "platform/ui/value.h"

namespace ui::qtview {

SpinBox::SpinBox(QWidget* parent) : QAbstractSpinBox(parent) {
  setAccelerated(true);
}

void SpinBox::set_range(double low, double high, double step) {
  low_ = std::min(low, high);
  // Swapped bounds are put in order because std::clamp in stepBy needs low_ <= high_.
  high_ = std::max(low, high);
  step_ = step > 0 ? step : 1;
}

double SpinBox::value() const {
  return number_of(read(utf8(lineEdit()->text()), picture_, true));
}

void SpinBox::stepBy(int steps) {
  // With range 0 to 100 and step 1, five steps from 98 stop at 100.
  double v = std::clamp(value() + steps * step_, low_, high_);
  QString text = screen_text(ui::show(v, picture_), picture_);
  lineEdit()->setText(text);
  if (on_step_) on_step_(text);
}

QAbstractSpinBox::StepEnabled SpinBox::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  double v = value();
  StepEnabled e = StepNone;
  if (v < high_) e |= StepUpEnabled;
  if (v > low_) e |= StepDownEnabled;
  return e;
}

}  // namespace ui::qtview
