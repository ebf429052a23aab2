// Klld:RelPago through the script display: what each grouping shows, the payment form and
// bank bound look-ups (a code that names nothing stays a literal), and which relation each
// confirmation runs with which globals.
#include <gtest/gtest.h>

#include "classification/classification.h"
#include "payments/payments.h"
#include "platform/rt/text.h"
#include "platform/ui/window.h"
#include "relation_fixture.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace paytest {
namespace {

class RelPago : public RelationTest {
 protected:
  void SetUp() override {
    RelationTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it is checked again before any
    // row is inserted.
    if (IsSkipped()) return;
    GLO.ESTADOLQE = "Autorizadas";
    bank("07", "BANCO SIETE");
    bank("09", "BANCO NUEVE");
    payment_form("TR", "Transferencia");
  }
  // The windows must be scripted before this call, since the procedure runs through the script
  // from start to end here.
  void open() {
    run([] { Klld_RelPago(); });
    ASSERT_TRUE(script().ok()) << script().report();
  }
  // Which of the window's controls show.
  static std::vector<std::string> visible(ui::Window& w) {
    // The result follows the order of this list, not the layout of the window, so expected values
    // must be written in the same order.
    std::vector<std::string> out;
    for (const char* c : {"?GLO:ESTADOLQE", "?GLO:FORMAPAGO", "?LOC:TBANCO", "?GLO:CLA_REL",
                          "?GLO:TOMA_SUC", "?GLO:DESDE", "?GLO:HASTA", "?CLOSE", "?OK"})
      if (!w[c].hidden()) out.push_back(c);
    return out;
  }
};

using V = std::vector<std::string>;

// A chosen criterion of GLO:QCL with the bounds A to Z.
void criterion(const char* label, const char* column) {
  // e refers to the queue's own buffer, so filling it prepares what add() stores. Assigning a
  // fresh entry first drops values left there by an earlier row.
  suite::QclEntry& e = GLO.QCL.buf;
  e = suite::QclEntry{};
  e.CNS = e.CNS1 = 1;
  e.CLASIFICA = label;
  e.CLA2 = rt::left(label, 20);
  e.DESDE = "A";
  e.HASTA = "Z";
  e.CAMPO = column;
  GLO.QCL.add();
}

TEST_F(RelPago, TheGroupingDecidesWhatShows) {
  // Filled by the inspect steps while the window is open and compared after open() returns. The
  // lambdas hold references, so these must outlive the run.
  V defined, bank_open, one_bound, both_bounds;
  bool list_disabled = false, list_enabled_again = false;
  std::string grouping_after;
  script()
      .window("Relaciones de Pago")
      .expect("?GLO:CLA_REL", "Definida")
      .inspect([&](ui::Window& w) { defined = visible(w); })
      .choose("?GLO:CLA_REL", "Banco")
      .inspect([&](ui::Window& w) { bank_open = visible(w); })
      .type("?GLO:DESDE", "07")
      .type("?GLO:HASTA", "")
      .inspect([&](ui::Window& w) { one_bound = visible(w); })
      .type("?GLO:HASTA", "09")
      .inspect([&](ui::Window& w) { both_bounds = visible(w); })
      .check("?LOC:TBANCO")
      .inspect([&](ui::Window& w) { list_disabled = w["?GLO:CLA_REL"].disabled(); })
      .check("?LOC:TBANCO", false)
      .inspect([&](ui::Window& w) {
        list_enabled_again = !w["?GLO:CLA_REL"].disabled();
        grouping_after = GLO.CLA_REL.text();
      })
      .press("?CLOSE");
  open();
  // The payment form stays in sight with "Definida": the relation by break filters by it.
  EXPECT_EQ(defined, (V{"?GLO:ESTADOLQE", "?GLO:FORMAPAGO", "?GLO:CLA_REL", "?CLOSE", "?OK"}));
  // ?OK is missing from this set: with "Banco" it shows only once both bounds are filled. The
  // script empties ?GLO:HASTA on purpose, because a bank typed in ?GLO:DESDE alone can also serve
  // as the upper bound, as the next test expects.
  const V bank_controls{"?GLO:ESTADOLQE", "?GLO:FORMAPAGO", "?LOC:TBANCO", "?GLO:CLA_REL",
                        "?GLO:TOMA_SUC",  "?GLO:DESDE",     "?GLO:HASTA",  "?CLOSE"};
  EXPECT_EQ(bank_open, bank_controls);
  EXPECT_EQ(one_bound, bank_controls);
  V with_ok = bank_controls;
  with_ok.push_back("?OK");
  EXPECT_EQ(both_bounds, with_ok);
  EXPECT_TRUE(list_disabled);
  EXPECT_TRUE(list_enabled_again);
  EXPECT_EQ(grouping_after, "Banco");
}

TEST_F(RelPago, EachConfirmationRunsItsRelation) {
  GLO.FORMAPAGO = "TR";
  script()
      .window("Relaciones de Pago")
      .press("?OK")  // Definida: the classification window, left without completing
      .choose("?GLO:CLA_REL", "Banco")
      .type("?GLO:DESDE", "07")
      .press("?OK")
      .check("?LOC:TBANCO")
      .press("?OK")
      .press("?CLOSE");
  // Answers the window that the first ?OK opens; the two later confirmations group by bank and do
  // not need it.
  script().window("Seleccion de Campos de Clasificacion").press("?Cancel");
  // Leaves a criterion and an old filter behind, so that the zero criteria and empty filter
  // expected in the first call prove that cancelling clears both.
  criterion("Depto", "LQD:DPTO");
  GLO.FILTRADO = "viejo";
  open();
  const auto calls = relation_calls();
  ASSERT_EQ(calls.size(), 3u);
  // The calls come in the order of the three ?OK presses: "Definida", then "Banco", then "Banco"
  // with ?LOC:TBANCO checked.
  EXPECT_EQ(calls[0].name, "KLLD:RelPagLiqDef");
  EXPECT_EQ(calls[0].criteria, 0);  // cancelled: no criteria, and it still runs
  EXPECT_EQ(calls[0].filtrado, "");
  EXPECT_EQ(calls[0].formapago, "TR");
  EXPECT_EQ(calls[1].name, "KLLD:RelPagLiqDefBan");
  EXPECT_EQ(calls[1].desde, "07");
  EXPECT_EQ(calls[1].hasta, "07");  // one typed bank is a range of one
  EXPECT_EQ(calls[2].name, "KLLD:RelPagLiqDefTBan");
}

TEST_F(RelPago, TheClassificationBecomesTheConditionJoinedWithAnd) {
  // The criteria as an earlier report left them: department and cost centre chosen.
  script().window("Seleccion de Campos de Clasificacion").press("?Cancel");
  // The loop below needs the criteria rows that this run leaves in GLO:QCL.
  run([] { KLLD_WinCla(); });
  // Rows count from 1, and get() ends the loop when it finds no row at i. Each hit loads the row
  // into the buffer, where it is changed and then written back with put().
  for (int i = 1; GLO.QCL.get(i); ++i) {
    const std::string label = rt::clip(GLO.QCL.buf.CLASIFICA);
    if (label != "Depto" && label != "Ccosto") continue;
    // Numbers the chosen criteria: department first, cost centre second.
    GLO.QCL.buf.CNS = GLO.QCL.buf.CNS1 = label == "Depto" ? 1 : 2;
    GLO.QCL.buf.DESDE = "A";
    GLO.QCL.buf.HASTA = "Z";
    GLO.QCL.put();
  }
  // Starts a new script, as the first one was used up by the direct run of the classification
  // window.
  new_script();
  script().window("Relaciones de Pago").press("?OK").press("?CLOSE");
  script().window("Seleccion de Campos de Clasificacion").press("?Button3");
  open();
  const auto calls = relation_calls();
  ASSERT_EQ(calls.size(), 1u);
  // The search is case-sensitive, so this and the next check together require the joining word in
  // capitals.
  EXPECT_NE(calls[0].filtrado.find(" AND "), std::string::npos) << calls[0].filtrado;
  EXPECT_EQ(calls[0].filtrado.find(" And "), std::string::npos) << calls[0].filtrado;
  EXPECT_NE(calls[0].filtrado.find("LQD.DPTO >= 'A'"), std::string::npos) << calls[0].filtrado;
  EXPECT_NE(calls[0].orden.find("LQD.DPTO"), std::string::npos) << calls[0].orden;
  EXPECT_NE(calls[0].orden.find("LQD.CCOSTO"), std::string::npos) << calls[0].orden;
}

// Each case types a code that no row has. Closing the list must keep the typed text, quote
// included, while picking its first row must replace it: "AA" becomes "TR" and "00" becomes "07".
TEST_F(RelPago, CodesThatNameNothingOpenTheirListAndStayWhenNothingIsPicked) {
  const struct {
    const char* control;
    const char* typed;
    const char* list;
    bool pick;
    const char* kept;
  } cases[] = {
      {"?GLO:FORMAPAGO", "T'R", "Formas de Pago", false, "T'R"},
      {"?GLO:FORMAPAGO", "AA", "Formas de Pago", true, "TR"},
      {"?GLO:DESDE", "0'7", "Bancos", false, "0'7"},
      {"?GLO:DESDE", "00", "Bancos", true, "07"},
  };
  for (const auto& c : cases) {
    new_script();
    auto& plan = script().window("Relaciones de Pago").choose("?GLO:CLA_REL", "Banco");
    plan.type(c.control, c.typed).press("?CLOSE");
    auto& list = script().window(c.list);
    if (c.pick)
      list.pick("?List", 1).press("?Select");
    else
      list.close();
    open();
    // The control name is wrapped in a std::string so that == compares the text and not two
    // pointers.
    const std::string got =
        std::string(c.control) == "?GLO:FORMAPAGO" ? GLO.FORMAPAGO.text() : GLO.DESDE.text();
    EXPECT_EQ(got, c.kept) << c.typed;
    // Keeps a payment form kept or picked in this case from reaching the next one.
    GLO.FORMAPAGO.clear();
  }
}

TEST_F(RelPago, WithTheBranchSwitchAPickedBankCarriesThePickedBranch) {
  // Two branches of the same bank, so that picking the second row tells S2 apart from a default to
  // the first.
  for (auto [bank_code, branch_code] : {std::pair{"07", "S1"}, std::pair{"07", "S2"}}) {
    BCU.clear();
    BCU.BANCO = bank_code;
    BCU.SUCURSAL = branch_code;
    BCU.DESCRIPCION = "Oficina";
    ASSERT_TRUE(BCU.add()) << BCU.driver_error();
  }
  // The bound holds the bank padded to four characters and then the branch: "07" and "S2" give "07
  // S2". Without a picked branch it is the bank alone.
  const struct {
    bool branch_switch;
    bool pick_branch;
    const char* bound;
  } cases[] = {{true, true, "07  S2"}, {true, false, "07"}, {false, false, "07"}};
  for (const auto& c : cases) {
    new_script();
    GLO.TOMA_SUC = c.branch_switch;
    script()
        .window("Relaciones de Pago")
        .choose("?GLO:CLA_REL", "Banco")
        .press("?BUTTON2")
        .press("?CLOSE");
    script().window("Bancos").pick("?List", 1).press("?Select");
    // The branch list is scripted only with the switch on; with it off, the picked bank is the
    // whole answer.
    if (c.branch_switch) {
      auto& branches = script().window("Sucursales Bancarias");
      if (c.pick_branch)
        branches.pick("?List", 2).press("?Select");
      else
        branches.close();
    }
    open();
    // One pick sets both bounds. The loop does not reset them between cases, so "07  S2" from the
    // first case must be overwritten by "07" in the second.
    EXPECT_EQ(GLO.DESDE.get(), c.bound);
    EXPECT_EQ(GLO.HASTA.get(), c.bound);
  }
}

}  // namespace
}  // namespace paytest
