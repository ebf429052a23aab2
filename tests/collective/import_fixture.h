#pragma once
// The header import over a few employees: an import folder with the settings file naming it,
// files written line by line, and the import run through its web entry or on the desktop.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rt/date.h"
#include "platform/ui/script_display.h"
#include "shared/lqe.h"
#include "support/db_fixture.h"
#include "support/statements.h"
#include "support/user_settings.h"

namespace importtest {

using testsupport::count_rows;
using testsupport::exec;
using testsupport::variable;

// A line of the file: the fields at their positions (dates ddmmaaaa).
struct Line {
  std::string employee = "E1";
  std::string retired = "15032026";
  std::string settled = "20032026";
  std::string motive = "01";
  std::string last_period = "20260301";
  std::string last_paid = "28022026";
  std::string acum_period = "20260302";
  std::string payment = "EFECTIVO";
  std::string paid_to = "";
  std::string indafectss = "S";
  std::string accounting = "31032026";
  std::string retauto = "01042026";
  std::string observation = "Observacion del plano";
  std::string text() const;
};

class ImportTest : public dbtest::DbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the file into the import folder, the lines joined by ending (and one at the end).
  std::string write(const std::string& name, const std::vector<std::string>& lines,
                    const std::string& ending = "\r\n");
  std::string write(const std::string& name, const std::vector<Line>& lines);

  struct Web {
    int code = -1;
    std::vector<std::string> log;
    bool has(const std::string& part) const;
    std::string all() const;
  };
  // The web run with the request, the host naming `file` for it.
  Web web(const std::string& request, const std::string& file);
  // The request of the import date: its day number in 8 digits and a comma.
  static std::string request(rt::Date d);
  // The file (a path in the folder) imported by its plain name.
  Web import(const std::string& file, rt::Date d = import_day()) {
    return web(request(d), std::filesystem::path(file).filename().string());
  }

  // fn on a thread of its own under the script; the lines of the run log it showed.
  std::vector<std::string> desktop(ui::ScriptDisplay& script, const std::function<void()>& fn);

  static rt::Date import_day() { return rt::date(3, 17, 2026); }
  static std::string tag(const std::string& file, rt::Date d = import_day());
  // The headers of the employee, in number order.
  static std::vector<LQERecord> headers(const std::string& employee = {});
  static void employee(const std::string& code, const std::string& state = " ",
                       const std::string& company = "CIA1");
  // A header of an earlier import with one line, in the state.
  static int tagged(const std::string& employee, const std::string& tag, const std::string& state,
                    const std::string& financial = "");

  std::filesystem::path folder;
  std::string before_settings;
};

}  // namespace importtest
