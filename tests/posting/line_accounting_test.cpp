// The accounting lines of a settlement's lines (MCN), their voucher texts (MCPTXT), the
// concepts that yield none (QCPTO) and the severance row (CES).
#include <string>
#include <vector>

#include "platform/rt/text.h"
#include "posting/line_steps_fixture.h"
#include "posting/posting_steps.h"
#include "shared/lqe.h"
#include "suite/tables.h"

namespace postingtest {
namespace {

using LineAccounting = LineStepsTest;

// Account, sign and value of each voucher text, in key order.
std::vector<std::string> texts(const posting::Mcptxt& m) {
  // The account and the sign come from the map's key and the value from its entry. The map's own
  // order makes the result stable, so tests can compare whole lists.
  std::vector<std::string> out;
  for (const auto& [k, e] : m) out.push_back(k.CUENTA + "|" + k.TIPO + "|" + rt::to_text(e.VALOR));
  return out;
}

// Lists the accounting lines of one concept, or of all when the code is empty. Sorting by concept
// and then account gives a fixed order whatever the order of writing. The accounts sort as text:
// 2505 comes before 510506.
std::vector<std::string> accounts(const std::string& concept_code = "") {
  db::Table<MCNRecord> mcn;
  return LineStepsTest::rows(
      mcn,
      "SELECT * FROM MCN" +
          (concept_code.empty() ? std::string() : " WHERE CONCEPTO = '" + concept_code + "'") +
          " ORDER BY CONCEPTO, COD_CONTABLE",
      {"CONCEPTO", "COD_CONTABLE", "TIPO", "VALOR"});
}

// Two concepts with two definitions each give four lines. Concept 0001 debits 510506 and credits
// 2505 with 1,000; concept 0900 debits 2505 and credits 1365 with 300. Each concept balances by
// itself.
TEST_F(LineAccounting, OneAccountingLinePerDefinitionWithItsColumnsAndVoucherTexts) {
  ASSERT_TRUE(post()) << out.all();
  EXPECT_EQ(state(), "2");
  db::Table<MCNRecord> mcn;
  // The fields follow the column list of the query below. The first date, 2026|03|15, is the day
  // of the line; 2026|03|01 is its payroll year, month and period.
  const std::vector<std::string> want = {
      "0001|2505|CR|1000|E000001|000001|CC1|D1|A1|LQ|2026|03|15|2026|03|01|D|2505|1|01|01|8",
      "0001|510506|DB|1000|E000001|000001|CC1|D1|A1|LQ|2026|03|15|2026|03|01|D|510506|1|01|01|8",
      "0900|1365|CR|300|E000001|000001|CC1|D1|A1|LQ|2026|03|15|2026|03|01|D|1365|1|01|01|0",
      "0900|2505|DB|300|E000001|000001|CC1|D1|A1|LQ|2026|03|15|2026|03|01|D|2505|1|01|01|0"};
  EXPECT_EQ(rows(mcn, "SELECT * FROM MCN ORDER BY CONCEPTO, COD_CONTABLE",
                 {"CONCEPTO",   "COD_CONTABLE", "TIPO",      "VALOR",       "IDTERCERO", "NIT",
                  "CCOSTO",     "DPTO",         "AREA",      "COMPROBANTE", "ANO",       "MES",
                  "DIA",        "ANO_N",        "MES_N",     "PERIODO_N",   "MARCA",     "CNSPUC",
                  "IND_APLICA", "TIPO_NOM",     "CLASE_NOM", "CANTIDAD"}),
            want);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCN WHERE DESCRIPCION = 'Liquidaciones Definitivas' AND "
                   "DOCTO_REF = '" +
                   steps.docto_ref + "' AND CNSLQE = " + std::to_string(company.first_settlement)),
            4);
  // Account 2505 keeps two texts, a credit of 1,000 and a debit of 300. They are not netted to
  // 700, because the sign is part of the key.
  EXPECT_EQ(texts(steps.mcptxt), (std::vector<std::string>{"1365|CR|300", "2505|CR|1000",
                                                           "2505|DB|300", "510506|DB|1000"}));
  // The first entry in key order is account 1365, which only concept 0900 uses; hence the concept
  // and account expected below.
  const posting::McptxtEntry& e = steps.mcptxt.begin()->second;
  EXPECT_EQ(e.DETALLE, "Liquidaciones Definitivas");
  // The voucher's reference holds at most 20 characters, so a longer document reference arrives
  // cut.
  EXPECT_EQ(e.REFERENCIA1MCH, rt::cut(steps.docto_ref, 20));
  EXPECT_EQ(e.CPTORET, "0900");
  EXPECT_EQ(e.CLIENTE, "CC1");
  EXPECT_EQ(e.CNSPUC, "1365");
}

