// The details of a settlement: the hub with its employee, photo and fourteen consultations,
// the general and severance details, the holidays and the accumulations with their totals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "browse_fixture.h"
#include "frame/frame.h"
#include "platform/ui/window.h"
#include "register/register.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace browsetest {
namespace {

using V = std::vector<std::string>;

// Fixture for the consultations opened from a settlement. Every test starts with employees E1 and
// E2 and one header of E1, kept in h1_; a test that needs a header of E2 adds it itself.
class Details : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check the grants
    // and rows below would still be attempted.
    if (IsSkipped()) return;
    for (const char* p : {"KPS035A", "pss022c", "PS035", "PS035B", "PS035E"}) grant(p);
    employee("E1", "PEREZ", "ANA");
    employee("E2", "GOMEZ", "LUIS");
    h1_ = header({.employee = "E1"});
  }
  // The hub on the header, as a browse calls it.
  void run_hub(int cns) {
    run_on_header(cns, [] { KPS035A(); });
  }
  // The employee in the thread's buffer, then fn, as the hub calls its consultations.
  void run_on_employee(const char* code, void (*fn)()) {
    // The lambda copies the pointers. Its ASSERT leaves just the lambda, so when the employee row
    // can't be read fn is not run on an empty buffer.
    run_on_header(h1_, [code, fn] {
      EMP.clear();
      EMP.EMPLEADO = code;
      ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
      fn();
    });
  }
  // Month and period are fixed at 01, so the rows of a test differ by employee, concept and year.
  // A failed add returns from this helper and marks the test as failed, but the test body goes on.
  static void accumulation(const char* concept_code, const char* ano, double horas, double valor,
                           const char* employee = "E1") {
    ACU.clear();
    ACU.EMPLEADO = employee;
    ACU.CONCEPTO = concept_code;
    ACU.ANO = ano;
    ACU.MES = "01";
    ACU.PERIODO = "01";
    ACU.HORAS = horas;
    ACU.VALOR = valor;
    ASSERT_TRUE(ACU.add()) << ACU.driver_error();
  }
  // Adds a row for user ANA. The tests use it in two ways: a table name with a condition on that
  // table, or a blank table with a concept code, which grants the right to see that concept.
  static void self_service(const char* table, const char* concept_code, const char* condition) {
    ZSSV.clear();
    ZSSV.USUARIO = "ANA";
    ZSSV.TABLA = table;
    ZSSV.CONCEPTO = concept_code;
    ZSSV.CONDICION = condition;
    ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();
  }
  int h1_ = 0;
};

// The hub is called on E2's header while the employee buffer still holds E1. Hub and consultations
// must then show E2, which proves that the employee is taken from the settlement and not from what
// the caller left loaded.
TEST_F(Details, TheHubShowsTheEmployeeOfTheSettlementAndOpensEachConsultationOnIt) {
  const int h2 = header({.employee = "E2"});
  struct Case {
    const char* button;
    const char* window;
  };
  // The order matters twice: the buttons are pressed in this order, and the list of opened windows
  // is compared in the same order at the end.
  const Case cases[] = {
      {"?Button10", "KLLD014"},       {"?Button11", "WLCS:EMPCESPAG"},
      {"?Button3", "KLLD016"},        {"?Button4", "KLLD017"},
      {"?Button5", "WLCS:EMPMSPSLD"}, {"?Button12", "WLCS:EMPNVNPER"},
      {"?Button13", "WLCS:EMPHSL"},   {"?Button14", "WLCS:EMPAPE"},
      {"?Button6", "WLCS:EMPAHESLD"}, {"?Button7", "KLLD018"},
      {"?Button8", "WLCS:EMPASE"},    {"?Button9", "WLCS:EMPVAR"},
      {"?Button15", "KLCS:EMPEBE"},   {"?Button16", "WLCS:EMPINE"},
  };
  // A reference to the hub's plan, because the loop goes on adding presses to it while it plans
  // the consultation windows in between.
  auto& hub = script().window("KLLD015");
  hub.expect("?EMP:EMPLEADO", "E2").expect("?EMP:APELLIDO", "GOMEZ").expect("?EMP:NOMBRE", "LUIS");
  V seen;
  for (const Case& c : cases) {
    hub.press(c.button);
    // Every consultation concerns the settlement's employee, whoever the buffers held before.
    script()
        .window(c.window)
        .inspect([&seen](ui::Window&) {
          // Both buffers are recorded, employee and header, since a consultation may read the
          // employee from either one.
          seen.push_back(EMP.EMPLEADO.text() + "/" + LQE.EMPLEADO.text());
        })
        .close();
  }
  hub.press("?Close");
  run_on_header(h2, [] {
    // Loads the wrong employee on purpose. A hub that trusted the buffer would show PEREZ and fail
    // the expectations above.
    EMP.clear();
    EMP.EMPLEADO = "E1";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    KPS035A();
  });
  ASSERT_TRUE(script().ok()) << script().report();
  // Parentheses call the count constructor: fourteen copies of "E2/E2", one for each button.
  EXPECT_EQ(seen, V(std::size(cases), "E2/E2"));
  // The hub comes first, then one window per button, so an extra, missing or swapped window fails
  // the comparison.
  V opened;
  for (const auto& w : script().windows()) opened.push_back(w.id);
  V want{"KLLD015"};
  for (const Case& c : cases) want.push_back(c.window);
  EXPECT_EQ(opened, want);
}

