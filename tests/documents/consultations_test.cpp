// The settlement consultations LIQ020 and LIQ021: which headers each lists, the lines of the
// header under the cursor with their signs, colours and totals, the parameter checks, a
// self-service condition the database refuses, the locator and the two actions.
#include <gtest/gtest.h>

#include <mutex>

#include "browse_fixture.h"
#include "documents/documents.h"
#include "platform/proc/registry.h"
#include "platform/rt/text.h"
#include "platform/ui/window.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace browsetest {
namespace {

using V = std::vector<std::string>;

std::mutex mu;
std::vector<ActionCall> prints;

void print_stand_in() {
  std::lock_guard lock(mu);
  prints.push_back({"ps034", "", GLO.APLAZA.text(), GLO.CODESTADO.text(), LQE.CNS.value()});
}

struct Kind {
  const char* window;
  void (*run)();
  int first;  // the row of the fixture's first header (a re-settlement of E1 comes before it)
};
const Kind kGeneral{"LIQ020", LIQ020, 2};
const Kind kConfirmed{"LIQ021", LIQ021, 1};

class Consultation : public BrowseTest {
 protected:
  void SetUp() override {
    proc::unregister_procedure("ps034");
    proc::register_procedure("ps034", [](const std::string&) { print_stand_in(); });
    documents::register_consultations();
    BrowseTest::SetUp();
    if (IsSkipped()) return;
    {
      std::lock_guard lock(mu);
      prints.clear();
    }
    for (const char* p : {"LIQ020", "LIQ021"}) grant(p);
    employee("E1", "PEREZ", "ANA");
    employee("E2", "GOMEZ", "LUIS");
    concept_row("0010", "Sueldo", "1");
    concept_row("0020", "Descuento", "2");
  }
  void open(const Kind& k) {
    run([&k] { k.run(); });
  }
  static std::vector<ActionCall> printed() {
    std::lock_guard lock(mu);
    return prints;
  }
  static void partial_severance(int cns, double value) {
    LQE.clear();
    LQE.CNS = cns;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    LQE.VLR_CES_PAR = value;
    ASSERT_TRUE(LQE.put()) << LQE.driver_error();
  }
  static std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
  }
  // Two closed headers of E1 on one date; a pending re-settlement of E1; a header in state
  // '1' of E2; a closed one of an employee with no EMP row.
  struct Fixture {
    int first, second, resettlement, authorised, orphan;
  };
  Fixture headers() {
    Fixture f;
    f.first = header({.employee = "E1", .estado = "2"});
    f.second = header({.employee = "E1", .estado = "2"});
    f.resettlement = header({.employee = "E1", .retired = rt::date(1, 31, 2024), .indreliq = "1"});
    f.authorised = header({.employee = "E2", .estado = "1"});
    f.orphan = header({.employee = "E9", .estado = "2"});
    line(f.first, "E1", "0010", 1000);
    line(f.first, "E1", "0020", 300);           // a deduction
    line(f.first, "E1", "0010", 70, " ", "2");  // in kind
    line(f.first, "E1", "0099", 50);            // its concept is gone
    line(f.second, "E1", "0010", 5);
    partial_severance(f.first, 200);
    return f;
  }
};

TEST_F(Consultation, EachListsItsStatesWithTheirNames) {
  const Fixture f = headers();
  const struct {
    const Kind& kind;
    V employees, states;
    std::vector<int> numbers;
  } cases[] = {
      {kGeneral, {"E1", "E1", "E1", "E2", "E9"}, {"", "2", "2", "1", "2"}, {}},
      {kConfirmed, {"E1", "E1", "E9"}, {"2", "2", "2"}, {f.first, f.second, f.orphan}},
  };
  for (const auto& c : cases) {
    V employees, states, names, numbers;
    std::string orphan_name;
    script()
        .window(c.kind.window)
        .inspect([&](ui::Window& w) {
          employees = column_of(w, "?LIST", 1);
          names = column_of(w, "?LIST", 2);
          states = column_of(w, "?LIST", 6);
          orphan_name = w["?LIST"].cell_text(w["?LIST"].row_count(), 2);
          if (c.kind.window == std::string("LIQ021")) numbers = column_of(w, "?LIST", 11);
        })
        .press("?CLOSE");
    open(c.kind);
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(employees, c.employees) << c.kind.window;
    EXPECT_EQ(states, c.states) << c.kind.window;
    EXPECT_EQ(names.front(), "PEREZ ANA") << c.kind.window;
    EXPECT_EQ(rt::clip(orphan_name), "") << c.kind.window;  // no EMP row: a blank name
    V expected_numbers;
    for (int n : c.numbers) expected_numbers.push_back(std::to_string(n));
    EXPECT_EQ(numbers, expected_numbers) << c.kind.window;
    new_script();
  }
}

