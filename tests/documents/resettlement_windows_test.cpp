// The re-settlement receipt windows as the registers' "Imprime" and the host open them: the
// scope of one settlement ('U') or of a date range, the calendar rule, a cancelled
// classification, and which receipt each button starts. The receipts are stand-ins that
// note the scope they were called with.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "browse_fixture.h"
#include "documents/documents.h"
#include "platform/proc/registry.h"
#include "platform/rt/date.h"
#include "platform/rt/picture.h"
#include "platform/ui/window.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/tables.h"

namespace browsetest {
namespace {

struct Call {
  std::string receipt, fch, tpclasif, estado, filtrado;
  rt::Date from = 0, to = 0;
  size_t criteria = 0;
  int cns = 0;
};
std::mutex mu;
std::vector<Call> calls;

void stand_in(const std::string& receipt) {
  std::lock_guard lock(mu);
  calls.push_back({receipt, GLO.FCH.text(), GLO.TPCLASIF.text(), GLO.LQEESTADO.text(),
                   GLO.FILTRADO.text(), GLO.F_D.get(), GLO.F_H.get(), GLO.QCL.entries().size(),
                   LQE.CNS.value()});
}

std::string shown(rt::Date d) {
  return rt::format(static_cast<double>(d), "@d6.");
}

class ResettlementWindows : public BrowseTest {
 protected:
  void SetUp() override {
    documents::register_resettlement_receipts();
    for (const char* r : {"Klld:RptLqeRlq", "Klld:RptLqeRlqManual", "Klld:RptLqeRlqEsp"}) {
      proc::unregister_procedure(r);
      proc::register_procedure(r, [r](const std::string&) { stand_in(r); });
    }
    BrowseTest::SetUp();
    if (IsSkipped()) return;
    {
      std::lock_guard lock(mu);
      calls.clear();
    }
    for (const char* p : {"Klld:WinRptLqeRlq", "Klld:WinRptLqeRlqManual", "KLLD:WinCla"}) grant(p);
    employee("E1", "PEREZ", "ANA");
    GLO.QCL.free();
    GLO.FILTRADO = "";
    GLO.ORDEN = "";
  }
  void TearDown() override {
    for (const char* r : {"Klld:RptLqeRlq", "Klld:RptLqeRlqManual", "Klld:RptLqeRlqEsp"})
      proc::unregister_procedure(r);
    BrowseTest::TearDown();
  }
  static std::vector<Call> called() {
    std::lock_guard lock(mu);
    return calls;
  }
};

constexpr const char* kAutomatic = "Informes de Reliquidacion Liquidaciones";
constexpr const char* kManual = "Informes de Reliquidacion Manuales";

// From a register: the settlement's retirement date, locked; no classification list and no
// classification window; the state list still chooses; 'U' and the settlement reach the
// receipt.
TEST_F(ResettlementWindows, OneSettlementLocksTheDatesAndAsksNoCriteria) {
  const int cns = header({.employee = "E1", .estado = "1", .indreliq = "1"});
  bool locked = false, hidden = false;
  script()
      .window(kAutomatic)
      .expect("?GLO:F_D", shown(retired_on()))
      .expect("?GLO:F_H", shown(retired_on()))
      .expect("?GLO:LQEESTADO", "Normal")
      .inspect([&](ui::Window& w) {
        locked = w["?GLO:F_D"].disabled() && w["?GLO:F_H"].disabled() &&
                 w["?CALDESDE"].disabled() && w["?CALHASTA"].disabled() &&
                 w["?GLO:FCH"].disabled() && !w["?GLO:LQEESTADO"].disabled();
        hidden = w["?GLO:TPCLASIF"].hidden() && w["?GLO:TPCLASIF:PROMPT"].hidden();
      })
      .choose("?GLO:LQEESTADO", "Todas")
      .press("?ESPECIAL")
      .press("?DETALLADAS")
      .press("?CLOSE");
  GLO.TPCLASIF = "U";
  GLO.FCH = "C";
  GLO.QCL.free();
  run_on_header(cns, [] { Klld_WinRptLqeRlq(); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(locked);
  EXPECT_TRUE(hidden);
  const std::vector<Call> got = called();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].receipt, "Klld:RptLqeRlqEsp");
  EXPECT_EQ(got[1].receipt, "Klld:RptLqeRlq");
  for (const Call& c : got) {
    EXPECT_EQ(c.fch, "R");
    EXPECT_EQ(c.tpclasif, "U");
    EXPECT_EQ(c.estado, "T");
    EXPECT_EQ(c.from, retired_on());
    EXPECT_EQ(c.to, retired_on());
    EXPECT_EQ(c.criteria, 0u);
    EXPECT_EQ(c.filtrado, "");
    EXPECT_EQ(c.cns, cns);
  }
}

// 'U' left by an earlier print with nothing in the buffer: the empty date reaches the
// receipt, which selects nothing.
TEST_F(ResettlementWindows, OneSettlementWithoutABufferPassesTheEmptyDate) {
  script().window(kAutomatic).press("?DETALLADAS").press("?CLOSE");
  GLO.TPCLASIF = "U";
  run([] {
    LQE.clear();
    Klld_WinRptLqeRlq();
  });
  ASSERT_TRUE(script().ok()) << script().report();
  const std::vector<Call> got = called();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].from, 0);
  EXPECT_EQ(got[0].to, 0);
  EXPECT_EQ(got[0].cns, 0);
}

