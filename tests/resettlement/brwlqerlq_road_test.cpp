// The road of an automatic re-settlement through its register: registered from a closed
// settlement (the link both ways), computed, authorised and deleted with its deletion window
// (the link undone); the warnings after the header form; and the deletion window, which
// unlinks only the settlement revised and keeps a re-settlement that manual ones point at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brwlqerlq_fixture.h"
#include "platform/db/scalar.h"
#include "platform/ui/window.h"
#include "register/register.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/statements.h"
#include "support/user_settings.h"

namespace rlqbrowse {
namespace {

using browsetest::action_calls;
using browsetest::retired_on;
using testsupport::exec;
using testsupport::variable;

constexpr int kCnsColumn = 24;
constexpr int kReliqColumn = 25;

class RlqRoad : public RlqTest {
 protected:
  void SetUp() override {
    RlqTest::SetUp();
    if (IsSkipped()) return;
    payroll();
  }
  static int link_of(int cns) {
    return static_cast<int>(
        db::scalar_number("SELECT CNS_RELIQ FROM LQE WHERE CNS = " + std::to_string(cns)));
  }
  // The deletion window with its headers.
  void delete_with_headers() {
    script().window("WINBORRALQD").check("?LOC:BORRAENC").press("?BUTTON2");
  }
};

TEST_F(RlqRoad, RegisterComputeAuthoriseDeleteAndTheLinkFollows) {
  const int revised = header({.employee = "E1", .estado = "2"});
  int made = 0;
  V after_register, links, after_delete;
  bool insert_on_revised = false, insert_after = false;
  std::string total;
  script()
      .window("KLLD069")
      .pick("?LIST", 1)
      .press("?INSERT")
      .inspect([&](ui::Window& w) {
        made = LQE.CNS.value();
        after_register = column_of(w, "?LIST", kCnsColumn);
        links = column_of(w, "?LIST", kReliqColumn);
      })
      .press("?BUTTON7")
      .inspect([&](ui::Window& w) {
        const std::string t = w["?LOC:VALOR_LIQ"].shown();
        total = t.substr(t.find_first_not_of(' '));
      })
      .press("?BUTTON8")
      .pick("?LIST", 1)
      .inspect([&](ui::Window& w) { insert_on_revised = !w["?INSERT"].disabled(); })
      .pick("?LIST", 2)
      .press("?BUTTON14")
      .inspect([&](ui::Window& w) {
        after_delete = column_of(w, "?LIST", kCnsColumn);
        insert_after = !w["?INSERT"].disabled();
      })
      .press("?CLOSE");
  script().window("KLLD073").press("?OK");
  delete_with_headers();
  run_register(kAutomatic);
  ASSERT_TRUE(script().ok()) << script().report();

  ASSERT_NE(made, revised);
  EXPECT_EQ(after_register, (V{std::to_string(revised), std::to_string(made)}));
  EXPECT_EQ(links, (V{std::to_string(made), std::to_string(revised)}));
  EXPECT_FALSE(insert_on_revised);  // re-settled: print only
  EXPECT_EQ(total, "500.00");       // the computed line
  ASSERT_EQ(action_calls().size(), 2u);
  for (const auto& call : action_calls()) {
    EXPECT_EQ(call.cns, made) << call.name;
    EXPECT_EQ(call.aplaza, "0") << call.name;
  }
  EXPECT_EQ(action_calls()[1].name, "KLQD015");
  EXPECT_EQ(after_delete, V{std::to_string(revised)});
  EXPECT_TRUE(insert_after);  // it may be re-settled again
  EXPECT_EQ(link_of(revised), 0);
  EXPECT_EQ(count("LQE", "CNS = " + std::to_string(made)), 0);
  EXPECT_EQ(count("LQD", "CNS_LQE = " + std::to_string(made)), 0);
}

// After the header form: the posted-period warning with Daca:TpNativa 'G' (the day not after
// the month's last posted period) and the other-settlement warning with Lqe:ValidaOtraLQ 'S'
// (another settlement not closed on another retirement date); the link is made regardless.
TEST_F(RlqRoad, WarningsAfterTheHeaderForm) {
  variable("Daca:TpNativa", "G");
  variable("Cmpbte:Def", "LQ");
  variable("Lqe:ValidaOtraLQ", "S");
  const std::string posted = " Veifique Fecha de liquidacion periodo ya Contabilizado ";
  const std::string other = "El empleado E1 Ya tiene otra Liquidacion ";
  struct Case {
    const char* period;  // of the month's voucher lines; null: none
    bool other_open;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"10", true, {posted, other}},
      {"04", false, {}},
      {nullptr, false, {}},
      {"5", false, {posted}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.period ? c.period : "none") + (c.other_open ? " other" : ""));
    exec("DELETE FROM LQE");
    exec("DELETE FROM MCN");
    const int revised = header({.employee = "E1", .estado = "2"});
    exec("UPDATE LQE SET F_LIQ = " + std::string(pg() ? "DATE '2024-06-05'" : "20240605") +
         " WHERE CNS = " + std::to_string(revised));
    if (c.other_open) header({.employee = "E1", .retired = retired_on() + 30, .estado = "X"});
    if (c.period) {
      MCN.clear();
      MCN.ANO_N = "2024";
      MCN.MES_N = "06";
      MCN.COMPROBANTE = "LQ";
      MCN.DOCTO_REF = "Definitv";
      MCN.PERIODO_N = c.period;
      ASSERT_TRUE(MCN.add()) << MCN.driver_error();
    }
    new_script();
    auto& plan = script().window("KLLD069").pick("?LIST", 1).press("?INSERT");
    for (const std::string& w : c.warnings) plan.answer(w, ui::Ok);
    plan.press("?CLOSE");
    script().window("KLLD073").press("?OK");
    run_register(kAutomatic);
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(message_texts(), c.warnings);
    for (const auto& m : script().messages()) EXPECT_EQ(m.request.caption, " Revise por Favor ");
    EXPECT_NE(link_of(revised), 0);
  }
}

