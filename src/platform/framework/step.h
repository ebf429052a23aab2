#pragma once
// How far a walk over a key has come, from the key's value: 0 at the low end, 100 at the
// high end (a process in key order shows its progress by it when it cannot count rows).
#include <string>
#include <string_view>

namespace fw {

class StepClass {
 public:
  // Numbers: the range of the key's values.
  void Init(double low, double high);
  // Texts: the range between two texts (compared on their first characters).
  void Init(std::string_view low, std::string_view high);
  int GetPercentile(double value) const;
  int GetPercentile(std::string_view value) const;

 private:
  static double Weight(std::string_view s);
  double low_ = 0;
  double high_ = 0;
};

}  // namespace fw
