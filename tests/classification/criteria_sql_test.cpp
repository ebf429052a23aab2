// The condition and order of the chosen criteria: the texts themselves, what is refused, and
// what the condition selects on each engine.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "settlement/criteria_sql.h"
#include "platform/db/scalar.h"
#include "platform/rt/date.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "support/db_fixture.h"

namespace {

using classification::build_criteria_sql;
using classification::CriteriaSql;
using classification::CriteriaSqlOptions;

// Checks how chosen criteria become an SQL condition and a column order, first as exact text and
// then by the rows they select. Some tests hand a list straight to build_criteria_sql; others fill
// the shared queue GLO.QCL and call build_filter_and_order, which leaves its result in
// GLO.FILTRADO and GLO.ORDEN. These globals outlive a test, so a test empties the queue before
// filling it. The tests on the engine store settlements in LQE and run the condition on SQLite or
// PostgreSQL, whichever is connected.
suite::QclEntry crit(const char* label, const char* column, int cns, const char* low,
                     const char* high) {
  suite::QclEntry e;
  // A criterion with priority 0 is not chosen and adds to neither text, as the NothingChosen case
  // shows.
  e.CNS = e.CNS1 = cns;
  e.CLASIFICA = label;
  e.CLA2 = label;
  e.CAMPO = column;
  e.DESDE = low;
  e.HASTA = high;
  return e;
}

// Date bounds travel as day numbers in text form: 1.1.2024 gives 81453 and 31.12.2024 gives 81818.
// The day comes first here, while rt::date takes the month first.
std::string day_text(int d, int m, int y) {
  return std::to_string(rt::date(m, d, y));
}

// Both expected texts are compared character by character, so a change of spacing, quoting or
// joiner shows up even where the SQL would mean the same.
struct TextCase {
  const char* what;
  std::vector<suite::QclEntry> criteria;
  CriteriaSqlOptions options;
  const char* condition;
  const char* order;
};

class CriteriaSqlTest : public dbtest::DbTest, public ::testing::WithParamInterface<TextCase> {};
class CriteriaSqlDb : public dbtest::DbTest {};

TEST_P(CriteriaSqlTest, Texts) {
  const TextCase& c = GetParam();
  const CriteriaSql s = build_criteria_sql(c.criteria, c.options);
  // A refusal stops the test with its error printed; comparing the texts after it would only bury
  // the reason.
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.condition, c.condition);
  EXPECT_EQ(s.order, c.order);
}

const std::string kJan = day_text(1, 1, 2024);
const std::string kDec = day_text(31, 12, 2024);

