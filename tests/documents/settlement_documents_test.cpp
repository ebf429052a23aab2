// The settlement documents wnld:Lqd645r and wnld:Lqd650r over a small company: two
// employees, one of them with two retirement dates and two settlements on one of them (a
// settlement and its manual re-settlement), lines paid in kind, an automatic re-settlement
// that no document shows. The pages are compared as the texts they print, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "documents/documents.h"
#include "documents/report_testing.h"
#include "documents/rptlqerlq.h"
#include "documents/settlement_document.h"
#include "documents/settlement_document_run.h"
#include "frame/frame.h"
#include "platform/proc/registry.h"
#include "platform/report/dump.h"
#include "platform/rt/date.h"
#include "platform/ui/script_display.h"
#include "report_frame_fixture.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "support/fixture/settlements.h"

namespace {

using V = std::vector<std::string>;

// The texts a page prints, in drawing order.
V texts(const std::string& dump) {
  V out;
  size_t at = 0;
  while (at < dump.size()) {
    size_t end = dump.find('\n', at);
    if (end == std::string::npos) end = dump.size();
    report::Document::Item item;
    // Empty texts are left out, so a blank field leaves no trace: the text after its caption is
    // then the next caption. Tests use this to show that a value was not printed.
    if (report::read_dump(std::string_view(dump).substr(at, end - at), item) &&
        item.kind == report::Document::Item::Text && !item.text.empty())
      out.push_back(item.text);
    at = end + 1;
  }
  return out;
}
// Matches a whole printed text; part of a line does not count.
bool has(const V& v, const std::string& t) {
  return std::find(v.begin(), v.end(), t) != v.end();
}
// The text printed right after `label` (the value beside a caption).
std::string after(const V& v, const std::string& label) {
  auto it = std::find(v.begin(), v.end(), label);
  // The marker replaces a value that cannot exist, when the label is missing or nothing follows
  // it, and names the label in the failure message.
  return it == v.end() || it + 1 == v.end() ? "<" + label + " missing>" : *(it + 1);
}

// The first page of a run as a picture beside the test binary (KLLD_OUTPUT), for a person to
// compare with the paper form.
void picture(const documents::testing::Capture& got, int width, int height, const char* file) {
  const char* folder = std::getenv("KLLD_OUTPUT");
  // The page is required even when no output folder is set, so the picture tests still fail on a
  // run that printed nothing; only the drawing is left out.
  ASSERT_FALSE(got.pages.empty()) << file;
  if (!folder) return;
  // The page is drawn again from its dump, item by item. The page size comes from the caller.
  report::Document page(width, height);
  std::istringstream lines(got.pages[0]);
  for (std::string line; std::getline(lines, line);) {
    report::Document::Item it;
    if (!report::read_dump(line, it)) continue;
    // Each item carries two corner points; the box form needed by texts, frames, shades and images
    // is made from them, while a line takes the points as they are.
    const report::Box box{it.a.x, it.a.y, it.b.x, it.b.y};
    switch (it.kind) {
      case report::Document::Item::Text:
        page.text(box, it.text, it.style);
        break;
      case report::Document::Item::Line:
        page.line(it.a, it.b, it.thickness);
        break;
      case report::Document::Item::Box:
        page.box(box, it.thickness);
        break;
      case report::Document::Item::Shade:
        page.shade(box, it.grey);
        break;
      case report::Document::Item::Image:
        page.image(box, it.text);
        break;
    }
  }
  const std::string path = std::string(folder) + "/" + file;
  std::string error;
  EXPECT_TRUE(page.write_png(1, path, 96, &error)) << error;
  std::printf("picture: %s\n", path.c_str());
}

rt::Date june() {
  return rt::date(6, 30, 2024);
}
// A second retirement date of the same employee, used to show that documents are split by date and
// not by employee alone.
rt::Date march() {
  return rt::date(3, 31, 2024);
}

// The report frame's database, user, output folder and printers.
class SettlementDocuments : public documents::ReportFrameTest {
 protected:
  void SetUp() override {
    documents::ReportFrameTest::SetUp();
    if (IsSkipped()) return;
    for (const char* p : {"wnld:Lqd645r", "wnld:Lqd650r"})
      ASSERT_TRUE(fixture::grant_right("ANA", p));
    // The date range applies to the retirement date under "R"; one test changes it to "L", the
    // settlement date. These shared values are set for each test because earlier ones may have
    // changed them.
    GLO.FCH = "R";
    GLO.F_D = rt::date(1, 1, 2024);
    GLO.F_H = rt::date(12, 31, 2024);
    GLO.FILTRADO = "";
    GLO.ORDEN = "";
    GLO.QCL.free();
    concept_row("0010", "SUELDO", "1");
    concept_row("0020", "VACACIONES", "1");
    concept_row("0030", "ALIMENTACION", "1");
    concept_row("0900", "PRESTAMO", "2");
    employee("E1", "PEREZ", "ANA", "OF1");
    // E2 has no job title and gets no fund, so its document shows how blank fields are printed.
    employee("E2", "GOMEZ", "LUIS", "");
    add_row<OFIRecord>([](auto& t) { t.OFICIO = "OF1", t.DESCRIPCION = "ANALISTA"; });
    // C1 is the cost centre of the headers and C7 that of the lines, and each has its own
    // description, so a printed name reveals which record supplied it. The employees carry a third
    // code, C9.
    add_row<CCORecord>([](auto& t) { t.CCOSTO = "C1", t.DESCRIPCION = "ADMINISTRACION"; });
    add_row<CCORecord>([](auto& t) { t.CCOSTO = "C7", t.DESCRIPCION = "VENTAS"; });
    add_row<MTRRecord>([](auto& t) { t.MOT_RETIRO = "01", t.MOTIVO = "RENUNCIA"; });
    // F2 is added before F1 on purpose: a document that took the first row stored, instead of the
    // lowest code, would print the wrong fund.
    add_row<FEMRecord>([](auto& t) { t.EMPLEADO = "E1", t.FONDO = "F2"; });
    add_row<FEMRecord>([](auto& t) { t.EMPLEADO = "E1", t.FONDO = "F1"; });
    add_row<FNCRecord>([](auto& t) { t.FONDO = "F1", t.DESCRIPCION = "FONDO UNO"; });
    add_row<FNCRecord>([](auto& t) { t.FONDO = "F2", t.DESCRIPCION = "FONDO DOS"; });
  }

