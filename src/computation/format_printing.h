#pragma once
// The printing of the settlement format: the window ps034, the process OFORMATO that hands
// the selection to the print format named in the settlement parameters, the print formats
// built into the module, and the settlement document they print.
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/layout.h"
#include "platform/report/page_writer.h"
#include "shared/lqe.h"

// ps034: the scope of the printing, then OFORMATO. Result through the global response.
int ps034();
// OFORMATO: criteria when asked for, the hand-over globals, the run-log frame and the call of
// the print format VLD:FMTO_LIQ of the thread's VLD buffer.
void OFORMATO();

namespace computation {

void register_format_printing();

// ---------------------------------------------------------------- print formats

// Print formats are named components of this kind (platform/proc/components.h); each reads
// the selection from GLO:STRING, GLO:FILTRADO, GLO:ORDEN, GLO:TIPO_LIQ and the thread's LQE
// buffer.
inline constexpr const char* kPrintFormatKind = "formato";

// The name of the format built into the module.
inline constexpr const char* kSettlementFormat = "FLQ01";
void print_settlement_format();

// ---------------------------------------------------------------- the settlement document

// The hand-over text: the scope padded to 12, the state code, and for the code '1' the
// retirement day number of the header given.
std::string hand_over_text(std::string_view scope, std::string_view state_code,
                           const LQERecord& lqe);

// The headers a printing covers: the one in the LQE buffer for "Particular" or the state code
// '1'; otherwise the headers in that state (blank: pending) that meet GLO:FILTRADO, in the
// order GLO:ORDEN and then employee and retirement date. False, having said why in the run
// log, when the statement is refused.
bool selected_headers(std::vector<LQERecord>& out);

// The layout of the settlement document.
const report::Layout& settlement_layout();
// The settlement documents of the headers, a page or more each; empty, with the reason in
// error, when the layout cannot be opened.
report::Document settlement_document(const std::vector<LQERecord>& headers,
                                     std::string* error = nullptr);
// Writes the settlement documents of the headers as one PDF (a page or more each); the error
// in Spanish when it cannot.
bool write_settlement_pdf(const std::vector<LQERecord>& headers, const std::string& path,
                          std::string* error);

}  // namespace computation
