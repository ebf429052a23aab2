// The registers of automatic and manual re-settlements: the headers each lists, the lines and
// their totals, the buttons the current header leaves on, the refusals on an authorised or
// closed header, what each button opens with the normal road set again, the registration
// with the header read again, the checks after the automatic header form, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "brwlqerlq_fixture.h"
#include "platform/db/scalar.h"
#include "platform/ui/window.h"
#include "resettlement/brwlqerlq.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/user_settings.h"

namespace rlqbrowse {
namespace {

using browsetest::action_calls;
using browsetest::retired_on;
using testsupport::exec;
using testsupport::variable;

constexpr int kCnsColumn = 24;
constexpr int kReliqColumn = 25;

std::set<std::string> sorted(const V& v) {
  return {v.begin(), v.end()};
}

class RlqBrowse : public RlqTest {
 protected:
  // The CNS column of the header list when the register opens.
  V listed(const Register& r) {
    V shown;
    new_script();
    script()
        .window(r.window)
        .inspect([&](ui::Window& w) { shown = column_of(w, "?LIST", kCnsColumn); })
        .press("?CLOSE");
    run_register(r);
    EXPECT_TRUE(script().ok()) << script().report();
    return shown;
  }
};

// Which headers each register lists: a table over the state, the re-settlement indicator and
// the link, the same read by the view's SQL on the engine; the company restriction on top.
TEST_F(RlqBrowse, EachRegisterListsItsHeadersWhateverTheirLink) {
  struct Row {
    const char* estado;
    const char* indreliq;
    int cns_reliq;
    bool automatic, manual;
  };
  std::vector<Row> rows;
  for (const char* estado : {" ", "X", "1", "2"})
    for (const char* ind : {" ", "1", "2", "9"})
      for (int link : {0, 77}) {
        const bool closed = std::string(estado) == "2";
        const std::string i = ind;
        // Automatic: closed settlements that are not manual re-settlements, and automatic
        // re-settlements in any state. Manual: every re-settlement, automatic or manual.
        rows.push_back({estado, ind, link, (closed && i != "2") || i == "1", i == "1" || i == "2"});
      }
  std::map<std::string, std::pair<bool, bool>> expected;
  int day = 0;
  for (const Row& r : rows) {
    const int cns = header({.employee = "E1",
                            .retired = retired_on() + day++,
                            .estado = r.estado,
                            .indreliq = r.indreliq,
                            .cns_reliq = r.cns_reliq});
    expected[std::to_string(cns)] = {r.automatic, r.manual};
  }
  for (const Register* reg : {&kAutomatic, &kManual}) {
    SCOPED_TRACE(reg->window);
    std::set<std::string> want;
    for (const auto& [cns, lists] : expected)
      if (reg == &kAutomatic ? lists.first : lists.second) want.insert(cns);
    EXPECT_EQ(sorted(listed(*reg)), want);
    // The view's condition alone already gives these rows: a page reads no header it drops.
    const auto which =
        reg == &kAutomatic ? resettlement::Register::Automatic : resettlement::Register::Manual;
    EXPECT_EQ(count("LQE", resettlement::rlq_header_filter(which, false)),
              static_cast<long long>(want.size()));
  }

  // With EmpXCia only the company's employees; the self-service condition is kept with it.
  const int other = header({.employee = "E2", .estado = "2"});
  EXPECT_EQ(sorted(listed(kAutomatic)).count(std::to_string(other)), 1u);
  variable("EmpXCia", "1", "Numerica");
  EXPECT_EQ(sorted(listed(kAutomatic)).count(std::to_string(other)), 0u);
  ZSSV.clear();
  ZSSV.USUARIO = "ANA";
  ZSSV.TABLA = "LQE";
  ZSSV.CONDICION = "LQE.ESTADO <> '2'";
  ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();
  for (const std::string& cns : listed(kAutomatic))
    EXPECT_EQ(count("LQE", "CNS = " + cns + " AND ESTADO <> '2'"), 1) << cns;
}

// The buttons the state decides, for each kind of current header; what the per-control
// security disabled stays disabled.
TEST_F(RlqBrowse, ButtonStatesFollowTheCurrentHeader) {
  const V automatic_buttons = {"?BUTTON13", "?BUTTON7", "?BUTTON8",  "?BUTTON14", "?INSERT",
                               "?CHANGE",   "?DELETE",  "?INSERT:2", "?CHANGE:2", "?DELETE:2"};
  const V manual_buttons = {"?BUTTON13", "?BUTTON8",  "?BUTTON14", "?INSERT",  "?CHANGE",
                            "?DELETE",   "?INSERT:2", "?CHANGE:2", "?DELETE:2"};
  const V all_but_insert_auto = {"?BUTTON13", "?BUTTON7",  "?BUTTON8",  "?BUTTON14", "?CHANGE",
                                 "?DELETE",   "?INSERT:2", "?CHANGE:2", "?DELETE:2"};
  const V all_but_insert_manual = {"?BUTTON13", "?BUTTON8",  "?BUTTON14", "?CHANGE",
                                   "?DELETE",   "?INSERT:2", "?CHANGE:2", "?DELETE:2"};
  struct Case {
    const Register* reg;
    const char* estado;
    const char* indreliq;
    int cns_reliq;
    const char* inhibe;
    const char* financiero;
    V enabled;
  };
  const Case cases[] = {
      {&kAutomatic, "2", " ", 0, "N", "", {"?INSERT"}},
      {&kAutomatic, "2", "9", 0, "N", "F-1", {"?INSERT"}},
      {&kAutomatic, "2", " ", 5, "N", "", {"?BUTTON13"}},
      {&kAutomatic, " ", "1", 5, "N", "", all_but_insert_auto},
      {&kAutomatic, "X", "1", 5, "N", "", all_but_insert_auto},
      {&kAutomatic, "1", "1", 5, "N", "F-1", all_but_insert_auto},
      {&kAutomatic, "1", "1", 5, "S", "", {"?BUTTON13"}},
      {&kAutomatic, "2", "1", 5, "N", "F-1", {"?BUTTON13"}},
      {&kManual, " ", "1", 5, "N", "", {"?INSERT"}},
      {&kManual, "2", "1", 5, "S", "F-1", {"?INSERT"}},
      {&kManual, "1", "1", 5, "S", "", {"?INSERT"}},
      {&kManual, " ", "2", 5, "N", "", all_but_insert_manual},
      {&kManual, "1", "2", 5, "S", "F-1", all_but_insert_manual},
      {&kManual, "2", "2", 5, "N", "", {"?BUTTON13"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reg->window) + " estado '" + c.estado + "' ind '" + c.indreliq +
                 "' link " + std::to_string(c.cns_reliq) + " switch " + c.inhibe + " fin '" +
                 c.financiero + "'");
    exec("DELETE FROM LQE");
    variable("lqe:InhibeBtAtxRlq", c.inhibe);
    header({.employee = "E1",
            .estado = c.estado,
            .indreliq = c.indreliq,
            .financiero = c.financiero,
            .cns_reliq = c.cns_reliq});
    V enabled;
    std::map<std::string, bool> untouched;
    new_script();
    script()
        .window(c.reg->window)
        .inspect([&](ui::Window& w) {
          for (const std::string& b : c.reg == &kAutomatic ? automatic_buttons : manual_buttons)
            if (!w[b].disabled()) enabled.push_back(b);
          for (const char* b : {"?BUTTON12", "?CLOSE", "?BUTTON6", "?LQE:EMPLEADO"})
            untouched[b] = !w[b].disabled();
        })
        .press("?CLOSE");
    run_register(*c.reg);
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(enabled, c.enabled);
    for (const auto& [b, on] : untouched) EXPECT_TRUE(on) << b;
  }

  // An empty list leaves nothing to act on.
  exec("DELETE FROM LQE");
  V enabled;
  new_script();
  script()
      .window("KLLD069")
      .inspect([&](ui::Window& w) {
        for (const std::string& b : automatic_buttons)
          if (!w[b].disabled()) enabled.push_back(b);
      })
      .press("?CLOSE");
  run_register(kAutomatic);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(enabled, V{});

  // The per-control security's "off" stays off whatever the state turns on.
  header({.employee = "E1", .indreliq = "1", .cns_reliq = 5});
  ZSPR.clear();
  ZSPR.APLICACION = browsetest::kApp;
  ZSPR.PROCEDIMIENTO = "Klld:BrwLqeRlq";
  ZSPR.SEGURIDAD = "1";
  ASSERT_TRUE(ZSPR.add()) << ZSPR.driver_error();
  ZSCC.clear();
  ZSCC.APLICACION = browsetest::kApp;
  ZSCC.PROCEDIMIENTO = "Klld:BrwLqeRlq";
  ZSCC.CONTROL = "?BUTTON8";
  ZSCC.GRUPO = "NOMINA";
  ZSCC.RESPUESTA = "1D";
  ASSERT_TRUE(ZSCC.add()) << ZSCC.driver_error();
  bool autoriza_on = true, liquida_on = false;
  new_script();
  script()
      .window("KLLD069")
      .pick("?LIST", 1)
      .inspect([&](ui::Window& w) {
        autoriza_on = !w["?BUTTON8"].disabled();
        liquida_on = !w["?BUTTON7"].disabled();
      })
      .press("?CLOSE");
  run_register(kAutomatic);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_FALSE(autoriza_on);
  EXPECT_TRUE(liquida_on);
}

// Each guarded button on an authorised re-settlement says why and opens nothing, in both
// registers; "Detalles de Liquidación" still acts.
TEST_F(RlqBrowse, AuthorisedReSettlementsRefuseEveryGuardedButton) {
  const std::map<std::string, std::string> refusals = {
      {"?BUTTON7", "No es posible liquidar porque ya esta Autorizada"},
      {"?BUTTON8", "No es posible Autorizar liquidación porque ya esta Autorizada"},
      {"?CHANGE", "No es posible Cambiar la liquidación porque ya esta autorizada"},
      {"?DELETE", "No es posible borrar la liquidación porque ya esta Autorizada"},
      {"?BUTTON14", "No es posible borrar la liquidación porque ya esta Autorizada"},
      {"?INSERT:2", "No es posible Insertar Item de la liquidación porque ya esta Autorizada"},
      {"?CHANGE:2", "No es posible modificar Item de la liquidación porque ya esta Autorizada"},
      {"?DELETE:2", "No es posible borrar Item de la liquidación porque ya esta Autorizada"},
  };
  const int automatic =
      header({.employee = "E1", .indreliq = "1", .financiero = "F-1", .cns_reliq = 3});
  header({.employee = "E1",
          .retired = retired_on() + 1,
          .indreliq = "2",
          .financiero = "F-2",
          .cns_reliq = automatic});
  line(automatic, "E1", "0010", 100);
  for (const Register* reg : {&kAutomatic, &kManual}) {
    // The manual register's row 1 is the automatic re-settlement, whose buttons are off.
    const int row = reg == &kAutomatic ? 1 : 2;
    for (const auto& [button, text] : refusals) {
      if (reg == &kManual && button == "?BUTTON7") continue;  // no "Liquida" there
      SCOPED_TRACE(std::string(reg->window) + " " + button);
      browsetest::clear_action_calls();
      new_script();
      script()
          .window(reg->window)
          .pick("?LIST", row)
          .press(button)
          .answer(text, ui::Ok)
          .press("?CLOSE");
      run_register(*reg);
      ASSERT_TRUE(script().ok()) << script().report();
      EXPECT_EQ(message_texts(), V{text});
      EXPECT_EQ(script().windows().size(), 1u);  // no form, no deletion window
      EXPECT_TRUE(action_calls().empty());
    }
  }
  browsetest::clear_action_calls();
  new_script();
  script().window("KLLD069").pick("?LIST", 1).press("?BUTTON12").press("?CLOSE");
  run_register(kAutomatic);
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_EQ(action_calls().size(), 1u);
  EXPECT_EQ(action_calls()[0].name, "KPS035A");
  EXPECT_EQ(action_calls()[0].cns, automatic);
}

// "Liquidacion" of the manual register never recomputes an authorised or closed
// re-settlement, automatic or manual; it computes the others.
TEST_F(RlqBrowse, ManualComputationRefusesAuthorisedAndClosedReSettlements) {
  struct Case {
    const char* indreliq;
    const char* estado;
    const char* financiero;
    const char* refusal;  // null: computed
  };
  const Case cases[] = {
      {"1", "2", "", "No es posible liquidar porque ya esta Cerrada"},
      {"1", " ", "F-1", "No es posible liquidar porque ya esta Autorizada"},
      {"1", "1", "", nullptr},
      {"2", "2", "", "No es posible liquidar porque ya esta Cerrada"},
      {"2", "2", "F-1", "No es posible liquidar porque ya esta Autorizada"},
      {"2", "1", "F-1", "No es posible liquidar porque ya esta Autorizada"},
      {"2", " ", "", nullptr},
      {"2", "X", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.indreliq) + " '" + c.estado + "' '" + c.financiero + "'");
    exec("DELETE FROM LQE");
    exec("DELETE FROM LQD");
    const int cns = header({.employee = "E1",
                            .estado = c.estado,
                            .indreliq = c.indreliq,
                            .financiero = c.financiero,
                            .cns_reliq = 4});
    browsetest::clear_action_calls();
    GLO.APLAZA = "1";
    new_script();
    auto& plan = script().window("KLLD006").pick("?LIST", 1).press("?BUTTON12");
    if (c.refusal) plan.answer(c.refusal, ui::Ok);
    plan.press("?CLOSE");
    run_register(kManual);
    ASSERT_TRUE(script().ok()) << script().report();
    if (c.refusal) {
      EXPECT_EQ(message_texts(), V{c.refusal});
      EXPECT_TRUE(action_calls().empty());
      EXPECT_EQ(count("LQD"), 0);
    } else {
      ASSERT_EQ(action_calls().size(), 1u);
      EXPECT_EQ(action_calls()[0].name, "PS031d");
      EXPECT_EQ(action_calls()[0].cns, cns);
      EXPECT_EQ(action_calls()[0].aplaza, "0");
    }
  }
}

// Another register opened later turns the process-wide switches to its own road: each action
// starts from the normal road again. "Imprime" asks for one settlement and opens the receipts
// window by name, which says it is not there yet.
TEST_F(RlqBrowse, EachActionRunsOnTheNormalRoadAndImprimeOpensTheReceipts) {
  const int open = header({.employee = "E1", .indreliq = "1", .cns_reliq = 3});
  header({.employee = "E1", .retired = retired_on() + 1, .indreliq = "2", .cns_reliq = open});
  struct Case {
    const Register* reg;
    int row;
    const char* button;
    const char* action;
  };
  const Case cases[] = {{&kAutomatic, 1, "?BUTTON7", "PS031d"},
                        {&kAutomatic, 1, "?BUTTON8", "KLQD015"},
                        {&kAutomatic, 1, "?BUTTON12", "KPS035A"},
                        {&kManual, 1, "?BUTTON12", "PS031d"},
                        {&kManual, 2, "?BUTTON8", "KLQD015"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reg->window) + " " + c.button);
    browsetest::clear_action_calls();
    new_script();
    script()
        .window(c.reg->window)
        .pick("?LIST", c.row)
        .inspect([](ui::Window&) {
          GLO.APLAZA = "1";  // as the deferred register leaves them
          GLO.CODESTADO = "X";
        })
        .press(c.button)
        .press("?CLOSE");
    run_register(*c.reg);
    ASSERT_TRUE(script().ok()) << script().report();
    ASSERT_EQ(action_calls().size(), 1u);
    EXPECT_EQ(action_calls()[0].name, c.action);
    EXPECT_EQ(action_calls()[0].aplaza, "0");
    EXPECT_EQ(action_calls()[0].codestado, "");
    if (std::string(c.action) == "KLQD015") EXPECT_EQ(action_calls()[0].arg, "");
  }
  for (const auto& [reg, row, receipts] : {std::tuple{&kAutomatic, 1, "Klld:WinRptLqeRlq"},
                                           {&kManual, 2, "Klld:WinRptLqeRlqManual"}}) {
    SCOPED_TRACE(receipts);
    GLO.TPCLASIF = "G";
    const std::string text =
        std::string("El procedimiento ") + receipts + " no está disponible en esta instalación";
    new_script();
    script()
        .window(reg->window)
        .pick("?LIST", row)
        .press("?BUTTON13")
        .answer(text, ui::Ok)
        .press("?CLOSE");
    run_register(*reg);
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(message_texts(), V{text});
    EXPECT_EQ(GLO.TPCLASIF.text(), "U");
  }
}

