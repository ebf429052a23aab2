// klld:FrmQTRC: a typed code looked up in the table of its kind of index, the list of that
// table, the code stored in capitals, and nothing stored from a cancel or an unchecked code.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "classification/classification.h"
#include "platform/framework/level.h"
#include "platform/framework/request.h"
#include "platform/proc/thread.h"
#include "platform/ui/message.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "suite/globals.h"
#include "suite/siblings/sibling_windows.h"
#include "suite/tables.h"
#include "support/db_fixture.h"

namespace {

struct KindCase {
  const char* index;
  int per_company;
  const char* found;    // typed in small letters: found without a list
  const char* missing;  // its list opens
  const char* list;     // the kind's select list; blank: none
  bool button = true;   // "..." opens the list
};

class FrmQtrc : public dbtest::DbTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    ZEF.USUARIO = "ANA";
    ZEF.APLICACION = "KLLD";
    GLO.CIA_TRC = "SC1";
    sib::register_all();
    db::Table<ZUSURecord> u;
    u.USUARIO = "ANA";
    ASSERT_TRUE(u.add());
    db::Table<ZDERRecord> r;
    r.USUARIO = "ANA";
    r.APLICACION = "KLLD";
    r.PROCEDIMIENTO = "klld:FrmQTRC";
    r.A_ADI = r.A_MOD = r.A_BOR = 1;
    ASSERT_TRUE(r.add());
    auto add = [](db::TableAccess& t,
                  std::initializer_list<std::pair<const char*, const char*>> v) {
      t.buffer().clear();
      for (auto [f, x] : v) t.buffer().field(f)->set_text(x);
      ASSERT_TRUE(t.add()) << t.driver_error();
    };
    add(OFI, {{"OFICIO", "OF1"}, {"DESCRIPCION", "Operario"}});
    add(BCO, {{"BANCO", "07"}});
    add(REL, {{"REL_LABORAL", "ORD"}});
    add(SUC, {{"SUCURSAL", "AMA1"}});
    add(FPF, {{"FORMAPAGO", "BAN"}});
    add(CCF, {{"CDG_CCF", "F1"}});
    add(DTS, {{"INDICE", "Depto"}, {"CODIGO", "D10"}, {"DESCRIPCION", "Ventas"}});
    add(DTX, {{"INDICE", "Ccosto"}, {"CODIGO", "C20"}, {"COMPANIA", "SC1"}});
    add(DTX, {{"INDICE", "Ccosto"}, {"CODIGO", "C30"}, {"COMPANIA", "SC2"}});
  }

  // Runs the window on the one entry of a list; returns the response and the entry after.
  int edit(ui::ScriptDisplay& script, QtrcEntry& entry) {
    q::Queue<QtrcEntry> list;
    list.buf = QtrcEntry{};
    list.buf.INDICE = GetParam().index;
    list.buf.IND_CIA = static_cast<uint8_t>(GetParam().per_company);
    list.buf.CODIGO = "OLD";
    list.add();
    int response = 0;
    ui::ScopedDisplay on(script);
    const int t = proc::start([&] {
      list.get(1);
      response = klld_FrmQTRC(list);
    });
    EXPECT_TRUE(proc::join(t, std::chrono::seconds(30)));
    list.get(1);
    entry = list.buf;
    return response;
  }
};

TEST_P(FrmQtrc, LooksTheCodeUpInTheTableOfItsKind) {
  const KindCase& c = GetParam();
  const bool checked = *c.list != '\0';
  QtrcEntry e;
  {
    ui::ScriptDisplay script;
    script.window("FRMQTRC")
        .expect("?QTRC:INDICE", c.index)
        .type("?QTRC:CODIGO", c.found)
        .press("?BUTTON2");
    EXPECT_EQ(edit(script, e), fw::RequestCompleted);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(e.CODIGO, rt::upper(c.found));  // stored in capitals
    EXPECT_EQ(script.windows().size(), 1u);   // no list
  }
  {
    // A code the table does not hold opens its list; it is never stored unchecked, and a
    // cancelled window stores nothing. Another kind takes any code as typed.
    ui::ScriptDisplay script;
    auto& plan = script.window("FRMQTRC").type("?QTRC:CODIGO", c.missing);
    if (checked) {
      script.window(c.list).press("?Close");
      plan.inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?QTRC:CODIGO"); })
          .press("?BUTTON2")
          .answer("no existe para el Indice", ui::Ok);
    }
    plan.press("?CANCEL");
    EXPECT_EQ(edit(script, e), fw::RequestCancelled);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(e.CODIGO, "OLD");
  }
  {
    // "..." opens the kind's list (a bank and any other kind have none); a pick is the code.
    ui::ScriptDisplay script;
    script.window("FRMQTRC").press("?BUTTON3").press("?BUTTON2");
    if (c.button) script.window(c.list).press("?Select");
    EXPECT_EQ(edit(script, e), fw::RequestCompleted);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(e.CODIGO, c.button ? rt::upper(c.found) : std::string("OLD"));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrmQtrc,
                         ::testing::Values(KindCase{"Oficio", 0, "of1", "ZZ", "COMUN:BRWOFI"},
                                           KindCase{"BANCO", 0, "07", "99", "QRLC2:BRWBCO", false},
                                           KindCase{"RelLaboral", 0, "ord", "XX", "COMUN:BRWREL"},
                                           KindCase{"Sucursal AMA", 0, "ama1", "X",
                                                    "KLCOMUN:SLCSUC"},
                                           KindCase{"Forma Pago", 0, "ban", "X", "QRLC2:BRWFPF_D"},
                                           KindCase{"Caja", 0, "f1", "X", "COMUN:BRWCCF"},
                                           KindCase{"Depto", 0, "d10", "D99", "QRLC0:BRWDTS"},
                                           // Per company: C30 is a code of another company.
                                           KindCase{"Ccosto", 1, "c20", "C30", "QRLC0:BRWDTX"},
                                           KindCase{"Zona", 0, "z1", "Z2", "", false}),
                         [](const auto& info) {
                           std::string n = info.param.index;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

}  // namespace
