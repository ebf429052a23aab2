// The agreement register: which headers and lines it lists with their totals, the buttons by
// state, the refusals on a posted settlement, the road switches set again before each action,
// the globals of "Imprime", and the warnings after a header is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agreement_fixture.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace agreementtest {
namespace {

using V = std::vector<std::string>;
using Browse = AgreementTest;
using browsetest::column_of;
using browsetest::variable;

std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

// Every header not closed, whatever its kind; the lines tied to the current one by number
// (not another header's of the same employee and date), those of concepts the user may see,
// deductions negated, a line in kind red and out of the totals.
TEST_F(Browse, ListsTheOpenHeadersAndTheLinesOfTheCurrentOne) {
  employee("E3", "ROJAS", "EVA");
  concept_row("0001", "Salario", "1");
  concept_row("0002", "Cesantias", "1");
  concept_row("0900", "Prestamo", "2");
  concept_row("0050", "Reservado", "1");
  const int first = header({.employee = "E1"});
  const int same_day = header({.employee = "E1"});
  header({.employee = "E2", .estado = "1", .indreliq = "1"});
  header({.employee = "E3", .estado = "X"});
  header({.employee = "E3", .retired = dmy(1, 1, 2025), .estado = "D"});
  header({.employee = "E2", .retired = dmy(1, 1, 2025), .estado = "2"});
  exec("UPDATE LQE SET CONVENIO = 'CV1', DIVISION = 'DX'");
  line(first, "E1", "0001", 1000);
  line(first, "E1", "0900", 300);
  line(first, "E1", "0002", 70, " ", "2");  // in kind
  line(first, "E1", "0050", 5000);          // a concept the user may not see
  line(same_day, "E1", "0001", 77);
  ZSSV.clear();
  ZSSV.USUARIO = "ANA";
  ZSSV.TABLA = "";
  for (const char* c : {"0001", "0002", "0900"}) {
    ZSSV.CONCEPTO = c;
    ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();
  }

  std::vector<V> cols;
  V lines, values, stored_values, totals, second_lines;
  std::vector<bool> red;
  std::string caption;
  script()
      .window("KLLD019")
      .inspect([&](ui::Window& w) {
        caption = w.caption();
        for (int c : {1, 2, 7, 10, 15}) cols.push_back(column_of(w, "?LIST", c));
        lines = column_of(w, "?LIST:2", 1);
        values = column_of(w, "?LIST:2", 6);
        stored_values = column_of(w, "?LIST:2", 11);
        const ui::Control& l = w["?LIST:2"];
        for (int r = 1; r <= l.row_count(); ++r) red.push_back(l.row(r).cells[0].colours.bg == 255);
        for (const char* c : {"?LOC:VALOR_LIQ", "?LOC:VALOR_LIQ:2", "?LQE:VLR_CES_PAR"})
          totals.push_back(trimmed(w[c].shown()));
      })
      .pick("?LIST", 2)
      .inspect([&](ui::Window& w) { second_lines = column_of(w, "?LIST:2", 6); })
      .press("?CLOSE");
  browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(caption, "Liquidación Definitiva POR Convenios");
  EXPECT_EQ(cols[0], (V{"E1", "E1", "E2", "E3", "E3"}));
  EXPECT_EQ(cols[1][0], "PEREZ ANA");
  EXPECT_EQ(cols[2], (V{"", "", "1", "X", "D"}));
  EXPECT_EQ(cols[3], V(5, "CV1"));
  EXPECT_EQ(cols[4], V(5, "DX"));
  EXPECT_EQ(lines, (V{"0001", "0002", "0900"}));
  EXPECT_EQ(values, (V{"1,000.00", "70.00", "-300.00"}));
  EXPECT_EQ(stored_values, (V{"1,000.00", "70.00", "300.00"}));
  EXPECT_EQ(red, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(totals, (V{"700.00", "700.00", "1,234.00"}));
  EXPECT_EQ(second_lines, V{"77.00"});
}

TEST_F(Browse, WithEmpXCiaOnlyTheCompanysEmployees) {
  employee("E3", "ROJAS", "EVA", "CIA2");
  header({.employee = "E1"});
  header({.employee = "E3"});
  for (const char* on : {"0", "1"}) {
    SCOPED_TRACE(on);
    variable("EmpXCia", on, "Numerica");
    V shown;
    new_script();
    script()
        .window("KLLD019")
        .inspect([&](ui::Window& w) { shown = column_of(w, "?LIST", 1); })
        .press("?CLOSE");
    browse();
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(shown, std::string(on) == "1" ? V{"E1"} : (V{"E1", "E3"}));
  }
}

// "Liquida" and "Autoriza" by the state of the header under the cursor.
TEST_F(Browse, LiquidaAndAutorizaFollowTheState) {
  employee("E3", "ROJAS", "EVA");
  header({.employee = "E1"});
  header({.employee = "E2", .estado = "1"});
  header({.employee = "E3", .estado = "X"});
  std::vector<std::pair<bool, bool>> seen;
  auto& plan = script().window("KLLD019");
  for (int row = 1; row <= 3; ++row)
    plan.pick("?LIST", row).inspect([&](ui::Window& w) {
      seen.push_back({!w["?BUTTON7"].disabled(), !w["?BUTTON8"].disabled()});
    });
  plan.press("?CLOSE");
  browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(seen,
            (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}, {false, false}}));
}

