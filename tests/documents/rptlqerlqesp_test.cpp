// The special re-settlement receipt Klld:RptLqeRlqEsp over a small company: two automatic
// re-settlements of one employee and date (one receipt), a negative difference, a project
// and a cost-centre line described through the company structure, and the closing texts.
// The pages are compared as the texts they print, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "documents/documents.h"
#include "documents/report_testing.h"
#include "documents/rptlqerlqesp.h"
#include "platform/report/dump.h"
#include "platform/rt/date.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/ui/script_display.h"
#include "report_frame_fixture.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/siblings/amount_words.h"
#include "suite/tables.h"
#include "support/fixture/settlements.h"
#include "support/user_settings.h"

namespace {

using V = std::vector<std::string>;

// Reduces a page dump to its printed texts, one dump line at a time. Lines that cannot be read as
// an item, drawings and empty texts are dropped, so neighbours in the result are neighbours among
// the visible texts. The helpers below depend on that order.
V texts(const std::string& dump) {
  V out;
  size_t at = 0;
  while (at < dump.size()) {
    size_t end = dump.find('\n', at);
    // The last line may have no newline; taking the end of the dump keeps its text, and at then
    // moves past the end and stops the loop.
    if (end == std::string::npos) end = dump.size();
    report::Document::Item item;
    if (report::read_dump(std::string_view(dump).substr(at, end - at), item) &&
        item.kind == report::Document::Item::Text && !item.text.empty())
      out.push_back(item.text);
    at = end + 1;
  }
  return out;
}
// Compares whole texts, not parts of them: a word inside a longer printed line is not found.
bool has(const V& v, const std::string& t) {
  return std::find(v.begin(), v.end(), t) != v.end();
}
// Gives the text printed next after the first one equal to the label. A label that is absent or is
// the last text yields a marker naming it, so a failed comparison shows which caption was not
// there instead of reading past the end.
std::string after(const V& v, const std::string& label) {
  auto it = std::find(v.begin(), v.end(), label);
  return it == v.end() || it + 1 == v.end() ? "<" + label + " missing>" : *(it + 1);
}

rt::Date june() {
  return rt::date(6, 30, 2024);
}

// Seeds one company with both kinds of structure value and offers helpers to add settlements. A
// test first stores a header, passes the number it returns to line() for each concept, then calls
// run(). The report reads its choices from GLO and, for a single settlement, from the LQE buffer,
// so both are inputs of a test.
class SpecialReceipt : public documents::ReportFrameTest {
 protected:
  void SetUp() override {
    documents::ReportFrameTest::SetUp();
    // A skip in the base class leaves only the base SetUp, so the check must be repeated here or
    // the seeding would go on without its database.
    if (IsSkipped()) return;
    ASSERT_TRUE(fixture::grant_right("ANA", "Klld:RptLqeRlqEsp"));
    // GLO is shared by all tests of the process and several of them change these choices, so each
    // test starts by setting them again.
    GLO.FCH = "R";
    GLO.F_D = rt::date(1, 1, 2024);
    GLO.F_H = rt::date(12, 31, 2024);
    GLO.TPCLASIF = "D";
    GLO.LQEESTADO = "N";
    GLO.FILTRADO = "";
    GLO.ORDEN = "";
    GLO.CIAUSR = "CIA1";
    GLO.QCL.free();
    concept_row("0010", "SUELDO", "1");
    concept_row("0020", "VACACIONES", "1");
    concept_row("0900", "PRESTAMO", "2");
    employee("E1", "PEREZ", "ANA");
    employee("E2", "GOMEZ", "LUIS");
    add_row<OFIRecord>([](auto& t) { t.OFICIO = "OF1", t.DESCRIPCION = "ANALISTA"; });
    add_row<BCORecord>([](auto& t) { t.BANCO = "07", t.DESCRIPCION = "BANCO DEL SUR"; });
    add_row<CTBRecord>([](auto& t) { t.TP_CONTR = "TI", t.DESCRIPCION = "TERMINO INDEFINIDO"; });
    add_row<MTRRecord>([](auto& t) { t.MOT_RETIRO = "01", t.MOTIVO = "RENUNCIA"; });
    // C9 is the cost centre of the employee and of the header, while the lines carry C7. The two
    // codes have different descriptions, which lets a test see where a printed cost centre came
    // from.
    add_row<CCORecord>([](auto& t) { t.CCOSTO = "C9", t.DESCRIPCION = "GERENCIA"; });
    add_row<FEMRecord>([](auto& t) { t.EMPLEADO = "E1", t.FONDO = "F1"; });
    add_row<FNCRecord>([](auto& t) { t.FONDO = "F1", t.DESCRIPCION = "FONDO UNO"; });
    // Projects have common values, cost centres values per company.
    add_row<DTRRecord>([](auto& t) { t.INDICE = "Proyecto", t.CODIGO = "PRY", t.IND_CIA = 0; });
    // IND_CIA decides where the description is looked up: 0 for Proyecto leads to the common DTS
    // rows, 1 for Ccosto to the DTX rows of the company.
    add_row<DTRRecord>([](auto& t) { t.INDICE = "Ccosto", t.CODIGO = "CCO", t.IND_CIA = 1; });
    add_row<DTSRecord>(
        [](auto& t) { t.INDICE = "Proyecto", t.CODIGO = "P1", t.DESCRIPCION = "PUENTE NORTE"; });
    add_row<DTXRecord>([](auto& t) {
      t.INDICE = "Ccosto", t.CODIGO = "C7", t.COMPANIA = "CIA1", t.DESCRIPCION = "VENTAS";
    });
    // A decoy: the same index and code as the DTX row above, but in the common table. If the
    // lookup ignored IND_CIA, the receipt would print this description instead of VENTAS.
    add_row<DTSRecord>(
        [](auto& t) { t.INDICE = "Ccosto", t.CODIGO = "C7", t.DESCRIPCION = "NO ES ESTA"; });
  }

