// The classification windows and their criterion forms, as a user drives them.
#include <string>
#include <vector>

#include "classification/catalogues.h"
#include "classification/classification.h"
#include "classification_fixture.h"
#include "platform/framework/level.h"
#include "platform/ui/window.h"

namespace {

using clstest::ClassificationTest;

std::vector<std::string> labels() {
  std::vector<std::string> out;
  for (const suite::QclEntry& e : GLO.QCL.entries()) out.push_back(rt::clip(e.CLASIFICA));
  return out;
}

// First use: the 21 settlement criteria unchosen in label order; a criterion edited to
// priority 1 moves below the unchosen ones; "Continuar" completes with both texts blank.
TEST_F(ClassificationTest, SettlementWindowEditsOneCriterionAtATime) {
  GLO.FILTRADO = "LQE.DPTO = 'X'";
  ui::ScriptDisplay script;
  int depto = 0;
  script.window("WINCLALQE")
      .inspect([&](ui::Window&) { depto = ClassificationTest::row_of("Depto"); })
      .pick("?LIST1", 3)  // "Depto", after "Area" and "CCosto"
      .press("?Button2")
      .inspect([](ui::Window& w) {
        const auto rows = w["?LIST1"].state().rows;
        ASSERT_EQ(rows.size(), 21u);
        EXPECT_EQ(ui::text_of(rows.back().cells[4].value), "Depto");
        EXPECT_EQ(ui::text_of(rows.back().cells[0].value), "1");
      })
      .press("?Button3");
  script.window("FRMQCLLQE")
      .expect("?QCL:CLASIFICA", "Depto")
      .expect("?QCL:CAMPO", "LQE.DPTO")
      .type("?QCL:CNS", "1")
      .type("?QCL:DESDE", "D10")
      .expect("?QCL:HASTA", "D10")  // the upper bound follows the lower one
      .type("?QCL:HASTA", "D20")
      .press("?Button2");
  int response = 0;
  run(script, [&] { response = KLLD_WinClaLQE(); });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(depto, 3);
  EXPECT_EQ(response, fw::RequestCompleted);
  EXPECT_EQ(GLO.FILTRADO.get(), "");
  const std::vector<std::string> l = labels();
  EXPECT_EQ(l.front(), "Area");
  EXPECT_EQ(l[19], "Ubicacion");
  EXPECT_EQ(l.back(), "Depto");
  const suite::QclEntry chosen = GLO.QCL.entries().back();
  EXPECT_EQ(rt::clip(chosen.DESDE), "D10");
  EXPECT_EQ(rt::clip(chosen.HASTA), "D20");
  EXPECT_EQ(chosen.CNS1, 1);
}

TEST_F(ClassificationTest, NoCriterionChosenStillCompletesAfterTheWarning) {
  ui::ScriptDisplay script;
  script.window("WINCLALQE").press("?Button3").answer("No Indico Clasificacion", ui::Ok);
  int response = 0;
  run(script, [&] { response = KLLD_WinClaLQE(); });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(response, fw::RequestCompleted);
}

// A queue is kept while it holds the window's own catalogue and refilled when another
// catalogue left it, so no line column reaches a statement over headers.
TEST_F(ClassificationTest, WindowsRefillAQueueOfAnotherCatalogue) {
  GLO.TPCLASIF = "D";
  ui::ScriptDisplay script;
  script.window("KLLD003")
      .check("?GLO:SALTO")
      .inspect([](ui::Window& w) { EXPECT_EQ(w["?LIST1"].state().rows.size(), 18u); })
      .press("?Button3");
  script.answer("No Indico Clasificacion", ui::Ok, 0);
  run(script, [] { KLLD_WinCla(); });
  EXPECT_TRUE(classification::queue_holds(classification::Catalogue::ReportLines));
  EXPECT_EQ(GLO.SALTO.get(), 1);

  choose("Depto", 2, "D10", "D10");
  script.window("WINCLALQE").press("?Button3");
  run(script, [] { KLLD_WinClaLQE(); });
  EXPECT_TRUE(classification::queue_holds(classification::Catalogue::Settlements));
  for (const suite::QclEntry& e : GLO.QCL.entries()) EXPECT_EQ(e.CNS, 0);

  // The settlement rows and their bounds stay for the next run.
  choose("Depto", 1, "D10", "D20");
  script.window("WINCLALQE").press("?Button3");
  run(script, [] { KLLD_WinClaLQE(); });
  EXPECT_EQ(rt::clip(GLO.QCL.entries().back().HASTA), "D20");

  // A header report after a line report: its own 17 header rows, no "Sucursal".
  GLO.TPCLASIF = "E";
  script.window("KLLD003").press("?Button3");
  run(script, [] { KLLD_WinCla(); });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(classification::queue_holds(classification::Catalogue::ReportHeaders));
  EXPECT_EQ(GLO.QCL.records(), 17);
  EXPECT_EQ(row_of("Sucursal"), 0);
}

TEST_F(ClassificationTest, CancelLeavesTheTextsAsTheyWere) {
  GLO.FILTRADO = "vieja";
  ui::ScriptDisplay script;
  script.window("KLLD003").press("?Cancel");
  int response = 0;
  run(script, [&] { response = KLLD_WinCla(); });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(response, fw::RequestCancelled);
  EXPECT_EQ(GLO.FILTRADO.get(), "vieja");
}

// ---- the criterion forms: each label's table and list

struct LookupCase {
  const char* label;
  bool settlements;     // Klld:FrmQCLLQE (otherwise KLLD:FrmQCL)
  const char* found;    // typed: found without a list
  const char* missing;  // typed: its list opens
  const char* list;
  const char* button_list;  // "..."
  const char* picked;       // what a pick from "..." writes
};

class CriterionLookup : public ClassificationTest,
                        public ::testing::WithParamInterface<LookupCase> {
 protected:
  // Edits the criterion in its form, the form's plan given by the caller.
  void edit(ui::ScriptDisplay& script) {
    const LookupCase& c = GetParam();
    classification::prepare_queue(c.settlements ? classification::Catalogue::Settlements
                                                : classification::Catalogue::ReportLines);
    if (!row_of(c.label)) {  // a label of no catalogue
      GLO.QCL.buf = suite::QclEntry{};
      GLO.QCL.buf.CLASIFICA = c.label;
      GLO.QCL.buf.CLA2 = c.label;
      GLO.QCL.add(suite::qcl_llave());
    }
    run(script, [&] {
      GLO.QCL.get(row_of(c.label));
      if (c.settlements)
        Klld_FrmQCLLQE();
      else
        KLLD_FrmQCL();
    });
    GLO.QCL.get(row_of(c.label));
  }
  const char* form() const { return GetParam().settlements ? "FRMQCLLQE" : "KLLD002"; }
};

TEST_P(CriterionLookup, TypedPickedAndChecked) {
  const LookupCase& c = GetParam();
  {
    // Found as typed: no list; accepted.
    ui::ScriptDisplay script;
    script.window(form()).type("?QCL:DESDE", c.found).type("?QCL:CNS", "3").press("?Button2");
    edit(script);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(script.windows().size(), 1u);
    EXPECT_EQ(rt::clip(GLO.QCL.buf.DESDE), c.found);
    EXPECT_EQ(GLO.QCL.buf.CNS1, 3);
  }
  GLO.QCL.free();
  {
    // Missing: the list opens; cancelled, the focus stays and "Aceptar" refuses the code;
    // "Cancelar" writes nothing.
    ui::ScriptDisplay script;
    script.window(form())
        .type("?QCL:HASTA", c.missing)
        .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?QCL:HASTA"); })
        .press("?Button2")
        .answer("no existe para la clasificacion", ui::Ok)
        .press("?Cancel");
    script.window(c.list).press("?Close");
    edit(script);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(rt::clip(GLO.QCL.buf.HASTA), "");
  }
  GLO.QCL.free();
  {
    // "...": the list at once; the pick is the bound, and the upper bound follows.
    ui::ScriptDisplay script;
    script.window(form()).press("?Button3").expect("?QCL:HASTA", c.picked).press("?Button2");
    script.window(c.button_list).press("?Select");
    edit(script);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(rt::clip(GLO.QCL.buf.DESDE), c.picked);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Labels, CriterionLookup,
    ::testing::Values(
        LookupCase{"Forma Pago", true, "BAN", "EFE", "QRLC2:BRWFPF_D", "QRLC2:BRWFPF_D", "BAN"},
        LookupCase{"Nomina", true, "01M1", "0299", "NOM:SLCNOM", "NOM:SLCNOM", "01M1"},
        LookupCase{"PeriodoAcum", true, "20240601", "20249901", "NOM:SLCCPRN", "NOM:SLCCPR_NOM",
                   "20240601"},
        LookupCase{"Relacion Sindical", true, "SIN", "X", "COMUN:BRWRSI", "COMUN:BRWRSI", "SIN"},
        LookupCase{"Tipo Contrato", true, "IND", "X", "WDOC:BRWCTB", "WDOC:BRWCTB", "IND"},
        LookupCase{"Depto", true, "D10", "D99", "QRLC0:BRWDTS", "QRLC0:BRWDTS", "D10"},
        // Per company: C30 is another company's code.
        LookupCase{"CCosto", true, "C20", "C30", "QRLC0:BRWDTX", "QRLC0:BRWDTX", "C20"},
        LookupCase{"Sucursal AMA", false, "AMA1", "X", "KLCOMUN:SLCSUC", "KLCOMUN:SLCSUC", "AMA1"},
        LookupCase{"Concepto", false, "001", "999", "CO2:SLCCPT", "CO2:SLCCPT", "001"},
        LookupCase{"Motivo Retiro", false, "01", "99", "CO3:BRWMTR", "CO3:BRWMTR", "01"},
        LookupCase{"Banco", false, "07", "99", "QRLC2:BRWBCO", "QRLC2:BRWBCO", "07"},
        LookupCase{"Empleado", false, "E1", "E9", "CO2:SLCEMP", "CO2:SLCEMP", "E1"}),
    [](const auto& info) {
      std::string n = info.param.label;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n + (info.param.settlements ? "_Liquidaciones" : "_Informes");
    });

// A date is picked in the calendar: the bound holds its day number, the date shows under it
// and stays for the next form.
TEST_F(ClassificationTest, DateBoundsComeFromTheCalendar) {
  classification::prepare_queue(classification::Catalogue::Settlements);
  GLO.F_DESDE = 0;
  ui::ScriptDisplay script;
  script.window("FRMQCLLQE")
      .press("?Button3")
      .expect("?GLO:F_DESDE", "10.06.2024")
      .press("?Button2");
  script.window("O_CALENDAR").press("?DIA10");
  const rt::Date given = rt::date(6, 1, 2024);
  run(script, [&] {
    GLO.QCL.get(row_of("Fecha de Retiro"));
    GLO.QCL.buf.DESDE = std::to_string(given);
    Klld_FrmQCLLQE();
  });
  ASSERT_TRUE(script.ok()) << script.report();
  GLO.QCL.get(row_of("Fecha de Retiro"));
  EXPECT_EQ(rt::clip(GLO.QCL.buf.DESDE), std::to_string(rt::date(6, 10, 2024)));
  EXPECT_EQ(GLO.F_DESDE.get(), rt::date(6, 10, 2024));
}

// A lower bound pushes a lower upper bound up to it; an upper bound typed below the lower
// one stays.
TEST_F(ClassificationTest, LowerBoundPushesTheUpperOne) {
  classification::prepare_queue(classification::Catalogue::Settlements);
  ui::ScriptDisplay script;
  script.window("FRMQCLLQE")
      .type("?QCL:HASTA", "A10")
      .type("?QCL:DESDE", "B20")
      .expect("?QCL:HASTA", "B20")
      .type("?QCL:HASTA", "A10")
      .expect("?QCL:DESDE", "B20")
      .press("?Button2");
  run(script, [&] {
    GLO.QCL.get(row_of("Fecha Contable"));  // typed dates are not looked up
    Klld_FrmQCLLQE();
  });
  ASSERT_TRUE(script.ok()) << script.report();
  GLO.QCL.get(row_of("Fecha Contable"));
  EXPECT_EQ(rt::clip(GLO.QCL.buf.HASTA), "A10");
}

// A structure label that is no defined index offers no lists.
TEST_F(ClassificationTest, UndefinedStructureIndexOffersNoList) {
  classification::prepare_queue(classification::Catalogue::Settlements);
  ui::ScriptDisplay script;
  script.window("FRMQCLLQE")
      .inspect([](ui::Window& w) {
        EXPECT_TRUE(w["?Button3"].state().hidden);
        EXPECT_TRUE(w["?Button4"].state().hidden);
      })
      .press("?Cancel");
  run(script, [&] {
    GLO.QCL.get(row_of("Nivel"));
    Klld_FrmQCLLQE();
  });
  ASSERT_TRUE(script.ok()) << script.report();
}

}  // namespace
