// The printing of the settlement format: the scopes and the hand-over, the criteria and the
// texts built from them, the format found by plain name only, the run-log frame and the PDF
// with the settlement's figures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>

#include "platform/report/report.h"

#include "browse_fixture.h"
#include "classification/catalogues.h"
#include "computation/format_printing.h"
#include "platform/rt/picture.h"
#include "shared/module_globals.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"
#include "support/run_logs.h"
#include "support/script_opener.h"

namespace browsetest {
namespace {

using V = std::vector<std::string>;

// Drives ps034 through scripted windows and checks what it leaves behind: the texts in GLO, the
// files it opens, its messages and its run log. SetUp stores the settlements h1_ of E1 and h2_ of
// E2, plus a third header with estado "2" that no test expects to see printed. Tests mostly go
// through print(), which queues the window answers before starting ps034 on a header; pdfs() and
// pages_of() then read the result. Two tests skip the windows and build the document straight from
// the LQE buffer. GLO, LQE and the script are shared, so their state has to be set before each
// run.
class FormatPrinting : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be tested
    // again here before any table is touched.
    if (IsSkipped()) return;
    static std::once_flag once;
    // Registration belongs to the process while SetUp runs once per test, hence the once flag.
    std::call_once(once, [] { computation::register_format_printing(); });
    // The process id keeps test processes running side by side out of each other's files. Clearing
    // the directory first also guarantees that RRU.TXT does not exist when a test begins.
    dir_ = std::filesystem::temp_directory_path() / ("klld-formato-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    suite::set_run_log_file((dir_ / "RRU.TXT").string());
    for (const char* p : {"ps034", "KLLD:WinClaLQE", "Klld:FrmQCLLQE"}) grant(p);
    employee("E1", "PEREZ", "ANA");
    employee("E2", "GOMEZ", "LUIS");
    concept_row("0010", "Sueldo", "1");
    concept_row("0020", "Descuento", "2");
    h1_ = header({.employee = "E1"});
    // E1's figures: earnings 1000 less deduction 300 give a net of 700; the 70 in kind is printed
    // but enters neither total.
    line(h1_, "E1", "0010", 1000);
    line(h1_, "E1", "0020", 300);
    line(h1_, "E1", "0010", 70, " ", "2");  // in kind
    h2_ = header({.employee = "E2"});
    line(h2_, "E2", "0010", 500);
    set_dpto(h2_, "D2");
    header({.employee = "E1", .retired = rt::date(1, 31, 2024), .estado = "2"});
    // Both values outlive a test, and CODESTADO changes the text handed over, so each test starts
    // with them empty.
    GLO.CODESTADO = "";
    GLO.STRING = "";
  }
  void TearDown() override {
    // With KEEPPDF set the files stay for inspection, but the next SetUp in the same process
    // clears the same directory, so only the last test's files survive.
    if (!std::getenv("KEEPPDF")) std::filesystem::remove_all(dir_);
    BrowseTest::TearDown();
  }
  // The row is read by its key before the change, so that put() writes the other columns back as
  // they were. A failed ASSERT here leaves only this helper; the calling test goes on.
  static void set_dpto(int cns, const char* dpto) {
    LQE.clear();
    LQE.CNS = cns;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    LQE.DPTO = dpto;
    ASSERT_TRUE(LQE.put()) << LQE.driver_error();
  }
  // ps034 on the header, the format named in the thread's VLD buffer, Aceptar in the scope.
  void print(int cns, const char* format, const char* scope,
             const std::function<void(ui::Window&)>& criteria = {}) {
    script().window("KLLD023").choose("?GLO:TIPO_LIQ", scope).press("?BUTTON2");
    // The criteria window is queued only when a callback is given. The callback runs while
    // WINCLALQE is open, before the button is pressed, so the rows it changes in GLO.QCL are the
    // ones ps034 reads.
    if (criteria) script().window("WINCLALQE").inspect(criteria).press("?Button3");
    testsupport::ScriptOpener opener(script());
    const std::string name = format;
    // VLD is filled inside the callback because the buffer belongs to the thread that runs ps034;
    // filling it outside could set another thread's copy.
    run_on_header(cns, [name] {
      VLD.clear();
      VLD.FMTO_LIQ = name;
      ps034();
    });
  }
  std::vector<std::string> pdfs() {
    V out;
    for (const std::string& f : script().files_opened())
      if (f.ends_with(".pdf")) out.push_back(f);
    return out;
  }
  // Counts page objects in the raw bytes. The word boundary keeps the "/Type /Pages" tree node out
  // of the count. A file that is missing or does not start with "%PDF-" gives -1, which matches no
  // expected page count.
  static int pages_of(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string pdf{std::istreambuf_iterator<char>(in), {}};
    if (pdf.rfind("%PDF-", 0) != 0) return -1;
    const std::regex page("/Type /Page\\b[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}));
  }
  // Marks one catalogue row as a criterion: cns is its rank among the criteria, low and high its
  // bounds. Rows are found by label, not by a fixed position.
  static void choose(const std::string& label, int cns, const std::string& low,
                     const std::string& high) {
    const auto rows = GLO.QCL.entries();
    size_t i = 0;
    while (i < rows.size() && rt::clip(rows[i].CLASIFICA) != label) ++i;
    // entries() counts from 0 and get() from 1. An unknown label leaves i at rows.size(), so get()
    // asks for one row past the end and the assertion names the label.
    ASSERT_TRUE(GLO.QCL.get(static_cast<int>(i) + 1)) << label;
    GLO.QCL.buf.CNS = GLO.QCL.buf.CNS1 = cns;
    GLO.QCL.buf.DESDE = low;
    GLO.QCL.buf.HASTA = high;
    GLO.QCL.put(suite::qcl_llave());
  }
  std::filesystem::path dir_;
  int h1_ = 0, h2_ = 0;
};

TEST_F(FormatPrinting, EachScopeHandsOverItsSelectionAndPrintsItsSettlements) {
  // The expected text is the scope padded to 12 characters, then one character for CODESTADO, then
  // the retirement day as a number only when CODESTADO is filled: "Particular" takes two blanks
  // before the "1", and three when there is no state.
  const std::string day = std::to_string(retired_on());
  const struct {
    const char* scope;
    const char* codestado;
    bool classify;
    std::string string, filtrado, orden;
    int pages;
  } cases[] = {
      {"Particular", "", false, "Particular   ", "", "", 1},
      {"Particular", "1", false, "Particular  1" + day, "", "", 1},
      {"Global", "", false, "Global       ", "", "", 2},
      {"Clasificado", "", true, "Clasificado  ", "LQE.DPTO >= 'D2' AND LQE.DPTO <= 'D2'",
       "LQE.DPTO", 1},
  };
  for (const auto& c : cases) {
    new_script();
    GLO.CODESTADO = c.codestado;
    // A null function makes print() queue no criteria window. The classified case starts on h1_
    // yet prints one page, h2_'s, because only that header has department D2.
    print(h1_, "flq01", c.scope,
          c.classify ? std::function<void(ui::Window&)>(
                           [](ui::Window&) { choose("Depto", 1, "D2", "D2"); })
                     : nullptr);
    ASSERT_TRUE(script().ok()) << script().report();
    // Read with get() because the trailing blanks are part of the expected value.
    EXPECT_EQ(GLO.STRING.get(), c.string) << c.scope;
    EXPECT_EQ(GLO.FILTRADO.text(), c.filtrado) << c.scope;
    EXPECT_EQ(GLO.ORDEN.text(), c.orden) << c.scope;
    const V files = pdfs();
    ASSERT_EQ(files.size(), 1u) << c.scope;
    EXPECT_EQ(pages_of(files[0]), c.pages) << c.scope;
    // The format wrote nothing to the run log: it is emptied, not shown.
    EXPECT_EQ(script().files_opened().size(), 1u) << c.scope;
    EXPECT_TRUE(script().texts_shown().empty()) << c.scope;
  }
}

TEST_F(FormatPrinting, TheDocumentCarriesTheSettlementsFiguresAndNet) {
  LQE.clear();
  LQE.CNS = h1_;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  const report::Document doc = computation::settlement_document({LQE});
  ASSERT_EQ(doc.page_count(), 1);
  V texts;
  for (const auto& item : doc.page(1))
    if (item.kind == report::Document::Item::Text) texts.push_back(item.text);
  // Finds a figure by its label, relying on the document placing the value as the very next text
  // item. A missing label gives a text that equals no figure, so the comparison fails instead of
  // reading out of range.
  auto after = [&](const std::string& label) {
    for (size_t i = 0; i + 1 < texts.size(); ++i)
      if (texts[i] == label) return texts[i + 1];
    return std::string("(no está)");
  };
  EXPECT_EQ(after("Total Devengos"), "1,000.00");
  EXPECT_EQ(after("Total Deducciones"), "-300.00");
  EXPECT_EQ(after("Neto a Pagar"), "700.00");
  EXPECT_EQ(after("Liquidación No. " + std::to_string(h1_)), "Empleado:");
  // Searched as fragments, since these texts may be printed inside a longer item.
  for (const char* t : {"1,000.00", "-300.00", "70.00", "Sueldo (en especie)", "PEREZ ANA"}) {
    bool found = false;
    for (const std::string& s : texts) found = found || s.find(t) != std::string::npos;
    EXPECT_TRUE(found) << t;
  }
}

TEST_F(FormatPrinting, ALongSettlementGoesOnWithItsHeadingAndEndsWithItsTotals) {
  EXPECT_EQ(report::check(computation::settlement_layout()), "");
  const int cns = h2_;
  // Even k are earnings and odd k deductions, 25 of each at 10, so they cancel out and the net
  // stays at the 500 of h2_'s first line. Together they are enough lines to need a second page.
  for (int k = 0; k < 50; ++k) {
    const std::string code = std::to_string(1000 + k);
    concept_row(code.c_str(), "Concepto", k % 2 ? "2" : "1");
    line(cns, "E2", code.c_str(), 10);
  }
  LQE.clear();
  LQE.CNS = cns;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  std::string error;
  const report::Document doc = computation::settlement_document({LQE}, &error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(doc.page_count(), 2);
  for (int page = 1; page <= 2; ++page) {
    V texts;
    for (const auto& item : doc.page(page))
      if (item.kind == report::Document::Item::Text) texts.push_back(item.text);
    // Guards the fixed index 2 below.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[2], "Liquidación No. " + std::to_string(cns)) << page;
    const auto heading = std::find(texts.begin(), texts.end(), "Concepto");
    EXPECT_NE(heading, texts.end()) << page;
    EXPECT_EQ(texts.back(), "Página    " + std::to_string(page));
    const bool totals = std::find(texts.begin(), texts.end(), "Neto a Pagar") != texts.end();
    // Totals on page 1 would mean they were printed at the page break and not at the end of the
    // settlement.
    EXPECT_EQ(totals, page == 2);
  }
  V last;
  for (const auto& item : doc.page(2))
    if (item.kind == report::Document::Item::Text) last.push_back(item.text);
  const auto net = std::find(last.begin(), last.end(), "Neto a Pagar");
  ASSERT_NE(net, last.end());
  EXPECT_EQ(*(net + 1), "500.00");  // 500, then 25 earnings of 10 and 25 deductions of 10
}

TEST_F(FormatPrinting, AFormatNameThatIsUnknownOrNotPlainIsRefusedAndNothingIsPrinted) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"NOHAY", "Formato de Impresion no encontrado NOHAY"},
               {"../FM", "no es válido"},
               {"", "no es válido"}};
  // Three ways to fail: a plain name with no format behind it, a name holding a path, and no name.
  // The answers for the last two match just a fragment of the message.
  for (const auto& c : cases) {
    new_script();
    script().answer(c.message, ui::Ok);
    print(h1_, c.name, "Particular");
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(script().messages().back().request.caption, "Revise") << c.name;
    EXPECT_TRUE(script().files_opened().empty()) << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "RRU.TXT")) << c.name;  // the log untouched
  }
}