// A chosen criterion gives a lower and an upper term, and a blank bound is compared as one space.
// Column names may arrive with a colon, in lower case or with a trailing space, and leave as
// LQE.OFICIO. Payroll compares two columns as one value: 0102 splits into type 01 and class 02, so
// a row passes the lower bound with a type above 01, or with type 01 and a class from 02 on. The
// upper bound 03 carries no class, so its class counts as blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, CriteriaSqlTest,
    ::testing::Values(
        TextCase{"Example",
                 {crit("Depto", "LQD:DPTO", 1, "100", "199"),
                  crit("Ccosto", "LQD:CCOSTO", 2, "A1", "A1")},
                 {},
                 "LQD.DPTO >= '100' AND LQD.DPTO <= '199' And LQD.CCOSTO >= 'A1' AND "
                 "LQD.CCOSTO <= 'A1'",
                 "LQD.DPTO,LQD.CCOSTO"},
        TextCase{"NothingChosen",
                 {crit("Depto", "LQD:DPTO", 0, "1", "2"), crit("Area", "LQD:AREA", 0, "", "")},
                 {},
                 "",
                 ""},
        // The employee term comes first but adds no order column (and no comma).
        TextCase{
            "EmployeeFirst",
            {crit("Empleado", "LQE:EMPLEADO", 1, "E1", "E9"), crit("Depto", "LQE:DPTO", 2, "", "")},
            {.tables = {}, .dates = false, .joiner = " AND "},
            "LQE.EMPLEADO >= 'E1' AND LQE.EMPLEADO <= 'E9' AND LQE.DPTO >= ' ' AND "
            "LQE.DPTO <= ' '",
            "LQE.DPTO"},
        // Quotes are doubled and a colon inside a value stays a colon.
        TextCase{"Quotes",
                 {crit("Oficio", "lqe.oficio ", 1, "O'Brien", "A:B")},
                 {},
                 "LQE.OFICIO >= 'O''Brien' AND LQE.OFICIO <= 'A:B'",
                 "LQE.OFICIO"},
        TextCase{"Payroll",
                 {crit("Nomina", "LQE.TIPO_NOM,LQE.CLASE_NOM", 1, "0102", "03")},
                 {},
                 "(LQE.TIPO_NOM > '01' OR (LQE.TIPO_NOM = '01' AND LQE.CLASE_NOM >= '02')) AND "
                 "(LQE.TIPO_NOM < '03' OR (LQE.TIPO_NOM = '03' AND LQE.CLASE_NOM <= ' '))",
                 "LQE.TIPO_NOM,LQE.CLASE_NOM"},
        TextCase{"Dates",
                 {crit("Fecha de Retiro", "LQE.F_RETIRO", 1, kJan.c_str(), kDec.c_str())},
                 {.tables = {}, .dates = true},
                 "LQE.F_RETIRO >= '20240101' AND LQE.F_RETIRO <= '20241231'",
                 "LQE.F_RETIRO"},
        // The first and the last day a date can be, leading zeros taken as written.
        TextCase{"FirstAndLastDay",
                 {crit("Fecha de Retiro", "LQE.F_RETIRO", 1, "0001", "2994626")},
                 {.tables = {}, .dates = true},
                 "LQE.F_RETIRO >= '18001229' AND LQE.F_RETIRO <= '99991231'",
                 "LQE.F_RETIRO"},
        // Without dates asked for, a date bound is a text like any other.
        TextCase{"DatesAsText",
                 {crit("Fecha de Retiro", "LQE.F_RETIRO", 1, "5", "6")},
                 {},
                 "LQE.F_RETIRO >= '5' AND LQE.F_RETIRO <= '6'",
                 "LQE.F_RETIRO"}),
    [](const auto& info) { return std::string(info.param.what); });

// The last field is a fragment that must occur somewhere in the error, so a case pins the telling
// words and not the whole message.
struct RefusalCase {
  const char* what;
  suite::QclEntry criterion;
  CriteriaSqlOptions options;
  const char* says;
};

class CriteriaSqlRefusal : public dbtest::DbTest,
                           public ::testing::WithParamInterface<RefusalCase> {};

// The valid Area has priority 1 and the bad criterion priority 2. One bad criterion refuses the
// whole build, because a condition that quietly left it out would select too many rows.
TEST_P(CriteriaSqlRefusal, BuildsNothing) {
  const RefusalCase& c = GetParam();
  // Text left by an earlier build. A refusal has to wipe it too, or a caller reading the globals
  // would select by the old condition.
  GLO.FILTRADO = "vieja";
  GLO.ORDEN = "vieja";
  GLO.QCL.free();
  GLO.QCL.buf = crit("Area", "LQE.AREA", 1, "A", "B");
  GLO.QCL.add(suite::qcl_llave());
  GLO.QCL.buf = c.criterion;
  GLO.QCL.add(suite::qcl_llave());
  const CriteriaSql s = classification::build_filter_and_order(c.options);
  EXPECT_FALSE(s.ok);
  EXPECT_NE(s.error.find(c.says), std::string::npos) << s.error;
  EXPECT_EQ(GLO.FILTRADO.get(), "");
  EXPECT_EQ(GLO.ORDEN.get(), "");
  // The checks above are EXPECT and do not return early, so the queue is emptied for the next test
  // even when one fails.
  GLO.QCL.free();
}

