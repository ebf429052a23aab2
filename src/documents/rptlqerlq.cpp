// Klld:RptLqeRlq and Klld:RptLqeRlqManual: the receipts of automatic and manual
// re-settlements, over the settlement documents' run. The amount a receipt states, its words
// and its closing text cover every re-settlement of the receipt.
#include "documents/rptlqerlq.h"

#include <vector>

#include "documents/report_values.h"
#include "documents/rptlqerlq_closing.h"
#include "documents/settlement_document_run.h"
#include "frame/frame.h"
#include "platform/os/image.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "shared/module_globals.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace documents {
namespace {

// Prints re-settlement receipts by giving the settlement document run a set of callbacks that
// select the records, work out each line's original and difference, and fill in the closing. One
// Receipts object serves a whole run, with a flag that separates manual from automatic. Line
// callbacks add to running nets and hold back the export rows; the closing callback turns the nets
// into the stated amount, and the document callback then releases the rows and resets the sums.
// The two layouts are built once each, on first use.
const report::Layout& automatic_layout() {
  static const report::Layout l = receipt_layout(false);
  return l;
}
const report::Layout& manual_layout() {
  static const report::Layout l = receipt_layout(true);
  return l;
}

// Normalises settings and scope values so that the comparisons with "U", "N", "A" and the variant
// codes can be exact.
std::string upper_clip(std::string_view s) {
  return rt::upper(rt::clip(s));
}

// Holds the settings of one run and the sums of the receipt in progress. The callbacks from kind()
// capture this object, so it must outlive the print call that uses them.
class Receipts {
 public:
  Receipts(ReportRun& run, bool manual) : run_(run), manual_(manual) {
    // Three characters are kept although the listed codes have one or two: "CVX" therefore stays
    // different from "CV" and gives the common lines.
    variant_ = upper_clip(
        rt::cut(LEERVSV("Fmdef:OtroMen", 0, "Mostrar otro mensaje", "Alfanumerica", ""), 3));
    exam_ = rt::clip(
        rt::cut(LEERVSV("Fmdef:Examen", 0, "Examenes Medicos por Retiro", "Alfanumerica", "N"), 1));
    title_ = rt::clip(rt::cut(LEERVSV("Fmdef:LiqDe", 0, "Titulo para el reportes de Definitivas",
                                      "Alfanumerica", "Prestaciones Sociales"),
                              29));
    // The settlement of the register that started the receipt, when it is one.
    single_ = upper_clip(run.scope().classification) == "U";
    // These are copies taken before the run starts, so list_clause keeps naming the starting
    // settlement whatever record LQE holds later.
    employee_ = LQE.EMPLEADO.text();
    number_ = LQE.CNS.value();
    retired_ = LQE.F_RETIRO;
  }

  DocumentKind kind() {
    DocumentKind k{.list_clause = [this](Statement& s) { list_clause(s); },
                   .header_clause =
                       [this](Statement& s) {
                         s.add(" LQE.INDRELIQ = ").literal(manual_ ? "2" : "1");
                         state_clause(s);
                       },
                   .confirmed = true,
                   .clipboard_when_empty = true};
    k.on_settlement = [this](std::string& company) { structure_company_and_logo(run_, company); };
    k.before_line = [this](const PrintedLine& line) { differences(line); };
    k.on_line = [this](const PrintedLine& line) { pending_.push_back(line_export_row(line)); };
    // close() sets the amount and label that complete_rows() writes into the rows, so closing has
    // to come before on_document for the same receipt.
    k.closing = [this](const DocumentFigures& f) { close(f); };
    k.on_document = [this](const DocumentFigures& f) { complete_rows(f); };
    return k;
  }

 private:
  void state_clause(Statement& s) const {
    const std::string state = upper_clip(run_.scope().resettlement_state);
    if (state == "N") s.add(" AND LQE.ESTADO  <= ").literal("1");
    if (state == "A") s.add(" AND LQE.ESTADO  = ").literal("2");
    // "Todas": every state, the pending (blank) one included.
  }

  void list_clause(Statement& s) const {
    s.add("LQE.INDRELIQ  = ").literal(manual_ ? "2" : "1");
    // A single settlement is pinned by employee, number and retirement date; the early return
    // leaves out the scope's range and the extra conditions, but not the state filter.
    if (single_) {
      s.add(" AND LQD.EMPLEADO  = ")
          .literal(employee_)
          .add(" AND LQD.CNS_LQE   = ")
          .add(std::to_string(number_))
          .add(" AND LQE.F_RETIRO  = ")
          .date(retired_);
      state_clause(s);
      return;
    }
    in_range(s, run_.scope());
    state_clause(s);
    s.conditions(true);
  }

