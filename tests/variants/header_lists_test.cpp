// The settlements in a range of settlement dates (the range window and its list) and the
// settlement selection browse: which headers each lists, its columns, the restrictions every
// settlement list applies, and the pick with the select request.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "browse_fixture.h"
#include "frame/frame.h"
#include "platform/db/scalar.h"
#include "platform/framework/level.h"
#include "platform/framework/request.h"
#include "platform/proc/thread.h"
#include "platform/rt/date.h"
#include "platform/ui/window.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "variants/variants.h"

namespace browsetest {
namespace {

using V = std::vector<std::string>;

// Writes settlement headers with chosen dates, opens the list windows under a script and compares
// the rows they show with the expected ones. dated() stores a header, select() opens one of the
// two lists and returns what it saw, and rows_of() shortens a row to employee and retirement date.
// Which rows appear is steered through GLO fields, stored variables and ZSSV conditions, set
// before the window is opened. Today is held at 30 June 2024 for each test, and day() builds dates
// of that year, in June unless a month is given.
rt::Date day(int d, int m = 6) {
  return rt::date(m, d, 2024);
}

class HeaderLists : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    if (IsSkipped()) return;
    variants::register_procedures();
    for (const char* p : {"wnld:WinLqeFecha", "Wnld:SlsLQEfechas", "wnld:SlcLQE"}) grant(p);
    variable("EmpXCia", "0", "Numerica");
    employee("E1", "PEREZ", "ANA");
    employee("E2", "GOMEZ", "LUIS");
    // The one employee given a company of its own here: with EmpXCia at "1" the headers of E3 drop
    // out of the lists, with "0" they stay.
    employee("E3", "RUIZ", "EVA", "CIA2");
    rt::fix_today(day(30));
    // The lists need a picture that writes dates: with "@n9" a test below gets no rows and a
    // message instead.
    GLO.FORMATFECHA = "@D12";
  }
  void TearDown() override {
    rt::fix_today(0);
    BrowseTest::TearDown();
  }
  struct Dates {
    rt::Date retiro, liq, ctable;
  };
  // A header of the employee with its three dates, state and payment form.
  static int dated(const char* employee, Dates d, const char* estado = " ",
                   const char* forma = "EFE", const char* indreliq = " ") {
    const int cns =
        header({.employee = employee, .retired = d.retiro, .estado = estado, .indreliq = indreliq});
    // header() takes just the retirement date, so the other two dates and the payment form are set
    // on the record it left in LQE and stored by a second write.
    LQE.F_LIQ = d.liq;
    LQE.FECHACTABLE = d.ctable;
    LQE.FORMAPAGO = forma;
    // EXPECT and not ASSERT, because a fatal assertion can be used only in a function that returns
    // void.
    EXPECT_TRUE(LQE.put()) << LQE.driver_error();
    return cns;
  }
  // The selection browse with the request, over the globals as the caller sets them; the
  // employees and retirement dates it listed, its response and the number left in LQE.
  struct Seen {
    V rows;
    // The -1 here and in cns stays when the procedure has not returned, so it is not mistaken for
    // an answer of the procedure.
    int response = -1;
    int cns = -1;
  };
  Seen select(int request, const std::function<void(ui::ScriptDisplay::Plan&)>& steps,
              int (*procedure)() = wnld_SlcLQE) {
    Seen s;
    // The window name follows from the procedure: KLLD077 for the selection and KLLD059 for
    // anything else. A third procedure would need its own name here.
    ui::ScriptDisplay::Plan& plan =
        script().window(procedure == wnld_SlcLQE ? "KLLD077" : "KLLD059");
    // Queued ahead of the caller's steps, so the rows are those of the opening, before a locator
    // or a button changes anything.
    plan.inspect([&s](ui::Window& w) { s.rows = rows_of(w); });
    steps(plan);
    run([&s, request, procedure] {
      // Cleared first, so the number read after the return comes from the procedure and not from a
      // header still in the buffer.
      LQE.clear();
      fw::GlobalRequest = request;
      s.response = procedure();
      s.cns = LQE.CNS.value();
    });
    EXPECT_TRUE(script().ok()) << script().report();
    return s;
  }
  static V rows_of(ui::Window& w) {
    V out;
    const V employees = column_of(w, "?BROWSE:1", 1), retired = column_of(w, "?BROWSE:1", 3);
    // Column 2, the name, is left out: a row becomes, for example, "E1 15.06.2024". Both columns
    // come from the same list, so they have the same length.
    for (size_t i = 0; i < employees.size(); ++i) out.push_back(employees[i] + " " + retired[i]);
    return out;
  }
  static void close(ui::ScriptDisplay::Plan& p) { p.press("?CLOSE"); }
};

