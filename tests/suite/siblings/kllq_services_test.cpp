// The settlement and accounting libraries' look-ups and lists, and the concept debug window.
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/scalar.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "suite/globals.h"
#include "suite/siblings/concept_debug.h"
#include "suite/siblings/kllga.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"
#include "support/db_fixture.h"

namespace {

class Services : public dbtest::DbTest {};

// IND_CIA decides where a code is looked up: 0 reads the common values in DTS, 1 reads DTX for the
// company in CIAUSR. The answer is 1 only for a DTS hit; a DTX hit and an unknown code both answer
// 0, so a caller must look at the buffers to tell them apart.
TEST_F(Services, StructureDescriptionComesFromTheCompanyOrTheCommonValues) {
  if (IsSkipped()) return;
  suite::glo().CIAUSR = "CIA01";
  auto dtr = [](const char* indice, int per_company) {
    DTR.clear();
    DTR.INDICE = indice;
    DTR.IND_CIA = per_company;
    ASSERT_TRUE(DTR.add());
  };
  dtr("Ccosto", 0);
  dtr("Area", 1);
  DTS.clear();
  DTS.INDICE = "Ccosto";
  DTS.CODIGO = "CC01";
  DTS.DESCRIPCION = "Nómina central";
  ASSERT_TRUE(DTS.add());
  // Both companies share code A01, so only the company filter can pick the right description.
  for (const char* cia : {"CIA01", "CIA02"}) {
    DTX.clear();
    DTX.INDICE = "Area";
    DTX.CODIGO = "A01";
    DTX.COMPANIA = cia;
    DTX.DESCRIPCION = std::string("Administrativa ") + cia;
    ASSERT_TRUE(DTX.add());
  }
  EXPECT_EQ(O_TRAEDST_DTX("EMP", "CC01", "Ccosto"), 1);
  EXPECT_EQ(DTS.DESCRIPCION.text(), "Nómina central");
  EXPECT_EQ(O_TRAEDST_DTX("EMP", "A01", "Area"), 0);
  EXPECT_EQ(DTX.DESCRIPCION.text(), "Administrativa CIA01");
  EXPECT_TRUE(DTS.DESCRIPCION.empty());
  EXPECT_EQ(O_TRAEDST_DTX("EMP", "CC99", "Ccosto"), 0);  // unknown: both buffers cleared
  EXPECT_TRUE(DTS.CODIGO.empty());
  EXPECT_TRUE(DTX.CODIGO.empty());
}

// PROCESO may hold several names separated by commas, and a process matches any one of them
// whatever its case. The answer is the number of matching variables, not of rows newly added to
// the queue.
TEST_F(Services, UserVariablesListedByProcessAndLoaded) {
  if (IsSkipped()) return;
  auto vsv = [](const char* id, const char* proceso, const char* dato) {
    VSV.clear();
    VSV.IDVARIABLE = id;
    VSV.PROCESO = proceso;
    VSV.DATO = dato;
    ASSERT_TRUE(VSV.add());
  };
  vsv("Ldf:Debug", "Ldfnw", "N");
  vsv("Lqe:AplicaRet", "Klqd015, Daca", "S");
  vsv("Sys:FormatFecha", "Wnld:BrwLqe", "@D12");
  auto& q = suite::glo().QVSV;
  // The queue is global and outlives a test, so rows left by an earlier one would upset the record
  // count below.
  q.free();
  EXPECT_EQ(O_LLENACOLAVSV("Ps031d"), 0);
  EXPECT_EQ(O_LLENACOLAVSV("LDFNW"), 1);
  EXPECT_EQ(O_LLENACOLAVSV("daca"), 1);
  EXPECT_EQ(O_LLENACOLAVSV("daca"), 1);  // listed again, not twice
  ASSERT_EQ(q.records(), 2);
  ASSERT_TRUE(q.get(2));
  EXPECT_EQ(q.buf.IDVARIABLE, "Lqe:AplicaRet");
  EXPECT_EQ(q.buf.DATO, "S");
  // This load ignores the process and takes every variable into a list of its own, apart from
  // QVSV.
  EXPECT_EQ(O_CARGARVSV(1), 3);
  EXPECT_EQ(kllq::loaded_user_variables().at(2).IDVARIABLE, "Sys:FormatFecha");
  // With a blank argument the separator is \"||\", which is also kept in the globals for later
  // use.
  EXPECT_EQ(ODRIVERPEGAR(""), "||");
  EXPECT_EQ(suite::glo().DRIVERPEGAR.text(), "||");
}

// Both functions hand back what they are given, the account trimmed, so this test runs without the
// database fixture.
TEST(Lookups, AccountAndThirdPartyAreTheOnesGiven) {
  EXPECT_EQ(O_VERCPSRT("0101", " 510506 ", "CC01", 0, "", "", 1, 0, "LQD", 0, 0), "510506");
  EXPECT_EQ(O_VERCPSRT("0101", "", "CC01"), "");
  EXPECT_EQ(O_BUSCARTERCERO("800123456", "N"), "800123456");
}

// The window lists only concepts that have a policy, so 0500 is left out and two rows remain.
// Three presses on the second row turn its switch on, off and on again, which ends at \"S\"; 0101
// is never touched and still answers the default.
TEST_F(Services, DebugWindowTurnsAConceptsSwitchOnAndOff) {
  if (IsSkipped()) return;
  for (auto [code, policy] : {std::pair{"0101", "CES"}, {"0102", "ICE"}, {"0500", ""}}) {
    CPT.clear();
    CPT.CONCEPTO = code;
    CPT.DESCRIPCION = std::string("Concepto ") + code;
    CPT.POL_DEF = policy;
    ASSERT_TRUE(CPT.add());
  }
  // The whole dialogue is scripted before the window opens, because the call below returns only
  // once the window has closed.
  ui::ScriptDisplay script;
  script.window("KLCO3:WINCPTDEBUG")
      .inspect([](ui::Window& w) { EXPECT_EQ(w["?List"].rows().size(), 2u); })
      .pick("?List", 2)
      .press("?Cambiar")
      .press("?Cambiar")
      .press("?Cambiar")
      .press("?Close");
  ui::ScopedDisplay on(script);
  KLCO3_WINCPTDEBUG("Ldf:Debug");
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(VARCPTGEN("0102", "No", "No", "Ldf:Debug"), "S");
  EXPECT_EQ(VARCPTGEN("0101", "No", "No", "Ldf:Debug"), "No");
}

// The answer is 0 when a row is found and 1 when not. Without a row number in EMP, the employee's
// 2026 row wins over the 2024 one; a number in EMP.CNSHSL takes precedence even when it names the
// older row.
TEST_F(Services, CurrentSalaryHistoryOfTheEmployee) {
  if (IsSkipped()) return;
  auto hsl = [](const char* emp, rt::Date from, double salary) {
    HSL.clear();
    HSL.EMPLEADO = emp;
    HSL.F_INICIO = from;
    HSL.SALARIO = salary;
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // lambda that returns the row number.
    EXPECT_TRUE(HSL.add());
    return HSL.CNSHSL.value();
  };
  const int32_t old = hsl("E1", rt::date(1, 1, 2024), 2000000);
  hsl("E1", rt::date(1, 1, 2026), 3000000);
  // A later start date under another employee shows that the search stays within E1's rows.
  hsl("E2", rt::date(1, 1, 2027), 9000000);
  EMP.clear();
  EMP.EMPLEADO = "E1";
  EXPECT_EQ(O_CNSHSL(), 0);
  EXPECT_NEAR(HSL.SALARIO, 3000000, 1e-6);
  EMP.CNSHSL = old;  // the employee names its row
  EXPECT_EQ(O_CNSHSL(), 0);
  EXPECT_NEAR(HSL.SALARIO, 2000000, 1e-6);
  EMP.clear();
  EMP.EMPLEADO = "E3";
  // A miss also clears HSL, so the salary found for E1 cannot be taken for E3's.
  EXPECT_EQ(O_CNSHSL(), 1);
  EXPECT_TRUE(HSL.EMPLEADO.empty());
}

TEST_F(Services, MinimumSalaryOfTheYearAndCurrencyFactor) {
  if (IsSkipped()) return;
  ESSO.clear();
  ESSO.ANO = 2026;
  ESSO.CLASE = "SALARIOS";
  ESSO.VALOR = 1750905;
  ASSERT_TRUE(ESSO.add());
  EXPECT_NEAR(LEERESSO_P(2026, "SALARIOS"), 1750905, 1e-6);
  EXPECT_NEAR(LEERESSO_P(2026, "salarios"), 1750905, 1e-6);
  EXPECT_EQ(LEERESSO_P(2025, "SALARIOS"), 0);  // the caller skips a year without one
  MND.clear();
  MND.MONEDA = "USD";
  MND.FACTOR = 4100.5;
  ASSERT_TRUE(MND.add());
  EXPECT_NEAR(O_FACTOR("USD"), 4100.5, 1e-9);
  // A blank or unknown currency gives 1, so multiplying by the factor leaves the amount as it was.
  EXPECT_EQ(O_FACTOR(""), 1);
  EXPECT_EQ(O_FACTOR("EUR"), 1);
}

}  // namespace
