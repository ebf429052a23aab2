// The employee lists liq630r and liq640 over a small company: their statements, which lines
// and settlements make an entry and with which values, what reaches the page, the
// comma-separated lines and the export rows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "browse_fixture.h"
#include "classification/catalogues.h"
#include "documents/documents.h"
#include "documents/liq630r_liq640.h"
#include "platform/report/printer.h"
#include "platform/report/report.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/ui/script_display.h"
#include "settlement/criteria_sql.h"
#include "shared/module_globals.h"
#include "suite/output_folder.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace browsetest {
namespace {

using documents::EmployeeList;
using documents::ListKind;
using documents::ListScope;
using V = std::vector<std::string>;

rt::Date D(int d, int m, int y) {
  return rt::date(m, d, y);
}

// What a run of a list left.
struct Listed {
  V body;  // the page items inside the report area, page by page ("-- 2" starts page 2)
  std::vector<documents::ListEntry> entries;
  std::vector<V> syt, exported;
  int pages = 0;
  std::string first_page;  // the whole dump of page 1
};

class EmployeeListTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    if (IsSkipped()) return;
    GLO.QCL.free();
    person("E1", "PEREZ", "ANA", "OFICIO-LARGO", "CENTRO-LARGO-1", "111");
    person("E2", "GOMEZ", "LUIS", "OF9", "CE2", "222");
    person("E4", "RUIZ", "EVA", "OF1", "CE4", "444");
    person("E5", "DIAZ", "JUAN", "OF1", "CE5", "555");
    add(OFI, {{"OFICIO", "OFICIO-LARGO"}, {"DESCRIPCION", "Analista de Nomina y Prestaciones"}});
    add(FNC, {{"FONDO", "F1"}, {"DESCRIPCION", "Fondo de Cesantias Uno"}});
    add(FEM, {{"EMPLEADO", "E1"}, {"FONDO", "F1"}});
    // E1: a closed settlement with a line in kind, and a pending one a fortnight earlier.
    h1 = settlement("E1", D(30, 6, 2024), "2", " ", "HC12345", D(1, 2, 2020), D(5, 7, 2024));
    lqd(h1, "E1", D(30, 6, 2024), "0010", "D2");
    lqd(h1, "E1", D(30, 6, 2024), "0020", "D2", "2");
    h2 = settlement("E1", D(15, 6, 2024), " ", " ", "HC2", D(1, 3, 2021), 0);
    lqd(h2, "E1", D(15, 6, 2024), "0010", "D1");
    // E2 closed with two lines, and a closed re-settlement; E3 closed without EMP row.
    h3 = settlement("E2", D(30, 6, 2024), "2", " ", "HC3", D(1, 1, 2019), 0);
    lqd(h3, "E2", D(30, 6, 2024), "0010", "D1");
    lqd(h3, "E2", D(30, 6, 2024), "0030", "D1");
    const int h5 = settlement("E2", D(30, 6, 2024), "2", "1", "HC5", D(1, 1, 2019), 0);
    lqd(h5, "E2", D(30, 6, 2024), "0010", "D1");
    const int h4 = settlement("E3", D(20, 6, 2024), "2", " ", "HC4", D(1, 1, 2018), 0);
    lqd(h4, "E3", D(20, 6, 2024), "0010", "D1");
    // E4 only paid in kind; E5 retired a year before.
    const int h6 = settlement("E4", D(30, 6, 2024), "2", " ", "HC6", D(1, 1, 2018), 0);
    lqd(h6, "E4", D(30, 6, 2024), "0010", "D1", "2");
    const int h7 = settlement("E5", D(30, 6, 2023), "2", " ", "HC7", D(1, 1, 2018), 0);
    lqd(h7, "E5", D(30, 6, 2023), "0010", "D1");
  }

  using Values = std::initializer_list<std::pair<const char*, const char*>>;
  static void add(db::TableAccess& t, Values v) {
    t.buffer().clear();
    for (auto [f, x] : v) t.buffer().field(f)->set_text(x);
    ASSERT_TRUE(t.add()) << t.driver_error();
  }
  static void person(const char* code, const char* apellido, const char* nombre, const char* oficio,
                     const char* ccosto, const char* docto) {
    employee(code, apellido, nombre);
    EMP.clear();
    EMP.EMPLEADO = code;
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EMP.OFICIO = oficio;
    EMP.CCOSTO = ccosto;
    EMP.DOCTO_IDENT = docto;
    ASSERT_TRUE(EMP.put()) << EMP.driver_error();
  }
  static int settlement(const char* emp, rt::Date retired, const char* estado, const char* indreliq,
                        const char* ccosto, rt::Date ingreso, rt::Date contable) {
    const int cns =
        header({.employee = emp, .retired = retired, .estado = estado, .indreliq = indreliq});
    LQE.clear();
    LQE.CNS = cns;
    EXPECT_TRUE(LQE.get(LQE.LQELLAVE0));
    LQE.CCOSTO = ccosto;
    LQE.F_INGRESO = ingreso;
    LQE.F_LIQ = retired + 2;
    LQE.FECHACTABLE = contable;
    EXPECT_TRUE(LQE.put()) << LQE.driver_error();
    return cns;
  }
  static void lqd(int cns, const char* emp, rt::Date retired, const char* concept_code,
                  const char* dpto, const char* estado = " ") {
    line(cns, emp, concept_code, 100, " ", estado, retired);
    LQD.DPTO = dpto;
    ASSERT_TRUE(LQD.put()) << LQD.driver_error();
  }
  // The line criterion "Depto" chosen over every department.
  static void by_department() {
    classification::prepare_queue(classification::Catalogue::ReportLines);
    for (int i = 1; GLO.QCL.get(i); ++i)
      if (rt::clip(GLO.QCL.buf.CLASIFICA) == "Depto") {
        GLO.QCL.buf.CNS = GLO.QCL.buf.CNS1 = 1;
        GLO.QCL.buf.DESDE = "D0";
        GLO.QCL.buf.HASTA = "D9";
        GLO.QCL.put();
      }
    GLO.QCL.sort(suite::qcl_llave());
  }
  static ListScope june(std::string kind = "R") {
    return {
        .date_kind = std::move(kind), .from = D(1, 6, 2024), .to = D(30, 6, 2024), .filter = {}};
  }

  static Listed list(ListKind kind, ListScope scope) {
    Listed out;
    const report::Layout& layout =
        kind == ListKind::General ? documents::liq630r_layout() : documents::liq640_layout();
    std::string error;
    auto r = report::Report::open(layout, {}, &error);
    EXPECT_TRUE(r) << error;
    if (!r) return out;
    r->set("EMPRESA", "CIA1");
    r->set("F_D", static_cast<double>(scope.from));
    r->set("F_H", static_cast<double>(scope.to));
    EmployeeList l(kind, *r);
    const std::string sql = documents::list_statement(kind, scope);
    EXPECT_TRUE(LQD.sql(sql)) << LQD.driver_error() << "\n" << sql;
    while (LQD.next()) l.row();
    l.finish();
    const report::Document doc = r->finish();
    out.pages = doc.page_count();
    out.first_page = doc.dump(1);
    for (int p = 1; p <= doc.page_count(); ++p) {
      if (p > 1) out.body.push_back("-- " + std::to_string(p));
      std::istringstream in(doc.dump(p));
      for (std::string item; std::getline(in, item);) {
        std::istringstream f(item);
        std::string kind_, x, y;
        f >> kind_ >> x >> y;
        if (std::stoi(y) >= layout.area.y) out.body.push_back(item);
      }
    }
    out.entries = l.entries();
    out.syt = l.syt_lines();
    out.exported = l.export_rows();
    return out;
  }
  static V keys(const Listed& l) {
    V out;
    for (const auto& e : l.entries)
      out.push_back(e.empleado + "|" + e.rpmto + "|" +
                    rt::format(static_cast<double>(e.f_retiro), "@d6."));
    return out;
  }

  int h1 = 0, h2 = 0, h3 = 0;
};

