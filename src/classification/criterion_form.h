#pragma once
// What the two criterion forms share: the current row of a criteria list edited in place (priority
// and bounds), each bound looked up by the criterion's label in the table that holds its
// codes, the select list when a typed code is missing or from "...", the lower bound pushing
// the upper one, and the row written back on "Aceptar" only.
#include <string>
#include <vector>

#include "frame/frame.h"
#include "platform/queue/queue.h"
#include "suite/globals.h"

namespace classification {

// How a label's bounds are checked.
struct Lookup {
  enum class Kind {
    Code,       // one code column of a table, found by the table's first key
    Payroll,    // NOM: type in characters 1-2, class in 3-4
    Period,     // CPR: year 1-4, month 5-6, period 7-8 (the payroll as the buffer holds it)
    Structure,  // DTX by company when the criterion keeps values per company, else DTS
    Date,       // no lookup; "..." opens the calendar
  };
  std::vector<const char*> labels;  // compared upper-cased and clipped
  Kind kind = Kind::Code;
  db::TableAccess* (*table)() = nullptr;  // the calling thread's table (Code kind)
  const char* column = "";                // its code column (Code kind)
  const char* list = "";                  // the select list after a typed code
  const char* button_list = "";           // from "..."; blank: the same list
};

// The calling thread's table object, for a lookup: TABLE_OF(CPT).
#define KLLD_LOOKUP_TABLE(T) (+[]() -> ::db::TableAccess* { return &T; })

// The labels of the structure criteria.
const std::vector<const char*>& structure_labels();
// The lookups both forms offer: codes of jobs, employees, labour relations, AMA branches,
// payment forms and funds, payrolls and the structure values.
std::vector<Lookup> common_lookups();

class CriterionForm : public frame::WindowFrame {
 public:
  // `dates`: the form shows the calendar dates GLO:F_DESDE and GLO:F_HASTA. The row edited is
  // the current one of `criteria` (GLO:QCL, or a window's own list).
  CriterionForm(std::string procedure, std::string window_id, std::vector<Lookup> lookups,
                bool dates, q::Queue<suite::QclEntry>& criteria);

  fw::Level Prepare() override;
  fw::Level TakeAccepted() override;

 private:
  enum Bound { kLow, kHigh };
  std::string& bound_text(Bound b);
  const char* Entry(Bound b) const { return b == kLow ? "?QCL:DESDE" : "?QCL:HASTA"; }
  const Lookup* lookup_of() const;
  bool Holds(const Lookup& l, const std::string& value);
  std::string Picked(const Lookup& l) const;
  int list_number(const Lookup& l, bool button) const;
  void push_upper(Bound b);
  bool date_in_range(Bound b);  // false: said, the focus back on the bound
  fw::Level Typed(Bound b);
  fw::Level Button(Bound b);
  fw::Level Accept();

  suite::QclEntry& Row() { return criteria_.buf; }
  const suite::QclEntry& Row() const { return criteria_.buf; }

  q::Queue<suite::QclEntry>& criteria_;
  std::vector<Lookup> lookups_;
  std::vector<std::string> lists_;  // the window's update procedures, from number 1
};

}  // namespace classification