// The lines are those of the header under the cursor, by its number: the other header of the
// same employee and date keeps its own. A deduction and a line whose concept is missing are
// negative; the line in kind is red and out of both totals; what is left to pay is the total
// less the partial severance payments.
TEST_F(Consultation, LinesOfTheHeaderUnderTheCursorWithTheirSignsAndTotals) {
  const Fixture f = headers();
  line(f.authorised, "E2", "0010", 12345678901.5);  // beyond nine digits
  struct Seen {
    V values, totals, other_values, other_totals, big_totals;
    std::vector<ui::Colour> colours;
  };
  auto look = [](V& values, V& totals) {
    return [&values, &totals](ui::Window& w) {
      values = column_of(w, "?LIST:2", 6);
      totals = {trimmed(w["?LOC:VALOR_LIQ"].shown()), trimmed(w["?LQE:VLR_CES_PAR"].shown()),
                trimmed(w["?LOC:VALOR_LIQ:2"].shown())};
    };
  };
  for (const Kind* k : {&kGeneral, &kConfirmed}) {
    Seen s;
    V big_values;
    auto& plan = script()
                     .window(k->window)
                     .pick("?LIST", k->first)
                     .inspect(look(s.values, s.totals))
                     .inspect([&](ui::Window& w) {
                       const ui::Control& l = w["?LIST:2"];
                       for (int i = 1; i <= l.row_count(); ++i)
                         s.colours.push_back(l.row(i).cells[0].colours.bg);
                     })
                     .pick("?LIST", k->first + 1)
                     .inspect(look(s.other_values, s.other_totals));
    if (k == &kGeneral) plan.pick("?LIST", 4).inspect(look(big_values, s.big_totals));
    plan.press("?CLOSE");
    open(*k);
    ASSERT_TRUE(script().ok()) << script().report();
    // In key order: concept, then the rest.
    EXPECT_EQ(s.values, (V{"1,000.00", "70.00", "-300.00", "-50.00"})) << k->window;
    EXPECT_EQ(s.colours, (std::vector<ui::Colour>{-1, 255, -1, 0x0000FFFF})) << k->window;
    EXPECT_EQ(s.totals, (V{"650.00", "200.00", "450.00"})) << k->window;
    EXPECT_EQ(s.other_values, V{"5.00"}) << k->window;
    EXPECT_EQ(s.other_totals, (V{"5.00", "1,234.00", "-1,229.00"})) << k->window;
    if (k == &kGeneral) {
      EXPECT_EQ(big_values, V{"12,345,678,901.50"});
      EXPECT_EQ(s.big_totals, (V{"12,345,678,901.50", "1,234.00", "12,345,677,667.50"}));
    }
    new_script();
  }
}

TEST_F(Consultation, DoesNotOpenWithoutTheGeneralOrTheSettlementParameters) {
  // The severance parameters are not needed.
  PCE.clear();
  PCE.ID = 1;
  ASSERT_TRUE(PCE.get(PCE.PCELLAVE));
  ASSERT_TRUE(PCE.del());
  header({.employee = "E1"});
  const struct {
    const char* table;
    const char* message;
    void (*restore)();
  } cases[] = {{"VSY", "Revise parametros generales - No Existen",
                [] {
                  VSY.clear();
                  VSY.ID = 1;
                  VSY.CPTO_PARM = "9999";
                  ASSERT_TRUE(VSY.add()) << VSY.driver_error();
                }},
               {"VLD", "Revise parametros DE LIQUIDACION - No Existen", [] {
                  VLD.clear();
                  VLD.ID = 1;
                  ASSERT_TRUE(VLD.add()) << VLD.driver_error();
                }}};
  for (const auto& c : cases)
    for (const Kind* k : {&kGeneral, &kConfirmed}) {
      ASSERT_TRUE(VSY.sql(std::string("DELETE FROM ") + c.table));
      script().answer(c.message, ui::Ok);
      open(*k);
      ASSERT_TRUE(script().ok()) << script().report();
      EXPECT_TRUE(script().windows().empty()) << k->window;
      ASSERT_EQ(script().messages().size(), 1u) << k->window;
      EXPECT_EQ(script().messages()[0].request.caption, "") << k->window;
      new_script();
      c.restore();  // for the next case
    }
  // With both the window opens.
  script().window("LIQ020").press("?CLOSE");
  open(kGeneral);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(script().windows().size(), 1u);
}

