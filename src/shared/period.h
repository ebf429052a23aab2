#pragma once
// Payroll period codes YYYYMMPP (year, month, period), as PER_PRO_ULP, PER_PRO_ACUM and
// NRO_REL hold them and CPR keys on them.
#include <string>
#include <string_view>

namespace shared {

struct PeriodParts {
  std::string ano;      // characters 1-4
  std::string mes;      // characters 5-6
  std::string periodo;  // characters 7-8
};

// (2024, 3, 2) -> "20240302".
std::string period_code(int year, int month, int period);
// The three texts joined as they stand ("2024", "03", "02" -> "20240302").
std::string period_code(std::string_view ano, std::string_view mes, std::string_view periodo);
// Characters 1-4, 5-6 and 7-8; a short code gives short or empty parts.
PeriodParts split_period(std::string_view code);

}  // namespace shared
