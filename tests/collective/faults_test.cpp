// What a run must never do: stop half-way on a failed add, add a header twice, touch a header
// authorised, closed or deferred since the list was filled, leave lines of a withdrawn
// header behind, withdraw without asking, or share one list between two programmings.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "collective_fixture.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/run_logs.h"
#include "support/statements.h"

namespace collectivetest {
namespace {

using testsupport::has_line;

class Faults : public CollectiveTest {
 protected:
  long long headers_of(const std::string& employee) {
    return count("LQE", "EMPLEADO = '" + employee + "'");
  }
};

// A header the table refuses is logged and counted, and the rows after it are programmed; the
// agreement variant logs it too.
TEST_F(Faults, AFailedAddIsLoggedAndTheRunGoesOn) {
  for (const bool agreement : {false, true}) {
    SCOPED_TRACE(agreement ? "convenio" : "programacion");
    dbtest::empty_tables();
    CollectiveTest::SetUp();
    new_script();
    for (const char* e : {"E1", "E2", "E3"}) employee(e, "APELLIDO", e);
    ProgrammingList list;
    add(list, programmed("E1", "A UNO"));
    add(list, programmed("E2", "B DOS"));
    add(list, programmed("E3", "C TRES"));
    RefuseHeaderOf refuse("E2");
    window(agreement).press("?TODOS");
    const auto logs = process(list, agreement);
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(headers_of("E1"), 1);
    EXPECT_EQ(headers_of("E2"), 0);
    EXPECT_EQ(headers_of("E3"), 1);
    const auto log = all_lines(logs);
    EXPECT_TRUE(has_line(log, "ERROR GRABANDO EMPLEADO E2 ERROR "))
        << fmt::format("{}", fmt::join(log, "\n"));
    EXPECT_TRUE(has_line(log, " 1 empleados no se grabaron"));
    // The refused row still says it has no header.
    for (const QlqeEntry& e : list.entries())
      if (e.EMPLEADO == "E2") {
        EXPECT_EQ(e.CNS, 0);
        EXPECT_EQ(e.ESTADO, "");
      }
  }
}

// After an add the row holds the header: "Procesar Todos" after "Procesar Marcados" refreshes
// it instead of adding it again.
TEST_F(Faults, ASecondRunRefreshesTheHeaderItAdded) {
  employee("E1", "PEREZ", "ANA");
  employee("E2", "GOMEZ", "LUIS");
  ProgrammingList list;
  add(list, programmed("E1", "PEREZ ANA", "", 0, true));
  add(list, programmed("E2", "GOMEZ LUIS"));
  window()
      .press("?MARCADOS")
      .inspect([](ui::Window& w) {
        // The processed row moved to the top with its new observation.
        EXPECT_EQ(w["?LIST1"].cell_text(1, 2), "E1");
        EXPECT_EQ(w["?LIST1"].cell_text(1, 7), "Existe LQE");
      })
      .press("?TODOS");
  process(list);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(headers_of("E1"), 1);
  EXPECT_EQ(headers_of("E2"), 1);
  const int cns = static_cast<int>(testsupport::count("SELECT CNS FROM LQE WHERE EMPLEADO = 'E1'"));
  for (const QlqeEntry& e : list.entries())
    if (e.EMPLEADO == "E1") {
      EXPECT_EQ(e.CNS, cns);
      EXPECT_EQ(e.ESTADO, "Existe LQE");
    }
}

// A header authorised, closed or deferred after the list was filled is read again before its
// step: no run changes or withdraws it, and the log says why.
TEST_F(Faults, AHeaderThatLeftThePendingStateIsLeftAlone) {
  struct Late {
    const char* estado;
    const char* financiero;
  };
  for (const Late late : {Late{"1", ""}, Late{"X", ""}, Late{" ", "PAGO-7"}}) {
    for (const char* button : {"?TODOS", "?RETIRAR"}) {
      SCOPED_TRACE(fmt::format("{} '{}' '{}'", button, late.estado, late.financiero));
      dbtest::empty_tables();
      CollectiveTest::SetUp();
      new_script();
      employee("E1", "PEREZ", "ANA");
      const int h = header({.employee = "E1"});
      line(h, "E1", "0010", 100);
      ProgrammingList list;
      add(list, programmed("E1", "PEREZ ANA", "Existe LQE", h, true));
      testsupport::exec(
          fmt::format("UPDATE LQE SET ESTADO = '{}', CNSFINANCIERO = '{}' WHERE CNS = {}",
                      late.estado, late.financiero, h));
      auto& plan = window().press(button);
      if (std::string(button) == "?RETIRAR") {
        script().answer("Se retirarán 1 liquidaciones programadas", ui::Yes);
        plan.press("?SALIR");
      }
      const auto logs = process(list);
      ASSERT_TRUE(script().ok()) << script().report();
      ASSERT_TRUE(read_header(h));
      EXPECT_EQ(LQE.MOT_RETIRO.text(), "");
      EXPECT_EQ(count("LQD", fmt::format("CNS_LQE = {}", h)), 1);
      EXPECT_TRUE(has_line(all_lines(logs),
                           "Empleado E1 PEREZ ANA No programado  Causa Existe Autorizado"));
      EXPECT_EQ(list.entries().at(0).ESTADO, "Existe Autorizado");
    }
  }
}

// A withdrawal takes the header with every line it holds, in kind too, also when the row's
// retirement date was changed; a line of another header stays. A deletion that reaches fewer
// lines than the header holds keeps the header and its lines whole.
TEST_F(Faults, AWithdrawalTakesTheHeaderWithAllItsLinesOrNothing) {
  for (const bool kept_line : {false, true}) {
    SCOPED_TRACE(kept_line ? "una línea no se deja borrar" : "todo se borra");
    dbtest::empty_tables();
    CollectiveTest::SetUp();
    new_script();
    employee("E1", "PEREZ", "ANA");
    const int h = header({.employee = "E1"});
    line(h, "E1", "0010", 100);
    line(h, "E1", "0020", 7, " ", "2");  // in kind
    const int other = header({.employee = "E1", .retired = rt::date(1, 31, 2025)});
    line(other, "E1", "0010", 9, " ", " ", rt::date(1, 31, 2025));
    ProgrammingList list;
    QlqeEntry row = programmed("E1", "PEREZ ANA", "Existe con Liquidacion", h);
    row.F_RETIRO = rt::date(7, 31, 2024);  // changed in the row form
    add(list, row);
    std::unique_ptr<dbtest::KeepOnDelete> keep;
    if (kept_line) keep = std::make_unique<dbtest::KeepOnDelete>("LQD", "OLD.CONCEPTO = '0020'");
    script().answer("Se retirarán 1 liquidaciones programadas. ¿Continúa?", ui::Yes);
    window().press("?RETIRAR").press("?SALIR");
    const auto logs = process(list);
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(count("LQE", fmt::format("CNS = {}", h)), kept_line ? 1 : 0);
    EXPECT_EQ(count("LQD", fmt::format("CNS_LQE = {}", h)), kept_line ? 2 : 0);
    EXPECT_EQ(count("LQE", fmt::format("CNS = {}", other)), 1);
    EXPECT_EQ(count("LQD", fmt::format("CNS_LQE = {}", other)), 1);
    EXPECT_EQ(has_line(all_lines(logs), "ERROR BORRANDO EMPLEADO E1"), kept_line);
    EXPECT_EQ(list.entries().at(0).CNS, kept_line ? h : 0);
  }
}

// "Cancelar Salida" asks first, No by default; No withdraws nothing.
TEST_F(Faults, CancelarSalidaAsksFirst) {
  employee("E1", "PEREZ", "ANA");
  const int h = header({.employee = "E1"});
  ProgrammingList list;
  add(list, programmed("E1", "PEREZ ANA", "Existe LQE", h, true));
  script().answer("Se retirarán 1 liquidaciones programadas. ¿Continúa?", ui::No);
  window().press("?RETIRAR").press("?SALIR");
  const auto logs = process(list);
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_EQ(script().messages().size(), 1u);
  EXPECT_EQ(script().messages()[0].request.default_button, ui::No);
  EXPECT_EQ(count("LQE"), 1);
  EXPECT_TRUE(logs.empty());
  EXPECT_EQ(list.entries().at(0).MARCA, 1);
}

// Each programming owns its list: a run over one never reaches the other's rows; the window
// the host opens by name finds the list that was processed last.
TEST_F(Faults, TwoProgrammingsKeepTheirOwnLists) {
  employee("E1", "PEREZ", "ANA");
  employee("E2", "GOMEZ", "LUIS");
  ProgrammingList first, second;
  add(first, programmed("E1", "PEREZ ANA", "", 0, true));
  add(second, programmed("E2", "GOMEZ LUIS", "", 0, true));
  window().press("?DESMARCAR").press("?SALIR");
  process(first);
  window().press("?MARCADOS").press("?SALIR");
  process(second);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(first.entries().at(0).MARCA, 0);
  EXPECT_EQ(second.entries().at(0).MARCA, 0);
  EXPECT_EQ(count("LQE", "EMPLEADO = 'E1'"), 0);
  EXPECT_EQ(count("LQE", "EMPLEADO = 'E2'"), 1);

  new_script();
  script()
      .window("KLLD075")
      .inspect([](ui::Window& w) {
        ASSERT_EQ(w["?LIST1"].row_count(), 1);
        EXPECT_EQ(w["?LIST1"].cell_text(1, 2), "E2");
        EXPECT_EQ(w["?LIST1"].cell_text(1, 7), "Existe LQE");
      })
      .press("?SALIR");
  run([] { Klld_WinSlcEmpCNV(); });
  ASSERT_TRUE(script().ok()) << script().report();
}

}  // namespace
}  // namespace collectivetest