// The lines of the current header with the signs of their concepts, the in-kind line red and
// out of the totals, a line whose concept is missing marked and out of them; the automatic
// register's three totals, the manual register's one.
TEST_F(RlqBrowse, LinesShowTheirSignedValuesAndTotals) {
  const int cns = header({.employee = "E1", .indreliq = "1", .cns_reliq = 3});
  resettled_line(cns, "0010", 1000, 800, 10, 8);
  resettled_line(cns, "0020", 100, 80, 2, 1);
  resettled_line(cns, "0010", 50, 0, 0, 0, "2");
  resettled_line(cns, "0777", 30, 10);
  struct Seen {
    std::map<std::string, V> columns;
    std::map<std::string, std::string> totals;
    std::vector<ui::Colour> colours;
  };
  auto look = [&](const Register& reg, const std::map<std::string, int>& columns,
                  std::initializer_list<const char*> totals) {
    Seen s;
    new_script();
    script()
        .window(reg.window)
        .inspect([&](ui::Window& w) {
          for (const auto& [name, col] : columns) s.columns[name] = column_of(w, "?LIST:2", col);
          for (const char* t : totals) {
            const std::string shown = w[t].shown();
            s.totals[t] = shown.substr(shown.find_first_not_of(' '));
          }
          const ui::Control& l = w["?LIST:2"];
          for (int r = 1; r <= l.row_count(); ++r)
            s.colours.push_back(l.row(r).cells[0].colours.bg);
        })
        .press("?CLOSE");
    run_register(reg);
    EXPECT_TRUE(script().ok()) << script().report();
    return s;
  };
  // In the line key's order: 0010, 0010 (in kind), 0020, 0777.
  const Seen a =
      look(kAutomatic, {{"concept", 1}, {"neto_h", 3}, {"neto", 4}, {"liq", 6}, {"orig", 9}},
           {"?LOC:VALOR_LIQ:2", "?LOC:VALOR_LIQ", "?LOC:VALOR_LIQ:3"});
  EXPECT_EQ(a.columns.at("concept"), (V{"0010", "0010", "0020", "0777"}));
  EXPECT_EQ(a.columns.at("liq"), (V{"1,000.00", "50.00", "-100.00", "30.00"}));
  EXPECT_EQ(a.columns.at("orig"), (V{"800.00", "0.00", "-80.00", "10.00"}));
  EXPECT_EQ(a.columns.at("neto"), (V{"200.00", "50.00", "-20.00", "20.00"}));
  EXPECT_EQ(a.columns.at("neto_h"), (V{"2.00", "0.00", "1.00", "0.00"}));
  EXPECT_EQ(a.totals, (std::map<std::string, std::string>{{"?LOC:VALOR_LIQ:2", "180.00"},
                                                          {"?LOC:VALOR_LIQ", "900.00"},
                                                          {"?LOC:VALOR_LIQ:3", "720.00"}}));
  EXPECT_EQ(a.colours[1], 255);
  EXPECT_NE(a.colours[0], 255);
  EXPECT_NE(a.colours[3], a.colours[0]);  // the missing concept is marked

  const Seen m = look(kManual, {{"liq", 4}}, {"?LOC:VALOR_LIQ"});
  EXPECT_EQ(m.columns.at("liq"), (V{"1,000.00", "50.00", "-100.00", "30.00"}));
  EXPECT_EQ(m.totals.at("?LOC:VALOR_LIQ"), "900.00");
  bool has_other_totals = true;
  new_script();
  script()
      .window("KLLD006")
      .inspect([&](ui::Window& w) {
        has_other_totals =
            w.find("?LOC:VALOR_LIQ:2") || w.find("?LOC:VALOR_LIQ:3") || w.find("?BUTTON7");
      })
      .press("?CLOSE");
  run_register(kManual);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_FALSE(has_other_totals);
}