// Without the delete right both "&Borrar" are hidden and the lists delete nothing; without any
// right the header form opens only to be seen.
TEST_F(Browse, TheRightsHideTheButtonsAndAUserWithoutThemOnlySees) {
  const int n = header({.employee = "E1"});
  exec("UPDATE LQE SET CONVENIO = 'CV1'");
  exec("UPDATE ZDER SET A_BOR = 0 WHERE PROCEDIMIENTO = 'Wnld:BrwLqeCNV'");
  std::vector<bool> hidden;
  script()
      .window("KLLD019")
      .inspect([&](ui::Window& w) {
        for (const char* c : {"?DELETE", "?DELETE:2", "?INSERT", "?CHANGE", "?INSERT:2"})
          hidden.push_back(w[c].hidden());
      })
      .press("?CLOSE");
  browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(hidden, (std::vector<bool>{true, true, false, false, false}));

  exec(
      "UPDATE ZDER SET A_ADI = 0, A_MOD = 0, A_BOR = 0, A_VERONLY = 0 WHERE PROCEDIMIENTO = "
      "'Wnld:BrwLqeCNV'");
  std::string caption;
  bool read_only = false;
  new_script();
  script().window("KLLD019").pick("?LIST", 1).press("?CHANGE").press("?CLOSE");
  script()
      .window("KLLD027")
      .inspect([&](ui::Window& w) {
        caption = w.caption();
        read_only = w["?LQE:MOT_RETIRO"].read_only();
      })
      .press("?OK");
  browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_NE(caption.find("View Record"), std::string::npos) << caption;
  EXPECT_TRUE(read_only);
  EXPECT_EQ(stored(n).MOT_RETIRO.text(), "");
}

// A posted settlement is refused by every button that would change it; nothing opens.
TEST_F(Browse, APostedSettlementIsRefusedByEveryButtonThatChangesIt) {
  const int n = header({.employee = "E1", .financiero = "F-1"});
  line(n, "E1", "0001", 10);
  const struct {
    const char* button;
    const char* refusal;
  } cases[] = {
      {"?BUTTON7", "No es posible liquidar porque ya esta Autorizada"},
      {"?BUTTON8", "No es posible Autorizar liquidación porque ya esta Autorizada"},
      {"?BUTTON14", "No es posible borrar la liquidación porque ya esta Autorizada"},
      {"?CHANGE", "No es posible Cambiar la liquidación porque ya esta autorizada"},
      {"?DELETE", "No es posible borrar la liquidación porque ya esta Autorizada"},
      {"?DELETE:2", "No es posible borrar Item de la liquidación porque ya esta Autorizada"},
      {"?INSERT:2", "No es posible Insertar Item de la liquidación porque ya esta Autorizada"},
      {"?CHANGE:2", "No es posible modificar Item de la liquidación porque ya esta Autorizada"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    new_script();
    script()
        .window("KLLD019")
        .pick("?LIST", 1)
        .press(c.button)
        .answer(c.refusal, ui::Ok)
        .press("?CLOSE");
    browse();
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(script().windows().size(), 1u);  // the browse alone
  }
  EXPECT_TRUE(browsetest::action_calls().empty());
  EXPECT_EQ(count("LQE"), 1);
  EXPECT_EQ(count("LQD"), 1);
}

// Another register opened meanwhile turns the switches to its road; each action starts from
// this register's again. "Imprime" leaves the header's agreement and retirement date.
TEST_F(Browse, EachActionStartsOnThisRegistersRoadAndImprimeLeavesTheAgreement) {
  const int n = header({.employee = "E1", .retired = dmy(31, 7, 2024)});
  exec("UPDATE LQE SET CONVENIO = 'CV2'");
  const auto other_register = [](ui::Window&) {
    GLO.APLAZA = "1";
    GLO.CODESTADO = "";
  };
  script()
      .window("KLLD019")
      .pick("?LIST", 1)
      .inspect(other_register)
      .press("?BUTTON7")
      .inspect(other_register)
      .press("?BUTTON8")
      .inspect(other_register)
      .press("?BUTTON12")
      .inspect(other_register)
      .press("?BUTTON13")
      .press("?CLOSE");
  browse();
  ASSERT_TRUE(script().ok()) << script().report();
  const auto calls = browsetest::action_calls();
  ASSERT_EQ(calls.size(), 3u);
  for (const auto& c : calls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.aplaza + c.codestado, "01");
    EXPECT_EQ(c.cns, n);
  }
  EXPECT_EQ(calls[0].name + calls[1].name + calls[2].name, "PS031dKLQD015KPS035A");
  EXPECT_EQ(calls[1].arg, "");
  const auto prints = printed();
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].convenio, "CV2");
  EXPECT_EQ(prints[0].f_id, dmy(31, 7, 2024));
  EXPECT_EQ(prints[0].aplaza + prints[0].codestado, "01");
  EXPECT_EQ(GLO.CONVENIO.text(), "CV2");
  EXPECT_EQ(GLO.F_ID.get(), dmy(31, 7, 2024));
}

