// The distribution of payroll novelties from the browse's "Distrbucion", with its payroll and
// period choice.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "browse_fixture.h"
#include "platform/db/scalar.h"
#include "platform/framework/request.h"
#include "platform/proc/registry.h"
#include "platform/ui/window.h"
#include "register/register.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace browsetest {
namespace {

using V = std::vector<std::string>;

class Distribution : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    if (IsSkipped()) return;
    employee("E1", "PEREZ", "ANA");
    concept_row("0010", "Sueldo", "1");
    concept_row("0020", "Prima", "1");
    concept_row("0030", "Bono", "1");
    payroll();
    period("2024", "06", "01", " ");
    period("2024", "05", "01", "C");
    cns_ = header({.employee = "E1"});
    line(cns_, "E1", "0010", 900);      // computed: replaced
    line(cns_, "E1", "0010", 40, "1");  // typed: replaced too
    line(cns_, "E1", "0020", 300);      // no novelty: stays
    novelty("0010", 8, 100, "LX");
    novelty("0010", 0, 50, "LX");
    novelty("0030", 2, 70, "LX");
    novelty("0020", 1, 999, "01");  // another shipment
  }
  void set_period(const char* code) {
    LQE.clear();
    LQE.CNS = cns_;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    LQE.NRO_REL = code;
    ASSERT_TRUE(LQE.put());
  }
  std::string nro_rel() {
    return db::scalar(fmt::format("SELECT NRO_REL FROM LQE WHERE CNS = {}", cns_)).value_or("?");
  }
  // Concept, manual mark, value, hours and department of the header's lines.
  V lines() {
    V out;
    db::Table<LQDRecord> t;
    EXPECT_TRUE(
        t.sql(fmt::format("SELECT * FROM LQD WHERE CNS_LQE = {} ORDER BY CONCEPTO, VALOR", cns_)));
    while (t.next())
      out.push_back(fmt::format("{}/{}/{}/{}/{}/{}/{}", t.CONCEPTO.text(), t.MANUAL_.text(),
                                t.VALOR.value(), t.HORAS.value(), t.DPTO.text(), t.SUC_CIA.text(),
                                t.CLASE_EMP.text()));
    return out;
  }
  const V before_ = {"0010/1/40/0///", "0010//900/0///", "0020//300/0///"};
  // The browse, with "Distrbucion" pressed on the first header and the period window planned.
  ui::ScriptDisplay::Plan& distribute() {
    script().window("KLLD051").press("?BUTTON15").press("?CLOSE");
    return script().window("KLLD029");
  }
  int cns_ = 0;
};

TEST_F(Distribution, NoveltiesOfTheShipmentReplaceTheLinesOfTheirConcepts) {
  set_period("20240601");
  GLO.ENVIO = "01";
  distribute()
      .expect("?GLO:ENVIO", "LX")
      .expect("?GLO:TIPO_NOM", "01")
      .expect("?GLO:ANO", "2024")
      .expect("?GLO:MES", "06")
      .expect("?GLO:PRD", "01")
      .press("?Button7");
  script().window("WNNV:BRWNVN").press("?Close");
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(lines(), (V{"0010/1/50/0/DN/S1/ADM", "0010/1/100/8/DN/S1/ADM", "0020//300/0///",
                        "0030/1/70/2/DN/S1/ADM"}));
  EXPECT_EQ(nro_rel(), "20240601");
  EXPECT_EQ(GLO.ENVIO.text(), "01");
}

TEST_F(Distribution, ACancelledChoiceOrNoNoveltyWritesNothing) {
  set_period("20240601");
  distribute().press("?Close");
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(lines(), before_);

  variable("Lqe:EnvioDistr", "ZZ");
  new_script();
  distribute().expect("?GLO:ENVIO", "ZZ").press("?Button7");
  script().window("WNNV:BRWNVN").press("?Close");
  script().answer("No Grabo distribucion", ui::Ok);
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(lines(), before_);
  EXPECT_EQ(nro_rel(), "20240601");
  ASSERT_EQ(script().messages().size(), 1u);
  EXPECT_EQ(script().messages()[0].request.caption, "Atencion");
  EXPECT_EQ(script().messages()[0].request.icon, ui::Icon::Hand);
}

TEST_F(Distribution, AFailureLeavesTheLinesAsTheyWere) {
  set_period("20240601");
  // The header goes while the period window is open: nothing of the run may stay.
  const int cns = cns_;
  distribute()
      .inspect([cns](ui::Window&) {
        ASSERT_EQ(db::execute(fmt::format("DELETE FROM LQE WHERE CNS = {}", cns)).code, db::kOk);
      })
      .press("?Button7");
  script().window("WNNV:BRWNVN").press("?Close");
  script().stop_answer("", ui::StopChoice::GoOn);
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(script().stops().size(), 1u);
  EXPECT_EQ(lines(), before_);
}