// A revised settlement deleted, or re-settled by someone else, between the list and
// "&Registro Reliquidacion": the registration says so and no form opens.
TEST_F(RlqBrowse, RegistrationReadsTheSettlementAgain) {
  const int revised = header({.employee = "E1", .estado = "2"});
  struct Case {
    std::string meanwhile;
    const char* text;
  };
  const Case cases[] = {
      {"DELETE FROM LQE WHERE CNS = " + std::to_string(revised),
       "La liquidación ya no existe: otro usuario la borró"},
      {"UPDATE LQE SET CNS_RELIQ = 99 WHERE CNS = " + std::to_string(revised),
       "La liquidación cambió desde que se mostró y ya no se puede reliquidar"},
      {"UPDATE LQE SET ESTADO = ' ' WHERE CNS = " + std::to_string(revised),
       "La liquidación cambió desde que se mostró y ya no se puede reliquidar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meanwhile);
    exec("DELETE FROM LQE");
    exec("INSERT INTO LQE (CNS, EMPLEADO, F_RETIRO, ESTADO, INDRELIQ, CNS_RELIQ) VALUES (" +
         std::to_string(revised) + ", 'E1', " +
         (pg() ? std::string("DATE '2024-06-30'") : std::string("20240630")) + ", '2', ' ', 0)");
    const long long before = count("LQE");
    new_script();
    script()
        .window("KLLD069")
        .pick("?LIST", 1)
        .inspect([&](ui::Window&) { exec(c.meanwhile); })
        .press("?INSERT")
        .answer(c.text, ui::Ok)
        .press("?CLOSE");
    run_register(kAutomatic);
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(message_texts(), V{c.text});
    EXPECT_EQ(script().windows().size(), 1u);
    EXPECT_LE(count("LQE"), before);
  }
}

// Bad input: a locator text with quotes and blanks only positions the list; a condition the
// engine refuses shows no rows and says why; a header whose employee, motive or payment form
// is missing shows those columns blank.
TEST_F(RlqBrowse, BadInputChangesNothingAndSaysWhy) {
  header({.employee = "E1", .estado = "2"});
  header({.employee = "O'NEIL X", .estado = "2", .motive = "ZZ"});
  exec("UPDATE LQE SET FORMAPAGO = 'NOPE' WHERE EMPLEADO = 'O''NEIL X'");
  const long long rows = count("LQE");
  std::string current;
  V names, motive, payment;
  new_script();
  script()
      .window("KLLD069")
      .type("?LQE:EMPLEADO", "O'NEIL X")
      .inspect([&](ui::Window& w) {
        const ui::Control& l = w["?LIST"];
        current = l.cell_text(l.selected(), 1);
        names = column_of(w, "?LIST", 2);
        motive = column_of(w, "?LIST", 14);
        payment = column_of(w, "?LIST", 11);
      })
      .type("?LQE:EMPLEADO", "'; DELETE FROM LQE; --")
      .press("?CLOSE");
  run_register(kAutomatic);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_NE(current.find("O'NEIL X"), std::string::npos);
  EXPECT_EQ(names, (V{"ANA PEREZ", ""}));
  EXPECT_EQ(motive, (V{"", ""}));
  EXPECT_EQ(payment, (V{"", ""}));
  EXPECT_EQ(count("LQE"), rows);

  ZSSV.clear();
  ZSSV.USUARIO = "ANA";
  ZSSV.TABLA = "LQE";
  ZSSV.CONDICION = "NO_SUCH_COLUMN = 1";
  ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();
  V shown = {"?"};
  new_script();
  script()
      .window("KLLD006")
      .answer("rechaza la condición de la lista", ui::Ok)
      .inspect([&](ui::Window& w) { shown = column_of(w, "?LIST", kCnsColumn); })
      .press("?CLOSE");
  header({.employee = "E1", .indreliq = "2"});
  run_register(kManual);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(shown, V{});
  ASSERT_EQ(message_texts().size(), 1u);
}

}  // namespace
}  // namespace rlqbrowse
