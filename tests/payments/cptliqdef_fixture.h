#pragma once
// What the tests of the payment sheets and the concept totals share: a database with the user
// ANA and her rights on the launchers and reports, small builders of employees, concepts,
// branches, settlements and their lines, the scope a launcher would leave, and a report run
// through the frame's test entry with every output caught.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/documents.h"
#include "platform/rt/date.h"
#include "platform/ui/script_display.h"
#include "support/db_fixture.h"

namespace sheettest {

inline rt::Date day(int d, int m = 6, int y = 2024) {
  return rt::date(m, d, y);
}

class SheetTest : public dbtest::DbTest {
 protected:
  void SetUp() override;

  static void employee(const char* code, const char* apellido, const char* nombre,
                       rt::Date antiguedad = 0);
  static void concept_row(const char* code, const char* description, const char* tipo);
  static void branch(const char* code, const char* description);
  struct Header {
    const char* employee;
    rt::Date retired = day(15);
    const char* estado = "2";
    const char* indreliq = " ";
    rt::Date liq = 0;  // 0: the retirement date
    rt::Date ingreso = 0;
    double salary = 1500000;
    int days = 180;
    const char* dpto = "D1";
  };
  static int header(const Header& h);
  struct Line {
    const char* code;
    double valor;
    double horas = 0;
    double sal_pro = 0;
    const char* estado = " ";
    const char* branch = "S1";
    const char* dpto = "D1";
  };
  static void line(int cns, const Line& l);
  // A contract-history row of the employee.
  static void contract(const char* employee, rt::Date retired, const char* branch);
  // The user's self-service condition on the settlement headers.
  static void self_service(const char* condition);

  // E1 PEREZ ANA: two closed settlements in June (the first with an earning, a deduction
  // and a line in kind; the second with two lines of 10.60 of one concept, branch S2,
  // department D2) and a re-settlement of the first; E2 GOMEZ LUIS: a deferred settlement
  // whose net is below zero; E3: a reversed one ('D'); E9: a closed one without an employee
  // row. Concepts 0010 Sueldo and 0030 Prima earn, 0020 Descuento deducts; branches S1 Centro
  // and S2 Norte.
  struct Company {
    int first = 0, second = 0, deferred = 0;
  };
  static Company company();

  // The scope a launcher leaves: retirement dates in June 2024, state code, concept range.
  static void scope(const char* state = "2", const char* concept_range = "0", const char* from = "",
                    const char* to = "");

  documents::testing::Capture run_report(const documents::ReportDefinition& d,
                                         const documents::ReportWork& work,
                                         const char* destination = "Archivo");
  // Runs fn on a thread of its own with the script as its display, and waits for it.
  void run(const std::function<void()>& fn);
  ui::ScriptDisplay& script() { return *script_; }
  void new_script() { script_ = std::make_unique<ui::ScriptDisplay>(); }

 private:
  std::unique_ptr<ui::ScriptDisplay> script_ = std::make_unique<ui::ScriptDisplay>();
};

// The texts of a page dump, in drawing order; from_y: only those from that height down (the
// report area, under the page header with its day and time).
std::vector<std::string> texts(const std::string& page, int from_y = 0);
// The dump's lines of the items from from_y down.
std::string dump_from(const std::string& page, int from_y);
// The texts of the pages from from_y down, each followed by '|'.
std::string joined_texts(const std::vector<std::string>& pages, int from_y = 0);

}  // namespace sheettest