  void differences(const PrintedLine& line) {
    report::Report& r = run_.report();
    // A manual receipt has no original to subtract, so its whole value counts as difference.
    // Automatic example: an earning of 500 with original 300 sets 300 and 200; a deduction of 80
    // with original 50 sets 50 and 30. The nets are then 300 - 50 = 250 and 200 - 30 = 170.
    const double original = manual_ ? 0 : LQD.VALOR_RELIQ.value();
    const double earned_rlq = line.earning ? original : 0;
    const double deducted_rlq = line.earning ? 0 : original;
    r.set("LOC:VALORRLQ", earned_rlq);
    r.set("LOC:VLR_DEDRLQ", deducted_rlq);
    r.set("LOC:VALORNETO", line.earned - earned_rlq);
    r.set("LOC:VLR_DEDNETO", line.deducted - deducted_rlq);
    r.set("LOC:HORASNETO", LQD.HORAS.value() - LQD.HORAS_RELIQ.value());
    r.set("LQD:HORAS_RELIQ", LQD.HORAS_RELIQ.value());
    net_original_ += earned_rlq - deducted_rlq;
    net_difference_ += (line.earned - earned_rlq) - (line.deducted - deducted_rlq);
  }

  void close(const DocumentFigures& f) {
    report::Report& r = run_.report();
    // An automatic receipt states only the difference, 170 in the example above, while a manual
    // one states the document's full net. The words, label and export column all derive from this
    // one figure.
    amount_ = manual_ ? f.net : net_difference_;
    label_ = negative_label(amount_);
    const ClosingValues v{.company = rt::clip(f.company),
                          .amount = rt::trim(rt::format(amount_, "@n$-13")),
                          .amount_et = rt::trim(rt::format(amount_, "@n$-15.2")),
                          .words = rt::clip(rt::cut(MONTOESC(amount_, ""), 154)),
                          .title = title_,
                          .names = f.name,
                          .document = rt::clip(EMP.DOCTO_IDENT.text()),
                          .exam = exam_};
    const ClosingLines lines = closing_lines(variant_, v);
    // Array index 0 goes to LOC:CIERRE1 and index 15 to LOC:CIERRE16, the names the layout
    // declares.
    for (size_t i = 0; i < lines.size(); ++i) r.set("LOC:CIERRE" + std::to_string(i + 1), lines[i]);
    r.set("LOC:NETO", f.net);
    r.set("LOC:NETORLQ", net_original_);
    r.set("LOC:NETO_NETO", net_difference_);
  }

  // A receipt's rows carry its amount, complete only at its closing.
  void complete_rows(const DocumentFigures& f) {
    for (auto& row : pending_) {
      row[kExportPartial] = rt::to_text(f.partial);
      row[kExportToPay] = rt::to_text(amount_);
      row[kExportLabel] = label_;
      run_.export_row(row);
    }
    pending_.clear();
    // Without this reset the next receipt would state its own difference plus that of the receipts
    // before it.
    net_original_ = net_difference_ = 0;
  }

  ReportRun& run_;
  bool manual_;
  std::string variant_, exam_, title_;
  bool single_ = false;
  std::string employee_;
  int32_t number_ = 0;
  rt::Date retired_ = 0;
  double net_original_ = 0, net_difference_ = 0, amount_ = 0;
  std::string label_;
  // Export rows of the current receipt, held until its amount is known.
  std::vector<std::vector<std::string>> pending_;
};

}  // namespace

void rptlqerlq_work(ReportRun& run) {
  // A local object is enough because the callbacks are used during the print call below.
  Receipts receipts(run, false);
  print_settlement_documents(run, receipts.kind());
}

void rptlqerlq_manual_work(ReportRun& run) {
  Receipts receipts(run, true);
  print_settlement_documents(run, receipts.kind());
}

// The header's extern declaration gives this const object external linkage, so other sources can
// run the report with it.
const ReportDefinition kRptLqeRlq =
    make_definition("Klld:RptLqeRlq", automatic_layout, line_export_columns());
const ReportDefinition kRptLqeRlqManual =
    make_definition("Klld:RptLqeRlqManual", manual_layout, line_export_columns());

}  // namespace documents

void Klld_RptLqeRlq() {
  documents::run_report(documents::kRptLqeRlq, documents::rptlqerlq_work);
}
void Klld_RptLqeRlqManual() {
  documents::run_report(documents::kRptLqeRlqManual, documents::rptlqerlq_manual_work);
}