// A deletion that reaches fewer of the concept's lines than the header holds (a rule of the
// database keeps one) writes nothing of the distribution: no line added, the period kept.
TEST_F(Distribution, ADeletionThatMissesALineWritesNothing) {
  set_period("20240601");
  dbtest::KeepOnDelete keep("LQD", "OLD.VALOR = 40");
  distribute().press("?Button7");
  script().window("WNNV:BRWNVN").press("?Close");
  script().stop_answer("El borrado alcanzó 1 de las 2 líneas del concepto 0010",
                       ui::StopChoice::GoOn);
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(lines(), before_);
  EXPECT_EQ(nro_rel(), "20240601");
}

TEST_F(Distribution, WithoutTheNoveltiesBrowseOrAHeaderNothingIsDistributed) {
  set_period("20240601");
  // Not installed: "Grabar" says so and the choice counts as cancelled.
  const proc::Registered* novelties = proc::find_procedure("WNNV:BRWNVN");
  ASSERT_NE(novelties, nullptr);
  const proc::Procedure browse = novelties->fn;
  ASSERT_TRUE(proc::unregister_procedure("WNNV:BRWNVN"));
  distribute().press("?Button7").answer("WNNV:BRWNVN no está disponible", ui::Ok);
  run_browse();
  ASSERT_TRUE(proc::register_procedure("WNNV:BRWNVN", browse));
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(lines(), before_);
  EXPECT_EQ(nro_rel(), "20240601");

  // An empty list: the button does nothing at all.
  ASSERT_EQ(db::execute("DELETE FROM LQE").code, db::kOk);
  new_script();
  script().window("KLLD051").press("?BUTTON15").press("?CLOSE");
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(script().windows().size(), 1u);
  EXPECT_TRUE(script().messages().empty());
  EXPECT_TRUE(script().stops().empty());
}

TEST_F(Distribution, ThePeriodWindowOffersOnlyAnOpenPeriodOfAnExistingPayroll) {
  EMP.clear();
  EMP.EMPLEADO = "E1";
  auto open_on = [](const char* ano, const char* mes, const char* prd) {
    GLO.TIPO_NOM = "01";
    GLO.CLASE_NOM = "01";
    GLO.ANO = ano;
    GLO.MES = mes;
    GLO.PRD = prd;
  };
  int response = 0;
  auto window = [&response] {
    EMP.clear();
    EMP.EMPLEADO = "E1";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    response = KLLD_WINgenNVNLQE();
  };
  auto save_shown = [](bool shown) {
    return [shown](ui::Window& w) { EXPECT_EQ(!w["?Button7"].hidden(), shown); };
  };

  // A closed period is cleared at once; "Salir" answers cancelled.
  open_on("2024", "05", "01");
  script()
      .window("KLLD029")
      .expect("?EMP:APELLIDO", "PEREZ")
      .expect("?GLO:ANO", "")
      .expect("?GLO:MES", "")
      .inspect(save_shown(false))
      .press("?Close");
  run(window);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(response, fw::kRequestCancelled);
  EXPECT_TRUE(GLO.ANO.empty());

  // A year without that period opens the list: cancelled, it changes nothing else; "..."
  // takes the picked period, and "Grabar" opens the novelties once and completes.
  open_on("", "06", "01");
  new_script();
  script()
      .window("KLLD029")
      .inspect(save_shown(false))
      .type("?GLO:ANO", "2024")
      .inspect(save_shown(true))
      .type("?GLO:ANO", "2023")
      .expect("?GLO:MES", "06")
      .inspect(save_shown(true))  // the check did not run again
      .press("?Button7")
      .answer("Seleccione Nomina / Periodo ", ui::Ok)
      .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?GLO:TIPO_NOM"); })
      .press("?CallLookup:2")
      .press("?Button7");
  script().window("NOM:SLCCPR").press("?Close");
  script().window("NOM:SLCCPR").pick("?List", 2).press("?Select");
  script().window("WNNV:BRWNVN").press("?Close");
  run(window);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(response, fw::kRequestCompleted);
  EXPECT_EQ(GLO.ANO.text() + GLO.MES.text() + GLO.PRD.text(), "20240601");
  int novelties = 0;
  for (const auto& w : script().windows()) novelties += w.id == "WNNV:BRWNVN";
  EXPECT_EQ(novelties, 1);
}

}  // namespace
}  // namespace browsetest