// The hub changes the global period for as long as this consultation is open and puts the caller's
// period back afterwards. The test reads the globals once inside the window and once after the hub
// has closed.
TEST_F(Details, NovedadesSeesTheRetirementPeriodAndGivesThePeriodBack) {
  CPR.clear();
  CPR.TIPO_NOM = "01";
  CPR.CLASE_NOM = "01";
  CPR.ANO = "2024";
  CPR.MES = "06";
  CPR.PERIODO = "02";
  // The header retires on 30.06.2024, the last day of this range, so the expected period also
  // covers the closing boundary.
  CPR.F_INICIAL = rt::date(6, 16, 2024);
  CPR.F_FINAL = rt::date(6, 30, 2024);
  ASSERT_TRUE(CPR.add()) << CPR.driver_error();
  // The starting period differs from 2024/06/02 in year, month and number, so a part that is not
  // switched, or not restored, shows up in the joined text.
  GLO.ANO = "2023";
  GLO.MES = "12";
  GLO.PRD = "01";
  std::string during;
  script().window("KLLD015").press("?Button12").press("?Close");
  script()
      .window("WLCS:EMPNVNPER")
      .inspect([&](ui::Window&) { during = GLO.ANO.text() + GLO.MES.text() + GLO.PRD.text(); })
      .close();
  run_hub(h1_);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(during, "20240602");
  EXPECT_EQ(GLO.ANO.text() + GLO.MES.text() + GLO.PRD.text(), "20231201");
}

