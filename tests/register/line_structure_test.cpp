// The "Estructura" tab of the line form: the structure codes of the line with their
// descriptions, edited one by one, followed through a change of company and from a parent code
// to its only child, and written back into the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "platform/framework/request.h"
#include "platform/ui/message.h"
#include "register/register_fixture.h"

namespace regtest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class StructureTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    structure_index("Depto", 0);
    structure_index("Ccosto", 1);
    structure_index("Sucursal", 0);
    structure_index("Ubicacion", 1);
    structure_index("Grupo", 0);
    structure_index("Cdg_Ccf", 0);  // a column of the line the write-back does not know
    structure_index("Zona", 0);     // no such column: not listed
    structure_value("Depto", "D10", "Ventas");
    structure_value("Depto", "D20", "Compras");
    structure_value("Grupo", "G1", "Grupo uno");
    structure_value("Grupo", "G2", "Grupo dos");
    structure_value("Sucursal", "SC1", "Principal");
    structure_value("Sucursal", "SC2", "Norte");
    structure_value("Ccosto", "C20", "Centro 20 principal", "SC1");
    structure_value("Ccosto", "C30", "Centro 30 norte", "SC2");
    structure_value("Ubicacion", "U1", "Planta del usuario", "C1");
    GLO.TRCINDICECIA = "SUCURSAL";
    cns_ = add_header();
    line_ = add_line(cns_, [](LQDRecord& l) {
      l.DPTO = "D10";
      l.CCOSTO = "C20";
      l.SUC_CIA = "SC1";
      l.UBICACION = "U1";
      l.CDG_CCF = "F1";
    });
  }

  int cns_ = 0;
  int line_ = 0;
};

TEST_F(StructureTest, TheListShowsTheLinesCodesWithTheirDescriptions) {
  // A classification the user completed earlier: the form takes only its own structure rows
  // and leaves the queue as it was.
  GLO.QCL.buf = suite::QclEntry{};
  GLO.QCL.buf.CNS = 1;
  GLO.QCL.buf.CLASIFICA = "Empleado";
  GLO.QCL.buf.CAMPO = "LQE.EMPLEADO";
  GLO.QCL.add(suite::qcl_llave());
  Rows opened;
  script.window("FRMLQD")
      .inspect([&](ui::Window& w) {
        const ui::Control& list = w["?LIST1"];
        for (int r = 1; r <= list.row_count(); ++r) {
          std::vector<std::string> row;
          for (int c : {1, 2, 3, 4, 5, 8}) {
            std::string s = list.cell_text(r, c);
            s.erase(0, s.find_first_not_of(' '));
            s.erase(s.find_last_not_of(' ') + 1);
            row.push_back(s);
          }
          opened.push_back(row);
        }
        EXPECT_EQ(GLO.QCL.records(), 1);  // the criteria queue is left as it was
      })
      .press("?CANCEL");
  line_form(fw::ChangeRecord, cns_, line_);
  ASSERT_TRUE(script.ok()) << script.report();
  // Ubicacion comes before the company index in the criteria, so it carries the user's
  // company; Ccosto comes after it and carries the line's.
  EXPECT_EQ(opened, (Rows{{"Ccosto", "C20", "Centro 20 principal", "1", "LQD.CCOSTO", "SC1"},
                          {"Cdg_Ccf", "F1", "", "0", "LQD.CDG_CCF", ""},
                          {"Depto", "D10", "Ventas", "0", "LQD.DPTO", ""},
                          {"Grupo", "", "", "0", "LQD.GRUPO", ""},
                          {"Sucursal", "SC1", "Principal", "0", "LQD.SUC_CIA", "SC1"},
                          {"Ubicacion", "U1", "Planta del usuario", "1", "LQD.UBICACION", "C1"}}));
  EXPECT_EQ(GLO.CIA_TRC.text(), "SC1");
}

