// The framework library's windows, driven as a person would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "platform/db/scalar.h"
#include "platform/rt/date.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "suite/globals.h"
#include "suite/siblings/zef55.h"
#include "suite/tables.h"
#include "support/db_fixture.h"

namespace {

// Opens the framework's help, calendar, security and export windows with scripted steps and checks
// what each returns, stores or writes to disk. A test queues its windows and message-box answers
// in script, puts the script on as the display, and only then makes the calls, which meet the
// windows in the order queued. The security test writes through ZEF045 and reads back through the
// LEERS functions; the export tests write into temporary folders and compare the files with the
// expected text.
class Windows : public dbtest::DbTest {
 protected:
  ui::ScriptDisplay script;
};

TEST_F(Windows, HelpShowsTheProcedureTextOrSaysThereIsNone) {
  if (IsSkipped()) return;
  ZAYU.clear();
  ZAYU.APLICACION = "KLLD";
  ZAYU.MODULO = "KLLD";
  ZAYU.PROCEDIMIENTO = "Klldm_TreeApp";  // kept under the help name
  ZAYU.TITULO = "Liquidaciones Definitivas";
  ZAYU.TEXTO = "Desde este árbol se inicia cada proceso.";
  ASSERT_TRUE(ZAYU.add());
  script.window("O_TRAERTF")
      .expect("?TEXTO", "Desde este árbol se inicia cada proceso.")
      .press("?Close");
  script.answer("No hay ayuda definida para el procedimiento Wnld:BrwLqe", ui::Ok);
  ui::ScopedDisplay on(script);
  EXPECT_TRUE(O_TRAERTF("Klldm_TreeApp", "KLLD", "KLLD", "Klldm:TreeApp"));
  // The help name with the underscore is what the text is looked up by; the last argument, with
  // the colon, is the name the message shows.
  EXPECT_FALSE(O_TRAERTF("Wnld_BrwLqe", "KLLD", "KLLD", "Wnld:BrwLqe"));
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(script.windows().at(0).caption, "Ayuda - Liquidaciones Definitivas");
}

TEST_F(Windows, CalendarReturnsThePickedDayOrTheOldOne) {
  if (IsSkipped()) return;
  // The arguments are month, day, year. February has no day 31, so starting from this date shows
  // that the month step lands on February and not in March.
  const rt::Date old = rt::date(1, 31, 2026);
  script.window("O_CALENDAR")
      .expect("?MES", "Enero 2026")
      .press("?MesSiguiente")
      .expect("?MES", "Febrero 2026")
      .inspect([](ui::Window& w) {
        EXPECT_TRUE(w["?DIA29"].hidden());  // February 2026 has 28 days
        EXPECT_FALSE(w["?DIA28"].hidden());
      })
      .press("?DIA14");
  script.window("O_CALENDAR").press("?AnoAnterior").expect("?MES", "Enero 2025").press("?Cancel");
  script.window("O_CALENDAR").close();
  ui::ScopedDisplay on(script);
  EXPECT_EQ(O_CALENDAR(old), rt::date(2, 14, 2026));
  EXPECT_EQ(O_CALENDAR(old), old);
  // A zero date still opens the window, and closing it returns the zero unchanged.
  EXPECT_EQ(O_CALENDAR(0), 0);
  ASSERT_TRUE(script.ok()) << script.report();
}

TEST_F(Windows, SecurityDefinitionWritesWhatTheAnswersReadBack) {
  if (IsSkipped()) return;
  // The window takes the application, procedure and group from these globals; controls and fields
  // are passed as lists.
  ZEF.APLICACION = "KLLD";
  ZEF.PROCESO = "Wnld:frmLqe";
  ZEF.GRUPO = "CAJA";
  const std::vector<std::string> controls = {"?LQE:EMPLEADO", "?Button6", "?OK"};
  const std::vector<zef55::FieldItem> fields = {{"?LQE:EMPLEADO", "LQE"}, {"?LQE:F_RETIRO", "LQE"}};
  // Rows count from 1, so 2 is ?Button6 and 3 is ?OK, and the choice or text that follows applies
  // to the row last picked. On the Campos sheet row 2 is ?LQE:F_RETIRO.
  script.window("ZEF045")
      .check("?SEGURIDAD")
      .pick("?CONTROLES", 2)
      .choose("?ACCION", "Deshabilitar")
      .pick("?CONTROLES", 3)
      .choose("?ACCION", "Ocultar")
      .choose("?SHEET", "Campos")
      .pick("?CAMPOS", 2)
      .type("?PROMPT", "Salida :")
      .check("?OCULTA")
      .check("?SEG_CAMPOS")
      .press("?OK");
  // A second opening shows what was saved; cancelling it writes nothing.
  script.window("ZEF045")
      .expect("?SEGURIDAD", "1")
      .pick("?CONTROLES", 2)
      .expect("?ACCION", "Deshabilitar")
      .choose("?ACCION", "Sin restricción")
      .press("?Cancel");
  ui::ScopedDisplay on(script);
  EXPECT_TRUE(ZEF045(controls, fields));
  EXPECT_FALSE(ZEF045(controls, fields));
  ASSERT_TRUE(script.ok()) << script.report();

  EXPECT_EQ(LEERSPR("KLLD", "Wnld:frmLqe"), "1");
  EXPECT_EQ(LEERSCC("KLLD", "Wnld:frmLqe", "?LQE:EMPLEADO", "CAJA"), "  ");
  // The first character says that a restriction exists; the second is D for Deshabilitar and blank
  // for Ocultar. A control without one, or another group, gets two blanks.
  EXPECT_EQ(LEERSCC("KLLD", "Wnld:frmLqe", "?Button6", "CAJA"), "1D");
  EXPECT_EQ(LEERSCC("KLLD", "Wnld:frmLqe", "?OK", "CAJA"), "1 ");
  EXPECT_EQ(LEERSCC("KLLD", "Wnld:frmLqe", "?OK", "OTRO"), "  ");
  EXPECT_EQ(LEERSFL("LQE").substr(18), "100");
  // Not per group: the field's answer is kept for the blank group the frame passes.
  EXPECT_EQ(LEERSFC("LQE", "?LQE:F_RETIRO", ""), "Salida :" + std::string(12, ' ') + "00010");
  // An answer is 25 characters: the 20 of the prompt, above "Salida :" with 12 blanks after it,
  // and five flags. A field nothing was set for gives 25 blanks.
  EXPECT_EQ(LEERSFC("LQE", "?LQE:EMPLEADO", ""), std::string(25, ' '));
  // One row per restricted control, ?Button6 and ?OK. The cancelled opening tried to lift the
  // first, and it is still there.
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM ZSCC"), 2);
}

std::string slurp(const std::string& file) {
  // Binary mode keeps each \r\n as written, on Windows too, so line ends can be compared.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Windows, ExportWritesTheChosenFormatWhereTheUserSays) {
  if (IsSkipped()) return;
  const auto dir =
      std::filesystem::temp_directory_path() / ("klld_export_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string base = (dir / "Wnld_BrwLqe").string();
  // Kept to compare at the end: choosing a path in the window must not move the process to another
  // folder.
  const auto cwd = std::filesystem::current_path();
  const std::vector<zef55::ExportColumn> columns = {
      {1, "Empleado", 10, "@s20"}, {2, "Fecha de Retiro", 10, "@d6."}, {3, "Salario", 8, "@n12"}};
  const std::vector<zef55::ExportRow> rows = {
      {{"E1", std::to_string(rt::date(3, 15, 2026)), "4550000"}},
      {{"Peña, \"Ana\" <b>", "0", "-12.4"}}};
  // The first option gives the column order, 1,3,2, so Salario comes before Fecha de Retiro. The
  // second is the field separator, and the last lists the formats offered, of which HTML comes up
  // first.
  const std::vector<zef55::ExportOption> options = {
      {"1,3,2,"}, {";"}, {"Spanish"}, {""}, {"1"}, {""}, {"1"}, {"HTML|EXCEL|WORD|ASCII|XML|PRT|"}};

  script.window("Exportacion de Encabezados")
      .expect("?ARCHIVO", base + ".html")
      .choose("?FORMATO", "ASCII")
      .expect("?ARCHIVO", base + ".csv")
      .press("?Exportar");
  script.window("Exportacion de Encabezados").press("?Exportar");
  script.window("Exportacion de Encabezados").choose("?FORMATO", "EXCEL").press("?Exportar");
  // The folder "no" does not exist, so writing fails, and the window stays open until Cancel.
  script.window("Exportacion de Encabezados")
      .type("?ARCHIVO", (dir / "no" / "existe.html").string())
      .press("?Exportar")
      .press("?Cancel");
  script.answer("Archivo generado", ui::Ok, 3);
  script.answer("No se pudo escribir el archivo", ui::Ok);
  ui::ScopedDisplay on(script);
  auto run = [&] {
    return ZEF55_WINEXPEXCEL(columns, rows, options, 0, "Exportacion de Encabezados de Liquidacion",
                             0, 1, base);
  };
  const auto csv = run();
  const auto html = run();
  const auto xlsx = run();
  const auto failed = run();
  ASSERT_TRUE(script.ok()) << script.report();

  EXPECT_TRUE(csv.written);
  // The semicolon is the separator, so 4,550,000 needs no quotes, while the name has double quotes
  // of its own and so is quoted with them doubled. The zero date comes out empty and -12.4 as -12,
  // since the picture has no decimals.
  EXPECT_EQ(slurp(csv.file),
            "Empleado;Salario;Fecha de Retiro\r\n"
            "E1;4,550,000;15.03.2026\r\n"
            "\"Peña, \"\"Ana\"\" <b>\";-12;\r\n");
  EXPECT_EQ(html.file, base + ".html");
  const std::string page = slurp(html.file);
  EXPECT_NE(page.find("<th>Empleado</th><th>Salario</th><th>Fecha de Retiro</th>"),
            std::string::npos);
  EXPECT_NE(page.find("<td>Peña, &quot;Ana&quot; &lt;b&gt;</td>"), std::string::npos);
  EXPECT_EQ(xlsx.file, base + ".xlsx");
  EXPECT_EQ(slurp(xlsx.file).substr(0, 2), "PK");  // a zip package
  EXPECT_FALSE(failed.written);
  EXPECT_EQ(std::filesystem::current_path(), cwd);
  std::filesystem::remove_all(dir);
}

TEST_F(Windows, ExportCountsRowsAndColumnsInTheSingularForOne) {
  if (IsSkipped()) return;
  struct Case {
    std::size_t rows;
    std::string columns;
    std::string shown;
  };
  // The count comes from how many columns are listed, not from their numbers: "2," is one column.
  // Zero rows take the plural.
  const std::vector<Case> cases = {{1, "1,", "1 fila, 1 columna"},
                                   {2, "1,2,", "2 filas, 2 columnas"},
                                   {0, "2,", "0 filas, 1 columna"}};
  const std::vector<zef55::ExportColumn> columns = {{1, "Empleado", 10, "@s20"},
                                                    {2, "Salario", 8, "@n12"}};
  for (const Case& c : cases) script.window("Conteo").expect("?FILAS", c.shown).press("?Cancel");
  ui::ScopedDisplay on(script);
  for (const Case& c : cases) {
    const std::vector<zef55::ExportRow> rows(c.rows, zef55::ExportRow{{"E1", "100"}});
    const std::vector<zef55::ExportOption> options = {{c.columns}, {""}, {""}, {""},
                                                      {""},        {""}, {""}, {"HTML|"}};
    EXPECT_FALSE(ZEF55_WINEXPEXCEL(columns, rows, options, 0, "Conteo", 0, 0, "x").written);
  }
  ASSERT_TRUE(script.ok()) << script.report();
}

TEST_F(Windows, ExportAddsTheFormatsExtensionOnlyToATypedNameWithoutOne) {
  if (IsSkipped()) return;
  const auto dir =
      std::filesystem::temp_directory_path() / ("klld_export_ext_" + std::to_string(getpid()));
  // The dot in the folder's name would mislead a search over the whole path: v1.2/datos has no
  // extension of its own and must become v1.2/datos.xlsx.
  std::filesystem::create_directories(dir / "v1.2");
  const std::vector<zef55::ExportColumn> columns = {{1, "Empleado", 10, "@s20"}};
  const std::vector<zef55::ExportRow> rows = {{{"E1"}}};
  const std::vector<zef55::ExportOption> options = {{"1,"}, {""}, {""}, {""},
                                                    {""},   {""}, {""}, {"HTML|EXCEL|ASCII|"}};
  struct Case {
    std::string format;
    std::string typed;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"ASCII", (dir / "datos").string(), (dir / "datos.csv").string()},
      {"EXCEL", (dir / "v1.2" / "datos").string(), (dir / "v1.2" / "datos.xlsx").string()},
      {"HTML", (dir / "datos").string(), (dir / "datos.html").string()},
      {"ASCII", (dir / "datos.txt").string(), (dir / "datos.txt").string()}};
  for (const Case& c : cases)
    script.window("Extension")
        .choose("?FORMATO", c.format)
        .type("?ARCHIVO", c.typed)
        .press("?Exportar");
  script.answer("Archivo generado", ui::Ok, static_cast<int>(cases.size()));
  ui::ScopedDisplay on(script);
  for (const Case& c : cases) {
    const auto result =
        ZEF55_WINEXPEXCEL(columns, rows, options, 0, "Extension", 0, 0, (dir / "x").string());
    EXPECT_TRUE(result.written) << c.typed;
    EXPECT_EQ(result.file, c.written);
    EXPECT_TRUE(std::filesystem::exists(c.written)) << c.written;
  }
  ASSERT_TRUE(script.ok()) << script.report();
  // The file exists just under the completed name; nothing stays behind under the bare one.
  EXPECT_FALSE(std::filesystem::exists(dir / "datos"));
  std::filesystem::remove_all(dir);
}

// A name with a NUL or a line break, or bytes that are no UTF-8 text, is refused: the file
// written would not be the one reported. A text a spreadsheet would run as a formula, blanks
// and tabs before it or not, is written so that it reads as text; numbers stay.
TEST_F(Windows, ExportRefusesControlCharactersInTheNameAndWritesFormulasAsText) {
  if (IsSkipped()) return;
  const auto dir =
      std::filesystem::temp_directory_path() / ("klld_export_safe_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::vector<zef55::ExportColumn> columns = {{1, "Empleado", 10, "@s20"},
                                                    {2, "Valor", 10, "@n-15.2"}};
  const std::vector<zef55::ExportRow> rows = {{{"=HYPERLINK(\"x\")", "-2347.25"}},
                                              {{"+1+1", "0"}},
                                              {{"-2+3", "1"}},
                                              {{"@SUM(A1)", "2"}},
                                              {{"-15", "3"}},
                                              {{"a=b", "4"}},
                                              {{"\t=1+1", "5"}},
                                              {{" \t @SUM(A1)", "6"}},
                                              {{"\t-15", "7"}}};
  // A blank column list exports both columns in their own order.
  const std::vector<zef55::ExportOption> options = {{""}, {";"}, {""}, {""},
                                                    {""}, {""},  {""}, {"ASCII|"}};
  const std::string good = (dir / "datos.csv").string();
  // The length is passed with the literal because a string built without it would stop at the NUL
  // and be empty, and the name would be the acceptable a.csv.
  const std::pair<std::string, const char*> bad_names[] = {
      {(dir / "a.csv").string() + std::string("\0.sh", 4),
       "no puede tener caracteres de control ni saltos de línea"},
      {(dir / "a\nb.csv").string(), "no puede tener caracteres de control ni saltos de línea"},
      {(dir / "a\xFF.csv").string(), "El nombre del archivo contiene bytes que no son texto UTF-8"},
      {(dir / "a\xC3.csv").string(), "El nombre del archivo contiene bytes que no son texto UTF-8"},
  };
  for (const auto& [bad, says] : bad_names)
    script.window("Seguro")
        .type("?ARCHIVO", bad)
        .press("?Exportar")
        .answer(says, ui::Ok)
        .press("?Cancel");
  script.window("Seguro").type("?ARCHIVO", good).press("?Exportar");
  script.answer("Archivo generado", ui::Ok);
  ui::ScopedDisplay on(script);
  for (size_t i = 0; i < std::size(bad_names); ++i)
    EXPECT_FALSE(ZEF55_WINEXPEXCEL(columns, rows, options, 0, "Seguro", 0, 0, "x").written);
  // Checked before the good export: a name cut at the NUL would have left a.csv here.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  const auto written = ZEF55_WINEXPEXCEL(columns, rows, options, 0, "Seguro", 0, 0, "x");
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(written.file, good);
  // An apostrophe goes before a text whose first character past blanks and tabs is =, + or @, and
  // before -2+3, a minus that does not make a number. -15 is a number and stays, with or without a
  // tab; in a=b the sign is not first. The formula with quotes is also quoted for the file, and
  // -2347.25 gains its thousands comma.
  EXPECT_EQ(slurp(good),
            "Empleado;Valor\r\n"
            "\"'=HYPERLINK(\"\"x\"\")\";-2,347.25\r\n"
            "'+1+1;0.00\r\n"
            "'-2+3;1.00\r\n"
            "'@SUM(A1);2.00\r\n"
            "-15;3.00\r\n"
            "a=b;4.00\r\n"
            "'\t=1+1;5.00\r\n"
            "'\t @SUM(A1);6.00\r\n"
            "\t-15;7.00\r\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
