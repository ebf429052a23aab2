// The settlement library's services over their tables.
#include <gtest/gtest.h>

#include "platform/db/scalar.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "suite/globals.h"
#include "suite/siblings/kllq.h"
#include "suite/siblings/modules.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/statements.h"

namespace {

using testsupport::count;

class Kllq : public dbtest::DbTest {
 protected:
  // ZEF and the globals last for the whole process, so each test starts from known values. The
  // process name ends up in variables that LEERVSV creates, and the blank payroll type and class
  // leave the period search unfiltered.
  void SetUp() override {
    dbtest::DbTest::SetUp();
    ZEF.USUARIO = "ANA";
    ZEF.PROCESO = "Wnld:BrwLqe";
    suite::glo().TIPO_NOM = "";
    suite::glo().CLASE_NOM = "";
  }
  static void variable(const char* key, const char* value, const char* type = "Alfanumerica") {
    VSV.clear();
    VSV.IDVARIABLE = key;
    VSV.TP_VARIABLE = type;
    VSV.DATO = value;
    ASSERT_TRUE(VSV.add()) << VSV.driver_error();
  }
};

// The default, the last argument, is answered when the stored value is blank or does not fit the
// requested type, as with \"dos\" for a number. The row exists in both cases, so nothing is
// created or overwritten.
TEST_F(Kllq, LeervsvReadsWithoutCaseAndFallsBackToTheDefault) {
  if (IsSkipped()) return;
  variable("Sys:FormatFecha", "@D10");
  variable("Lqe:CtrolLiq", "");
  variable("EmpXCia", "dos", "Numerica");
  EXPECT_EQ(LEERVSV("SYS:formatfecha", 0, "Formato", "Alfanumerica", "@D12"), "@D10");
  EXPECT_EQ(LEERVSV("Lqe:CtrolLiq", 0, "Control", "Alfanumerica", "N"), "N");
  EXPECT_EQ(LEERVSV("EmpXCia", 0, "Empleados por Compania", "Numerica", "0"), "0");
  EXPECT_EQ(count("SELECT COUNT(*) FROM VSV"), 3);  // none of them created again
}

// Asking for an unknown key has a side effect: a row is added with the default in both DATO and
// DATO_DF, so that it can then be edited. From then on the stored value wins over the caller's
// default.
TEST_F(Kllq, LeervsvCreatesAnAbsentKeyForTheAdministrator) {
  if (IsSkipped()) return;
  EXPECT_EQ(
      LEERVSV("Lqe:ValidaOtraLQ", 0, "Validar Otra Liquidacion Realizada ", "Alfanumerica", "N"),
      "N");
  VSV.clear();
  VSV.IDVARIABLE = "Lqe:ValidaOtraLQ";
  ASSERT_TRUE(VSV.get(VSV.VSVLLAVE));
  EXPECT_EQ(VSV.DESCRIPCION.text(), "Validar Otra Liquidacion Realizada");
  EXPECT_EQ(VSV.TP_VARIABLE.text(), "Alfanumerica");
  EXPECT_EQ(VSV.DATO.text(), "N");
  EXPECT_EQ(VSV.DATO_DF.text(), "N");
  EXPECT_EQ(VSV.PROCESO.text(), "Wnld:BrwLqe");
  VSV.DATO = "S";  // the administrator changes it
  ASSERT_TRUE(VSV.put());
  // The spelling differs in case from the row's key, yet it must find that row and not create a
  // second one.
  EXPECT_EQ(LEERVSV("lqe:validaotralq", 0, "otra", "Alfanumerica", "N"), "S");
  EXPECT_EQ(count("SELECT COUNT(*) FROM VSV"), 1);
}

// Keys holding quotes or line breaks must be matched as they stand. Each one here would answer
// \"X\", the value of Secreto, if part of it were run as SQL or cut off.
TEST_F(Kllq, LeervsvKeysAreDataNeverSql) {
  if (IsSkipped()) return;
  variable("Secreto", "X");
  // Pasted unquoted into a condition, this text would hold for every row.
  const std::string key = "x' OR '1'='1";
  EXPECT_EQ(LEERVSV(key, 0, "d", "Alfanumerica", "def"), "def");
  EXPECT_EQ(count("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = " + FNSQLFMT(key)), 1);
  EXPECT_EQ(LEERVSV(std::string("Secreto\n' OR 1=1 --"), 0, "d", "Alfanumerica", "def"), "def");
  // A key with a line break is a key of its own: created as it stands, never read as Secreto.
  EXPECT_EQ(count("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = " +
                  FNSQLFMT(std::string("Secreto\n' OR 1=1 --"))),
            1);
  // The explicit length of 8 keeps the NUL in the key; without it the string would end at
  // \"Secreto\" and find that row. Such a key answers the default, leaving Secreto and the two
  // keys created above.
  EXPECT_EQ(LEERVSV(std::string("Secreto\0", 8), 0, "d", "Alfanumerica", "def"), "def");
  EXPECT_EQ(count("SELECT COUNT(*) FROM VSV"), 3);  // the NUL created nothing
}

// A concept's variable is read without regard to case, and a missing concept, a missing variable
// or a blank value all give the default. The loads copy rows into lists in memory and answer how
// many they took.
TEST_F(Kllq, ConceptVariablesAndTheirLoads) {
  if (IsSkipped()) return;
  auto cvr = [](const char* c, const char* v, const char* value, const char* kind) {
    CVR.clear();
    CVR.CONCEPTO = c;
    CVR.VARIABLE = v;
    CVR.VALOR = value;
    CVR.TIPO_CARGA = kind;
    ASSERT_TRUE(CVR.add()) << CVR.driver_error();
  };
  cvr("9000", "Lqe:Motivo_retiro", "01,05", "2");
  cvr("9000", "Ldf:Especie", "", "1");
  cvr("0100", "Liq:CargarVSV", "S", "");
  EXPECT_EQ(VARCPTGEN("9000", "No", "No", "Lqe:Motivo_retiro"), "01,05");
  EXPECT_EQ(VARCPTGEN("9000", "No", "No", "LQE:MOTIVO_RETIRO"), "01,05");
  EXPECT_EQ(VARCPTGEN("9000", "No", "No", "Ldf:Especie"), "No");  // blank value
  EXPECT_EQ(VARCPTGEN("0100", "No", "No", "Lqe:Motivo_retiro"), "No");
  EXPECT_EQ(VARCPTGEN("9000' OR '1'='1", "No", "No", "Lqe:Motivo_retiro"), "No");

  EXPECT_EQ(O_CARGARCVR("2"), 2);  // kind 2 and the row without a kind
  // A blank kind does not filter, so the kind 1 row is taken as well.
  EXPECT_EQ(O_CARGARCVR(""), 3);
  CAD.clear();
  CAD.AGRUPACION = "TX";
  CAD.CONCEPTO = "0100";
  CAD.Porcent = 50;
  ASSERT_TRUE(CAD.add());
  EXPECT_EQ(O_CARGARCAD(), 1);
  EXPECT_DOUBLE_EQ(kllq::loaded_concept_groupings().at(0).Porcent, 50);
  // Empties both in-memory lists; the table rows stay, and the lists can be loaded again.
  KLLQ_KILL();
  EXPECT_TRUE(kllq::loaded_concept_variables().empty());
  EXPECT_TRUE(kllq::loaded_concept_groupings().empty());
}

// ZSSV serves two purposes. With a table in SELFSV.ARCHIVO the answer carries that table's
// condition; with only a concept it says whether the user may see it.
TEST_F(Kllq, SelfServiceConditionPerTableAndConceptsPerUser) {
  if (IsSkipped()) return;
  auto row = [](const char* user, const char* table, const char* concept_code, const char* cond) {
    ZSSV.clear();
    ZSSV.USUARIO = user;
    ZSSV.TABLA = table;
    ZSSV.CONCEPTO = concept_code;
    ZSSV.CONDICION = cond;
    ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();
  };
  row("ANA", "LQE", "", "LQE.DPTO = 'D01'");
  row("ANA", "", "0100", "");
  // A leftover filter is planted to show that each table look-up replaces it, even with an empty
  // one; otherwise one table's restriction would carry over to the next.
  suite::glo().FILTRO_SELF = "old";

  ZEF.SELFSV.clear();
  ZEF.SELFSV.ARCHIVO = "lqe";
  auto a = O_VERSELFSV(0, 9);
  EXPECT_EQ(a.condition, "LQE.DPTO = 'D01'");
  EXPECT_EQ(suite::glo().FILTRO_SELF.text(), "LQE.DPTO = 'D01'");

  ZEF.SELFSV.ARCHIVO = "ACU";  // nothing for this table: no restriction
  EXPECT_EQ(O_VERSELFSV(0, 9).condition, "");
  EXPECT_TRUE(suite::glo().FILTRO_SELF.empty());

  // Clearing the group blanks ARCHIVO, which moves the call from the table question to the concept
  // question.
  ZEF.SELFSV.clear();
  ZEF.SELFSV.CONCEPTO = "0100";
  EXPECT_EQ(O_VERSELFSV(0, 0).answer, 1);
  // ANA has a concept row, so her rows act as a list of what is allowed, and 0200 is not on it.
  ZEF.SELFSV.CONCEPTO = "0200";
  EXPECT_EQ(O_VERSELFSV(0, 0).answer, 0);
  ZEF.USUARIO = "LUIS";  // no concept rows: every concept
  EXPECT_EQ(O_VERSELFSV(0, 0).answer, 1);
  // CONCEPTO is still 0200. If the quotes took effect, ANA's row would match and the answer would
  // be 0; as a plain unknown name it has no rows and gets 1.
  ZEF.USUARIO = "x' OR '1'='1";
  EXPECT_EQ(O_VERSELFSV(0, 0).answer, 1);
}

// O_CREARQCL turns index definitions into selection criteria for a table, keeping only those that
// have a column there. Color has none in EMP, so four definitions give three rows.
TEST_F(Kllq, StructureCriteriaOfATableAndTheIndexDefinitions) {
  if (IsSkipped()) return;
  auto index = [](const char* name, const char* code, const char* description, int per_company) {
    DTR.clear();
    DTR.INDICE = name;
    DTR.CODIGO = code;
    DTR.DESCRIPCION = description;
    DTR.IND_CIA = per_company;
    ASSERT_TRUE(DTR.add()) << DTR.driver_error();
  };
  index("Depto", "DEP", "Departamento", 0);
  index("Ccosto", "CC", "Centro Costo", 1);
  index("Sucursal", "", "", 0);
  index("Color", "COL", "No es columna", 0);
  auto& qcl = suite::glo().QCL;
  qcl.free();
  suite::glo().ACTIVAEMPRESTRUC = 0;
  EXPECT_EQ(O_CREARQCL("EMP"), 3);
  auto rows = qcl.entries();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].CLASIFICA, "Ccosto");  // LLAVE order: label copy
  // CAMPO holds the real column, which need not be spelled like the index: Depto maps to DPTO and
  // Sucursal to SUC_CIA.
  EXPECT_EQ(rows[0].CAMPO, "EMP.CCOSTO");
  EXPECT_EQ(rows[0].IND_CIA, 1);
  EXPECT_EQ(rows[0].CLA2, "Ccosto              ");
  // The prompt has a fixed width of 40, filled with blanks, so comparisons need the padding or a
  // substring, as for Sucursal below, whose blank description is replaced by the index name.
  EXPECT_EQ(rows[0].PROMPT.size(), 40u);
  EXPECT_EQ(rows[1].CAMPO, "EMP.DPTO");
  EXPECT_EQ(rows[2].CAMPO, "EMP.SUC_CIA");
  EXPECT_EQ(rows[2].PROMPT.substr(0, 8), "Sucursal");
  for (const auto& r : rows) EXPECT_EQ(r.ESTRUCTURA, 1);

  // The company's own structure, when the switch is on.
  qcl.free();
  TRC.clear();
  TRC.COMPANIA = "C1";
  TRC.INDICE = "Depto";
  ASSERT_TRUE(TRC.add());
  suite::glo().CIAUSR = "C1";
  suite::glo().ACTIVAEMPRESTRUC = 1;
  // C1 has listed only Depto in TRC, so the other two indexes drop out.
  EXPECT_EQ(O_CREARQCL("EMP"), 1);
  qcl.free();
  suite::glo().CIAUSR = "C2";  // a company without a structure of its own: every index
  EXPECT_EQ(O_CREARQCL("EMP"), 3);
  suite::glo().ACTIVAEMPRESTRUC = 0;
  qcl.free();
  // A name that is no known table adds no criteria. The count of four DTR rows at the end of the
  // test shows that the text was not run.
  EXPECT_EQ(O_CREARQCL("NOEXISTE'; DROP TABLE DTR; --"), 0);
  EXPECT_EQ(qcl.records(), 0);

  // VERDTR answers the index's code and leaves its row in DTR, so a caller can read the
  // description straight after; a miss clears the buffer.
  EXPECT_EQ(VERDTR("depto"), "DEP");
  EXPECT_EQ(DTR.DESCRIPCION.text(), "Departamento");
  EXPECT_EQ(VERDTR("Sucursal"), "Sucursal");  // an index without a code answers its name
  EXPECT_EQ(VERDTR("Producto"), "");
  EXPECT_TRUE(DTR.INDICE.empty());
  EXPECT_EQ(VERDTR("x' OR '1'='1"), "");
  EXPECT_EQ(DTR.records(), 4);
}