TEST_F(HeaderLists, TheRangeWindowStartsOnTodayAndListsEveryStateInTheRange) {
  // The second date, F_LIQ, decides whether a header is in the range. The E2 header retired on 30
  // June but settled on 31 May stays out of the June list, while E3, settled on the 15th, appears
  // with its retirement date of the 20th.
  dated("E1", {day(30), day(30), 0});
  dated("E2", {day(30), day(30), 0}, "1");
  dated("E1", {day(1), day(1), 0}, "2");                // on the first bound
  dated("E3", {day(20), day(15), 0}, "X", "EFE", "1");  // a deferred re-settlement
  dated("E2", {day(30), day(31, 5), 0});                // settled the day before
  dated("E9", {day(10), day(10), 0});                   // no such employee
  // A January range is left in the globals to show that the window replaces it: both openings must
  // offer 30.06.2024.
  GLO.F_D = day(1, 1);
  GLO.F_H = day(2, 1);
  V today, june, reversed;
  V names, headings;
  bool select_hidden = false;
  // Each opening presses ?BUTTON4 three times: with today's range, from 1 June, and from 1 July,
  // which is after the last date. The first date then goes back to 1 June, so the second opening
  // also proves that the window returns to today whatever was typed before.
  for (int opening = 0; opening < 2; ++opening) {
    script()
        .window("KLLD060")
        .expect("?GLO:F_D", "30.06.2024")
        .expect("?GLO:F_H", "30.06.2024")
        .press("?BUTTON4")
        .type("?GLO:F_D", "01.06.2024")
        .press("?BUTTON4")
        .type("?GLO:F_D", "01.07.2024")  // after the last date
        .press("?BUTTON4")
        .type("?GLO:F_D", "01.06.2024")
        .press("?CLOSE");
  }
  script()
      .window("KLLD059")
      .inspect([&](ui::Window& w) {
        today = rows_of(w);
        select_hidden = w["?SELECT:2"].hidden();
      })
      .press("?CLOSE");
  script()
      .window("KLLD059")
      .inspect([&](ui::Window& w) {
        june = rows_of(w);
        names = column_of(w, "?BROWSE:1", 2);
        for (const ui::Column& c : w["?BROWSE:1"].state().format.columns)
          headings.push_back(c.heading);
      })
      .press("?CLOSE");
  // The range from 1 July to 30 June: the list still opens, but it must be empty.
  script().window("KLLD059").inspect([&](ui::Window& w) { reversed = rows_of(w); }).press("?CLOSE");
  // The second opening calls up three more lists, which are closed unread; without these plans
  // they would have no steps.
  for (int i = 0; i < 3; ++i) script().window("KLLD059").press("?CLOSE");
  run([] { wnld_WinLqeFecha(); });
  run([] { wnld_WinLqeFecha(); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(today, (V{"E1 30.06.2024", "E2 30.06.2024"}));
  EXPECT_TRUE(select_hidden);
  // The rows come by employee and not in the order written: the E1 header of 1 June was stored
  // after that of 30 June but is listed first.
  EXPECT_EQ(june, (V{"E1 01.06.2024", "E1 30.06.2024", "E2 30.06.2024", "E3 20.06.2024",
                     "E9 10.06.2024"}));
  // E9 has no employee record, so its header is listed with an empty name instead of being
  // dropped.
  EXPECT_EQ(names, (V{"PEREZ ANA", "PEREZ ANA", "GOMEZ LUIS", "RUIZ EVA", ""}));
  EXPECT_TRUE(reversed.empty());
  EXPECT_EQ(headings, (V{"Empleado", "Apellidos         Nombre", "Retiro", "Liquidación", "Ingreso",
                         "Forma de Pago", "Banco", "Sucursal", "Número del Cheque",
                         "Tiempo de Servicio", "Dias de Ausencia", "Salario Básico Mensual",
                         "Valor Cesantías Consolidadas", "Valor Cesantías Parciales"}));
  // The range the user typed last stays for the windows that read it after.
  EXPECT_EQ(GLO.F_D.get(), day(1));
}

TEST_F(HeaderLists, RightAlignedColumnsHaveCentredHeadings) {
  dated("E1", {day(30), day(30), 0});
  GLO.F_D = day(30);
  GLO.F_H = day(30);
  // The formats are copied out while the windows are open, since the checks run after both have
  // closed.
  ui::ListFormat in_range, selection;
  script()
      .window("KLLD059")
      .inspect([&](ui::Window& w) { in_range = w["?BROWSE:1"].state().format; })
      .press("?CLOSE");
  script()
      .window("KLLD077")
      .inspect([&](ui::Window& w) { selection = w["?BROWSE:1"].state().format; })
      .press("?CLOSE");
  run([] { Wnld_SlsLQEfechas(); });
  run([] { wnld_SlcLQE(); });
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_EQ(in_range.columns.size(), 14u);
  for (size_t i = 0; i < in_range.columns.size(); ++i) {
    // Of the 14 columns, indexes 0 to 8 are text, up to "Número del Cheque", and 9 to 13 are
    // figures, from "Tiempo de Servicio" on. Both comparisons run in both directions, so a text
    // column aligned right or with a centred heading fails too.
    const bool number = i >= 9;
    EXPECT_EQ(in_range.columns[i].align == ui::Align::Right, number) << i;
    EXPECT_EQ(in_range.columns[i].heading_align == ui::Align::Center, number) << i;
  }
  ASSERT_EQ(selection.columns.size(), 18u);
  for (size_t i = 0; i < selection.columns.size(); ++i)
    EXPECT_EQ(selection.columns[i].align == ui::Align::Right, i >= 2) << i;
  for (const ui::ListFormat* f : {&in_range, &selection}) {
    ASSERT_EQ(f->groups.size(), 1u);
    EXPECT_EQ(f->groups[0].heading, "Fechas de");
    // Groups count columns from 1: columns 3 to 5 are indexes 2 to 4, which in the range list are
    // "Retiro", "Liquidación" and "Ingreso".
    EXPECT_EQ(f->groups[0].first, 3);
    EXPECT_EQ(f->groups[0].last, 5);
  }
}

TEST_F(HeaderLists, TheSelectionFollowsTheKindOfDateTheRangeAndThePaymentForm) {
  // Each header has one date of each kind, only one of them on 15 June.
  dated("E1", {day(15), day(2), day(3)});
  dated("E2", {day(4), day(15), day(5)}, "1");
  dated("E3", {day(6), day(7), day(15)}, "2", "EFE", "1");
  dated("E1", {day(20), day(20), day(20)}, "X", " ");  // no payment form
  // This header matches 15 June by all three dates, so it would turn up in the EFE cases if the
  // payment form were not applied.
  dated("E2", {day(15), day(15), day(15)}, " ", "CHQ");
  // FCH chooses the date that is compared: L the settlement date, C the FECHACTABLE date, in
  // either case of the letter, and other values the retirement date. The rows show the retirement
  // date whichever was compared, so "L" on 15 June finds E2 by its settlement on the 15th and
  // lists it as "E2 04.06.2024".
  const struct {
    const char* fch;
    const char* forma;
    rt::Date from, to;
    V rows;
  } cases[] = {
      {"L", "EFE", day(15), day(15), {"E2 04.06.2024"}},
      {"l", "EFE", day(15), day(15), {"E2 04.06.2024"}},
      {"C", "EFE", day(15), day(15), {"E3 06.06.2024"}},
      {"c", "EFE", day(15), day(15), {"E3 06.06.2024"}},
      {"R", "EFE", day(15), day(15), {"E1 15.06.2024"}},
      {" ", "EFE", day(15), day(15), {"E1 15.06.2024"}},
      {"Z", "EFE", day(15), day(15), {"E1 15.06.2024"}},
      {"R", "CHQ", day(15), day(15), {"E2 15.06.2024"}},
      {"R", "", day(1), day(30), {"E1 20.06.2024"}},  // a blank form: the headers without one
      {"R", "EFE", day(1), day(30), {"E1 15.06.2024", "E2 04.06.2024", "E3 06.06.2024"}},
      {"R", "EFE", day(30), day(1), {}},  // the first date after the last
      {"R", "EFE", 0, day(30), {}},       // no first date
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fch) + "/" + c.forma);
    GLO.FCH = c.fch;
    GLO.FORMAPAGO = c.forma;
    GLO.F_D = c.from;
    GLO.F_H = c.to;
    // A new script for each case, so that the messages and the result checked below belong to this
    // case alone.
    new_script();
    const Seen s = select(0, close);
    EXPECT_EQ(s.rows, c.rows);
    // An empty list must come from the range itself: a refused query or picture would have shown a
    // message.
    EXPECT_TRUE(script().messages().empty());
    // The browse never sets what its caller gave it.
    EXPECT_EQ(GLO.FCH.get(), std::string(c.fch).substr(0, 1));
  }
}

