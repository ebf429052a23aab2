/*
 * Builds and splits payroll period codes, padding only when built from numbers.
 */
#include "shared/period.h"

#include <fmt/format.h>

#include "platform/rt/text.h"

namespace shared {

std::string period_code(int year, int month, int period) {
  // The widths are minimums: month 123 would give a nine-character code.
  return fmt::format("{:04}{:02}{:02}", year, month, period);
}

std::string period_code(std::string_view ano, std::string_view mes, std::string_view periodo) {
  return rt::clip(ano) + rt::clip(mes) + rt::clip(periodo);
}

PeriodParts split_period(std::string_view code) {
  return {rt::sub(code, 1, 4), rt::sub(code, 5, 2), rt::sub(code, 7, 2)};
}

}  // namespace shared
