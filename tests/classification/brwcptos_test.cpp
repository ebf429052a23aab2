// Wnld:BrwCptos: only concepts with a final-settlement policy, in either order, and the pick.
#include <string>
#include <vector>

#include "classification/classification.h"
#include "classification_fixture.h"
#include "platform/framework/level.h"
#include "platform/framework/request.h"
#include "platform/ui/window.h"

namespace {

using clstest::ClassificationTest;

// Runs the concept window Wnld_BrwCptos under a written script, against three concepts of which
// two have a POL_DEF value. The base fixture adds concept 001 and SetUp the other two; open then
// starts the window with the request under test and hands back its response. A script is filled
// before open plays it, and script.ok() tells afterwards whether it went through.
std::vector<std::string> first_cells(ui::Window& w) {
  std::vector<std::string> out;
  for (const ui::Row& r : w["?Browse:1"].state().rows) out.push_back(ui::text_of(r.cells[0].value));
  return out;
}

class ConceptLookup : public ClassificationTest {
 protected:
  void SetUp() override {
    ClassificationTest::SetUp();
    // A skip in the base SetUp returns only from that method, so it is tested again before the
    // table is touched.
    if (IsSkipped()) return;
    clstest::add_row(CPT, {{"CONCEPTO", "002"}, {"DESCRIPCION", "Anticipo"}});
    clstest::add_row(CPT, {{"CONCEPTO", "003"}, {"DESCRIPCION", "Bono"}, {"POL_DEF", "BON"}});
  }

  int open(ui::ScriptDisplay& script, int request, std::string* picked = nullptr) {
    int response = 0;
    run(script, [&] {
      fw::GlobalRequest = request;
      response = Wnld_BrwCptos();
      // Read on the thread that ran the window, straight after it returns.
      if (picked) *picked = CPT.CONCEPTO.text();
    });
    return response;
  }
};

TEST_F(ConceptLookup, ListsOnlySettledConceptsAndPicksOne) {
  ui::ScriptDisplay script;
  script.window("BRWCPTOS")
      .inspect([](ui::Window& w) {
        EXPECT_EQ(first_cells(w), (std::vector<std::string>{"001", "003"}));
        EXPECT_EQ(w["?Browse:1"].state().format.columns.size(), 10u);
        EXPECT_FALSE(w["?Select:2"].state().hidden);
      })
      .choose("?CurrentTab", 2)
      .inspect([](ui::Window& w) {
        EXPECT_EQ(first_cells(w), (std::vector<std::string>{"003", "001"}));  // Bono, Sueldo
      })
      .type("?CPT:DESCRIPCION", "A")  // the locator skips "Anticipo"
      .inspect([](ui::Window& w) { EXPECT_EQ(w["?Browse:1"].state().selected, 1); })
      .type("?CPT:DESCRIPCION", "S")
      .inspect([](ui::Window& w) { EXPECT_EQ(w["?Browse:1"].state().selected, 2); })
      .press("?Select:2");
  std::string picked;
  EXPECT_EQ(open(script, fw::SelectRecord, &picked), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  // Row 2 by description is Sueldo, hence 001; in the first tab's order row 2 would be 003.
  EXPECT_EQ(picked, "001");
}

TEST_F(ConceptLookup, ViewRequestPicksNothing) {
  ui::ScriptDisplay script;
  script.window("BRWCPTOS")
      .inspect([](ui::Window& w) { EXPECT_TRUE(w["?Select:2"].state().hidden); })
      .press("?Close");
  EXPECT_EQ(open(script, fw::ViewRecord), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
}

}  // namespace
