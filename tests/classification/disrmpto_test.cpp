// The group break of a report row: field list, group key and description of the row's group.
#include <functional>
#include <string>
#include <vector>

#include "classification/catalogues.h"
#include "classification/classification.h"
#include "classification_fixture.h"
#include "platform/db/connection.h"
#include "shared/lqd.h"
#include "shared/lqe.h"

namespace {

using clstest::ClassificationTest;

// Checks what KLLD_DISRMPTO leaves in GLO for one report row: the list of group columns, the key
// joining their values and the text describing them. A parameterised case chooses criteria, fills
// the row, makes the call and compares the texts. Two plain tests then cover keys that could
// collide and how often descriptions are read. The tests share the global records and the
// criterion queue, so the queue is prepared before criteria are chosen and the row is cleared
// before it is filled.
struct Chosen {
  const char* label;
  // Order within the break: with "Caja" 1 and "Depto" 2 the fund column leads both the field list
  // and the key.
  int cns;
};

struct BreakCase {
  // Becomes the test name's suffix, so it must be unique and hold just letters, digits or
  // underscores.
  const char* what;
  std::vector<Chosen> chosen;  // of the line catalogue
  // Kept as a function because the row has to be filled after the test body clears the records.
  std::function<void()> row;   // the report's current row
  const char* fields;
  const char* key;
  const char* description;
};

class ReportBreak : public ClassificationTest, public ::testing::WithParamInterface<BreakCase> {
 protected:
  void SetUp() override {
    ClassificationTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check the rows
    // below would still be added.
    if (IsSkipped()) return;
    clstest::add_row(DPT, {{"DPTO", "D10"}, {"DESCRIPCION", "Ventas"}});
    clstest::add_row(CCO, {{"CCOSTO", "C1"}, {"DESCRIPCION", "Planta"}});
    // This row defines the index and the next one holds its value; "Grupo" and "Nivel" get no such
    // row here, which the Structure case relies on.
    clstest::add_row(DTR, {{"INDICE", "Ubicacion"}, {"CODIGO", "UBICACION"}});
    clstest::add_row(DTS, {{"INDICE", "Ubicacion"}, {"CODIGO", "U1"}, {"DESCRIPCION", "Bogota"}});
    clstest::add_row(SUC, {{"SUCURSAL", "SUCURSAL-NORTE-1"}, {"DESCRIPCION", "Norte uno"}});
    clstest::add_row(SUC, {{"SUCURSAL", "SUCURSAL-NORTE-2"}, {"DESCRIPCION", "Norte dos"}});
  }
};

TEST_P(ReportBreak, Outputs) {
  const BreakCase& c = GetParam();
  classification::prepare_queue(classification::Catalogue::ReportLines);
  for (const Chosen& ch : c.chosen) choose(ch.label, ch.cns, "", "");
  // The records are global and outlive a case: FirstWithoutDescription leaves the fund unset and
  // expects "|D10", which a leftover "F1" would spoil.
  LQD.clear();
  LQE.clear();
  EMP.clear();
  c.row();
  KLLD_DISRMPTO();
  EXPECT_EQ(GLO.CAMRPMTO.text(), c.fields);
  EXPECT_EQ(GLO.RPMTO.text(), c.key);
  EXPECT_EQ(GLO.DESCPMTO.text(), c.description);
  // STRING99 holds the same field list cut to 20 characters; "LQD:DPTO,LQD:CDG_CCF" is exactly 20
  // and still fits whole.
  EXPECT_EQ(GLO.STRING99.text(), rt::cut(c.fields, 20));
}

// An empty value keeps its place in the key, but commas in the description follow two rules. A
// table criterion such as "Depto" writes its comma by position, even after nothing (",Ventas"). A
// structure criterion adds one only when text precedes it, so "Bogota" stands alone after the
// undefined "Grupo".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportBreak,
    ::testing::Values(BreakCase{"NothingChosen", {}, [] { LQD.DPTO = "D10"; }, "", "", ""},
                      // "Caja" has no description: nothing for it, not even the comma.
                      BreakCase{"Example",
                                {{"Depto", 1}, {"Caja", 2}},
                                [] {
                                  LQD.DPTO = "D10";
                                  LQD.CDG_CCF = "F1";
                                },
                                "LQD:DPTO,LQD:CDG_CCF",
                                "D10|F1",
                                "Ventas"},
                      BreakCase{"FirstWithoutDescription",
                                {{"Caja", 1}, {"Depto", 2}},
                                [] { LQD.DPTO = "D10"; },
                                "LQD:CDG_CCF,LQD:DPTO",
                                "|D10",
                                ",Ventas"},
                      BreakCase{"SecondMissing",
                                {{"Depto", 1}, {"Ccosto", 2}},
                                [] {
                                  LQD.DPTO = "D10";
                                  // No CCO row is added for C9, so its description is empty, yet
                                  // the comma stays: "Ventas,".
                                  LQD.CCOSTO = "C9";
                                },
                                "LQD:DPTO,LQD:CCOSTO",
                                "D10|C9",
                                "Ventas,"},
                      // A structure criterion: a defined index gives its value's description; one
                      // that is not defined gives none, and no comma.
                      BreakCase{"Structure",
                                {{"Grupo", 1}, {"Ubicacion", 2}, {"Nivel", 3}},
                                [] {
                                  LQD.GRUPO = "G1";
                                  // NIVEL stays empty after the clear, hence the closing bar in
                                  // "G1|U1|".
                                  LQD.UBICACION = "U1";
                                },
                                "LQD:GRUPO,LQD:UBICACION,LQD:NIVEL",
                                "G1|U1|",
                                "Bogota"},
                      BreakCase{"EmployeeAndPayroll",
                                {{"Empleado", 1}, {"Nomina", 2}},
                                [] {
                                  LQD.EMPLEADO = "E1";
                                  // The description is built from these two fields, surname first.
                                  EMP.APELLIDO = "Rojas";
                                  EMP.NOMBRE = "Ana";
                                  // One criterion, "Nomina", puts two columns in the list and the
                                  // key but gives a single description.
                                  LQD.TIPO_NOM = "01";
                                  LQD.CLASE_NOM = "M1";
                                },
                                "LQD:EMPLEADO,LQD:TIPO_NOM,LQD:CLASE_NOM",
                                "E1|01|M1",
                                "Rojas Ana,Mensual"},
                      // Looked up by the whole code: the first 12 characters name two branches.
                      BreakCase{"AmaBranchByItsWholeCode",
                                {{"Sucursal AMA", 1}},
                                [] { LQD.SUCURSALAMA = "SUCURSAL-NORTE-2"; },
                                "LQD:SUCURSALAMA",
                                "SUCURSAL-NORTE-2",
                                "Norte dos"},
                      BreakCase{"HeaderColumns",
                                {{"Forma Pago", 1}, {"Motivo Retiro", 2}},
                                [] {
                                  LQE.FORMAPAGO = "BAN";
                                  LQE.MOT_RETIRO = "01";
                                },
                                "LQE:FORMAPAGO,LQE:MOT_RETIRO",
                                "BAN|01",
                                "Banco,Renuncia"}),
    [](const auto& info) { return std::string(info.param.what); });

