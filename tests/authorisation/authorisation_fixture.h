#pragma once
// What the authorisation tests share: the small company of the settlement fixture (three
// pending settlements of four lines, their employees affiliated, the self-assessment periods
// of the year), a user with the right to KLQD015, a payment form closed by the accumulation
// policy, a stand-in of the posting run that records what it was handed, and helpers to run
// the authorisation in web mode or on the desktop under the script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "classification/classification.h"
#include "computation/authorisation.h"
#include "computation/computation.h"
#include "frame/web_mode.h"
#include "platform/db/scalar.h"
#include "platform/proc/registry.h"
#include "platform/proc/thread.h"
#include "platform/run/run_context.h"
#include "platform/ui/script_display.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/run.h"
#include "suite/siblings/sibling_windows.h"
#include "suite/tables.h"
#include "suite/tables/run_log.h"
#include "support/db_fixture.h"
#include "support/fixture/settlements.h"
#include "support/run_logs.h"
#include "support/statements.h"
#include "support/user_settings.h"

namespace authtest {

using testsupport::has_line;
using testsupport::lines_of_file;

// The web request of KLQD015 (positions as the web host packs them).
struct Request {
  std::string tipo_liq = "Particular";
  std::string aplaza = "0";
  std::string cambio_reg = "0";
  std::string aplica_ret = "";
  std::string siempre_aplz = "";
  std::string aplazagen = "0";
  std::string tipo_autoriza = "N";
  int32_t cns = 0;
  std::string text() const {
    auto pad = [](std::string s, size_t n) {
      s.resize(n, ' ');
      return s;
    };
    std::string number = std::to_string(cns);
    return pad(tipo_liq, 12) + pad(aplaza, 1) + pad(cambio_reg, 1) + pad(aplica_ret, 4) +
           pad(siempre_aplz, 4) + pad(aplazagen, 1) + pad(tipo_autoriza, 1) +
           std::string(8 - number.size(), ' ') + number;
  }
};

// What the stand-in posting run was handed, in order: the scope and the settlements.
struct Posted {
  std::string scope;
  std::vector<int32_t> cns;
};

class AuthorisationTest : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("klld_authorisation_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    suite::set_run_log_file((dir_ / "RRU.TXT").string());
    RRU.name(suite::run_log_file());
    sib::register_all();
    classification::register_procedures();
    computation::register_procedures();
    stand_in_posting();
    company();
  }

  // The company anew, on empty tables (for a table of cases).
  void fresh() {
    dbtest::empty_tables();
    company();
  }

  void TearDown() override {
    ZEF.PROCESO_WEB = "";
    GLO.QCL.free();
    GLO.LQLQE.free();
    rt::fix_today(0);
    rt::fix_clock(0);
    computation::set_posting_run(posting::post);
  }

  void company() {
    company_ = fixture::build({.employees = 3, .lines = 4});
    fixture::set_run_globals({.employees = 3, .lines = 4}, "Particular");
    ZEF.USUARIO = "ANA";
    ZEF.APLICACION = "KLLD";
    ZEF.PROCESO_WEB = "";
    GLO.USUARIO = "ANA";
    GLO.QCL.free();
    GLO.LQLQE.free();
    GLO.FILTRADO.clear();
    posted_.clear();
    posting_fails_ = false;
    during_posting_ = nullptr;
    posting_refuses_ = false;
    run("INSERT INTO ZUSU (USUARIO, NOMBRE) VALUES ('ANA', 'ANA')");
    for (const char* p : {"KLQD015", "KLLD:WinClaLQE", "Klld:FrmQCLLQE", "KLLD:CONTABILIZALQE"})
      testsupport::grant("KLLD", p, 1, 1, 1, 0);
    run("INSERT INTO ESSO (ANO, CLASE, VALOR) VALUES ('2026', 'SALARIOS', 1300000)");
    // Closed by the accumulation policy unless a test says otherwise.
    run("UPDATE FPF SET POL_ACUM = 'DACA'");
  }

