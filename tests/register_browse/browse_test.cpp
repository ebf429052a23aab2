// The main settlement browse: its lists, filters, settings, button states, refusals, the
// actions it starts by name, the after-form checks and the photo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "browse_fixture.h"
#include "frame/frame.h"
#include "platform/db/scalar.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "settlement/brwlqe.h"
#include "register/register.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/run_logs.h"

namespace browsetest {
namespace {

using V = std::vector<std::string>;

// Each test writes its rows, queues the window steps and expected messages on the script, runs the
// browse on a thread of its own, and then checks what was shown and what the tables hold. The
// script has to be complete before the run starts. The run waits for its thread, so values
// captured by an inspect step are read only once it is over. The setup supplies the two employees,
// the two concepts (one earning, one deduction) and the retirement motive that the lists turn into
// text. Tests that loop over cases empty the tables and repeat a setup, so no case sees the rows
// of the one before.
class Browse : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    // A skip in the base setup only returns from the base function, so it has to be asked for here
    // before any row is written.
    if (IsSkipped()) return;
    employee("E1", "PEREZ", "ANA");
    employee("E2", "GOMEZ", "LUIS");
    concept_row("0010", "Sueldo", "1");
    concept_row("0020", "Descuento", "2");
    MTR.clear();
    MTR.MOT_RETIRO = "01";
    MTR.MOTIVO = "Renuncia";
    ASSERT_TRUE(MTR.add()) << MTR.driver_error();
  }
  // Drops leading blanks only, so that an amount can be compared without the padding of its
  // picture. A text of blanks alone gives an empty string.
  static std::string trimmed(std::string s) {
    const size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
  }
};

// Of the six headers three are listed: the states blank, "1" and "X" show, while states "2" and
// "D" and the header with indreliq "1" stay out.
TEST_F(Browse, ListsTheOpenHeadersAndTheLinesTiedToTheCurrentOne) {
  const int h1 = header({.employee = "E1", .motive = "01"});
  header({.employee = "E2", .estado = "1"});
  header({.employee = "E2", .retired = rt::date(7, 31, 2024), .estado = "X"});
  header({.employee = "E1", .retired = rt::date(1, 31, 2024), .estado = "2"});
  header({.employee = "E2", .retired = rt::date(2, 29, 2024), .estado = "D"});
  header({.employee = "E1", .retired = rt::date(3, 31, 2024), .indreliq = "1"});
  // The total under test is 1,000 less the deduction of 300, which gives 700. The next lines each
  // add a reason for an amount to be left out of it, or for a line not to be listed at all.
  line(h1, "E1", "0010", 1000);
  line(h1, "E1", "0020", 300);
  line(h1, "E1", "0099", 50);            // no such concept: marked, out of the total
  line(h1, "E1", "0010", 70, " ", "2");  // in kind: red, out of the total
  line(h1, "E1", "0010", 5, " ", " ", rt::date(1, 31, 2024));  // another date: not its line
  line(h1 + 100, "E1", "0010", 9);                             // another number

  std::vector<V> cols;
  V totals;
  std::vector<ui::Colour> colours;
  auto look = [&](ui::Window& w) {
    // One look adds seven columns, four of the headers and then three of the lines. Two looks make
    // the 14 checked below, and cols[11] is the concept column of the second look (7 + 4).
    for (int c : {1, 2, 7, 12}) cols.push_back(column_of(w, "?LIST", c));
    for (int c : {1, 2, 6}) cols.push_back(column_of(w, "?LIST:2", c));
    totals.push_back(trimmed(w["?LOC:VALOR_LIQ"].shown()));
    totals.push_back(trimmed(w["?LOC:VALOR_LIQ:2"].shown()));
    totals.push_back(trimmed(w["?LQE:VLR_CES_PAR"].shown()));
    const ui::Control& l = w["?LIST:2"];
    // Rows count from 1. Only the first look adds colours, because the second header has no lines
    // to walk through.
    for (int r = 1; r <= l.row_count(); ++r) colours.push_back(l.row(r).cells[0].colours.bg);
  };
  // The second look follows a move of the cursor, so it shows that the lines and both totals are
  // loaded again for the header now current.
  script().window("KLLD051").inspect(look).pick("?LIST", 2).inspect(look).press("?CLOSE");
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();

  ASSERT_EQ(cols.size(), 14u);
  EXPECT_EQ(cols[0], (V{"E1", "E2", "E2"}));
  EXPECT_EQ(cols[1], (V{"PEREZ ANA", "GOMEZ LUIS", "GOMEZ LUIS"}));
  EXPECT_EQ(cols[2], (V{"", "1", "X"}));
  EXPECT_EQ(cols[3], (V{"Renuncia", "", ""}));
  EXPECT_EQ(cols[4], (V{"0010", "0010", "0020", "0099"}));
  EXPECT_EQ(cols[5], (V{"Sueldo", "Sueldo", "Descuento", "No encontrado"}));
  // The deduction is stored as 300 and shown as -300.00. The line in kind and the one without a
  // concept keep their amounts on screen although the total leaves them out.
  EXPECT_EQ(cols[6], (V{"1,000.00", "70.00", "-300.00", "50.00"}));
  EXPECT_EQ(cols[11], V{});  // the second header has no lines
  EXPECT_EQ(colours, (std::vector<ui::Colour>{-1, 255, -1, 0x0000FFFF}));
  // The partial severance shows as every amount does.
  EXPECT_EQ(totals, (V{"700.00", "700.00", "1,234.00", "0.00", "0.00", "1,234.00"}));
}

