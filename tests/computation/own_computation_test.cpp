// The own computation of manual re-settlements and "TAXI" settlements, with figures worked
// out by hand.
#include <string>
#include <vector>

#include "computation/own_computation.h"
#include "computation_fixture.h"
#include "platform/db/scalar.h"
#include "suite/siblings/sql_literal.h"

namespace {

using comptest::ComputationTest;
using comptest::has_line;
using comptest::Line;

class OwnTest : public ComputationTest {
 protected:
  void SetUp() override {
    ComputationTest::SetUp();
    if (IsSkipped()) return;
    // Manual concepts and the concepts they spread into (earnings, one deduction).
    for (const char* c : {"0300", "0400", "0500", "0600", "0700", "0510", "0520"})
      add_concept(c, "1", "MAN", 30);
    add_concept("0800", "2", "MAN", 80);
  }

  // Desktop "Particular" run of the header; its run log.
  std::vector<std::string> run_particular(int32_t cns, run::Result* r = nullptr) {
    ui::ScriptDisplay script;
    auto log = compute(script, cns, "Particular", r);
    EXPECT_TRUE(script.ok()) << script.report();
    return log;
  }

  // Only the computed lines.
  std::vector<Line> computed(int32_t cns) {
    std::vector<Line> out;
    for (const Line& l : lines(cns))
      if (l.manual.empty()) out.push_back(l);
    return out;
  }
};

// A lines typed by hand are spread over their groupings; lines in kind, of no value or
// computed are not; a grouping row of 0 % gives nothing; a line met twice adds value and base
// and keeps its first percentage. The earlier computed lines are replaced.
TEST_F(OwnTest, ManualResettlementSpreadsTheTypedLines) {
  employee("E1", rt::date(1, 1, 2023));
  const int32_t cns = header({.employee = "E1", .indreliq = "2"});
  variable("0300", "Ldf:Agrup_BaseReliqm", "G1");
  variable("0400", "Ldf:Agrup_BaseReliqm", "G2");
  grouping("G1", "0500", 10);
  grouping("G1", "0600", 20);
  grouping("G1", "0700", 0);
  grouping("G2", "0500", 50);
  line(cns, "0300", 100);
  line(cns, "0400", 50);
  line(cns, "0300", 1000, "1", "2");  // in kind
  line(cns, "0400", 0);               // no value
  line(cns, "0500", 999, " ");        // computed by an earlier run
  const auto log = run_particular(cns);
  EXPECT_EQ(computed(cns),
            (std::vector<Line>{{"0500", 35, 150, 10, ""}, {"0600", 20, 100, 20, ""}}));
  EXPECT_EQ(lines(cns).size(), 6u);
  EXPECT_TRUE(has_line(log, "INICIA LLAMAR_OTRAlIQUIDACION LQE:Empleado E1 LQE:INDRELIQ 2"));
  EXPECT_TRUE(has_line(log,
                       "iNICIA lIQUIDACION mANUAL EMPLEADO E1 TBC:CONCEPTO  0300 "
                       "LOC:AGRUPACION G1 Salario$ 100 DiasTrabajado$ 1"));
  EXPECT_TRUE(has_line(log, "ANTES DE GENERAR_LIQUIDCION RECORDS(QLLQD) 2"));
}

struct Refusal {
  const char* name;
  std::vector<std::pair<const char*, double>> spread;  // grouping G1: concept, %
  const char* log;
};

// A settlement whose new lines are refused keeps the lines it had: no line, a negative
// total or a total of exactly 0; a deduction is stored with its own value.
TEST_F(OwnTest, RefusalsKeepTheLinesAndANetOfZeroIsRefused) {
  employee("E1", rt::date(1, 1, 2023));
  const int32_t cns = header({.employee = "E1", .indreliq = "2"});
  variable("0300", "Ldf:Agrup_BaseReliqm", "G1");
  line(cns, "0300", 100);
  line(cns, "0500", 999, " ");
  const Refusal cases[] = {
      {"sin agrupacion", {}, "*** ERROR  No se crearon Registros de Liquidacion Error Fatal"},
      {"neto negativo", {{"0800", 10}}, " *** ERROR  Valor Neto Negativo Error Fatal"},
      {"neto cero", {{"0500", 50}, {"0800", 50}}, " *** ERROR  Valor Neto Negativo Error Fatal"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(db::execute("DELETE FROM CAD").code, db::kOk);
    for (const auto& [concepto, pct] : c.spread) grouping("G1", concepto, pct);
    run::Result r;
    const auto log = run_particular(cns, &r);
    EXPECT_TRUE(has_line(log, c.log)) << testing::PrintToString(log);
    EXPECT_EQ(r.outcome, run::Outcome::Refused);
    EXPECT_EQ(computed(cns), (std::vector<Line>{{"0500", 999, 0, 0, ""}}));
  }
  ASSERT_EQ(db::execute("DELETE FROM CAD").code, db::kOk);
  grouping("G1", "0500", 60);
  grouping("G1", "0800", 40);
  run::Result r;
  run_particular(cns, &r);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(computed(cns),
            (std::vector<Line>{{"0500", 60, 100, 60, ""}, {"0800", 40, 100, 40, ""}}));
}

// Every computed line is whole cents: 1,234,567 spread 33.33/33.33/33.34, and a "TAXI" day
// formula that falls between cents.
TEST_F(OwnTest, LinesAreWholeCents) {
  employee("E1", rt::date(1, 1, 2023));
  const int32_t manual = header({.employee = "E1", .indreliq = "2"});
  variable("0300", "Ldf:Agrup_BaseReliqm", "G1");
  grouping("G1", "0500", 33.33);
  grouping("G1", "0600", 33.33);
  grouping("G1", "0700", 33.34);
  line(manual, "0300", 1234567);
  run_particular(manual);
  EXPECT_EQ(computed(manual), (std::vector<Line>{{"0500", 411481.18, 1234567, 33.33, ""},
                                                 {"0600", 411481.18, 1234567, 33.33, ""},
                                                 {"0700", 411604.64, 1234567, 33.34, ""}}));
  grouping("TX", "0500", 100);
  employee("E2", rt::date(1, 1, 2023));
  const int32_t taxi =
      header({.employee = "E2", .indreliq = "9", .convenio = "TX", .tiemp_serv = 7});
  run_particular(taxi);  // 1,300,000 / 30 x 7 x 30 / 360 = 25,277.777...
  EXPECT_EQ(computed(taxi), (std::vector<Line>{{"0500", 25277.78, 1300000, 100, ""}}));
}

// "TAXI": the minimum salary of the year, days by seniority on the 360-day or the calendar
// count, from the latest payment or the service time, the day factor (30/360 unset), a
// deduction stored with its value, a concept left to the library, and the monthly salary
// stored in the header.
TEST_F(OwnTest, TaxiDayFormula) {
  ASSERT_EQ(db::execute("UPDATE ESSO SET VALOR = 1200000").code, db::kOk);  // 40,000 a day
  employee("E1", rt::date(1, 15, 2024));
  const int32_t cns = header({.employee = "E1",
                              .retiro = rt::date(2, 14, 2024),
                              .indreliq = "9",
                              .convenio = "TX",
                              .tiemp_serv = 360});
  grouping("TX", "0100", 100);  // the library's severance
  variable("0100", "Ldf:OtrPolNormal", "S");
  grouping("TX", "0500", 100);
  variable("0500", "Ldf:OtrMnjDias", "T");  // 29 days on the 360-day count
  grouping("TX", "0600", 100);
  variable("0600", "Ldf:OtrMnjDias", "T");
  variable("0600", "Ldf:OtrTipCld", "J");  // 30 calendar days
  variable("0600", "Ldf:OtrDias_Pag", "360");
  variable("0600", "Ldf:OtrDias_Div", "360");
  grouping("TX", "0700", 100);
  variable("0700", "Ldf:OtrMnjDias", "C");  // from the latest payment, 20 January: 24 days
  for (int d : {18, 20}) {
    db::Table<ACURecord> a;
    a.EMPLEADO = "E1";
    a.CONCEPTO = "0700";
    a.F_P_DATE = rt::date(1, d, 2024);
    a.VALOR = 1000;
    ASSERT_TRUE(a.add()) << a.driver_error();
  }
  grouping("TX", "0800", 10);  // service time 360 days
  const auto log = run_particular(cns);
  const std::vector<Line> got = computed(cns);
  ASSERT_EQ(got.size(), 5u) << testing::PrintToString(got);
  EXPECT_EQ(got[0].concepto, "0100");
  EXPECT_EQ(got[1].concepto, "0500");
  EXPECT_EQ(got[1].valor, 96666.67);  // 40,000 x 29 x 30 / 360, in cents
  EXPECT_EQ(got[1].sal_pro, 1200000);
  EXPECT_EQ(got[1].dias_porc, 100);
  EXPECT_NEAR(got[2].valor, 40000 * 30, 1e-6);
  EXPECT_NEAR(got[3].valor, 40000 * 24 * 30.0 / 360, 1e-6);
  EXPECT_EQ(got[4].concepto, "0800");
  EXPECT_NEAR(got[4].valor, 40000 * 0.1 * 360 * 30 / 360, 1e-6);
  EXPECT_TRUE(has_line(log, " f_CTROL$ 20.01.2024 F_ACU$ 20.01.2024"));
  load(cns);
  EXPECT_EQ(LQE.SAL_BAS_MES.value(), 1200000);
  // Without payments the days count from the seniority date; the date is written as every
  // other date of a statement.
  ASSERT_EQ(db::execute("DELETE FROM ACU").code, db::kOk);
  const auto again = run_particular(cns);
  EXPECT_TRUE(has_line(again,
                       " pAGOS nO ENCONTRADOS PARA Select * FROM ACU WHERE  ACU.EMPLEADO = "
                       "'E1' AND  ACU.CONCEPTO = '0700' AND  ACU.F_P >= " +
                           kllq::date_literal(rt::date(1, 15, 2024), "@D12")));
  EXPECT_EQ(computed(cns)[3].valor, 96666.67);
}

// The interest takes the severance written before it; sorted before it, it keeps its own
// grouping value.
TEST_F(OwnTest, TaxiInterestRule) {
  ASSERT_EQ(db::execute("UPDATE ESSO SET VALOR = 1200000").code, db::kOk);
  variable("9999", "Ldf:OtrCpto_Ces", "0510");
  variable("9999", "Ldf:OtrCpto_Int", "0520");
  variable("9999", "Ldf:OtrPorc_Int", "12");
  employee("E1", rt::date(8, 14, 2023));
  const int32_t cns = header({.employee = "E1",
                              .retiro = rt::date(2, 14, 2024),
                              .indreliq = "9",
                              .convenio = "TX",
                              .tiemp_serv = 300});
  grouping("TX", "0510", 100);  // 40,000 × 300 × 30 / 360 = 1,000,000
  grouping("TX", "0520", 100);  // 180 days: 600,000 by the formula
  variable("0520", "Ldf:OtrMnjDias", "T");
  for (int prior : {40, 20}) {
    SCOPED_TRACE(prior);
    ASSERT_EQ(db::execute("UPDATE CPT SET PRIOR_DEF = " + std::to_string(prior) +
                          " WHERE CONCEPTO = '0520'")
                  .code,
              db::kOk);
    run_particular(cns);
    const std::vector<Line> got = computed(cns);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].valor, 1000000, 1e-6);
    if (prior == 40) {
      EXPECT_NEAR(got[1].valor, 60000, 1e-6);
      EXPECT_NEAR(got[1].sal_pro, 1000000, 1e-6);
      EXPECT_NEAR(got[1].dias_porc, 0.06, 1e-9);
    } else {
      EXPECT_NEAR(got[1].valor, 600000, 1e-6);
    }
  }
}