  static void run(const std::string& sql) { testsupport::exec(sql); }
  static double number(const std::string& sql) { return db::scalar_number(sql); }
  static std::string text(const std::string& sql) { return db::scalar(sql).value_or(""); }

  // The i-th settlement's number (1-based) and its stored state, trimmed.
  int32_t cns(int i) const { return company_.first_settlement + i - 1; }
  static std::string state(int32_t n) {
    return text("SELECT ESTADO FROM LQE WHERE CNS = " + std::to_string(n));
  }
  static std::string employee_state(int i) {
    return text("SELECT ESTADO FROM EMP WHERE EMPLEADO = '" + fixture::employee(i) + "'");
  }
  static double mlqe_rows(int32_t n) {
    return number("SELECT COUNT(*) FROM MLQE WHERE CNSTABLA = " + std::to_string(n));
  }
  static double acu_rows(int i, const std::string& proceso) {
    return number("SELECT COUNT(*) FROM ACU WHERE EMPLEADO = '" + fixture::employee(i) +
                  "' AND PROCESO = '" + proceso + "'");
  }
  static void load(int32_t n) {
    LQE.clear();
    LQE.CNS = n;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  }
  static void concept_variable(const std::string& concepto, const std::string& name,
                               const std::string& value) {
    run("INSERT INTO CVR (CONCEPTO, VARIABLE, VALOR) VALUES ('" + concepto + "', '" + name +
        "', '" + value + "')");
  }
  static void user_variable(const std::string& key, const std::string& value) {
    ASSERT_TRUE(fixture::set_user_variable(key, value));
  }

  // A web request; the run log's lines and the run's result.
  struct Web {
    run::Result result;
    std::vector<std::string> log;
  };
  Web web(const Request& r) {
    const std::string file = (dir_ / "web.txt").string();
    std::filesystem::remove(file);
    run::clear_last_result();
    frame::run_web("KLQD015", r.text(), file);
    Web w;
    w.result = run::last_result().value_or(run::Result{});
    w.log = lines_of_file(file);
    ZEF.PROCESO_WEB = "";
    return w;
  }

  // A desktop run of fn on a thread of its own under the script; the lines of the run log
  // it showed (none when it showed none).
  std::vector<std::string> desktop(ui::ScriptDisplay& script, const std::function<void()>& fn) {
    return testsupport::run_on_desktop(script, fn);
  }

  // The posting run stands in: it records what it was handed and closes each settlement with
  // the caller's record, as a run of its own whose result the caller gets back.
  void stand_in_posting() {
    posted_.clear();
    computation::set_posting_run([this](const posting::Input& in) {
      if (during_posting_) during_posting_();
      Posted p{in.scope, {}};
      if (rt::upper(p.scope) == "PARTICULAR")
        p.cns.push_back(LQE.CNS.value());
      else
        for (const LqlqeEntry& e : in.settlements) p.cns.push_back(e.CNS);
      struct Quiet : run::Log {
        void line(std::string_view) override {}
      } quiet;
      run::Context ctx("KLLD:CONTABILIZALQE", run::Mode::Web, quiet);
      for (int32_t n : p.cns) {
        if (posting_fails_) {
          ctx.fail("contabilizacion fallida");
          break;
        }
        if (posting_refuses_) {
          ctx.refuse(" YA ESTA CONTABILIZADA ");
          break;
        }
        db::execute("UPDATE LQE SET ESTADO = '2' WHERE CNS = " + std::to_string(n));
        LQE.clear();
        LQE.CNS = n;
        LQE.get(LQE.LQELLAVE0);
        EMP.clear();
        EMP.EMPLEADO = LQE.EMPLEADO;
        EMP.get_or_clear(EMP.EMPLLAVE);
        if (in.record) EXPECT_EQ(in.record(), "");
      }
      posted_.push_back(std::move(p));
      return ctx.result();
    });
  }

  fixture::Company company_;
  std::filesystem::path dir_;
  std::vector<Posted> posted_;
  bool posting_fails_ = false;
  std::function<void()> during_posting_;  // what happens while the stand-in posts
  bool posting_refuses_ = false;
};

}  // namespace authtest
