// Rights: every action of the browse and its windows that writes needs its right, however it is
// reached (its button, a list key, an event posted some other way, a direct call); the button
// of a missing right is off, and the tables stay as they were.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "browse_fixture.h"
#include "platform/db/scalar.h"
#include "platform/framework/request.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "settlement/brwlqe.h"
#include "register/register.h"
#include "suite/tables.h"

namespace browsetest {
namespace {

struct Profile {
  const char* name;
  int adi, mod, bor, ver;
};
constexpr Profile kViewOnly{"solo consulta", 0, 0, 0, 1};
constexpr Profile kNoDelete{"sin borrar", 1, 1, 0, 1};
constexpr Profile kNone{"sin derechos", 0, 0, 0, 0};

// A browse button and the rights its action needs; list buttons follow the list conventions.
struct Action {
  const char* control;
  bool adi, mod, bor;
  bool list = false;
  bool lacks(const Profile& p) const {
    return (adi && !p.adi) || (mod && !p.mod) || (bor && !p.bor);
  }
};
constexpr Action kActions[] = {
    {"?BUTTON7", false, true, false},        {"?BUTTON8", false, true, false},
    {"?BUTTON14", false, false, true},       {"?BUTTON15", true, true, true},
    {"?INSERT", true, false, false, true},   {"?CHANGE", false, true, false, true},
    {"?DELETE", false, false, true, true},   {"?INSERT:2", true, false, false, true},
    {"?CHANGE:2", false, true, false, true}, {"?DELETE:2", false, false, true, true},
};

class Rights : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    if (IsSkipped()) return;
    employee("E1", "PEREZ", "ANA");
    concept_row("0010", "SUELDO", "D");
    cns_ = header({.employee = "E1"});
    line(cns_, "E1", "0010", 100);
    line(cns_, "E1", "0020", 50, "1");
    NVN.clear();
    NVN.EMPLEADO = "E1";
    NVN.CONCEPTO = "0010";
    NVN.VALOR = 9;
    NVN.ENVIO = "LX";
    ASSERT_TRUE(NVN.add()) << NVN.driver_error();
  }
  void as(const Profile& p) {
    ASSERT_EQ(db::execute(fmt::format("UPDATE ZDER SET A_ADI = {}, A_MOD = {}, A_BOR = {}, "
                                      "A_VERONLY = {} WHERE USUARIO = 'ANA'",
                                      p.adi, p.mod, p.bor, p.ver))
                  .code,
              db::kOk);
  }
  // Every row of the settlement tables, as text.
  static std::string tables() {
    std::string out;
    db::Table<LQERecord> e;
    EXPECT_TRUE(e.sql("SELECT * FROM LQE ORDER BY CNS"));
    while (e.next())
      out += fmt::format("E {} {} '{}' '{}' {}\n", e.CNS.value(), e.EMPLEADO.text(),
                         e.ESTADO.text(), e.NRO_REL.text(), e.F_RETIRO.value());
    db::Table<LQDRecord> d;
    EXPECT_TRUE(d.sql("SELECT * FROM LQD ORDER BY CNS"));
    while (d.next())
      out += fmt::format("D {} {} {} {} '{}'\n", d.CNS.value(), d.CNS_LQE.value(),
                         d.CONCEPTO.text(), d.VALOR.value(), d.MANUAL_.text());
    return out;
  }
  int cns_ = 0;
};

TEST_F(Rights, ActionsByProfileWriteNothingWithoutTheirRight) {
  for (const Profile& p : {kViewOnly, kNoDelete, kNone}) {
    SCOPED_TRACE(p.name);
    as(p);
    const std::string before = tables();
    for (const Action& a : kActions) {
      if (!a.lacks(p)) continue;
      SCOPED_TRACE(a.control);
      new_script();
      // Whatever opens or asks is answered the cautious way; a refusal is acknowledged.
      script().answer("No tiene permiso", ui::Ok, 0);
      script()
          .window("KLLD051")
          .inspect([&](ui::Window& w) {
            // With no right at all the update buttons stay and every form opens for viewing.
            if (!a.list || p.adi + p.mod + p.bor + p.ver > 0)
              EXPECT_TRUE(w[a.control].disabled() || w[a.control].hidden());
            // Reached another way than its button: the action still needs its right.
            w.post(ui::EventKind::Accepted, a.control);
          })
          .key(ui::key::Delete, "?LIST")
          .key(ui::key::Delete, "?LIST:2")
          .key(ui::key::Insert, "?LIST:2")
          .double_click("?LIST", 1)
          .double_click("?LIST:2", 1)
          .press("?CLOSE");
      run_browse();
      EXPECT_EQ(tables(), before);
    }
  }
}

// The windows that write, called straight, as another procedure or a key would reach them.
TEST_F(Rights, DirectCallsWriteNothingForTheViewOnlyProfile) {
  as(kViewOnly);
  const std::string before = tables();
  for (const char* scope : {"Particular", "Global"}) {
    SCOPED_TRACE(scope);
    new_script();
    script().answer("No tiene permiso para borrar", ui::Ok);
    script()
        .window("Borra Liquidación")
        .choose("?GLO:TIPO_LIQ", scope)
        .check("?LOC:BORRAENC")
        .inspect([](ui::Window& w) {
          EXPECT_TRUE(w["?BUTTON2"].disabled());
          w.post(ui::EventKind::Accepted, "?BUTTON2");
        })
        .press("?CLOSE");
    run_on_header(cns_, [] { Wnld_WinBorraLQD(); });
    ASSERT_TRUE(script().ok()) << script().report();
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(tables(), before);
  }

  // The header form asked to delete opens for viewing: its OK deletes nothing.
  new_script();
  script().answer("", ui::Yes, 0);
  script().window("KLLD052").press("?CANCEL");
  run_on_header(cns_, [] {
    fw::GlobalRequest = fw::kDeleteRecord;
    Wnld_frmLqe();
  });
  EXPECT_EQ(tables(), before);

  new_script();
  script().answer("No tiene permiso para distribuir", ui::Ok);
  bool wrote = true;
  run_on_header(cns_, [&] {
    zef55::Rights view;
    view.allowed = true;
    view.A_VERONLY = 1;
    wrote = register_::distribute_novelties(view);
  });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_FALSE(wrote);
  EXPECT_EQ(tables(), before);
}

}  // namespace
}  // namespace browsetest
