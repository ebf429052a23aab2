// The computation library over a settlement's rows.
#include <gtest/gtest.h>

#include "shared/module_globals.h"
#include "settlement/settlement_fixture.h"

namespace {

using settest::Settlement;
using testsupport::count;

class Ldfnw : public Settlement {
 protected:
  // The salary, the transport allowance, health, pension and a withholding the library has
  // no formula for, beside the fixture's concepts.
  void SetUp() override {
    Settlement::SetUp();
    if (IsSkipped()) return;
    for (const kldfn::Concept& c : more_) {
      CPT.clear();
      CPT.CONCEPTO = c.CONCEPTO;
      CPT.TIPO = c.TIPO;
      CPT.POL_DEF = c.POL_DEF;
      CPT.PRIOR_DEF = c.PRIORIDAD;
      ASSERT_TRUE(CPT.add()) << CPT.driver_error();
    }
  }
  // The minimum salary and the transport allowance of 2026.
  static void yearly_values() {
    yearly("SALARIOS", 1750905);
    yearly("AUXTRANSPORTE", 249095);
  }
  static void yearly(const char* clase, double valor) {
    ESSO.clear();
    ESSO.ANO = 2026;
    ESSO.CLASE = clase;
    ESSO.VALOR = valor;
    ASSERT_TRUE(ESSO.add()) << ESSO.driver_error();
  }
  static void variable(const char* key, const char* value) {
    VSV.clear();
    VSV.IDVARIABLE = key;
    VSV.TP_VARIABLE = "Numerica";
    VSV.DATO = value;
    ASSERT_TRUE(VSV.add()) << VSV.driver_error();
  }
  std::vector<kldfn::Concept> all() const {
    std::vector<kldfn::Concept> out = tab_c();
    out.insert(out.end(), more_.begin(), more_.end());
    return out;
  }
  static bool has_note(const kldfn::Outcome& out, const std::string& part) {
    for (const std::string& n : out.notes)
      if (n.find(part) != std::string::npos) return true;
    return false;
  }
  const std::vector<kldfn::Concept> more_{{"0001", "1", "SAL", 1},
                                          {"0002", "1", "AUX", 2},
                                          {"0210", "2", "SSA", 11},
                                          {"0211", "2", "SPE", 12},
                                          {"0203", "2", "RTF", 13}};
};

TEST_F(Ldfnw, ParticularWritesEachPolicysLineAndReplacesOnlyComputedOnes) {
  if (IsSkipped()) return;
  const int cns = header();
  line(cns, "0101", 999, " ");    // an earlier computation
  line(cns, "0201", 50000, "1");  // typed by hand
  for (int run = 0; run < 2; ++run) {
    load(cns);
    const kldfn::Outcome out = LDFNW(kldfn::make_group("Particular", "0"), tab_c());
    ASSERT_TRUE(out.ok()) << out.failures.front();
    EXPECT_EQ(out.settlements, 1);
    EXPECT_EQ(out.lines, 4);  // motive 01 calls for no indemnity
  }
  EXPECT_NEAR(value(cns, "0101"), 2125000, 1e-6);
  EXPECT_NEAR(value(cns, "0102"), 180625, 1e-6);
  EXPECT_NEAR(value(cns, "0103"), 625000, 1e-6);
  EXPECT_NEAR(value(cns, "0104"), 2312500, 1e-6);  // 5 x 15 days enjoyed
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQD WHERE CONCEPTO = '0105'"), 0);
  EXPECT_NEAR(value(cns, "0201"), 50000, 1e-6);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQD"), 5);
  // A computed line carries the header's tie and columns.
  LQD.clear();
  ASSERT_TRUE(LQD.sql("SELECT * FROM LQD WHERE CONCEPTO = '0102'") && LQD.next());
  EXPECT_EQ(LQD.EMPLEADO.text(), "E1");
  EXPECT_EQ(LQD.F_RETIRO.value(), rt::date(9, 15, 2026));
  EXPECT_EQ(LQD.CCOSTO.text(), "CC01");
  EXPECT_EQ(LQD.DPTO.text(), "ADM");
  EXPECT_EQ(LQD.TIPO_NOM.text(), "01");
  EXPECT_EQ(LQD.CONVENIO.text(), "CONV1");
  EXPECT_TRUE(LQD.MANUAL_.empty());
  EXPECT_NEAR(LQD.SAL_PRO, 2125000, 1e-6);
  EXPECT_NEAR(LQD.DIAS_PORC, 0.085, 1e-9);
  EXPECT_NEAR(LQD.SALMES, 3000000, 1e-6);
}

TEST_F(Ldfnw, AnIndemnityFollowsTheMotiveAndOneConceptAloneIsRecomputed) {
  if (IsSkipped()) return;
  const int cns = header(" ", " ", "05");
  line(cns, "0101", 1, " ");
  line(cns, "0103", 7, " ");
  load(cns);
  const kldfn::Outcome out = LDFNW(kldfn::make_group("Particular", "0", "0105"), tab_c());
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.lines, 1);
  EXPECT_NEAR(value(cns, "0105"), 14083333.33, 1e-6);  // in cents
  EXPECT_NEAR(value(cns, "0101"), 1, 1e-9);            // other concepts untouched
  EXPECT_NEAR(value(cns, "0103"), 7, 1e-9);
}

