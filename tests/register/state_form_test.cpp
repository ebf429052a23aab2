// The register's header form: the insert primed from the employee with the main form's
// refusals, the other-settlement probe, the warnings and the period defaults; the state
// unlocked only with the change right and stored as the main form stores it; the structure
// carried to the header's own lines in the header's transaction; closed settlements locked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/scalar.h"
#include "platform/framework/request.h"
#include "platform/framework/window_manager.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "register/register_fixture.h"
#include "suite/siblings/audit_log.h"

namespace regtest {
namespace {

using Messages = std::vector<std::string>;

class StateForm : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    grant("Wnld:frmLqeEst");
  }
  int form(int request, int cns = 0) { return header_form(request, cns, Wnld_frmLqeEst); }
  // An insert whose header the caller primed with the employee, as a list with a range does.
  int primed_insert(const char* employee) {
    int response = -1;
    on_thread([&] {
      LQE.clear();
      LQE.EMPLEADO = employee;
      fw::PrimedByCaller(LQE);
      fw::GlobalRequest = fw::InsertRecord;
      Wnld_frmLqeEst();
      response = fw::GlobalResponse;
    });
    return response;
  }
};

TEST_F(StateForm, AnInsertTakesTheStructureOfThePrimedEmployeeAndTheFirstOpenPeriod) {
  add_employee("E3", [](EMPRecord& e) { e.DPTO = "D99"; });
  script.window("KLLD055")
      .type("?LQE:EMPLEADO", "E3")  // typed later: the structure stays that of E1
      .type("?LQE:F_RETIRO", "30.06.2024")
      .press("?OK");
  EXPECT_EQ(primed_insert("E1"), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(messages(), Messages{});
  const LQERecord h = header(1);
  EXPECT_EQ(h.EMPLEADO.text(), "E3");
  EXPECT_EQ(h.DPTO.text(), "D10");
  EXPECT_EQ(h.SUCURSALAMA.text(), "AMA1");
  EXPECT_EQ(h.NROCONTRATO.text(), "K-E1");
  EXPECT_EQ(h.USUARIO.text(), "ANA");
  EXPECT_EQ(h.PER_PRO_ULP.text(), "20240601");
  EXPECT_EQ(h.PER_PRO_ACUM.text(), "20240701");
  EXPECT_EQ(h.F_ULP.value(), dmy(30, 6, 2024));
  EXPECT_EQ(h.F_LIQ.value(), test_day());
  EXPECT_EQ(h.INDAFECTSS.text(), "");  // no social-security default here
  // Stored as one space, so that the state filters see it.
  EXPECT_EQ(count("LQE", "ESTADO = ' '"), 1);
}

TEST_F(StateForm, TheInsertRefusesTheEmployeesTheMainFormRefusesAndWarnsOfTheOthers) {
  struct Case {
    const char* settings[2][2];
    const char* employee;
    Messages want;
    bool saved;
  };
  const Case cases[] = {
      // The register's own probe: only with 'T'.
      {{{"Lqe:ValidaOtraLQ", "T"}, {}},
       "E1",
       {"hand| Revise por Favor |El empleado E1 Ya tiene otra Liquidacion "},
       false},
      {{{"Lqe:ValidaOtraLQ", "S"}, {}}, "E1", {}, true},
      // The main form's refusals.
      {{{"Lqe:ValidaOtraLQ_O", "T"}, {}},
       "E1",
       {"hand| Revise por Favor |El empleado E1 Ya tiene otra Liquidacion "},
       false},
      {{{"Fc025:Mnj_Contrat", "S"}, {}},
       "E5",
       {"hand|No se Puede Registrar |El empleado E5 es directo "},
       false},
      // Warnings only.
      {{{}, {}},
       "E4",
       {"exclamation|!!! Atencion| ATENCION : Empleado no activo",
        "exclamation|Revise - ! INFORMATIVO|Empleado JUBILADO - No se Liquida",
        "exclamation|Revise - ! INFORMATIVO|Empleado SALARIO INTEGRAL - No se Liquida"},
       true},
      {{{}, {}}, "E6", {"hand|Revise - ! FATAL|Nomina de Empleado no encontrada"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.employee + std::string(" ") + (c.settings[0][0] ? c.settings[0][0] : ""));
    dbtest::empty_tables();
    StateForm::SetUp();
    add_header([](LQERecord& h) { h.ESTADO = "1"; });  // E1 has another settlement, not closed
    add_employee("E4", [](EMPRecord& e) {
      e.ESTADO = "R";
      e.F_PENSION = dmy(1, 1, 2020);
      e.REL_LABORAL = "INT";
    });
    add_employee("E5", [](EMPRecord& e) { e.DPTO = "DI"; });
    add_employee("E6", [](EMPRecord& e) { e.TIPO_NOM = "99"; });
    for (const auto& s : c.settings)
      if (s[0]) setting(s[0], s[1]);
    const size_t seen = messages().size();
    auto& plan = script.window("KLLD055").type("?LQE:EMPLEADO", c.employee);
    for (const std::string& m : c.want) plan.answer(m.substr(m.rfind('|') + 1), ui::Ok);
    plan.inspect([&](ui::Window& w) {
      // A refused employee leaves the header as it was primed.
      if (!c.saved && c.want.size() == 1 && c.want[0].find("FATAL") == std::string::npos)
        EXPECT_EQ(w["?LQE:EMPLEADO"].shown(), "");
    });
    plan.press(c.saved ? "?OK" : "?Cancel");
    form(fw::InsertRecord);
    ASSERT_TRUE(script.ok()) << script.report();
    const Messages all = messages();
    EXPECT_EQ(Messages(all.begin() + static_cast<long>(seen), all.end()), c.want);
    EXPECT_EQ(count("LQE"), c.saved ? 2 : 1);
  }
  // The payroll missing: the code typed stays, no period defaults.
  EXPECT_EQ(count("LQE", "PER_PRO_ULP > ' '"), 0);
}

TEST_F(StateForm, TheStateIsUnlockedOnlyWithTheChangeRightAndAudited) {
  db::Table<ZSFLRecord> audit;
  audit.TABLA = "LQE";
  audit.AUDITORIA = "LIQDEF";
  ASSERT_TRUE(audit.add());
  const int cns = add_header();
  const char* const kLegend =
      " Estado 1 - Autorizada por Nomina  Estado 2 - Retirado  Estado 3 - Normal    Estado X - "
      "Aplazada la Generacion, Si va a cambiar los estados  Recuerde Matricular la seguridad "
      "social y actualizar el EMP  Continua : ? ";
  script.window("KLLD055")
      .inspect([](ui::Window& w) {
        EXPECT_TRUE(w["?LQE:ESTADO"].disabled());
        EXPECT_EQ(w["?LQE:ESTADO"].selected(), 0);  // blank: no radio
      })
      .key(ui::key::CtrlF10)
      .answer("Continua", ui::Cancel)
      .inspect([](ui::Window& w) { EXPECT_TRUE(w["?LQE:ESTADO"].disabled()); })
      .key(ui::key::CtrlF10)
      .answer("Continua", ui::Yes)
      .choose("?LQE:ESTADO", "X")
      .press("?OK");
  EXPECT_EQ(form(fw::ChangeRecord, cns), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(header(cns).ESTADO.text(), "X");
  auto m = script.messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].request.text, kLegend);
  EXPECT_EQ(m[0].request.caption, "Cambiar Estado");
  EXPECT_EQ(m[0].request.icon, ui::Icon::Exclamation);
  EXPECT_EQ(m[0].request.buttons, ui::Yes | ui::Cancel);

  // "3" is the pending state, stored as one space, never empty.
  script.window("KLLD055")
      .key(ui::key::CtrlF10)
      .answer("Continua", ui::Yes)
      .choose("?LQE:ESTADO", "3")
      .press("?OK");
  EXPECT_EQ(form(fw::ChangeRecord, cns), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(count("LQE", "ESTADO = ' '"), 1);
  EXPECT_EQ(count("ZLOG"), 4);  // before and after of each change

  // Without the change right the legend is not offered and the state stays locked.
  revoke("Wnld:frmLqeEst");
  grant("Wnld:frmLqeEst", 1, 0, 1, 1);
  script.window("KLLD055")
      .key(ui::key::CtrlF10)
      .answer("No tiene permiso", ui::Ok)
      .inspect([](ui::Window& w) { EXPECT_TRUE(w["?LQE:ESTADO"].disabled()); })
      .press("?Cancel");
  form(fw::InsertRecord);
  ASSERT_TRUE(script.ok()) << script.report();
}

TEST_F(StateForm, AChangedStructureGoesToTheHeadersOwnLinesWithTheHeader) {
  const int cns = add_header();
  const int mine = add_line(cns);
  // A re-settlement of the same employee and date: not this header's line.
  const int resettlement = add_header([](LQERecord& h) { h.INDRELIQ = "1"; });
  const int theirs = add_line(resettlement);
  struct Case {
    const char* update;  // Klld:ActualizaDatos; null: not set (the default 'S')
    const char* control;
    const char* value;
    const char* dpto;  // the line's department after the change
  };
  const Case cases[] = {
      {nullptr, "?LQE:DPTO", "D2", "D2"},
      {nullptr, "?LQE:PRODUCTO", "P9", "D2"},  // not carried
      {"N", "?LQE:DPTO", "D3", "D2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    if (c.update) {
      ASSERT_EQ(db::execute("DELETE FROM VSV WHERE IDVARIABLE = 'Klld:ActualizaDatos'").code,
                db::kOk);
      setting("Klld:ActualizaDatos", c.update);
    }
    script.window("KLLD055").type(c.control, c.value).press("?OK");
    EXPECT_EQ(form(fw::ChangeRecord, cns), fw::RequestCompleted);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(line(mine).DPTO.text(), c.dpto);
    EXPECT_EQ(line(theirs).DPTO.text(), "");
  }
  EXPECT_EQ(header(cns).DPTO.text(), "D3");

  // A header that cannot be written leaves its lines as they were.
  script.window("KLLD055")
      .inspect(deleted_meanwhile(cns))
      .type("?LQE:DPTO", "D4")
      .press("?OK")
      .answer("El registro ya no existe en la tabla LQE", ui::Ok)
      .press("?Cancel");
  EXPECT_EQ(form(fw::ChangeRecord, cns), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(line(mine).DPTO.text(), "D2");
  ASSERT_TRUE(
      db::execute(
          "INSERT INTO LQE (CNS, EMPLEADO, F_RETIRO, ESTADO, DPTO) SELECT " + std::to_string(cns) +
          ", EMPLEADO, F_RETIRO, ESTADO, 'D3' FROM LQE WHERE CNS = " + std::to_string(resettlement))
          .code == db::kOk);

  // A deletion takes the header's lines, and only those.
  script.window("KLLD055").press("?OK").answer("Está seguro", ui::Yes);
  EXPECT_EQ(form(fw::DeleteRecord, cns), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(count("LQD"), 1);
  EXPECT_EQ(line(theirs).CNS_LQE.value(), resettlement);
}

TEST(StructureAssignments, NameEachChangedColumnOnceInTheirOrder) {
  LQERecord before, after;
  before.DPTO = "D1";
  after = before;
  EXPECT_EQ(register_::structure_assignments(before, after), "");
  after.DPTO = "D2";
  after.CCOSTO = "C9";
  EXPECT_EQ(register_::structure_assignments(before, after), " LQD.DPTO = 'D2', LQD.CCOSTO= 'C9'");
  after = before;
  after.GRUPO = "G1";
  after.PROYECTO = "P1";
  after.PRODUCTO = "X";  // not carried
  EXPECT_EQ(register_::structure_assignments(before, after),
            " LQD.GRUPO = 'G1', LQD.PROYECTO = 'P1'");
}

TEST_F(StateForm, AClosedSettlementIsNotChangedAndAnAuthorisedOneKeepsItsAccountingDate) {
  for (const char* estado : {"1", "2", "D"}) {
    SCOPED_TRACE(estado);
    const int cns = add_header([estado](LQERecord& h) { h.ESTADO = estado; });
    script.answer("No es posible modificar la liquidación porque ya esta Autorizada", ui::Ok);
    EXPECT_EQ(form(fw::ChangeRecord, cns), fw::RequestCancelled);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(script.windows().empty());
  }
  const int authorised = add_header([](LQERecord& h) { h.CNSFINANCIERO = "MBC 1"; });
  script.window("KLLD055")
      .inspect([](ui::Window& w) { EXPECT_TRUE(w["?LQE:FECHACTABLE"].disabled()); })
      .press("?OK");  // a view only closes
  EXPECT_EQ(form(fw::ViewRecord, authorised), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
}

}  // namespace
}  // namespace regtest
