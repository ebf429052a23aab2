// The registry entries of the settlement documents and the re-settlement receipts.
#include "documents/documents.h"
#include "documents/rptlqerlq.h"
#include "documents/settlement_document_run.h"

namespace documents {

void register_settlement_documents() {
  register_report(kLqd645r, lqd645r_work);
  register_report(kLqd650r, lqd650r_work);
  register_report(kRptLqeRlq, rptlqerlq_work);
  register_report(kRptLqeRlqManual, rptlqerlq_manual_work);
}

}  // namespace documents
