// Select lists, sibling windows, start-up entries and the demo users.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/db/transaction.h"
#include "platform/proc/registry.h"
#include "suite/siblings/demo_security.h"
#include "suite/siblings/modules.h"
#include "suite/siblings/security.h"
#include "suite/siblings/select_list.h"
#include "suite/siblings/sibling_windows.h"
#include "suite/globals.h"
#include "platform/framework/request.h"
#include "suite/tables.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "support/db_fixture.h"

namespace {

// Calls lists and windows by their registered names and checks what they show and leave behind. A
// list takes its starting values from a shared record buffer or the suite's globals, is told
// through fw::GlobalRequest whether to select or view, and answers through fw::GlobalResponse and
// the buffer. Windows are queued in script first and met in that order by the calls that follow.
// Separate tests cover the log of module start-up entries and the rights given to the demo users.
class Siblings : public dbtest::DbTest {
 protected:
  void SetUp() override {
    dbtest::DbTest::SetUp();
    sib::register_all();
  }
  static void employees(int n) {
    for (int i = 1; i <= n; ++i) {
      EMP.clear();
      // The zero padding keeps text order equal to number order, E002 before E010, which the row
      // positions checked below rely on.
      EMP.EMPLEADO = fmt::format("E{:03}", i);
      EMP.APELLIDO = fmt::format("Apellido {}", i);
      ASSERT_TRUE(EMP.add()) << EMP.driver_error();
    }
  }
  // Calls the list by its registered name as the module does.
  int call(const char* name, int request) {
    fw::GlobalRequest = request;
    fw::GlobalResponse = 0;
    EXPECT_TRUE(proc::call(name));
    // The list must take the request and reset it to 0, or the next procedure called would find it
    // still pending.
    EXPECT_EQ(fw::GlobalRequest, 0);
    return fw::GlobalResponse;
  }
  ui::ScriptDisplay script;
};

TEST_F(Siblings, SelectListOpensOnThePrimedRowAndLeavesThePickInTheBuffer) {
  if (IsSkipped()) return;
  employees(20);
  // Three openings are queued for the three calls below. Opened on E005, row 2 is E006; opened on
  // E001, one page down starts at E016, so a page holds fifteen rows; the third is closed without
  // a pick.
  script.window("CO2:SLCEMP")
      .inspect([](ui::Window& w) {
        EXPECT_EQ(w["?List"].cell_text(1, 1), "E005");  // positioned on the primed code
        EXPECT_FALSE(w["?Select"].hidden());
      })
      .pick("?List", 2)
      .press("?Select");
  script.window("CO2:SLCEMP")
      .scroll("?List", ui::EventKind::PageDown)
      .inspect([](ui::Window& w) { EXPECT_EQ(w["?List"].cell_text(1, 1), "E016"); })
      .double_click("?List", 1);
  script.window("CO2:SLCEMP").press("?Close");
  ui::ScopedDisplay on(script);

  EMP.clear();
  EMP.EMPLEADO = "E005";
  EXPECT_EQ(call("CO2:SLCEMP", fw::kSelectRecord), fw::kRequestCompleted);
  EXPECT_EQ(EMP.EMPLEADO.text(), "E006");
  EXPECT_EQ(EMP.APELLIDO.text(), "Apellido 6");

  EMP.clear();
  EMP.EMPLEADO = "E001";
  EMP.APELLIDO = "primed";
  EXPECT_EQ(call("co2:slcemp", fw::kSelectRecord), fw::kRequestCompleted);
  EXPECT_EQ(EMP.EMPLEADO.text(), "E016");  // the first row of the second page

  EMP.clear();
  EMP.EMPLEADO = "E003";
  // No stored surname reads "primed", so finding it afterwards shows that browsing did not leave a
  // row in the buffer.
  EMP.APELLIDO = "primed";
  EXPECT_EQ(call("CO2:SLCEMP", fw::kSelectRecord), fw::kRequestCancelled);
  EXPECT_EQ(EMP.EMPLEADO.text(), "E003");  // the buffer as the caller left it
  EXPECT_EQ(EMP.APELLIDO.text(), "primed");
  ASSERT_TRUE(script.ok()) << script.report();
}

TEST_F(Siblings, ViewRequestOnlyShows) {
  if (IsSkipped()) return;
  employees(2);
  // On a view request a double click selects nothing: the window stays open and still needs its
  // Close.
  script.window("CO2:SLCEMP")
      .inspect([](ui::Window& w) { EXPECT_TRUE(w["?Select"].hidden()); })
      .double_click("?List", 2)
      .press("?Close");
  ui::ScopedDisplay on(script);
  EMP.clear();
  EXPECT_EQ(call("CO2:SLCEMP", fw::kViewRecord), fw::kRequestCancelled);
  EXPECT_TRUE(EMP.EMPLEADO.empty());
  ASSERT_TRUE(script.ok()) << script.report();
}

TEST_F(Siblings, ListFiltersComeFromTheContextAsLiterals) {
  if (IsSkipped()) return;
  for (const char* index : {"Depto", "Ccosto"})
    for (const char* code : {"A", "B"}) {
      DTS.clear();
      DTS.INDICE = index;
      DTS.CODIGO = code;
      ASSERT_TRUE(DTS.add());
    }
  auto& g = suite::glo();
  script.window("QRLC0:BRWDTS")
      .inspect([](ui::Window& w) {
        EXPECT_EQ(w["?List"].row_count(), 2);
        EXPECT_EQ(w["?List"].cell_text(1, 1), "Ccosto");
      })
      .press("?Close");
  script.window("QRLC0:BRWDTS")
      .inspect([](ui::Window& w) { EXPECT_EQ(w["?List"].row_count(), 0); })
      .press("?Close");
  ui::ScopedDisplay on(script);
  DTS.clear();
  g.INDICE = "Ccosto";
  call("QRLC0:BRWDTS", fw::kSelectRecord);
  // Pasted in raw, this value would make the condition true for all four rows. As a literal it is
  // compared whole, matches no INDICE and shows none.
  g.INDICE = "x' OR '1'='1";
  call("QRLC0:BRWDTS", fw::kSelectRecord);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(DTS.records(), 4);
}

TEST_F(Siblings, EveryListAndWindowIsRegisteredAndSaysWhatItIs) {
  if (IsSkipped()) return;
  for (const char* name :
       {"CO2:SLCEMP",         "CO2:SLCCPT",     "CO3:BRWCPT",         "CO3:BRWMTR",
        "QRLC2:BRWFPF_D",     "QRLC2:BRWBCO",   "COMUN:BRWOFI",       "COMUN:BRWREL",
        "COMUN:BRWRSI",       "COMUN:BRWCCF",   "KLCOMUN:SLCSUC",     "WDOC:BRWCTB",
        "WPOL:BRWPLT",        "NOM:SLCNOM",     "NOM:SLCCPR",         "NOM:SLCCPRN",
        "NOM:SLCCPRND",       "NOM:SLCCPR_NOM", "QRLC0:BRWDTX",       "QRLC0:BRWDTS",
        "QRLC0:BRWDTUP",      "WNNV:BRWNVN",    "WLCS:EMPCESPAG",     "KLCS:EMPEBE",
        "WHA:BRWTHY",         "WHA:TREEAYUDA",  "WHA:GENAYUDA",       "WLGEN:ENVIOMODULO",
        "WLGEN:WINNOVEDADES", "NOM:BRWENV",     "KLBC:KLLDGENTRANSF", "KLBC0:KLLDGENTRANSF",
        "KLCSG:BRWBAT"})
    EXPECT_NE(proc::find_procedure(name), nullptr) << name;
  sib::register_all();  // once only: a second call changes nothing

  EMP.clear();
  EMP.EMPLEADO = "E7";
  EMP.APELLIDO = "Rojas";
  EMP.NOMBRE = "Ana";
  script.window("KLCS:EMPEBE").expect("?DETALLE", "Empleado: E7 Rojas Ana").press("?Close");
  script.window("WHA:BRWTHY").expect("?DETALLE", "Procedimiento: Klldm:TreeApp").press("?Close");
  ui::ScopedDisplay on(script);
  EXPECT_TRUE(proc::call("KLCS:EMPEBE"));
  EXPECT_TRUE(proc::call("WHA:BRWTHY", "Klldm:TreeApp"));
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(script.windows().at(0).caption, "Embargos");
}

TEST_F(Siblings, PeriodListsKeepToThePrimedPayroll) {
  if (IsSkipped()) return;
  auto period = [](const char* tipo, const char* prd, const char* kind) {
    CPR.clear();
    CPR.TIPO_NOM = tipo;
    CPR.CLASE_NOM = "01";
    CPR.ANO = "2026";
    CPR.MES = "03";
    CPR.PERIODO = prd;
    CPR.TIPOPERIODO = kind;
    ASSERT_TRUE(CPR.add());
  };
  period("01", "01", "");
  period("01", "02", "D");
  period("02", "01", "");
  script.window("NOM:SLCCPRN").press("?Close");
  script.window("NOM:SLCCPRND").press("?Close");
  ui::ScopedDisplay on(script);
  CPR.clear();
  // Both lists are primed once: closing the first leaves TIPO_NOM and CLASE_NOM in CPR for the
  // second.
  CPR.TIPO_NOM = "01";
  CPR.CLASE_NOM = "01";
  call("NOM:SLCCPRN", fw::kSelectRecord);
  // Of the three periods, two belong to payroll 01. The second list also asks for TIPOPERIODO D,
  // which leaves period 02 alone.
  EXPECT_EQ(script.rows_shown("NOM:SLCCPRN", "?List").size(), 2u);
  call("NOM:SLCCPRND", fw::kSelectRecord);
  auto rows = script.rows_shown("NOM:SLCCPRND", "?List");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][4], "02");
  ASSERT_TRUE(script.ok()) << script.report();
}

