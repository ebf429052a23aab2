// The import window KLLD078 as a user drives it: its tabs, "Aceptar" only for a date and a
// file that is there, the question before an earlier import is replaced, and the boxes.
#include <string>
#include <vector>

#include "collective/collective.h"
#include "import_fixture.h"
#include "platform/ui/window.h"
#include "shared/module_globals.h"
#include "support/run_logs.h"

namespace importtest {
namespace {

// "Aceptar" appears once the date is positive and the file exists; the run imports and the
// window closes.
TEST_F(ImportTest, AceptarAppearsForADateAndAFileThatExistsAndImports) {
  const std::string file = write("enc.txt", std::vector<Line>{Line{}});
  ui::ScriptDisplay script;
  std::vector<bool> hidden;
  std::string layout;
  std::vector<std::string> tabs;
  const auto ok_hidden = [&](ui::Window& w) { hidden.push_back(w["?OkButton"].hidden()); };
  script.window("KLLD078")
      .inspect([&](ui::Window& w) {
        layout = w["?LOC:ARC_TEXTO"].shown();
        for (const char* t : {"?TAB1", "?TAB2", "?TAB3"}) tabs.push_back(w[t].text());
      })
      .inspect(ok_hidden)
      .type("?GLO:ARHC", file + ".no")
      .inspect(ok_hidden)
      .press("?BUTTON4")
      .inspect(ok_hidden)
      .type("?GLO:ARHC", file)
      .inspect(ok_hidden)
      .press("?OkButton");
  script.window("O_CALENDAR").press("?DIA17");
  const std::vector<std::string> log = desktop(script, [] { KllD_WinImpLQE(""); });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(tabs, (std::vector<std::string>{"Parametros", "Estructura", "Tabla de Variables"}));
  EXPECT_EQ(hidden, (std::vector<bool>{true, true, true, false}));
  EXPECT_NE(layout.find("EMPLEADO              STRING(20)  \r\nF_RETIRO             STRING(8)"),
            std::string::npos)
      << layout;
  EXPECT_NE(layout.find("OBSERVACION          STRING(255)  Observacion \r\n"), std::string::npos);
  ASSERT_EQ(headers().size(), 1u);
  EXPECT_EQ(headers()[0].OBSERVACION.text(), tag(file));
  // Nothing came after the header lines: the log is emptied, not shown.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(headers()[0].F_RETIRO.value(), rt::date(3, 15, 2026));
  EXPECT_EQ(GLO.F_D.get(), import_day());
  EXPECT_TRUE(script.messages().empty());
}

// Re-importing on the desktop asks first: OK replaces the earlier import, No keeps it.
TEST_F(ImportTest, TheDesktopAsksBeforeItReplacesAnEarlierImport) {
  const std::string file = write("enc.txt", std::vector<Line>{Line{}});
  GLO.F_D = import_day();
  GLO.ARHC = file;
  const int old = tagged("E1", tag(file), " ");
  {
    ui::ScriptDisplay script;
    script.window("KLLD078").press("?OkButton");
    script.answer("Borra Importacion - Continua?", ui::No);
    script.answer("Importacion Existe y no la Borro", ui::Ok);
    desktop(script, [] { KllD_WinImpLQE(""); });
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(script.messages().at(1).request.caption, "Proceso No Realizado");
    EXPECT_EQ(count_rows("LQE"), 1);
    EXPECT_EQ(count_rows("LQE", "CNS = " + std::to_string(old)), 1);
  }
  ui::ScriptDisplay script;
  script.window("KLLD078").press("?OkButton");
  script.answer("Borra Importacion - Continua?", ui::Ok);
  desktop(script, [] { KllD_WinImpLQE(""); });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(count_rows("LQE"), 1);
  EXPECT_EQ(count_rows("LQE", "CNS = " + std::to_string(old)), 0);
  EXPECT_EQ(count_rows("LQD"), 0);
}

// Line errors end in a warning box, not the stop box; a file with nothing to write says so.
TEST_F(ImportTest, TheDesktopWarnsOfLineErrorsAndOfNothingGenerated) {
  Line unknown;
  unknown.employee = "E7";
  GLO.F_D = import_day();
  GLO.ARHC = write("mixto.txt", std::vector<Line>{unknown, Line{}});
  ui::ScriptDisplay script;
  script.window("KLLD078").press("?OkButton");
  script.answer("Debe revisar el RRU Siguiente, se encontraron errores en el plano ", ui::Ok);
  const std::vector<std::string> log = desktop(script, [] { KllD_WinImpLQE(""); });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(script.stops().empty());
  EXPECT_EQ(script.messages().at(0).request.icon, ui::Icon::Exclamation);
  EXPECT_TRUE(testsupport::has_line(log, "EMPLEADO E7 NO EXISTE"));
  EXPECT_EQ(count_rows("LQE"), 1);

  GLO.ARHC = write("malo.txt", std::vector<Line>{unknown});
  ui::ScriptDisplay none;
  none.window("KLLD078").press("?OkButton");
  none.answer("Proceso no generado ", ui::Ok);
  none.answer("Debe revisar el RRU", ui::Ok);
  desktop(none, [] { KllD_WinImpLQE(""); });
  ASSERT_TRUE(none.ok()) << none.report();
  EXPECT_EQ(none.messages().at(0).request.caption, "Revise");
  EXPECT_EQ(count_rows("LQE"), 1);
}

}  // namespace
}  // namespace importtest