TEST_F(EmployeeListTest, StatementsByDateKindStateAndCriteria) {
  const std::string from = kllq::date_literal(D(1, 6, 2024));
  const std::string to = kllq::date_literal(D(30, 6, 2024));
  const std::string head =
      "SELECT LQD.* FROM LQD,LQE WHERE LQD.EMPLEADO  =  LQE.EMPLEADO  AND LQD.F_RETIRO  =  "
      "LQE.F_RETIRO  AND LQD.CNS_LQE   =  LQE.CNS  AND  LQE.INDRELIQ NOT IN('1','2') AND ";
  const struct {
    ListKind kind;
    const char* date_kind;
    const char* filter;
    const char* order;
    const char* self;
    std::string expected;
  } cases[] = {
      {ListKind::General, "R", "", "", "",
       head + "LQE.F_RETIRO  BETWEEN " + from + " AND " + to +
           " ORDER BY LQE.EMPLEADO,LQE.F_RETIRO"},
      {ListKind::General, "l", "", "", "",
       head + "LQE.F_LIQ  BETWEEN " + from + " AND " + to + " ORDER BY LQE.EMPLEADO,LQE.F_LIQ"},
      {ListKind::General, "C ", "", "", "",
       head + "LQE.FECHACTABLE  BETWEEN " + from + " AND " + to +
           " ORDER BY LQE.EMPLEADO,LQE.FECHACTABLE"},
      {ListKind::General, "X", "", "", "",  // any other kind is the retirement date
       head + "LQE.F_RETIRO  BETWEEN " + from + " AND " + to +
           " ORDER BY LQE.EMPLEADO,LQE.F_RETIRO"},
      {ListKind::General, "R", "LQE.DPTO >= '01' AND LQE.DPTO <= '05'", "LQE.DPTO",
       "LQE.EMPLEADO IN ('E1')",
       head + "LQE.F_RETIRO  BETWEEN " + from + " AND " + to +
           " AND LQE.DPTO >= '01' AND LQE.DPTO <= '05' AND LQE.EMPLEADO IN ('E1') ORDER BY "
           "LQE.DPTO, LQE.EMPLEADO,LQE.F_RETIRO"},
      {ListKind::Confirmed, "R", "", "", "",
       head + "LQE.F_RETIRO  BETWEEN " + from + " AND " + to +
           " AND LQE.ESTADO  = '2' ORDER BY LQE.EMPLEADO,LQE.F_RETIRO"},
      {ListKind::Confirmed, "C", "LQD.DPTO >= 'D1' AND LQD.DPTO <= 'D2'", "LQD.DPTO,LQD.AREA", "",
       head + "LQE.FECHACTABLE  BETWEEN " + from + " AND " + to +
           " AND LQE.ESTADO  = '2' AND LQD.DPTO >= 'D1' AND LQD.DPTO <= 'D2' ORDER BY "
           "LQD.DPTO,LQD.AREA, LQE.EMPLEADO,LQE.FECHACTABLE"},
  };
  for (const auto& c : cases) {
    ListScope s = june(c.date_kind);
    s.filter = c.filter;
    s.order = c.order;
    s.self_service = c.self;
    const std::string sql = documents::list_statement(c.kind, s);
    EXPECT_EQ(sql, c.expected) << c.date_kind;
    EXPECT_TRUE(LQD.sql(sql)) << LQD.driver_error() << "\n" << sql;  // the engine takes it
  }
}

