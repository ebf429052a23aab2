/*
 * Builds the state in which settlements can be posted and then reversed, and supplies the steps
 * both runs use. SetUp fills a company, its settings and the rights of ANA, then installs a
 * factory whose undo steps write into the test's rec. A test calls post, which leaves a settlement
 * in state "2", then reverse, which goes through the web entry and returns its exit code and log
 * lines. Both work on the shared record buffers such as LQE, MCP and EMP, so what those hold on
 * entry matters.
 */
#include "reversal_fixture.h"

#include <unistd.h>

#include <filesystem>

#include "frame/web_mode.h"
#include "platform/db/scalar.h"
#include "platform/proc/registry.h"
#include "platform/proc/thread.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "reversal/reversal.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/voucher_file.h"
#include "suite/globals.h"
#include "suite/siblings/sibling_windows.h"
#include "suite/tables.h"
#include "suite/tables/run_log.h"
#include "support/run_logs.h"

namespace revtest {
namespace {

// Gathers the posting's log in memory, so that a failed assertion in post can print it.
class Lines : public run::Log {
 public:
  void line(std::string_view t) override { text += std::string(t) + "\n"; }
  std::string text;
};

}  // namespace

// Needs LQE positioned on the settlement being posted, since the keys derive from its CNS. For CNS
// 15 the first round gives key MCP15 and document V15; round 2 gives MCP15-2 and V15-2, so that
// they don't collide with the earlier voucher.
bool PostingWithDocuments::voucher(posting::Run& r) {
  const std::string cns = LQE.CNS.text() + suffix();
  MCP.clear();
  MCP.MCPCNS = "MCP" + cns;
  MCP.COMPROBANTE = r.voucher_type;
  MCP.DOCUMENTO = "V" + cns;
  MCP.ANO = r.doc.CPCANO;
  MCP.MES = r.doc.CPCMES;
  MCP.DETALLE = r.doc.DETALLEMCP;
  if (!MCP.add()) return false;
  for (const char* tipo : {"DB", "CR"}) {
    MCH.clear();
    MCH.MCPCNS = MCP.MCPCNS.text();
    MCH.COMPROBANTE = r.voucher_type;
    MCH.DOCUMENTO = MCP.DOCUMENTO.text();
    MCH.ANO = r.doc.CPCANO;
    MCH.MES = r.doc.CPCMES;
    MCH.NROASIENTO = tipo;
    if (!MCH.add()) return false;
  }
  // Hands the voucher back through the run; the tests later compare the key the reversal receives
  // with this one.
  r.voucher_document = MCP.DOCUMENTO.text();
  r.voucher_key = MCP.MCPCNS.text();
  r.vouchers.push_back({r.voucher_type, r.voucher_document, r.voucher_key});
  return true;
}

// Copies the run's values, because the run is gone by the time the test looks at them. "begin" is
// recorded directly and not through step, so naming it in fail_at has no effect.
void RecordingUndo::begin_settlement(reversal::Run& r) {
  rec_.posted = r.posted;
  rec_.doc = r.doc;
  rec_.division = r.DIVISION;
  rec_.voucher_type = r.voucher_type;
  rec_.book = r.book;
  rec_.grouping = r.grouping;
  rec_.next_period = r.ANOSGT + r.MESSGT + r.PERSGT;
  rec_.date = rt::format(r.date, "@d6.");
  rec_.actces = r.settings.Actces;
  rec_.motor = r.settings.Motor;
  rec_.calls.push_back("begin");
}

bool RecordingUndo::step(reversal::Run&, const std::string& name) {
  // Recorded before the failure check, so a failing step is the last entry in calls.
  rec_.calls.push_back(name);
  if (name != rec_.fail_at) return true;
  // A write before the failure, so that its rollback shows.
  MCN.clear();
  MCN.COMPANIA = fixture::kCompany;
  MCN.EMPLEADO = LQE.EMPLEADO.text();
  MCN.DOCTO_REF = "REVERSA " + name;
  EXPECT_TRUE(MCN.add());
  return false;
}

bool RecordingUndo::ver_desacumular(reversal::Run& r) {
  r.lines = static_cast<int>(
      db::scalar_number("SELECT COUNT(*) FROM LQD WHERE CNS_LQE = " + LQE.CNS.text()));
  // The && chain stops at the first failure: if ver_mlqe fails, verces is neither run nor
  // recorded.
  return step(r, "ver_desacumular") && r.steps().ver_mlqe(r) && r.steps().verces(r);
}

// The employee is written before step is asked, so with fail_at "updateemp" there is a real change
// for the rollback to take back.
bool RecordingUndo::updateemp(reversal::Run& r) {
  EMP.ESTADO = "";
  EMP.F_RETIRO = 0;
  if (!EMP.put()) return false;
  return step(r, "updateemp");
}

void ReversalTest::SetUp() {
  DbTest::SetUp();
  // A skip raised in the base SetUp returns only from that function, so it has to be tested here
  // too.
  if (IsSkipped()) return;
  // The process id keeps test processes running side by side out of each other's files.
  dir =
      (std::filesystem::path(testing::TempDir()) / ("klld_reversal_" + std::to_string(::getpid())))
          .string();
  std::filesystem::create_directories(dir);
  suite::set_run_log_file(dir + "/RRU.TXT");
  RRU.name(suite::run_log_file());
  shared::set_output_folder(dir);
  sib::register_all();
  // The browse tests put a stand-in of the window in its place.
  proc::unregister_procedure("Wnld:WinLQEDev");
  reversal::register_procedures();

  company = fixture::build({.employees = 3, .lines = 4});
  fixture::set_run_globals({}, "Particular");
  GLO.TRCINDICECIA = "";
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";
  ZEF.PROCESO_WEB = "";
  GLO.USUARIO = "ANA";
  db::Table<ZUSURecord> u;
  u.USUARIO = "ANA";
  ASSERT_TRUE(u.add());
  for (const char* p : {"Wnld:WinLQEDev", "KLLD:DEVDEF"}) grant(p);
  variable("Cmpbte:Def", fixture::kVoucherType);
  // What the posting's invoice and bank movement need.
  GLO.IDSEDE = "S1";
  GLO.GRUPO = "G1";
  fixture::set_payables_imputation();
  variable(std::string("Daca:FormaPago") + fixture::kPaymentForm, "BANCO1");
  exec(
      "INSERT INTO FPF (FORMAPAGO, DESCRIPCION, TIPO_PAGO, BANCO_C, SUCURSAL_C, CTA_BCO_C) "
      "VALUES ('BANCO1', 'Transferencia', 'S', '07', '001', '123456')");
  exec(
      "INSERT INTO BCT (BANCO, SUCURSAL, CTA_BCO, COMPANIA, COD_CONTABLE) VALUES "
      "('07', '001', '123456', 'CIA1', '111005')");
  exec(
      "INSERT INTO CVR (CONCEPTO, VARIABLE, VALOR, TIPO_CARGA) VALUES ('9999', "
      "'Lqe:AplicaRet', 'S', ' ')");
  rec = Record{};
  reversal::set_steps_factory([this] { return std::make_unique<RecordingUndo>(rec); });
  LQE.clear();
}

void ReversalTest::TearDown() {
  // The factory's lambda captures this fixture, so it must not outlive the test.
  reversal::set_steps_factory(nullptr);
  ZEF.PROCESO_WEB = "";
  rt::fix_today(0);
}

std::string ReversalTest::value(const std::string& sql) {
  // "?" means the query gave no value, which keeps a missing row distinct from a blank column.
  return rt::clip(db::scalar(sql).value_or("?"));
}

void ReversalTest::post(int cns, const std::string& document) {
  PostingWithDocuments steps;
  // Counts the posts of the whole test, not those of one settlement: posting a second settlement
  // already gets the suffix "-2".
  steps.round = ++posts_;
  // The posting makes the financial document natively: an invoice, a bank movement ('G'), or
  // none ('B'); the payment order comes from its closing.
  const std::string native = value("SELECT DATO FROM VSV WHERE IDVARIABLE = 'Kllg:NativaMCH'");
  variable("Kllg:NativaMCH", "1", "Numerica");
  variable("Daca:TpNativa", document == "MBC" ? "G" : document.empty() ? "B" : "");
  variable("LQE:CREARCHQT", document == "CHQT" ? "S" : "N");
  LQE.clear();
  LQE.CNS = cns;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  GLO.TIPO_LIQ = "Particular";
  Lines log;
  {
    run::Context ctx(posting::kProcess, run::Mode::Web, log);
    ASSERT_TRUE(posting::run_posting(ctx, nullptr, steps)) << log.text;
  }
  ASSERT_EQ(state(cns), "2") << log.text;
  // Puts back the setting read above, with "0" when there was none, so that the reversal doesn't
  // run under the posting's value.
  variable("Kllg:NativaMCH", native == "?" ? "0" : native, "Numerica");
  LQE.clear();
}

// Fixed-width fields: "Particular", 82000 and 15 give "Particular", two spaces, "82000", three
// spaces, "15". A longer scope would be cut at 12.
std::string ReversalTest::request(const std::string& scope, rt::Date fecha, int cns) {
  std::string r = scope;
  r.resize(12, ' ');
  std::string f = std::to_string(fecha);
  f.resize(8, ' ');
  return r + f + std::to_string(cns);
}

bool ReversalTest::Web::has(const std::string& part) const {
  return testsupport::has_line(log, part);
}

std::string ReversalTest::Web::all() const {
  std::string s;
  for (const std::string& l : log) s += l + "\n";
  return s;
}

ReversalTest::Web ReversalTest::web(const std::string& request) {
  const std::string file = dir + "/web.txt";
  // Removed first, so that the lines read back belong to this run alone.
  std::filesystem::remove(file);
  Web w;
  w.code = frame::run_web("Wnld:WinLQEDev", request, file);
  w.log = testsupport::lines_of_file(file);
  ZEF.PROCESO_WEB = "";
  return w;
}

ReversalTest::Web ReversalTest::reverse(int cns, rt::Date fecha) {
  return web(request("Particular", fecha ? fecha : today(), cns));
}

std::vector<std::string> ReversalTest::desktop(ui::ScriptDisplay& script,
                                               const std::function<void()>& fn) {
  return testsupport::run_on_desktop(script, fn);
}

rt::Date ReversalTest::today() {
  // Month, day, year: the log shows it as 20.03.2026.
  return rt::date(3, 20, 2026);
}

std::string ReversalTest::state(int cns) {
  return value("SELECT ESTADO FROM LQE WHERE CNS = " + std::to_string(cns));
}

}  // namespace revtest

namespace revtest {

// Reads through a table object of its own, leaving the shared LQE buffer as it was.
LQERecord ReversalTest::header(int cns) {
  db::Table<LQERecord> h;
  h.CNS = cns;
  EXPECT_TRUE(h.get(h.LQELLAVE0));
  return h;
}

}  // namespace revtest
