// The "Estructura" tab of the re-settlement and agreement line forms: the criteria variant
// (company follow-up, single-child cascade, the criteria queue left alone) and the company
// list (the company's indexes, its value lookup, its DTUP cascade, its refused statements),
// both written back into the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "platform/db/scalar.h"
#include "platform/framework/level.h"
#include "platform/framework/request.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "resettlement/line_form_fixture.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/statements.h"

namespace linetest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

std::string trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The list's rows as shown, each cell without its padding.
Rows rows_of(const ui::Control& list) {
  Rows out;
  for (int r = 1; r <= list.row_count(); ++r) {
    std::vector<std::string> row;
    for (int c = 1; c <= static_cast<int>(list.format().columns.size()); ++c)
      row.push_back(trimmed(list.cell_text(r, c)));
    out.push_back(row);
  }
  return out;
}

int row_of(const ui::Control& list, const std::string& index) {
  for (int r = 1; r <= list.row_count(); ++r)
    if (trimmed(list.cell_text(r, 1)) == index) return r;
  return 0;
}

class CriteriaTab : public LineFormTest {
 protected:
  void SetUp() override {
    LineFormTest::SetUp();
    if (IsSkipped()) return;
    structure_index("Depto", 0);
    structure_index("Ccosto", 1);
    structure_index("Sucursal", 0);
    structure_index("Grupo", 0);
    structure_value("Depto", "D10", "Ventas");
    structure_value("Depto", "D20", "Compras");
    structure_value("Grupo", "G1", "Grupo uno");
    structure_value("Grupo", "G2", "Grupo dos");
    structure_value("Sucursal", "SC1", "Principal");
    structure_value("Sucursal", "SC2", "Norte");
    structure_value("Ccosto", "C20", "Centro 20 principal", "SC1");
    structure_value("Ccosto", "C30", "Centro 30 norte", "SC2");
    GLO.TRCINDICECIA = "SUCURSAL";
    cns_ = add_header([](LQERecord& h) { h.INDRELIQ = "1"; });
    line_ = add_line(cns_, [](LQDRecord& l) {
      l.DPTO = "D10";
      l.CCOSTO = "C20";
      l.SUC_CIA = "SC1";
      l.SUCURSAL = "BR7";
    });
  }
  int cns_ = 0;
  int line_ = 0;
};

// An open classification window's ranked criteria: the build neither empties nor reorders
// them, nor touches the row that window has in its buffer.
TEST_F(CriteriaTab, BuildingTheListLeavesTheCriteriaQueueAsItWas) {
  for (auto [cns, label] : {std::pair{2, "Empleado"}, std::pair{1, "Concepto"}}) {
    GLO.QCL.buf = suite::QclEntry{};
    GLO.QCL.buf.CNS = cns;
    GLO.QCL.buf.CNS1 = cns;
    GLO.QCL.buf.CLASIFICA = label;
    GLO.QCL.buf.DESDE = "A";
    GLO.QCL.add(suite::qcl_llave());
  }
  GLO.QCL.get(2);
  const std::vector<suite::QclEntry> before = GLO.QCL.entries();
  auto same = [&] {
    const std::vector<suite::QclEntry> now = GLO.QCL.entries();
    ASSERT_EQ(now.size(), before.size());
    for (size_t i = 0; i < now.size(); ++i) {
      EXPECT_EQ(now[i].CLASIFICA, before[i].CLASIFICA);
      EXPECT_EQ(now[i].CNS, before[i].CNS);
    }
    EXPECT_EQ(GLO.QCL.buf.CLASIFICA, "Empleado");
  };
  Rows shown;
  script()
      .window("KLLD074")
      .inspect([&](ui::Window& w) {
        same();
        shown = rows_of(w["?LIST1"]);
      })
      .press("?CANCEL");
  line_form(kAutomatic, fw::ChangeRecord, cns_, line_);
  ASSERT_TRUE(script().ok()) << script().report();
  same();
  EXPECT_EQ(shown,
            (Rows{{"Ccosto", "C20", "Centro 20 principal", "1", "LQD.CCOSTO", "0", "", "SC1"},
                  {"Depto", "D10", "Ventas", "0", "LQD.DPTO", "0", "", ""},
                  {"Grupo", "", "", "0", "LQD.GRUPO", "0", "", ""},
                  {"Sucursal", "SC1", "Principal", "0", "LQD.SUC_CIA", "0", "", "SC1"}}));
}