// After a header is written: the disability warning, the posted-period warning (with
// Daca:TpNativa 'G') on a settlement day not after the last posted period of its month, and the
// other-settlement warning (with Lqe:ValidaOtraLQ 'S'). Warnings only: the header stays.
TEST_F(Browse, TheWarningsAfterAHeaderIsWritten) {
  variable("Daca:TpNativa", "G");
  variable("Cmpbte:Def", "LQ");
  for (const char* p : {"10", "15"}) {
    MCN.clear();
    MCN.ANO_N = "2024";
    MCN.MES_N = "07";
    MCN.PERIODO_N = p;
    MCN.COMPROBANTE = "LQ";
    MCN.DOCTO_REF = "Definitv";
    ASSERT_TRUE(MCN.add()) << MCN.driver_error();
  }
  const struct {
    rt::Date settled;
    const char* valida_otra;
    bool posted, other;
  } cases[] = {{dmy(15, 7, 2024), "N", true, false},
               {dmy(16, 7, 2024), "N", false, false},
               {dmy(16, 7, 2024), "S", false, true},
               {dmy(10, 8, 2024), "S", false, true}};
  const int n = header({.employee = "E1"});
  header({.employee = "E1", .retired = dmy(1, 1, 2025)});
  exec("UPDATE LQE SET CONVENIO = 'CV1'");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(rt::day(c.settled)) + c.valida_otra);
    variable("Lqe:ValidaOtraLQ", c.valida_otra);
    db::Table<LQERecord> t;
    t.CNS = n;
    ASSERT_TRUE(t.get(t.LQELLAVE0));
    t.F_LIQ = c.settled;
    ASSERT_TRUE(t.put()) << t.driver_error();
    new_script();
    auto& plan = script().window("KLLD019").pick("?LIST", 1).press("?CHANGE");
    if (c.posted) plan.answer("Veifique Fecha de liquidacion periodo ya Contabilizado", ui::Ok);
    if (c.other) plan.answer("El empleado E1 Ya tiene otra Liquidacion", ui::Ok);
    plan.press("?CLOSE");
    script().window("KLLD027").press("?OK");
    browse();
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(script().messages().size(), (c.posted ? 1u : 0u) + (c.other ? 1u : 0u));
  }
  EXPECT_EQ(count("LQE"), 2);
}

// A deletion is followed by the same warnings, for the deleted header's employee and dates.
TEST_F(Browse, AfterADeletionTheDisabilityOfTheEmployeeIsWarned) {
  INC.clear();
  INC.INCAPC = "LM";
  INC.ORIGEN = "M";
  ASSERT_TRUE(INC.add()) << INC.driver_error();
  INE.clear();
  INE.EMPLEADO = "E1";
  INE.INCAPC = "LM";
  INE.F_INICIO = dmy(1, 6, 2024);
  INE.F_FINAL = dmy(31, 7, 2024);
  ASSERT_TRUE(INE.add()) << INE.driver_error();
  header({.employee = "E1"});
  exec("UPDATE LQE SET CONVENIO = 'CV1'");
  script()
      .window("KLLD019")
      .pick("?LIST", 1)
      .press("?DELETE")
      .answer("El empleado E1 Esta en licencia de Maternidad", ui::Ok)
      .press("?CLOSE");
  script().window("KLLD027").press("?OK").answer("Está seguro", ui::Yes);
  browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(count("LQE"), 0);
}

}  // namespace
}  // namespace agreementtest