TEST_F(HeaderLists, BothListsKeepToTheCompanyAndTheSelfServiceCondition) {
  // The headers have the same dates, form and state, so a difference between cases can come just
  // from the company or the condition. With company "1" and E1 excluded, E3 falls to the first and
  // E1 to the second, which leaves E2.
  for (const char* e : {"E1", "E2", "E3"}) dated(e, {day(15), day(15), day(15)});
  GLO.FCH = "L";
  GLO.FORMAPAGO = "EFE";
  GLO.F_D = day(1);
  GLO.F_H = day(30);
  const struct {
    const char* company;
    const char* self;
    V rows;
  } cases[] = {
      {"0", "", {"E1 15.06.2024", "E2 15.06.2024", "E3 15.06.2024"}},
      {"1", "", {"E1 15.06.2024", "E2 15.06.2024"}},
      {"0", "LQE.EMPLEADO <> 'E1'", {"E2 15.06.2024", "E3 15.06.2024"}},
      {"1", "LQE.EMPLEADO <> 'E1'", {"E2 15.06.2024"}},
      {"0", "NO ES SQL", {}},  // a condition the engine refuses shows nothing, never all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.company) + " " + c.self);
    variable("EmpXCia", c.company, "Numerica");
    // Takes away the condition of the case before; a case with an empty self then runs with no
    // ZSSV row at all.
    db::execute("DELETE FROM ZSSV");
    if (*c.self) {
      ZSSV.clear();
      ZSSV.USUARIO = "ANA";
      ZSSV.TABLA = "LQE";
      ZSSV.CONDICION = c.self;
      ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();
    }
    // Text left by another window. It must not filter these lists, and it must still be there when
    // they close.
    GLO.FILTRO_SELF = "de otra ventana";
    for (int (*procedure)() : {Wnld_SlsLQEfechas, wnld_SlcLQE}) {
      new_script();
      EXPECT_EQ(select(0, close, procedure).rows, c.rows);
    }
    EXPECT_EQ(GLO.FILTRO_SELF.text(), "de otra ventana");
  }
}

