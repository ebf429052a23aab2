#pragma once
// The run of the settlement documents over the report frame: the document list of the
// selected lines, then per document its header rows, its employee block, its lines and its
// closing band with the amount to pay in figures and words. The two documents differ in
// their selection and in what they do with each printed line and each finished document.
#include <functional>
#include <string>
#include <vector>

#include "documents/report_frame.h"
#include "shared/lqd.h"
#include "shared/lqe.h"

namespace documents {

// The closing figures of a document: every settlement of the document counts.
struct DocumentFigures {
  double net = 0;       // LOC:NETO: earnings less deductions of its printed lines
  double partial = 0;   // SAV:VLR_CES_PAR: the partial severance already paid
  double to_pay = 0;    // LOC:VLR_PAG
  std::string label;    // LOC:DSC_LIQ: "Liquidacion Negativa" below zero
  std::string name;     // LOC:NOMBRES
  std::string company;  // the company line of its last settlement
};
DocumentFigures closing_figures(double net, double partial);
// "Liquidacion Negativa" below zero, else empty.
std::string negative_label(double amount);

// A line as it is printed, the thread's LQD, LQE and EMP buffers holding its rows.
struct PrintedLine {
  bool earning = false;  // its concept is an earning (CPT:TIPO '1')
  double earned = 0;     // LOC:VALOR
  double deducted = 0;   // LOC:VLR_DED
  double net = 0;        // LOC:NETO so far in the document
  std::string name;      // LOC:NOMBRES
  std::string concept_description;
  // The document's header block as printed.
  std::string cost_centre_name, fund, fund_name, motive_name, job_name;
};

// The export row of a printed line with the document's header data (28 columns); the last
// four, the closing figures, are the caller's.
std::vector<std::string> line_export_row(const PrintedLine& line);
const std::vector<ExportColumn>& line_export_columns();
inline constexpr size_t kExportNet = 24, kExportPartial = 25, kExportToPay = 26, kExportLabel = 27;

struct DocumentKind {
  // After "... LQD.CNS_LQE   =  LQE.CNS  AND " of the list statement, up to its order:
  // which settlements, in which range, with which criteria (in_range gives the documents').
  std::function<void(Statement&)> list_clause;
  // After the employee and retirement date of a document's header statement.
  std::function<void(Statement&)> header_clause;
  // The confirmed document and the receipts: the authorisation line and the lines' own
  // "Sucursal AMA"; the confirmed document's job-title switch.
  bool confirmed = false;
  bool job_switch = false;
  // The list statement goes on the clipboard when it selects nothing.
  bool clipboard_when_empty = false;
  // Before each settlement's lines: the company line may change (the receipts').
  std::function<void(std::string& company)> on_settlement;
  // Before a line prints: the kind's own values of the line band.
  std::function<void(const PrintedLine&)> before_line;
  std::function<void(const PrintedLine&)> on_line;
  // The closing band's values; the documents' amount in words when empty.
  std::function<void(const DocumentFigures&)> closing;
  std::function<void(const DocumentFigures&)> on_document;
};

// " AND " the date column " BETWEEN " the range, then the criteria and the self-service
// condition.
void in_range(Statement& sql, const ReportScope& scope);

// The company line and the logo of the employee's company (EMP:CDGCIA) in the company
// structure GLO:TRCINDICECIA names, where it has them (the logo a plain name in the logo
// folder); the run's own logo otherwise. The receipts call it for each settlement.
void structure_company_and_logo(ReportRun& run, std::string& company);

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