// An empty table list admits both LQE and LQD, while a list with LQE alone refuses an LQD column.
// Date bounds fail in two ways. Blank, zero, negative or non-numeric text counts as no date and
// gives the "necesita una fecha" message; a number above 2994626 gives the range message. The
// twenty-digit bound exceeds even an unsigned 64-bit integer, so it must be refused without first
// being converted to one. 80000 is an ordinary day, 9.1.2020, which leaves the other bound as the
// only fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, CriteriaSqlRefusal,
    ::testing::Values(
        RefusalCase{"UnknownColumn", crit("Zona", "LQE.ZONA", 2, "", ""), {}, "LQE.ZONA"},
        RefusalCase{
            "NotAColumn", crit("Depto", "LQE.DPTO = 1 OR 1", 2, "", ""), {}, "LQE.DPTO = 1 OR 1"},
        RefusalCase{"NoTable", crit("Depto", "DPTO", 2, "", ""), {}, "DPTO"},
        // A line column in a statement over headers only.
        RefusalCase{"OtherTable",
                    crit("Sucursal AMA", "LQD:SUCURSALAMA", 2, "", ""),
                    {.tables = {"LQE"}},
                    "LQD:SUCURSALAMA"},
        RefusalCase{"ThreeColumns",
                    crit("Nomina", "LQE.TIPO_NOM,LQE.CLASE_NOM,LQE.DPTO", 2, "", ""),
                    {},
                    "Nomina"},
        RefusalCase{"NotUtf8",
                    crit("Depto", "LQE.DPTO", 2, "A\xFF", "C"),
                    {},
                    "Desde de la clasificacion Depto"},
        RefusalCase{"BlankDate",
                    crit("Fecha Contable", "LQE.FECHACTABLE", 2, "", "80000"),
                    {.tables = {}, .dates = true},
                    "necesita una fecha en Desde"},
        RefusalCase{"DateNotANumber",
                    crit("Fecha Contable", "LQE.FECHACTABLE", 2, "80000", "1/2/2024"),
                    {.tables = {}, .dates = true},
                    "necesita una fecha en Hasta"},
        // Day numbers past 31.12.9999 (2,994,626), however many digits they take.
        RefusalCase{"DateAfter9999",
                    crit("Fecha de Retiro", "LQE.F_RETIRO", 2, "80000", "2994627"),
                    {.tables = {}, .dates = true},
                    "La fecha en Hasta de la clasificacion Fecha de Retiro debe estar entre el "
                    "29.12.1800 y el 31.12.9999"},
        RefusalCase{"NineDigitDate",
                    crit("Fecha de Retiro", "LQE.F_RETIRO", 2, "999999999", "999999999"),
                    {.tables = {}, .dates = true},
                    "La fecha en Desde de la clasificacion Fecha de Retiro debe estar entre"},
        RefusalCase{"TwentyDigitDate",
                    crit("Fecha de Retiro", "LQE.F_RETIRO", 2, "80000", "99999999999999999999"),
                    {.tables = {}, .dates = true},
                    "La fecha en Hasta de la clasificacion Fecha de Retiro debe estar entre"},
        RefusalCase{"ZeroDate",
                    crit("Fecha de Retiro", "LQE.F_RETIRO", 2, "000", "80000"),
                    {.tables = {}, .dates = true},
                    "necesita una fecha en Desde"},
        RefusalCase{"NegativeDate",
                    crit("Fecha de Retiro", "LQE.F_RETIRO", 2, "-5", "80000"),
                    {.tables = {}, .dates = true},
                    "necesita una fecha en Desde"}),
    [](const auto& info) { return std::string(info.param.what); });