// The photo appears when three things hold: Emp:Foto names the variable that keeps the file name,
// the user's right is not "N", and the employee has a row for that variable. The cases take these
// away in turn.
TEST_F(Details, ThePhotoFollowsTheSettingAndTheUsersRight) {
  // The process number in the folder name keeps test processes running at the same time out of
  // each other's files.
  const auto dir =
      std::filesystem::temp_directory_path() / fmt::format("klld-hub-fotos-{}", ::getpid());
  std::filesystem::create_directories(dir);
  // The unnamed stream is destroyed at the end of the statement, so the file is written and closed
  // before the hub looks for it.
  std::ofstream(dir / "e1.png") << "png";
  fw::INIClass& settings = *frame::settings_manager();
  // The settings manager is shared by the whole process, so its file name is kept in order to
  // point it back at the end.
  const std::string before = settings.FileName();
  settings.Init((dir / "KLLD.INI").string());
  ASSERT_TRUE(settings.Update("Fotos", "Carpeta", dir.string()));
  EMV.clear();
  EMV.EMPLEADO = "E1";
  EMV.VARIABLE = "FOTO";
  EMV.VALOR = "e1.png";
  ASSERT_TRUE(EMV.add()) << EMV.driver_error();
  const int h2 = header({.employee = "E2"});  // no photo variable row
  struct Case {
    const char* foto;   // Emp:Foto; null: not defined
    const char* right;  // Emp:FotoANA; null: not defined (the default "S")
    int header;
    bool shown;
  };
  // Variables set by one case stay for the next, so the case with nothing defined has to come
  // first. The last case gives the right back and uses E2, leaving the absent variable row as the
  // sole reason for no photo.
  const Case cases[] = {{nullptr, nullptr, h1_, false},
                        {"FOTO", nullptr, h1_, true},
                        {"FOTO", "N", h1_, false},
                        {"FOTO", "S", h2, false}};
  V photos;
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {} {}", c.foto ? c.foto : "-", c.right ? c.right : "-", c.header));
    if (c.foto) variable("Emp:Foto", c.foto);
    if (c.right) variable("Emp:FotoANA", c.right);
    new_script();
    script()
        .window("KLLD015")
        .inspect([&](ui::Window& w) { photos.push_back(w["?IMAGE1"].shown()); })
        .press("?Close");
    run_hub(c.header);
    ASSERT_TRUE(script().ok()) << script().report();
    // The control shows the full path, the configured folder joined with the file name from the
    // variable row, or an empty text when there is no photo.
    EXPECT_EQ(photos.back(), c.shown ? (dir / "e1.png").string() : "");
  }
  // The manager leaves the temporary INI file before its folder is removed.
  settings.Init(before);
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(script().messages().empty());
}

// Both windows show values of the same two records, but each with its own pictures: the basic
// salary 2500000 reads "2,500,000" in the general details and "2,500,000.00" in the severance
// details.
TEST_F(Details, GeneralAndSeveranceDetailsShowTheBuffersUnderTheirPictures) {
  EMP.clear();
  EMP.EMPLEADO = "E1";
  ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
  // Four characters are stored on purpose: the window is expected to cut them to "SI".
  EMP.REL_SINDICAL = "SIND";
  EMP.DPTO = "D1";
  EMP.DOCTO_IDENT = "123456";
  ASSERT_TRUE(EMP.put()) << EMP.driver_error();
  // The header is read again before the changes, so that put rewrites the existing row and keeps
  // its other fields.
  LQE.clear();
  LQE.CNS = h1_;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  LQE.DPTO = "OTRO";  // the header's copy is not what the details show
  LQE.SAL_BAS_MES = 2500000;
  LQE.F_ANTG_C = rt::date(3, 1, 2020);
  LQE.POR_INT = 12;
  LQE.CES_CON = -1500;
  ASSERT_TRUE(LQE.put()) << LQE.driver_error();
  script().window("KLLD015").press("?Button10").press("?Button3").press("?Close");
  script()
      .window("KLLD014")
      .expect("?EMP:NOMBRE", "ANA PEREZ")
      .expect("?EMP:DOCTO_IDENT", "123456")
      .expect("?EMP:REL_SINDICAL", "SI")
      .expect("?EMP:DPTO", "D1")
      .expect("?LQE:F_RETIRO", "30.06.2024")
      .expect("?LQE:SAL_BAS_MES", "2,500,000")
      .press("?Close");
  script()
      .window("KLLD016")
      .expect("?LQE:SAL_BAS_MES", "2,500,000.00")
      .expect("?LQE:F_ANTG_C", "01.03.2020")
      .expect("?LQE:POR_INT", "12.00")
      .expect("?LQE:CES_CON", "-1,500.00")
      .expect("?LQE:VLR_CES_PAR", "1,234.00")
      .press("?Close");
  run_hub(h1_);
  ASSERT_TRUE(script().ok()) << script().report();
}

