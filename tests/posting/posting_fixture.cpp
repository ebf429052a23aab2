/*
 * Runs the posting against a small test company and keeps what it reports in memory. SetUp builds
 * the company and resets the global buffers. PostingTest::post_with puts the scope in GLO, gives
 * the run a new context and then sorts its result into refusals or failures. The recording steps
 * find the current employee, line and settlement in the shared LQE, LQD and EMP buffers, so they
 * depend on the run having loaded those before each call.
 */
#include "posting/posting_fixture.h"

#include <unistd.h>

#include <algorithm>

#include "platform/ui/display.h"
#include "platform/ui/run_log_display.h"

#include "platform/db/scalar.h"
#include "platform/rt/text.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "support/run_logs.h"

namespace postingtest {

run::Context& RecordingOutput::context() {
  return ctx_ ? *ctx_ : fresh();
}

// The old context is destroyed before the new one is built. A plain assignment would build the new
// one first, and the two would overlap.
run::Context& RecordingOutput::fresh() {
  ctx_.reset();
  ctx_ = std::make_unique<run::Context>(posting::kProcess,
                                        web_mode ? run::Mode::Web : run::Mode::Desktop, *this);
  return *ctx_;
}

// A completed run leaves both lists as they were, which is why post_with empties them beforehand.
void RecordingOutput::keep_result() {
  const run::Result& r = context().result();
  auto& into = r.outcome == run::Outcome::Refused ? refusals : failures;
  if (r.outcome != run::Outcome::Completed) into = r.reasons;
}

// The call is recorded before anything can go wrong, so a failing step still shows in calls. An
// empty fail_employee matches every employee.
bool RecordingSteps::step(posting::Run& r, const std::string& name) {
  const std::string employee = rt::clip(LQE.EMPLEADO.text());
  calls.push_back(name + ":" + employee);
  const bool here = fail_employee.empty() || fail_employee == employee;
  if (here && name == kill_at) std::raise(SIGKILL);
  // The statement's status is dropped on purpose: the step still returns true, and the run has to
  // notice the failure by itself.
  if (here && name == bad_sql_at) {
    db::Table<WDUMRecord> t;
    r.sql(t, "SELECT * FROM NO_EXISTE");
  }
  return !(here && name == fail_at);
}

bool RecordingSteps::start(posting::Run& r) {
  qce = r.QCE;
  return step(r, "start");
}

bool RecordingSteps::line_accounting(posting::Run& r) {
  MCN.clear();
  MCN.COMPANIA = fixture::kCompany;
  MCN.EMPLEADO = LQE.EMPLEADO.text();
  MCN.CONCEPTO = LQD.CONCEPTO.text();
  MCN.DOCTO_REF = r.doc.DOCTO_REF;
  MCN.VALOR = r.line_value;
  MCN.TIPO = "DB";
  if (!MCN.add()) return false;
  // A missing definition is reported through QCPTO while the step still succeeds; the run turns it
  // into a failure.
  for (const auto& c : missing_definitions)
    if (c == LQD.CONCEPTO.text()) r.QCPTO.push_back(c);
  return step(r, "accounting");
}

bool RecordingSteps::voucher(posting::Run& r) {
  if (make_voucher) {
    r.voucher_document = "V" + LQE.CNS.text();
    r.voucher_key = "K" + LQE.CNS.text();
    r.vouchers.push_back({r.voucher_type, r.voucher_document, r.voucher_key});
  }
  return step(r, "voucher");
}

bool RecordingSteps::retirement(posting::Run& r, double net) {
  last_net = net;
  return step(r, "retirement");
}

bool RecordingSteps::retire_employee(posting::Run& r) {
  if (retire) {
    EMP.ESTADO = "R";
    EMP.F_RETIRO = LQE.F_RETIRO.value() + retire_shift;
    if (!EMP.put()) return false;
  }
  return step(r, "retire_employee");
}

void PostingTest::SetUp() {
  DbTest::SetUp();
  // A skip in the base SetUp does not end this one. TearDown still runs then, with dir_ empty,
  // hence its check.
  if (IsSkipped()) return;
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Parameterized test names contain '/', which would split the folder name in two.
  std::replace(name.begin(), name.end(), '/', '_');
  dir_ = std::filesystem::temp_directory_path() /
         ("klld-posting-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  shared::set_output_folder(dir_.string());
  company = fixture::build({.employees = 3, .lines = 4});
  // The posting run checks its caller's right.
  ASSERT_TRUE(fixture::grant_right("ANA", posting::kProcess));
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";
  variable("Cmpbte:Def", fixture::kVoucherType);
  fixture::set_run_globals({}, "Global");
  // These globals outlive a test in the same process, so values left by an earlier one are cleared
  // here.
  GLO.TRCINDICECIA = "";
  LQE.clear();
  VSY.clear();
}

void PostingTest::TearDown() {
  rt::fix_today(0);
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

bool PostingTest::post(const std::string& scope, const std::string& aplaza) {
  return post_with(steps, scope, aplaza);
}

bool PostingTest::post_with(posting::Steps& s, const std::string& scope,
                            const std::string& aplaza) {
  GLO.TIPO_LIQ = scope;
  GLO.APLAZA = aplaza;
  ui::RunLogDisplay boxes([this](std::string l) { out.boxes.push_back(std::move(l)); });
  ui::ScopedDisplay on(boxes);
  out.refusals.clear();
  out.failures.clear();
  const bool ok = posting::run_posting(out.fresh(), nullptr, s);
  out.keep_result();
  return ok;
}

std::vector<std::string> PostingTest::voucher_files() const {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir_))
    if (e.is_regular_file()) files.push_back(e.path().string());
  // Directory iteration has no set order; sorting makes the last file the one with the greatest
  // path.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> PostingTest::voucher_lines() const {
  const std::vector<std::string> files = voucher_files();
  if (files.empty()) return {};
  return testsupport::lines_of_file(files.back());
}

bool PostingTest::post_one(int cns) {
  LQE.clear();
  LQE.CNS = cns;
  EXPECT_TRUE(LQE.get(LQE.LQELLAVE0));
  return post("Particular");
}

// "?" marks a settlement without a value to read, to tell it from a pending one, whose blank state
// is clipped to "".
std::string PostingTest::state(int cns) {
  return rt::clip(
      db::scalar("SELECT ESTADO FROM LQE WHERE CNS = " + std::to_string(cns)).value_or("?"));
}

}  // namespace postingtest