TEST_F(StructureTest, EditedCodesAreWrittenBackIntoTheLine) {
  script.window("FRMLQD")
      .pick("?LIST1", 3)  // Depto
      .press("?CAMBIAR")
      .double_click("?LIST1", 2)  // Cdg_Ccf: listed, but no column takes it
      .pick("?LIST1", 4)          // Grupo
      .press("?CAMBIAR")
      .press("?OK");
  script.window("FRMQTRC")
      .expect("?QTRC:INDICE", "Depto")
      .type("?QTRC:CODIGO", "d20")  // found in capitals, no list
      .press("?BUTTON2");
  script.window("FRMQTRC").type("?QTRC:CODIGO", "f9").press("?BUTTON2");
  script.window("FRMQTRC").press("?BUTTON3").press("?BUTTON2");  // Grupo from its list
  script.window("QRLC0:BRWDTS").pick("?List", 2).press("?Select");
  EXPECT_EQ(line_form(fw::ChangeRecord, cns_, line_), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  const LQDRecord l = line(line_);
  EXPECT_EQ(l.DPTO.text(), "D20");
  EXPECT_EQ(l.GRUPO.text(), "G2");
  EXPECT_EQ(l.CDG_CCF.text(), "F1");
  EXPECT_EQ(l.SUC_CIA.text(), "SC1");
  EXPECT_EQ(l.SUCURSAL.text(), "");  // "Sucursal" is the company branch, never SUCURSAL
}

TEST_F(StructureTest, ANewCompanyIsFollowedThroughEveryPerCompanyEntry) {
  script.window("FRMLQD")
      .pick("?LIST1", 5)  // Sucursal, the company index
      .press("?CAMBIAR")
      .answer("Va a cambiar el Codigo de la Compañia SC1", ui::Ok)
      .answer("Por Cambio del Codigo de la Compañia SC2", ui::Ok)
      .press("?OK");
  script.window("FRMQTRC").type("?QTRC:CODIGO", "SC2").press("?BUTTON2");
  // Once per per-company entry, in list order, under the new company.
  script.window("FRMQTRC")
      .expect("?QTRC:INDICE", "Ccosto")
      .type("?QTRC:CODIGO", "C25")  // not a code of the new company: its list opens
      .press("?BUTTON2")            // and an unchecked code is not stored
      .answer("El Codigo C25 no existe para el Indice Ccosto", ui::Ok)
      .type("?QTRC:CODIGO", "C30")
      .press("?BUTTON2");
  script.window("QRLC0:BRWDTX").press("?Close");
  script.window("FRMQTRC").expect("?QTRC:INDICE", "Ubicacion").press("?CANCEL");
  EXPECT_EQ(line_form(fw::ChangeRecord, cns_, line_), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  auto m = script.messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].request.caption, " Indice SUCURSAL");
  EXPECT_EQ(m[1].request.caption, " Indice SUCURSAL Codigo Anterior SC1");
  EXPECT_EQ(m[1].request.icon, ui::Icon::Exclamation);
  const LQDRecord l = line(line_);
  EXPECT_EQ(l.SUC_CIA.text(), "SC2");
  EXPECT_EQ(l.CCOSTO.text(), "C30");
  EXPECT_EQ(l.UBICACION.text(), "U1");  // cancelled: the code stays
  EXPECT_EQ(GLO.CIA_TRC.text(), "SC2");
}

TEST_F(StructureTest, AParentCodeWithASingleChildFillsTheChild) {
  for (auto [papa, hijo] :
       {std::pair{"D20", "G1"}, std::pair{"D10", "G1"}, std::pair{"D10", "G2"}}) {
    GLO.QDTUP.buf = {"Depto", papa, "Grupo", hijo};
    GLO.QDTUP.add();
  }
  frame::build_lqdtup();
  std::vector<std::string> grupo;
  auto grupo_shown = [&](ui::Window& w) {
    grupo.push_back(w["?LIST1"].cell_text(4, 2) + "|" + w["?LIST1"].cell_text(4, 3));
  };
  script.window("FRMLQD")
      .pick("?LIST1", 3)
      .press("?CAMBIAR")  // D20: its only child fills Grupo
      .inspect(grupo_shown)
      .press("?CAMBIAR")  // cancelled: nothing follows
      .inspect(grupo_shown)
      .press("?CAMBIAR")  // D10 has two children: Grupo stays
      .inspect(grupo_shown)
      .press("?OK");
  script.window("FRMQTRC").type("?QTRC:CODIGO", "D20").press("?BUTTON2");
  script.window("FRMQTRC").press("?CANCEL");
  script.window("FRMQTRC").type("?QTRC:CODIGO", "D10").press("?BUTTON2");
  EXPECT_EQ(line_form(fw::ChangeRecord, cns_, line_), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  for (std::string& s : grupo) s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  EXPECT_EQ(grupo, (std::vector<std::string>{"G1|Grupouno", "G1|Grupouno", "G1|Grupouno"}));
  EXPECT_EQ(line(line_).GRUPO.text(), "G1");
  EXPECT_EQ(line(line_).DPTO.text(), "D10");
  for (const LqdtupEntry& d : GLO.LQDTUP.entries()) EXPECT_EQ(d.CAMPO_INDICEPAPA, "LQD:DPTO");
}

}  // namespace
}  // namespace regtest
