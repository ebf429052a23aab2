#include "deferred_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "classification/classification.h"
#include "computation/computation.h"
#include "frame/frame.h"
#include "platform/db/scalar.h"
#include "platform/proc/registry.h"
#include "platform/rt/date.h"
#include "platform/ui/window.h"
#include "register/register.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "suite/tables/run_log.h"
#include "support/run_logs.h"
#include "support/statements.h"
#include "variants/variants.h"

namespace deferredtest {
namespace {

std::mutex calls_mu;
std::vector<Call> recorded;

// GLO and LQE are read at the moment of the call, so an entry keeps the switches as the caller had
// them even if they change later.
void record(const std::string& name) {
  std::lock_guard lock(calls_mu);
  recorded.push_back({name, GLO.APLAZA.text(), GLO.CODESTADO.text(), LQE.CNS.value()});
}

}  // namespace

std::vector<Call> calls() {
  std::lock_guard lock(calls_mu);
  return recorded;
}

void register_procedures_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    // In place of whatever another fixture of this binary put there, and before the module's
    // own registrations, so that these stand in for them.
    for (const char* name : {"KPS035A", "ps034", "PS031d"}) proc::unregister_procedure(name);
    // The lambda outlives the loop, but it copies a pointer to a string literal, which lasts as
    // long as the process.
    for (const char* name : {"KPS035A", "ps034"})
      proc::register_procedure(name, [name](const std::string&) { record(name); });
    proc::register_procedure("PS031d", [](const std::string&) {
      // Recorded before the computation runs, so the entry holds what the caller passed and not
      // what the computation left.
      record("PS031d");
      PS031d();
    });
    frame::register_procedures();
    classification::register_procedures();
    register_::register_procedures();
    computation::register_procedures();
    variants::register_procedures();
  });
}

void DeferredTest::SetUp() {
  DbTest::SetUp();
  if (IsSkipped()) return;
  register_procedures_once();
  {
    // The list belongs to the process, so without this a test would also see the calls of the test
    // before it.
    std::lock_guard lock(calls_mu);
    recorded.clear();
  }
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("klld_deferred_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  suite::set_run_log_file((dir / "RRU.TXT").string());
  // Must follow set_run_log_file, because the name is read back from it.
  RRU.name(suite::run_log_file());

  const fixture::Size size{.employees = 3, .lines = 4, .state = "X"};
  // cns() counts from company_.first_settlement: cns(1) is that number and cns(3) is two above it,
  // so it has no meaning before this assignment.
  company_ = fixture::build(size);
  fixture::set_run_globals(size, "Particular");
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";
  ZEF.GRUPO = "";
  ZEF.PROCESO = "";
  ZEF.PROCESO_WEB = "";
  GLO.USUARIO = "ANA";
  GLO.FILTRO_SELF = "";
  GLO.CODESTADO = "";
  GLO.QCL.free();
  GLO.LQLQE.free();
  for (const char* p : {"Wnld:BrwLqePagApl", "Wnld:AutAplazado", "KLQD015", "PS031d", "OLQDEF",
                        "Wnld:frmLqeEst", "Wnld:FrmLQD", "Wnld:WinBorraLQD", "Wnld:BrwLqe"})
    ASSERT_TRUE(fixture::grant_right("ANA", p)) << p;
  exec("INSERT INTO ESSO (ANO, CLASE, VALOR) VALUES ('2026', 'SALARIOS', 1300000)");
  // The authorisation closes each settlement by the accumulation policy of its payment form.
  exec("UPDATE FPF SET POL_ACUM = 'DACA'");
}

void DeferredTest::TearDown() {
  ZEF.PROCESO_WEB = "";
  GLO.QCL.free();
  GLO.LQLQE.free();
  rt::fix_today(0);
}

// The column goes into the SQL text as it stands, so it must be a plain column name. A query
// without a value gives empty text, so an empty answer alone does not show that the header exists.
std::string DeferredTest::field(int32_t n, const std::string& column) {
  return db::scalar("SELECT " + column + " FROM LQE WHERE CNS = " + std::to_string(n)).value_or("");
}

std::string DeferredTest::state(int32_t n) {
  return field(n, "ESTADO");
}

void DeferredTest::exec(const std::string& sql) {
  testsupport::exec(sql);
}

long long DeferredTest::count(const std::string& sql) {
  return testsupport::count(sql);
}

std::vector<std::string> DeferredTest::desktop(ui::ScriptDisplay& script,
                                               const std::function<void()>& fn) {
  return testsupport::run_on_desktop(script, fn);
}

std::vector<std::string> DeferredTest::browse(ui::ScriptDisplay& script) {
  return desktop(script, [] { Wnld_BrwLqePagApl(); });
}

std::vector<std::string> DeferredTest::authorisation(ui::ScriptDisplay& script, int32_t n) {
  return desktop(script, [n] {
    // The buffer is filled inside the function because LQE belongs to the thread that runs it. If
    // the header is not found, ASSERT leaves just this lambda and the window is not opened.
    LQE.clear();
    LQE.CNS = n;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    Wnld_AutAplazado();
  });
}

std::vector<std::string> column_of(ui::Window& w, const char* list, int column) {
  std::vector<std::string> out;
  const ui::Control& l = w[list];
  for (int r = 1; r <= l.row_count(); ++r) {
    std::string t = l.cell_text(r, column);
    const size_t b = t.find_first_not_of(' ');
    const size_t e = t.find_last_not_of(' ');
    // A cell of "  E1 " has b = 2 and e = 3, which gives "E1"; blanks inside the text stay. A
    // blank cell is kept as an empty string, so entry r - 1 still matches row r.
    out.push_back(b == std::string::npos ? std::string() : t.substr(b, e - b + 1));
  }
  return out;
}

}  // namespace deferredtest
