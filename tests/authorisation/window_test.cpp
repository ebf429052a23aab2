// The authorisation window as a person drives it: the scope shown, "Aceptar" and "Salir",
// the deferral switch and the deferral the stored policy asks for, the boxes of a refused
// settlement, the run over deferred headers, and the authorisation from the main browse.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "authorisation_fixture.h"
#include "platform/framework/level.h"
#include "platform/ui/window.h"
#include "register/register.h"

namespace {

using authtest::AuthorisationTest;
using authtest::has_line;

class WindowTest : public AuthorisationTest {
 protected:
  // KLQD015 opened from a browse on the header n, over pending (aplaza '0') or deferred ('1')
  // headers; the window's response and the run log it showed.
  int open(ui::ScriptDisplay& script, int32_t n, const char* aplaza = "0",
           std::vector<std::string>* log = nullptr) {
    int response = 0;
    auto shown = desktop(script, [&] {
      load(n);
      GLO.APLAZA = aplaza;
      response = KLQD015("");
    });
    if (log) *log = shown;
    return response;
  }
};

TEST_F(WindowTest, AcceptAuthorisesTheSettlementAndShowsTheLog) {
  ui::ScriptDisplay script;
  script.window("KLLD011")
      .expect("?GLO:EMPLEADOV", "E000001")
      .expect("?GLO:NOMBREV", "APELLIDO NOMBRE")
      .expect("?GLO:APLAZAGEN", "0")
      .choose("?GLO:TIPO_LIQ", "Global")
      .expect("?GLO:EMPLEADOV", "Todos")
      .expect("?GLO:NOMBREV", "los indicados en liquidacion")
      .choose("?GLO:TIPO_LIQ", "Particular")
      .press("?Button2");
  std::vector<std::string> log;
  EXPECT_EQ(open(script, cns(1), "0", &log), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(state(cns(1)), "2");
  EXPECT_EQ(state(cns(2)), "");
  EXPECT_TRUE(has_line(log,
                       "Para el Proceso KLQD015 - Autorizacion de Liquidaciones Definivas "
                       "20.03.2026"))
      << testing::PrintToString(log);
  EXPECT_TRUE(has_line(log, " PROCESOGEN glo:aplazagen 0"));
}

// "Salir" authorises nothing; the variables of the authorisation and of the posting are
// listed, trace switches first.
TEST_F(WindowTest, CloseAuthorisesNothingAndTheVariablesAreListed) {
  for (auto [id, proceso, descripcion] : {std::tuple{"Lqe:Zeta", "KLQD015", "Otra"},
                                          {"Daca:Alfa", "Daca", "Una"},
                                          {"Lqe:DebugAut", "KLQD015", "Traza"},
                                          {"Ldf:Otro", "LDFNW", "De otro proceso"}})
    run(std::string("INSERT INTO VSV (IDVARIABLE, PROCESO, DESCRIPCION, TP_VARIABLE) VALUES ('") +
        id + "', '" + proceso + "', '" + descripcion + "', 'Alfanumerica')");
  ui::ScriptDisplay script;
  std::vector<std::string> names;
  script.window("KLLD011")
      .inspect([&](ui::Window& w) {
        for (const ui::Row& r : w["?LIST2"].state().rows)
          names.push_back(ui::text_of(r.cells[1].value));
      })
      .press("?Close");
  EXPECT_NE(open(script, cns(1)), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  // The settings the window read are among them; another process's are not.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "Lqe:DebugAut");
  EXPECT_TRUE(std::is_sorted(names.begin() + 1, names.end())) << testing::PrintToString(names);
  for (const char* n : {"Daca:Alfa", "Lqe:Zeta", "Lqe:AplicaRet", "DACA:CONTABILIZA"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  EXPECT_EQ(std::find(names.begin(), names.end(), "Ldf:Otro"), names.end());
  EXPECT_EQ(state(cns(1)), "");
  EXPECT_TRUE(script.files_opened().empty());
  EXPECT_TRUE(script.texts_shown().empty());
}

// The deferral switch defers; with "Definitivas siempre aplazadas" it comes ticked, and
// unticking it is refused with the box.
TEST_F(WindowTest, TheDeferralSwitch) {
  ui::ScriptDisplay script;
  script.window("KLLD011").check("?GLO:APLAZAGEN").press("?Button2");
  open(script, cns(1));
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(state(cns(1)), "X");

  user_variable("Lqe:SiemprAplz", "S");
  ui::ScriptDisplay again;
  again.window("KLLD011")
      .expect("?GLO:APLAZAGEN", "1")
      .check("?GLO:APLAZAGEN", false)
      .press("?Button2")
      .answer("Liquidación debe aplazarse primero,", ui::Ok);
  open(again, cns(2));
  ASSERT_TRUE(again.ok()) << again.report();
  EXPECT_EQ(state(cns(2)), "");
  EXPECT_TRUE(again.texts_shown().empty());  // no log was written
}

// A refused settlement is told in a box on the desktop, and in the log that opens.
TEST_F(WindowTest, ANegativeNetIsToldInABox) {
  run("UPDATE LQD SET VALOR = 90000000 WHERE CONCEPTO = '0900'");
  ui::ScriptDisplay script;
  script.window("KLLD011")
      .press("?Button2")
      .answer(" Liquidacion del Empleado E000001 Con valor negativo, no se autroiza VlrNet$",
              ui::Ok);
  std::vector<std::string> log;
  open(script, cns(1), "0", &log);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(state(cns(1)), "");
  EXPECT_TRUE(has_line(log, " FINALIZA PROCESO CON ERROR CONTABILIZA N"));
}

// A settlement authorised under a regime change is told in the notice box.
TEST_F(WindowTest, TheRegimeChangeNotice) {
  concept_variable("9999", "Lqe:AplicaRet", "N");
  ui::ScriptDisplay script;
  script.window("KLLD011")
      .press("?Button2")
      .answer(
          " Se Autorizo Una Liquidacion Para el Empleado E000001 | Por Cambio de Regimen "
          "Motivo de Retiro 01| Debe Complemetar los datos del EmpElado   |",
          ui::Ok);
  open(script, cns(1));
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].request.caption, " Atencion Complemente ");
  EXPECT_EQ(state(cns(1)), "2");
}

// Over deferred headers the run starts at once and the window closes by itself.
TEST_F(WindowTest, DeferredHeadersAreAuthorisedAtOnce) {
  run("UPDATE LQE SET ESTADO = 'X' WHERE CNS = " + std::to_string(cns(1)));
  ui::ScriptDisplay script;
  script.window("KLLD011");
  EXPECT_EQ(open(script, cns(1), "1"), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(state(cns(1)), "2");
}

// A person authorises a computed settlement from the main browse: "Autoriza" opens the
// window on it, "Aceptar" closes it, and it leaves the list of pending settlements.
TEST_F(WindowTest, FromTheMainBrowseTheSettlementLeavesThePendingList) {
  run("INSERT INTO ZDER (USUARIO, APLICACION, PROCEDIMIENTO, A_ADI, A_MOD, A_BOR, A_VERONLY) "
      "VALUES ('ANA', 'KLLD', 'Wnld:BrwLqe', 1, 1, 1, 0)");
  const auto employees = [](ui::Window& w) {
    std::vector<std::string> out;
    const ui::Control& l = w["?LIST"];
    for (int r = 1; r <= l.row_count(); ++r) out.push_back(rt::trim(l.cell_text(r, 1)));
    return out;
  };
  std::vector<std::string> before, after;
  ui::ScriptDisplay script;
  script.window("KLLD051")
      .inspect([&](ui::Window& w) { before = employees(w); })
      .pick("?LIST", 1)
      .press("?BUTTON8")
      .inspect([&](ui::Window& w) { after = employees(w); })
      .press("?CLOSE");
  script.window("KLLD011").expect("?GLO:EMPLEADOV", "E000001").press("?Button2");
  desktop(script, [] { Wnld_BrwLqe(); });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(before, (std::vector<std::string>{"E000001", "E000002", "E000003"}));
  EXPECT_EQ(after, (std::vector<std::string>{"E000002", "E000003"}));
  EXPECT_EQ(state(cns(1)), "2");
}

}  // namespace
