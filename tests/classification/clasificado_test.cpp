// The selection of pending settlements: each criterion tested on the desktop and built into
// the statement in web mode (the same cases give the same settlements), the scope of the
// user, and every way a selection is refused or fails.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "classification/catalogues.h"
#include "classification/classification.h"
#include "classification_fixture.h"
#include "frame/web_mode.h"
#include "platform/proc/registry.h"
#include "platform/ui/window.h"
#include "shared/lqe.h"
#include "shared/run.h"
#include "suite/tables/run_log.h"
#include "support/run_logs.h"
#include "support/user_settings.h"

namespace {

using clstest::ClassificationTest;

std::string day(int d, int m, int y) {
  return std::to_string(rt::date(m, d, y));
}

class SelectionTest : public ClassificationTest {
 protected:
  // A settlement of the employee with field values ("NOMINA" sets type and class from
  // characters 1-2 and 3-4).
  void settle(const std::string& employee, const std::string& column, const std::string& value,
              const char* state = " ") {
    LQE.clear();
    LQE.EMPLEADO = employee;
    LQE.F_RETIRO = rt::date(6, 30, 2024);
    LQE.ESTADO = state;
    if (column == "NOMINA") {
      LQE.TIPO_NOM = rt::sub(value, 1, 2);
      LQE.CLASE_NOM = rt::sub(value, 3, 2);
    } else if (!column.empty()) {
      LQE.field(column)->set_text(value);
    }
    ASSERT_TRUE(LQE.add()) << LQE.driver_error();
    db::Table<EMPRecord> e;
    e.EMPLEADO = employee;
    if (!e.get(e.EMPLLAVE)) {
      e.CDGCIA = "SC1";
      ASSERT_TRUE(e.add());
    }
  }

  static std::set<std::string> selected() {
    std::set<std::string> out;
    for (const LqlqeEntry& e : GLO.LQLQE.entries()) out.insert(rt::clip(e.EMPLEADO));
    return out;
  }

  // The desktop run: the window completed as the criteria stand.
  classification::Outcome desktop(ui::ScriptDisplay& script) {
    script.window("WINCLALQE").press("?Button3");
    classification::Outcome o{};
    run(script, [&] { o = KLLD_CLASIFICADO(); });
    return o;
  }

  // The web run; its run-log lines.
  std::vector<std::string> web() {
    const std::string log = (std::filesystem::temp_directory_path() /
                             ("klld-clasificado-" + std::to_string(::getpid()) + ".txt"))
                                .string();
    std::filesystem::remove(log);
    // The selection is no web entry of its own: a web run calls it, as this one does.
    proc::register_procedure(
        "Klld:PruebaClasificadoWeb", [](const std::string&) { KLLD_CLASIFICADO(); }, {},
        proc::Reach::Web);
    frame::run_web("Klld:PruebaClasificadoWeb", "", log);
    std::vector<std::string> lines = testsupport::lines_of_file(log);
    std::filesystem::remove(log);
    ZEF.PROCESO_WEB = "";
    return lines;
  }