// Paid by the hour: each header's own stored salary, never the one of the header before;
// a header without one is refused with its log line and keeps its lines. Global routes each
// header by its own indicator, with the minimum salary of its own year.
TEST_F(OwnTest, GlobalRoutesEachHeaderAndResetsItsWorkingValues) {
  variable("9999", "Ldf:TipoSalario", "H");
  grouping("TX", "0500", 100);
  employee("E1", rt::date(1, 1, 2023));
  employee("E2", rt::date(1, 1, 2023));
  employee("E3", rt::date(1, 1, 2023));
  employee("E4", rt::date(1, 1, 2023));
  const int32_t normal = header({.employee = "E3"});
  const int32_t paid = header({.employee = "E1",
                               .indreliq = "9",
                               .convenio = "TX",
                               .tiemp_serv = 360,
                               .sal_bas_mes = 900000});
  const int32_t unpaid = header({.employee = "E2", .indreliq = "9", .convenio = "TX"});
  line(unpaid, "0500", 5, " ");
  const int32_t old_year = header({.employee = "E4",
                                   .retiro = rt::date(6, 30, 2023),
                                   .indreliq = "9",
                                   .convenio = "TX",
                                   .sal_bas_mes = 900000});
  ui::ScriptDisplay script;
  run::Result r;
  const auto log = compute(script, normal, "Global", &r);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(r.outcome, run::Outcome::Refused);
  EXPECT_NEAR(computed(paid).at(0).valor, 900000 / 30.0 * 360 * 30 / 360, 1e-6);
  EXPECT_EQ(computed(unpaid), (std::vector<Line>{{"0500", 5, 0, 0, ""}}));
  EXPECT_TRUE(has_line(log,
                       "Para el empleado E2 La liquidacion TAXI no tiene salario basico "
                       "mensual (LQE:SAL_BAS_MES) Proceso no continuado"));
  EXPECT_TRUE(has_line(log, "Tabla ESSO SAL_MIN_LEGA = 0  Atencion YEAR(LQE:F_RETIRO) 2023"));
  EXPECT_TRUE(computed(old_year).empty());
  EXPECT_FALSE(computed(normal).empty()) << "the library computed the normal header";
}

