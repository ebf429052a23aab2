// The settlement register: every header, the lines with their net values and total, its own
// parameter checks and refusals, the format printing with the single-settlement switch and the
// details.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "browse_fixture.h"
#include "platform/db/scalar.h"
#include "platform/proc/registry.h"
#include "platform/ui/window.h"
#include "settlement/brwlqe.h"
#include "register/register.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace browsetest {
namespace {

using V = std::vector<std::string>;

// Drops leading blanks, so a figure can be compared whatever width it is shown in. A text of
// blanks alone gives an empty string.
std::string trimmed(std::string s) {
  const size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

// Fixture for the register window. It grants the register and the state form, and adds one concept
// of type "1", whose lines add to the total, and one of type "2", whose lines subtract. Headers
// and lines are left to the tests.
class Register : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    // The base may skip the test, and its return does not end this function.
    if (IsSkipped()) return;
    grant("Wnld:BrwLqeLqd");
    grant("Wnld:frmLqeEst");
    employee("E1", "PEREZ", "ANA");
    employee("E2", "GOMEZ", "LUIS");
    concept_row("0010", "Sueldo", "1");
    concept_row("0020", "Descuento", "2");
  }
  void run_register() {
    run([] { Wnld_BrwLqeLqd(); });
  }
};

// Covers both lists of the window. The upper one must show all eight headers whatever their state
// or re-settlement mark; the lower one must show the five lines tied to the first header, with net
// hours, net values and the total.
TEST_F(Register, ListsEveryHeaderAndTheLinesTiedToTheCurrentOneNetOfTheirPreviousValues) {
  const int h1 = header({.employee = "E1"});
  for (const char* estado : {"1", "2", "X", "D"}) header({.employee = "E2", .estado = estado});
  for (const char* ind : {"1", "2", "9"}) header({.employee = "E2", .indreliq = ind});
  line(h1, "E1", "0010", 1000);
  line(h1, "E1", "0020", 300);
  line(h1, "E1", "0099", 40);            // no such concept: counts with the negative sign
  line(h1, "E1", "0010", 70, " ", "2");  // in kind: red, out of the total
  line(h1, "E1", "0010", 5, " ", " ", rt::date(1, 31, 2024));  // another date: not its line
  // A line of an automatic re-settlement counts only its difference.
  LQD.clear();
  // The lambda, called on the spot, builds a header with the three fields that tie a line: number,
  // employee and retirement date. Tying comes after clear, which would otherwise wipe those
  // fields.
  shared::tie_to_header(LQD, [&] {
    LQERecord h;
    h.CNS = h1;
    h.EMPLEADO = "E1";
    h.F_RETIRO = retired_on();
    return h;
  }());
  LQD.CONCEPTO = "0020";
  LQD.VALOR = 150;
  // With the re-settlement mark, the line counts 150 - 100 = 50 in value and 8 - 6 = 2 in hours;
  // the concept of type "2" then makes the value -50.
  LQD.VALOR_RELIQ = 100;
  LQD.HORAS = 8;
  LQD.HORAS_RELIQ = 6;
  LQD.INDRELIQ = "1";
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();

  std::vector<V> cols;
  V totals;
  std::vector<ui::Colour> colours;
  script()
      .window("KLLD054")
      .expect("?LQE:VLR_CES_PAR", "1,234.00")
      .inspect([&](ui::Window& w) {
        EXPECT_EQ(w.caption(), "Liquidación Definitiva");
        cols.push_back(column_of(w, "?LIST", 7));
        cols.push_back(column_of(w, "?LIST", 10));
        // These six columns of the line list land in cols[2] to cols[7], after the two columns of
        // the header list.
        for (int c : {1, 2, 4, 5, 11, 12}) cols.push_back(column_of(w, "?LIST:2", c));
        totals = {trimmed(w["?LOC:VALOR_LIQ"].shown()), trimmed(w["?LOC:VALOR_LIQ:2"].shown())};
        const ui::Control& l = w["?LIST:2"];
        // List rows are counted from 1 but cells from 0, so this is the background of the first
        // column.
        for (int r = 1; r <= l.row_count(); ++r) colours.push_back(l.row(r).cells[0].colours.bg);
      })
      .press("?Close");
  run_register();
  ASSERT_TRUE(script().ok()) << script().report();
  // Stops here if the inspection did not run, since the checks below index the vector.
  ASSERT_EQ(cols.size(), 8u);
  EXPECT_EQ(cols[0], (V{"", "1", "2", "X", "D", "", "", ""}));
  EXPECT_EQ(cols[1], (V{"", "", "", "", "", "1", "2", "9"}));
  EXPECT_EQ(cols[2], (V{"0010", "0010", "0020", "0020", "0099"}));
  EXPECT_EQ(cols[3], (V{"Sueldo", "Sueldo", "Descuento", "Descuento", ""}));
  EXPECT_EQ(cols[4], (V{"0.00", "0.00", "0.00", "2.00", "0.00"}));  // net hours
  // The net carries the concept's sign, as the signed value does.
  EXPECT_EQ(cols[5], (V{"1,000.00", "70.00", "-300.00", "-50.00", "-40.00"}));
  EXPECT_EQ(cols[6], (V{"1,000.00", "70.00", "300.00", "150.00", "40.00"}));
  EXPECT_EQ(cols[7], (V{"1,000.00", "70.00", "-300.00", "-50.00", "-40.00"}));
  // 255 is the red of the line in kind, the second row; -1 is what a row without its own colour
  // reports.
  EXPECT_EQ(colours, (std::vector<ui::Colour>{-1, 255, -1, -1, -1}));
  // 1000 - 300 - 50 - 40 = 610. The 70 in kind stays out, and so does the line of 5, which is tied
  // to another date.
  EXPECT_EQ(totals, (V{"610.00", "610.00"}));
}