// A value of -100 is stored as 100 with the signs exchanged: 2505 turns from credit to debit and
// 510506 from debit to credit. A zero value still writes its accounting lines but adds nothing to
// the voucher.
TEST_F(LineAccounting, ANegativeValueSwapsTheSignAndAZeroValueMakesNoVoucherText) {
  exec("UPDATE LQD SET VALOR = -100 WHERE CONCEPTO = '0001'");
  exec("UPDATE LQD SET VALOR = 0 WHERE CONCEPTO = '0900'");
  ASSERT_TRUE(post()) << out.all();
  EXPECT_EQ(accounts(), (std::vector<std::string>{"0001|2505|DB|100", "0001|510506|CR|100",
                                                  "0900|1365|CR|0", "0900|2505|DB|0"}));
  EXPECT_EQ(texts(steps.mcptxt), (std::vector<std::string>{"2505|DB|100", "510506|CR|100"}));
}

// A second line of 0001 with 500 is a copy of the first in all its other listed columns. The
// accounting lines stay separate, two settlement lines by two definitions, while the voucher texts
// add up to 1,000 + 500 = 1,500.
TEST_F(LineAccounting, LinesOfOneKeyShareOneVoucherText) {
  exec(
      "INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, ESTADO, CCOSTO, DPTO, "
      "AREA, TIPO_NOM, CLASE_NOM) SELECT CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, 500, ESTADO, "
      "CCOSTO, DPTO, AREA, TIPO_NOM, CLASE_NOM FROM LQD WHERE CONCEPTO = '0001'");
  ASSERT_TRUE(post()) << out.all();
  EXPECT_EQ(accounts("0001").size(), 4u);
  EXPECT_EQ(texts(steps.mcptxt), (std::vector<std::string>{"1365|CR|300", "2505|CR|1500",
                                                           "2505|DB|300", "510506|DB|1500"}));
}