TEST_F(Ldfnw, GlobalComputesThePendingHeadersOfTheRunsKindAndKeepsTheBuffer) {
  if (IsSkipped()) return;
  const int pending = header(" ");
  const int deferred = header("X");
  const int manual = header(" ", "2");
  const int taxi = header(" ", "9");
  const int closed = header("2");
  const int in_buffer = header(" ");
  LQE.OBSERVACION = "en pantalla";  // not stored: the buffer must come back as it was
  const kldfn::Outcome out = LDFNW(kldfn::make_group("Global", "0"), tab_c());
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.settlements, 2);
  EXPECT_EQ(LQE.CNS.value(), in_buffer);
  EXPECT_EQ(LQE.OBSERVACION.text(), "en pantalla");
  for (int cns : {pending, in_buffer}) EXPECT_NEAR(value(cns, "0101"), 2125000, 1e-6) << cns;
  for (int cns : {deferred, manual, taxi, closed})
    EXPECT_EQ(count("SELECT COUNT(*) FROM LQD WHERE CNS_LQE = " + std::to_string(cns)), 0) << cns;
  EXPECT_EQ(LDFNW(kldfn::make_group("Global", "1"), tab_c()).settlements, 1);
  EXPECT_NEAR(value(deferred, "0103"), 625000, 1e-6);
}

TEST_F(Ldfnw, AnAutomaticResettlementCarriesTheRevisedValues) {
  if (IsSkipped()) return;
  const int first = header("2");
  line(first, "0101", 2000000);
  line(first, "0101", 25000);
  header(" ", "1");
  LQE.CNS_RELIQ = first;
  ASSERT_TRUE(LQE.put());
  ASSERT_TRUE(LDFNW(kldfn::make_group("Particular", "0", "0101"), tab_c()).ok());
  LQD.clear();
  ASSERT_TRUE(LQD.sql("SELECT * FROM LQD WHERE CNS_LQE = " + std::to_string(LQE.CNS.value())) &&
              LQD.next());
  EXPECT_EQ(LQD.INDRELIQ.text(), "1");
  EXPECT_EQ(LQD.CNS_RELIQ.value(), first);
  EXPECT_NEAR(LQD.VALOR, 2125000, 1e-6);
  EXPECT_NEAR(LQD.VALOR_RELIQ, 2025000, 1e-6);
}

TEST_F(Ldfnw, AFailedHeaderWritesNothingAndSaysWhy) {
  if (IsSkipped()) return;
  const int cns = header();
  line(cns, "0101", 5, " ");
  LQE.EMPLEADO = "E1\xff";  // bytes that are not UTF-8: no statement can use them
  const kldfn::Outcome out = LDFNW(kldfn::make_group("Particular", "0"), tab_c());
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(out.settlements, 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQD"), 1);
  EXPECT_NEAR(value(cns, "0101"), 5, 1e-9);
}

}  // namespace