// From the host with 'E': the last thirty days, 'D', the classification window at each
// button; its cancel empties the criteria, says so and runs nothing, and the window stays.
TEST_F(ResettlementWindows, ARangeTurnsEIntoDAndACancelRunsNothing) {
  const rt::Date today = rt::today();
  bool shown_list = false;
  script()
      .window(kManual)
      .expect("?GLO:F_D", shown(today - 30))
      .expect("?GLO:F_H", shown(today))
      .expect("?GLO:TPCLASIF", "Detalle")
      .inspect([&](ui::Window& w) {
        shown_list = !w["?GLO:TPCLASIF"].hidden() && !w["?GLO:F_D"].disabled();
      })
      .press("?DETALLADAS")
      .answer("Proceso No Continuado", ui::Ok)
      .press("?DETALLADAS")
      .press("?CLOSE");
  script().window("Seleccion de Campos de Clasificacion").press("?Cancel");
  script().window("Seleccion de Campos de Clasificacion").press("?Button3");
  script().answer("No Indico Clasificacion", ui::Ok, 0);
  GLO.TPCLASIF = "E";
  run([] { Klld_WinRptLqeRlqManual(); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(shown_list);
  EXPECT_EQ(GLO.TPCLASIF.text(), "D");
  const std::vector<Call> got = called();
  ASSERT_EQ(got.size(), 1u);  // the cancelled one ran nothing
  EXPECT_EQ(got[0].receipt, "Klld:RptLqeRlqManual");
  EXPECT_EQ(got[0].tpclasif, "D");
  EXPECT_EQ(got[0].estado, "N");
  EXPECT_EQ(got[0].from, today - 30);
}

// The start date's calendar moves an end date that is not later; the end date's moves
// nothing else; typed dates are taken as they are.
TEST_F(ResettlementWindows, TheStartCalendarMovesAnEarlierEnd) {
  script()
      .window(kAutomatic)
      .type("?GLO:F_D", "01.03.2024")
      .type("?GLO:F_H", "10.03.2024")
      .press("?CALDESDE")
      .expect("?GLO:F_D", "20.03.2024")
      .expect("?GLO:F_H", "20.03.2024")
      .press("?CALDESDE")
      .expect("?GLO:F_D", "05.03.2024")
      .expect("?GLO:F_H", "20.03.2024")
      .press("?CALHASTA")
      .expect("?GLO:F_H", "02.03.2024")
      .expect("?GLO:F_D", "05.03.2024")
      .press("?CLOSE");
  script().window("O_CALENDAR").press("?DIA20");
  script().window("O_CALENDAR").press("?DIA5");
  script().window("O_CALENDAR").press("?DIA2");
  GLO.TPCLASIF = "D";
  run([] { Klld_WinRptLqeRlq(); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(GLO.F_D.get(), rt::date(3, 5, 2024));
  EXPECT_EQ(GLO.F_H.get(), rt::date(3, 2, 2024));
}

// The manual register's button: the manual receipt for a manual re-settlement and for a
// range, the automatic receipt for an automatic re-settlement.
TEST_F(ResettlementWindows, TheManualButtonChoosesTheReceiptByTheSettlementsKind) {
  const struct {
    const char* indreliq;  // nullptr: a range
    const char* receipt;
  } cases[] = {
      {"2", "Klld:RptLqeRlqManual"},
      {"1", "Klld:RptLqeRlq"},
      {nullptr, "Klld:RptLqeRlqManual"},
  };
  for (const auto& c : cases) {
    new_script();
    {
      std::lock_guard lock(mu);
      calls.clear();
    }
    script().window(kManual).press("?DETALLADAS").press("?CLOSE");
    if (c.indreliq) {
      const int cns = header({.employee = "E1", .indreliq = c.indreliq});
      GLO.TPCLASIF = "U";
      run_on_header(cns, [] { Klld_WinRptLqeRlqManual(); });
    } else {
      script().window("Seleccion de Campos de Clasificacion").press("?Button3");
      script().answer("No Indico Clasificacion", ui::Ok, 0);
      GLO.TPCLASIF = "D";
      run([] { Klld_WinRptLqeRlqManual(); });
    }
    ASSERT_TRUE(script().ok()) << script().report();
    const std::vector<Call> got = called();
    ASSERT_EQ(got.size(), 1u) << (c.indreliq ? c.indreliq : "range");
    EXPECT_EQ(got[0].receipt, c.receipt) << (c.indreliq ? c.indreliq : "range");
  }
}

}  // namespace
}  // namespace browsetest