// Criteria of equal priority enter both texts in label order, as the queue keeps them.
TEST_F(CriteriaSqlDb, EqualPrioritiesInLabelOrder) {
  GLO.QCL.free();
  // Nivel is added before Area, so that label order, not order of arrival, must decide which comes
  // first.
  for (const auto& e :
       {crit("Nivel", "LQD:NIVEL", 1, "N", "N"), crit("Area", "LQD:AREA", 1, "A", "A")}) {
    GLO.QCL.buf = e;
    GLO.QCL.add(suite::qcl_llave());
  }
  const CriteriaSql s = classification::build_filter_and_order();
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(GLO.ORDEN.get(), "LQD.AREA,LQD.NIVEL");
  // LQD.AREA is eight characters long, and the start of the condition is enough to show which
  // criterion leads.
  EXPECT_EQ(GLO.FILTRADO.text().substr(0, 8), "LQD.AREA");
  GLO.QCL.free();
}

// The condition selects on the engine what it says: inclusive bounds, quotes, the payroll
// pair in payroll order, dates over a whole year.
TEST_F(CriteriaSqlDb, SelectsOnTheEngine) {
  struct Row {
    const char* employee;
    const char* oficio;
    const char* tipo;
    const char* clase;
    rt::Date retired;
  };
  // The rows sit on the bounds or just past them: E1 and E2 retire on the first and last day of
  // 2024 and E5 one day later, while E3 and E4 fall just outside the payroll range 0102 to 0201.
  for (const Row& r : std::vector<Row>{{"E1", "O'Brien", "01", "02", rt::date(1, 1, 2024)},
                                       {"E2", "O'Brien", "02", "01", rt::date(12, 31, 2024)},
                                       {"E3", "O'Brien", "01", "01", rt::date(6, 15, 2024)},
                                       {"E4", "Otro", "02", "05", rt::date(6, 15, 2024)},
                                       {"E5", "O'Brien", "03", "01", rt::date(1, 1, 2025)}}) {
    LQE.clear();
    LQE.EMPLEADO = r.employee;
    LQE.OFICIO = r.oficio;
    LQE.TIPO_NOM = r.tipo;
    LQE.CLASE_NOM = r.clase;
    LQE.F_RETIRO = r.retired;
    ASSERT_TRUE(LQE.add()) << LQE.driver_error();
  }
  // Uses EXPECT throughout because the fatal ASSERT forms need a function returning void, and this
  // one returns the set.
  const auto selected = [](std::vector<suite::QclEntry> criteria) {
    const CriteriaSql s = build_criteria_sql(criteria, {.tables = {"LQE"}, .dates = true});
    EXPECT_TRUE(s.ok) << s.error;
    std::set<std::string> out;
    EXPECT_TRUE(LQE.sql("SELECT * FROM LQE WHERE " + s.condition)) << LQE.driver_error();
    while (LQE.next()) out.insert(LQE.EMPLEADO.text());
    return out;
  };
  EXPECT_EQ(selected({crit("Oficio", "LQE.OFICIO", 1, "O'Brien", "O'Brien")}),
            (std::set<std::string>{"E1", "E2", "E3", "E5"}));
  // E3 (0101) has the lowest type but a class below 02, and E4 (0205) the highest type but a class
  // above 01. Comparing types alone would let both in.
  EXPECT_EQ(selected({crit("Nomina", "LQE.TIPO_NOM,LQE.CLASE_NOM", 1, "0102", "0201")}),
            (std::set<std::string>{"E1", "E2"}));
  // Both criteria must hold: E4 retired within the year but has another OFICIO, and E5 has the
  // right one but retired on 1.1.2025.
  EXPECT_EQ(selected({crit("Fecha de Retiro", "LQE.F_RETIRO", 1, kJan.c_str(), kDec.c_str()),
                      crit("Oficio", "LQE.OFICIO", 2, "O'Brien", "O'Brien")}),
            (std::set<std::string>{"E1", "E2", "E3"}));
}