// The deletion window keeps an automatic re-settlement that a manual one points at, and
// deleting one unlinks only the settlement it revised: the manual re-settlements keep their
// pointer. Deleting the manual one changes no other header.
TEST_F(RlqRoad, DeletionUnlinksOnlyTheRevisedSettlement) {
  const int revised = header({.employee = "E1", .estado = "2"});
  const int automatic =
      header({.employee = "E1", .estado = "2", .indreliq = "1", .cns_reliq = revised});
  exec("UPDATE LQE SET ESTADO = ' ' WHERE CNS = " + std::to_string(automatic));
  exec("UPDATE LQE SET CNS_RELIQ = " + std::to_string(automatic) +
       " WHERE CNS = " + std::to_string(revised));
  const int manual = header(
      {.employee = "E1", .retired = retired_on() + 1, .indreliq = "2", .cns_reliq = automatic});
  line(manual, "E1", "0010", 10, " ", " ", retired_on() + 1);

  // Kept while the manual one points at it.
  script().window("KLLD069").pick("?LIST", 2).press("?BUTTON14").press("?CLOSE");
  script()
      .window("WINBORRALQD")
      .check("?LOC:BORRAENC")
      .press("?BUTTON2")
      .answer("La reliquidación tiene reliquidaciones manuales", ui::Ok)
      .press("?CLOSE");
  run_register(kAutomatic);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(count("LQE"), 3);
  EXPECT_EQ(link_of(revised), automatic);

  // The manual one goes alone.
  new_script();
  script().window("KLLD006").pick("?LIST", 2).press("?BUTTON14").press("?CLOSE");
  delete_with_headers();
  run_register(kManual);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(count("LQE", "CNS = " + std::to_string(manual)), 0);
  EXPECT_EQ(link_of(revised), automatic);
  EXPECT_EQ(link_of(automatic), revised);

  // A manual re-settlement of another automatic one keeps its pointer when the automatic one
  // it does not point at goes; the revised settlement is unlinked.
  const int manual2 =
      header({.employee = "E1", .retired = retired_on() + 2, .indreliq = "2", .cns_reliq = 999});
  new_script();
  script().window("KLLD069").pick("?LIST", 2).press("?BUTTON14").press("?CLOSE");
  delete_with_headers();
  run_register(kAutomatic);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(count("LQE", "CNS = " + std::to_string(automatic)), 0);
  EXPECT_EQ(link_of(revised), 0);
  EXPECT_EQ(link_of(manual2), 999);
}

// A Global deletion with the headers, from a pending settlement: an automatic re-settlement
// that a pending manual one points at stays (the manual one goes), another goes and unlinks only
// its revised settlement.
TEST_F(RlqRoad, GlobalDeletionKeepsWhatManualReSettlementsPointAt) {
  const int pending = header({.employee = "E1", .retired = retired_on() + 10});
  auto automatic_of = [&](int day) {
    const int revised = header({.employee = "E1", .retired = retired_on() + day, .estado = "2"});
    const int automatic = header(
        {.employee = "E1", .retired = retired_on() + day, .indreliq = "1", .cns_reliq = revised});
    exec("UPDATE LQE SET CNS_RELIQ = " + std::to_string(automatic) +
         " WHERE CNS = " + std::to_string(revised));
    return std::pair{revised, automatic};
  };
  const auto [kept_revised, kept] = automatic_of(1);
  const auto [gone_revised, gone] = automatic_of(2);
  const int manual =
      header({.employee = "E1", .retired = retired_on() + 3, .indreliq = "2", .cns_reliq = kept});
  script()
      .window("Borra Liquidación")
      .choose("?GLO:TIPO_LIQ", "Global")
      .check("?LOC:BORRAENC")
      .press("?BUTTON2")
      .answer("de 4 liquidaciones pendientes", ui::Yes)
      .answer("1 de las 4 liquidaciones ya no estaban pendientes", ui::Ok);
  run_on_header(pending, [] { Wnld_WinBorraLQD(); });
  ASSERT_TRUE(script().ok()) << script().report();
  for (int h : {pending, manual, gone})
    EXPECT_EQ(count("LQE", "CNS = " + std::to_string(h)), 0) << h;
  EXPECT_EQ(count("LQE", "CNS = " + std::to_string(kept)), 1);
  EXPECT_EQ(link_of(kept_revised), kept);
  EXPECT_EQ(link_of(gone_revised), 0);
}

}  // namespace
}  // namespace rlqbrowse
