// The three runs of the processing window over a list with every kind of observation, with
// and without a disability text, marked or not: which headers are added, refreshed, left
// alone or withdrawn, the log lines, the marks and the order afterwards.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>

#include "collective_fixture.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/run_logs.h"

namespace collectivetest {
namespace {

using testsupport::has_line;

class Runs : public CollectiveTest {
 protected:
  struct Built {
    ProgrammingList list;
    std::map<std::string, int> header;  // employee: the header the row speaks of
  };

  // E1 blank, E2 disability only, E3 "Existe LQE", E4 "Existe con Liquidacion" (a computed
  // line and one in kind), E5 "Existe Autorizado", E6 "Existe LQE" with a disability; E1, E3,
  // E4 and E5 marked.
  void build(Built& b) {
    const char* names[] = {"PEREZ ANA", "GOMEZ LUIS",  "RUIZ EVA",
                           "DIAZ JUAN", "LOPEZ MARIA", "SOTO PEDRO"};
    for (int i = 1; i <= 6; ++i) {
      const std::string code = "E" + std::to_string(i);
      const std::string n = names[i - 1];
      employee(code.c_str(), n.substr(0, n.find(' ')).c_str(), n.substr(n.find(' ') + 1).c_str());
    }
    b.header["E3"] = header({.employee = "E3"});
    b.header["E4"] = header({.employee = "E4"});
    line(b.header["E4"], "E4", "0010", 100);
    line(b.header["E4"], "E4", "0020", 5, " ", "2");
    b.header["E5"] = header({.employee = "E5", .estado = "2"});
    b.header["E6"] = header({.employee = "E6"});
    add(b.list, programmed("E1", "PEREZ ANA", "", 0, true));
    add(b.list, programmed("E2", "GOMEZ LUIS", " Incapacidad Vigente"));
    add(b.list, programmed("E3", "RUIZ EVA", "Existe LQE", b.header["E3"], true));
    add(b.list, programmed("E4", "DIAZ JUAN", "Existe con Liquidacion", b.header["E4"], true));
    add(b.list, programmed("E5", "LOPEZ MARIA", "Existe Autorizado", b.header["E5"], true));
    add(b.list, programmed("E6", "SOTO PEDRO", "Existe LQE Incapacidad Vigente", b.header["E6"]));
  }