// O_BUSCAGR drops the parentheses and outer blanks and puts the trimmed items in QTX. The text it
// returns keeps its inner spacing, so \"(01,05, 07 )\" gives \"01,05, 07\" but an item \"07\". A
// gap between commas counts as an empty item, while a blank list has none.
TEST_F(Kllq, ListsAndColumnNotation) {
  if (IsSkipped()) return;
  struct Case {
    const char* list;
    std::vector<std::string> items;
    const char* answer;
  };
  const Case cases[] = {{"(01,05, 07 )", {"01", "05", "07"}, "01,05, 07"},
                        {"()", {}, ""},
                        {"  ", {}, ""},
                        {"A,,B", {"A", "", "B"}, "A,,B"}};
  for (const Case& c : cases) {
    EXPECT_EQ(O_BUSCAGR(c.list, 99), c.answer);
    std::vector<std::string> got;
    // QTX must be refilled by each call, or the items of the previous case would show up here.
    for (const auto& e : suite::glo().QTX.entries()) got.push_back(e.TEXTO);
    EXPECT_EQ(got, c.items) << c.list;
  }
  // The second argument caps the number of items, so the last two of the four are left out.
  O_BUSCAGR("(1,2,3,4)", 2);
  EXPECT_EQ(suite::glo().QTX.records(), 2);
  // Every occurrence is replaced, not just the first, as the next line's two columns show.
  EXPECT_EQ(OCHGCAMPO("LQD.DPTO", ".", ":"), "LQD:DPTO");
  EXPECT_EQ(OCHGCAMPO("LQE.TIPO_NOM,LQE.CLASE_NOM", ".", ":"), "LQE:TIPO_NOM,LQE:CLASE_NOM");
}