// First compares the filter text for the four combinations of company and own condition, then
// opens the window to see the same filter narrow real headers.
TEST_F(Register, TheHeaderFilterIsOnlyTheCompanyAndTheSelfServiceCondition) {
  struct Case {
    bool company;
    const char* self;
    const char* want;
  };
  const Case cases[] = {
      {false, "", ""},
      {false, "LQE.EMPLEADO <> 'E4'", "LQE.EMPLEADO <> 'E4'"},
      {true, "", " EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP  WHERE  CDGCIA = 'CIA1')"},
      {true, "LQE.EMPLEADO <> 'E4'",
       " EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP  WHERE  CDGCIA = 'CIA1') AND LQE.EMPLEADO <> "
       "'E4'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    // Removes the condition of the previous case, which would otherwise still apply to this one.
    ASSERT_EQ(db::execute("DELETE FROM ZSSV").code, db::kOk);
    if (*c.self) {
      ZSSV.clear();
      ZSSV.USUARIO = "ANA";
      ZSSV.TABLA = "LQE";
      ZSSV.CONDICION = c.self;
      ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();
    }
    // The global holds another window's text. Building the filter must return the condition
    // without leaving anything of its own there.
    GLO.FILTRO_SELF = "de otra ventana";
    EXPECT_EQ(register_::register_header_filter(c.company), c.want);
    EXPECT_EQ(GLO.FILTRO_SELF.text(), "de otra ventana");
  }
  // Through the window: the company and the condition narrow the headers.
  employee("E3", "RUIZ", "EVA", "CIA2");
  employee("E4", "SOSA", "RITA");
  // The last case's condition is still stored, so E4 falls to it and E3 to the company, leaving
  // E1. The headers carry state "2" and are listed all the same, as the state is no part of the
  // filter.
  for (const char* e : {"E1", "E3", "E4"}) header({.employee = e, .estado = "2"});
  variable("EmpXCia", "1", "Numerica");
  V shown;
  script()
      .window("KLLD054")
      .inspect([&](ui::Window& w) { shown = column_of(w, "?LIST", 1); })
      .press("?Close");
  run_register();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(shown, V{"E1"});
}

// Both parameter tables are emptied, yet one message is expected: the check ends at the first one
// missing and the window does not open.
TEST_F(Register, StopsAtTheFirstMissingParameterRowWithoutCaption) {
  for (const char* t : {"VLD", "PCE"})
    ASSERT_EQ(db::execute(fmt::format("DELETE FROM {}", t)).code, db::kOk);
  script().answer("Revise parametros DE LIQUIDACION - No Existen", ui::Ok);
  run_register();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(script().windows().empty());
  ASSERT_EQ(script().messages().size(), 1u);
  EXPECT_EQ(script().messages()[0].request.caption, "");
  EXPECT_EQ(script().messages()[0].request.icon, ui::Icon::None);
}

// For each way a settlement can be closed, the five changing buttons and a double click must be
// refused with a message, while printing and details still work.
TEST_F(Register, AClosedSettlementRefusesItsChangesButPrintsAndShowsItsDetails) {
  const std::pair<const char*, const char*> guarded[] = {
      {"?Change", "No es posible modificar la liquidación porque ya esta Autorizada"},
      {"?Delete", "No es posible borrar la liquidación porque ya esta Autorizada"},
      {"?Insert:2", "No es posible Insertar Item de la liquidación porque ya esta Autorizada"},
      {"?Change:2", "No es posible modificar Item de la liquidación porque ya esta Autorizada"},
      {"?Delete:2", "No es posible borrar Item de la liquidación porque ya esta Autorizada"},
  };
  struct Case {
    const char* estado;
    const char* financiero;
  };
  // Authorised, or closed by a process without a posting reference.
  const Case cases[] = {{" ", "MBC 12"}, {"1", ""}, {"2", ""}, {"D", ""}};
  std::vector<std::string> codestado;
  // Stands in for the format printing and records the switch as it is during the call. The
  // brackets make a blank or empty value visible.
  proc::register_procedure(
      "ps034", [&](const std::string&) { codestado.push_back("[" + GLO.CODESTADO.get() + "]"); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.estado);
    ASSERT_EQ(db::execute("DELETE FROM LQE").code, db::kOk);
    ASSERT_EQ(db::execute("DELETE FROM LQD").code, db::kOk);
    // Calls are counted per case, so those of the previous case must go first.
    clear_action_calls();
    const int h = header({.employee = "E1", .estado = c.estado, .financiero = c.financiero});
    line(h, "E1", "0010", 10);
    new_script();
    auto& plan = script().window("KLLD054");
    // The buttons stay enabled on a closed settlement; the refusal comes when they are pressed.
    plan.inspect([](ui::Window& w) {
      for (const char* b : {"?Change", "?Delete", "?Insert:2", "?Change:2", "?Delete:2"})
        EXPECT_FALSE(w[b].disabled()) << b;
    });
    for (const auto& [control, text] : guarded) plan.press(control).answer(text, ui::Ok);
    // A double click on a header takes the same path as the change button, so it must meet the
    // same refusal.
    plan.double_click("?LIST", 1).answer("No es posible modificar", ui::Ok);
    plan.press("?Button9").press("?Button10").press("?Close");
    run_register();
    ASSERT_TRUE(script().ok()) << script().report();
    for (const auto& m : script().messages()) {
      EXPECT_EQ(m.request.caption, "Advertencia");
      EXPECT_EQ(m.request.icon, ui::Icon::Exclamation);
    }
    // The details are the one action that got through; a refused button that still called its form
    // would add an entry.
    ASSERT_EQ(action_calls().size(), 1u);
    EXPECT_EQ(action_calls()[0].name, "KPS035A");
    EXPECT_EQ(action_calls()[0].cns, h);
    EXPECT_EQ(count("LQD"), 1);
    EXPECT_EQ(count("LQE"), 1);
  }
  // The registered lambda refers to a local vector, so it must not outlive this test. The next
  // test also relies on the procedure being absent.
  proc::unregister_procedure("ps034");
  // The print sees the single-settlement switch; after it the switch holds one blank.
  EXPECT_EQ(codestado, V(std::size(cases), "[1]"));
  EXPECT_EQ(GLO.CODESTADO.get(), " ");
}

// With no procedure registered under that name, the print button answers with a message, and the
// switch must still end as one blank, as after a real print.
TEST_F(Register, WithoutTheFormatPrintingItSaysSoAndTheSwitchIsBlankAgain) {
  header({.employee = "E1"});
  script()
      .window("KLLD054")
      .press("?Button9")
      .answer("El procedimiento ps034 no está disponible en esta instalación", ui::Ok)
      .press("?Close");
  run_register();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(GLO.CODESTADO.get(), " ");
}

// State "X" without a posting reference counts as open, so the same buttons that are refused on a
// closed settlement now open their forms. Both forms are cancelled.
TEST_F(Register, AnOpenSettlementOpensTheStateFormAndTheLineForm) {
  const int h = header({.employee = "E1", .estado = "X"});
  line(h, "E1", "0010", 10);
  script().window("KLLD054").press("?Change").press("?Insert:2").press("?Close");
  script().window("KLLD055").expect("?LQE:EMPLEADO", "E1").press("?Cancel");
  script().window("FRMLQD").press("?Cancel");
  run_register();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(script().messages().empty());
}

}  // namespace
}  // namespace browsetest
