#pragma once
// What the register browse tests share: a database with a logged-in user and the rights the
// browse and its actions need, the parameter rows, small builders of employees, concepts,
// settlements, lines and novelties, and a way to run a procedure on a thread of its own with
// the script as its display.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/rt/date.h"
#include "platform/ui/script_display.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "support/db_fixture.h"
#include "support/statements.h"
#include "support/user_settings.h"

namespace browsetest {

using testsupport::variable;

inline constexpr const char* kApp = "NOMINA";
// A function, not a constant: rt's day numbers are not ready during static initialisation.
inline rt::Date retired_on() {
  return rt::date(6, 30, 2024);
}

class BrowseTest : public dbtest::DbTest {
 protected:
  void SetUp() override;

  // Rights rows of ANA for a procedure.
  static void grant(const char* procedure, int adi = 1, int mod = 1, int bor = 1, int ver = 1) {
    testsupport::grant(kApp, procedure, adi, mod, bor, ver);
  }
  static void employee(const char* code, const char* apellido, const char* nombre,
                       const char* company = "CIA1");
  static void concept_row(const char* code, const char* description, const char* tipo);
  struct Header {
    const char* employee;
    rt::Date retired = retired_on();
    const char* estado = " ";
    const char* indreliq = " ";
    const char* financiero = "";
    int cns_reliq = 0;
    const char* motive = "";
  };
  static int header(const Header& h);
  static void line(int cns, const char* employee, const char* concept_code, double valor,
                   const char* manual = " ", const char* estado = " ",
                   rt::Date retired = 0);  // 0: retired_on()
  static long long count(const std::string& table, const std::string& where = {}) {
    return testsupport::count_rows(table, where);
  }
  // Payroll 01/01, one of its periods, and a novelty of E1 in its period 2024/06/01
  // (department DN, branch S1).
  static void payroll();
  static void period(const char* ano, const char* mes, const char* prd, const char* estado);
  static void novelty(const char* concept_code, double horas, double valor, const char* envio);

  // Runs fn on a thread of its own with the script as its display, and waits for it.
  void run(const std::function<void()>& fn);
  // The browse, as the menu tree starts it.
  void run_browse();
  // The header in the thread's LQE buffer, then fn on the same thread.
  void run_on_header(int cns, const std::function<void()>& fn);

  ui::ScriptDisplay& script() { return *script_; }
  void new_script() { script_ = std::make_unique<ui::ScriptDisplay>(); }

 private:
  std::unique_ptr<ui::ScriptDisplay> script_ = std::make_unique<ui::ScriptDisplay>();
};

// What a stand-in of a later subsystem's action saw when the browse called it by name
// ("PS031d", "KLQD015", "KPS035A"; "ps034" stays unregistered). PS031d also writes a computed
// line of 500 on concept 0010 to the settlement it was given.
struct ActionCall {
  std::string name;
  std::string arg;
  std::string aplaza;
  std::string codestado;
  int cns = 0;
};
std::vector<ActionCall> action_calls();
void clear_action_calls();

// The cells of one column of a list as the window shows them.
std::vector<std::string> column_of(ui::Window& w, const char* list, int column);

}  // namespace browsetest