// Entries as employee|break|retirement date, in the list's order.
TEST_F(EmployeeListTest, WhichLinesAndSettlementsMakeAnEntry) {
  const struct {
    const char* name;
    ListKind kind;
    ListScope scope;
    bool departments;
    V entries;
  } cases[] = {
      // The line in kind, the re-settlement, the settlement paid only in kind and the one
      // out of range make none; E1's first row read is its pending settlement.
      {"general, no criteria",
       ListKind::General,
       june(),
       false,
       {"E1||15.06.2024", "E2||30.06.2024", "E3||20.06.2024"}},
      {"confirmed, no criteria",
       ListKind::Confirmed,
       june(),
       false,
       {"E1||30.06.2024", "E2||30.06.2024", "E3||20.06.2024"}},
      // Two settlements of one employee in two departments: once per department in the
      // general list, once in the confirmed one.
      {"general by department",
       ListKind::General,
       june(),
       true,
       {"E1|D1|15.06.2024", "E1|D2|30.06.2024", "E2|D1|30.06.2024", "E3|D1|20.06.2024"}},
      {"confirmed by department",
       ListKind::Confirmed,
       june(),
       true,
       {"E1|D2|30.06.2024", "E2|D1|30.06.2024", "E3|D1|20.06.2024"}},
      // By accounting date: only E1's closed settlement was posted in July.
      {"general by accounting date",
       ListKind::General,
       {.date_kind = "C", .from = D(1, 7, 2024), .to = D(31, 7, 2024), .filter = {}},
       false,
       {"E1||30.06.2024"}},
      // An end before the start reaches the statement and selects nothing.
      {"inverted range",
       ListKind::General,
       {.date_kind = "R", .from = D(30, 6, 2024), .to = D(1, 6, 2024), .filter = {}},
       false,
       {}},
  };
  for (const auto& c : cases) {
    GLO.QCL.free();
    if (c.departments) by_department();
    EXPECT_EQ(keys(list(c.kind, c.scope)), c.entries) << c.name;
  }
}

