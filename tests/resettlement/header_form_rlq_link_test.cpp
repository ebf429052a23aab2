// The link between a re-settlement and the settlement it revises, written with the header:
// registered with it, refused when it cannot be written, unlinked with the deletion; and the
// settlement chosen on each thread, whatever another window chose meanwhile.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "header_form_rlq_fixture.h"
#include "platform/db/scalar.h"
#include "platform/proc/thread.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

namespace rlqtest {
namespace {

using regtest::dmy;

class HeaderFormRlqLink : public ResettlementTest {
 protected:
  // A deletion through the form, confirmed.
  int delete_header(int cns, const FormKind& kind) {
    script.window(kind.window).press("?OK").answer("borrar este registro", ui::Yes);
    return open(fw::DeleteRecord, cns, kind);
  }
  static int lines_of(int cns) { return count("LQD", "CNS_LQE = " + std::to_string(cns)); }
};

TEST_F(HeaderFormRlqLink, RegisteringLinksTheRevisedSettlementAndDeletingUnlinksOnlyIt) {
  const int revised = closed();
  add_line(revised);
  script.window("KLLD073").press("?OK");
  ASSERT_EQ(resettle(revised), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  const int mine = newest();
  EXPECT_EQ(header(revised).CNS_RELIQ.value(), mine);
  EXPECT_EQ(header(mine).CNS_RELIQ.value(), revised);
  add_line(mine);
  add_line(mine, [](LQDRecord& l) { l.CONCEPTO = "002"; });
  // Another header that names the re-settlement without being the one it revised.
  const int stray = add_header([&](LQERecord& h) {
    h.EMPLEADO = "E1";
    h.CNS_RELIQ = mine;
  });

  EXPECT_EQ(delete_header(mine, kAutomatic), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(header(mine).CNS.value(), 0);
  EXPECT_EQ(lines_of(mine), 0);     // its lines went with it
  EXPECT_EQ(lines_of(revised), 1);  // the revised settlement's stay
  EXPECT_EQ(header(revised).CNS_RELIQ.value(), 0);
  EXPECT_EQ(header(stray).CNS_RELIQ.value(), mine);
}

TEST_F(HeaderFormRlqLink, AManualReSettlementLinksNothingAndHoldsItsAutomaticOne) {
  const int revised = closed();
  script.window("KLLD073").press("?OK");
  ASSERT_EQ(resettle(revised), fw::RequestCompleted);
  const int automatic = newest();
  add_line(automatic);
  script.window("KLLD008").press("?OK");
  ASSERT_EQ(resettle(automatic, kManual), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  const int manual = newest();
  add_line(manual);
  EXPECT_EQ(header(manual).INDRELIQ.text(), "2");
  EXPECT_EQ(header(manual).CNS_RELIQ.value(), automatic);
  EXPECT_EQ(header(automatic).CNS_RELIQ.value(), revised);  // unchanged

  // While the manual one points at it, the automatic re-settlement stays whole.
  script.window("KLLD073").press("?OK").answer("reliquidaciones manuales", ui::Ok).press("?Cancel");
  EXPECT_EQ(open(fw::DeleteRecord, automatic), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(messages().back(), "hand|Revise|La reliquidación tiene reliquidaciones manuales");
  EXPECT_EQ(header(automatic).CNS.value(), automatic);
  EXPECT_EQ(lines_of(automatic), 1);
  EXPECT_EQ(header(revised).CNS_RELIQ.value(), automatic);

  // The manual one goes with its lines and changes no other header.
  EXPECT_EQ(delete_header(manual, kManual), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(header(manual).CNS.value(), 0);
  EXPECT_EQ(lines_of(manual), 0);
  EXPECT_EQ(header(automatic).CNS_RELIQ.value(), revised);
  EXPECT_EQ(lines_of(automatic), 1);

  EXPECT_EQ(delete_header(automatic, kAutomatic), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(header(revised).CNS_RELIQ.value(), 0);
}

TEST_F(HeaderFormRlqLink, ALinkThatCannotBeWrittenLeavesNoNewHeader) {
  struct Case {
    const char* name;
    const char* meanwhile;  // what another user does to the revised settlement before "Aceptar"
  };
  const Case cases[] = {
      {"re-settled elsewhere", "UPDATE LQE SET CNS_RELIQ = 999 WHERE CNS = {}"},
      {"reopened", "UPDATE LQE SET ESTADO = ' ' WHERE CNS = {}"},
      {"deleted", "DELETE FROM LQE WHERE CNS = {}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dbtest::empty_tables();
    ResettlementTest::SetUp();
    const int revised = closed();
    std::string statement = c.meanwhile;
    statement.replace(statement.find("{}"), 2, std::to_string(revised));
    const size_t seen = messages().size();
    script.window("KLLD073")
        .inspect([&](ui::Window&) { EXPECT_EQ(db::execute(statement).code, db::kOk); })
        .press("?OK")
        .answer("ya tiene una reliquidación", ui::Ok)
        .inspect([&](ui::Window& w) {
          // The form stays with the copy, still numbered as primed.
          EXPECT_EQ(trimmed(w["?LQE:CNS_RELIQ"].shown()), std::to_string(revised));
        })
        .press("?Cancel");
    EXPECT_EQ(resettle(revised), fw::RequestCancelled);
    ASSERT_TRUE(script.ok()) << script.report();
    const Messages all = messages();
    EXPECT_EQ(Messages(all.begin() + static_cast<long>(seen), all.end()),
              Messages{"hand|Revise|La liquidación ya tiene una reliquidación"});
    EXPECT_EQ(count("LQE", "INDRELIQ = '1'"), 0);
    const LQERecord after = header(revised);
    if (after.CNS.value() != 0) {
      EXPECT_EQ(after.CNS_RELIQ.value(), std::string(c.name) == "reopened" ? 0 : 999);
    }
  }
}

TEST_F(HeaderFormRlqLink, TwoRegistrationsOnTwoThreadsEachPrimeTheirOwnSettlement) {
  const int first = closed();
  const int second = closed([](LQERecord& h) { h.EMPLEADO = "E2"; });
  // The other window registers while this one's form is about to open.
  script.window("KLLD073").expect("?LQE:EMPLEADO", "E2").press("?OK");
  script.window("KLLD073").expect("?LQE:EMPLEADO", "E1").press("?OK");
  int responses[2] = {-1, -1};
  on_thread([&] {
    ASSERT_TRUE(resettlement::choose_revised(first));
    const int other = proc::start([&] {
      ASSERT_TRUE(resettlement::choose_revised(second));
      fw::GlobalRequest = fw::InsertRecord;
      Wnld_frmLqeRlq();
      responses[1] = fw::GlobalResponse;
    });
    ASSERT_TRUE(proc::join(other, std::chrono::seconds(60)));
    EXPECT_EQ(BCKLQE.get().CNS.value(), second);  // the process's copy: the last choice
    fw::GlobalRequest = fw::InsertRecord;
    Wnld_frmLqeRlq();
    responses[0] = fw::GlobalResponse;
  });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(responses[0], fw::RequestCompleted);
  EXPECT_EQ(responses[1], fw::RequestCompleted);
  for (const int revised : {first, second}) {
    const int mine = header(revised).CNS_RELIQ.value();
    ASSERT_NE(mine, 0);
    EXPECT_EQ(header(mine).CNS_RELIQ.value(), revised);
    EXPECT_EQ(header(mine).EMPLEADO.text(), header(revised).EMPLEADO.text());
  }
}

TEST_F(HeaderFormRlqLink, WithoutAChosenSettlementNoFormOpens) {
  // The highlighted settlement was deleted meanwhile: the stop box, and no form.
  script.stop_answer("Registro no encontrado", ui::StopChoice::GoOn);
  EXPECT_EQ(resettle(4711), -1);
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_EQ(script.stops().size(), 1u);
  EXPECT_TRUE(script.windows().empty());

  // A choice serves one insert: the next one needs its own.
  const int revised = closed();
  script.window("KLLD073").press("?Cancel");
  script.answer("No se escogió", ui::Ok);
  int again = -1;
  on_thread([&] {
    ASSERT_TRUE(resettlement::choose_revised(revised));
    fw::GlobalRequest = fw::InsertRecord;
    Wnld_frmLqeRlq();
    fw::GlobalRequest = fw::InsertRecord;
    Klld_frmLqeRlqManual();
    again = fw::GlobalResponse;
  });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(again, fw::RequestCancelled);
  EXPECT_EQ(messages(), Messages{"hand|Revise|No se escogió la liquidación a reliquidar"});
  EXPECT_EQ(script.windows().size(), 1u);
  EXPECT_EQ(count("LQE"), 1);
}

}  // namespace
}  // namespace rlqtest