TEST(SiblingModules, EntriesAreRecordedInOrder) {
  // The log is shared by the whole process, so entries of earlier tests would spoil the count.
  sib::clear_module_calls();
  // An address made up for comparing only; dereferencing it would be invalid. It shows that the
  // entry records the pointer it is given.
  fw::ErrorClass* errors = reinterpret_cast<fw::ErrorClass*>(0x10);
  KF55_INIT(errors, nullptr);
  KLLQ_INIT(errors, nullptr);
  KNLI_KILL();
  // An unknown module is refused and leaves no entry: three calls are logged, not four.
  EXPECT_FALSE(sib::module_init("NOEXISTE", nullptr, nullptr));
  const auto calls = sib::module_calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].module, "KF55");
  EXPECT_EQ(calls[0].entry, "INIT");
  EXPECT_EQ(calls[0].errors, errors);
  EXPECT_EQ(calls[1].module, "KLLQ");
  EXPECT_EQ(calls[2].module, "KNLI");
  EXPECT_EQ(calls[2].entry, "KILL");
  // KLLQ had its INIT and is found whatever the case of the name; KNLI had just a KILL, which does
  // not make it started.
  EXPECT_TRUE(sib::module_started("kllq"));
  EXPECT_FALSE(sib::module_started("KNLI"));
  EXPECT_EQ(sib::kSiblingModules.size(), 21u);
}