// The balance is planned days minus taken days, cut toward zero. In 2020, 15 - 15.5 = -0.5 shows
// "0", where rounding down would give -1; in 2022, 2.5 - 1 = 1.5 shows "1", where rounding would
// give 2.
TEST_F(Details, HolidaysShowTheBalanceTruncatedAndTheTakenMark) {
  struct Row {
    int ano;
    double planned, taken;
    const char* estado;
  };
  const Row rows[] = {
      {2020, 15, 15.5, "2"}, {2021, 10, 3, "3"}, {2022, 2.5, 1, "4"}, {2023, 15, 0, "A"}};
  for (const Row& r : rows) {
    VAC.clear();
    VAC.EMPLEADO = "E1";
    VAC.ANO = r.ano;
    VAC.CNS = 1;
    VAC.DIAS_P = r.planned;
    VAC.DIAS_T = r.taken;
    VAC.ESTADO = r.estado;
    ASSERT_TRUE(VAC.add()) << VAC.driver_error();
  }
  VAC.clear();
  VAC.EMPLEADO = "E2";  // another employee's
  VAC.ANO = 2024;
  ASSERT_TRUE(VAC.add()) << VAC.driver_error();
  V years, balance, taken;
  script()
      .window("KLLD017")
      .expect("?EMP:EMPLEADO", "E1")
      .inspect([&](ui::Window& w) {
        years = column_of(w, "?List", 1);
        balance = column_of(w, "?List", 9);
        taken = column_of(w, "?List", 11);
      })
      .press("?Close");
  run_on_employee("E1", PS035B);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(years, (V{"2020", "2021", "2022", "2023"}));
  EXPECT_EQ(balance, (V{"0", "7", "1", "15"}));
  // State "2" leaves the mark blank, while "3", "4" and "A" all show "Tomadas".
  EXPECT_EQ(taken, (V{"", "Tomadas", "Tomadas", "Tomadas"}));
}

// Takes four looks at one open window: before a pick, after a list closed without one, after
// picking 0020 and after picking 0010. Totals must follow the rows shown, and E2's 99 hours must
// not reach them.
TEST_F(Details, AccumulationsNarrowToAPickedConceptWithTotalsOfTheRowsShown) {
  concept_row("0010", "Sueldo", "1");
  concept_row("0020", "Descuento", "2");
  accumulation("0010", "2024", 8, 1000);
  accumulation("0010", "2023", 4, 500);
  accumulation("0020", "2024", 0, -300);
  accumulation("0010", "2024", 99, 9999, "E2");
  struct Seen {
    V concepts;
    std::string horas, valor, descripcion;
  };
  std::vector<Seen> seen;
  // Stores the concepts, both totals and the description at one moment, so the looks can be
  // compared once the window is gone.
  auto look = [&](ui::Window& w) {
    seen.push_back({column_of(w, "?List", 1), w["?TOT_HORAS"].shown(), w["?TOT_VALOR"].shown(),
                    w["?LOC:DESCRIPCION"].shown()});
  };
  script()
      .window("KLLD018")
      .inspect(look)
      // A list left without a pick changes nothing, whatever the concept buffer holds.
      .inspect([](ui::Window&) { CPT.CONCEPTO = "0020"; })
      .press("?Button4")
      .inspect(look)
      .press("?Button4")
      .inspect(look)
      .inspect([](ui::Window&) { CPT.clear(); })
      .press("?Button4")
      .inspect(look)
      .press("?Close");
  // The list opens on the concept in the buffer.
  script().window("CO2:SLCCPT").press("?Close");
  // Both plans pick row 1 but get different concepts: the buffer holds 0020 for the first pick,
  // and was cleared before the second, so that list starts at 0010.
  script().window("CO2:SLCCPT").pick("?List", 1).press("?Select");
  script().window("CO2:SLCCPT").pick("?List", 1).press("?Select");
  GLO.FILTRO_SELF = "antes";
  run_on_employee("E1", PS035E);
  ASSERT_TRUE(script().ok()) << script().report();
  // An ASSERT, because the checks below index the four looks and would read past the end if one
  // were missing.
  ASSERT_EQ(seen.size(), 4u);
  // Totals may be shown with leading blanks, so these are dropped before comparing.
  auto trim = [](std::string s) {
    const size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
  };
  EXPECT_EQ(seen[0].concepts, (V{"0010", "0010", "0020"}));
  EXPECT_EQ(trim(seen[0].horas), "12.00");
  // 1000 + 500 - 300 = 1,200 over E1's three rows.
  EXPECT_EQ(trim(seen[0].valor), "1,200");
  EXPECT_EQ(seen[1].concepts, seen[0].concepts);
  EXPECT_EQ(trim(seen[1].descripcion), "");
  EXPECT_EQ(seen[2].concepts, V{"0020"});
  EXPECT_EQ(trim(seen[2].valor), "-300");
  EXPECT_EQ(seen[2].descripcion, "Descuento");
  // A second pick replaces the concept.
  EXPECT_EQ(seen[3].concepts, (V{"0010", "0010"}));
  EXPECT_EQ(trim(seen[3].horas), "12.00");
  EXPECT_EQ(trim(seen[3].valor), "1,500");
  EXPECT_EQ(GLO.FILTRO_SELF.text(), "antes");
}