// A condition the database refuses never widens the list: it stays empty, the window says
// why, and the actions wait for a settlement. An empty list disables them too.
TEST_F(Consultation, ARefusedSelfServiceConditionLeavesTheListEmptyAndTheActionsDisabled) {
  headers();
  for (const bool refused : {true, false}) {
    if (refused) {
      ZSSV.clear();
      ZSSV.USUARIO = "ANA";
      ZSSV.TABLA = "LQE";
      ZSSV.CONDICION = "LQE.NO_SUCH_COLUMN = 1";
      ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();
    } else {
      ASSERT_TRUE(ZSSV.sql("DELETE FROM ZSSV"));
      ASSERT_TRUE(LQE.sql("DELETE FROM LQE"));
    }
    for (const Kind* k : {&kGeneral, &kConfirmed}) {
      int rows = -1;
      bool details = false, print = false;
      if (refused) script().answer("No se pueden mostrar las liquidaciones", ui::Ok);
      script()
          .window(k->window)
          .inspect([&](ui::Window& w) {
            rows = w["?LIST"].row_count();
            details = w["?BUTTON12"].disabled();
            print = w["?BUTTON13"].disabled();
          })
          .press("?CLOSE");
      open(*k);
      ASSERT_TRUE(script().ok()) << script().report();
      EXPECT_EQ(rows, 0) << k->window << refused;
      EXPECT_TRUE(details) << k->window << refused;
      EXPECT_TRUE(print) << k->window << refused;
      EXPECT_EQ(script().messages().size(), refused ? 1u : 0u) << k->window;
      new_script();
    }
  }
}

// The details and the format print act on the settlement under the cursor; the print names
// it through GLO:CODESTADO '1' and leaves a single blank there, whatever it held before.
TEST_F(Consultation, TheActionsActOnTheSettlementUnderTheCursor) {
  const Fixture f = headers();
  for (const Kind* k : {&kGeneral, &kConfirmed}) {
    clear_action_calls();
    {
      std::lock_guard lock(mu);
      prints.clear();
    }
    std::string after;
    script()
        .window(k->window)
        .pick("?LIST", k->first + 1)
        .press("?BUTTON12")
        .inspect([](ui::Window&) { GLO.CODESTADO = "X"; })
        .press("?BUTTON13")
        .inspect([&](ui::Window&) { after = GLO.CODESTADO.text(); })
        .press("?CLOSE");
    open(*k);
    ASSERT_TRUE(script().ok()) << script().report();
    const std::vector<ActionCall> details = action_calls();
    ASSERT_EQ(details.size(), 1u) << k->window;
    EXPECT_EQ(details[0].name, "KPS035A");
    EXPECT_EQ(details[0].cns, f.second);
    const std::vector<ActionCall> p = printed();
    ASSERT_EQ(p.size(), 1u) << k->window;
    EXPECT_EQ(p[0].codestado, "1");
    EXPECT_EQ(p[0].cns, f.second);
    EXPECT_EQ(rt::clip(after), "") << k->window;  // a single blank
    new_script();
  }
}

// Whatever is typed in the employee entry only moves the cursor: quotes, control characters
// and codes longer than the field never reach a statement unquoted, and the table is intact.
TEST_F(Consultation, TheEmployeeLocatorOnlyMovesTheCursor) {
  headers();
  const struct {
    std::string typed;
    int row;
  } cases[] = {{"E1", 1},
               {"E2", 4},
               {"E1' OR '1'='1", 4},
               {"E1'; DELETE FROM LQE; --", 4},
               {"E2\t\x01", 5},
               {"E1XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", 4}};
  for (const auto& c : cases) {
    int row = 0;
    script()
        .window("LIQ020")
        .type("?LQE:EMPLEADO", c.typed)
        .inspect([&](ui::Window& w) { row = w["?LIST"].selected(); })
        .press("?CLOSE");
    open(kGeneral);
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(row, c.row) << c.typed;
    EXPECT_EQ(count("LQE"), 5) << c.typed;
    new_script();
  }
}

}  // namespace
}  // namespace browsetest
