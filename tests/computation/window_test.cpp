// The computation window as a user drives it.
#include <string>
#include <vector>

#include "computation_fixture.h"
#include "platform/db/scalar.h"
#include "platform/framework/level.h"
#include "platform/ui/window.h"

namespace {

using comptest::ComputationTest;
using comptest::Line;

class WindowTest : public ComputationTest {
 protected:
  void SetUp() override {
    ComputationTest::SetUp();
    if (IsSkipped()) return;
    employee("E1", rt::date(1, 1, 2023));
  }
  int open(ui::ScriptDisplay& script, int32_t cns) {
    int response = 0;
    desktop(script, [&] {
      load(cns);
      response = PS031d();
    });
    return response;
  }
};

// The scope shows its employees; "Aceptar" computes the header and ends with the box.
TEST_F(WindowTest, AcceptComputesAndSaysTheRunCompleted) {
  const int32_t cns = header({.employee = "E1"});
  ui::ScriptDisplay script;
  script.window("KLLD026")
      .expect("?LOC:EMPLEADO", "E1")
      .expect("?LOC:NOMBRE", "Rojas Ana E1")
      .choose("?GLO:TIPO_LIQ", "Global")
      .expect("?LOC:EMPLEADO", "Todos")
      .expect("?LOC:NOMBRE", "los indicados en liquidacion")
      .choose("?GLO:TIPO_LIQ", "Particular")
      .expect("?LOC:EMPLEADO", "E1")
      .press("?BUTTON2");
  script.answer("Fin Liquidacion ", ui::Ok);
  EXPECT_EQ(open(script, cns), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(script.messages().at(0).request.caption, "Atencion");
  ASSERT_EQ(lines(cns).size(), 1u);
  EXPECT_EQ(lines(cns)[0].concepto, "0100");
  // The bar reaches the end with the run, which leaves the progress at 0 for the next one.
  EXPECT_EQ(script.last_shown("KLLD026", "?GLO:TREG"), "100");
  EXPECT_EQ(GLO.TREG.get(), 0);
  // The log ends with what the run did.
  const auto logs = script.texts_shown();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].text.find(" Liquidaciones calculadas 1 Lineas 1 Errores 0"), std::string::npos)
      << logs[0].text;
}

// A refused run is not reported as finished.
TEST_F(WindowTest, ARefusedRunSaysWhy) {
  const int32_t cns = header({.employee = "E1"});
  ASSERT_EQ(db::execute("DELETE FROM PCE").code, db::kOk);
  ui::ScriptDisplay script;
  script.window("KLLD026").press("?BUTTON2");
  script.answer("Liquidacion no terminada: Parametros de liquidacion no definidos", ui::Ok);
  open(script, cns);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(lines(cns).empty());
}

// A re-settlement is computed alone: the scope cannot change. "Salir" computes nothing.
// The variables of the computation are listed, trace switches first.
TEST_F(WindowTest, ResettlementLocksTheScopeAndTheVariablesAreListed) {
  for (auto [id, proceso, descripcion] : {std::tuple{"Ldf:Zeta", "LDFNW", "Otra"},
                                          {"Ldf:Alfa", "Ps031d", "Una"},
                                          {"Ldf:Debug", "LDFNW", "Traza"},
                                          {"Lqe:Otro", "KLQD015", "De otro proceso"}})
    add(VSV, {{"IDVARIABLE", id},
              {"PROCESO", proceso},
              {"DESCRIPCION", descripcion},
              {"TP_VARIABLE", "Alfanumerica"}});
  const int32_t cns = header({.employee = "E1", .indreliq = "2"});
  ui::ScriptDisplay script;
  script.window("KLLD026")
      .inspect([](ui::Window& w) {
        EXPECT_TRUE(w["?GLO:TIPO_LIQ"].state().disabled);
        std::vector<std::string> names;
        for (const ui::Row& r : w["?LIST1"].state().rows)
          names.push_back(ui::text_of(r.cells[1].value));
        EXPECT_EQ(names, (std::vector<std::string>{"Ldf:Debug", "Ldf:Alfa", "Ldf:Zeta"}));
      })
      .press("?CLOSE");
  EXPECT_NE(open(script, cns), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(GLO.TIPO_LIQ.text(), "Particular");
  EXPECT_TRUE(lines(cns).empty());
}

}  // namespace