TEST_F(EmployeeListTest, ALineWhoseHeaderIsGoneIsSkipped) {
  auto r = report::Report::open(documents::liq630r_layout());
  ASSERT_TRUE(r);
  EmployeeList l(ListKind::General, *r);
  LQD.clear();
  LQD.CNS_LQE = 424242;
  LQD.EMPLEADO = "E1";
  LQD.ESTADO = " ";
  l.row();
  LQD.CNS_LQE = h2;  // the next line of another header is read afresh
  l.row();
  ASSERT_EQ(l.entries().size(), 1u);
  EXPECT_EQ(l.entries()[0].f_retiro, D(15, 6, 2024));
}

// The general list prints nothing per line and one employee line per employee, with the
// header's cost centre cut to six; the confirmed list prints its entries by employee with the
// employee's cost centre, the break header again whenever the break changes.
TEST_F(EmployeeListTest, PagesOfBothLists) {
  const Listed general = list(ListKind::General, june());
  EXPECT_EQ(general.pages, 1);
  for (const char* t : {"\"Liquidacion Definitiva de Prestaciones Sociales\"", "\"General\"",
                        "\"Ref - Wnld:Liq630\"", "\"Sistema - Corvanex\"", "\"CIA1\"",
                        "\"01.06.2024\"", "\"30.06.2024\""})
    EXPECT_NE(general.first_page.find(t), std::string::npos) << t;
  EXPECT_EQ(general.body, (V{"T 208 1561 3400 170 L 8 N \"\"",
                             "T 3658 1561 3400 170 L 8 N \"\"",
                             "T 7108 1561 3400 170 L 8 N \"\"",
                             "T 208 1789 800 170 L 8 N \"E1\"",
                             "T 1058 1789 2050 170 L 8 N \"PEREZ ANA\"",
                             "T 3158 1789 700 170 L 8 N \"01.02.2020\"",
                             "T 3908 1789 700 170 L 8 N \"30.06.2024\"",
                             "T 4658 1789 700 170 L 8 N \"OFICIO-LARGO\"",
                             "T 5408 1789 1650 170 L 8 N \"Analista de Nomina y Pres\"",
                             "T 7108 1789 400 170 L 8 N \"F1\"",
                             "T 7558 1789 1250 170 L 8 N \"Fondo de Cesantias U\"",
                             "T 8858 1789 500 170 L 8 N \"HC1234\"",
                             "T 9408 1789 1323 170 L 8 N \"111\"",
                             "T 208 1997 800 170 L 8 N \"E2\"",
                             "T 1058 1997 2050 170 L 8 N \"GOMEZ LUIS\"",
                             "T 3158 1997 700 170 L 8 N \"01.01.2019\"",
                             "T 3908 1997 700 170 L 8 N \"30.06.2024\"",
                             "T 4658 1997 700 170 L 8 N \"OF9\"",
                             "T 5408 1997 1650 170 L 8 N \"\"",
                             "T 7108 1997 400 170 L 8 N \"\"",
                             "T 7558 1997 1250 170 L 8 N \"\"",
                             "T 8858 1997 500 170 L 8 N \"HC3\"",
                             "T 9408 1997 1323 170 L 8 N \"222\"",
                             "T 208 2205 800 170 L 8 N \"E3\"",
                             "T 1058 2205 2050 170 L 8 N \"\"",
                             "T 3158 2205 700 170 L 8 N \"01.01.2018\"",
                             "T 3908 2205 700 170 L 8 N \"20.06.2024\"",
                             "T 4658 2205 700 170 L 8 N \"\"",
                             "T 5408 2205 1650 170 L 8 N \"\"",
                             "T 7108 2205 400 170 L 8 N \"\"",
                             "T 7558 2205 1250 170 L 8 N \"\"",
                             "T 8858 2205 500 170 L 8 N \"HC4\"",
                             "T 9408 2205 1323 170 L 8 N \"\""}));
  by_department();
  const Listed confirmed = list(ListKind::Confirmed, june());
  for (const char* t : {"\"Confirmadas\"", "\"Ref - Wnld:Liq640\"", "\"C. de C.\""})
    EXPECT_NE(confirmed.first_page.find(t), std::string::npos) << t;
  EXPECT_EQ(confirmed.body, (V{"T 365 2353 3400 170 L 8 N \"D2\"",
                               "T 3815 2353 3400 170 L 8 N \"LQD:DPTO\"",
                               "T 7265 2353 3400 170 L 8 N \"\"",
                               "T 365 2581 800 170 L 8 N \"E1\"",
                               "T 1215 2581 2050 170 L 8 N \"PEREZ ANA\"",
                               "T 3315 2581 700 170 L 8 N \"01.02.2020\"",
                               "T 4065 2581 700 170 L 8 N \"30.06.2024\"",
                               "T 4815 2581 700 170 L 8 N \"OFICIO-LARGO\"",
                               "T 5565 2581 1650 170 L 8 N \"Analista de Nomina y Pres\"",
                               "T 7265 2581 400 170 L 8 N \"F1\"",
                               "T 7715 2581 1250 170 L 8 N \"Fondo de Cesantias U\"",
                               "T 9015 2581 500 170 L 8 N \"CENTRO\"",
                               "T 9565 2581 1115 170 L 8 N \"111\"",
                               "T 365 2883 3400 170 L 8 N \"D1\"",
                               "T 3815 2883 3400 170 L 8 N \"LQD:DPTO\"",
                               "T 7265 2883 3400 170 L 8 N \"\"",
                               "T 365 3111 800 170 L 8 N \"E2\"",
                               "T 1215 3111 2050 170 L 8 N \"GOMEZ LUIS\"",
                               "T 3315 3111 700 170 L 8 N \"01.01.2019\"",
                               "T 4065 3111 700 170 L 8 N \"30.06.2024\"",
                               "T 4815 3111 700 170 L 8 N \"OF9\"",
                               "T 5565 3111 1650 170 L 8 N \"\"",
                               "T 7265 3111 400 170 L 8 N \"\"",
                               "T 7715 3111 1250 170 L 8 N \"\"",
                               "T 9015 3111 500 170 L 8 N \"CE2\"",
                               "T 9565 3111 1115 170 L 8 N \"222\"",
                               "T 365 3349 800 170 L 8 N \"E3\"",
                               "T 1215 3349 2050 170 L 8 N \"\"",
                               "T 3315 3349 700 170 L 8 N \"01.01.2018\"",
                               "T 4065 3349 700 170 L 8 N \"20.06.2024\"",
                               "T 4815 3349 700 170 L 8 N \"\"",
                               "T 5565 3349 1650 170 L 8 N \"\"",
                               "T 7265 3349 400 170 L 8 N \"\"",
                               "T 7715 3349 1250 170 L 8 N \"\"",
                               "T 9015 3349 500 170 L 8 N \"\"",
                               "T 9565 3349 1115 170 L 8 N \"\""}));
}

