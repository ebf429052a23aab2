#include "platform/framework/step.h"

#include <algorithm>
#include <cmath>

namespace fw {

void StepClass::Init(double low, double high) {
  low_ = std::min(low, high);
  high_ = std::max(low, high);
}

void StepClass::Init(std::string_view low, std::string_view high) {
  Init(Weight(low), Weight(high));
}

int StepClass::GetPercentile(double value) const {
  if (high_ <= low_) return value >= high_ ? 100 : 0;
  const double p = (value - low_) * 100.0 / (high_ - low_);
  return static_cast<int>(std::clamp(std::floor(p), 0.0, 100.0));
}

int StepClass::GetPercentile(std::string_view value) const {
  return GetPercentile(Weight(value));
}

// The first four bytes as a number in base 256: texts in order give numbers in order.
double StepClass::Weight(std::string_view s) {
  double w = 0;
  for (size_t i = 0; i < 4; ++i)
    w = w * 256 + (i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
  return w;
}

}  // namespace fw
