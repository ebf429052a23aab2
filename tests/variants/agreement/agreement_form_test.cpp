// The agreement header form: the social-security priming, what each request enables, the
// payroll-period walk, the motive date rule, the contract and agreement dates and lookups, the
// completion defaults from the agreement row and the contract, and the state field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agreement_fixture.h"
#include "platform/framework/level.h"
#include "platform/framework/request.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace agreementtest {
namespace {

using Form = AgreementTest;
using browsetest::variable;

// An insert of E1 under CV1 with the script's other steps in between.
ui::ScriptDisplay::Plan& insert_e1(ui::ScriptDisplay& s) {
  return s.window("KLLD027").type("?LQE:EMPLEADO", "E1").type("?LQE:MOT_RETIRO", "01");
}

TEST_F(Form, ANewHeaderTakesTheSocialSecurityIndicatorOfTheSetting) {
  const struct {
    const char* setting;
    const char* stored;
  } cases[] = {{"", "S"}, {"s", "S"}, {" S ", "S"}, {"n", "A"}, {"NUNCA", "N"}, {"X", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.setting + "'");
    variable("DfLQEINDAFECTSS", c.setting);
    new_script();
    insert_e1(script()).type("?LQE:CONVENIO", "CV1").press("?OK");
    EXPECT_EQ(form(fw::InsertRecord), fw::RequestCompleted);
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(only().INDAFECTSS.text(), c.stored);
    exec("DELETE FROM LQE");
  }
}

// On an insert the employee, agreement, dates of retirement and hire and the contract can be
// typed and the agreement is required; on a change they cannot. The state waits for Ctrl+F10.
TEST_F(Form, EachRequestEnablesItsFields) {
  const char* insert_only[] = {"?LQE:EMPLEADO", "?CallLookup",  "?LQE:CONVENIO",  "?CallLookup:3",
                               "?LQE:F_RETIRO", "?Button6",     "?LQE:F_INGRESO", "?Button14",
                               "?LQE:CNSEMPZ",  "?CallLookup:4"};
  std::vector<bool> on_insert, on_change;
  bool required_insert = false, required_change = true, state_insert = true, state_change = true;
  script()
      .window("KLLD027")
      .inspect([&](ui::Window& w) {
        for (const char* c : insert_only) on_insert.push_back(!w[c].disabled());
        required_insert = w["?LQE:CONVENIO"].required();
        state_insert = !w["?LQE:ESTADO"].disabled();
      })
      .press("?OK")  // no agreement: refused
      .answer("Este dato es obligatorio.", ui::Ok)
      .press("?Cancel");
  EXPECT_EQ(form(fw::InsertRecord), fw::RequestCancelled);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(count("LQE"), 0);

  const int n = header({.employee = "E1"});
  new_script();
  script()
      .window("KLLD027")
      .inspect([&](ui::Window& w) {
        for (const char* c : insert_only) on_change.push_back(!w[c].disabled());
        required_change = w["?LQE:CONVENIO"].required();
        state_change = !w["?LQE:ESTADO"].disabled();
        EXPECT_FALSE(w["?LQE:MOT_RETIRO"].disabled());
      })
      .press("?Cancel");
  form(fw::ChangeRecord, n);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(on_insert, std::vector<bool>(std::size(insert_only), true));
  EXPECT_EQ(on_change, std::vector<bool>(std::size(insert_only), false));
  EXPECT_TRUE(required_insert);
  EXPECT_FALSE(required_change);
  EXPECT_FALSE(state_insert);
  EXPECT_FALSE(state_change);
}

// Periods 01 and 02 of June closed, 03 open: the last payment is period 02, the accumulation
// period 03, the settlement date today, and the period in context 02.
TEST_F(Form, TheEmployeesPeriodsGiveTheLastPaymentAndTheAccumulationPeriod) {
  insert_e1(script()).type("?LQE:CONVENIO", "CV1").press("?OK");
  EXPECT_EQ(form(fw::InsertRecord), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  const LQERecord h = only();
  EXPECT_EQ(h.PER_PRO_ULP.text(), "20240602");
  EXPECT_EQ(h.F_ULP.value(), dmy(30, 6, 2024));
  EXPECT_EQ(h.PER_PRO_ACUM.text(), "20240603");
  EXPECT_EQ(h.F_LIQ.value(), test_day());
  EXPECT_EQ(h.FECHACTABLE.value(), test_day());
  EXPECT_EQ(GLO.ANO.text() + GLO.MES.text() + GLO.PRD.text(), "20240602");
  exec("DELETE FROM LQE");

  // All closed: both periods are the last one.
  exec("UPDATE CPR SET ESTADO = 'C'");
  new_script();
  insert_e1(script()).type("?LQE:CONVENIO", "CV1").press("?OK");
  form(fw::InsertRecord);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(only().PER_PRO_ULP.text() + only().PER_PRO_ACUM.text(), "2024060320240603");
}

// A typed last payment with no payment date gives the day after the period's end; a period that
// does not exist (letters or a number of none) opens the list, and a cancelled list keeps the
// focus; a period left blank stays blank.
TEST_F(Form, TypedPeriodsAreLookedUpAndABlankOneStaysBlank) {
  insert_e1(script())
      .type("?LQE:F_ULP", "")
      .type("?LQE:PER_PRO_ULP", "20240601")
      .expect("?LQE:F_ULP", "16.06.2024")
      .type("?LQE:PER_PRO_ULP", "2024AB01")
      .type("?LQE:PER_PRO_ULP", "20249901")
      .type("?LQE:PER_PRO_ULP", "")
      .type("?LQE:PER_PRO_ACUM", "")
      .type("?LQE:CONVENIO", "CV1")
      .press("?OK");
  script().window("NOM:SLCCPRN").press("?Close");
  script().window("NOM:SLCCPRN").press("?Close");
  EXPECT_EQ(form(fw::InsertRecord), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  const LQERecord h = only();
  EXPECT_EQ(h.PER_PRO_ULP.text(), "");
  EXPECT_EQ(h.PER_PRO_ACUM.text(), "");
  EXPECT_EQ(h.F_ULP.value(), dmy(16, 6, 2024));
}

// DFLQEMTRS split as lists are split: the motive typed on an insert among its entries brings
// the contract expiry into the retirement and final-payment dates; otherwise nothing moves.
TEST_F(Form, TheMotiveDateRule) {
  const rt::Date expiry = dmy(31, 8, 2024), typed = dmy(10, 7, 2024);
  const struct {
    const char* setting;
    bool moves;
  } cases[] = {{"02", true},     {" 01 , 02 ", true}, {"(02)", false},
               {"01 02", false}, {"01,03", false},    {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.setting + "'");
    variable("DFLQEMTRS", c.setting);
    new_script();
    script()
        .window("KLLD027")
        .type("?LQE:EMPLEADO", "E1")
        .type("?LQE:F_RETIRO", "10.07.2024")
        .type("?LQE:F_RET_ANT", "10.07.2024")
        .type("?LQE:MOT_RETIRO", "02")
        .type("?LQE:CONVENIO", "CV2")  // its row's retirement date fills no date that is set
        .press("?OK");
    EXPECT_EQ(form(fw::InsertRecord), fw::RequestCompleted);
    ASSERT_TRUE(script().ok()) << script().report();
    const LQERecord h = only();
    EXPECT_EQ(h.F_RETIRO.value(), c.moves ? expiry : typed);
    EXPECT_EQ(h.F_RET_ANT.value(), c.moves ? expiry : typed);
    EXPECT_EQ(GLO.QTX.records(), 0);
    exec("DELETE FROM LQE");
  }
  // A change keeps the dates.
  variable("DFLQEMTRS", "02");
  const int n = header({.employee = "E1", .retired = typed});
  exec("UPDATE LQE SET CONVENIO = 'CV1'");
  new_script();
  script().window("KLLD027").type("?LQE:MOT_RETIRO", "02").press("?OK");
  EXPECT_EQ(form(fw::ChangeRecord, n), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(stored(n).F_RETIRO.value(), typed);
}

// A contract found replaces the hire and retirement dates; the agreement accepted afterwards
// fills only those still empty. A contract that is negative, unknown, or of another employee
// or agreement opens the list, and a cancelled list keeps the focus; 0 applies no contract.
TEST_F(Form, ContractAndAgreementDates) {
  script()
      .window("KLLD027")
      .type("?LQE:EMPLEADO", "E1")
      .type("?LQE:CONVENIO", "CV1")
      .type("?LQE:F_INGRESO", "05.05.2005")
      .type("?LQE:F_RETIRO", "")
      .type("?LQE:CNSEMPZ", "7")
      .expect("?LQE:F_INGRESO", "01.01.2023")
      .expect("?LQE:F_RETIRO", "30.06.2024")
      .press("?OK");
  EXPECT_EQ(form(fw::InsertRecord), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  LQERecord h = only();
  EXPECT_EQ(h.CNSEMPZ.value(), 7);
  EXPECT_EQ(h.F_INGRESO.value(), dmy(1, 1, 2023));
  EXPECT_EQ(h.F_RETIRO.value(), dmy(30, 6, 2024));
  exec("DELETE FROM LQE");

  // The agreement fills the empty hire date, not the typed retirement date.
  new_script();
  script()
      .window("KLLD027")
      .type("?LQE:EMPLEADO", "E1")
      .type("?LQE:F_INGRESO", "")
      .type("?LQE:F_RETIRO", "12.07.2024")
      .type("?LQE:CONVENIO", "CV2")
      .press("?OK");
  form(fw::InsertRecord);
  ASSERT_TRUE(script().ok()) << script().report();
  h = only();
  EXPECT_EQ(h.F_INGRESO.value(), dmy(1, 3, 2021));
  EXPECT_EQ(h.F_RETIRO.value(), dmy(12, 7, 2024));
  exec("DELETE FROM LQE");

  // Contracts the header cannot take; then none.
  new_script();
  auto& plan = script()
                   .window("KLLD027")
                   .type("?LQE:EMPLEADO", "E1")
                   .type("?LQE:CONVENIO", "CV1")
                   .type("?LQE:F_INGRESO", "05.05.2005")
                   .type("?LQE:F_RETIRO", "10.07.2024");
  for (const char* bad : {"-1", "99", "9", "10"}) {
    plan.type("?LQE:CNSEMPZ", bad);
    script().window("KL1CV:BRWEMPZ").press("?Close");
  }
  plan.expect("?LQE:F_INGRESO", "05.05.2005").type("?LQE:CNSEMPZ", "0").press("?OK");
  EXPECT_EQ(form(fw::InsertRecord), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  h = only();
  EXPECT_EQ(h.CNSEMPZ.value(), 0);
  EXPECT_EQ(h.F_INGRESO.value(), dmy(5, 5, 2005));
  EXPECT_EQ(h.F_RETIRO.value(), dmy(10, 7, 2024));
  EXPECT_EQ(h.DIVISION.text(), "DIV");  // the agreement row's: no contract applies
}

// The blank organisational columns on completion: the agreement row's, the employee's for the
// others, and with a contract its division when it has one and its project always.
TEST_F(Form, CompletionDefaultsFromTheAgreementRowTheContractAndTheEmployee) {
  const struct {
    const char* contract;
    const char* division;
    const char* project;
  } cases[] = {{"0", "DIV", "PRV"}, {"7", "DIZ", ""}, {"8", "DIV", "PRZ"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contract);
    new_script();
    insert_e1(script()).type("?LQE:CONVENIO", "CV1").type("?LQE:CNSEMPZ", c.contract).press("?OK");
    EXPECT_EQ(form(fw::InsertRecord), fw::RequestCompleted);
    ASSERT_TRUE(script().ok()) << script().report();
    const LQERecord h = only();
    EXPECT_EQ(h.DIVISION.text(), c.division);
    EXPECT_EQ(h.PROYECTO.text(), c.project);
    // The agreement row's columns.
    EXPECT_EQ(h.DPTO.text() + h.CCOSTO.text() + h.AREA.text() + h.SUC_CIA.text() +
                  h.REL_LABORAL.text() + h.REL_SINDICAL.text() + h.TP_CONTR.text() +
                  h.OFICIO.text(),
              "DPVCCVARVSUVREVREVTPVOFV");
    // The employee's.
    EXPECT_EQ(h.SECCION.text() + h.PRODUCTO.text() + h.CDG_CCF.text() + h.CLASE_EMP.text() +
                  h.TIPO_NOM.text() + h.CLASE_NOM.text(),
              "SEEPRECFECLE0101");
    EXPECT_EQ(h.BANCO.text() + "/" + h.SUCURSAL.text() + "/" + h.CTA_BCO.text(), "07/S1/123-4");
    EXPECT_EQ(h.NROCONTRATO.text(), "K-E1");
    EXPECT_EQ(testsupport::count_rows("LQE", "ESTADO = ' '"), 1);
    exec("DELETE FROM LQE");
  }

  // A change fills only what is blank and refreshes the contract number.
  const int n = header({.employee = "E1"});
  exec("UPDATE LQE SET CONVENIO = 'CV1', DPTO = 'MIO', NROCONTRATO = 'VIEJO'");
  new_script();
  script().window("KLLD027").press("?OK");
  EXPECT_EQ(form(fw::ChangeRecord, n), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(stored(n).DPTO.text(), "MIO");
  EXPECT_EQ(stored(n).CCOSTO.text(), "CCV");
  EXPECT_EQ(stored(n).NROCONTRATO.text(), "K-E1");
}

// An agreement the employee has no row for opens the list; cancelled, the focus stays, and the
// completion refuses it: nothing is written.
TEST_F(Form, AnAgreementOfNoRowOfTheEmployeeIsNeverStored) {
  insert_e1(script())
      .type("?LQE:CONVENIO", "CV9")
      .press("?OK")
      .answer("Convenio CV9 no existe para el empleado", ui::Ok)
      .press("?Cancel");
  script().window("KL1CV:BRWEMPVEMPZ").press("?Close");
  EXPECT_EQ(form(fw::InsertRecord), fw::RequestCancelled);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(count("LQE"), 0);

  // Picked from the list, it is taken.
  new_script();
  insert_e1(script()).type("?LQE:CONVENIO", "CV0").expect("?LQE:CONVENIO", "CV2").press("?OK");
  script().window("KL1CV:BRWEMPVEMPZ").pick("?List", 2).press("?Select");
  EXPECT_EQ(form(fw::InsertRecord), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(only().CONVENIO.text(), "CV2");
}

// The state unlocks only for a user with the change right, and takes only the state codes.
TEST_F(Form, TheStateIsTypedOnlyWithTheRightAndOnlyAsACode) {
  const int n = header({.employee = "E1"});
  exec("UPDATE LQE SET CONVENIO = 'CV1'");
  exec("UPDATE ZDER SET A_MOD = 0 WHERE PROCEDIMIENTO = 'Wnld:FrmLQECNV'");
  bool unlocked = true;
  script()
      .window("KLLD027")
      .key(ui::key::CtrlF10)
      .answer("No tiene permiso para cambiar el Estado", ui::Ok)
      .inspect([&](ui::Window& w) { unlocked = !w["?LQE:ESTADO"].disabled(); })
      .press("?Cancel");
  form(fw::ChangeRecord, n);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_FALSE(unlocked);

  exec("UPDATE ZDER SET A_MOD = 1 WHERE PROCEDIMIENTO = 'Wnld:FrmLQECNV'");
  new_script();
  script()
      .window("KLLD027")
      .key(ui::key::CtrlF10)
      .answer("Estado = Blanco al Crearla", ui::Yes)
      .type("?LQE:ESTADO", "Z")
      .answer("Estado no valido", ui::Ok)
      .type("?LQE:ESTADO", "x")
      .press("?OK");
  EXPECT_EQ(form(fw::ChangeRecord, n), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(stored(n).ESTADO.text(), "X");
}

}  // namespace
}  // namespace agreementtest
