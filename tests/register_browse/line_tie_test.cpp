// The header form, the browse, the deletion window and the distribution take the same lines
// of a header (its number, employee and retirement date), whatever date picture the suite
// writes its dates with.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "browse_fixture.h"
#include "platform/framework/request.h"
#include "platform/ui/window.h"
#include "register/register.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace browsetest {
namespace {

using V = std::vector<std::string>;

class LineTie : public BrowseTest {
 protected:
  // A header of E1 with two computed lines and one typed by hand (100, 50, 7), and lines that
  // are not its own: E1's on another date (5) and E2's header (1). Returns E1's header.
  int fresh(const char* picture) {
    dbtest::empty_tables();
    BrowseTest::SetUp();
    variable("Sys:FormatFecha", picture);
    employee("E1", "PEREZ", "ANA");
    employee("E2", "GOMEZ", "LUIS");
    concept_row("0010", "Sueldo", "1");
    concept_row("0020", "Prima", "1");
    concept_row("0030", "Bono", "1");
    payroll();
    period("2024", "06", "01", " ");
    novelty("0010", 0, 70, "LX");

    const int cns = header({.employee = "E1"});
    line(cns, "E1", "0010", 100);
    line(cns, "E1", "0020", 50);
    line(cns, "E1", "0030", 7, "1");
    line(cns, "E1", "0010", 5, " ", " ", rt::date(1, 31, 2024));
    line(header({.employee = "E2"}), "E2", "0010", 1);
    LQE.clear();
    LQE.CNS = cns;
    EXPECT_TRUE(LQE.get(LQE.LQELLAVE0));
    LQE.NRO_REL = "20240601";
    EXPECT_TRUE(LQE.put());
    new_script();
    return cns;
  }
  // The values of every line left, in order.
  static std::vector<double> values() {
    std::vector<double> out;
    db::Table<LQDRecord> t;
    EXPECT_TRUE(t.sql("SELECT * FROM LQD"));
    while (t.next()) out.push_back(t.VALOR.value());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(LineTie, FormBrowseDeletionAndDistributionTakeTheSameLinesWhateverTheDatePicture) {
  for (const char* picture : {"@D12", "@D10"}) {
    SCOPED_TRACE(picture);

    fresh(picture);
    V shown;
    script()
        .window("KLLD051")
        .inspect([&](ui::Window& w) { shown = column_of(w, "?LIST:2", 1); })
        .press("?CLOSE");
    run_browse();
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(shown, (V{"0010", "0020", "0030"}));

    int cns = fresh(picture);
    script().window("Borra Liquidación").press("?BUTTON2");
    run_on_header(cns, [] { Wnld_WinBorraLQD(); });
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(values(), (std::vector<double>{1, 5, 7}));  // the computed lines went

    cns = fresh(picture);
    script().window("KLLD052").press("?OK").answer("Está seguro", ui::Yes);
    run_on_header(cns, [] {
      fw::GlobalRequest = fw::kDeleteRecord;
      Wnld_frmLqe();
    });
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(values(), (std::vector<double>{1, 5}));  // every line of the header went

    fresh(picture);
    script().window("KLLD051").press("?BUTTON15").press("?CLOSE");
    script().window("KLLD029").expect("?GLO:PRD", "01").press("?Button7");
    script().window("WNNV:BRWNVN").press("?Close");
    run_browse();
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(values(), (std::vector<double>{1, 5, 7, 50, 70}));  // its 0010 became the novelty
  }
}

}  // namespace
}  // namespace browsetest
