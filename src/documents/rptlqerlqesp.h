#pragma once
// Klld:RptLqeRlqEsp, the special re-settlement receipt: its definition and work, and the
// closing text of one receipt, for the registry and for tests.
#include <string>
#include <string_view>
#include <vector>

#include "documents/report_frame.h"

namespace documents {

extern const ReportDefinition kRptLqeRlqEsp;
void rptlqerlqesp_work(ReportRun& run);
const report::Layout& rptlqerlqesp_layout();

// The nine closing lines, in print order (LOC:STRING, LOC:STRING0, LOC:STRING1, LOC:STRING2,
// LOC:STRING3, LOC:STRING31, LOC:STRING4, LOC:STRING5, LOC:STRING6).
struct ReceiptClosing {
  std::string company;  // the receipt's company line
  double amount = 0;    // LOC:NETO_NETO of the whole receipt
  std::string bank;     // the bank's name
  std::string account;  // EMP:CTA_BCO
  std::string variant;  // Klld:OtroMenRlq as read
};
std::vector<std::string> special_closing_lines(const ReceiptClosing& c);

// O_LETRAS of the amount cut toward zero, cut before the first "CON 00 CTVS".
std::string receipt_words(double amount);

// The text over lines of the given widths (in characters), each broken at the last blank
// that fits; a word longer than its line is cut. The last line takes what remains.
std::vector<std::string> break_at_blanks(std::string_view text, const std::vector<int>& widths);

}  // namespace documents