// A locator value no statement can hold is refused with a message; the list stays as it was.
TEST_F(Browse, ALocatorValueNoStatementCanHoldIsRefused) {
  header({.employee = "E1"});
  header({.employee = "E2"});
  // The length is given for the first value because a plain literal would end at its zero byte and
  // arrive as "E". The second holds a byte that UTF-8 never uses.
  for (const std::string& typed : {std::string("E\0", 2), std::string("E\xFF")})
    script()
        .window("KLLD051")
        .pick("?LIST", 2)
        .type("?LQE:EMPLEADO", typed)
        .answer("El valor buscado contiene", ui::Ok)
        .inspect([](ui::Window& w) {
          // Both rows are still there and the cursor is still on the second: the refused value
          // neither filters the list nor moves the selection.
          EXPECT_EQ(column_of(w, "?LIST", 1), (V{"E1", "E2"}));
          EXPECT_EQ(w["?LIST"].selected(), 2);
        })
        .press("?CLOSE");
  // The loop queued one window for each typed value, so the browse is run once for each of them.
  run_browse();
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
}

TEST_F(Browse, TheCompanyAndTheSelfServiceConditionNarrowTheHeaders) {
  employee("E3", "RUIZ", "EVA", "CIA2");
  employee("E4", "SOSA", "RITA");
  // Each header but the first falls to a different filter: E3 belongs to CIA2, which the company
  // setting leaves out, and E4 is excluded by the condition stored for ANA on LQE. Only E1 passes
  // both.
  for (const char* e : {"E1", "E3", "E4"}) header({.employee = e});
  variable("EmpXCia", "1", "Numerica");
  ZSSV.clear();
  ZSSV.USUARIO = "ANA";
  ZSSV.TABLA = "LQE";
  ZSSV.CONDICION = "LQE.EMPLEADO <> 'E4'";
  ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();
  V shown;
  script()
      .window("KLLD051")
      .inspect([&](ui::Window& w) { shown = column_of(w, "?LIST", 1); })
      .press("?CLOSE");
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(shown, V{"E1"});
}

TEST_F(Browse, DoesNotOpenWithoutItsParameterRows) {
  // Both parameter rows go, and one run must give both messages. A check that stopped at the first
  // missing row would leave the second expected answer unused.
  VLD.clear();
  VLD.ID = 1;
  ASSERT_TRUE(VLD.get(VLD.VLDLLAVE));
  ASSERT_TRUE(VLD.del());
  PCE.clear();
  PCE.ID = 1;
  ASSERT_TRUE(PCE.get(PCE.PCELLAVE));
  ASSERT_TRUE(PCE.del());
  script().answer("Revise parametros DE LIQUIDACION - No Existen", ui::Ok);
  script().answer("Revise parametros DE CESANTIAS - No Existen", ui::Ok);
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  // The refusal comes before the window opens, so no window may be recorded at all.
  EXPECT_TRUE(script().windows().empty());
  for (const auto& m : script().messages()) EXPECT_EQ(m.request.caption, "Error Fatal");
}

