// The browse of posted settlements and the browse of reversed ones: which headers each lists,
// the lines with their signs, colours and totals, the photo, and the actions they start by
// name on the settlement under the cursor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include <fmt/format.h>

#include "browse_fixture.h"
#include "frame/frame.h"
#include "platform/proc/registry.h"
#include "platform/ui/window.h"
#include "reversal/reversal.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace browsetest {
namespace {

using V = std::vector<std::string>;

struct Call {
  std::string name, arg, aplaza, codestado;
  int cns;
};
std::mutex mu;
std::vector<Call> calls;

// The reversal run window of a later step: here it reverses the settlement it was given the
// way the reversal leaves one, pending with the observation 'D'.
void stand_in(const char* name, const std::string& arg) {
  {
    std::lock_guard lock(mu);
    calls.push_back({name, arg, GLO.APLAZA.text(), GLO.CODESTADO.text(), LQE.CNS.value()});
  }
  // ps034 is recorded and nothing more. For the reversal, a blank state with observation 'D' is
  // what takes the header out of the posted list and into the reversed one.
  if (std::string(name) != "Wnld:WinLQEDev") return;
  LQE.ESTADO = " ";
  LQE.OBSERVACION = "D";
  EXPECT_TRUE(LQE.put()) << LQE.driver_error();
}

class Reversal : public BrowseTest {
 protected:
  void SetUp() override {
    // The run window's own tests put the real one in its place.
    for (const char* n : {"Wnld:WinLQEDev", "ps034"}) {
      proc::unregister_procedure(n);
      proc::register_procedure(n, [n](const std::string& arg) { stand_in(n, arg); });
    }
    reversal::register_procedures();
    BrowseTest::SetUp();
    if (IsSkipped()) return;
    {
      // calls outlives a single test, so each test of this fixture starts by emptying it.
      std::lock_guard lock(mu);
      calls.clear();
    }
    for (const char* p : {"Wnld:BrwLqeDEV", "Wnld:SlcLqeDEV"}) grant(p);
    employee("E1", "PEREZ", "ANA");
    employee("E2", "GOMEZ", "LUIS");
    employee("E3", "RUIZ", "EVA", "CIA2");
    // E1 and E3 are retired and E2 stays active, so a closed header of E2 must be left out of the
    // posted list. E3 belongs to the other company, for the EmpXCia cases.
    for (const char* e : {"E1", "E3"}) retire(e);
    // The third argument sets the sign: a concept with "1" is added, one with "2" is shown
    // negative and subtracted.
    concept_row("0010", "Sueldo", "1");
    concept_row("0020", "Descuento", "2");
  }
  static void retire(const char* code) {
    EMP.clear();
    EMP.EMPLEADO = code;
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EMP.ESTADO = "R";
    ASSERT_TRUE(EMP.put()) << EMP.driver_error();
  }
  static void observe(int cns, const char* text) {
    LQE.clear();
    LQE.CNS = cns;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    LQE.OBSERVACION = text;
    ASSERT_TRUE(LQE.put()) << LQE.driver_error();
  }
  static std::string trimmed(std::string s) {
    const size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
  }
  static std::vector<Call> made() {
    std::lock_guard lock(mu);
    return calls;
  }
  void posted() {
    run([] { Wnld_BrwLqeDEV(); });
  }
  void reversed() {
    run([] { Wnld_SlcLqeDEV(); });
  }
};

TEST_F(Reversal, EachBrowseListsItsOwnHeaders) {
  variable("EmpXCia", "0", "Numerica");
  const int closed = header({.employee = "E1", .estado = "2"});
  header({.employee = "E2", .estado = "2"});  // the employee is active
  header({.employee = "E1", .retired = rt::date(1, 31, 2024), .estado = "1"});
  const int back = header({.employee = "E1", .retired = rt::date(2, 29, 2024)});
  observe(back, "d");
  const int other_company = header({.employee = "E3", .estado = "2"});
  const int stored_d = header({.employee = "E1", .retired = rt::date(3, 31, 2024), .estado = "D"});
  observe(stored_d, "D");  // a state no process stores
  const int failed = header({.employee = "E2", .retired = rt::date(4, 30, 2024)});
  observe(failed, " ERROR FINANCIERO CHQT");
  header({.employee = "E2", .retired = rt::date(5, 31, 2024)});  // pending, never reversed

  // With EmpXCia at 0 the posted list holds E1 and E3, both with the date 30.06.2024; at 1 the row
  // of E3, from CIA2, drops out. The reversed list holds one row either way: the lower-case 'd'
  // counts, while 'D' with state D, an observation that begins otherwise and an empty one do not.
  const struct {
    const char* company_switch;
    V posted, reversed;
  } cases[] = {{"0", {"30.06.2024", "30.06.2024"}, {"29.02.2024"}},
               {"1", {"30.06.2024"}, {"29.02.2024"}}};
  (void)closed;
  (void)other_company;
  for (const auto& c : cases) {
    variable("EmpXCia", c.company_switch, "Numerica");
    V seen_posted, seen_reversed, employees;
    script()
        .window("KLLD065")
        .inspect([&](ui::Window& w) {
          seen_posted = column_of(w, "?LIST", 3);
          employees = column_of(w, "?LIST", 1);
        })
        .press("?CLOSE");
    posted();
    script()
        .window("KLLD068")
        .inspect([&](ui::Window& w) { seen_reversed = column_of(w, "?LIST", 3); })
        .press("?CLOSE");
    reversed();
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(seen_posted, c.posted) << c.company_switch;
    EXPECT_EQ(seen_reversed, c.reversed) << c.company_switch;
    EXPECT_EQ(employees, c.company_switch == std::string("0") ? (V{"E1", "E3"}) : V{"E1"});
    new_script();
  }
}

TEST_F(Reversal, LinesShowTheirSignsTheInKindCellInRedAndTotalsLeaveItOut) {
  const int h = header({.employee = "E1", .estado = "2"});
  const int r = header({.employee = "E1", .retired = rt::date(2, 29, 2024)});
  observe(r, "D");
  for (int cns : {h, r}) {
    const rt::Date d = cns == h ? retired_on() : rt::date(2, 29, 2024);
    // 1000 less 300 gives the expected total of 700; the in-kind 70 is listed but not added. In
    // the reversed browse the deduction is hidden, so the total there is 1000.
    line(cns, "E1", "0010", 1000, " ", " ", d);
    line(cns, "E1", "0020", 300, " ", " ", d);
    line(cns, "E1", "0010", 70, " ", "2", d);  // in kind
  }
  line(h, "E1", "0010", 5, " ", " ", rt::date(1, 31, 2024));  // another date: not its line
  // In the reversed browse the user may see the earning only: the deduction is not shown.
  ZSSV.clear();
  ZSSV.USUARIO = "ANA";
  ZSSV.TABLA = " ";
  ZSSV.CONCEPTO = "0010";
  ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();

  struct Seen {
    V values, totals;
    std::vector<ui::Colour> colours;
  };
  // look returns a step that runs later and writes into the Seen it was given by reference, so p
  // and q must outlive the runs.
  auto look = [](Seen& s) {
    return [&s](ui::Window& w) {
      s.values = column_of(w, "?LIST:2", 6);
      s.totals = {trimmed(w["?LOC:VALOR_LIQ"].shown()), trimmed(w["?LOC:VALOR_LIQ:2"].shown())};
      const ui::Control& l = w["?LIST:2"];
      // Rows count from 1 here while cells count from 0, so cells[0] is the first cell of each
      // line.
      for (int i = 1; i <= l.row_count(); ++i) s.colours.push_back(l.row(i).cells[0].colours.bg);
    };
  };
  Seen p, q;
  script().window("KLLD065").inspect(look(p)).press("?CLOSE");
  script().window("KLLD068").inspect(look(q)).press("?CLOSE");
  posted();
  reversed();
  ASSERT_TRUE(script().ok()) << script().report();
  // The 70 was added after the 300 but is listed second, next to the other line of concept 0010.
  EXPECT_EQ(p.values, (V{"1,000.00", "70.00", "-300.00"}));
  EXPECT_EQ(p.colours, (std::vector<ui::Colour>{-1, 255, -1}));
  EXPECT_EQ(p.totals, (V{"700.00", "700.00"}));
  EXPECT_EQ(q.values, (V{"1,000.00", "70.00"}));
  EXPECT_EQ(q.colours, (std::vector<ui::Colour>{-1, 255}));
  EXPECT_EQ(q.totals, (V{"1,000.00", "1,000.00"}));
}

TEST_F(Reversal, AReversedSettlementLeavesThePostedBrowseForTheReversedOne) {
  header({.employee = "E1", .estado = "2"});
  const int h = header({.employee = "E3", .estado = "2"});
  V before, after, back;
  script()
      .window("KLLD065")
      .inspect([&](ui::Window& w) { before = column_of(w, "?LIST", 1); })
      .pick("?LIST", 2)
      .inspect([](ui::Window&) {
        // Set after the window opened and before the button is pressed: the browse must put back
        // its own values, "0" and "", before it starts an action, as the loop over the calls
        // checks.
        GLO.APLAZA = "1";  // a deferred browse opened since on another thread
        GLO.CODESTADO = "X";
      })
      .press("?BUTTON8")
      .inspect([&](ui::Window& w) { after = column_of(w, "?LIST", 1); })
      .press("?BUTTON13")
      .press("?CLOSE");
  posted();
  script()
      .window("KLLD068")
      .inspect([&](ui::Window& w) { back = column_of(w, "?LIST", 1); })
      .press("?BUTTON13")
      .press("?CLOSE");
  reversed();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(before, (V{"E1", "E3"}));
  EXPECT_EQ(after, V{"E1"});
  EXPECT_EQ(back, V{"E3"});
  const auto c = made();
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].name, "Wnld:WinLQEDev");
  EXPECT_EQ(c[1].name, "ps034");
  EXPECT_EQ(c[2].name, "ps034");
  for (const Call& x : c) {
    EXPECT_EQ(x.arg, "");
    EXPECT_EQ(x.aplaza, "0");
    EXPECT_EQ(x.codestado, "");
  }
  EXPECT_EQ(c[0].cns, h);
  EXPECT_EQ(c[2].cns, h);
  // The posted browse's print ran on the header under the cursor after the reload.
  EXPECT_NE(c[1].cns, h);
}