  // The user's self-service condition over the headers.
  static void self_service(const char* condition) {
    db::Table<ZSSVRecord> self;
    self.USUARIO = "ANA";
    self.TABLA = "LQE";
    self.CONDICION = condition;
    ASSERT_TRUE(self.add());
  }
};

struct LabelCase {
  const char* label;
  const char* column;  // of LQE
  std::string low, high;
  std::vector<std::string> values;  // of E1, E2 ...
  std::set<std::string> pass;
};

class SelectionByLabel : public SelectionTest, public ::testing::WithParamInterface<LabelCase> {};

// Bounds included, on the desktop and in web mode alike.
TEST_P(SelectionByLabel, DesktopAndWebAgree) {
  const LabelCase& c = GetParam();
  for (size_t i = 0; i < c.values.size(); ++i)
    settle("E" + std::to_string(i + 1), c.column, c.values[i]);
  classification::prepare_queue(classification::Catalogue::Settlements);
  choose(c.label, 1, c.low, c.high);

  ui::ScriptDisplay script;
  EXPECT_EQ(desktop(script), classification::Outcome::Selected);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(selected(), c.pass) << "escritorio";

  const std::vector<std::string> log = web();
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(selected(), c.pass) << "web";
}

const std::vector<std::string> kCodes = {"D05", "D10", "D15", "D20", "D30", ""};
const std::set<std::string> kInner = {"E2", "E3", "E4"};

INSTANTIATE_TEST_SUITE_P(
    Labels, SelectionByLabel,
    ::testing::Values(
        LabelCase{"Depto", "DPTO", "D10", "D20", kCodes, kInner},
        LabelCase{"CCosto", "CCOSTO", "D10", "D20", kCodes, kInner},
        LabelCase{"Forma Pago", "FORMAPAGO", "D10", "D20", kCodes, kInner},
        LabelCase{"Subdivision", "SUBDIVISION", "D10", "D20", kCodes, kInner},
        LabelCase{"Relacion Sindical", "REL_SINDICAL", "D10", "D20", kCodes, kInner},
        LabelCase{"Tipo Contrato", "TP_CONTR", "D10", "D20", kCodes, kInner},
        LabelCase{"Oficio", "OFICIO", "D10", "D20", kCodes, kInner},
        // Blank bounds: only blank values.
        LabelCase{"Grupo", "GRUPO", "", "", kCodes, {"E6"}},
        LabelCase{"PeriodoAcum",
                  "PER_PRO_ACUM",
                  "20240101",
                  "20240601",
                  {"20231201", "20240101", "20240301", "20240601", "20240701"},
                  kInner},
        LabelCase{
            "Nomina", "NOMINA", "0102", "0201", {"0101", "0102", "01M1", "0201", "0205"}, kInner},
        // A whole year, whatever the day of the month.
        LabelCase{"Fecha de Retiro",
                  "F_RETIRO",
                  day(1, 1, 2024),
                  day(31, 12, 2024),
                  {day(31, 12, 2023), day(1, 1, 2024), day(15, 7, 2024), day(31, 12, 2024),
                   day(1, 1, 2025)},
                  kInner},
        LabelCase{"Fecha Contable",
                  "FECHACTABLE",
                  day(1, 1, 2024),
                  day(31, 12, 2024),
                  {day(31, 12, 2023), day(1, 1, 2024), day(15, 7, 2024), day(31, 12, 2024),
                   day(1, 1, 2025)},
                  kInner}),
    [](const auto& info) {
      std::string n = info.param.label;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// Every chosen criterion applies; the first one describes the selection.
TEST_F(SelectionTest, AllCriteriaApplyAndTheFirstDescribes) {
  settle("E1", "DPTO", "D10");
  settle("E2", "DPTO", "D20");
  LQE.clear();
  classification::prepare_queue(classification::Catalogue::Settlements);
  choose("Fecha de Retiro", 1, day(1, 1, 2024), day(31, 12, 2024));
  choose("Depto", 2, "D10", "D10");
  ui::ScriptDisplay script;
  desktop(script);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(selected(), (std::set<std::string>{"E1"}));
  EXPECT_EQ(GLO.DESCCLASIF.get(), "Fecha de Retiro-20240101-20241");
  EXPECT_EQ(GLO.ORDEN.get(), "");
  // The criteria stay for the next classified run.
  EXPECT_EQ(GLO.QCL.entries().back().CNS, 2);
}

TEST_F(SelectionTest, NothingChosenSelectsNothingOnTheDesktop) {
  settle("E1", "", "");
  classification::prepare_queue(classification::Catalogue::Settlements);
  ui::ScriptDisplay script;
  script.answer("No Indico Clasificacion", ui::Ok);
  EXPECT_EQ(desktop(script), classification::Outcome::Selected);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(selected().empty());
}

TEST_F(SelectionTest, CancelSaysSoAndEmptiesTheCriteria) {
  settle("E1", "DPTO", "D10");
  GLO.LQLQE.buf.EMPLEADO = "VIEJO";
  GLO.LQLQE.add();
  ui::ScriptDisplay script;
  script.window("WINCLALQE").press("?Cancel");
  script.answer("Proceso No Continuado", ui::Ok);
  classification::Outcome o{};
  run(script, [&] { o = KLLD_CLASIFICADO(); });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(o, classification::Outcome::Cancelled);
  EXPECT_EQ(GLO.QCL.records(), 0);
  EXPECT_EQ(GLO.LQLQE.records(), 0);
}

// The run reaches the headers the lists show: its state (deferred with GLO:APLAZA '1'), the
// user's company when EmpXCia says so, the user's self-service condition.
TEST_F(SelectionTest, KeepsToTheUsersScope) {
  settle("E1", "DPTO", "D10");
  settle("E2", "DPTO", "D10", "X");
  settle("E3", "DPTO", "D10");
  settle("E4", "DPTO", "D10");
  db::Table<EMPRecord> e;
  e.EMPLEADO = "E3";
  ASSERT_TRUE(e.get(e.EMPLLAVE));
  e.CDGCIA = "SC2";
  ASSERT_TRUE(e.put());
  testsupport::variable("EmpXCia", "1", "Numerica");
  self_service("LQE.EMPLEADO <> 'E4'");
  classification::prepare_queue(classification::Catalogue::Settlements);
  choose("Depto", 1, "D10", "D10");

  ui::ScriptDisplay script;
  desktop(script);
  EXPECT_EQ(selected(), (std::set<std::string>{"E1"}));
  EXPECT_TRUE(web().empty());
  EXPECT_EQ(selected(), (std::set<std::string>{"E1"}));
  GLO.APLAZA = "1";
  desktop(script);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(selected(), (std::set<std::string>{"E2"}));
}

// The branch of the AMA affiliation: outside the bounds it rejects; without an affiliation
// the settlement passes, on the desktop and in web mode.
TEST_F(SelectionTest, AmaBranchOfTheAffiliation) {
  clstest::add_row(SER, {{"SERVICIO", "S1"}, {"TIPO", "R"}});
  settle("E1", "", "");
  settle("E2", "", "");
  settle("E3", "", "");
  clstest::add_row(ESE, {{"EMPLEADO", "E1"}, {"SERVICIO", "S1"}, {"SUCURSAL", "AMA1"}});
  clstest::add_row(ESE, {{"EMPLEADO", "E2"}, {"SERVICIO", "S1"}, {"SUCURSAL", "AMA9"}});
  classification::prepare_queue(classification::Catalogue::Settlements);
  choose("Sucursal AMA", 1, "AMA1", "AMA2");
  ui::ScriptDisplay script;
  desktop(script);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(selected(), (std::set<std::string>{"E1", "E3"}));
  EXPECT_TRUE(web().empty());
  EXPECT_EQ(selected(), (std::set<std::string>{"E1", "E3"}));
}

// Web mode takes criteria rows, never a condition text; without a criterion, or with one the
// settlements have no column for, nothing is selected and the run log says why.
TEST_F(SelectionTest, WebRefusals) {
  settle("E1", "DPTO", "D10");
  classification::prepare_queue(classification::Catalogue::Settlements);

  GLO.FILTRADO = "1 = 1";
  auto log = web();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("no una condicion SQL"), std::string::npos) << log[0];
  EXPECT_TRUE(selected().empty());
  GLO.FILTRADO.clear();

  log = web();
  EXPECT_EQ(
      log, (std::vector<std::string>{"Indico para el proceso Kweb, clasificacion y no la indico"}));
  EXPECT_TRUE(selected().empty());

  GLO.QCL.free();
  GLO.QCL.buf = suite::QclEntry{};
  GLO.QCL.buf.CNS = 1;
  GLO.QCL.buf.CLASIFICA = "Empleado";
  GLO.QCL.buf.CAMPO = "LQE.EMPLEADO";
  GLO.QCL.add();
  log = web();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Empleado no es una clasificacion de liquidaciones"), std::string::npos)
      << log[0];
  EXPECT_TRUE(selected().empty());
}

// A statement the engine refuses: a stop box on the desktop, a run-log line in web mode;
// either way nothing is selected.
TEST_F(SelectionTest, SqlFailureSelectsNothing) {
  settle("E1", "DPTO", "D10");
  self_service("NO_HAY_TAL_COLUMNA = 1");
  classification::prepare_queue(classification::Catalogue::Settlements);
  choose("Depto", 1, "D10", "D10");

  const auto log = web();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Error al seleccionar las liquidaciones"), std::string::npos) << log[0];
  EXPECT_TRUE(selected().empty());

  ui::ScriptDisplay script;
  script.stop_answer("90 ", ui::StopChoice::GoOn);  // the driver's refusal
  EXPECT_EQ(desktop(script), classification::Outcome::Failed);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(selected().empty());
}

// Inside a long run the selection is the run's: its deferred flag and its list, whatever
// another window sets in the process meanwhile.
TEST_F(SelectionTest, InsideARunTheSelectionIsTheRuns) {
  settle("E1", "DPTO", "D10", "X");
  settle("E2", "DPTO", "D10");
  classification::prepare_queue(classification::Catalogue::Settlements);
  choose("Depto", 1, "D10", "D10");
  GLO.LQLQE.free();
  GLO.APLAZA = "1";
  ZEF.PROCESO_WEB = "Kweb.exe";
  const std::string log = (std::filesystem::temp_directory_path() /
                           ("klld-clasificado-run-" + std::to_string(::getpid()) + ".txt"))
                              .string();
  RRU.name(log);
  {
    shared::Run run("KLQD015", run::Mode::Web);
    GLO.APLAZA = "0";
    EXPECT_EQ(KLLD_CLASIFICADO(), classification::Outcome::Selected);
    ASSERT_EQ(run.glo.LQLQE.records(), 1);
    EXPECT_EQ(rt::clip(run.glo.LQLQE.entries()[0].EMPLEADO), "E1");
  }
  EXPECT_EQ(GLO.LQLQE.records(), 0);
  ZEF.PROCESO_WEB = "";
  RRU.name(suite::run_log_file());
  std::filesystem::remove(log);
}

// A date bound past 31.12.9999 is refused with the same words on the desktop, where the
// criterion form keeps the focus on it, and in web mode, where nothing is selected.
TEST_F(SelectionTest, DatesAfter9999AreRefusedOnTheDesktopAndTheWeb) {
  settle("E1", "F_RETIRO", day(15, 7, 2024));
  struct Case {
    std::string low, high;
    const char* says;
  };
  const char* const kRange =
      " de la clasificacion Fecha de Retiro debe estar entre el "
      "29.12.1800 y el 31.12.9999";
  for (const Case& c : {Case{"999999999", day(1, 1, 2024), "La fecha en Desde"},
                        Case{day(1, 1, 2024), "2994627", "La fecha en Hasta"},
                        Case{day(1, 1, 2024), "99999999999999999999", "La fecha en Hasta"}}) {
    SCOPED_TRACE(c.low + " - " + c.high);
    const std::string message = std::string(c.says) + kRange;
    classification::prepare_queue(classification::Catalogue::Settlements);
    choose("Fecha de Retiro", 0, "", "");
    const bool low = c.says == std::string("La fecha en Desde");
    const char* entry = low ? "?QCL:DESDE" : "?QCL:HASTA";
    ui::ScriptDisplay script;
    script.window("FRMQCLLQE")
        .type(entry, low ? c.low : c.high)
        .answer(message, ui::Ok)
        .inspect([&](ui::Window& w) { EXPECT_EQ(w.focus(), entry); })
        .press("?Button2")
        .answer(message, ui::Ok)
        .press("?Cancel");
    run(script, [&] {
      GLO.QCL.get(row_of("Fecha de Retiro"));
      Klld_FrmQCLLQE();
    });
    ASSERT_TRUE(script.ok()) << script.report();

    choose("Fecha de Retiro", 1, c.low, c.high);
    const auto log = web();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Clasificacion rechazada: " + message);
    EXPECT_TRUE(selected().empty());
  }
}

}  // namespace