  template <class R, class F>
  static void add_row(F fill) {
    // The cleared record keeps values of an earlier row out of the columns that fill leaves alone.
    db::Table<R> t;
    t.clear();
    fill(t);
    ASSERT_TRUE(t.add()) << t.driver_error();
  }
  static void concept_row(const char* code, const char* description, const char* tipo) {
    add_row<CPTRecord>([&](auto& t) {
      t.CONCEPTO = code, t.DESCRIPCION = description, t.TIPO = tipo, t.POL_DEF = "1";
    });
  }
  static void employee(const char* code, const char* apellido, const char* nombre,
                       const char* oficio) {
    add_row<EMPRecord>([&](auto& t) {
      t.EMPLEADO = code, t.APELLIDO = apellido, t.NOMBRE = nombre, t.OFICIO = oficio;
      t.DOCTO_IDENT = std::string("CC") + code, t.CCOSTO = "C9";
    });
  }
  // By default a header is a closed settlement (estado "2") that is no re-settlement (blank
  // indreliq). In indreliq "1" means automatic and "2" manual; partial is the severance already
  // paid, which is taken off the net.
  struct Header {
    const char* employee;
    rt::Date retired;
    const char* estado = "2";
    const char* indreliq = " ";
    double partial = 0;
  };
  // Returns the number of the stored header for line() to link to. The settlement date lies five
  // days after retirement, which the test of the date kinds relies on.
  static int header(const Header& h) {
    LQE.clear();
    LQE.EMPLEADO = h.employee;
    LQE.F_RETIRO = h.retired;
    LQE.F_LIQ = h.retired + 5;
    LQE.F_INGRESO = rt::date(2, 1, 2020);
    LQE.ESTADO = h.estado;
    LQE.INDRELIQ = h.indreliq;
    LQE.VLR_CES_PAR = h.partial;
    LQE.CCOSTO = "C1";
    LQE.MOT_RETIRO = "01";
    LQE.SAL_BAS_MES = 1500000;
    LQE.TIEMP_SERV = 1610;
    EXPECT_TRUE(LQE.add()) << LQE.driver_error();
    return LQE.CNS.value();
  }
  // A line; its cost centre C7 is not the header's.
  static void line(int cns, const char* concept_code, double valor, const char* estado = " ",
                   double original = 0) {
    // The header is read back into LQE so that the line takes its employee and retirement date
    // from it; the buffer stays on that header afterwards.
    LQE.clear();
    LQE.CNS = cns;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    LQD.clear();
    LQD.CNS_LQE = cns;
    LQD.EMPLEADO = LQE.EMPLEADO.text();
    LQD.F_RETIRO = LQE.F_RETIRO;
    LQD.CONCEPTO = concept_code;
    LQD.VALOR = valor;
    LQD.HORAS = 8;
    LQD.DIAS_PORC = 30;
    LQD.SAL_PRO = 1500000;
    LQD.ESTADO = estado;
    LQD.VALOR_RELIQ = original;
    // A line with an original value also gets 6 original hours against its 8, so its hours differ
    // too; a line without one has no original hours.
    LQD.HORAS_RELIQ = original ? 6 : 0;
    LQD.CCOSTO = "C7";
    LQD.SUCURSALAMA = "S1";
    ASSERT_TRUE(LQD.add()) << LQD.driver_error();
  }

  // E1 on 31 March: a pending settlement. E1 on 30 June: a closed settlement (earnings 900,
  // deductions 300, partial severance 200, a line in kind), its closed manual
  // re-settlement, and an automatic re-settlement. E2 on 30 June: a closed one of 123.99.
  void company() {
    // Pending because its state is blank: Lqd645r prints it, while Lqd650r, which takes closed
    // settlements only, must not.
    const int march_one = header({.employee = "E1", .retired = march(), .estado = " "});
    line(march_one, "0010", 100);
    // The net is 600 + 300 - 300 = 600, and with the manual 50 below it is 650. Less the partial
    // severance of 200 this gives the two amounts to pay: 400 where the manual one is left out and
    // 450 where it is included.
    const int closed = header({.employee = "E1", .retired = june(), .partial = 200});
    line(closed, "0010", 600);
    line(closed, "0020", 300);
    line(closed, "0900", 300);
    line(closed, "0030", 70, "2");  // in kind
    const int manual = header({.employee = "E1", .retired = june(), .indreliq = "2"});
    line(manual, "0010", 50);
    // Its 1000 is larger than the other amounts so that it would stand out in a total or a printed
    // line if it were taken in by mistake.
    const int automatic = header({.employee = "E1", .retired = june(), .indreliq = "1"});
    line(automatic, "0010", 1000);
    const int e2 = header({.employee = "E2", .retired = june()});
    line(e2, "0010", 123.99);
  }