// Different groups never share a key, however their values split.
TEST_F(ClassificationTest, GroupKeysOfDifferentGroupsDiffer) {
  classification::prepare_queue(classification::Catalogue::ReportLines);
  choose("Depto", 1, "", "");
  choose("Caja", 2, "", "");
  const auto key = [](const char* dpto, const char* fund) {
    LQD.clear();
    LQD.DPTO = dpto;
    LQD.CDG_CCF = fund;
    KLLD_DISRMPTO();
    return GLO.RPMTO.text();
  };
  // Joined without a separator, both pairs would read "123".
  EXPECT_NE(key("1", "23"), key("12", "3"));
  // A bare separator is not enough: both pairs would read "1||2", so a bar inside a value has to
  // be told apart from the one between values.
  EXPECT_NE(key("1|", "2"), key("1", "|2"));
  // Equal values must repeat the key, otherwise a key that changed on every call would pass the
  // checks above.
  EXPECT_EQ(key("1", "23"), key("1", "23"));
}

// Inside a report run each description is read once; outside, every row reads it again, so a
// description changed between two reports shows in the second.
TEST_F(ClassificationTest, DescriptionsAreReadOncePerRun) {
  clstest::add_row(DPT, {{"DPTO", "D10"}, {"DESCRIPCION", "Ventas"}});
  // Defines "Grupo" as an index, so its value contributes "Uno" here.
  clstest::add_row(DTR, {{"INDICE", "Grupo"}, {"CODIGO", "GRUPO"}});
  clstest::add_row(DTS, {{"INDICE", "Grupo"}, {"CODIGO", "G1"}, {"DESCRIPCION", "Uno"}});
  classification::prepare_queue(classification::Catalogue::ReportLines);
  choose("Depto", 1, "", "");
  choose("Grupo", 2, "", "");
  const auto row = [](const char* dpto) {
    LQD.clear();
    LQD.DPTO = dpto;
    LQD.GRUPO = "G1";
    KLLD_DISRMPTO();
    return GLO.DESCPMTO.text();
  };
  {
    // The run lasts as long as this object, so the closing brace ends it before the description is
    // changed.
    classification::DescriptionsOnce run;
    EXPECT_EQ(row("D10"), "Ventas,Uno");
    // Counted after the first row has read both descriptions, so a repeat of the same codes must
    // send nothing.
    const uint64_t before = db::statements_sent();
    EXPECT_EQ(row("D10"), "Ventas,Uno");
    EXPECT_EQ(db::statements_sent(), before);
    // D99 has no row: a stale "Ventas" would show if the remembered text were not tied to its
    // code.
    EXPECT_EQ(row("D99"), "Uno");  // another code is read
  }
  DPT.clear();
  DPT.DPTO = "D10";
  // The stored row is loaded first so that put changes it.
  ASSERT_TRUE(DPT.get(DPT.DPTLLAVE));
  DPT.DESCRIPCION = "Mercadeo";
  ASSERT_TRUE(DPT.put());
  EXPECT_EQ(row("D10"), "Mercadeo,Uno");
}

}  // namespace