TEST_F(HeaderLists, ADatePictureThatWritesNoDateListsNothingAndSaysWhy) {
  dated("E1", {day(15), day(15), day(15)});
  GLO.FCH = "R";
  GLO.FORMAPAGO = "EFE";
  GLO.F_D = day(1);
  GLO.F_H = day(30);
  GLO.FORMATFECHA = "@n9";
  // The answer is queued before select() adds the window's steps to the same script.
  script().answer("no se pueden mostrar las liquidaciones", ui::Ok);
  EXPECT_TRUE(select(0, close).rows.empty());
  // One message for the whole opening, not one for each attempt to fill the list.
  ASSERT_EQ(script().messages().size(), 1u);
  EXPECT_EQ(script().messages()[0].request.caption, "Revise");
}

TEST_F(HeaderLists, TheSelectRequestPicksTheHeaderUnderTheCursor) {
  dated("E1", {day(15), day(15), day(15)});
  // The header of E2 is kept by number because both ways of picking are checked against it. The
  // one written next must be second + 1, which relies on header() numbering in sequence.
  const int second = dated("E2", {day(15), day(15), day(15)}, "1");
  dated("E3", {day(15), day(15), day(15)});
  GLO.FCH = "R";
  GLO.FORMAPAGO = "EFE";
  GLO.F_D = day(15);
  GLO.F_H = day(15);
  for (int (*procedure)() : {wnld_SlcLQE, Wnld_SlsLQEfechas}) {
    new_script();
    bool shown = false;
    Seen s = select(
        fw::SelectRecord,
        [&](ui::ScriptDisplay::Plan& p) {
          p.inspect([&](ui::Window& w) { shown = !w["?SELECT:2"].hidden(); })
              .type("?LQE:EMPLEADO", "E2")  // the locator
              .press("?SELECT:2");
        },
        procedure);
    EXPECT_TRUE(shown);
    EXPECT_EQ(s.response, fw::RequestCompleted);
    EXPECT_EQ(s.cns, second);
    new_script();
    // The third row is E3, since the list runs by employee; a double click must pick it just as
    // the button does.
    s = select(
        fw::SelectRecord, [](ui::ScriptDisplay::Plan& p) { p.double_click("?BROWSE:1", 3); },
        procedure);
    EXPECT_EQ(s.response, fw::RequestCompleted);
    EXPECT_EQ(s.cns, second + 1);
    // Without the select request there is nothing to pick, and "Salir" cancels.
    new_script();
    // shown is still true from the first opening, so the EXPECT_FALSE below passes only if this
    // window's inspection has run and found the button hidden.
    s = select(
        fw::ViewRecord,
        [&](ui::ScriptDisplay::Plan& p) {
          p.inspect([&](ui::Window& w) { shown = !w["?SELECT:2"].hidden(); })
              .double_click("?BROWSE:1", 2)
              .press("?CLOSE");
        },
        procedure);
    EXPECT_FALSE(shown);
    EXPECT_EQ(s.response, fw::RequestCancelled);
  }
  // E2 was the one header written with state 1, so the picks must have left the stored states as
  // they were.
  EXPECT_EQ(count("LQE", "ESTADO = '1'"), 1);
}

