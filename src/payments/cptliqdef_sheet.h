#pragma once
// What the two payment sheets and the concept totals share: their definitions for the report
// frame, their layouts and works, the values of a settlement line, the page header's values
// and the exact sums of the export rows.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "documents/documents.h"
#include "platform/report/layout.h"

namespace payments {

extern const documents::ReportDefinition kCptLiqDef;
extern const documents::ReportDefinition kCptLiqRes;
extern const documents::ReportDefinition kTotCptLiqDef;

const report::Layout& cptliqdef_layout();
const report::Layout& cptliqres_layout();
const report::Layout& totcpt_layout();

void cptliqdef_work(documents::ReportRun& run);
void cptliqres_work(documents::ReportRun& run);
void totcpt_work(documents::ReportRun& run);

// The amounts of the line in the thread's LQD buffer by the type of the concept in CPT:
// earning when CPT:TIPO is '1', deduction otherwise; the net is their difference.
struct LineValues {
  double valor = 0, vlr_ded = 0, neto = 0;
};
LineValues line_values();

// A line in kind (LQD:ESTADO '2') stays out of every amount.
bool in_kind();

// The keyed reads of a report's rows, each row read once per run: the header by its number
// (kept while the lines of one settlement follow each other), the concept and the branch by
// their codes. Each leaves the row in the thread's buffer as a read by key does (a missing
// one: the buffer cleared); a report reads nothing else and writes nothing meanwhile.
class KeyedReads {
 public:
  bool header(int32_t cns);
  bool concept_row(const std::string& code);
  bool branch(const std::string& code);

 private:
  struct Concept {
    bool found = false;
    std::string descripcion, tipo;
    int error_code = 0;
    std::string error;
  };
  int32_t cns_ = 0;
  bool header_found_ = false;
  std::map<std::string, Concept> concepts_;
  std::map<std::string, std::pair<bool, std::string>> branches_;
};

// The company, user, day, time and range of the page header.
void set_page_values(documents::ReportRun& run);

// A sum kept exactly in hundredths, as the export shows it: each value added is first
// rounded to two places.
class Cents {
 public:
  static Cents of(double value) {
    Cents c;
    c.add(value);
    return c;
  }
  void add(double value);
  std::string digits() const;  // "-1234.50"
  double value() const { return static_cast<double>(cents_) / 100; }

 private:
  int64_t cents_ = 0;
};

}  // namespace payments