  // Adds one row of any table from a cleared record, so columns that fill does not set hold no
  // leftovers. The assertion ends only this helper; the calling test runs on, marked as failed.
  template <class R, class F>
  static void add_row(F fill) {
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
  static void employee(const char* code, const char* apellido, const char* nombre) {
    add_row<EMPRecord>([&](auto& t) {
      t.EMPLEADO = code, t.APELLIDO = apellido, t.NOMBRE = nombre, t.OFICIO = "OF1";
      t.DOCTO_IDENT = std::string("CC") + code, t.CCOSTO = "C9", t.BANCO = "07";
      t.CTA_BCO = "4455-66";
    });
  }
  // The defaults describe an automatic re-settlement (indreliq "1") that the state choice N
  // accepts. A blank indreliq is an ordinary settlement and "2" a manual re-settlement.
  struct Header {
    const char* employee;
    rt::Date retired = june();
    const char* estado = "1";
    const char* indreliq = "1";
  };
  // Stores a header through the global LQE record and returns its CNS, read after the add, which
  // line() needs as its link. The settlement date is five days after retirement, so the two dates
  // cannot be mistaken for each other in the results. A failure is only noted, as a fatal
  // assertion cannot be used in a function that returns a value.
  static int header(const Header& h) {
    LQE.clear();
    LQE.EMPLEADO = h.employee;
    LQE.F_RETIRO = h.retired;
    LQE.F_LIQ = h.retired + 5;
    LQE.F_INGRESO = rt::date(2, 1, 2020);
    LQE.ESTADO = h.estado;
    LQE.INDRELIQ = h.indreliq;
    LQE.MOT_RETIRO = "01";
    LQE.TP_CONTR = "TI";
    LQE.CCOSTO = "C9";
    LQE.SAL_BAS_MES = 1500000;
    EXPECT_TRUE(LQE.add()) << LQE.driver_error();
    return LQE.CNS.value();
  }
  // valor is the re-settled value and reliq the original one; the receipt prints valor less reliq,
  // and likewise for the hours. An estado of "2" marks a line paid in kind, which the receipt
  // leaves out.
  struct Line {
    const char* concept_code;
    double valor, reliq;
    double horas = 0, horas_reliq = 0;
    const char* proyecto = "";
    const char* ccosto = "";
    const char* estado = " ";
  };
  // Reads the header back first, so the employee and the retirement date of the line agree with
  // it. This leaves that header in the global LQE buffer, which matters to tests that print from
  // the buffer.
  static void line(int cns, const Line& l) {
    LQE.clear();
    LQE.CNS = cns;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    LQD.clear();
    LQD.CNS_LQE = cns;
    LQD.EMPLEADO = LQE.EMPLEADO.text();
    LQD.F_RETIRO = LQE.F_RETIRO;
    LQD.CONCEPTO = l.concept_code;
    LQD.VALOR = l.valor;
    LQD.VALOR_RELIQ = l.reliq;
    LQD.HORAS = l.horas;
    LQD.HORAS_RELIQ = l.horas_reliq;
    LQD.PROYECTO = l.proyecto;
    LQD.CCOSTO = l.ccosto;
    LQD.ESTADO = l.estado;
    ASSERT_TRUE(LQD.add()) << LQD.driver_error();
  }

  // E1: two automatic re-settlements on 30 June, a line in kind, and a settlement that is no
  // re-settlement; E2: one with a negative difference, its project ".".
  void company() {
    const int first = header({.employee = "E1"});
    // The differences of E1 are 1200 - 1000 = 200 and 500 - 400 = 100 in earnings, and 300 - 250 =
    // 50 in deductions, so the receipt pays 250. E2 has 100 - 400.75 = -300.75.
    line(first, {"0010", 1200, 1000, 10, 8, "P1", "C7"});
    line(first, {"0900", 300, 250});
    line(first, {"0020", 999, 0, 0, 0, "", "", "2"});  // in kind
    const int second = header({.employee = "E1", .estado = " "});
    line(second, {"0020", 500, 400});
    const int plain = header({.employee = "E1", .indreliq = " "});
    line(plain, {"0010", 7777, 0});
    const int e2 = header({.employee = "E2"});
    line(e2, {"0010", 100, 400.75, 0, 0, ".", "C7"});
  }

  // The expected windows are scripted on the display before the report starts. The display is a
  // parameter so that a test with several runs can give each its own script and message list.
  documents::testing::Capture run(ui::ScriptDisplay& s) {
    documents::testing::expect_windows(s);
    return documents::testing::run(documents::kRptLqeRlqEsp, documents::rptlqerlqesp_work, {}, s);
  }
  documents::testing::Capture run() { return run(script); }
};

TEST_F(SpecialReceipt, TwoReSettlementsOfOneDateMakeOneReceiptOfBothDifferences) {
  if (IsSkipped()) return;
  company();
  const auto got = run();
  ASSERT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
  ASSERT_EQ(got.pages.size(), 2u);
  const V e1 = texts(got.pages[0]);
  const V head = {fixture::kCompany,
                  "Reliquidacion de Liquidacion Definitiva de Prestaciones Sociales",
                  "Sistema - Corvanex",
                  "Ref - Klld:RptLqeRlqEsp",
                  "ANA",
                  "Pagina    1"};
  // Only the first six texts are compared as a block; the rest of the page is checked caption by
  // caption.
  EXPECT_TRUE(std::equal(head.begin(), head.end(), e1.begin())) << testing::PrintToString(e1);
  EXPECT_FALSE(has(e1, "Del :"));
  EXPECT_EQ(after(e1, "Nombre :"), "PEREZ ANA");
  EXPECT_EQ(after(e1, "C. de C."), "CCE1");
  EXPECT_EQ(after(e1, "Codigo :"), "E1");
  // The printing date, not the settlement date.
  EXPECT_EQ(after(e1, "Fecha de Liquidacion :"), rt::format(rt::today(), "@d6."));
  EXPECT_EQ(after(e1, "Fecha de Retiro :"), "30.06.2024");
  EXPECT_EQ(after(e1, "Proyecto:"), "PUENTE NORTE");  // the project wins over the cost centre
  EXPECT_EQ(after(e1, "Oficio :"), "ANALISTA");
  EXPECT_EQ(after(e1, "Motivo de Retiro :"), "01");
  EXPECT_EQ(after(e1, "Tipo de Contrato :"), "TERMINO INDEFINIDO");
  // Both settlements' lines, the differences only; not the line in kind nor the plain
  // settlement.
  EXPECT_EQ(after(e1, "SUELDO"), "2.00");
  EXPECT_EQ(after(e1, "2.00"), "200");
  EXPECT_EQ(after(e1, "PRESTAMO"), "0.00");
  EXPECT_EQ(after(e1, "VACACIONES"), "0.00");
  EXPECT_FALSE(has(e1, "999"));
  EXPECT_FALSE(has(e1, "7,777"));
  EXPECT_EQ(after(e1, "Total "), "250");
  const std::string sentence = "Recibí de " + std::string(fixture::kCompany) +
                               " la suma de $250.00 (" + O_LETRAS(250) +
                               "), autorizo expresamente a la empresa a consignar dicho valor a la "
                               "cuenta BANCO DEL SUR No. 4455-66.";
  // The expected sentence is broken with the same function and widths as the receipt, so this
  // checks the wording and its place on the page; how lines break is tested separately below.
  const std::vector<std::string> lines = documents::break_at_blanks(sentence, {83, 84, 87});
  EXPECT_EQ(after(e1, "Revisó"), lines[0]);
  EXPECT_EQ(after(e1, lines[0]), lines[1]);
  EXPECT_TRUE(has(e1, "El trabajador : _______________________________________"));
  EXPECT_EQ(after(e1, "C.C. No."), "CCE1 de __________________");
  // The footer with the column sums follows the closing band.
  EXPECT_EQ(after(e1, "Total ....."), "300");
  EXPECT_EQ(e1.back(), "50");

  const V e2 = texts(got.pages[1]);
  EXPECT_EQ(after(e2, "Centro de Costo :"), "VENTAS");  // "." is no project; per company
  // The page rounds -300.75 to whole units, while the export row of the same receipt keeps the
  // cents.
  EXPECT_EQ(after(e2, "Total "), "-301");
  EXPECT_TRUE(has(e2, "Pagina    2"));
}

TEST_F(SpecialReceipt, ExportRowsCarryTheReceiptsAmountAndItsCostCentre) {
  if (IsSkipped()) return;
  company();
  const auto got = run();
  ASSERT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
  // The export carries dates as day numbers, so the expected texts are made from the date values
  // and not from a picture.
  const std::string ret = std::to_string(june()), liq = std::to_string(june() + 5),
                    in = std::to_string(rt::date(2, 1, 2020));
  const auto row = [&](const char* emp, const char* name, const char* code, const char* desc,
                       const char* valor, const char* ded, const char* neto, const char* fund,
                       const char* fund_name, const char* pay, const char* mark) {
    return V{"",
             "",
             "",
             name,
             std::string("CC") + emp,
             emp,
             liq,
             in,
             ret,
             "C9",
             "GERENCIA",
             fund,
             fund_name,
             "01",
             "RENUNCIA",
             "OF1",
             "ANALISTA",
             code,
             desc,
             "0",
             code == std::string("0010") && emp == std::string("E1") ? "10" : "0",
             valor,
             ded,
             "0",
             neto,
             "0",
             pay,
             mark};
  };
  // A row holds its filled columns: an empty mark is not there.
  const auto unmarked = [](V r) {
    r.pop_back();
    return r;
  };
  // Unlike the page, the rows hold the re-settled values, not the differences. The seventh column
  // from the end of a full row is the earning, and the net runs on within the receipt: 1200, then
  // 1200 - 300 = 900, then 900 + 500 = 1400. The amount to pay, 250, is that of the whole receipt
  // and is repeated in each of its rows.
  const std::vector<V> expected = {
      unmarked(row("E1", "PEREZ ANA", "0010", "SUELDO", "1200", "0", "1200", "F1", "FONDO UNO",
                   "250", "")),
      unmarked(row("E1", "PEREZ ANA", "0900", "PRESTAMO", "0", "300", "900", "F1", "FONDO UNO",
                   "250", "")),
      unmarked(row("E1", "PEREZ ANA", "0020", "VACACIONES", "500", "0", "1400", "F1", "FONDO UNO",
                   "250", "")),
      row("E2", "GOMEZ LUIS", "0010", "SUELDO", "100", "0", "100", "", "", "-300.75",
          "Liquidacion Negativa"),
  };
  EXPECT_EQ(got.export_rows, expected);
  EXPECT_EQ(got.syt, "");
}

// "ET" in small letters and with blanks prints the release text instead of the bank sentence,
// with the authorisation text under it.
TEST_F(SpecialReceipt, EtInSmallLettersPrintsTheReleaseText) {
  if (IsSkipped()) return;
  company();
  testsupport::variable("Klld:OtroMenRlq", "et  ");
  testsupport::variable("Autorizar", "Autorizado por la Gerencia");
  const auto got = run();
  ASSERT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
  ASSERT_EQ(got.pages.size(), 2u);
  const V e1 = texts(got.pages[0]);
  // The expected paragraph is one long text with the words before the amount; the receipt's first
  // line is its first 83 characters.
  const std::string s = "El trabajador recibe a satisfacción la suma de " + O_LETRAS(250) +
                        " M/CTE $250.00 declarando a PAZ Y SALVO a la compañía " +
                        fixture::kCompany + " ,por ";
  EXPECT_EQ(after(e1, "Revisó"), rt::clip(rt::sub(s, 1, 83)));
  EXPECT_TRUE(has(e1, "Código Sustantivo del Trabajo."));
  EXPECT_FALSE(has(e1, "BANCO DEL SUR"));
  EXPECT_TRUE(has(e1, "Autorizado por la Gerencia"));
  EXPECT_TRUE(has(texts(got.pages[1]), "Código Sustantivo del Trabajo."));
}

// The states: "Normal" blank to '1', "Autorizadas" '2', "Todas" every one, the pending ones
// included.
TEST_F(SpecialReceipt, TheStateChoiceSelectsTheReSettlements) {
  if (IsSkipped()) return;
  // One re-settlement with a blank state and one with "2", each of its own employee, so the codes
  // on the pages tell which states a choice let through.
  line(header({.employee = "E1", .estado = " "}), {"0010", 20, 10});
  line(header({.employee = "E2", .estado = "2"}), {"0010", 40, 10});
  const struct {
    const char* state;
    V employees;
  } cases[] = {{"N", {"E1"}}, {"A", {"E2"}}, {"T", {"E1", "E2"}}};
  for (const auto& c : cases) {
    GLO.LQEESTADO = c.state;
    // A fresh display for each pass keeps the scripted windows of one run from mixing with those
    // of the next.
    ui::ScriptDisplay own;
    const auto got = run(own);
    ASSERT_TRUE(got.result.ok()) << c.state;
    V employees;
    for (const std::string& p : got.pages) employees.push_back(after(texts(p), "Codigo :"));
    EXPECT_EQ(employees, c.employees) << c.state;
  }
}

// One settlement from a register: only that one; without a settlement in the buffer, or
// with one that is no automatic re-settlement, nothing and the message.
// With GLO:TRCINDICECIA the company line is the name of the employee's company in the
// company structure; without it, the company's own.
TEST_F(SpecialReceipt, TheCompanyStructureNamesTheCompany) {
  if (IsSkipped()) return;
  company();
  {
    db::Table<EMPRecord> e;
    e.EMPLEADO = "E1";
    // The row is read before it is changed, so the put keeps the name, bank and document that the
    // seeding gave the employee.
    ASSERT_TRUE(e.get(e.EMPLLAVE));
    e.CDGCIA = "C01";
    ASSERT_TRUE(e.put());
  }
  add_row<DTSRecord>(
      [](auto& t) { t.INDICE = "CIA", t.CODIGO = "C01", t.DESCRIPCION = "LA ESTRUCTURA S.A."; });
  // The value names the index of the structure; the code within it comes from CDGCIA of the
  // employee. Both must match the DTS row above for the name to be found.
  GLO.TRCINDICECIA = "CIA";
  auto got = run();
  ASSERT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
  ASSERT_FALSE(got.pages.empty());
  EXPECT_TRUE(has(texts(got.pages[0]), "LA ESTRUCTURA S.A."));
  // The second run has the same rows and differs only in this setting, so the name must disappear
  // because of it. It also leaves the shared value empty for later tests.
  GLO.TRCINDICECIA = "";
  got = run();
  ASSERT_FALSE(got.pages.empty());
  EXPECT_FALSE(has(texts(got.pages[0]), "LA ESTRUCTURA S.A."));
}

TEST_F(SpecialReceipt, OneSettlementPrintsOnlyThatOne) {
  if (IsSkipped()) return;
  company();
  // A manual re-settlement exists and has a line, but this receipt takes automatic ones only, so
  // choosing it must end in the message.
  const int manual = header({.employee = "E2", .indreliq = "2"});
  line(manual, {"0010", 50, 0});
  GLO.TPCLASIF = "U";
  GLO.F_D = june();
  GLO.F_H = june();
  // The register's choice is imitated by filling only the employee and the number in the buffer,
  // without reading the record.
  LQE.clear();
  LQE.EMPLEADO = "E2";
  LQE.CNS = manual;
  script.answer("No existen liquidaciones definitiva", ui::Ok);
  auto got = run();
  // A page may still come out with its heading, so the absence of a receipt is judged by the
  // missing employee caption and by an empty export.
  const auto no_receipt = [](const documents::testing::Capture& c) {
    for (const std::string& p : c.pages)
      if (has(texts(p), "Codigo :")) return false;
    return c.export_rows.empty();
  };
  EXPECT_TRUE(no_receipt(got));
  ASSERT_EQ(script.messages().size(), 1u) << script.report();
  EXPECT_EQ(script.messages()[0].request.caption, "Revise Clasificacion");
  // The statement left on the clipboard shows the condition on the kind of re-settlement, which is
  // what excluded this one.
  EXPECT_NE(script.clipboard_history().back().find("LQE.INDRELIQ  = '1'"), std::string::npos);
  EXPECT_EQ(LQE.CNS.value(), manual);  // the register's buffer stays

  // A new display starts with no messages, so the count below belongs to the second run alone.
  ui::ScriptDisplay empty;
  empty.answer("No existen liquidaciones definitiva", ui::Ok);
  LQE.clear();
  got = run(empty);
  EXPECT_TRUE(no_receipt(got));
  EXPECT_EQ(empty.messages().size(), 1u);
}

// The closing texts: the bank sentence broken at blanks, "ET" in any case and with blanks,
// any other value the sentence; the words stop before "CON 00 CTVS".
TEST(SpecialReceiptClosing, TheVariantChoosesTheText) {
  // The company ends in blanks and the amount is negative with cents: the text must drop the
  // blanks before "la suma" and keep the minus after the peso sign.
  const documents::ReceiptClosing base{.company = "EMPRESA DE PRUEBA S.A.  ",
                                       .amount = -1234.56,
                                       .bank = "BANCO DEL SUR",
                                       .account = "4455-66",
                                       .variant = ""};
  // "ETX" and "E" show that the variant is compared as a whole: neither a longer code that starts
  // with ET nor a part of it selects the release text.
  for (const char* v : {"", "S", "ETX", "E"}) {
    documents::ReceiptClosing c = base;
    c.variant = v;
    const V l = documents::special_closing_lines(c);
    // rfind with position 0 can match only at the start, so a result of 0 means the line begins
    // with this text.
    EXPECT_EQ(l[0].rfind("Recibí de EMPRESA DE PRUEBA S.A. la suma de $-1,234.56 (", 0), 0u)
        << v << ": " << l[0];
    for (size_t i = 3; i < l.size(); ++i) EXPECT_EQ(l[i], "") << v;
    // Breaking at a blank removes that blank, so the lines are joined with one again before the
    // phrase is searched, wherever the breaks fell.
    const std::string joined = l[0] + " " + l[1] + " " + l[2];
    EXPECT_NE(joined.find("a la cuenta BANCO DEL SUR No. 4455-66."), std::string::npos) << v;
    EXPECT_LE(rt::length(l[0]), 83u);
    EXPECT_LE(rt::length(l[1]), 84u);
  }
  for (const char* v : {"ET", "et", "Et   ", " eT"}) {
    documents::ReceiptClosing c = base;
    c.variant = v;
    const V l = documents::special_closing_lines(c);
    const std::string s = "El trabajador recibe a satisfacción la suma de " +
                          documents::receipt_words(-1234.56) +
                          " M/CTE $-1,234.56 declarando a PAZ "
                          "Y SALVO a la compañía EMPRESA DE PRUEBA S.A. ,por ";
    EXPECT_EQ(l[0], rt::sub(s, 1, 83)) << v;
    // The release text is cut at fixed places, not at blanks: characters 1 to 83, then 84 more
    // starting at character 84. Positions count from 1.
    EXPECT_EQ(l[1], rt::sub(s, 84, 84)) << v;
    EXPECT_EQ(l[3],
              "concepto de salarios, prestaciones sociales legales y extralegales, vacaciones, "
              "aportes al ")
        << v;
    EXPECT_EQ(l[7], "Código Sustantivo del Trabajo.") << v;
    EXPECT_EQ(l[8], "") << v;
  }
  // The words drop the fraction toward zero, so -1234.56 is spelled as -1234 while the figures
  // beside it keep the cents.
  EXPECT_EQ(documents::receipt_words(-1234.56), O_LETRAS(-1234));
}

TEST(SpecialReceiptClosing, LinesBreakAtBlanksAndCutOnlyAWordLongerThanALine) {
  // "UNO DOS" fills its seven places exactly and the blank after it is dropped. "TRES" goes alone,
  // since adding CUATRO would pass five, and the last line takes the remainder.
  EXPECT_EQ(documents::break_at_blanks("UNO DOS TRES CUATRO", {7, 5, 20}),
            (V{"UNO DOS", "TRES", "CUATRO"}));
  EXPECT_EQ(documents::break_at_blanks("ABCDEFGHIJ KL", {4, 4, 4}),
            (V{"ABCD", "EFGH", "IJ KL"}));  // the last line takes what remains
  EXPECT_EQ(documents::break_at_blanks("CORTO", {10, 10, 10}), (V{"CORTO", "", ""}));
  // Widths count characters, not bytes: "AÑO Á" has five characters but seven bytes in UTF-8, and
  // must still fit a line of five.
  EXPECT_EQ(documents::break_at_blanks("AÑO Á É", {5, 5}), (V{"AÑO Á", "É"}));
}

}  // namespace
