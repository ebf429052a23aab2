// Both forms run from a small browse of headers and their lines, as the settlement browses
// run them: the header form as update procedure 1, the line form as 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/browse.h"
#include "platform/framework/request.h"
#include "platform/framework/window_manager.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "register/register_fixture.h"

namespace regtest {
namespace {

// Narrows the lines to the current header's settlement number. The range on the employee is not
// enough, since one employee can have several settlements. The filter must be set before the base
// class applies it, and it is rebuilt each time because the header may have changed: number 7
// gives "CNS_LQE = 7".
struct Lines : fw::BrowseClass {
  using BrowseClass::BrowseClass;
  void ApplyFilter() override {
    SetFilter("CNS_LQE = " + std::to_string(LQE.CNS.value()));
    BrowseClass::ApplyFilter();
  }
};

// Two linked browses on the global LQE and LQD records, the same records the forms work on.
// Buttons reach a form by number: a browse's AskProcedure must match the number given to
// SetProcedure, 1 for the header form and 2 for the line form.
struct TestBrowse : fw::WindowManager {
  fw::BrowseClass headers{*this, "?LIST", LQE};
  Lines lines{*this, "?LIST:2", LQD};

  TestBrowse() : WindowManager("TBRWLQE", "Liquidaciones de Prueba") {
    ui::Window& w = Window();
    w.add(ui::ControlKind::List, "?LIST");
    w.add(ui::ControlKind::Button, "?INSERT", "&Insertar");
    w.add(ui::ControlKind::Button, "?CHANGE", "&Cambiar");
    w.add(ui::ControlKind::Button, "?DELETE", "&Borrar");
    w.add(ui::ControlKind::List, "?LIST:2");
    w.add(ui::ControlKind::Button, "?INSERT:2", "&Insertar");
    w.add(ui::ControlKind::Button, "?CHANGE:2", "&Cambiar");
    w.add(ui::ControlKind::Button, "?CLOSE", "Salir");
    headers.AddSortOrder(LQE.LQELLAVE1);
    headers.AddField(LQE.EMPLEADO, {.heading = "Empleado", .width = 41, .picture = "@s20"});
    headers.AddField(LQE.F_RETIRO, {.heading = "Fecha de Retiro", .width = 43, .picture = "@d6."});
    headers.InsertControl = "?INSERT";
    headers.ChangeControl = "?CHANGE";
    headers.DeleteControl = "?DELETE";
    headers.AskProcedure = 1;
    lines.AddSortOrder(LQD.LQDLLAVE);
    // Ties the lines to the employee of the header selected in the other browse.
    lines.AddRange(LQD.EMPLEADO, headers, LQE.EMPLEADO);
    lines.AddField(LQD.CONCEPTO, {.heading = "Concepto", .width = 21, .picture = "@s4"});
    lines.AddField(LQD.VALOR, {.heading = "Valor", .width = 51, .picture = "@n-15.2"});
    lines.InsertControl = "?INSERT:2";
    lines.ChangeControl = "?CHANGE:2";
    lines.AskProcedure = 2;
    SetProcedure(1, [] { Wnld_frmLqe(); });
    SetProcedure(2, [] { Wnld_FrmLQD(); });
  }
  // The base class goes first, and a result other than Benign ends the start there. After that the
  // first VSY row is read into its global record.
  fw::Level Init() override {
    if (fw::Level l = WindowManager::Init(); l != fw::Level::Benign) return l;
    CancelControl = "?CLOSE";
    VSY.clear();
    VSY.set();
    VSY.next();
    return fw::Level::Benign;
  }
};

// Reads one column of a list from top to bottom; rows count from 1. Leading blanks are removed
// because a picture can pad the text on the left, and a cell of blanks alone becomes empty.
std::vector<std::string> column(const ui::Window& w, const char* list, int c) {
  std::vector<std::string> out;
  for (int r = 1; r <= w[list].row_count(); ++r) {
    std::string s = w[list].cell_text(r, c);
    s.erase(0, s.find_first_not_of(' '));
    out.push_back(s);
  }
  return out;
}

TEST_F(RegisterTest, BothFormsRunFromABrowse) {
  using V = std::vector<std::string>;
  std::vector<V> seen;
  // Puts employees, retirement dates and line concepts into one flat list, so a single header with
  // a single line reads as three strings and two empty lists as none.
  auto look = [&](ui::Window& w) {
    V v = column(w, "?LIST", 1);
    for (const std::string& s : column(w, "?LIST", 2)) v.push_back(s);
    for (const std::string& s : column(w, "?LIST:2", 1)) v.push_back(s);
    seen.push_back(v);
  };
  script.window("TBRWLQE")
      .press("?INSERT")
      .press("?INSERT:2")
      .inspect(look)
      .press("?CHANGE")
      .inspect(look)
      .press("?DELETE")
      .inspect(look)
      .press("?CLOSE");
  // The header form opens three times, for the insert, the change and the delete, and takes these
  // scripts in that order. The delete also goes through the form and asks for confirmation.
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E1")
      .type("?LQE:F_RETIRO", "30.06.2024")
      .press("?OK");
  script.window("FRMLQD").type("?LQD:CONCEPTO", "002").type("?LQD:VALOR", "20").press("?OK");
  script.window("KLLD052").type("?LQE:F_RETIRO", "10.07.2024").press("?OK");
  script.window("KLLD052").press("?OK").answer("Está seguro", ui::Yes);
  on_thread([] { TestBrowse().Run(); });
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (V{"E1", "30.06.2024", "002"}));
  EXPECT_EQ(seen[1], (V{"E1", "10.07.2024", "002"}));  // the line followed its header
  EXPECT_EQ(seen[2], V{});
  EXPECT_EQ(count("LQE"), 0);
  // No one deletes the line directly: it goes with its header.
  EXPECT_EQ(count("LQD"), 0);
}

}  // namespace
}  // namespace regtest