  long long headers_of(const char* employee) {
    return count("LQE", fmt::format("EMPLEADO = '{}'", employee));
  }
};

struct Case {
  const char* button;
  // Per employee E1..E6: 'N' new header, 'R' refreshed, 'U' untouched, 'G' gone, '-' none.
  const char* outcome;
  const char* marks_after;  // E1..E6, in employee order
};

TEST_F(Runs, EachRunOverEveryKindOfRow) {
  const Case cases[] = {
      {"?MARCADOS", "N-RUUU", "000010"},
      {"?TODOS", "NNRUUR", "101110"},
      {"?RETIRAR", "--GGUG", "000010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    dbtest::empty_tables();
    CollectiveTest::SetUp();
    new_script();
    Built b;
    build(b);
    const int computed = b.header["E4"];
    auto& plan = window().press(c.button);
    if (std::string(c.button) != "?TODOS") plan.press("?SALIR");
    if (std::string(c.button) == "?RETIRAR")
      script().answer("Se retirarán 3 liquidaciones programadas. ¿Continúa?", ui::Yes);
    const auto logs = process(b.list);
    ASSERT_TRUE(script().ok()) << script().report();
    ASSERT_EQ(logs.size(), 1u);
    const std::vector<std::string>& log = logs[0];
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "Para Programacion Global de Liquidaciones Definitvas Klld:WinSlcEmp  " +
                          shared::log_date(rt::today()));
    EXPECT_TRUE(log[1].rfind("        El Usuario ANA De la Empresa CIA1", 0) == 0) << log[1];

    std::map<std::string, QlqeEntry> rows;
    for (const QlqeEntry& e : b.list.entries()) rows[e.EMPLEADO] = e;
    for (int i = 1; i <= 6; ++i) {
      const std::string code = "E" + std::to_string(i);
      SCOPED_TRACE(code);
      const char want = c.outcome[i - 1];
      const QlqeEntry& row = rows[code];
      const long long n = headers_of(code.c_str());
      switch (want) {
        case '-':
          EXPECT_EQ(n, 0);
          break;
        case 'N':
          ASSERT_EQ(n, 1);
          EXPECT_NE(row.CNS, 0);
          ASSERT_TRUE(read_header(row.CNS));
          EXPECT_EQ(LQE.ESTADO.text(), "");
          EXPECT_EQ(LQE.MOT_RETIRO.text(), "02");
          EXPECT_EQ(LQE.DPTO.text(), "D1");  // from the employee
          EXPECT_EQ(count("LQD", fmt::format("CNS_LQE = {}", row.CNS)), 0);
          EXPECT_TRUE(row.ESTADO.rfind("Existe LQE", 0) == 0) << row.ESTADO;
          break;
        case 'R':
          ASSERT_EQ(n, 1);
          ASSERT_TRUE(read_header(b.header[code]));
          EXPECT_EQ(LQE.MOT_RETIRO.text(), "02");
          EXPECT_EQ(LQE.FORMAPAGO.text(), "EFECTIVO");
          break;
        case 'U':
          ASSERT_EQ(n, 1);
          ASSERT_TRUE(read_header(b.header[code]));
          EXPECT_EQ(LQE.MOT_RETIRO.text(), "");
          break;
        case 'G':
          EXPECT_EQ(n, 0);
          EXPECT_EQ(row.CNS, 0);
          EXPECT_EQ(row.ESTADO, "");
          break;
      }
    }
    // The withdrawn computed header took its lines, the one in kind too.
    EXPECT_EQ(count("LQD", fmt::format("CNS_LQE = {}", computed)),
              std::string(c.outcome)[3] == 'G' ? 0 : 2);
    std::string marks;
    for (int i = 1; i <= 6; ++i) marks += std::to_string(rows["E" + std::to_string(i)].MARCA);
    EXPECT_EQ(marks, c.marks_after);

    // Every run names the authorised row and the rows with a disability, marked or not.
    EXPECT_TRUE(has_line(log, "Empleado E5 LOPEZ MARIA No programado  Causa Existe Autorizado"));
    EXPECT_TRUE(has_line(
        log, "Empleado E2 GOMEZ LUIS Programado con Incapacidad, Revise Causa  Incapacidad"));
    EXPECT_TRUE(has_line(log, "Empleado E6 SOTO PEDRO Programado con Incapacidad, Revise"));

    // Headers first, rows without an observation last, names ascending among equals.
    std::vector<std::string> order;
    for (const QlqeEntry& e : b.list.entries()) order.push_back(e.ESTADO);
    EXPECT_TRUE(std::is_sorted(order.rbegin(), order.rend()))
        << fmt::format("{}", fmt::join(order, "|"));
  }
}

// "Procesar Marcados" with nothing marked and no authorised or disabled row logs nothing, and
// the log is neither kept nor shown; a row the user marks on screen is processed.
TEST_F(Runs, MarksOnScreenAndARunThatLogsNothing) {
  employee("E1", "PEREZ", "ANA");
  employee("E2", "GOMEZ", "LUIS");
  ProgrammingList list;
  add(list, programmed("E1", "PEREZ ANA"));
  add(list, programmed("E2", "GOMEZ LUIS"));
  window()
      .press("?MARCADOS")
      .inspect([](ui::Window& w) {
        EXPECT_EQ(w["?GLO:TREG"].shown(), "0");
        EXPECT_EQ(w["?LIST1"].cell_text(2, 2), "E1");  // sorted by name: GOMEZ first
      })
      .mark("?LIST1", 2)
      .press("?INVERTIR")
      .inspect([](ui::Window& w) {
        EXPECT_TRUE(w["?LIST1"].marked(1));
        EXPECT_FALSE(w["?LIST1"].marked(2));
      })
      .press("?INVERTIR")
      .press("?INVERTIR")
      .key(ui::key::Space, "?LIST1")
      .press("?DESMARCAR")
      .mark("?LIST1", 2)
      .press("?MARCADOS")
      .press("?SALIR");
  const auto logs = process(list);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(logs.empty());
  EXPECT_EQ(headers_of("E1"), 1);
  EXPECT_EQ(headers_of("E2"), 0);
  for (const QlqeEntry& e : list.entries()) EXPECT_EQ(e.MARCA, 0) << e.EMPLEADO;
  EXPECT_EQ(GLO.TREG.get(), 0);
}

}  // namespace
}  // namespace collectivetest
