#pragma once
// What the deferred settlement tests share: the small company of the settlement fixture with
// its three settlements deferred (state 'X', four lines each), a user with the rights the
// browse and its actions need, the authorisation closing by the accumulation policy, and
// stand-ins of the details and the printing that record the switches they were called with
// (the computation runs as it is, its call recorded too).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/script_display.h"
#include "support/db_fixture.h"
#include "support/fixture/settlements.h"

namespace deferredtest {

// An action the browse called by name, with the switches and the header it found.
struct Call {
  std::string name;
  std::string aplaza;
  std::string codestado;
  int32_t cns = 0;
};
std::vector<Call> calls();

// The module's procedures by name, once per process, the stand-ins first.
void register_procedures_once();

class DeferredTest : public dbtest::DbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The i-th settlement's number (1-based), its stored state and authorisation number.
  int32_t cns(int i) const { return company_.first_settlement + i - 1; }
  static std::string state(int32_t n);
  static std::string field(int32_t n, const std::string& column);
  static void exec(const std::string& sql);
  static long long count(const std::string& sql);

  // fn on a thread of its own with the script as its display; the lines of the run log it
  // showed last (none when it showed none).
  std::vector<std::string> desktop(ui::ScriptDisplay& script, const std::function<void()>& fn);
  // The browse as the menu tree starts it.
  std::vector<std::string> browse(ui::ScriptDisplay& script);
  // The header numbered n in the thread's LQE buffer, then the authorisation window.
  std::vector<std::string> authorisation(ui::ScriptDisplay& script, int32_t n);

  fixture::Company company_;
};

// The cells of one column of a list as the window shows them, without their blanks.
std::vector<std::string> column_of(ui::Window& w, const char* list, int column);

}  // namespace deferredtest
