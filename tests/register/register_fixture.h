#pragma once
// What the register's tests share: a company with one payroll and its calendar, employees,
// motives, payment forms, concepts and structure values; a logged-in user with rights on the
// forms; a script display; and the forms run on a thread of their own with the buffers a
// browse leaves them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/table.h"
#include "platform/framework/level.h"
#include "platform/rt/date.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/statements.h"
#include "support/user_settings.h"

namespace regtest {

inline rt::Date dmy(int day, int month, int year) {
  return rt::date(month, day, year);
}

// The day the tests run on.
inline rt::Date test_day() {
  return dmy(15, 7, 2024);
}

class RegisterTest : public dbtest::DbTest {
 public:
  void SetUp() override;
  void TearDown() override;

  // ---- data (written on the test's own thread)
  static void setting(const std::string& key, const std::string& value) {
    testsupport::variable(key, value);
  }
  static void concept_variable(const std::string& concept_code, const std::string& variable,
                               const std::string& value);
  // A rights row of the user for the procedure.
  static void grant(const std::string& procedure, int adi = 1, int mod = 1, int bor = 1,
                    int ver = 1) {
    testsupport::grant("KLLD", procedure, adi, mod, bor, ver);
  }
  static void revoke(const std::string& procedure);
  static void add_employee(const std::string& code,
                           const std::function<void(EMPRecord&)>& tweak = {});
  static void change_employee(const std::string& code, const std::function<void(EMPRecord&)>& f);
  // A header of E1 retired on 30/06/2024, pending; returns its number.
  static int add_header(const std::function<void(LQERecord&)>& tweak = {});
  static int add_line(int header, const std::function<void(LQDRecord&)>& tweak = {});
  static void add_period(const std::string& ano, const std::string& mes, const std::string& prd,
                         const std::string& estado, rt::Date end, const std::string& tipo = "",
                         const std::string& tipo_nom = "01");
  static void structure_index(const std::string& index, int per_company,
                              const std::string& description = {});
  static void structure_value(const std::string& index, const std::string& code,
                              const std::string& description, const std::string& company = {});

  // Another user deletes the header while a form has it open (an inspect step).
  static std::function<void(ui::Window&)> deleted_meanwhile(int cns);

  // ---- reading back
  static LQERecord header(int cns);
  static LQDRecord line(int cns);
  static int count(const std::string& table, const std::string& where = {}) {
    return static_cast<int>(testsupport::count_rows(table, where));
  }

  // ---- running the forms as a browse does, on a thread of their own
  void on_thread(const std::function<void()>& fn);
  // The header in LQE (cleared for an insert) and the general parameters in VSY; the main
  // header form unless another is given.
  int header_form(int request, int cns = 0, void (*form)() = nullptr);
  // The header in LQE and, for a change, deletion or view, the line in LQD.
  int line_form(int request, int header_cns, int line_cns = 0);

  // The messages shown so far, as "icon|caption|text".
  std::vector<std::string> messages() const;

  ui::ScriptDisplay script;
};

}  // namespace regtest
