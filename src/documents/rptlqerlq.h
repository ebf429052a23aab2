#pragma once
// The re-settlement receipts Klld:RptLqeRlq (automatic re-settlements: the re-settled, the
// original and the difference of every line) and Klld:RptLqeRlqManual (manual ones: the
// re-settled values only), one receipt per employee and retirement date, each with the
// closing text of its variant.
#include "documents/report_frame.h"
#include "platform/report/layout.h"

namespace documents {

report::Layout receipt_layout(bool manual);

extern const ReportDefinition kRptLqeRlq;
extern const ReportDefinition kRptLqeRlqManual;
void rptlqerlq_work(ReportRun& run);
void rptlqerlq_manual_work(ReportRun& run);

}  // namespace documents