TEST_F(HeaderLists, TheMenuNodeOpensTheRangeWindowAndItsList) {
  grant("Klldm:TreeApp");
  VSY.clear();
  VSY.ID = 1;
  // The record is read before it is changed, so that put() stores its other fields with the values
  // they had.
  ASSERT_TRUE(VSY.get(VSY.VSYLLAVE));
  VSY.ENVIO_LIQ = "LD";
  ASSERT_TRUE(VSY.put()) << VSY.driver_error();
  dated("E1", {day(30), day(30), 0});
  int node = 0;
  script()
      .window("Liquidaciones Definivas")
      .press("?BUTTON7")
      .inspect([&](ui::Window& w) {
        const auto rows = w["?LIST1"].rows();
        // Rows are indexed from 0 here but double_click counts from 1, so a title found at i = 4
        // gives node 5. Zero is left to mean that the title was not found.
        for (size_t i = 0; i < rows.size(); ++i)
          if (ui::text_of(rows[i].cells.at(0).value) == "En Rango de Fechas")
            node = static_cast<int>(i) + 1;
      })
      .close();
  run(Klldm_TreeApp);
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_GT(node, 0);
  // The tree is run twice because the steps are fixed before it starts: the first run finds the
  // node's position, the second can then be told to double-click it.
  new_script();
  V listed;
  script().window("Liquidaciones Definivas").press("?BUTTON7").double_click("?LIST1", node).close();
  // No dates are typed, so the list covers today, 30 June, the day on which the header was
  // settled.
  script().window("KLLD060").press("?BUTTON4").press("?CLOSE");
  script().window("KLLD059").inspect([&](ui::Window& w) { listed = rows_of(w); }).press("?CLOSE");
  {
    // The node's procedure runs on a thread of its own, which outlives the tree's window.
    ui::ScopedDisplay on(script());
    const int tree = proc::start(Klldm_TreeApp);
    ASSERT_TRUE(proc::join(tree, std::chrono::seconds(60)));
    // The list's thread writes to listed by reference, so it must have ended before the comparison
    // below.
    ASSERT_TRUE(proc::join_all(std::chrono::seconds(60)));
  }
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(listed, (V{"E1 30.06.2024"}));
}

}  // namespace
}  // namespace browsetest