// A Global run computes only the headers the user may reach: with EmpXCia on, the "TAXI"
// header of an employee of another company keeps its lines.
TEST_F(OwnTest, GlobalKeepsToTheUsersCompany) {
  add(VSV, {{"IDVARIABLE", "EmpXCia"}, {"TP_VARIABLE", "Numerica"}, {"DATO", "1"}});
  grouping("TX", "0500", 100);
  employee("E1", rt::date(1, 1, 2023));
  employee("E2", rt::date(1, 1, 2023));
  ASSERT_EQ(db::execute("UPDATE EMP SET CDGCIA = 'CIA1' WHERE EMPLEADO = 'E1'").code, db::kOk);
  ASSERT_EQ(db::execute("UPDATE EMP SET CDGCIA = 'OTRA' WHERE EMPLEADO = 'E2'").code, db::kOk);
  const int32_t own = header({.employee = "E1", .indreliq = "9", .convenio = "TX"});
  const int32_t other = header({.employee = "E2", .indreliq = "9", .convenio = "TX"});
  line(other, "0500", 5, " ");
  ui::ScriptDisplay script;
  run::Result r;
  compute(script, own, "Global", &r);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(r.ok()) << testing::PrintToString(r.reasons);
  EXPECT_FALSE(computed(own).empty());
  EXPECT_EQ(computed(other), (std::vector<Line>{{"0500", 5, 0, 0, ""}}));
}