TEST_F(LineAccounting, AConceptWithoutAUsableDefinitionRefusesTheSettlement) {
  for (const char* change : {"DELETE FROM CCU WHERE CONCEPTO = '0001'",
                             "UPDATE CCU SET CUENTA = ' ' WHERE CONCEPTO = '0001'"}) {
    SCOPED_TRACE(change);
    exec(change);
    out.lines.clear();
    EXPECT_FALSE(post());
    EXPECT_TRUE(out.has_line(" ERROR CONCEPTO 0001 SIN DEFINICION CONTABLE REVISE")) << out.all();
    // Concept 0900 still has its definitions, so the message must not name it. Its lines are not
    // kept either: one concept without a definition refuses the whole settlement.
    EXPECT_FALSE(out.has_line("0900 SIN DEFINICION"));
    EXPECT_EQ(state(), "");
    EXPECT_EQ(number("SELECT COUNT(*) FROM MCN"), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM HCC"), 0);
  }
}

// With the definitions deleted an ordinary posting would be refused. It succeeds here, which shows
// that with the switch at 0 the definitions are not even asked for.
TEST_F(LineAccounting, NoAccountingLineAtAllWhenTheNativeSwitchIsZero) {
  variable("Kllg:NativaMCH", "0", "Numerica");
  exec("DELETE FROM CCU");
  ASSERT_TRUE(post()) << out.all();
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCN"), 0);
  EXPECT_TRUE(steps.mcptxt.empty());
}

// One combination of setting, concept variable and line state. No rows can mean two things, so the
// posted flag tells them apart: the line is left out quietly, or its absence refuses the
// settlement.
struct InKind {
  const char* setting;  // Kllg:ContaEspecielqd
  const char* especie;  // Ldf:Especie of 0001 ("" none)
  const char* estado;   // LQD:ESTADO of the 0001 line
  int rows;             // accounting lines of 0001
  bool posted;
};

class InKindRule : public LineStepsTest, public ::testing::WithParamInterface<InKind> {};

TEST_P(InKindRule, DecidesWhichLinesArePostedAndListsTheOrdinaryLinesItKeepsOut) {
  const InKind& c = GetParam();
  variable("Kllg:ContaEspecielqd", c.setting);
  // An empty value creates no variable at all, so those cases test a concept without the setting
  // rather than one with a blank setting.
  if (*c.especie) concept_variable("0001", "Ldf:Especie", c.especie);
  exec(std::string("UPDATE LQD SET ESTADO = '") + c.estado + "' WHERE CONCEPTO = '0001'");
  EXPECT_EQ(post(), c.posted) << out.all();
  if (c.posted) {
    EXPECT_EQ(static_cast<int>(accounts("0001").size()), c.rows);
    // Concept 0900 keeps its two lines in each posted case: the variable and the state of 0001
    // decide about 0001 alone.
    EXPECT_EQ(accounts("0900").size(), 2u);
  } else {
    EXPECT_TRUE(out.has_line(" ERROR CONCEPTO 0001 SIN DEFINICION CONTABLE REVISE"));
    EXPECT_EQ(number("SELECT COUNT(*) FROM MCN"), 0);
  }
}

// Without a setting the line's state decides: "2" is left out and blank is posted, even when the
// concept has "X". Under "S" a concept with "B" is posted in state "2". Under "S" with "X", state
// "1" gives two lines, state "2" gives none and still posts, and a blank state gives none and
// refuses the settlement.
INSTANTIATE_TEST_SUITE_P(
    Cases, InKindRule,
    ::testing::Values(InKind{"", "", "2", 0, true}, InKind{"", "X", " ", 2, true},
                      InKind{"S", "", "2", 0, true}, InKind{"S", "", " ", 2, true},
                      InKind{"S", "B", "2", 2, true}, InKind{"b", "b", " ", 0, true},
                      InKind{"S", "X", "1", 2, true}, InKind{"S", "X", "2", 0, true},
                      InKind{"S", "X", " ", 0, false}));

// Three ways of choosing definitions, tried in turn on one settlement. The variables add up from
// block to block, so the order of the blocks matters.
TEST_F(LineAccounting, DefinitionsOfTheNormalPayrollAndByVoucherType) {
  // The first two rows are the normal payroll's definitions, one per concept. The third gives 0001
  // another definition in the settlement's own set, but with voucher type XX instead of LQ.
  exec(
      "INSERT INTO CCU (TP_FTE, IDF_PRV, CONCEPTO, COMPROBANTE, CUENTA, TIPO) VALUES "
      "('L', 'N', '0001', 'LQ', '5199', 'D'), ('L', 'N', '0900', 'LQ', '1399', 'C'), "
      "('L', 'L', '0001', 'XX', '9999', 'D')");
  {
    SCOPED_TRACE("normal payroll");
    // Only the rows with IDF_PRV "N" are used now. Each concept has one of them, so it gets one
    // line instead of two.
    variable("CntNormal:Def", "s");
    ASSERT_TRUE(post()) << out.all();
    EXPECT_EQ(accounts(), (std::vector<std::string>{"0001|5199|DB|1000", "0900|1399|CR|300"}));
  }
  // The lines are removed and, below, the header's state is blanked, so that the same settlement
  // can be posted again and only the new lines are counted.
  exec("DELETE FROM MCN");
  variable("CntNormal:Def", "N");
  exec("UPDATE LQE SET ESTADO = ' '");
  {
    SCOPED_TRACE("the run's voucher type only");
    // Only definitions of type LQ count, so account 9999 of type XX stays out and 0001 has its
    // usual two lines.
    variable("Kllg:UsarMultCbtelqd", "S");
    ASSERT_TRUE(post()) << out.all();
    EXPECT_EQ(accounts("0001"),
              (std::vector<std::string>{"0001|2505|CR|1000", "0001|510506|DB|1000"}));
  }
  exec("DELETE FROM MCN");
  exec("UPDATE LQE SET ESTADO = ' '");
  {
    SCOPED_TRACE("each definition's voucher type");
    // The switch of the previous block is still on; this one prevails over it. The XX definition
    // is used as well, its line carries its own voucher type, and 0001 has three lines.
    variable("Wnlg:CbteCCULQE", "S");
    ASSERT_TRUE(post()) << out.all();
    EXPECT_EQ(number("SELECT COUNT(*) FROM MCN WHERE COD_CONTABLE = '9999' AND COMPROBANTE = 'XX'"),
              1);
    EXPECT_EQ(accounts("0001").size(), 3u);
  }
}

struct ThirdParty {
  const char* name;
  const char* buscar;  // Kllg:BuscarPro
  const char* ind;     // CCU:IND_TERCERO of 0001's debit definition
  std::vector<const char*> setup;
  const char* id;   // MCN:idtercero of that line
  const char* nit;  // MCN:NIT
};

class ThirdParties : public LineStepsTest, public ::testing::WithParamInterface<ThirdParty> {};

// Only the debit line on 510506 is looked at. The definition gives the third party, and with
// Kllg:BuscarPro "S" the account's rows in PUCR can replace it.
TEST_P(ThirdParties, ComeFromTheDefinitionOrTheAccountRelations) {
  const ThirdParty& c = GetParam();
  variable("Kllg:BuscarPro", c.buscar);
  // The code 800100 is stored in each case, but it may show up only where the indicator is "T".
  // The cases with "N" or "E" prove that it is otherwise ignored.
  exec(std::string("UPDATE CCU SET IND_TERCERO = '") + c.ind +
       "', NIT = '800100' WHERE CONCEPTO = '0001' AND CUENTA = '510506'");
  for (const char* s : c.setup) exec(s);
  ASSERT_TRUE(post()) << out.all();
  db::Table<MCNRecord> mcn;
  EXPECT_EQ(rows(mcn, "SELECT * FROM MCN WHERE COD_CONTABLE = '510506'", {"IDTERCERO", "NIT"}),
            std::vector<std::string>{std::string(c.id) + "|" + c.nit});
}

// The linked employee has a number and an identity document unlike those of E000001, so the result
// shows which of the two was taken.
const char* kLinked =
    "INSERT INTO EMP (EMPLEADO, DOCTO_IDENT, ESTADO) VALUES ('E000009', '900900', ' ')";

// A linked employee replaces the settlement's own only if that employee exists; otherwise E000001
// stays. Among the account relations a later one overrides an earlier one: CXP gives 111 and
// NOMINA then 222, while the CONTABILIDAD row and the row for voucher type XX have no effect. A
// relation with a blank indicator ends the search: after CXP gave 111, the blank DDD row keeps
// NOMINA's 222 from being reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThirdParties,
    ::testing::Values(
        ThirdParty{"none", "N", "N", {}, "", ""},
        ThirdParty{"employee", "", "E", {}, "E000001", "000001"},
        ThirdParty{"linked",
                   "N",
                   "e",
                   {kLinked, "UPDATE EMP SET IDEMPLEADOOR = 'E000009' WHERE EMPLEADO = 'E000001'"},
                   "E000009",
                   "900900"},
        ThirdParty{"linkedMissing",
                   "N",
                   "E",
                   {"UPDATE EMP SET IDEMPLEADOOR = 'E000008' WHERE EMPLEADO = 'E000001'"},
                   "E000001",
                   "000001"},
        ThirdParty{"code", "N", "T", {}, "800100", "800100"},
        ThirdParty{"lastRelation",
                   "S",
                   "N",
                   {"INSERT INTO PUCR (CUENTA, INDMODULO, COMPROBANTE, IND_TERCERO, NIT) VALUES "
                    "('510506', 'CXP', ' ', 'T', '111'), ('510506', 'NOMINA', ' ', 'T', '222'), "
                    "('510506', 'CONTABILIDAD', ' ', 'T', '333'), "
                    "('510506', 'OTRO', '%XX', 'T', '444')"},
                   "222",
                   "222"},
        ThirdParty{"blankStops",
                   "S",
                   "N",
                   {"INSERT INTO PUCR (CUENTA, INDMODULO, COMPROBANTE, IND_TERCERO, NIT) VALUES "
                    "('510506', 'CXP', '%LQ', 'T', '111'), ('510506', 'DDD', ' ', ' ', ' '), "
                    "('510506', 'NOMINA', ' ', 'T', '222')"},
                   "111",
                   "111"},
        ThirdParty{"relationEmployee",
                   "S",
                   "N",
                   {"INSERT INTO PUCR (CUENTA, INDMODULO, COMPROBANTE, IND_TERCERO, NIT) VALUES "
                    "('510506', 'CXP', ' ', 'E', ' ')"},
                   "E000001",
                   "000001"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Structure {
  const char* name;
  const char* index;
  const char* source;
  const char* column;  // MCN's column that the definition fills
  const char* value;
  const char* other;  // the column of the concept's other definition
};

class StructureIndexes : public LineStepsTest, public ::testing::WithParamInterface<Structure> {};

// A definition can name one index of the structure and the source of its value. The test changes
// the definition on 510506 and uses the one on 2505 as a control.
TEST_P(StructureIndexes, FillTheirColumnFromTheirSource) {
  const Structure& c = GetParam();
  // Employee and line get different codes, DE and PE against DL and PL, so the value found in the
  // column tells its source.
  exec("UPDATE EMP SET DPTO = 'DE', PROYECTO = 'PE'");
  exec("UPDATE LQD SET DPTO = 'DL', PROYECTO = 'PL' WHERE CONCEPTO = '0001'");
  exec(std::string("UPDATE CCU SET INDICE_ESTR = '") + c.index + "', FUENTE_ESTR = '" + c.source +
       "', VALOR_ESTR = 'CC9', IND_CLASECCO = 1 WHERE CONCEPTO = '0001' AND CUENTA = '510506'");
  // Both cost centres have a class. The line on 2505 still expects a blank class, because only the
  // changed definition has IND_CLASECCO set.
  exec(
      "INSERT INTO CCO (CCOSTO, DESCRIPCION, CLASE_CCO) VALUES ('CC9', 'Nueve', 'K9'), "
      "('CC1', 'Uno', 'K1')");
  ASSERT_TRUE(post()) << out.all();
  db::Table<MCNRecord> mcn;
  EXPECT_EQ(rows(mcn, "SELECT * FROM MCN WHERE COD_CONTABLE = '510506'", {c.column}),
            std::vector<std::string>{c.value});
  // The other definition keeps the line's value.
  EXPECT_EQ(
      rows(mcn, "SELECT * FROM MCN WHERE COD_CONTABLE = '2505' AND CONCEPTO = '0001'", {c.column}),
      std::vector<std::string>{c.other});
}

// The source "NO" blanks the column, and an index that is not known leaves the line's own value,
// DL. A source that is not known puts the cost centre CC1 in the column, even when the index is
// Depto. Index and source are accepted in mixed case.
INSTANTIATE_TEST_SUITE_P(
    Cases, StructureIndexes,
    ::testing::Values(Structure{"particular", "ccosto", "Particular", "CCOSTO", "CC9", "CC1"},
                      Structure{"no", "CCOSTO", "NO", "CCOSTO", "", "CC1"},
                      Structure{"employee", "Depto", "Empleado", "DPTO", "DE", "DL"},
                      Structure{"line", "Proyecto", "movimiento", "PROYECTO", "PL", "PL"},
                      Structure{"otherSource", "Depto", "Otra", "DPTO", "CC1", "DL"},
                      Structure{"unknownIndex", "Marca", "Particular", "DPTO", "DL", "DL"},
                      Structure{"costCentreClass", "CCOSTO", "Particular", "CLASE_CCO", "K9", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The concepts named in PCE tell which lines count: 0001 gives the severance of 1,000 and 0900 the
// interest of 300. Each amount goes into both the consolidated and the paid column, and both dates
// are the retirement date.
TEST_F(LineAccounting, SeveranceRowOnceFromTheSeveranceAndInterestLines) {
  variable("DACA:Actces", "S");
  exec("UPDATE PCE SET CPTO_CES1 = '0001', CPTO_INT1 = '0900'");
  ASSERT_TRUE(post()) << out.all();
  db::Table<CESRecord> ces;
  const std::string fields_want = "E000001|1000|300|1000|300|3|P|1501000|1501000|XX";
  const std::initializer_list<const char*> fields = {
      "EMPLEADO", "CES_CONSOLIDADA", "INT_CONSOLIDADO", "CES_PAGADA", "INT_PAGADO",
      "CLASE",    "ESTADO",          "SAL_BAS_MES",     "SAL_PRO",    "FONDO"};
  EXPECT_EQ(rows(ces, "SELECT * FROM CES", fields), std::vector<std::string>{fields_want});
  EXPECT_EQ(number("SELECT COUNT(*) FROM CES WHERE FECHA = FECHA2 AND FECHA = (SELECT F_RETIRO "
                   "FROM LQE)"),
            1);
}

TEST_F(LineAccounting, SeveranceRowLeftAloneOrNotWritten) {
  struct Case {
    const char* name;
    const char* actces;
    const char* pce;
    const char* existing;
    const char* want;  // severance and interest of the row, "" none
  };
  // A row that already exists for the employee and date keeps its 7 and 8. Interest alone is
  // enough for a row, with a severance of 0. A concept with no line in the settlement, 0777, gives
  // no row, and the posting succeeds all the same.
  for (const Case& c :
       {Case{"existing", "S", "CPTO_CES1 = '0001'",
             "INSERT INTO CES (EMPLEADO, FECHA, CES_CONSOLIDADA, INT_CONSOLIDADO) SELECT "
             "EMPLEADO, F_RETIRO, 7, 8 FROM LQE",
             "7|8"},
        Case{"switchedOff", "n", "CPTO_CES1 = '0001'", nullptr, ""},
        Case{"interestOnly", "S", "CPTO_CES1 = ' ', CPTO_INT1 = '0900'", nullptr, "0|300"},
        Case{"noSeveranceLine", "S", "CPTO_CES1 = '0777'", nullptr, ""}}) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM CES");
    exec("DELETE FROM MCN");
    exec("UPDATE LQE SET ESTADO = ' '");
    // Both concepts are blanked first because a case names only the columns it needs; otherwise
    // one case's concept would reach the next.
    exec("UPDATE PCE SET CPTO_CES1 = ' ', CPTO_INT1 = ' '");
    exec(std::string("UPDATE PCE SET ") + c.pce);
    variable("DACA:Actces", c.actces);
    if (c.existing) exec(c.existing);
    ASSERT_TRUE(post()) << out.all();
    db::Table<CESRecord> ces;
    const auto got = rows(ces, "SELECT * FROM CES", {"CES_CONSOLIDADA", "INT_CONSOLIDADO"});
    if (*c.want)
      EXPECT_EQ(got, std::vector<std::string>{c.want});
    else
      EXPECT_TRUE(got.empty());
  }
}

}  // namespace
}  // namespace postingtest

namespace postingtest {
namespace {

// The whole posting with its own steps: the accounting lines reach the voucher.
TEST_F(LineAccounting, TheAccountingLinesBecomeTheSettlementsVoucher) {
  // The three accounts that the four accounting lines use are entered for the company.
  exec(
      "INSERT INTO CUE (COMPANIA, CUENTA, LIBRO) VALUES ('CIA1', '1365', 'LN'), "
      "('CIA1', '2505', 'LN'), ('CIA1', '510506', 'LN')");
  // No financial document: the voucher is what this test looks at.
  variable("Daca:TpNativa", "B");
  // The posting's real steps run here instead of the recording ones, so the voucher rows in MCH
  // are written by the posting itself.
  posting::PostingSteps all;
  LQE.clear();
  LQE.CNS = company.first_settlement;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  ASSERT_TRUE(post_with(all, "Particular")) << out.all();
  EXPECT_EQ(state(), "2");
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCN"), 4);
  // Each side is 1,000 + 300 = 1,300. Netting account 2505, credited with 1,000 and debited with
  // 300, would leave only 1,000 on each side, so the sums also show that the two signs stay apart.
  EXPECT_EQ(number("SELECT SUM(VALOR) FROM MCH WHERE TIPO = 'DB'"), 1300) << out.all();
  EXPECT_EQ(number("SELECT SUM(VALOR) FROM MCH WHERE TIPO = 'CR'"), 1300);
}

}  // namespace
}  // namespace postingtest