TEST_F(Browse, ButtonStatesFollowTheHeaderStateAndTheSettings) {
  struct Case {
    const char* ctrol_liq;
    const char* mnj_seg;
    const char* seg_lqe;
    const char* estado;
    bool liquida, autoriza, borrar;
  };
  // The booleans are the expected enabled states of calculate, authorise and delete. In the second
  // and third rows only the first setting differs, and a small "s" there is enough to block
  // calculation for state "1". In the last two rows, both with state "X", deletion is blocked for
  // "s" with "S" but not for "S" with "s": letter case is ignored in the second setting and counts
  // in the user's own.
  const Case cases[] = {
      {"N", "S", "S", " ", true, true, true},    {"N", "N", "S", "1", true, false, true},
      {"s", "N", "S", "1", false, false, true},  {"N", "N", "S", "X", false, false, true},
      {"N", "s", "S", "X", false, false, false}, {"N", "S", "s", "X", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {} {} '{}'", c.ctrol_liq, c.mnj_seg, c.seg_lqe, c.estado));
    // The setup has just been emptied with the other tables, so it is run again before the header
    // and the three settings of this case are written.
    dbtest::empty_tables();
    Browse::SetUp();
    header({.employee = "E1", .estado = c.estado});
    variable("Lqe:CtrolLiq", c.ctrol_liq);
    variable("Lqe:MnjSeg", c.mnj_seg);
    variable("Lqe:SegLqeANA", c.seg_lqe);
    // A fresh script keeps the steps and messages of the previous case out of this one's result.
    new_script();
    script()
        .window("KLLD051")
        .inspect([&](ui::Window& w) {
          EXPECT_EQ(!w["?BUTTON7"].disabled(), c.liquida);
          EXPECT_EQ(!w["?BUTTON8"].disabled(), c.autoriza);
          EXPECT_EQ(!w["?BUTTON14"].disabled(), c.borrar);
          // The delete button under the list and the window's own deletion button must agree, so
          // one expected value covers both.
          EXPECT_EQ(!w["?DELETE"].disabled(), c.borrar);
          EXPECT_FALSE(w["?INSERT"].disabled());
        })
        .press("?CLOSE");
    run_browse();
    ASSERT_TRUE(script().ok()) << script().report();
  }
  // No header: nothing to act on but the insert.
  dbtest::empty_tables();
  // The setup rows are back but no header is written, so the list is empty and there is no current
  // settlement for the buttons to work on.
  Browse::SetUp();
  new_script();
  script()
      .window("KLLD051")
      .inspect([](ui::Window& w) {
        for (const char* b : {"?BUTTON7", "?BUTTON8", "?BUTTON14", "?DELETE"})
          EXPECT_TRUE(w[b].disabled()) << b;
        EXPECT_FALSE(w["?INSERT"].disabled());
      })
      .press("?CLOSE");
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
}

TEST_F(Browse, AnAuthorisedSettlementIsRefusedByEveryGuardedControl) {
  // The state stays blank and only the financial number is filled. That number alone has to make
  // the settlement count as authorised.
  const int h = header({.employee = "E1", .financiero = "MBC 12"});
  line(h, "E1", "0010", 10);
  const std::pair<const char*, const char*> guarded[] = {
      {"?BUTTON7", "No es posible liquidar porque ya esta Autorizada"},
      {"?BUTTON8", "No es posible Autorizar liquidación porque ya esta Autorizada"},
      {"?BUTTON14", "No es posible borrar la liquidación porque ya esta Autorizada"},
      {"?CHANGE", "No es posible Cambiar la liquidación porque ya esta autorizada"},
      {"?DELETE", "No es posible borrar la liquidación porque ya esta Autorizada"},
      {"?DELETE:2", "No es posible borrar Item de la liquidación porque ya esta Autorizada"},
      {"?INSERT:2", "No es posible Insertar Item de la liquidación porque ya esta Autorizada"},
      {"?CHANGE:2", "No es posible modificar Item de la liquidación porque ya esta Autorizada"},
      {"?BUTTON15", "No es posible distribuir novedades porque ya esta Autorizada"},
  };
  auto& plan = script().window("KLLD051");
  // Every press is followed at once by its own answer, so a control that acted without a refusal,
  // or gave the text of another, would break the script at that step.
  for (const auto& [control, text] : guarded) plan.press(control).answer(text, ui::Ok);
  // A double click on the list is a change: refused too.
  plan.double_click("?LIST", 1).answer("No es posible Cambiar", ui::Ok);
  // Never refused.
  plan.press("?BUTTON12").press("?BUTTON13").answer("ps034 no está disponible", ui::Ok);
  // Inserting a header does not touch the authorised one, so the form does open. It is cancelled,
  // and the header count at the end stays at 1.
  plan.press("?INSERT").press("?CLOSE");
  script().window("KLLD052").press("?Cancel");
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  for (const auto& m : script().messages())
    if (m.request.text.rfind("No es posible", 0) == 0) {
      EXPECT_EQ(m.request.caption, "Advertencia");
      EXPECT_EQ(m.request.icon, ui::Icon::Exclamation);
    }
  // Two actions were pressed without a refusal but only one call is recorded: the other name is
  // not registered, so it ended in the message that it is not available.
  ASSERT_EQ(action_calls().size(), 1u);
  EXPECT_EQ(action_calls()[0].name, "KPS035A");
  // The line and the header are still there after every delete control on both lists has been
  // pressed.
  EXPECT_EQ(count("LQD"), 1);
  EXPECT_EQ(count("LQE"), 1);
}

// The actions read their scope from GLO, which other windows may change while this browse is open.
// Setting it once when the browse opens would not be enough, so the test spoils it just before
// each button.
TEST_F(Browse, ActionsRunByNameOnTheCurrentSettlementWithTheScopeSetRightBefore) {
  header({.employee = "E1"});
  const int h2 = header({.employee = "E2"});
  V totals;
  script()
      .window("KLLD051")
      .pick("?LIST", 2)
      .inspect([](ui::Window&) {
        // A deferred browse opened since on another thread.
        GLO.APLAZA = "1";
        GLO.CODESTADO = "X";
      })
      .press("?BUTTON7")
      .inspect([&](ui::Window& w) { totals.push_back(trimmed(w["?LOC:VALOR_LIQ"].shown())); })
      .inspect([](ui::Window&) { GLO.APLAZA = "1"; })
      .press("?BUTTON8")
      .press("?CLOSE");
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  const auto calls = action_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "PS031d");
  EXPECT_EQ(calls[1].name, "KLQD015");
  for (const ActionCall& c : calls) {
    // The second row was picked before the first button. Both calls must carry that header's
    // number, even after the reload between them.
    EXPECT_EQ(c.cns, h2);
    EXPECT_EQ(c.aplaza, "0");
    EXPECT_EQ(c.codestado, "");
    EXPECT_EQ(c.arg, "");
  }
  EXPECT_EQ(totals, V{"500.00"});  // the lines written by the computation, reloaded
}