// Of E1's rows, the 2023 one falls to the year condition and the 0020 one, which is of 2024, to
// the concept right. That leaves a single row of 1,000.
TEST_F(Details, AccumulationsKeepTheUsersSelfServiceConditionsEachOnItsOwnTable) {
  concept_row("0010", "Sueldo", "1");
  concept_row("0020", "Descuento", "2");
  accumulation("0010", "2024", 8, 1000);
  accumulation("0010", "2023", 4, 500);
  accumulation("0020", "2024", 2, 300);
  self_service("ACU", "", "ACU.ANO = '2024'");
  self_service("EMP", "", "EMP.CDGCIA = 'CIA1'");
  // Concept rights: only 0010 may be seen.
  self_service(" ", "0010", "");
  V concepts;
  std::string valor;
  script()
      .window("KLLD018")
      .inspect([&](ui::Window& w) {
        concepts = column_of(w, "?List", 1);
        valor = w["?TOT_VALOR"].shown();
      })
      .press("?Close");
  run_on_employee("E1", PS035E);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(concepts, V{"0010"});
  EXPECT_NE(valor.find("1,000"), std::string::npos) << valor;
  EXPECT_EQ(GLO.FILTRO_SELF.text(), "");

  // An employee outside the user's employees shows nothing.
  employee("E3", "RUIZ", "EVA", "CIA2");
  // This row passes the year condition and the concept right, so the company condition on the
  // employee is what hides it.
  accumulation("0010", "2024", 1, 10, "E3");
  new_script();
  script()
      .window("KLLD018")
      .inspect([&](ui::Window& w) { concepts = column_of(w, "?List", 1); })
      .press("?Close");
  run_on_employee("E3", PS035E);
  ASSERT_TRUE(script().ok()) << script().report();
  // The variable still held "0010" from the first window, so an empty list proves that the second
  // inspection ran.
  EXPECT_EQ(concepts, V{});
}

// Compares the exact text of the condition, blanks included, and needs no database or fixture.
TEST(AccumulationFilter, JoinsEachConditionOnItsOwnTable) {
  struct Case {
    const char* acu;
    const char* emp;
    const char* concept_code;
    const char* want;
  };
  // A condition goes in parentheses: without them, "EMPLEADO = '1234' AND A OR B" would also let
  // through other employees' rows that meet B. The employee condition sits in a subselect, because
  // its columns belong to EMP and not to the accumulations.
  const Case cases[] = {
      {"", "", "", " EMPLEADO = '1234'"},
      {"", "", "0101", " EMPLEADO = '1234' AND  CONCEPTO = '0101'"},
      {"A OR B", "", "", " EMPLEADO = '1234' AND (A OR B)"},
      {"S", "T", "0101",
       " EMPLEADO = '1234' AND (S) AND  EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP  WHERE (T) ) AND "
       " CONCEPTO = '0101'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(register_::accumulation_filter("1234", c.acu, c.emp, c.concept_code), c.want);
}

}  // namespace
}  // namespace browsetest