  documents::testing::Capture run(const documents::ReportDefinition& d,
                                  const documents::ReportWork& work,
                                  const documents::testing::OutputChoice& choice = {}) {
    // The windows the report opens are scripted first, as the run finds its answers in the script.
    documents::testing::expect_windows(script);
    return documents::testing::run(d, work, choice, script);
  }
};

TEST_F(SettlementDocuments, Lqd645rPrintsADocumentPerEmployeeAndDateWithAllItsSettlements) {
  if (IsSkipped()) return;
  company();
  const auto got = run(documents::kLqd645r, documents::lqd645r_work);
  ASSERT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
  // Two employees give three pages, since E1 has two retirement dates; the two June settlements of
  // E1 share one page.
  ASSERT_EQ(got.pages.size(), 3u);
  const V march_doc = texts(got.pages[0]), june_doc = texts(got.pages[1]),
          e2_doc = texts(got.pages[2]);
  EXPECT_EQ(after(march_doc, "Fechas de Retiro :"), "31.03.2024");
  EXPECT_EQ(after(june_doc, "Fechas de Retiro :"), "30.06.2024");
  EXPECT_EQ(after(e2_doc, "Codigo :"), "E2");

  // The June document: both settlements' lines, not the line in kind nor the automatic
  // re-settlement; the net, the amount to pay and the words cover both settlements.
  const V expected_june = {
      "CIA1",
      "Liquidacion Definitiva de Prestaciones Sociales",
      "Sistema - Corvanex",
      "Ref - wnld:Lqd645r",
      "Detalladas General",
      "ANA",
      "Pagina 2",
      "Del :",
      "01.01.2024",
      "Al :",
      "31.12.2024",
  };
  EXPECT_TRUE(std::equal(expected_june.begin(), expected_june.begin() + 5, june_doc.begin()))
      << testing::PrintToString(june_doc);
  EXPECT_EQ(after(june_doc, "Nombre :"), "PEREZ ANA");
  EXPECT_EQ(after(june_doc, "C. de C."), "CCE1");
  EXPECT_EQ(after(june_doc, "Centro de Costo :"), "C1");
  EXPECT_TRUE(has(june_doc, "ADMINISTRACION"));  // the header's cost centre, not the line's
  EXPECT_FALSE(has(june_doc, "VENTAS"));
  EXPECT_EQ(after(june_doc, "Fondo :"), "F1");  // the first fund by code
  EXPECT_EQ(after(june_doc, "F1"), "FONDO UNO");
  EXPECT_EQ(after(june_doc, "Motivo de Retiro :"), "01");
  EXPECT_EQ(after(june_doc, "01"), "RENUNCIA");
  EXPECT_EQ(after(june_doc, "Oficio :"), "OF1");
  EXPECT_EQ(after(june_doc, "OF1"), "ANALISTA");
  // Picks the concept codes out of the page by their form, four characters starting with 0. A
  // printed "0.00" would match as well, so a new zero amount on this page would upset the list.
  V concepts;
  for (const std::string& t : june_doc)
    if (t.size() == 4 && t[0] == '0') concepts.push_back(t);
  // The lines follow settlement by settlement and are not merged by concept: the second 0010 is
  // the line of the manual re-settlement.
  EXPECT_EQ(concepts, (V{"0010", "0020", "0900", "0010"}));
  EXPECT_FALSE(has(june_doc, "ALIMENTACION"));
  EXPECT_FALSE(has(june_doc, "1,000"));
  EXPECT_EQ(after(june_doc, "Total Liquidacion :"), "650.00");
  EXPECT_EQ(after(june_doc, "Liquidacion Parcial de Cesantias :"), "200.00");
  EXPECT_EQ(after(june_doc, "Total a Pagar :"), "450.00");
  EXPECT_EQ(after(june_doc, "la suma de "), "$450.00");
  // The words are split over separate texts: the first holds at most 15 characters, so
  // CUATROCIENTOS stands alone and CINCUENTA goes on in the next one.
  EXPECT_EQ(after(june_doc, ", "), "CUATROCIENTOS");
  EXPECT_TRUE(has(june_doc, "CINCUENTA PESOS M/C valor de mis"));
  EXPECT_FALSE(has(june_doc, "Liquidacion Negativa"));
  // The footer after the closing band, with the sums of both settlements' lines.
  EXPECT_EQ(after(june_doc, "Total ....."), "950");
  EXPECT_EQ(june_doc.back(), "300");
  EXPECT_EQ(after(june_doc, "El trabajador : _______________________________________"),
            "PEREZ ANA");

  EXPECT_EQ(after(e2_doc, "Total a Pagar :"), "123.99");
  EXPECT_EQ(after(e2_doc, ", "), "CIENTO");  // the words of 123
  EXPECT_TRUE(has(e2_doc, "VEINTITRES PESOS M/C valor de mis"));
  EXPECT_EQ(after(e2_doc, "Fondo :"), "Motivo de Retiro :");  // no fund: blank
}

TEST_F(SettlementDocuments, Lqd645rExportSumsEachConceptOfAnEmployeeInKeyOrder) {
  if (IsSkipped()) return;
  company();
  const auto got = run(documents::kLqd645r, documents::lqd645r_work);
  ASSERT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
  // The export adds up by employee and concept across dates, unlike the pages. For 0010 of E1 that
  // is 100 + 600 + 50 = 750 over three lines, with 3 x 30 = 90 days and 3 x 8 = 24 hours; the
  // salary is not summed. The value of E2 loses its cents, 123.99 becoming 123.
  const std::vector<V> expected = {
      {"E1", "PEREZ ANA", "0010", "SUELDO", "90", "24", "750", "0", "1500000"},
      {"E1", "PEREZ ANA", "0020", "VACACIONES", "30", "8", "300", "0", "1500000"},
      {"E1", "PEREZ ANA", "0900", "PRESTAMO", "30", "8", "0", "300", "1500000"},
      {"E2", "GOMEZ LUIS", "0010", "SUELDO", "30", "8", "123", "0", "1500000"},
  };
  EXPECT_EQ(got.export_rows, expected);
}

TEST_F(SettlementDocuments, Lqd650rPrintsTheClosedSettlementsThatAreNoResettlement) {
  if (IsSkipped()) return;
  company();
  ASSERT_TRUE(fixture::set_user_variable("Autorizar", "Autorizado por la Gerencia"));
  // The small letter is deliberate: the switch for the job title must work in either case.
  ASSERT_TRUE(fixture::set_user_variable("wnld:Lqd650rImpOfi", "n"));
  const auto got = run(documents::kLqd650r, documents::lqd650r_work);
  ASSERT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
  // Of the company's five settlements two remain: the pending one of March, the manual one and the
  // automatic one are left out.
  ASSERT_EQ(got.pages.size(), 2u);  // each document's totals stay on its page
  const V e1 = texts(got.pages[0]), e2 = texts(got.pages[1]);
  EXPECT_TRUE(has(e1, "Ref - Wnld:lqd650r"));
  EXPECT_TRUE(has(e1, "Detalldas Confirmadas"));
  EXPECT_TRUE(has(e1, "Concepto"));
  EXPECT_EQ(after(e1, "Fechas de Retiro :"), "30.06.2024");
  EXPECT_FALSE(has(e1, "Oficio :"));  // the job title left out
  EXPECT_FALSE(has(e1, "ANALISTA"));
  EXPECT_EQ(after(e1, "Total Liquidacion :"), "600.00");  // no manual re-settlement here
  EXPECT_EQ(after(e1, "Total a Pagar :"), "400.00");
  EXPECT_TRUE(has(e1, "Autorizado por la Gerencia"));
  EXPECT_EQ(after(e1, "Total ....."), "900");
  EXPECT_EQ(e1.back(), "300");
  EXPECT_EQ(after(e2, "Codigo :"), "E2");

  // One row per printed line, each with its document's closing figures.
  // The rows keep their filled columns only: the empty last ones are padded back.
  std::vector<V> rows = got.export_rows;
  for (V& row : rows) {
    ASSERT_LE(row.size(), 28u);
    row.resize(28);
  }
  // Three lines of E1 and one of E2; the line in kind gives no row.
  ASSERT_EQ(rows.size(), 4u);
  const V& first = rows[0];
  EXPECT_EQ(first[3], "PEREZ ANA");
  EXPECT_EQ(first[5], "E1");
  EXPECT_EQ(first[8], std::to_string(june()));
  EXPECT_EQ(first[9], "C9");  // the employee's cost centre
  EXPECT_EQ(first[10], "ADMINISTRACION");
  EXPECT_EQ(first[15], "");  // the job title left out
  EXPECT_EQ(first[17], "0010");
  // Net, partial severance, amount to pay and label belong to the document, not to the line, so
  // they are the same in the three rows of E1. The label is empty because 600 - 200 is not
  // negative.
  for (int i = 0; i < 3; ++i) {
    const V& row = rows[i];
    EXPECT_EQ((V{row[24], row[25], row[26], row[27]}), (V{"600", "200", "400", ""})) << i;
  }
  // This export keeps the cents that the summed export of Lqd645r drops.
  const V& last = rows[3];
  EXPECT_EQ((V{last[5], last[17], last[21], last[24], last[26]}),
            (V{"E2", "0010", "123.99", "123.99", "123.99"}));
}

// The documents follow the classification order, then the employee and the date the range
// applies to.
TEST_F(SettlementDocuments, TheDocumentsFollowTheOrderAndTheDateKind) {
  if (IsSkipped()) return;
  company();
  const struct {
    const char* kind;
    const char* order;
    rt::Date from, to;
    V documents;  // employee and retirement date of each page
  } cases[] = {
      {"R",
       "",
       rt::date(1, 1, 2024),
       rt::date(12, 31, 2024),
       {"E1 31.03.2024", "E1 30.06.2024", "E2 30.06.2024"}},
      {"R",
       "LQE:EMPLEADO DESC",
       rt::date(1, 1, 2024),
       rt::date(12, 31, 2024),
       {"E2 30.06.2024", "E1 31.03.2024", "E1 30.06.2024"}},
      // Settled five days after retiring: only the June settlements are settled in July.
      {"L", "", rt::date(7, 1, 2024), rt::date(7, 31, 2024), {"E1 30.06.2024", "E2 30.06.2024"}},
  };
  // Descending by employee puts E2 first but leaves the dates of E1 ascending, as the order given
  // covers the employee alone. Under "L" the March settlement is dated 5 April and falls outside
  // July, while the June ones are dated 5 July.
  for (const auto& c : cases) {
    GLO.FCH = c.kind;
    GLO.ORDEN = c.order;
    GLO.F_D = c.from;
    GLO.F_H = c.to;
    const auto got = run(documents::kLqd645r, documents::lqd645r_work);
    ASSERT_TRUE(got.result.ok()) << c.order;
    V documents;
    for (const std::string& p : got.pages) {
      const V page = texts(p);
      // Each page is reduced to its employee and date, so one comparison covers both the selection
      // and the order.
      documents.push_back(after(page, "Codigo :") + " " + after(page, "Fechas de Retiro :"));
    }
    EXPECT_EQ(documents, c.documents) << c.kind << " " << c.order;
  }
}

TEST_F(SettlementDocuments, ANegativeAmountToPayIsLabelledAndSpelledWithItsMinus) {
  if (IsSkipped()) return;
  // The lines give a net of 900 - 300 = 600, positive in itself; only the partial severance of 700
  // makes the amount to pay negative, -100.
  const int cns = header({.employee = "E2", .retired = june(), .partial = 700});
  line(cns, "0010", 900);
  line(cns, "0900", 300);
  const auto got = run(documents::kLqd645r, documents::lqd645r_work);
  ASSERT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
  ASSERT_EQ(got.pages.size(), 1u);
  const V page = texts(got.pages[0]);
  EXPECT_EQ(after(page, "Total Liquidacion :"), "600.00");
  EXPECT_EQ(after(page, "Total a Pagar :"), "-100.00");
  EXPECT_EQ(after(page, "-100.00"), "Liquidacion Negativa");
  // The minus is spelled as a word and counts toward the width: "MENOS CIEN" has 10 characters,
  // and with PESOS it would have 16, one more than the first text holds.
  EXPECT_EQ(after(page, ", "), "MENOS CIEN");
  EXPECT_TRUE(has(page, "PESOS M/C valor de mis"));
}

TEST_F(SettlementDocuments, TheBranchSwitchPrintsTheBranchInPlaceOfTheCompany) {
  if (IsSkipped()) return;
  // S1 is the branch that line() puts on each settlement line, so this row gives its name.
  add_row<SUCRecord>([](auto& t) { t.SUCURSAL = "S1", t.DESCRIPCION = "SUCURSAL NORTE"; });
  ASSERT_TRUE(fixture::set_user_variable("Klld:TpEmpresa", "s"));
  const int cns = header({.employee = "E2", .retired = june()});
  line(cns, "0010", 10);
  const auto got = run(documents::kLqd645r, documents::lqd645r_work);
  ASSERT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
  ASSERT_EQ(got.pages.size(), 1u);
  const V page = texts(got.pages[0]);
  // The branch replaces the company in the heading and again in the receipt sentence, with its
  // code before the name.
  EXPECT_EQ(page.front(), "S1 SUCURSAL NORTE");
  EXPECT_EQ(after(page, "Recibi de"), "S1 SUCURSAL NORTE");
}

TEST_F(SettlementDocuments, NoSettlementInRangeSaysSoAndPrintsNothing) {
  if (IsSkipped()) return;
  // One settlement lies outside the date range and the other is in range but has only a line in
  // kind. Both ways of having nothing to print must lead to the same message.
  const int cns = header({.employee = "E2", .retired = rt::date(6, 30, 2023)});
  line(cns, "0010", 10);
  const int in_kind = header({.employee = "E1", .retired = june()});
  line(in_kind, "0030", 10, "2");  // only a line in kind: no document
  // The definition and its work function have to be paired, so the work is chosen by which
  // definition the loop points to.
  for (const auto* d : {&documents::kLqd645r, &documents::kLqd650r}) {
    script.answer("No existen liquidaciones definitiva", ui::Ok);
    const auto got =
        run(*d, d == &documents::kLqd645r ? documents::ReportWork(documents::lqd645r_work)
                                          : documents::ReportWork(documents::lqd650r_work));
    // Either outcome is accepted, no page at all or a first page without texts; what matters is
    // that nothing is printed or exported.
    EXPECT_TRUE(got.pages.empty() || texts(got.pages[0]).empty()) << d->procedure;
    EXPECT_TRUE(got.export_rows.empty()) << d->procedure;
  }
  EXPECT_TRUE(script.ok()) << script.report();
}

// The first page of each document as a picture (lqd645r_pagina1.png, lqd650r_pagina1.png).
TEST_F(SettlementDocuments, TheFirstPagesArePictured) {
  if (IsSkipped() || pg()) return;
  company();
  ASSERT_TRUE(fixture::set_user_variable("Autorizar", "Autorizado por la Gerencia"));
  picture(run(documents::kLqd645r, documents::lqd645r_work), 11000, 11000, "lqd645r_pagina1.png");
  picture(run(documents::kLqd650r, documents::lqd650r_work), 8500, 11000, "lqd650r_pagina1.png");
}

TEST_F(SettlementDocuments, BothAreRegisteredByName) {
  if (IsSkipped()) return;
  // The documents are found by name only after registration, so the test calls it first. The
  // lookup then covers the two receipts as well as the two settlement documents.
  documents::register_settlement_documents();
  EXPECT_NE(proc::find_procedure("wnld:Lqd645r"), nullptr);
  EXPECT_NE(proc::find_procedure("wnld:Lqd650r"), nullptr);
  EXPECT_NE(proc::find_procedure("Klld:RptLqeRlq"), nullptr);
  EXPECT_NE(proc::find_procedure("Klld:RptLqeRlqManual"), nullptr);
}

// ---------------------------------------------------------------- the re-settlement receipts

class Receipts : public SettlementDocuments {
 protected:
  void SetUp() override {
    SettlementDocuments::SetUp();
    // The base SetUp returns early on a skip without ending this one, so the check is needed again
    // before the rights are granted.
    if (IsSkipped()) return;
    for (const char* p : {"Klld:RptLqeRlq", "Klld:RptLqeRlqManual"})
      ASSERT_TRUE(fixture::grant_right("ANA", p));
    // "D" takes the settlements by the date range, while "U" takes the one in the LQE buffer. "T"
    // accepts all states, so tests not about states need not set one.
    GLO.TPCLASIF = "D";
    GLO.LQEESTADO = "T";
    GLO.TRCINDICECIA = "";
  }
  documents::testing::Capture automatic() {
    // Prints automatic re-settlements, with the re-settled, original and difference columns.
    return run(documents::kRptLqeRlq, documents::rptlqerlq_work);
  }
  documents::testing::Capture manual() {
    // Prints manual re-settlements, which have no original to compare with, so only the settled
    // amounts appear.
    return run(documents::kRptLqeRlqManual, documents::rptlqerlq_manual_work);
  }
  // Two automatic re-settlements of E1 on 30 June, pending: 0010 re-settled 1000 over 600,
  // the loan 300 over 350; then 0020 100 over nothing. Differences 400 + 50 and 100.
  void two_resettlements() {
    // The totals follow from these lines: the re-settled net is 1000 - 300 + 100 = 800, the
    // original 600 - 350 = 250, and the difference 550. The loan went down by 50, which raises
    // what the worker receives.
    const int first = header({.employee = "E1", .retired = june(), .estado = " ", .indreliq = "1"});
    line(first, "0010", 1000, " ", 600);
    line(first, "0900", 300, " ", 350);
    line(first, "0030", 70, "2", 10);  // in kind
    const int second =
        header({.employee = "E1", .retired = june(), .estado = " ", .indreliq = "1"});
    line(second, "0020", 100);
  }
  // The closing lines of a page: the texts between "Revisó" and the worker's line.
  static V closing_of(const V& page) {
    auto from = std::find(page.begin(), page.end(), "Revisó");
    auto to = std::find(page.begin(), page.end(),
                        "El trabajador : _______________________________________");
    // Returns nothing when either text that frames the closing is missing, so callers check the
    // size before indexing. The first must come before the second on the page. Blank closing lines
    // are not drawn, so positions here may be lower than the line numbers of the text.
    return from == page.end() || to == page.end() ? V{} : V(from + 1, to);
  }
};

TEST_F(Receipts, OneReceiptCoversEveryResettlementOfItsEmployeeAndDate) {
  if (IsSkipped()) return;
  two_resettlements();
  // An ordinary settlement of the same employee and date: grouping by these two alone would pull
  // its 5000 into the receipt.
  const int closed = header({.employee = "E1", .retired = june()});  // no re-settlement
  line(closed, "0010", 5000);
  ASSERT_TRUE(fixture::set_user_variable("Autorizar", "Autorizado"));
  const auto got = automatic();
  ASSERT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
  ASSERT_EQ(got.pages.size(), 1u);
  const V page = texts(got.pages[0]);
  EXPECT_TRUE(has(page, "Reliquidacion de Liquidacion Definitiva de Prestaciones Sociales"));
  EXPECT_TRUE(has(page, "Ref - Klld:RptLqeRlq"));
  EXPECT_EQ(after(page, "Fecha de Retiro :"), "30.06.2024");
  for (const char* heading : {"NETO", "Liquidado", "Original"}) EXPECT_TRUE(has(page, heading));
  EXPECT_FALSE(has(page, "5,000"));
  EXPECT_FALSE(has(page, "ALIMENTACION"));
  // "Total ": the re-settled 800, the original 250 and the difference 550, of both.
  EXPECT_EQ(after(page, "Total "), "800.00");
  EXPECT_EQ(after(page, "800.00"), "250");
  EXPECT_EQ(after(page, "250"), "550");
  const V closing = closing_of(page);
  ASSERT_GE(closing.size(), 4u) << testing::PrintToString(page);
  EXPECT_EQ(closing[0], "Recibí a satisfacción de CIA1 la suma de $550");
  EXPECT_EQ(closing[1], "QUINIENTOS CINCUENTA PESOS");
  EXPECT_EQ(closing[2],
            "Valor de mis salarios y Prestaciones Sociales, segun liquidacion anterior.");
  // The authorisation text follows the closing lines and so is the last text before the worker's
  // line.
  EXPECT_EQ(closing.back(), "Autorizado");
  // The footer's sums under each group, after the closing band: difference, re-settled,
  // original.
  const V tail(page.end() - 6, page.end());
  // Three pairs of earnings and deductions: the differences 400 + 100 and 300 - 350, the
  // re-settled 1000 + 100 and 300, and the originals 600 and 350.
  EXPECT_EQ(tail, (V{"500", "-50", "1,100", "300", "600", "350"}));

  // One export row per line, each with the receipt's amount.
  ASSERT_EQ(got.export_rows.size(), 3u);
  // Padded to the full width because empty last columns are not kept; here the label is one of
  // them, as the amount is positive.
  for (V row : got.export_rows) {
    row.resize(28);
    EXPECT_EQ(row[5], "E1");
    EXPECT_EQ((V{row[26], row[27]}), (V{"550", ""}));
  }
  EXPECT_EQ(got.export_rows[0][24], "1000");  // the re-settled net at that line
}

TEST_F(Receipts, TheStateChoiceSelectsTheReceipts) {
  if (IsSkipped()) return;
  const struct {
    const char* employee;
    const char* estado;
  } rows[] = {{"E1", " "}, {"E2", "2"}};
  for (const auto& r : rows) {
    const int cns =
        header({.employee = r.employee, .retired = june(), .estado = r.estado, .indreliq = "1"});
    line(cns, "0010", 200, " ", 100);
  }
  const struct {
    const char* choice;
    V employees;
  } cases[] = {{"N", {"E1"}}, {"A", {"E2"}}, {"T", {"E1", "E2"}}};
  for (const auto& c : cases) {
    GLO.LQEESTADO = c.choice;
    const auto got = automatic();
    ASSERT_TRUE(got.result.ok()) << c.choice;
    V employees;
    for (const std::string& p : got.pages) employees.push_back(after(texts(p), "Codigo :"));
    EXPECT_EQ(employees, c.employees) << c.choice;
  }
}

TEST_F(Receipts, OneSettlementFromTheRegisterIsPrintedOnlyWhenItIsOfTheReceiptsKind) {
  if (IsSkipped()) return;
  const int automatic_one = header({.employee = "E1", .retired = june(), .indreliq = "1"});
  line(automatic_one, "0010", 300, " ", 100);
  const int manual_one = header({.employee = "E1", .retired = june(), .indreliq = "2"});
  line(manual_one, "0010", 40);
  const int plain = header({.employee = "E2", .retired = june()});
  line(plain, "0010", 10);
  // Imitates a choice made in a register: single-settlement mode, with the full record of that
  // number read into the shared buffer.
  const auto in_buffer = [](int cns) {
    GLO.TPCLASIF = "U";
    LQE.clear();
    LQE.CNS = cns;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  };
  // The manual receipt of the manual re-settlement: "Liquidado" only, its net the amount.
  in_buffer(manual_one);
  auto got = manual();
  ASSERT_TRUE(got.result.ok());
  ASSERT_EQ(got.pages.size(), 1u);
  V page = texts(got.pages[0]);
  EXPECT_TRUE(has(page, "Reliquidaciones Manuales"));
  EXPECT_TRUE(has(page, "Ref - Klld:RptLqeRlq"));
  EXPECT_FALSE(has(page, "NETO"));
  EXPECT_FALSE(has(page, "Original"));
  EXPECT_EQ(after(page, "Total "), "40.00");
  // The manual receipt pays the settled net itself, 40, because there is no original to subtract.
  EXPECT_EQ(closing_of(page)[1], "CUARENTA PESOS");

  // The automatic receipt of the automatic one, whatever the date range says.
  GLO.F_D = GLO.F_H = rt::date(1, 1, 2030);
  in_buffer(automatic_one);
  got = automatic();
  ASSERT_EQ(got.pages.size(), 1u);
  EXPECT_EQ(after(texts(got.pages[0]), "Total "), "300.00");

  // Neither prints a settlement of the other kind: the statement goes on the clipboard.
  for (const auto& [cns, is_manual] :
       {std::pair{automatic_one, true}, {manual_one, false}, {plain, false}}) {
    in_buffer(cns);
    script.answer("No existen liquidaciones definitiva", ui::Ok);
    got = is_manual ? manual() : automatic();
    EXPECT_TRUE(got.export_rows.empty()) << cns;
    ASSERT_FALSE(script.clipboard_history().empty());
    // The number in the statement ties the last clipboard entry to this pass, so an entry left by
    // an earlier one cannot satisfy the check.
    EXPECT_NE(script.clipboard_history().back().find("LQD.CNS_LQE   = " + std::to_string(cns)),
              std::string::npos)
        << script.clipboard_history().back();
  }
  EXPECT_TRUE(script.ok()) << script.report();
}

TEST_F(Receipts, ANegativeDifferenceIsStatedWithItsMinus) {
  if (IsSkipped()) return;
  const int cns = header({.employee = "E2", .retired = june(), .indreliq = "1"});
  // 500 re-settled over 600 gives -100: the worker has received too much.
  line(cns, "0010", 500, " ", 600);
  // The variant is set in small letters and must still select the ET text.
  ASSERT_TRUE(fixture::set_user_variable("Fmdef:OtroMen", "et"));
  const auto got = automatic();
  ASSERT_EQ(got.pages.size(), 1u);
  const V closing = closing_of(texts(got.pages[0]));
  // Two lines of the paragraph (the third is empty, so not drawn) and lines 4 to 8.
  ASSERT_EQ(closing.size(), 7u) << testing::PrintToString(closing);
  EXPECT_EQ(closing[0] + closing[1],
            "El trabajador recibe a satisfacción la suma de MENOS CIEN PESOS M/CTE $-100.00 "
            "declarando a PAZ Y SALVO a la compañía CIA1 ,por");
  EXPECT_EQ(closing.back(), "Código Sustantivo del Trabajo.");
  ASSERT_EQ(got.export_rows.size(), 1u);
  V row = got.export_rows[0];
  row.resize(28);
  EXPECT_EQ((V{row[26], row[27]}), (V{"-100", "Liquidacion Negativa"}));
}

// The company structure names the employee's company and its logo; the run's logo is back
// afterwards, and a logo name that is a path is not looked up.
TEST_F(Receipts, TheCompanyStructureGivesTheCompanyLineAndTheLogo) {
  if (IsSkipped()) return;
  namespace fs = std::filesystem;
  const fs::path logos = fs::path(folder) / "logos";
  fs::create_directories(logos);
  {
    report::Document picture(400, 200);
    picture.text({0, 0, 400, 200}, "LOGO");
    ASSERT_TRUE(picture.write_png(1, (logos / "empresa.png").string()));
  }
  fw::INIClass& settings = *frame::settings_manager();
  // The settings manager is shared by the process, so its file name is kept and set again at the
  // end; in between, the logo folder is read from a file of this test.
  const std::string before = settings.FileName();
  settings.Init((logos / "KLLD.INI").string());
  ASSERT_TRUE(settings.Update("Logos", "Carpeta", logos.string()));
  {
    db::Table<EMPRecord> e;
    e.EMPLEADO = "E1";
    ASSERT_TRUE(e.get(e.EMPLLAVE));
    e.CDGCIA = "C01";
    ASSERT_TRUE(e.put());
  }
  GLO.TRCINDICECIA = "CIA";
  const int cns = header({.employee = "E1", .retired = june(), .indreliq = "1"});
  line(cns, "0010", 300, " ", 100);
  // The second name leads to the same existing picture from the logo folder. It can therefore be
  // left out only because it contains a path, not because the file is missing.
  const std::pair<const char*, bool> logos_named[] = {{"empresa.png", true},
                                                      {"../logos/empresa.png", false}};
  for (const auto& [logo, shown] : logos_named) {
    SCOPED_TRACE(logo);
    db::Table<DTSRecord> d;
    d.INDICE = "CIA";
    d.CODIGO = "C01";
    // The row of the previous pass has the same index and code, so it is removed before the new
    // one is added; on the first pass there is nothing to remove.
    if (d.get(d.DTSLLAVE)) ASSERT_TRUE(d.del());
    d.clear();
    d.INDICE = "CIA";
    d.CODIGO = "C01";
    // Quotation marks in the name must reach both the heading and the closing sentence unchanged.
    d.DESCRIPCION = "EMPRESA \"LA ESTRUCTURA\" S.A.";
    d.LOGO = logo;
    ASSERT_TRUE(d.add()) << d.driver_error();
    ZEF.LOGO = "";
    const auto got = automatic();
    ASSERT_EQ(got.pages.size(), 1u);
    const V page = texts(got.pages[0]);
    EXPECT_EQ(page.front(), "EMPRESA \"LA ESTRUCTURA\" S.A.");
    EXPECT_EQ(closing_of(page)[0],
              "Recibí a satisfacción de EMPRESA \"LA ESTRUCTURA\" S.A. la suma de $200");
    // An image item carries its file path in the dump, so finding the full path shows that the
    // logo was drawn.
    EXPECT_EQ(got.pages[0].find((logos / "empresa.png").string()) != std::string::npos, shown);
    EXPECT_EQ(ZEF.LOGO.text(), "");  // the run's logo is back
  }
  settings.Init(before);
}

// The first page of a receipt with the common closing text and with variant ET, as
// pictures (rptlqerlq_pagina1.png, rptlqerlq_et_pagina1.png).
TEST_F(Receipts, TheFirstPagesArePictured) {
  if (IsSkipped() || pg()) return;
  two_resettlements();
  ASSERT_TRUE(fixture::set_user_variable("Fmdef:Examen", "S"));
  picture(automatic(), 11000, 8500, "rptlqerlq_pagina1.png");
  // The examination setting made above stays in force, so the second picture differs from the
  // first by the closing variant.
  ASSERT_TRUE(fixture::set_user_variable("Fmdef:OtroMen", "ET"));
  picture(automatic(), 11000, 8500, "rptlqerlq_et_pagina1.png");
}

// The amount to pay may fall below zero and is then labelled. The label depends on the sign alone,
// so -0.5 gets it although it is less than one unit, and exactly zero does not.
TEST(SettlementDocumentFigures, AmountToPayIsTheNetLessThePartialSeverance) {
  const struct {
    double net, partial, to_pay;
    const char* label;
  } cases[] = {
      {600, 200, 400, ""},
      {600, 700, -100, "Liquidacion Negativa"},
      {0, 0.5, -0.5, "Liquidacion Negativa"},
      {0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    const auto f = documents::closing_figures(c.net, c.partial);
    EXPECT_DOUBLE_EQ(f.to_pay, c.to_pay);
    EXPECT_EQ(f.label, c.label) << c.net << " " << c.partial;
  }
}

// The first line holds up to 15 characters, the second up to 80, and the rest takes what remains.
// "CIENTO VEINTITRES" would need 17, so CIENTO stands alone. In the long case the second line
// stops at 78, as SIETE would bring it to 84. A first word over 15 letters is cut after the
// fifteenth.
TEST(SettlementDocumentWords, TheWordsBreakAtBlanksOverThreeLines) {
  const struct {
    const char* words;
    V lines;
  } cases[] = {
      {"CIEN PESOS M/C", {"CIEN PESOS M/C", "", ""}},
      {"CIENTO VEINTITRES PESOS M/C", {"CIENTO", "VEINTITRES PESOS M/C", ""}},
      {"SETECIENTOS SETENTA Y SIETE MIL SETECIENTOS SETENTA Y SIETE MILLONES SETECIENTOS "
       "SETENTA Y SIETE MIL SETECIENTOS SETENTA Y SIETE PESOS M/C",
       {"SETECIENTOS",
        "SETENTA Y SIETE MIL SETECIENTOS SETENTA Y SIETE MILLONES SETECIENTOS SETENTA Y",
        "SIETE MIL SETECIENTOS SETENTA Y SIETE PESOS M/C"}},
      {"ABCDEFGHIJKLMNOPQRS TU", {"ABCDEFGHIJKLMNO", "PQRS TU", ""}},  // a word too long
  };
  for (const auto& c : cases) {
    const auto w = documents::word_lines(c.words);
    EXPECT_EQ((V{w.first, w.second, w.rest}), c.lines) << c.words;
    EXPECT_LE(w.first.size(), 15u);
    EXPECT_LE(w.second.size(), 80u);
  }
}

}  // namespace