TEST_F(Browse, AfterAHeaderFormTheDisabilityAndAnotherSettlementAreReported) {
  variable("Lqe:ValidaOtraLQ", "S");
  variable("Klld:ManjCambioReg", "S");
  CVR.clear();
  CVR.CONCEPTO = "9999";
  CVR.VARIABLE = "Lqe:Motivo_retiro";
  // A list of excepted motives separated by commas. It is compared item by item: "10" is excepted,
  // while "1" is not, although it occurs inside the text.
  CVR.VALOR = "10,12";
  ASSERT_TRUE(CVR.add()) << CVR.driver_error();
  INC.clear();
  INC.INCAPC = "MAT";
  INC.ORIGEN = "M";
  ASSERT_TRUE(INC.add()) << INC.driver_error();
  INE.clear();
  INE.EMPLEADO = "E1";
  INE.INCAPC = "MAT";
  // The disability runs from 1 June to 31 July 2024. It covers the first header, retired on 30
  // June, but not the one added later with 31 May, one day before it starts.
  INE.F_INICIO = rt::date(6, 1, 2024);
  INE.F_FINAL = rt::date(7, 31, 2024);
  ASSERT_TRUE(INE.add()) << INE.driver_error();
  NOM.clear();
  NOM.TIPO_NOM = "01";
  NOM.CLASE_NOM = "01";
  ASSERT_TRUE(NOM.add()) << NOM.driver_error();
  header({.employee = "E1"});
  header({.employee = "E1", .retired = rt::date(1, 31, 2025), .motive = "10"});  // excepted
  const int other = header({.employee = "E1", .retired = rt::date(2, 28, 2025), .motive = "1"});

  // The form deletes the first header of the list (the earliest of E1).
  auto delete_first = [&](bool disabled) {
    // Queues one whole run: the browse, the form that its delete button opens, the confirmation
    // and, if asked for, the disability message. It only plans these steps; the browse is run
    // afterwards.
    script().window("KLLD051").press("?DELETE").press("?CLOSE");
    script().window("KLLD052").press("?OK").answer("¿Está seguro de borrar", ui::Yes);
    if (disabled) script().answer("Esta en licencia de Maternidad", ui::Ok);
  };
  // Motive "1" is not an item of "10,12": that settlement is reported.
  delete_first(true);
  // After the deletion two settlements of E1 remain. The one with motive "10" is excepted, so this
  // message is owed to the one with motive "1".
  script().answer("El empleado E1 Ya tiene otra Liquidacion ", ui::Ok);
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  const auto found = script().messages();
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.back().request.caption, " Revise por Favor Wnld:BrwLqe");
  ASSERT_FALSE(script().clipboard_history().empty());
  // The check leaves its query on the clipboard. The condition looked for shows that settlements
  // in state "2" or "D" do not count as another one.
  EXPECT_NE(script().clipboard_history().back().find("LQE.ESTADO NOT IN ('2','D')"),
            std::string::npos);

  // With only the excepted one left besides the deleted header, nothing is reported.
  ASSERT_EQ(db::execute(fmt::format("DELETE FROM LQE WHERE CNS = {}", other)).code, db::kOk);
  // The earliest date of E1 now, so it is the first row, the one the form deletes. The excepted
  // settlement is then the only one left, which is the final count of 1.
  header({.employee = "E1", .retired = rt::date(5, 31, 2024)});
  new_script();
  delete_first(false);
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(count("LQE"), 1);
}

