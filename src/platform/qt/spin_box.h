#pragma once
// A spin box over the model's text: the value is shown through the control's picture (a
// number, or a date as its day number), and the arrows step it between low and high.
#include <QAbstractSpinBox>
#include <functional>
#include <string>

namespace ui::qtview {

class SpinBox : public QAbstractSpinBox {
 public:
  explicit SpinBox(QWidget* parent);

  void set_picture(std::string picture) { picture_ = std::move(picture); }
  void set_range(double low, double high, double step);
  // Called after the arrows moved the value, with the new text.
  void on_step(std::function<void(const QString&)> fn) { on_step_ = std::move(fn); }

  void stepBy(int steps) override;
  QLineEdit* edit() const { return lineEdit(); }

 protected:
  StepEnabled stepEnabled() const override;

 private:
  double value() const;

  std::string picture_;
  double low_ = 0, high_ = 100, step_ = 1;
  std::function<void(const QString&)> on_step_;
};

}  // namespace ui::qtview