TEST_F(Reversal, WithNothingListedTheButtonsStartNothing) {
  script().window("KLLD065").press("?BUTTON8").press("?BUTTON13").press("?CLOSE");
  script().window("KLLD068").press("?BUTTON12").press("?CLOSE");
  posted();
  reversed();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(made().empty());
}

TEST_F(Reversal, ThePhotoComesOnlyFromTheConfiguredFolder) {
  const auto dir =
      std::filesystem::temp_directory_path() / fmt::format("klld-fotos-dev-{}", ::getpid());
  std::filesystem::create_directories(dir / "sub");
  std::ofstream(dir / "e1.png") << "png";
  // This file does exist, so the blank shown for E3 comes from the subfolder in its name and not
  // from a missing file.
  std::ofstream(dir / "sub" / "e3.png") << "png";
  fw::INIClass& settings = *frame::settings_manager();
  // The settings object is not the test's own, so its file name is kept and put back before the
  // checks on the script and the photos.
  const std::string before = settings.FileName();
  settings.Init((dir / "KLLD.INI").string());
  ASSERT_TRUE(settings.Update("Fotos", "Carpeta", dir.string()));
  variable("Emp:Foto", "FOTO");
  for (const auto& [e, file] : {std::pair{"E1", "e1.png"}, {"E3", "sub/e3.png"}}) {
    const int h = header({.employee = e});
    observe(h, "D");
    EMV.clear();
    EMV.EMPLEADO = e;
    // Emp:Foto names the employee variable that holds the photo's file name, so the two FOTO
    // values must agree.
    EMV.VARIABLE = "FOTO";
    EMV.VALOR = file;
    ASSERT_TRUE(EMV.add()) << EMV.driver_error();
  }
  V photos;
  auto look = [&](ui::Window& w) { photos.push_back(w["?IMAGE1"].shown()); };
  // Nothing before a row is chosen; a name that reaches below the folder shows nothing.
  script()
      .window("KLLD068")
      .inspect(look)
      .pick("?LIST", 2)
      .inspect(look)
      .pick("?LIST", 1)
      .inspect(look)
      .press("?CLOSE");
  reversed();
  settings.Init(before);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(script().ok()) << script().report();
  // Blank before a choice, blank for E3 in row 2, then the full path for E1 in row 1.
  EXPECT_EQ(photos, (V{"", "", (dir / "e1.png").string()}));
}

}  // namespace
}  // namespace browsetest