TEST_F(Browse, TheOtherSettlementCheckLeavesTheThreadsHeaderAlone) {
  const int h = header({.employee = "E1"});
  header({.employee = "E1", .retired = rt::date(1, 31, 2024)});
  // The check is called here on the test's own thread, with the same LQE buffer passed as its
  // argument. It has to search the table that the buffer belongs to without moving the buffer to
  // the row it finds.
  LQE.clear();
  LQE.CNS = h;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  EXPECT_TRUE(register_::other_settlement(LQE, "").has_value());
  // A caller goes on working with the header it had loaded. If the search left the other row in
  // the buffer, later steps would act on the wrong settlement, so both the number and the date are
  // compared.
  EXPECT_EQ(LQE.CNS.value(), h);
  EXPECT_EQ(LQE.F_RETIRO.value(), retired_on());
}

TEST_F(Browse, ThePhotoComesOnlyFromTheConfiguredFolder) {
  const auto dir =
      std::filesystem::temp_directory_path() / fmt::format("klld-fotos-{}", ::getpid());
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "e1.png") << "png";
  // This file really exists, one level above the configured folder. An empty photo for
  // "../fuera.png" therefore comes from the place it points to and not from a missing file.
  std::ofstream(std::filesystem::temp_directory_path() / "fuera.png") << "png";
  // The settings file of this test only.
  ASSERT_TRUE(frame::settings_manager());
  fw::INIClass& settings = *frame::settings_manager();
  // The settings manager is shared with the other tests, so the name of its file is kept and put
  // back after the run.
  const std::string before = settings.FileName();
  settings.Init((dir / "KLLD.INI").string());
  ASSERT_TRUE(settings.Update("Fotos", "Carpeta", dir.string()));
  // Names the employee variable that holds the photo's file name. It has to match the VARIABLE
  // written for each employee below.
  variable("Emp:Foto", "FOTO");
  employee("E3", "RUIZ", "EVA");
  // E9 has no employee row: its header shows no photo, though the file is there.
  for (const auto& [e, file] :
       {std::pair{"E1", "e1.png"}, {"E2", "../fuera.png"}, {"E3", "no.png"}, {"E9", "e1.png"}}) {
    header({.employee = e});
    EMV.clear();
    EMV.EMPLEADO = e;
    EMV.VARIABLE = "FOTO";
    EMV.VALOR = file;
    ASSERT_TRUE(EMV.add()) << EMV.driver_error();
  }
  V photos;
  auto look = [&](ui::Window& w) { photos.push_back(w["?IMAGE1"].shown()); };
  script()
      .window("KLLD051")
      .inspect(look)
      .pick("?LIST", 2)
      .inspect(look)
      .pick("?LIST", 3)
      .inspect(look)
      .pick("?LIST", 4)
      .inspect(look)
      .press("?CLOSE");
  run_browse();
  // Settings and files are put back before the script is checked, because a failed assertion
  // leaves the test at once and would skip the cleanup.
  settings.Init(before);
  std::filesystem::remove_all(dir);
  std::filesystem::remove(std::filesystem::temp_directory_path() / "fuera.png");
  ASSERT_TRUE(script().ok()) << script().report();
  // One entry for each header in list order: the full path for E1, then nothing for the file
  // outside the folder, the missing file and the missing employee.
  EXPECT_EQ(photos, (V{(dir / "e1.png").string(), "", "", ""}));
  EXPECT_EQ(GLO.VERFOTO.text(), "S");
}

