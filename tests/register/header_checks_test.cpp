// The header form's checks on the employee entered, its defaults and its date and period
// warnings: one case per check, each with the message a person sees.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/scalar.h"
#include "platform/framework/request.h"
#include "platform/ui/message.h"
#include "register/register_fixture.h"

namespace regtest {
namespace {

using Messages = std::vector<std::string>;

// What the form holds after the employee E1 is typed on a new header.
enum class Outcome { Taken, Refused, NoPayroll };

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores. A row that leaves out messages and outcome expects
// silence and an employee taken.
struct EmployeeCase {
  const char* name;
  // Kept as a function because the table is built when the tests are registered, before a fixture
  // has prepared the database. The test calls it later, on its own data.
  std::function<void()> arrange;
  Messages messages = {};
  Outcome outcome = Outcome::Taken;
};

// Adds an earlier settlement for the check to find. In these cases a blank state is open, "2" is
// closed and "D" is reversed. The default retirement date counts as after E1's seniority date,
// while 31 December 2019 counts as before it.
void other(const char* estado, const char* indreliq = "", const char* motive = "01",
           rt::Date retired = dmy(31, 1, 2023)) {
  RegisterTest::add_header([&](LQERecord& h) {
    h.ESTADO = estado;
    h.INDRELIQ = indreliq;
    h.MOT_RETIRO = motive;
    h.F_RETIRO = retired;
  });
}

// A message is recorded as icon, title and text joined by bars. The comparison is exact, so the
// odd blanks, such as the one that begins the second title, belong to what is expected.
const char* const kM1 = "hand|No se Puede Registrar |El empleado E1 es directo ";
const char* const kM2 = "hand| No se Puede Registrar |El empleado E1 Tiene otra Liquidacion ";
const char* const kM3 = "hand| Revise por Favor |El empleado E1 Ya tiene otra Liquidacion ";

std::vector<EmployeeCase> employee_cases() {
  using R = RegisterTest;
  // With this value open and reversed settlements refuse the employee and closed ones do not.
  auto any_open = [] { R::setting("Lqe:ValidaOtraLQ_O", "t"); };
  // With this value it is the other way round: a closed settlement refuses if its date is not
  // before the employee's seniority, and a reversed one does not count.
  auto since_seniority = [] { R::setting("Lqe:ValidaOtraLQ_O", "R"); };
  // Builds the arrangement for one motive. The returned function captures by copy, since it runs
  // long after this one has returned.
  auto excepting = [=](const char* motive) {
    return [=] {
      any_open();
      R::setting("Klld:ManjCambioReg", "s");
      // These are two separate motives and not a span from 10 to 12, which is why the case of
      // motive 11 is still refused.
      R::concept_variable("P01", "Lqe:Motivo_retiro", "10,12");
      other(" ", "", motive);
    };
  };
  return {
      {"enrolment_restriction",
       [] {
         // This refusal is silent: no message is expected, and the emptied field is the one sign
         // of it.
         R::setting("Restriccion", "S");
         db::Table<LRSTRecord> t;
         t.TIPO = "R";
         t.CODIGO = "DOC-E1";
         ASSERT_TRUE(t.add());
       },
       {},
       Outcome::Refused},
      {"direct_contract",
       [] {
         // The lower-case setting and department show that case does not matter here.
         R::setting("Fc025:Mnj_Contrat", "s");
         R::change_employee("E1", [](EMPRecord& e) { e.DPTO = "di"; });
       },
       {kM1},
       Outcome::Refused},
      {"direct_department_of_another_code",
       [] {
         R::setting("Fc025:Mnj_Contrat", "S");
         // E1 is left as it is: naming D10 as the direct department is enough to have it refused.
         R::setting("Fc025:Cod_DP_DI", "D10");
       },
       {"hand|No se Puede Registrar |El empleado E1 es directo "},
       Outcome::Refused},
      {"open_settlement_refuses",
       [=] {
         any_open();
         other(" ");
       },
       {kM3},
       Outcome::Refused},
      {"reversed_settlement_refuses",
       [=] {
         any_open();
         other("D");
       },
       {kM3},
       Outcome::Refused},
      {"closed_settlement_does_not_count",
       [=] {
         any_open();
         other("2");
       }},
      {"resettlement_does_not_count",
       [=] {
         any_open();
         // The resettlement mark takes a settlement out of the check, even one that is open and
         // would refuse without it.
         other(" ", "1");
         other("X", "2");
       }},
      {"closed_since_seniority_refuses",
       [=] {
         since_seniority();
         other("2");
       },
       {kM2},
       Outcome::Refused},
      {"reversed_does_not_count_since_seniority",
       [=] {
         since_seniority();
         other("D");
       }},
      {"before_seniority_does_not_count",
       [=] {
         since_seniority();
         // The same closed settlement as in the refusing case above, with nothing but an earlier
         // date.
         other("2", "", "01", dmy(31, 12, 2019));
       }},
      // The excepted motives are list items: "10,12" does not except motive "1".
      {"motive_one_is_not_excepted_by_ten", excepting("1"), {kM3}, Outcome::Refused},
      {"excepted_motive", excepting("10")},
      {"motive_eleven_counts", excepting("11"), {kM3}, Outcome::Refused},
      {"inactive_employee_warns",
       [] { R::change_employee("E1", [](EMPRecord& e) { e.ESTADO = "R"; }); },
       {"exclamation|!!! Atencion| ATENCION : Empleado no activo"}},
      {"pension_warns",
       [] { R::change_employee("E1", [](EMPRecord& e) { e.F_PENSION = dmy(1, 3, 2010); }); },
       {"exclamation|Revise - ! INFORMATIVO|Empleado JUBILADO - No se Liquida"}},
      {"pension_of_1900_is_none",
       [] { R::change_employee("E1", [](EMPRecord& e) { e.F_PENSION = dmy(1, 1, 1900); }); }},
      {"integral_salary_warns",
       [] { R::change_employee("E1", [](EMPRecord& e) { e.REL_LABORAL = "INT"; }); },
       {"exclamation|Revise - ! INFORMATIVO|Empleado SALARIO INTEGRAL - No se Liquida"}},
      {"missing_payroll",
       [] { R::change_employee("E1", [](EMPRecord& e) { e.TIPO_NOM = "09"; }); },
       {"hand|Revise - ! FATAL|Nomina de Empleado no encontrada"},
       Outcome::NoPayroll},
  };
}

class EmployeeChecks : public RegisterTest, public ::testing::WithParamInterface<EmployeeCase> {};

TEST_P(EmployeeChecks, ShowTheirMessageAndTakeOrRefuseTheEmployee) {
  const EmployeeCase& c = GetParam();
  // The settings and rows must be in place before the form opens, because the check runs as soon
  // as the employee is typed.
  c.arrange();
  std::string employee, last_period;
  // A standing answer for whatever message comes: some cases show one and others none, and the
  // script must report success in both.
  script.answer("", ui::Ok, 0);
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E1")
      .inspect([&](ui::Window& w) {
        // Copied while the window is open, since it is gone once the form returns.
        employee = w["?LQE:EMPLEADO"].shown();
        last_period = w["?LQE:PER_PRO_ULP"].shown();
      })
      .press("?Cancel");
  EXPECT_EQ(header_form(fw::InsertRecord), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
  // The whole list is compared, so an unexpected extra message fails the case too.
  EXPECT_EQ(messages(), c.messages);
  // The last paid period tells the outcomes apart. It is filled from the payroll after the
  // employee has been accepted, so it stays blank both for a refusal and for a missing payroll,
  // and then the employee field decides which of the two it was. A warning alone still counts as
  // taken.
  switch (c.outcome) {
    case Outcome::Taken:
      EXPECT_EQ(employee, "E1");
      // Year, month and period in one string: 2024, 06, 01.
      EXPECT_EQ(last_period, "20240601");
      break;
    case Outcome::Refused:  // the user must enter another employee
      EXPECT_EQ(employee, "");
      EXPECT_EQ(last_period, "");
      break;
    case Outcome::NoPayroll:  // not taken, but the header keeps what was typed
      EXPECT_EQ(employee, "E1");
      EXPECT_EQ(last_period, "");
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EmployeeChecks, ::testing::ValuesIn(employee_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- defaults

struct SocialCase {
  const char* value;  // DfLQEINDAFECTSS; null: not set
  const char* primed;
};

class SocialSecurityDefault : public RegisterTest,
                              public ::testing::WithParamInterface<SocialCase> {};

TEST_P(SocialSecurityDefault, PrimesTheIndicatorOfANewHeader) {
  // Null leaves the setting out altogether, which is how the built-in default is tested.
  if (GetParam().value) setting("DfLQEINDAFECTSS", GetParam().value);
  std::string primed;
  // Looks at the record as soon as the form opens, before anything is typed, so the value can come
  // from nothing but the priming.
  script.window("KLLD052")
      .inspect([&](ui::Window&) { primed = LQE.INDAFECTSS.text(); })
      .press("?Cancel");
  header_form(fw::InsertRecord);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(primed, GetParam().primed);
}

// A missing setting and "s" both give S. "N" gives A while " nunca" gives N, so the first letter
// alone does not decide, and the leading blank is ignored. An unknown value leaves the indicator
// blank.
INSTANTIATE_TEST_SUITE_P(Values, SocialSecurityDefault,
                         ::testing::Values(SocialCase{nullptr, "S"}, SocialCase{"s", "S"},
                                           SocialCase{"N", "A"}, SocialCase{" nunca", "N"},
                                           SocialCase{"X", ""}));

TEST_F(RegisterTest, PeriodDefaultsFollowThePayrollCalendar) {
  // Only settlement periods count: the last closed one of type D is the last payment, and with
  // no open one of that type the accumulation period is the last row of the list.
  setting("Klld:CtrolPrd", "S");
  // Makes May the period of type D. Without this control the last payment would be June, 20240601,
  // as in the employee cases above; with it the date and period go back to May.
  db::execute("UPDATE CPR SET TIPOPERIODO = 'D' WHERE MES = '05'");
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E1")
      .expect("?LQE:PER_PRO_ULP", "20240501")
      .expect("?LQE:F_ULP", "31.05.2024")
      .expect("?LQE:PER_PRO_ACUM", "20240701")
      .expect("?LQE:F_LIQ", "15.07.2024")
      .press("?Cancel");
  header_form(fw::InsertRecord);
  ASSERT_TRUE(script.ok()) << script.report();
  // The chosen last period is also left in the globals, in three parts, after the form has been
  // cancelled.
  EXPECT_EQ(GLO.ANO.text() + GLO.MES.text() + GLO.PRD.text(), "20240501");

  // A payroll without periods leaves the periods blank; the settlement date is today.
  db::Table<NOMRecord> nom;
  // A new payroll type with no period rows, to which E2 is moved.
  nom.TIPO_NOM = "02";
  nom.CLASE_NOM = "01";
  ASSERT_TRUE(nom.add());
  change_employee("E2", [](EMPRecord& e) { e.TIPO_NOM = "02"; });
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E2")
      .expect("?LQE:PER_PRO_ULP", "")
      .expect("?LQE:F_ULP", "")
      .expect("?LQE:PER_PRO_ACUM", "")
      .expect("?LQE:F_LIQ", "15.07.2024")
      .press("?Cancel");
  header_form(fw::InsertRecord);
  ASSERT_TRUE(script.ok()) << script.report();
}

TEST_F(RegisterTest, PaymentFormFollowsTheEmployeesBank) {
  setting("Klld:CtrolBanco", "S");
  setting("Klld:PagoBanco07", "BAN");
  // A bank payment form: the form of the employee's bank.
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E1")
      .expect("?LQE:FORMAPAGO", "BAN")
      .press("?Cancel");
  header_form(fw::InsertRecord);
  // A payment form the table does not have: "02".
  change_employee("E2", [](EMPRecord& e) { e.FORMAPAGO = "ZZZ"; });
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E2")
      .expect("?LQE:FORMAPAGO", "02")
      .press("?Cancel");
  header_form(fw::InsertRecord);
  ASSERT_TRUE(script.ok()) << script.report();
  // Both inserts replace the payment form without a word; the warning belongs to a change.
  EXPECT_TRUE(messages().empty());

  // On a change the form compares and warns, keeping the header's payment form.
  const int cns = add_header([](LQERecord& h) { h.FORMAPAGO = "CHE"; });
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E1")
      .answer("no corresponde", ui::Ok)
      .expect("?LQE:FORMAPAGO", "CHE")
      .press("?Cancel");
  // The change opens the header just added, whose CHE differs from the BAN that the bank calls
  // for.
  header_form(fw::ChangeRecord, cns);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(messages().back(),
            "exclamation|Revise|Forma de pago no corresponde al banco del empleado");
}

TEST_F(RegisterTest, AMotiveBringsItsTextRetirementDateAndSocialSecurity) {
  // Motives in this list bring a retirement date. The blank after the comma does not keep 01 from
  // matching, and 10 is not in the list.
  setting("DFLQEMTRS", "05, 01");
  setting("Klld:ManjCambioReg", "S");
  // The indicator is looked up under concept P01. Once the parameter concept is blanked further
  // down, this value is out of reach and the form shows "Siempre".
  concept_variable("P01", "Lqe:AfectarSS", "nunca");
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E1")
      .type("?LQE:MOT_RETIRO", "01")
      .expect("?LQE:F_RETIRO", "31.07.2024")
      .expect("?LQE:F_RET_ANT", "31.07.2024")
      .expect("?LQE:OBSERVACION", "Renuncia voluntaria")
      .expect("?LQE:INDAFECTSS", "Nunca")
      // Another motive keeps the text already there and brings no date.
      .type("?LQE:F_RETIRO", "30.06.2024")
      .type("?LQE:MOT_RETIRO", "10")
      .expect("?LQE:F_RETIRO", "30.06.2024")
      .expect("?LQE:OBSERVACION", "Renuncia voluntaria")
      .press("?Cancel");
  header_form(fw::InsertRecord);
  ASSERT_TRUE(script.ok()) << script.report();

  // Without the parameter concept the regime change cannot be applied.
  db::execute("UPDATE VSY SET CPTO_PARM = ''");
  script.window("KLLD052")
      .type("?LQE:MOT_RETIRO", "01")
      .answer("Concepto Parametrizable", ui::Ok)
      .expect("?LQE:INDAFECTSS", "Siempre")
      .press("?Cancel");
  header_form(fw::InsertRecord);
  ASSERT_TRUE(script.ok()) << script.report();
  // One message in all, so the first half of the test ran without any.
  EXPECT_EQ(messages(), (Messages{"hand|Proceso No se Podra Realizar|No definio el Concepto "
                                  "Parametrizable para el Cambio de Regimen"}));
}

TEST_F(RegisterTest, DateWarnings) {
  add_header();  // E1 on 30/06/2024
  add_header([](LQERecord& h) {
    h.F_RETIRO = dmy(31, 5, 2024);
    h.MOT_RETIRO = "";  // without a motive it does not count
  });
  script.answer("", ui::Ok, 0);
  // Typing and picking are checked differently. A settlement date or accumulation period before
  // the current month passes when typed and warns when picked from a window. The retirement date
  // warns both ways, with slightly different titles.
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E1")
      .type("?LQE:F_RETIRO", "30.06.2024")  // M10
      .type("?LQE:F_RETIRO", "31.05.2024")  // nothing
      .press("?Button6")                    // M11 on the date picked
      .expect("?LQE:F_RET_ANT", "30.06.2024")
      .expect("?LQE:FCH_RETAUTO_DATE", "30.06.2024")
      .type("?LQE:F_LIQ", "20.06.2024")  // typed: no warning, the accounting date follows
      .expect("?LQE:FECHACTABLE", "20.06.2024")
      .press("?Button7")                            // picked before this month: M12
      .type("?LQE:FCH_RETAUTO_DATE", "29.06.2024")  // M14
      .expect("?LQE:FCH_RETAUTO_DATE", "30.06.2024")
      .type("?LQE:PER_PRO_ACUM", "20240601")  // typed: no warning
      .press("?Button10")                     // picked before this month: M13
      .press("?Cancel");
  // The windows opened by the buttons need their scripts before the form runs. The two calendars
  // are used in the order they open: the first moves from 31 May to 30 June, and the second picks
  // 10 June, which is before the current month, July.
  script.window("O_CALENDAR").press("?MesSiguiente").press("?DIA30");  // from May
  script.window("O_CALENDAR").press("?DIA10");  // 10 June, the month of the date
  script.window("NOM:SLCCPRN").pick("?List", 1).press("?Select");
  header_form(fw::InsertRecord);
  ASSERT_TRUE(script.ok()) << script.report();
  // In the order shown: the automatic settlement date is refused before the period is picked, so
  // M14 comes ahead of M13. The date of 29 June is earlier than the retirement on 30 June, and the
  // field goes back to 30 June.
  EXPECT_EQ(messages(),
            (Messages{
                "hand| Atencion -Revise Fecha 30.06.2024|El empleado Ya tiene Liquidacion S",
                "hand| Atencion Revise Fecha 30.06.2024|El empleado Ya tiene Liquidacion S",
                "exclamation|Revise|Fecha de liquidación no puede ser menor al mes actual",
                "exclamation|Atención|Fecha de Autoliquidacion no puede ser menor a la fecha de "
                "retiro",
                "exclamation|Revise|Periodo de Acumulacion menor al mes actual ",
            }));
}

}  // namespace
}  // namespace regtest
