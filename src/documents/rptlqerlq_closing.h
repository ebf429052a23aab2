#pragma once
// The closing text of the re-settlement receipts: sixteen lines, the common ones and the
// variant that the user variable Fmdef:OtroMen names (S, R, T, CV, QX, F, SU, ET), each held
// as a table of its lines with the receipt's values put in their places.
#include <array>
#include <string>
#include <string_view>

namespace documents {

// The receipt's values the lines name, each clipped.
struct ClosingValues {
  std::string company;    // the company line
  std::string amount;     // the receipt amount through "@n$-13"
  std::string amount_et;  // the same through "@n$-15.2" (variant ET)
  std::string words;      // the amount in words
  std::string title;      // Fmdef:LiqDe
  std::string names;      // the worker's name
  std::string document;   // EMP:DOCTO_IDENT
  std::string exam;       // Fmdef:Examen: 'S' or 'E' add the medical-examination sentence
};

using ClosingLines = std::array<std::string, 16>;

// The closing lines for the variant (clipped and upper-cased by the caller's rule: compared
// exactly); a code not listed, or blank, gives the common lines.
ClosingLines closing_lines(std::string_view variant, const ClosingValues& v);

}  // namespace documents