TEST_F(FormatPrinting, CriteriaAreBuiltFromCheckedColumnsAndQuotedBoundsStayAsTyped) {
  const struct {
    const char* scope;
    std::function<void()> pick;
    std::string filtrado, orden;
  } cases[] = {
      // A ':' in a bound is the user's text, not a column separator.
      {"Clasificado", [] { choose("Depto", 1, "D:1", "D:9"); },
       "LQE.DPTO >= 'D:1' AND LQE.DPTO <= 'D:9'", "LQE.DPTO"},
      // A date criterion after another is joined to it, its bounds written as dates.
      {"Clasificado",
       [] {
         // The ranks 1 and 2 set the order in which the criteria are joined and in which their
         // columns appear in ORDEN. Date bounds are entered as day numbers and come out as
         // formatted date literals.
         choose("Depto", 1, "D1", "D3");
         choose("Fecha de Retiro", 2, std::to_string(rt::date(1, 1, 2024)),
                std::to_string(rt::date(12, 31, 2024)));
       },
       "LQE.DPTO >= 'D1' AND LQE.DPTO <= 'D3' And LQE.F_RETIRO >= " +
           FNSQLFMT(rt::format(rt::date(1, 1, 2024), "@D12")) +
           " AND LQE.F_RETIRO <= " + FNSQLFMT(rt::format(rt::date(12, 31, 2024), "@D12")),
       "LQE.DPTO,LQE.F_RETIRO"},
      // "Sucursal AMA" takes no part in a classified printing.
      {"Clasificado",
       [] {
         // The skipped criterion has the first rank on purpose: the one after it must then open
         // the filter without a leading "And".
         choose("Sucursal AMA", 1, "A", "Z");
         choose("Depto", 2, "D2", "D2");
       },
       "LQE.DPTO >= 'D2' AND LQE.DPTO <= 'D2'", "LQE.DPTO"},
  };
  for (const auto& c : cases) {
    new_script();
    const auto pick = c.pick;
    print(h1_, "FLQ01", c.scope, [pick](ui::Window&) { pick(); });
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(GLO.FILTRADO.text(), c.filtrado);
    EXPECT_EQ(GLO.ORDEN.text(), c.orden);
  }
}