namespace {

// Salary 3,000,000, below twice the minimum of 1,750,905: the 15 unpaid days of September
// with their allowance, the allowance in the severance and premium base, health at the
// setting's 4% and pension at its concept's 3.5% of the salary lines. The lines of concepts
// without a formula (computed or not in the table) and those typed by hand stay, and the
// kept computed ones are named; a second run gives the same lines.
TEST_F(Ldfnw, TheWholeSettlementAndTheLinesItCannotRecompute) {
  if (IsSkipped()) return;
  yearly_values();
  CVR.clear();
  CVR.CONCEPTO = "0211";
  CVR.VARIABLE = "Ldf:PorcAporte";
  CVR.VALOR = "3.5";
  ASSERT_TRUE(CVR.add()) << CVR.driver_error();
  const int cns = header();
  line(cns, "0001", 999, " ");   // an earlier computation
  line(cns, "0203", 5000, " ");  // withholding: no formula
  line(cns, "0201", 700, " ");   // LDF09: no formula
  line(cns, "0500", 10, " ");    // not a settlement concept
  line(cns, "0210", 123, "1");   // typed by hand
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    load(cns);
    const kldfn::Outcome out = LDFNW(kldfn::make_group("Particular", "0"), all());
    ASSERT_TRUE(out.ok()) << out.failures.front();
    EXPECT_TRUE(out.refusals.empty());
    EXPECT_TRUE(has_note(out, "el concepto 0203 (politica RTF) no tiene formula"))
        << testing::PrintToString(out.notes);
    EXPECT_TRUE(has_note(out, "el concepto 0201 (politica LDF09) no tiene formula"));
    EXPECT_FALSE(has_note(out, "0500"));
    EXPECT_FALSE(has_note(out, "0210"));
    struct Want {
      const char* concepto;
      double valor;
    };
    for (const Want& w : {Want{"0001", 1500000},     // 3,000,000 / 30 x 15
                          Want{"0002", 124547.5},    // 249,095 / 30 x 15
                          Want{"0101", 2301442.29},  // 3,249,095 x 255 / 360
                          Want{"0102", 195622.59},   // x 8.5%
                          Want{"0103", 676894.79},   // 3,249,095 x 75 / 360
                          Want{"0104", 2312500},     // the holidays on the salary alone
                          Want{"0210", 60000 + 123}, Want{"0211", 52500}, Want{"0203", 5000},
                          Want{"0201", 700}, Want{"0500", 10}})
      EXPECT_NEAR(value(cns, w.concepto), w.valor, 1e-6) << w.concepto;
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQD"), 12);
}

// Above twice the minimum the allowance is owed no more: its old line goes and the base is
// the salary; without the year's values the allowance is not recomputed and its line stays.
TEST_F(Ldfnw, TheTransportAllowanceFollowsTheYearlyValues) {
  if (IsSkipped()) return;
  yearly_values();
  struct Case {
    const char* name;
    double salary;
    const char* statement;  // on the yearly values
    double allowance;       // 0002 after the run
    double severance;
    bool note;
  };
  for (const Case& c :
       {Case{"encima del doble", 3600000, "", 0, 2550000, false},
        Case{"sin auxilio del año", 3000000, "DELETE FROM ESSO WHERE CLASE = 'AUXTRANSPORTE'", 77,
             2125000, true},
        Case{"sin minimo del año", 3000000, "DELETE FROM ESSO", 77, 2125000, true}}) {
    SCOPED_TRACE(c.name);
    if (*c.statement) ASSERT_EQ(db::execute(c.statement).code, db::kOk);
    const int cns = header();
    LQE.SAL_BAS_MES = c.salary;
    ASSERT_TRUE(LQE.put());
    line(cns, "0002", 77, " ");
    load(cns);
    const kldfn::Outcome out = LDFNW(kldfn::make_group("Particular", "0"), all());
    ASSERT_TRUE(out.ok());
    EXPECT_NEAR(value(cns, "0002"), c.allowance, 1e-6);
    EXPECT_NEAR(value(cns, "0101"), c.severance, 1e-6);
    EXPECT_EQ(has_note(out, "el concepto 0002 (politica AUX) no se calcula"), c.note);
  }
}

// A header the library leaves without any line says why: without a salary it keeps what it
// had; when no policy gives a value, the recomputed lines are gone and the run is told.
TEST_F(Ldfnw, ASettlementWithoutLinesSaysWhy) {
  if (IsSkipped()) return;
  ASSERT_EQ(db::execute("UPDATE EMP SET SALARIO = 0").code, db::kOk);
  const int unpaid = header();
  LQE.SAL_BAS_MES = 0;
  ASSERT_TRUE(LQE.put());
  line(unpaid, "0101", 5, " ");
  load(unpaid);
  kldfn::Outcome out = LDFNW(kldfn::make_group("Particular", "0"), all());
  ASSERT_EQ(out.refusals.size(), 1u);
  EXPECT_NE(out.refusals[0].find("no tiene salario mensual"), std::string::npos);
  EXPECT_NEAR(value(unpaid, "0101"), 5, 1e-9);

  const int nothing = header();  // motive 01: no indemnity
  line(nothing, "0105", 9, " ");
  load(nothing);
  out = LDFNW(kldfn::make_group("Particular", "0"), {{"0105", "1", "LDF05", 7}});
  ASSERT_EQ(out.refusals.size(), 1u);
  EXPECT_NE(out.refusals[0].find("Liquidacion " + std::to_string(nothing) +
                                 " del empleado E1: no quedo ninguna linea"),
            std::string::npos)
      << out.refusals[0];
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQD WHERE CNS_LQE = " + std::to_string(nothing)), 0);
}

// Global keeps to the headers the user may reach: the employees of the user's company
// (EmpXCia) and the user's self-service condition.
TEST_F(Ldfnw, GlobalKeepsToTheHeadersTheUserMayReach) {
  if (IsSkipped()) return;
  EMP.clear();
  EMP.EMPLEADO = "E2";
  EMP.SALARIO = 2500000;
  EMP.CDGCIA = "OTRA";
  ASSERT_TRUE(EMP.add()) << EMP.driver_error();
  ASSERT_EQ(db::execute("UPDATE EMP SET CDGCIA = 'CIA1' WHERE EMPLEADO = 'E1'").code, db::kOk);
  GLO.COMPANIA = "CIA1";
  const int own = header();
  const int other = header();
  LQE.EMPLEADO = "E2";
  ASSERT_TRUE(LQE.put());
  variable("EmpXCia", "1");
  const kldfn::Outcome out = LDFNW(kldfn::make_group("Global", "0"), tab_c());
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.settlements, 1);
  EXPECT_GT(value(own, "0101"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQD WHERE CNS_LQE = " + std::to_string(other)), 0);
}

}  // namespace
