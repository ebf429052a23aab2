#pragma once
// The run of the settlement documents over the report frame: the document list of the
// selected lines, then per document its header rows, its employee block, its lines and its
// closing band with the amount to pay in figures and words. The two documents differ in
// their selection and in what they do with each printed line and each finished document.
#include <functional>
#include <string>

#include "documents/report_frame.h"
#include "shared/lqd.h"
#include "shared/lqe.h"

namespace documents {

// The closing figures of a document: every settlement of the document counts.
struct DocumentFigures {
  double net = 0;      // LOC:NETO: earnings less deductions of its printed lines
  double partial = 0;  // SAV:VLR_CES_PAR: the partial severance already paid
  double to_pay = 0;   // LOC:VLR_PAG
  std::string label;   // LOC:DSC_LIQ: "Liquidacion Negativa" below zero
};
DocumentFigures closing_figures(double net, double partial);

// A line as it is printed, the thread's LQD, LQE and EMP buffers holding its rows.
struct PrintedLine {
  double earned = 0;    // LOC:VALOR
  double deducted = 0;  // LOC:VLR_DED
  double net = 0;       // LOC:NETO so far in the document
  std::string name;     // LOC:NOMBRES
  std::string concept_description;
  // The document's header block as printed.
  std::string cost_centre_name, fund, fund_name, motive_name, job_name;
};

struct DocumentKind {
  // After "... LQD.CNS_LQE   =  LQE.CNS  AND " of the list statement: which settlements.
  std::function<void(Statement&)> list_clause;
  // After the employee and retirement date of a document's header statement.
  std::function<void(Statement&)> header_clause;
  // The confirmed document: the job-title switch, the authorisation line, the lines' own
  // "Sucursal AMA" and the layout's values of both.
  bool confirmed = false;
  std::function<void(const PrintedLine&)> on_line;
  std::function<void(const DocumentFigures&)> on_document;
};

// The whole work of a settlement document's run.
void print_settlement_documents(ReportRun& run, const DocumentKind& kind);

}  // namespace documents

namespace documents {

// The two documents, for the registry and for tests.
extern const ReportDefinition kLqd645r;
extern const ReportDefinition kLqd650r;
void lqd645r_work(ReportRun& run);
void lqd650r_work(ReportRun& run);

}  // namespace documents