// Criteria asked for by the user variable in a scope that is not classified: "Sucursal AMA",
// written on the lines, is read on the header's own column, so the statement over the
// headers selects by it instead of failing.
TEST_F(FormatPrinting, ALineColumnOfACriterionIsReadOnTheHeader) {
  // With this variable at "S" the Global scope also opens the criteria window, which print()
  // therefore has to script.
  variable("Klld:ClasificaRPTLqe", "S");
  LQE.clear();
  LQE.CNS = h2_;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  // "B" lies within the bounds A to C chosen below; E1's header is given no such value and stays
  // out.
  LQE.SUCURSALAMA = "B";
  ASSERT_TRUE(LQE.put()) << LQE.driver_error();
  print(h1_, "FLQ01", "Global", [](ui::Window&) { choose("Sucursal AMA", 1, "A", "C"); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(GLO.FILTRADO.text(), "LQE.SUCURSALAMA >= 'A' AND LQE.SUCURSALAMA <= 'C'");
  EXPECT_EQ(GLO.ORDEN.text(), "LQE.SUCURSALAMA");
  const V files = pdfs();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(pages_of(files[0]), 1);  // E2's settlement alone
}

TEST_F(FormatPrinting, AColumnOutsideTheCatalogueOrACancelledWindowPrintsNothing) {
  // A criterion whose column was tampered with is refused by the builder.
  script().answer("", ui::Ok);
  print(h1_, "FLQ01", "Clasificado", [](ui::Window&) {
    choose("Depto", 1, "D1", "D2");
    GLO.QCL.get(1);
    // The chosen row is found again by its rank, because storing it under the sort key may have
    // moved it. get() returning false past the last row ends the loop.
    for (int i = 1; GLO.QCL.get(i); ++i)
      if (GLO.QCL.buf.CNS > 0) {
        // This text matches no catalogue column, so the run must stop with a message and leave
        // FILTRADO empty, not carry the text into a statement.
        GLO.QCL.buf.CAMPO = "LQE:DPTO);DROP TABLE LQE;--";
        GLO.QCL.put();
      }
  });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(script().messages().back().request.caption, "Revise");
  EXPECT_TRUE(pdfs().empty());
  EXPECT_EQ(GLO.FILTRADO.text(), "");

  new_script();
  // Written out step by step because print() always accepts the criteria window, and this case
  // cancels it.
  script().window("KLLD023").choose("?GLO:TIPO_LIQ", "Clasificado").press("?BUTTON2");
  script().window("WINCLALQE").press("?Cancel");
  script().answer("Proceso No Continuado", ui::Ok);
  {
    testsupport::ScriptOpener opener(script());
    run_on_header(h1_, [] {
      VLD.clear();
      VLD.FMTO_LIQ = "FLQ01";
      ps034();
    });
  }
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(script().files_opened().empty());
  EXPECT_TRUE(script().texts_shown().empty());
  // Cancelling also empties the criteria queue, so no selection is left for a later run.
  EXPECT_TRUE(GLO.QCL.entries().empty());
}

TEST_F(FormatPrinting, NothingToPrintIsToldInTheRunLog) {
  // No header has a department between Z1 and Z9, so the selection is valid but empty. That is
  // reported in the log, unlike a refused format, which raises a message box.
  print(h1_, "FLQ01", "Clasificado", [](ui::Window&) { choose("Depto", 1, "Z1", "Z9"); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(pdfs().empty());
  EXPECT_TRUE(script().files_opened().empty());
  const auto shown = script().texts_shown();
  ASSERT_EQ(shown.size(), 1u);  // the run log, in its window
  const V lines = testsupport::lines_of_file(shown[0].file);
  ASSERT_EQ(lines.size(), 4u);
  // Only the start of this line is compared; the three heading lines come before the reason.
  EXPECT_EQ(lines[0].rfind("Para EL FORMATO FLQ01 ", 0), 0u);
  EXPECT_EQ(lines[1], "        El Usuario ANA De la Empresa CIA1");
  EXPECT_EQ(lines[2], "        Registro del proceso " + shown[0].file);
  EXPECT_EQ(lines[3], "No hay liquidaciones para imprimir con la seleccion indicada");
}

}  // namespace
}  // namespace browsetest