// The file and the export carry the employee's cost centre and, in the confirmed list, every
// code and name at its full width.
TEST_F(EmployeeListTest, CommaSeparatedLinesAndExportRows) {
  by_department();
  const Listed general = list(ListKind::General, june());
  EXPECT_EQ(documents::liq630r_syt_header().size(), 11u);
  ASSERT_EQ(general.syt.size(), 4u);
  EXPECT_EQ(general.syt[0], (V{"D1", "E1", "PEREZ ANA", "01.03.2021", "15.06.2024", "OFICIO-LARGO",
                               "Analista de Nomina y Prestaciones", "F1", "Fondo de Cesantias Uno",
                               "CENTRO-LARGO-1", "111"}));
  EXPECT_EQ(general.syt[2], (V{"D1", "E2", "GOMEZ LUIS", "01.01.2019", "30.06.2024", "OF9", "", "",
                               "", "CE2", "222"}));
  EXPECT_EQ(general.syt[3],
            (V{"D1", "E3", "", "01.01.2018", "20.06.2024", "", "", "", "", "", ""}));
  ASSERT_EQ(general.exported.size(), 4u);
  EXPECT_EQ(general.exported[1],
            (V{"D2", "LQD:DPTO", "", "E1", "PEREZ ANA", std::to_string(D(1, 2, 2020)),
               std::to_string(D(30, 6, 2024)), "OFICIO-LARGO", "Analista de Nomina y Prestaciones",
               "F1", "Fondo de Cesantias Uno", "CENTRO-LARGO-1", "111"}));

  const Listed confirmed = list(ListKind::Confirmed, june());
  ASSERT_EQ(confirmed.syt.size(), 3u);
  EXPECT_EQ(confirmed.syt[0], (V{"D2", "LQD:DPTO", "", "E1", "PEREZ ANA", "01.02.2020",
                                 "30.06.2024", "OFICIO-LARGO", "Analista de Nomina y Prestaciones",
                                 "F1", "Fondo de Cesantias Uno", "CENTRO-LARGO-1", "111"}));
  ASSERT_EQ(confirmed.exported.size(), 3u);
  EXPECT_EQ(confirmed.exported[0],
            (V{"D2", "LQD:DPTO", "", "E1", "PEREZ ANA", std::to_string(D(1, 2, 2020)),
               std::to_string(D(30, 6, 2024)), "OFICIO-LARGO", "Analista de Nomina y Prestaciones",
               "F1", "Fondo de Cesantias Uno", "CENTRO-LARGO-1", "111"}));
}

