// The road of a settlement of the demo company through the web process: each step is the
// program itself run as `klld web PROCEDURE 'REQUEST'`, its exit code, its run log, and the
// tables after it; the format printed between the posting and the reversal. The demo is laid
// on the day the test runs, and that day is handed to every run (KLLD_TODAY), so that a run
// past midnight still works on it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/db_setup.h"
#include "computation/format_printing.h"
#include "platform/db/scalar.h"
#include "platform/os/open_file.h"
#include "platform/rt/date.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/run_log.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "suite/tables/run_log.h"
#include "support/db_fixture.h"
#include "support/statements.h"
#include "support/user_settings.h"

namespace {

using testsupport::exec;
using testsupport::variable;

namespace fs = std::filesystem;

// What one run of `klld web` left: its exit code, its run log and its error stream.
struct Web {
  int code = -1;
  std::vector<std::string> log;
  std::string err;
  bool has(const std::string& part) const {
    for (const std::string& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::string all() const {
    std::string out = err;
    for (const std::string& l : log) out += l + "\n";
    return out;
  }
};

std::string text_of(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The requests of the three web entries, field by field.
std::string compute_request(int cns, const char* scope = "Particular") {
  return fmt::format("{:<12}{}{:010}", scope, 0, cns);
}
// Scope, deferred (0), regime change (0), retirement (S), always deferred (blank), the
// deferral switch, the kind (blank) and the settlement.
std::string authorise_request(int cns, char defer = '0', const char* scope = "Particular") {
  return fmt::format("{:<12}00{:<4}{:<4}{} {:08}", scope, "S", "", defer, cns);
}
// The authorisation of a deferred settlement.
std::string authorise_deferred_request(int cns) {
  return fmt::format("{:<12}10{:<4}{:<4}0 {:08}", "Particular", "S", "", cns);
}
// "2026-04-30", as KLLD_TODAY takes a day.
std::string iso(rt::Date d) {
  return fmt::format("{:04}-{:02}-{:02}", rt::year(d), rt::month(d), rt::day(d));
}

class Road : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    std::string name = (fs::temp_directory_path() / "klld-road-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name;
    ASSERT_NO_FATAL_FAILURE(lay_demo(rt::today()));
  }
  void TearDown() override {
    rt::fix_today(0);
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }

  // The demo company laid on the day, on empty tables; the runs after it work on that day.
  void lay_demo(rt::Date day) {
    dbtest::empty_tables();
    day_ = day;
    rt::fix_today(day);
    std::ostringstream out, err;
    ASSERT_EQ(app::db_init(dbtest::test_url(), true, out, err), 0) << err.str();
    cns_ = settlement_of("1005");
  }

  // `klld web procedure 'request'` in the folder, on the test's day and database.
  Web web(const std::string& procedure, const std::string& request) {
    const fs::path log = folder_ / fmt::format("RRU-{}.TXT", ++runs_);
    const fs::path err = folder_ / "err.txt";
    const std::string cmd = fmt::format(
        "cd '{}' && KLLD_OUTPUT=. KLLD_RUNLOG='{}' KLLD_TODAY='{}' '{}' web '{}' '{}' >/dev/null "
        "2>'{}'",
        folder_.string(), log.string(), iso(day_), KLLD_BINARY, procedure, request, err.string());
    setenv("KLLD_DB", dbtest::test_url().c_str(), 1);
    const int status = std::system(cmd.c_str());
    Web w;
    w.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    w.err = text_of(err);
    std::istringstream in(text_of(log));
    for (std::string l; std::getline(in, l);) w.log.push_back(l);
    return w;
  }

  static int settlement_of(const char* employee) {
    return static_cast<int>(
        db::scalar_number(fmt::format("SELECT CNS FROM LQE WHERE EMPLEADO = '{}'", employee)));
  }
  static double number(const std::string& sql) { return db::scalar_number(sql); }
  static std::string text(const std::string& sql) {
    return rt::clip(db::scalar(sql).value_or("?"));
  }
  std::string state(int cns) const {
    return text("SELECT ESTADO FROM LQE WHERE CNS = " + std::to_string(cns));
  }
  // Rows of a table that belong to the settlement's employee.
  static double rows_of(const char* table, const char* employee = "1005") {
    return number(fmt::format("SELECT COUNT(*) FROM {} WHERE EMPLEADO = '{}'", table, employee));
  }

  // The settlement format of the settlement printed as ps034 hands it over; the PDF's text.
  std::string print(int cns) {
    static const bool registered = [] {
      computation::register_format_printing();
      return true;
    }();
    (void)registered;
    std::vector<std::string> opened;
    os::set_opener([&](const std::string& file) {
      opened.push_back(file);
      return os::kOpenerOk;
    });
    suite::set_run_log_file((folder_ / "RRU-formato.TXT").string());
    EXPECT_TRUE(VLD.sql("SELECT * FROM VLD") && VLD.next());
    LQE.clear();
    LQE.CNS = cns;
    EXPECT_TRUE(LQE.get(LQE.LQELLAVE0));
    GLO.TIPO_LIQ = "Particular";
    GLO.CODESTADO = "";
    OFORMATO();
    os::set_opener({});
    for (const std::string& f : opened) {
      if (fs::path(f).extension() != ".pdf") continue;
      const fs::path txt = folder_ / "formato.txt";
      if (std::system(fmt::format("pdftotext -layout '{}' '{}'", f, txt.string()).c_str()) == 0)
        return text_of(txt);
    }
    return "(no PDF)";
  }

  // The reversal of the settlement on the test's day.
  std::string reverse_request(int cns) const {
    return fmt::format("{:<12}{:08}{:08}", "Particular", day_, cns);
  }
  std::string computed_on() const { return "Liquidacion definitiva " + shared::log_date(day_); }

  fs::path folder_;
  int runs_ = 0;
  int cns_ = 0;
  rt::Date day_ = 0;
};

// The demo posts natively: accounting lines, one voucher, accumulations, the employee
// retired. The reversal takes it back to pending; computed and posted again, it is whole.
TEST_F(Road, ComputePostPrintReverseComputeAndPostAgain) {
  ASSERT_GT(cns_, 0);
  const std::string lines = "SELECT COUNT(*) FROM LQD WHERE CNS_LQE = " + std::to_string(cns_);

  Web w = web("OLQDEF", compute_request(cns_));
  ASSERT_EQ(w.code, 0) << w.all();
  EXPECT_TRUE(w.has("Para la Politica LDF01- " + computed_on())) << w.all();
  EXPECT_EQ(number(lines + " AND CONCEPTO = '0101' AND VALOR > 0"), 1);
  EXPECT_EQ(state(cns_), "");

  w = web("KLQD015", authorise_request(cns_));
  ASSERT_EQ(w.code, 0) << w.all();
  EXPECT_TRUE(w.has("SE GENERA COMPROBANTE LQ")) << w.all();
  EXPECT_EQ(state(cns_), "2");
  EXPECT_GT(rows_of("MCN"), 0);
  EXPECT_GT(rows_of("ACU"), 0);
  EXPECT_EQ(text("SELECT ESTADO FROM EMP WHERE EMPLEADO = '1005'"), "R");
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCP WHERE COMPROBANTE = 'LQ'"), 1);
  // The voucher balances.
  const double debits = number("SELECT SUM(VALOR) FROM MCH WHERE TIPO = 'DB'");
  EXPECT_GT(debits, 0);
  EXPECT_EQ(debits, number("SELECT SUM(VALOR) FROM MCH WHERE TIPO = 'CR'"));

  // The document of the posted settlement holds its net.
  const std::string document = print(cns_);
  EXPECT_NE(document.find("1005"), std::string::npos) << document;
  const double net = number(
      "SELECT SUM(CASE WHEN CPT.TIPO = '1' THEN LQD.VALOR ELSE -LQD.VALOR END) "
      "FROM LQD, CPT WHERE LQD.CONCEPTO = CPT.CONCEPTO AND LQD.CNS_LQE = " +
      std::to_string(cns_));
  const std::string shown_net = rt::trim(rt::format(net, "@n-15.2"));
  EXPECT_NE(document.find(shown_net), std::string::npos) << shown_net << "\n" << document;

  // Reversed on the same day: pending again and marked, the accumulations and the payment
  // order gone, the employee active, the posting's accounting met by its counter-entries under
  // a voucher of their own.
  const double entries = rows_of("MCN");
  ASSERT_EQ(rows_of("CHQT"), 1);
  w = web("Wnld:WinLQEDev", reverse_request(cns_));
  ASSERT_EQ(w.code, 0) << w.all();
  EXPECT_EQ(state(cns_), "");
  EXPECT_EQ(text("SELECT OBSERVACION FROM LQE WHERE CNS = " + std::to_string(cns_)), "D");
  EXPECT_EQ(rows_of("ACU"), 0);
  EXPECT_EQ(rows_of("CHQT"), 0);
  EXPECT_EQ(text("SELECT ESTADO FROM EMP WHERE EMPLEADO = '1005'"), "");
  EXPECT_EQ(rows_of("MCN"), 2 * entries);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCP WHERE COMPROBANTE = 'LQ'"), 2);

  // Computed and posted again: whole once more.
  w = web("OLQDEF", compute_request(cns_));
  ASSERT_EQ(w.code, 0) << w.all();
  w = web("KLQD015", authorise_request(cns_));
  ASSERT_EQ(w.code, 0) << w.all();
  EXPECT_EQ(state(cns_), "2");
  EXPECT_GT(rows_of("ACU"), 0);
  EXPECT_EQ(rows_of("CHQT"), 1);
  EXPECT_EQ(text("SELECT ESTADO FROM EMP WHERE EMPLEADO = '1005'"), "R");
}

// The demo lives in the month of whatever day it is laid on: on the turns of the month and
// of the year, and on a leap day, its settlement is computed, posted and reversed.
TEST_F(Road, TheRoadWorksOnAnyDay) {
  for (const rt::Date day : {rt::date(1, 1, 2027), rt::date(12, 31, 2026), rt::date(2, 29, 2028),
                             rt::date(3, 1, 2027)}) {
    ASSERT_NO_FATAL_FAILURE(lay_demo(day));
    const std::string on = shared::log_date(day);
    Web w = web("OLQDEF", compute_request(cns_));
    EXPECT_EQ(w.code, 0) << on << "\n" << w.all();
    EXPECT_TRUE(w.has(computed_on())) << on << "\n" << w.all();
    w = web("KLQD015", authorise_request(cns_));
    EXPECT_EQ(w.code, 0) << on << "\n" << w.all();
    EXPECT_EQ(state(cns_), "2") << on;
    w = web("Wnld:WinLQEDev", reverse_request(cns_));
    EXPECT_EQ(w.code, 0) << on << "\n" << w.all();
    EXPECT_EQ(state(cns_), "") << on;
  }
}

// The Global scope computes and posts every pending settlement, each with a voucher of its
// own that balances to the cent.
TEST_F(Road, AGlobalRunComputesAndPostsEveryPendingSettlement) {
  const int other = settlement_of("1036");
  Web w = web("OLQDEF", compute_request(0, "Global"));
  ASSERT_EQ(w.code, 0) << w.all();
  w = web("KLQD015", authorise_request(0, '0', "Global"));
  ASSERT_EQ(w.code, 0) << w.all();
  EXPECT_EQ(state(cns_), "2");
  EXPECT_EQ(state(other), "2");
  EXPECT_EQ(number("SELECT COUNT(*) FROM LQE WHERE ESTADO = ' '"), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCP WHERE COMPROBANTE = 'LQ'"), 2);
  EXPECT_EQ(number("SELECT COUNT(*) FROM (SELECT MCPCNS FROM MCH GROUP BY MCPCNS HAVING "
                   "ABS(SUM(CASE WHEN TIPO = 'DB' THEN VALOR ELSE -VALOR END)) > 0.001) T"),
            0);
}

// Without the posting switch a settlement is closed by its payment form's accumulation policy
// (accumulations, no accounting); the deferral switch defers one instead, and the deferred
// road closes it later.
TEST_F(Road, AuthorisationWithoutPostingClosesOrDefers) {
  variable("DACA:CONTABILIZA", "N");
  const int other = settlement_of("1036");
  ASSERT_GT(other, 0);
  Web w = web("KLQD015", authorise_request(other));
  ASSERT_EQ(w.code, 0) << w.all();
  EXPECT_EQ(state(other), "2");
  EXPECT_GT(rows_of("ACU", "1036"), 0);
  EXPECT_EQ(rows_of("MCN", "1036"), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCP"), 0);

  w = web("KLQD015", authorise_request(cns_, '1'));
  ASSERT_EQ(w.code, 0) << w.all();
  EXPECT_EQ(state(cns_), "X");
  EXPECT_EQ(rows_of("ACU"), 0);
  EXPECT_EQ(rows_of("MCN"), 0);

  // The deferred one authorised on the deferred road is closed in its turn.
  w = web("KLQD015", authorise_deferred_request(cns_));
  ASSERT_EQ(w.code, 0) << w.all();
  EXPECT_TRUE(w.has("Autorizacion de Liquidaciones Definivas APLAZADAS")) << w.all();
  EXPECT_EQ(state(cns_), "2");
  EXPECT_GT(rows_of("ACU"), 0);
}

// Handed to the stored procedure instead of the native voucher: the procedure makes the
// voucher, the posting closes the settlement with its accounting lines.
TEST_F(Road, PostingAndReversalThroughTheStoredProcedure) {
  variable("LQE:CONTNIIF", "S");
  ASSERT_EQ(web("OLQDEF", compute_request(cns_)).code, 0);
  const Web w = web("KLQD015", authorise_request(cns_));
  ASSERT_EQ(w.code, 0) << w.all();
  EXPECT_FALSE(w.has("SE GENERA COMPROBANTE")) << w.all();  // no native voucher
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCP"), 1);         // the procedure's
  EXPECT_GT(number("SELECT COUNT(*) FROM MCH"), 0);
  EXPECT_EQ(state(cns_), "2");
  EXPECT_GT(rows_of("MCN"), 0);
  EXPECT_GT(rows_of("ACU"), 0);

  // Reversed through the procedure too: its counter-voucher beside the voucher.
  const Web back = web("Wnld:WinLQEDev", reverse_request(cns_));
  ASSERT_EQ(back.code, 0) << back.all();
  EXPECT_EQ(state(cns_), "");
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCP"), 2);
  EXPECT_EQ(rows_of("ACU"), 0);
}

// The exit code tells the web process what happened: 0 done, 3 the request refused, 1 the
// run failed, 2 no such procedure; the reason is in the run log, and nothing changed.
TEST_F(Road, TheExitCodeTellsSuccessFromRefusalAndFailure) {
  const struct {
    const char* procedure;
    std::string request;
    int code;
    std::string logged;
  } cases[] = {
      {"OLQDEF", compute_request(cns_), 0, computed_on()},
      {"OLQDEF", fmt::format("{:<12}7{:010}", "Particular", cns_), 3,
       "Solicitud de OLQDEF rechazada"},
      {"KLQD015", fmt::format("{:<12}00{:<8}0 {:08}", "Todas", "S", cns_), 3,
       "Solicitud de KLQD015 rechazada"},
      {"Wnld:WinLQEDev", fmt::format("{:<12}{:>8}{:08}", "Particular", "30042026", cns_), 3,
       "Solicitud de Wnld:WinLQEDev rechazada"},
      // A pending settlement has nothing to reverse.
      {"Wnld:WinLQEDev", reverse_request(cns_), 3, "1005"},
      {"Klld:NoExiste", "", 2, ""},
  };
  for (const auto& c : cases) {
    const Web w = web(c.procedure, c.request);
    EXPECT_EQ(w.code, c.code) << c.procedure << " '" << c.request << "'\n" << w.all();
    EXPECT_TRUE(w.has(c.logged)) << c.procedure << " '" << c.request << "'\n" << w.all();
    EXPECT_EQ(state(cns_), "") << c.procedure;
  }

  // Without its voucher type the posting refuses the settlement: exit 3, the settlement
  // still pending, no accounting written.
  variable("Cmpbte:Def", "");
  const Web w = web("KLQD015", authorise_request(cns_));
  EXPECT_EQ(w.code, 3) << w.all();
  EXPECT_TRUE(w.has("COMPROBANTE  NO ENCONTRADO")) << w.all();
  EXPECT_NE(w.err.find("no hizo el proceso"), std::string::npos) << w.err;
  EXPECT_EQ(state(cns_), "");
  EXPECT_EQ(rows_of("MCN"), 0);
  EXPECT_EQ(rows_of("ACU"), 0);
}

// "Liquida" computes the whole settlement: 1005 keeps its salary, health and pension lines
// beside the benefits and loses the allowance its salary is too high for; 1036, whose
// salary is below twice the legal minimum, gets it. Each posted voucher balances.
TEST_F(Road, TheComputationComputesTheWholeSettlement) {
  const int other = settlement_of("1036");
  struct Case {
    int cns;
    const char* present;  // concepts with a computed line after the run
    const char* absent;
  };
  for (const Case& c : {Case{cns_, "0001 0101 0102 0103 0104 0201 0202", "0002 0105"},
                        Case{other, "0001 0002 0101 0102 0103 0201 0202", "0105"}}) {
    Web w = web("OLQDEF", compute_request(c.cns));
    ASSERT_EQ(w.code, 0) << w.all();
    const std::string computed =
        "SELECT COUNT(*) FROM LQD WHERE MANUAL_ = ' ' AND VALOR > 0 AND CNS_LQE = " +
        std::to_string(c.cns) + " AND CONCEPTO = ";
    std::istringstream present(c.present), absent(c.absent);
    for (std::string code; present >> code;)
      EXPECT_EQ(number(computed + "'" + code + "'"), 1) << c.cns << " " << code;
    for (std::string code; absent >> code;)
      EXPECT_EQ(number(computed + "'" + code + "'"), 0) << c.cns << " " << code;
    w = web("KLQD015", authorise_request(c.cns));
    ASSERT_EQ(w.code, 0) << w.all();
    EXPECT_EQ(state(c.cns), "2");
  }
  EXPECT_EQ(number("SELECT COUNT(*) FROM (SELECT MCPCNS FROM MCH GROUP BY MCPCNS HAVING "
                   "ABS(SUM(CASE WHEN TIPO = 'DB' THEN VALOR ELSE -VALOR END)) > 0.001) T"),
            0);
}

// A manual re-settlement spreads its typed amount 33.33/33.33/33.34 over three concepts:
// whole cents, so that its voucher balances and it is authorised and posted.
TEST_F(Road, AManualResettlementSplitInThirdsIsAuthorisedAndPosted) {
  const std::string of = " WHERE CNS_LQE = " + std::to_string(cns_);
  exec("UPDATE LQE SET INDRELIQ = '2' WHERE CNS = " + std::to_string(cns_));
  // A re-settlement's employee was retired by the settlement it re-settles.
  exec("UPDATE EMP SET ESTADO = 'R', F_RETIRO = (SELECT F_RETIRO FROM LQE WHERE CNS = " +
       std::to_string(cns_) + ") WHERE EMPLEADO = '1005'");
  exec("DELETE FROM LQD" + of + " AND CONCEPTO <> '0500'");
  exec("UPDATE LQD SET CONCEPTO = '0104', VALOR = 1234567" + of);
  exec(
      "INSERT INTO CVR (CONCEPTO, VARIABLE, VALOR) VALUES ('0104', 'Ldf:Agrup_BaseReliqm', "
      "'RQ')");
  for (const char* row : {"'0101', 33.33", "'0103', 33.33", "'0104', 33.34"})
    exec(std::string("INSERT INTO CAD (AGRUPACION, CONCEPTO, Porcent) VALUES ('RQ', ") + row + ")");
  Web w = web("OLQDEF", compute_request(cns_));
  ASSERT_EQ(w.code, 0) << w.all();
  const std::string computed = "SELECT VALOR FROM LQD" + of + " AND MANUAL_ = ' ' AND CONCEPTO = ";
  EXPECT_EQ(number(computed + "'0101'"), 411481.18);
  EXPECT_EQ(number(computed + "'0103'"), 411481.18);
  EXPECT_EQ(number(computed + "'0104'"), 411604.64);
  w = web("KLQD015", authorise_request(cns_));
  ASSERT_EQ(w.code, 0) << w.all();
  EXPECT_EQ(state(cns_), "2");
  const double debits = number("SELECT SUM(VALOR) FROM MCH WHERE TIPO = 'DB'");
  EXPECT_GT(debits, 0);
  EXPECT_EQ(debits, number("SELECT SUM(VALOR) FROM MCH WHERE TIPO = 'CR'"));
}

}  // namespace