// "Sucursal" goes to SUC_CIA, never to SUCURSAL; a code blanked in the entry window leaves
// the line's column as it was.
TEST_F(CriteriaTab, CodesAreWrittenBackAndABlankedCodeKeepsTheColumn) {
  script()
      .window("KLLD074")
      .pick("?LIST1", 2)  // Depto
      .press("?CAMBIAR")
      .double_click("?LIST1", 4)  // Sucursal: the company index
      .answer("Va a cambiar el Codigo de la Compañia SC1", ui::Ok)
      .answer("Por Cambio del Codigo de la Compañia SC2", ui::Ok)
      .press("?OK");
  script().window("FRMQTRC").type("?QTRC:CODIGO", "").press("?BUTTON2");  // Depto blanked
  script().window("FRMQTRC").type("?QTRC:CODIGO", "sc2").press("?BUTTON2");
  script()
      .window("FRMQTRC")
      .expect("?QTRC:INDICE", "Ccosto")
      .type("?QTRC:CODIGO", "C30")
      .press("?BUTTON2");
  EXPECT_EQ(line_form(kAutomatic, fw::ChangeRecord, cns_, line_), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  const LQDRecord l = line(line_);
  EXPECT_EQ(l.DPTO.text(), "D10");
  EXPECT_EQ(l.SUC_CIA.text(), "SC2");
  EXPECT_EQ(l.SUCURSAL.text(), "BR7");
  EXPECT_EQ(l.CCOSTO.text(), "C30");
  EXPECT_EQ(messages(),
            (std::vector<std::string>{
                "information| Indice SUCURSAL|Va a cambiar el Codigo de la Compañia SC1",
                "information| Indice SUCURSAL Codigo Anterior SC1|Por Cambio del "
                "Codigo de la Compañia SC2"}));
}

// The company code stored unchanged shows only the first message and asks for no
// per-company code.
TEST_F(CriteriaTab, TheSameCompanyCodeShowsOnlyTheFirstMessage) {
  script()
      .window("KLLD074")
      .pick("?LIST1", 4)
      .press("?CAMBIAR")
      .answer("Va a cambiar el Codigo de la Compañia SC1", ui::Ok)
      .press("?OK");
  script().window("FRMQTRC").type("?QTRC:CODIGO", "SC1 ").press("?BUTTON2");
  EXPECT_EQ(line_form(kAutomatic, fw::ChangeRecord, cns_, line_), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(messages().size(), 1u);
}

// A parent code with a single child code fills the child; with two it changes nothing;
// a cancelled entry window cascades nothing.
TEST_F(CriteriaTab, AParentCodeWithASingleChildFillsTheChild) {
  for (auto [papa, hijo] :
       {std::pair{"D20", "G1"}, std::pair{"D10", "G1"}, std::pair{"D10", "G2"}}) {
    GLO.QDTUP.buf = {"Depto", papa, "Grupo", hijo};
    GLO.QDTUP.add();
  }
  frame::build_lqdtup();
  std::vector<std::string> grupo;
  auto grupo_shown = [&](ui::Window& w) {
    const ui::Control& list = w["?LIST1"];
    const int r = row_of(list, "Grupo");
    grupo.push_back(trimmed(list.cell_text(r, 2)) + "|" + trimmed(list.cell_text(r, 3)));
  };
  script()
      .window("KLLD074")
      .pick("?LIST1", 2)
      .press("?CAMBIAR")  // D10, two children: Grupo stays blank
      .inspect(grupo_shown)
      .press("?CAMBIAR")  // cancelled
      .inspect(grupo_shown)
      .press("?CAMBIAR")  // D20: its only child
      .inspect(grupo_shown)
      .press("?OK");
  script().window("FRMQTRC").type("?QTRC:CODIGO", "D10").press("?BUTTON2");
  script().window("FRMQTRC").type("?QTRC:CODIGO", "D20").press("?CANCEL");
  script().window("FRMQTRC").type("?QTRC:CODIGO", "D20").press("?BUTTON2");
  EXPECT_EQ(line_form(kAutomatic, fw::ChangeRecord, cns_, line_), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(grupo, (std::vector<std::string>{"|", "|", "G1|Grupo uno"}));
  EXPECT_EQ(line(line_).GRUPO.text(), "G1");
  EXPECT_EQ(line(line_).DPTO.text(), "D20");
  for (const LqdtupEntry& d : GLO.LQDTUP.entries()) EXPECT_EQ(d.CAMPO_INDICEPAPA, "LQD:DPTO");
}

class CompanyTab : public LineFormTest {
 protected:
  void SetUp() override {
    LineFormTest::SetUp();
    if (IsSkipped()) return;
    structure_index("Depto", 0);
    structure_index("Ccosto", 1);
    structure_index("Grupo", 0);
    structure_index("Seccion", 0);
    structure_value("Depto", "D10", "Ventas");
    structure_value("Depto", "D20", "Compras");
    structure_value("Grupo", "G1", "Grupo uno");
    structure_value("Grupo", "G2", "Grupo dos");
    structure_value("Ccosto", "C20", "Centro veinte", "C1");
    structure_value("Ccosto", "C30", "Centro treinta", "C1");
    structure_value("Ccosto", "C20", "Centro de otra", "C2");
    for (const char* index : {"Grupo", "Depto", "Ccosto", "Seccion", "Zona", "Cdg_Ccf"})
      company_index("C1", index);
    company_index("C2", "Subgrupo");
    cns_ = add_header();
    line_ = add_line(cns_, [](LQDRecord& l) {
      l.DPTO = "D10";
      l.CCOSTO = "C20";
      l.SECCION = "S99";  // no such value
      l.GRUPO = "";
    });
  }

  // The indexes the list shows, in the order the database gives the company's TRC rows.
  static std::vector<std::string> company_order() {
    db::Table<TRCRecord> t;
    std::vector<std::string> out;
    EXPECT_TRUE(t.sql("SELECT * FROM TRC WHERE TRC.COMPANIA = 'C1'"));
    while (t.next()) {
      const std::string i = rt::upper(t.INDICE.text());
      if (i != "ZONA" && i != "CDG_CCF") out.push_back(i);
    }
    return out;
  }

  // The row of the list that shows the index.
  static int listed_at(const std::string& index) {
    const std::vector<std::string> order = company_order();
    return static_cast<int>(std::find(order.begin(), order.end(), index) - order.begin()) + 1;
  }

  int cns_ = 0;
  int line_ = 0;
};

TEST_F(CompanyTab, TheListHoldsTheCompanysIndexesWithALineColumn) {
  Rows shown;
  script()
      .window("KLLD028")
      .inspect([&](ui::Window& w) { shown = rows_of(w["?LIST1"]); })
      .press("?OK");
  EXPECT_EQ(line_form(kAgreement, fw::ChangeRecord, cns_, line_), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  std::vector<std::string> order;
  for (const auto& r : shown) order.push_back(r[0]);
  EXPECT_EQ(order, company_order());
  std::sort(shown.begin(), shown.end());
  // A common code in capitals with its description in capitals; a per-company one as the
  // company's table has it; an unknown code shows blank.
  EXPECT_EQ(shown, (Rows{{"CCOSTO", "C20", "Centro veinte"},
                         {"DEPTO", "D10", "VENTAS"},
                         {"GRUPO", "", ""},
                         {"SECCION", "", ""}}));
  // Accepting writes back only what the list holds: the unknown code stays on the line.
  const LQDRecord l = line(line_);
  EXPECT_EQ(l.SECCION.text(), "S99");
  EXPECT_EQ(l.DPTO.text(), "D10");
}

// A stored code fills its children from DTUP of the user's company; a child index DTR does
// not know is left alone, and of several rows for one child the last one read wins.
TEST_F(CompanyTab, AStoredCodeFillsItsChildrenFromTheDependencies) {
  dependency("Depto", "D20", "Grupo", "G1");
  dependency("Depto", "D20", "Grupo", "G2");
  dependency("Depto", "D20", "Subgrupo", "SG1");      // not an index of the list
  dependency("Depto", "D20", "Zona", "Z1");           // not defined in DTR
  dependency("Depto", "D20", "Seccion", "S1", "C2");  // another company's
  std::string last;
  {
    db::Table<DTUPRecord> t;
    ASSERT_TRUE(
        t.sql("SELECT * FROM DTUP WHERE DTUP.COMPANIA = 'C1' AND DTUP.INDICEPAPA = 'Depto' AND "
              "DTUP.CODIGOPAPA = 'D20'"));
    while (t.next())
      if (t.INDICE.text() == "Grupo") last = t.CODIGO.text();
  }
  std::string grupo;
  script()
      .window("KLLD028")
      .pick("?LIST1", listed_at("DEPTO"))
      .press("?CAMBIAR")
      .inspect([&](ui::Window& w) {
        const ui::Control& list = w["?LIST1"];
        grupo = trimmed(list.cell_text(row_of(list, "GRUPO"), 2));
      })
      .press("?OK");
  script()
      .window("FRMQTRC")
      .expect("?QTRC:INDICE", "Depto")
      .type("?QTRC:CODIGO", "D20")
      .press("?BUTTON2");
  EXPECT_EQ(line_form(kAgreement, fw::ChangeRecord, cns_, line_), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(grupo, last);
  const LQDRecord l = line(line_);
  EXPECT_EQ(l.DPTO.text(), "D20");
  EXPECT_EQ(l.GRUPO.text(), last);
  EXPECT_EQ(l.SECCION.text(), "S99");
  EXPECT_EQ(l.SUBGRUPO.text(), "");
}

// The entry window checks a per-company code against the company the list was read with,
// whatever company the process set last.
TEST_F(CompanyTab, APerCompanyCodeIsCheckedAgainstTheUsersCompany) {
  GLO.CIA_TRC = "C2";  // left by some other window
  script().window("KLLD028").pick("?LIST1", listed_at("CCOSTO")).press("?CAMBIAR").press("?OK");
  // C30 exists for C1 only: taken without a list.
  script().window("FRMQTRC").type("?QTRC:CODIGO", "C30").press("?BUTTON2");
  EXPECT_EQ(line_form(kAgreement, fw::ChangeRecord, cns_, line_), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(line(line_).CCOSTO.text(), "C30");
}

// A refused TRC statement: a box with the driver's text and the statement, an empty list,
// and the form goes on; a refused DTUP statement: the driver's text, the statement on the
// clipboard and in a box, and no cascade.
TEST_F(CompanyTab, RefusedStatementsAreShownAndTheFormGoesOn) {
  testsupport::exec("ALTER TABLE TRC RENAME TO TRC_FUERA");
  int rows = -1;
  // Shown while the form builds, before its window opens.
  script().answer("SELECT * FROM TRC WHERE TRC.COMPANIA = 'C1'", ui::Ok);
  script()
      .window("KLLD028")
      .inspect([&](ui::Window& w) { rows = w["?LIST1"].row_count(); })
      .type("?LQD:VALOR", "77")
      .press("?OK");
  EXPECT_EQ(line_form(kAgreement, fw::ChangeRecord, cns_, line_), fw::RequestCompleted);
  testsupport::exec("ALTER TABLE TRC_FUERA RENAME TO TRC");
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(rows, 0);
  EXPECT_DOUBLE_EQ(line(line_).VALOR.value(), 77);
  ASSERT_EQ(script().messages().size(), 1u);
  EXPECT_EQ(script().messages()[0].request.caption, "");

  new_script();
  dependency("Depto", "D20", "Grupo", "G1");
  const std::string statement =
      "SELECT * FROM DTUP WHERE DTUP.COMPANIA = 'C1' AND DTUP.INDICEPAPA = 'Depto' AND "
      "DTUP.CODIGOPAPA = 'D20'";
  script()
      .window("KLLD028")
      .inspect([](ui::Window&) { testsupport::exec("ALTER TABLE DTUP RENAME TO DTUP_FUERA"); })
      .pick("?LIST1", listed_at("DEPTO"))
      .press("?CAMBIAR")
      .answer("", ui::Ok)  // the driver's text
      .answer(statement, ui::Ok)
      .press("?OK");
  script().window("FRMQTRC").type("?QTRC:CODIGO", "D20").press("?BUTTON2");
  EXPECT_EQ(line_form(kAgreement, fw::ChangeRecord, cns_, line_), fw::RequestCompleted);
  testsupport::exec("ALTER TABLE DTUP_FUERA RENAME TO DTUP");
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_EQ(script().messages().size(), 2u);
  EXPECT_EQ(script().messages()[1].request.text, statement);
  EXPECT_EQ(script().clipboard_history(), std::vector<std::string>{statement});
  EXPECT_EQ(line(line_).DPTO.text(), "D20");
  EXPECT_EQ(line(line_).GRUPO.text(), "");
}

}  // namespace
}  // namespace linetest
