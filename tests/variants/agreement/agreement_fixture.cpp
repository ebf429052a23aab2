#include "agreement_fixture.h"

#include <chrono>
#include <mutex>

#include "platform/framework/request.h"
#include "platform/proc/registry.h"
#include "platform/proc/thread.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/statements.h"
#include "variants/variants.h"

namespace agreementtest {
namespace {

std::mutex printed_mu;
std::vector<Printed> prints;

void employee_row(const char* code, const std::function<void(EMPRecord&)>& tweak) {
  db::Table<EMPRecord> e;
  e.EMPLEADO = code;
  ASSERT_TRUE(e.get(e.EMPLLAVE));
  tweak(e);
  ASSERT_TRUE(e.put()) << e.driver_error();
}

void agreement_row(const char* agreement, rt::Date from, rt::Date to, const char* suffix) {
  EMPV.clear();
  EMPV.EMPLEADO = "E1";
  EMPV.CONVENIO = agreement;
  EMPV.F_INI = from;
  EMPV.F_RETIRO = to;
  EMPV.TIPO_NOM = "01";
  EMPV.CLASE_NOM = "01";
  const std::string s = suffix;
  for (const char* c : {"DPTO", "CCOSTO", "SECCION", "AREA", "NIVEL", "UBICACION", "GRUPO",
                        "SUBGRUPO", "PROYECTO", "DIVISION", "SUBDIVISION", "SUC_CIA", "TP_CONTR",
                        "CLASE_EMP", "OFICIO", "REL_LABORAL", "REL_SINDICAL"})
    EMPV.field(c)->set_text(std::string(c).substr(0, 2) + s);
  ASSERT_TRUE(EMPV.add()) << EMPV.driver_error();
}

void period_row(const char* prd, const char* estado, rt::Date end) {
  CPR.clear();
  CPR.TIPO_NOM = "01";
  CPR.CLASE_NOM = "01";
  CPR.ANO = "2024";
  CPR.MES = "06";
  CPR.PERIODO = prd;
  CPR.ESTADO = estado;
  CPR.F_FINAL = end;
  ASSERT_TRUE(CPR.add()) << CPR.driver_error();
}

}  // namespace

std::vector<Printed> printed() {
  std::lock_guard lock(printed_mu);
  return prints;
}

void AgreementTest::SetUp() {
  BrowseTest::SetUp();
  if (IsSkipped()) return;
  static std::once_flag once;
  std::call_once(once, [] {
    variants::register_procedures();
    proc::unregister_procedure("ps034");
    proc::register_procedure("ps034", [](const std::string&) {
      std::lock_guard lock(printed_mu);
      prints.push_back({GLO.CONVENIO.text(), GLO.F_ID.get(), GLO.CODESTADO.text(),
                        GLO.APLAZA.text(), LQE.CNS.value()});
    });
  });
  {
    std::lock_guard lock(printed_mu);
    prints.clear();
  }
  rt::fix_today(test_day());
  GLO.CONVENIO = "";
  GLO.F_ID = 0;
  GLO.QTX.free();
  for (const char* p : {"Wnld:BrwLqeCNV", "Wnld:FrmLQECNV", "Wnld:FrmLQDCNV"}) grant(p);
  employee("E1", "PEREZ", "ANA");
  employee_row("E1", [](EMPRecord& e) {
    e.BANCO = "07";
    e.SUCURSAL = "S1";
    e.CTA_BCO = "123-4";
    e.SECCION = "SEE";
    e.PRODUCTO = "PRE";
    e.CDG_CCF = "CFE";
    e.CLASE_EMP = "CLE";
    e.DPTO = "DPE";
    e.DIVISION = "DIE";
    e.PROYECTO = "PRE";
    e.REL_LABORAL = "01";
    e.NROCONTRATO = "K-E1";
    e.F_ANTIGUEDAD = dmy(1, 2, 2019);
    e.F_VCMT_CONTR = dmy(31, 8, 2024);
  });
  employee("E2", "GOMEZ", "LUIS");
  payroll();
  period_row("01", "C", dmy(15, 6, 2024));
  period_row("02", "C", dmy(30, 6, 2024));
  period_row("03", "", dmy(15, 7, 2024));
  for (auto [code, text] :
       {std::pair{"01", "Renuncia voluntaria"}, std::pair{"02", "Fin de contrato"}}) {
    MTR.clear();
    MTR.MOT_RETIRO = code;
    MTR.MOTIVO = text;
    ASSERT_TRUE(MTR.add()) << MTR.driver_error();
  }
  for (const char* code : {"CV1", "CV2"}) {
    CNV.clear();
    CNV.CONVENIO = code;
    CNV.DESCRIPCION = std::string("Convenio ") + code;
    ASSERT_TRUE(CNV.add()) << CNV.driver_error();
  }
  agreement_row("CV1", dmy(1, 2, 2020), 0, "V");
  agreement_row("CV2", dmy(1, 3, 2021), dmy(31, 7, 2024), "W");
  contract(7, "E1", "CV1", dmy(1, 1, 2023), dmy(30, 6, 2024), "DIZ", "");
  contract(8, "E1", "CV1", dmy(1, 1, 2022), dmy(31, 12, 2022), "", "PRZ");
  contract(9, "E2", "CV1", dmy(1, 1, 2021), dmy(31, 12, 2021), "DI9", "PR9");
  contract(10, "E1", "CV2", dmy(1, 1, 2020), dmy(31, 12, 2020), "DI10", "PR10");
}

void AgreementTest::TearDown() {
  rt::fix_today(0);
  GLO.QTX.free();
}

void AgreementTest::contract(int number, const char* employee, const char* agreement, rt::Date from,
                             rt::Date to, const char* division, const char* project) {
  EMPZ.clear();
  EMPZ.CNSEMPZ = number;
  EMPZ.EMPLEADO = employee;
  EMPZ.CONVENIO = agreement;
  EMPZ.F_INICIO = from;
  EMPZ.F_RETIRO = to;
  EMPZ.DIVISION = division;
  EMPZ.PROYECTO = project;
  ASSERT_TRUE(EMPZ.add()) << EMPZ.driver_error();
}

int AgreementTest::form(int request, int cns) {
  int response = -1;
  run([&] {
    LQE.clear();
    if (cns) {
      LQE.CNS = cns;
      ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    }
    fw::GlobalRequest = request;
    Wnld_FrmLQECNV();
    response = fw::GlobalResponse;
  });
  return response;
}

void AgreementTest::browse() {
  run([] { Wnld_BrwLqeCNV(); });
}

LQERecord AgreementTest::stored(int cns) {
  LQERecord out;
  db::Table<LQERecord> t;
  t.CNS = cns;
  EXPECT_TRUE(t.get(t.LQELLAVE0)) << cns;
  out = t;
  return out;
}

LQERecord AgreementTest::only() {
  LQERecord out;
  db::Table<LQERecord> t;
  EXPECT_TRUE(t.sql("SELECT * FROM LQE"));
  EXPECT_TRUE(t.next());
  out = t;
  EXPECT_FALSE(t.next()) << "more than one header";
  return out;
}

void AgreementTest::exec(const std::string& sql) {
  testsupport::exec(sql);
}

}  // namespace agreementtest
