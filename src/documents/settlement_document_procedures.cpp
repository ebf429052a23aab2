// The registry entries of the settlement documents.
#include "documents/documents.h"
#include "documents/settlement_document_run.h"

namespace documents {

void register_settlement_documents() {
  register_report(kLqd645r, lqd645r_work);
  register_report(kLqd650r, lqd650r_work);
}

}  // namespace documents