// The PostgreSQL test database with standard_conforming_strings off for the sessions it
// opens, as a server configured so would have it.
std::string url_without_standard_strings() {
  std::string url = dbtest::test_url();
  // The quoted form is tried first, since "options=" also matches it and would put the text before
  // the opening quote. The second form is for a URL, where the equals sign and the space have to
  // be percent-encoded. Each text ends in a space to keep it apart from the options already there.
  for (const auto& [options, off] :
       {std::pair<std::string, std::string>{"options='", "-cstandard_conforming_strings=off "},
        {"options=", "-cstandard_conforming_strings%3Doff%20"}}) {
    const size_t at = url.find(options);
    if (at != std::string::npos) return url.insert(at + options.size(), off);
  }
  return url + " options='-cstandard_conforming_strings=off'";
}

// A backslash in a bound is a plain character on both engines, also on a PostgreSQL server
// that reads backslashes in literals as escapes: a bound never ends its literal early to bring
// in a condition of its own.
TEST_F(CriteriaSqlDb, ABackslashInABoundStaysInsideItsLiteral) {
  // E3 matches E1 in OFICIO but has state C, so it can only appear if the state test in front of
  // the condition stops holding.
  for (const auto& [employee, oficio, estado] :
       std::vector<std::tuple<const char*, const char*, const char*>>{
           {"E1", "\\", " "}, {"E2", "Otro", " "}, {"E3", "\\", "C"}}) {
    LQE.clear();
    LQE.EMPLEADO = employee;
    LQE.OFICIO = oficio;
    LQE.ESTADO = estado;
    ASSERT_TRUE(LQE.add()) << LQE.driver_error();
  }
  struct Case {
    const char* low;
    const char* high;
    std::set<std::string> selected;
  };
  // The first case puts a backslash right before the closing quote: read as an escape, it would
  // carry the literal on to the next quote and leave the upper bound outside as SQL. In the last
  // case two backslashes must stay two; folded into one they would equal the stored value and
  // select E1.
  const std::vector<Case> cases = {{"\\", " OR 1=1 --", {}},
                                   {"\\", "\\", {"E1"}},
                                   {"\\' OR 1=1 --", "\\' OR 1=1 --", {}},
                                   {"\\\\", "\\\\", {}}};
  // Runs the same cases again for each session setting, whose name goes into the failure messages.
  const auto check = [&](const std::string& setting) {
    for (const Case& c : cases) {
      const CriteriaSql s =
          build_criteria_sql({crit("Oficio", "LQE.OFICIO", 1, c.low, c.high)}, {.tables = {"LQE"}});
      ASSERT_TRUE(s.ok) << s.error;
      std::set<std::string> out;
      // AND binds tighter than OR, so an OR that got out of its literal would bring back all three
      // rows, whatever their state.
      EXPECT_TRUE(LQE.sql("SELECT * FROM LQE WHERE LQE.ESTADO = ' ' AND " + s.condition))
          << setting << ": " << LQE.driver_error();
      while (LQE.next()) out.insert(LQE.EMPLEADO.text());
      EXPECT_EQ(out, c.selected) << setting << ": " << c.low << " - " << c.high;
    }
  };
  // The setting belongs to PostgreSQL alone, so one pass is enough on SQLite.
  if (!pg()) {
    check("sqlite");
    return;
  }
  // Sessions set it on when they open, whatever the server says ...
  db::connect(url_without_standard_strings());
  // SHOW gives the value in force in this session, which proves that opening the connection
  // overrode the off in the URL.
  EXPECT_EQ(db::scalar("SHOW standard_conforming_strings"), "on");
  check("sesión abierta con el servidor en off");
  // ... and the literals read alike when a session has it off.
  ASSERT_EQ(db::execute("SET standard_conforming_strings = off").code, db::kOk);
  check("sesión en off");
  // A fresh connection drops the changed session, so later tests do not inherit the off setting.
  db::connect(dbtest::test_url());
}

}  // namespace