TEST_F(Siblings, DemoUsersHaveTheirRights) {
  if (IsSkipped()) return;
  {
    db::Transaction tx;
    const auto first = sib::load_demo_security();
    EXPECT_GT(first.added, 0);
    EXPECT_EQ(first.present, 0);
    // Loading twice must add nothing the second time: each row added before is now counted as
    // present.
    const auto again = sib::load_demo_security();
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.present, first.added);
    ASSERT_TRUE(tx.commit());
  }
  const auto admin = O_VERIFI("ADMIN", "KLLD", "Wnld:BrwLqe");
  EXPECT_EQ(admin.sum(), 4);
  EXPECT_TRUE(O_VERIFI("ADMIN", "KLLD", "ZEF045").allowed);
  const auto clerk = O_VERIFI("AUXILIAR", "KLLD", "Wnld:frmLqe");
  EXPECT_TRUE(clerk.allowed);
  // The clerk may add and change but not delete; the viewer below has none of the three and the
  // view-only flag instead.
  EXPECT_EQ(clerk.A_ADI + clerk.A_MOD, 2);
  EXPECT_EQ(clerk.A_BOR, 0);
  EXPECT_FALSE(O_VERIFI("AUXILIAR", "KLLD", "ZEF045").allowed);
  const auto viewer = O_VERIFI("CONSULTA", "KLLD", "Wnld:BrwLqe");
  EXPECT_TRUE(viewer.allowed);
  EXPECT_EQ(viewer.A_ADI + viewer.A_MOD + viewer.A_BOR, 0);
  EXPECT_EQ(viewer.A_VERONLY, 1);
  // Looking is not posting or reversing.
  for (const char* run : {"KLQD015", "KLLD:CONTABILIZALQE", "KLLD:DEVDEF"}) {
    EXPECT_FALSE(O_VERIFI("CONSULTA", "KLLD", run).allowed) << run;
    EXPECT_TRUE(O_VERIFI("AUXILIAR", "KLLD", run).allowed) << run;
  }
  // ZAYU is primed with application, module and procedure, then read by its key: the help record
  // of this procedure must exist by now.
  ZAYU.clear();
  ZAYU.APLICACION = "KLLD";
  ZAYU.MODULO = "KLLD";
  ZAYU.PROCEDIMIENTO = "Wnld:BrwLqe";
  EXPECT_TRUE(ZAYU.get(ZAYU.ZAYULLAVE));
}

}  // namespace