// The lines list and the deletion compare the header's date as a date whatever the date
// picture: every line of the header is shown, and "Borrar Liquidación" takes them all.
TEST_F(Browse, UnderAnotherDatePictureTheLinesShownAreTheLinesDeleted) {
  // Each picture writes the same day in a different way. A comparison made on the written text
  // could match for one picture and fail for another, in the list, in the deletion or in both.
  for (const char* picture : {"@D10", "@D6.", "@D2", "@D12"}) {
    SCOPED_TRACE(picture);
    dbtest::empty_tables();
    BrowseTest::SetUp();
    employee("E1", "PEREZ", "ANA");
    variable("Sys:FormatFecha", picture);
    const int h = header({.employee = "E1"});
    line(h, "E1", "0010", 100);
    line(h, "E1", "0020", 50);
    line(h, "E1", "0030", 7, " ", " ", rt::date(1, 31, 2024));  // another date: not its line
    V shown;
    new_script();
    script()
        .window("KLLD051")
        .inspect([&](ui::Window& w) { shown = column_of(w, "?LIST:2", 1); })
        .press("?BUTTON14")
        .press("?CLOSE");
    script().window("Borra Liquidación").press("?BUTTON2");
    run_browse();
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(shown, (V{"0010", "0020"}));
    // Three lines were written and two were shown, so the single survivor is the one of the other
    // date.
    EXPECT_EQ(count("LQD"), 1);
  }
}

// A date picture that writes no date refuses the deletion with a clear message, and nothing
// goes.
TEST_F(Browse, ADatePictureThatIsNoDateRefusesTheDeletion) {
  // A string picture, so it cannot write a date. Both the lines list and the deletion depend on
  // the setting, and each reports it in its own way: a message from the list, a stop from the
  // deletion.
  variable("Sys:FormatFecha", "@S8");
  const int h = header({.employee = "E1"});
  line(h, "E1", "0010", 100);
  script().answer("no se pueden mostrar las líneas", ui::Ok);
  script().window("KLLD051").press("?BUTTON14").press("?CLOSE");
  script()
      .window("Borra Liquidación")
      .press("?BUTTON2")
      .stop_answer("no es un formato de fecha", ui::StopChoice::GoOn)
      .press("?CLOSE");
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_FALSE(script().stops().empty());
  EXPECT_NE(script().stops().back().request.text.find(
                "El formato de fecha \"@S8\" no es un formato de fecha válido"),
            std::string::npos);
  EXPECT_EQ(count("LQD"), 1);
  EXPECT_EQ(count("LQE"), 1);
}

// With a date picture that writes no date the lines list of either browse stays empty and
// says why, once, however often the header under the cursor changes.
TEST_F(Browse, ADatePictureThatIsNoDateIsToldByTheLinesLists) {
  // The second browse is a procedure of its own, so ANA gets a rights row for it here.
  grant("Wnld:BrwLqeLqd");
  variable("Sys:FormatFecha", "@S8");
  line(header({.employee = "E1"}), "E1", "0010", 100);
  line(header({.employee = "E2"}), "E2", "0010", 50);
  // The lambdas capture nothing and therefore convert to plain function pointers, which lets one
  // loop run both browses.
  const struct {
    const char* window;
    void (*open)();
  } browses[] = {{"KLLD051", [] { Wnld_BrwLqe(); }}, {"KLLD054", [] { Wnld_BrwLqeLqd(); }}};
  for (const auto& b : browses) {
    SCOPED_TRACE(b.window);
    new_script();
    std::vector<V> shown;
    const auto look = [&](ui::Window& w) { shown.push_back(column_of(w, "?LIST:2", 1)); };
    script().answer(
        "El formato de fecha \"@S8\" no es un formato de fecha válido: no se pueden mostrar las "
        "líneas de las liquidaciones",
        ui::Ok);
    script().window(b.window).inspect(look).pick("?LIST", 2).inspect(look).press("?CLOSE");
    run(b.open);
    ASSERT_TRUE(script().ok()) << script().report();
    // Two looks, one for each header, and both find the lines list empty although each header has
    // a line.
    EXPECT_EQ(shown, (std::vector<V>{{}, {}}));
    // The move to the second header reloads the lines, yet the count stays at one message for the
    // whole run.
    EXPECT_EQ(script().messages().size(), 1u);
  }
}

