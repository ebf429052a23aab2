#include "posting/posting_fixture.h"

#include "platform/db/scalar.h"
#include "platform/rt/text.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/tables.h"

namespace postingtest {

bool RecordingSteps::step(posting::Run&, const std::string& name) {
  const std::string employee = rt::clip(LQE.EMPLEADO.text());
  calls.push_back(name + ":" + employee);
  const bool here = fail_employee.empty() || fail_employee == employee;
  if (here && name == kill_at) std::raise(SIGKILL);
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
  EMP.ESTADO = "R";
  EMP.F_RETIRO = LQE.F_RETIRO.value();
  if (!EMP.put()) return false;
  return step(r, "retire_employee");
}

void PostingTest::SetUp() {
  DbTest::SetUp();
  if (IsSkipped()) return;
  company = fixture::build({.employees = 3, .lines = 4});
  variable("Cmpbte:Def", fixture::kVoucherType);
  fixture::set_run_globals({}, "Global");
  GLO.TRCINDICECIA = "";
  LQE.clear();
  VSY.clear();
}

void PostingTest::TearDown() {
  rt::fix_today(0);
}

void PostingTest::variable(const std::string& key, const std::string& value, const char* type) {
  ASSERT_TRUE(fixture::set_user_variable(key, value, type));
}

void PostingTest::exec(const std::string& sql) {
  db::Table<WDUMRecord> t;
  ASSERT_TRUE(t.sql(sql)) << t.driver_error() << " " << sql;
}

bool PostingTest::post(const std::string& scope, const std::string& aplaza) {
  GLO.TIPO_LIQ = scope;
  GLO.APLAZA = aplaza;
  return posting::run_posting(out, det, steps);
}

bool PostingTest::post_one(int cns) {
  LQE.clear();
  LQE.CNS = cns;
  EXPECT_TRUE(LQE.get(LQE.LQELLAVE0));
  return post("Particular");
}

std::string PostingTest::state(int cns) {
  return rt::clip(
      db::scalar("SELECT ESTADO FROM LQE WHERE CNS = " + std::to_string(cns)).value_or("?"));
}

int PostingTest::count(const std::string& sql) {
  return static_cast<int>(db::scalar_number(sql));
}

}  // namespace postingtest