// A Global run reads the minimum salary of each "TAXI" header's own retirement year.
TEST_F(OwnTest, GlobalTaxiTakesTheMinimumSalaryOfItsYear) {
  add(ESSO, {{"ANO", "2025"}, {"CLASE", "SALARIOS"}, {"VALOR", "1500000"}});
  grouping("TX", "0500", 100);
  employee("E1", rt::date(1, 1, 2023));
  employee("E2", rt::date(1, 1, 2023));
  const int32_t y2024 = header({.employee = "E1", .indreliq = "9", .convenio = "TX"});
  const int32_t y2025 = header(
      {.employee = "E2", .retiro = rt::date(3, 31, 2025), .indreliq = "9", .convenio = "TX"});
  ui::ScriptDisplay script;
  run::Result r;
  compute(script, y2024, "Global", &r);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(r.ok()) << testing::PrintToString(r.reasons);
  for (auto [cns, salary] : {std::pair{y2024, 1300000.0}, {y2025, 1500000.0}}) {
    load(cns);
    EXPECT_EQ(LQE.SAL_BAS_MES.value(), salary);
    EXPECT_NEAR(computed(cns).at(0).valor, salary / 30 * 360 * 30 / 360, 1e-6);
  }
}

// Day counts: the 360-day count (the 31st and the last day of February are the 30th) and the
// calendar count, no day added at either end.
TEST(DayCount, BothCalendars) {
  struct Case {
    rt::Date from, to;
    double days360, calendar;
  };
  for (const Case& c : {Case{rt::date(1, 15, 2024), rt::date(2, 14, 2024), 29, 30},
                        Case{rt::date(8, 14, 2023), rt::date(2, 14, 2024), 180, 184},
                        Case{rt::date(1, 1, 2026), rt::date(2, 28, 2026), 59, 58},
                        Case{rt::date(1, 31, 2026), rt::date(3, 31, 2026), 60, 59},
                        Case{rt::date(2, 29, 2024), rt::date(3, 30, 2024), 30, 30}}) {
    EXPECT_EQ(computation::day_count(c.from, c.to, false), c.days360) << c.from << " " << c.to;
    EXPECT_EQ(computation::day_count(c.from, c.to, true), c.calendar) << c.from << " " << c.to;
  }
}

}  // namespace