// Through the report frame, as KLIQ600 leaves the globals: the file with liq630r's header,
// its bytes, and the export rows.
class EmployeeListReportTest : public EmployeeListTest {
 protected:
  void SetUp() override {
    EmployeeListTest::SetUp();
    if (IsSkipped()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "klld-listas-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    suite::set_output_folder(folder);
    report::printer().configure_from_environment();
    report::printer().set_devices({"Oficina"});
    for (const char* p : {"liq630r", "liq640"}) grant(p);
    GLO.FCH = "R";
    GLO.F_D = D(1, 6, 2024);
    GLO.F_H = D(30, 6, 2024);
    by_department();
    ASSERT_TRUE(classification::build_filter_and_order({.tables = {"LQD", "LQE"}}).ok);
  }
  void TearDown() override {
    report::printer().configure_from_environment();
    suite::set_output_folder({});
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    EmployeeListTest::TearDown();
  }
  documents::testing::Capture report(const documents::ReportDefinition& d,
                                     const documents::ReportWork& work) {
    documents::testing::expect_windows(script());
    auto got = documents::testing::run(d, work, {.destination = "Archivo"}, script());
    EXPECT_TRUE(script().ok()) << script().report();
    EXPECT_TRUE(got.result.ok());
    return got;
  }
  std::string folder;
};

TEST_F(EmployeeListReportTest, GeneralListFileAndExport) {
  const auto got = report(documents::kLiq630r, documents::liq630r_work);
  EXPECT_EQ(got.syt,
            " Estructura, Empleado, Apellidos y Nombres, Fecha de Ingreso, Fecha de Retiro, "
            "Oficio, Descripcion, Fondo, Descripcion, Centro de Costo, Documento de "
            "Identidad,\r\n"
            "D1,E1,PEREZ ANA,01.03.2021,15.06.2024,OFICIO-LARGO,Analista de Nomina y "
            "Prestaciones,F1,Fondo de Cesantias Uno,CENTRO-LARGO-1,111,\r\n"
            "D2,E1,PEREZ ANA,01.02.2020,30.06.2024,OFICIO-LARGO,Analista de Nomina y "
            "Prestaciones,F1,Fondo de Cesantias Uno,CENTRO-LARGO-1,111,\r\n"
            "D1,E2,GOMEZ LUIS,01.01.2019,30.06.2024,OF9,,,,CE2,222,\r\n"
            "D1,E3,,01.01.2018,20.06.2024,,,,,,,\r\n");
  ASSERT_EQ(got.export_rows.size(), 4u);
  EXPECT_EQ(got.export_rows[3],  // the capture keeps the filled columns
            (V{"D1", "LQD:DPTO", "", "E3", "", std::to_string(D(1, 1, 2018)),
               std::to_string(D(20, 6, 2024))}));
  ASSERT_EQ(got.pages.size(), 1u);
  EXPECT_NE(got.pages[0].find("\"HC1234\""), std::string::npos);
  EXPECT_EQ(GLO.FILTRADO.text(), "LQD.DPTO >= 'D0' AND LQD.DPTO <= 'D9'");
}

TEST_F(EmployeeListReportTest, ConfirmedListFileAndExport) {
  const auto got = report(documents::kLiq640, documents::liq640_work);
  EXPECT_EQ(got.syt,
            "D2,LQD:DPTO,,E1,PEREZ ANA,01.02.2020,30.06.2024,OFICIO-LARGO,Analista de Nomina y "
            "Prestaciones,F1,Fondo de Cesantias Uno,CENTRO-LARGO-1,111,\r\n"
            "D1,LQD:DPTO,,E2,GOMEZ LUIS,01.01.2019,30.06.2024,OF9,,,,CE2,222,\r\n"
            "D1,LQD:DPTO,,E3,,01.01.2018,20.06.2024,,,,,,,\r\n");
  ASSERT_EQ(got.export_rows.size(), 3u);
  EXPECT_EQ(got.export_rows[1],
            (V{"D1", "LQD:DPTO", "", "E2", "GOMEZ LUIS", std::to_string(D(1, 1, 2019)),
               std::to_string(D(30, 6, 2024)), "OF9", "", "", "", "CE2", "222"}));
  ASSERT_EQ(got.pages.size(), 1u);
  EXPECT_NE(got.pages[0].find("\"CENTRO\""), std::string::npos);
}

}  // namespace
}  // namespace browsetest