// The variable named in the call sets the behaviour: N skips the check and answers \"0\", S
// answers \"2\" on a match without a message, and M shows the row's message and answers \"1\" once
// it is accepted.
TEST_F(Kllq, RestrictionListsAnswerByTheirUserVariable) {
  if (IsSkipped()) return;
  LRST.clear();
  LRST.TIPO = "R";
  LRST.CODIGO = "CC123";
  LRST.MENSAJE = "Matrícula retenida";
  ASSERT_TRUE(LRST.add());
  auto ask = [](const char* doc, const char* emp) {
    return O_LISTARST("R", doc, emp, "Restriccion", 0, "Restriccion de Matricula N-N,S-S,M-Msj",
                      "Alfanumerica", "N");
  };
  EXPECT_EQ(ask("CC123", "E1"), "0");  // variable created with "N": not checked
  VSV.clear();
  VSV.IDVARIABLE = "Restriccion";
  ASSERT_TRUE(VSV.get(VSV.VSVLLAVE));
  VSV.DATO = "S";
  ASSERT_TRUE(VSV.put());
  EXPECT_EQ(ask("CC123", "E1"), "2");
  // The employee code is checked against the list as well as the document, so either one is enough
  // for a match.
  EXPECT_EQ(ask("", "CC123"), "2");
  EXPECT_EQ(ask("CC999", "E1"), "0");
  EXPECT_EQ(ask("x' OR '1'='1", ""), "0");

  // No new read is needed: the VSV buffer still holds the Restriccion row.
  VSV.DATO = "M";
  ASSERT_TRUE(VSV.put());
  ui::ScriptDisplay script;
  // The message needs a scripted reply before the call. The count of one message confirms that
  // only the M setting displayed anything.
  script.answer("Matrícula retenida", ui::Ok);
  ui::ScopedDisplay on(script);
  EXPECT_EQ(ask("CC123", "E1"), "1");
  EXPECT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(script.messages().size(), 1u);
}