TEST_F(Browse, WithoutTheChangeRightNeitherListOffersAChange) {
  // Only the change right is taken away. Insert and delete have to stay visible, which shows that
  // each right is judged separately.
  db::execute("UPDATE ZDER SET A_MOD = 0 WHERE PROCEDIMIENTO = 'Wnld:BrwLqe'");
  const int h = header({.employee = "E1"});
  line(h, "E1", "0010", 10);
  script()
      .window("KLLD051")
      .inspect([](ui::Window& w) {
        for (const char* b : {"?CHANGE", "?CHANGE:2"}) EXPECT_TRUE(w[b].hidden()) << b;
        for (const char* b : {"?INSERT", "?INSERT:2", "?DELETE", "?DELETE:2"})
          EXPECT_FALSE(w[b].hidden()) << b;
      })
      .double_click("?LIST", 1)
      .double_click("?LIST:2", 1)
      .key(ui::key::MouseRight, "?LIST")
      .press("?CLOSE");
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(script().windows().size(), 1u);  // no form opened, no popup offered
}

TEST_F(Browse, ExportsEveryHeaderWithTheListsHeadingsAndLeavesTheFolderAlone) {
  // Consecutive days from 1 January 2020, E2 on the even steps and E1 on the odd ones. The list
  // puts E1 first, so the first exported row is step 1, dated 2 January.
  for (int i = 0; i < 30; ++i)
    header({.employee = i % 2 ? "E1" : "E2", .retired = rt::date(1, 1, 2020) + i});
  // Kept for comparison afterwards: choosing a file in another folder must not change the current
  // folder of the process.
  const auto cwd = std::filesystem::current_path();
  const std::string file =
      (std::filesystem::temp_directory_path() / fmt::format("klld-export-{}.csv", ::getpid()))
          .string();
  std::string proposed;
  script().window("KLLD051").press("?EVOEXPORTAR").press("?CLOSE");
  script()
      .window("Exportacion de Encabezados de Liquidacion")
      .inspect([&](ui::Window& w) { proposed = w["?ARCHIVO"].shown(); })
      .choose("?FORMATO", "ASCII")
      .type("?ARCHIVO", file)
      .press("?Exportar")
      .answer("Archivo generado", ui::Ok);
  run_browse();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(std::filesystem::current_path(), cwd);
  EXPECT_EQ(proposed, (cwd / "Wnld_BrwLqe.html").string());

  const std::vector<std::string> rows = testsupport::lines_of_file(file);
  std::filesystem::remove(file);
  // One heading and 30 headers.
  ASSERT_EQ(rows.size(), 31u);  // every header, not only the first page
  // The last heading keeps a carriage return, since the file ends its lines with CR and LF and the
  // reader splits at the LF.
  EXPECT_EQ(rows[0],
            "Empleado;Nombres y Apellidos;Fecha de Retiro;Fecha de Liquidación;Fecha de Ingreso;"
            "Fecha Antigüedad;Estado;Estado;Forma de Pago;Salario Basico;Motivo de Retiro;"
            "Motivo de Retiro;Relación laboral;Relación sindical;Tipo Contrato;Fecha vencimiento;"
            "Tipo Nomina;Clase de Nómina;Fecha retiro empleado;Afecta Seg social;Empleado;Empleado;"
            "Numero de la relacion;Cns;Indicador reliquidacion\r");
  EXPECT_EQ(rows[1].substr(0, 30), "E1;PEREZ ANA;02.01.2020;02.01.");
}

}  // namespace
}  // namespace browsetest
