/*
 * Spells amounts in Spanish by cutting the number into groups of six digits, each of which is
 * split into thousands and hundreds. The helpers return empty text for zero and append skips empty
 * text, so absent groups leave no stray spaces. MONTOESC rounds to cents before splitting off the
 * whole pesos, while O_LETRAS takes an amount that is already whole.
 */
#include "suite/siblings/amount_words.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace kllq {
namespace {

// Every number here is followed by a noun (MIL, MILLONES, PESOS), so one is always "UN".
constexpr const char* kUnits[] = {"",
                                  "UN",
                                  "DOS",
                                  "TRES",
                                  "CUATRO",
                                  "CINCO",
                                  "SEIS",
                                  "SIETE",
                                  "OCHO",
                                  "NUEVE",
                                  "DIEZ",
                                  "ONCE",
                                  "DOCE",
                                  "TRECE",
                                  "CATORCE",
                                  "QUINCE",
                                  "DIECISEIS",
                                  "DIECISIETE",
                                  "DIECIOCHO",
                                  "DIECINUEVE",
                                  "VEINTE",
                                  "VEINTIUN",
                                  "VEINTIDOS",
                                  "VEINTITRES",
                                  "VEINTICUATRO",
                                  "VEINTICINCO",
                                  "VEINTISEIS",
                                  "VEINTISIETE",
                                  "VEINTIOCHO",
                                  "VEINTINUEVE"};
// The first three entries stay empty because numbers below 30 are taken whole from kUnits.
constexpr const char* kTens[] = {"",          "",        "",        "TREINTA", "CUARENTA",
                                 "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
constexpr const char* kHundreds[] = {
    "",           "CIENTO",      "DOSCIENTOS",  "TRESCIENTOS", "CUATROCIENTOS",
    "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};

void append(std::string& out, std::string_view words) {
  if (words.empty()) return;
  if (!out.empty()) out += ' ';
  out += words;
}

// 1 to 999.
std::string hundreds(unsigned n) {
  // Exactly one hundred is CIEN; with anything after it the table's CIENTO applies, so 134 gives
  // CIENTO TREINTA Y CUATRO.
  if (n == 100) return "CIEN";
  std::string out = kHundreds[n / 100];
  const unsigned r = n % 100;
  if (r < 30) {
    append(out, kUnits[r]);
  } else {
    std::string tens = kTens[r / 10];
    if (r % 10) tens = tens + " Y " + kUnits[r % 10];
    append(out, tens);
  }
  return out;
}

// 1 to 999,999: "MIL", not "UN MIL".
std::string below_million(unsigned n) {
  std::string out;
  const unsigned thousands = n / 1000;
  if (thousands == 1) out = "MIL";
  // The thousands are at most 999 here, within the range of hundreds: 21,000 gives VEINTIUN MIL.
  if (thousands > 1) out = hundreds(thousands) + " MIL";
  if (n % 1000) append(out, hundreds(n % 1000));
  return out;
}

// A group of a power of a million: "UN MILLON", "DOS MILLONES".
std::string group(unsigned n, const char* one, const char* many) {
  if (n == 0) return "";
  if (n == 1) return std::string("UN ") + one;
  return below_million(n) + " " + many;
}

}  // namespace

std::string amount_in_words(int64_t amount) {
  constexpr uint64_t kMillion = 1000000;
  // The sign is removed in unsigned arithmetic because the lowest int64 has no positive
  // counterpart in int64.
  const uint64_t mag = amount < 0 ? 0 - static_cast<uint64_t>(amount) : amount;
  std::string out = amount < 0 ? "MENOS " : "";
  if (mag == 0) return "CERO PESOS";
  // Long scale: a BILLON is 10^12 and a TRILLON 10^18. An int64 holds at most nine of the latter,
  // so this group needs no remainder.
  std::string words =
      group(static_cast<unsigned>(mag / (kMillion * kMillion * kMillion)), "TRILLON", "TRILLONES");
  append(words, group(static_cast<unsigned>(mag / (kMillion * kMillion) % kMillion), "BILLON",
                      "BILLONES"));
  append(words, group(static_cast<unsigned>(mag / kMillion % kMillion), "MILLON", "MILLONES"));
  append(words, below_million(static_cast<unsigned>(mag % kMillion)));
  out += words;
  if (mag == 1) return out + " PESO";
  // DE goes in only when the last six digits are zero: 2,000,000 gives DOS MILLONES DE PESOS, but
  // 2,001,000 gives DOS MILLONES MIL PESOS.
  return out + (mag % kMillion == 0 ? " DE PESOS" : " PESOS");
}

int64_t whole_amount(double amount) {
  if (std::isnan(amount)) return 0;
  constexpr double kLimit = 9.2e18;  // inside int64 on both sides
  if (amount >= kLimit) return std::numeric_limits<int64_t>::max();
  // One above the minimum, so both limits have the same magnitude.
  if (amount <= -kLimit) return std::numeric_limits<int64_t>::min() + 1;
  return static_cast<int64_t>(std::trunc(amount));
}

}  // namespace kllq

std::string O_LETRAS(int64_t amount) {
  return kllq::amount_in_words(amount) + " M/C";
}

std::string MONTOESC(double amount, std::string_view) {
  // Rounding comes before the split so that cents carry into the pesos: 1.999 becomes 200 cents,
  // hence two pesos and no cents. 1234.5 becomes 123450, hence 1234 and 50.
  const double cents_total = std::round(std::fabs(amount) * 100);
  const int64_t whole = kllq::whole_amount(cents_total / 100);
  // For an infinite amount the subtraction would give NaN, whose conversion to int is undefined.
  const int cents = std::isfinite(cents_total)
                        ? static_cast<int>(cents_total - std::trunc(cents_total / 100) * 100)
                        : 0;
  // An amount that rounds to nothing, such as -0.004, gets no MENOS.
  const bool negative = amount < 0 && (whole != 0 || cents != 0);
  std::string out = kllq::amount_in_words(whole);
  if (negative) out = "MENOS " + out;
  if (cents) out += fmt::format(" CON {:02d} CTVS", cents);
  return out;
}