// On success the year, month and period go into the globals; on failure they keep their earlier
// values, so a caller must test the answer before using them.
TEST_F(Kllq, PeriodThatHoldsADate) {
  if (IsSkipped()) return;
  auto period = [](const char* tipo, const char* mes, const char* prd, rt::Date from, rt::Date to) {
    CPR.clear();
    CPR.TIPO_NOM = tipo;
    CPR.CLASE_NOM = "01";
    CPR.ANO = "2026";
    CPR.MES = mes;
    CPR.PERIODO = prd;
    CPR.F_INICIAL = from;
    CPR.F_FINAL = to;
    ASSERT_TRUE(CPR.add()) << CPR.driver_error();
  };
  period("01", "03", "01", rt::date(3, 1, 2026), rt::date(3, 15, 2026));
  period("01", "03", "02", rt::date(3, 16, 2026), rt::date(3, 31, 2026));
  period("02", "03", "01", rt::date(3, 1, 2026), rt::date(3, 31, 2026));
  suite::Globals& g = suite::glo();
  // 16 March lies in period 02 of type 01 and also in the month-long period 01 of type 02. With
  // type and class blank, the first type's period is taken. The date is that period's first day,
  // so the start counts as inside.
  EXPECT_TRUE(O_PERIODOS(rt::date(3, 16, 2026), 0));
  EXPECT_EQ(g.ANO.text() + g.MES.text() + g.PRD.text(), "20260302");
  g.TIPO_NOM = "02";
  g.CLASE_NOM = "01";
  // 20 March also lies in type 01's period 02, so getting \"01\" proves that the type and class
  // now filter.
  EXPECT_TRUE(O_PERIODOS(rt::date(3, 20, 2026), 0));
  EXPECT_EQ(g.PRD.text(), "01");
  EXPECT_FALSE(O_PERIODOS(rt::date(4, 1, 2026), 0));
  EXPECT_EQ(g.ANO.text() + g.MES.text() + g.PRD.text(), "20260301");  // unchanged
}

}  // namespace
