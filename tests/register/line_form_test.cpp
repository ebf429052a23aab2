// The line form: an insert primed from the header and its employee, the payment in kind of a
// concept, the re-settlement tie, the concept lookup, change, deletion and view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/scalar.h"
#include "platform/framework/request.h"
#include "platform/ui/message.h"
#include "register/register_fixture.h"

namespace regtest {
namespace {

struct InsertCase {
  const char* name;
  const char* reliq;  // LQE:INDRELIQ of the header
  const char* concept_code;
  const char* estado;  // LQD:ESTADO written
  const char* line_reliq;
  int cns_reliq;
};

class LineInsert : public RegisterTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(LineInsert, PrimesTheLineFromItsHeaderAndEmployee) {
  const InsertCase& c = GetParam();
  concept_variable("003", "Ldf:Especie", "b");
  const int cns = add_header([&](LQERecord& h) {
    h.INDRELIQ = c.reliq;
    h.CNS_RELIQ = 5;
  });
  script.window("FRMLQD")
      .expect("?LQD:MANUAL_", "1")
      .type("?LQD:CONCEPTO", c.concept_code)
      .type("?LQD:VALOR", "1500.50")
      .press("?OK");
  EXPECT_EQ(line_form(fw::InsertRecord, cns), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_EQ(count("LQD"), 1);
  const LQDRecord l = line(1);
  EXPECT_TRUE(shared::belongs_to(l, header(cns)));
  EXPECT_EQ(l.CONCEPTO.text(), c.concept_code);
  EXPECT_DOUBLE_EQ(l.VALOR.value(), 1500.5);
  EXPECT_EQ(l.MANUAL_.text(), "1");
  EXPECT_EQ(l.ESTADO.text(), c.estado);
  EXPECT_EQ(l.INDRELIQ.text(), c.line_reliq);
  EXPECT_EQ(l.CNS_RELIQ.value(), c.cns_reliq);
  EXPECT_EQ(l.DPTO.text() + l.CCOSTO.text() + l.OFICIO.text() + l.SUC_CIA.text(), "D10C20OF1SC1");
  EXPECT_EQ(l.SUCURSAL.text(), "S1");  // the employee's bank branch
  EXPECT_EQ(l.SUCURSALAMA.text(), "AMA1");
  EXPECT_EQ(count("LQD", "N_PRESTAMO = ' '"), 1);  // an empty loan number is one blank
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineInsert,
    ::testing::Values(InsertCase{"ordinary", "", "001", "", "", 0},
                      InsertCase{"in_kind", "", "003", "2", "", 0},
                      InsertCase{"automatic_resettlement", "1", "001", "", "1", 5},
                      InsertCase{"manual_resettlement", "2", "001", "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegisterTest, TheConceptIsLookedUpAndCheckedAtCompletion) {
  const int cns = add_header();
  script.window("FRMLQD")
      .type("?LQD:CONCEPTO", "002")  // there: no list
      .type("?LQD:CONCEPTO", "999")  // not there: the list, cancelled
      .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?LQD:CONCEPTO"); })
      .press("?OK")
      .answer("Concepto 999 no existe", ui::Ok)
      .inspect([](ui::Window&) { EXPECT_EQ(count("LQD"), 0); })
      .type("?LQD:CONCEPTO", "998")  // not there: a concept picked from the list
      .expect("?LQD:CONCEPTO", "003")
      .press("?CallLookup")  // the list on the code; cancelled, the code stays
      .expect("?LQD:CONCEPTO", "003")
      .press("?OK");
  script.window("CO2:SLCCPT").press("?Close");
  script.window("CO2:SLCCPT").pick("?List", 3).press("?Select");
  script.window("CO2:SLCCPT").press("?Close");
  EXPECT_EQ(line_form(fw::InsertRecord, cns), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_EQ(count("LQD"), 1);
  EXPECT_EQ(line(1).CONCEPTO.text(), "003");
}

TEST_F(RegisterTest, AChangeKeepsTheStateADeletionAsksAndAViewOnlyShows) {
  concept_variable("003", "Ldf:Especie", "B");
  const int cns = add_header();
  const int l = add_line(cns, [](LQDRecord& x) { x.N_PRESTAMO = "P-1"; });
  script.window("FRMLQD")
      .expect("?LQD:CONCEPTO", "001")
      .type("?LQD:CONCEPTO", "003")
      .type("?LQD:HORAS", "8")
      .press("?OK");
  EXPECT_EQ(line_form(fw::ChangeRecord, cns, l), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(line(l).CONCEPTO.text(), "003");
  EXPECT_EQ(line(l).ESTADO.text(), "");  // the payment in kind is only for new lines
  EXPECT_DOUBLE_EQ(line(l).HORAS.value(), 8);
  EXPECT_EQ(line(l).N_PRESTAMO.text(), "P-1");

  script.window("FRMLQD")
      .inspect([](ui::Window& w) {
        EXPECT_TRUE(w["?LQD:VALOR"].read_only());
        EXPECT_TRUE(w["?CAMBIAR"].disabled());
        EXPECT_TRUE(w["?CallLookup"].disabled());
      })
      .press("?OK");
  EXPECT_EQ(line_form(fw::ViewRecord, cns, l), fw::RequestCancelled);

  script.window("FRMLQD").press("?OK").answer("Está seguro", ui::Yes);
  EXPECT_EQ(line_form(fw::DeleteRecord, cns, l), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(count("LQD"), 0);
  EXPECT_EQ(count("LQE"), 1);
}

}  // namespace
}  // namespace regtest

namespace regtest {
namespace {

// An amount the picture cannot show, or no number at all, is refused where it was typed and
// nothing is saved while it stands; the corrected amount then goes in.
TEST_F(RegisterTest, AnAmountBeyondItsPictureIsRefusedAndNothingIsSaved) {
  const int cns = add_header([](LQERecord&) {});
  const struct {
    const char* what;
    std::string typed;
    const char* says;
  } cases[] = {
      {"26 nines", std::string(26, '9'), "no cabe en el formato @n-16.2"},
      {"infinite", std::string(100000, '9'), "no es un número válido"},
      {"inf", "inf", "\"inf\" no es un número válido"},
      {"NaN", "NaN", "\"NaN\" no es un número válido"},
      {"exponent", "1e309", "\"1e309\" no es un número válido"},
      {"hexadecimal", "0x10", "\"0x10\" no es un número válido"},
      {"sign alone", "-", "\"-\" no es un número válido"},
      {"point alone", ".", "\".\" no es un número válido"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    script.window("FRMLQD")
        .type("?LQD:CONCEPTO", "001")
        .type("?LQD:VALOR", c.typed)
        .answer(c.says, ui::Ok)
        .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?LQD:VALOR"); })
        .press("?OK")
        .answer(c.says, ui::Ok)
        .inspect([&](ui::Window&) { EXPECT_EQ(count("LQD"), 0); })
        .type("?LQD:VALOR", "1500.50")
        .press("?OK");
    EXPECT_EQ(line_form(fw::InsertRecord, cns), fw::RequestCompleted);
    ASSERT_TRUE(script.ok()) << script.report();
    ASSERT_EQ(count("LQD"), 1);
    EXPECT_DOUBLE_EQ(db::scalar_number("SELECT VALOR FROM LQD"), 1500.5);
    ASSERT_EQ(db::execute("DELETE FROM LQD").code, db::kOk);
  }
}

}  // namespace
}  // namespace regtest
