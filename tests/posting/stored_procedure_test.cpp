// The stored-procedure posting: the call of CCNIF:StoreMCP by the engine setting with its
// fourteen bound arguments, once for the settlement's own period, its traces checked, the
// header naming the voucher, and a failure that takes the whole settlement back.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/db/procedures.h"
#include "platform/db/scalar.h"
#include "platform/rt/text.h"
#include "posting/financial_fixture.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/database_procedures.h"
#include "suite/tables.h"
#include "support/full_folder.h"

namespace postingtest {
namespace {

// PROC_SIN_CIERRE posts but leaves no closing; PROC_FALLA posts, then fails for April.
constexpr const char* kTestProceduresPg = R"SQL(
CREATE OR REPLACE PROCEDURE PROC_SIN_CIERRE(a1 text, a2 text, a3 text, a4 text, a5 text,
  a6 text, a7 text, a8 text, a9 text, a10 text, a11 text, a12 text, a13 text, a14 text)
LANGUAGE plpgsql AS $p$
BEGIN
  CALL PROC_CONTAB_MCN(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14);
  DELETE FROM PCID;
END $p$;
CREATE OR REPLACE PROCEDURE PROC_FALLA(a1 text, a2 text, a3 text, a4 text, a5 text,
  a6 text, a7 text, a8 text, a9 text, a10 text, a11 text, a12 text, a13 text, a14 text)
LANGUAGE plpgsql AS $p$
BEGIN
  CALL PROC_CONTAB_MCN(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14);
  IF a5 = '04' THEN RAISE EXCEPTION 'periodo cerrado en contabilidad'; END IF;
END $p$
)SQL";

// Makes two variants of the posting procedure available after the real one is installed.
// PostgreSQL gets them as SQL; another engine gets C++ callables with the same effects and the
// same error text, so the tests expect one result whichever branch ran.
void install_test_procedures() {
  ASSERT_EQ(sib::install_database_procedures().code, db::kOk);
  if (db::engine() == db::Engine::PostgreSQL) {
    // One definition per statement: the runner sends each whole.
    const std::string all = kTestProceduresPg;
    // Everything before the second CREATE is the first definition, and the rest is the second.
    const size_t cut = all.find("CREATE OR REPLACE PROCEDURE PROC_FALLA");
    for (const std::string& one : {all.substr(0, cut), all.substr(cut)}) {
      // Trims the end alone: "END $p$;" and its newline become "END $p$", while the semicolons
      // inside the body stay.
      std::string body = one;
      while (!body.empty() && (body.back() == '\n' || body.back() == ';')) body.pop_back();
      const db::Status st = db::execute_whole(body);
      ASSERT_EQ(st.code, db::kOk) << st.driver;
    }
    return;
  }
  // Both lambdas below keep this pointer, so the registered posting procedure must stay in place
  // for as long as they can be called.
  const db::Procedure* post = db::find_procedure(sib::kPostingProcedure);
  ASSERT_NE(post, nullptr);
  db::register_procedure("PROC_SIN_CIERRE", [post](const std::vector<std::string>& a) {
    (*post)(a);
    if (db::execute("DELETE FROM PCID").code != db::kOk) throw std::runtime_error("PCID");
  });
  db::register_procedure("PROC_FALLA", [post](const std::vector<std::string>& a) {
    (*post)(a);
    // Index 4 counts from zero, so this is a5 of the SQL form: the month, '03' or '04'. The
    // posting has already run by then, which gives the rollback something to undo.
    if (a.at(4) == "04") throw std::runtime_error("periodo cerrado en contabilidad");
  });
}

// Sends the settlement's posting through the stored procedure instead of the fixture's default
// steps. Tests change single settings on top of this base before they run a settlement.
class StoredProcedure : public FinancialTest {
 protected:
  void SetUp() override {
    FinancialTest::SetUp();
    // A skip in the base SetUp does not leave this function by itself, and the lines below need
    // the database.
    if (IsSkipped()) return;
    install_test_procedures();
    variable("LQE:CONTNIIF", "S");
    variable("DACA:DEBUG", "1", "Numerica");
    fsteps.via_procedure = true;
  }
  // The statements the run logged as sent, in order.
  std::vector<std::string> calls() const {
    std::vector<std::string> c;
    // The prefix is cut off, so each entry starts at the statement itself, with EXEC or CALL.
    const std::string head = " EJECUTAR PROCEDIMIENTO  ";
    for (const auto& l : out.lines)
      if (l.starts_with(head)) c.push_back(l.substr(head.size()));
    return c;
  }
  // E000002 is settled in April.
  void april() {
    // Loads the second settlement by its key, changes two fields and writes it back. It has to be
    // called before the run that should see April. The period 20260401 later reaches the procedure
    // as '2026','04','01'.
    LQE.clear();
    LQE.CNS = company.first_settlement + 1;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    LQE.PER_PRO_ACUM = "20260401";
    LQE.FECHACTABLE = rt::date(4, 15, 2026);
    ASSERT_TRUE(LQE.put());
  }
  // Adds up the rows of five tables that a settlement's posting fills, so one comparison with 0
  // shows that all of them are empty.
  int rows_left() {
    int n = 0;
    for (const char* t : {"MCN", "MCP", "MCH", "PCID", "LQEMOV"})
      n += count(std::string("SELECT COUNT(*) FROM ") + t);
    return n;
  }
};

// Built as LQE, year and month 202603, period 20260301, LQ- and the document text
// PE000001-20260315-1. The same document text also goes alone as the twelfth argument.
const std::string kDetail = "LQE20260320260301LQ-PE000001-20260315-1";

TEST_F(StoredProcedure, TheProcedurePostsThePeriodAndTheHeaderNamesItsVoucher) {
  const int first = company.first_settlement;
  GLO.USUARIO = "O'NEIL";  // a value is bound to the call, never part of its text
  ASSERT_TRUE(run_one(first)) << out.all();
  // The logged text doubles the quote in O''NEIL to show a readable literal, while the stored
  // USUARIO has a single one, as the MCP query below confirms.
  EXPECT_EQ(calls(), (std::vector<std::string>{
                         "EXEC PROC_CONTAB_MCN 'CIA1','01','01','2026','03','01','2026','03',"
                         "'O''NEIL','LQ','" +
                         kDetail + "','PE000001-20260315-1','0',' '"}));
  EXPECT_TRUE(out.has_line(" VALIDAPROC WDUM:C1 1 ENCONTRO# 1 YYY# 0")) << out.all();
  // The voucher of the four lines (50,033 + 100,067 + 150,100 + 50,000), with the detail key.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP WHERE DETALLE = '" + kDetail +
                  "' AND MCPCNS = 'CCNIIF1' AND DOCUMENTO = '1' AND COMPROBANTE = 'LQ' AND "
                  "NROASIENTOS = 4 AND USUARIO = 'O''NEIL' AND ANO = '2026' AND MES = '03'"),
            1);
  // No WHERE is needed because this settlement leaves a single voucher. 350200 is the sum of the
  // four lines.
  EXPECT_EQ(number("SELECT TOTALDEBITO FROM MCP"), 350200);
  EXPECT_EQ(count("SELECT COUNT(*) FROM PCID WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND "
                  "ANO = '2026' AND MES = '03' AND PERIODO = '01'"),
            1);
  // Clears the record and reads it again, so that the checks see what was stored and not values
  // left in memory.
  LQE.clear();
  LQE.CNS = first;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  EXPECT_EQ(LQE.ESTADO.text(), "2");
  EXPECT_EQ(LQE.DESTINOFINANCIERO.text() + "|" + LQE.DOCUMENTO.text() + "|" + LQE.ANO.text() +
                LQE.MES.text() + "|" + LQE.CPTCONVENIO.text(),
            "CHQT|1|202603|CCNIIF1");
  // LLAVE joins voucher type, document number and MCPCNS: LQ, 1 and CCNIIF1.
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE TABLA = 'MCP' AND LLAVE = 'LQ|1|CCNIIF1'"), 1);
  const std::vector<std::string> want = {std::string(86, '-'),
                                         "",
                                         "        PARA NOMINA           0101",
                                         "        PARA PERIODO          20260301",
                                         "        SE GENERA COMPROBANTE LQ",
                                         "        SE GENERA DOCUMENTO   1",
                                         "        VALOR DEL DOCUMENTO   350200",
                                         "        IMPRIMA INFORMACION DE COMPRONTE CONTABLE",
                                         ""};
  std::vector<std::string> lines = voucher_lines();
  for (std::string& l : lines) l = rt::clip(l);
  EXPECT_EQ(lines, want);
}

// Each pass settles a different settlement under another engine name. mssql logs EXEC with bare
// arguments, ORACLE logs CALL with parentheses. The setting changes the logged form, while the
// test database stays the same.
TEST_F(StoredProcedure, TheEngineSettingNamesTheFormAndContniifFWritesNoHeader) {
  const int first = company.first_settlement;
  struct Case {
    const char* motor;
    const char* contniif;
    const char* head;
    const char* tail;
    const char* destino;
  };
  const Case cases[] = {{"mssql", "S", "EXEC PROC_CONTAB_MCN 'CIA1','01',", ",'0',' '", "CHQT"},
                        {"ORACLE", "F", "CALL PROC_CONTAB_MCN ('CIA1','01',", ",'0',' ')", ""}};
  variable("Kllg:NativaMCH", "0", "Numerica");
  for (int i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.motor);
    variable("Kllg:Motor", c.motor);
    variable("LQE:CONTNIIF", c.contniif);
    // Without this the second pass would also find the first pass's statement and count two.
    out.lines.clear();
    ASSERT_TRUE(run_one(first + i)) << out.all();
    const auto sent = calls();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].starts_with(c.head)) << sent[0];
    EXPECT_TRUE(sent[0].ends_with(c.tail)) << sent[0];
    // With F the destination stays empty although the voucher is still posted: the final count
    // finds one for each pass.
    EXPECT_EQ(text("SELECT DESTINOFINANCIERO FROM LQE WHERE CNS = " + std::to_string(first + i)),
              c.destino);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP"), 2);
}

// The setting holds a second statement after the semicolon, so it is refused as a name. The
// message repeats it whole, and the lines written before the call are taken back too.
TEST_F(StoredProcedure, ANameThatIsNotPlainFailsTheSettlement) {
  variable("CCNIF:StoreMCP", "PROC_CONTAB_MCN; DELETE FROM MCN");
  EXPECT_FALSE(run_one(company.first_settlement));
  EXPECT_TRUE(
      out.has_line(" Error PROC_CONTAB_MCN; DELETE FROM MCN por Nombre de procedimiento "
                   "no valido"))
      << out.all();
  EXPECT_EQ(state(company.first_settlement), "");
  EXPECT_EQ(rows_left(), 0);
}

// E000001 and E000003 in March, E000002 in April: each period is posted by the settlements
// that bring it, never by a later settlement of another period; the March voucher keeps its
// key and number when E000003 adds its lines.
TEST_F(StoredProcedure, EachSettlementPostsItsOwnPeriodOnce) {
  april();
  const int first = company.first_settlement;
  ASSERT_TRUE(run("Global")) << out.all();
  // Three settlements give three calls, in the order March, April, March. The size is asserted
  // first because the loop indexes up to 2.
  const auto sent = calls();
  ASSERT_EQ(sent.size(), 3u) << out.all();
  const char* months[] = {"'2026','03','01','2026','03'", "'2026','04','01','2026','04'",
                          "'2026','03','01','2026','03'"};
  for (int i = 0; i < 3; ++i) EXPECT_NE(sent[i].find(months[i]), std::string::npos) << sent[i];
  EXPECT_NE(sent[1].find("'LQE20260420260401LQ-01G012026040100001','01G012026040100001'"),
            std::string::npos)
      << sent[1];
  // Each entry is 01 followed by the period, so March appears twice, once for each settlement that
  // brings it.
  EXPECT_EQ(fsteps.periods, (std::vector<std::string>{"0120260301", "0120260401", "0120260301"}));
  // Three calls leave two vouchers, since the third call extends the March one. Its NROASIENTOS of
  // 8 is four lines from E000001 plus four from E000003.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP WHERE DETALLE = "
                  "'LQE20260320260301LQ-01G012026030100001' AND NROASIENTOS = 8"),
            1);
  // Three settlements with four lines each.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH"), 12);
  const std::string march =
      text("SELECT CPTCONVENIO FROM LQE WHERE CNS = " + std::to_string(first));
  // Both March settlements must hold the same voucher key, and the next check finds that key in
  // exactly one MCP row.
  EXPECT_EQ(text("SELECT CPTCONVENIO FROM LQE WHERE CNS = " + std::to_string(first + 2)), march);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP WHERE MCPCNS = '" + march + "'"), 1);
}

// Covers the two halves of the trace separately: lines without a closing, then a closing without
// lines.
TEST_F(StoredProcedure, WithoutItsTraceTheSettlementIsTakenBackWhole) {
  struct Case {
    const char* procedure;
    bool lines;
    const char* line;
  };
  // The second trace equals the one of a successful posting, so it cannot tell success from
  // failure here. The false result and the empty tables do.
  const Case cases[] = {
      {"PROC_SIN_CIERRE", true, " VALIDAPROC WDUM:C1 0 ENCONTRO# 0 YYY# 0"},
      {sib::kPostingProcedure, false, " VALIDAPROC WDUM:C1 1 ENCONTRO# 1 YYY# 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure);
    variable("CCNIF:StoreMCP", c.procedure);
    fsteps.write_lines = c.lines;
    out.lines.clear();
    // Both passes use the same settlement, which works because the first pass leaves its state
    // empty.
    EXPECT_FALSE(run_one(company.first_settlement));
    EXPECT_TRUE(out.has_line(c.line)) << out.all();
    EXPECT_TRUE(out.has_line(" Exportacion de Nomina No Generada ")) << out.all();
    EXPECT_EQ(state(company.first_settlement), "");
    EXPECT_EQ(rows_left(), 0);
  }
}

// On a full disk the voucher's lines do not reach the voucher file: the settlement is taken
// back and the run ends failed, saying why.
TEST_F(StoredProcedure, AVoucherFileThatCannotBeWrittenFailsTheSettlement) {
  // The process id keeps test processes running at once from sharing the folder.
  dbtest::FullFolder full(
      (std::filesystem::temp_directory_path() / ("klld-llena-" + std::to_string(::getpid())))
          .string());
  if (!full.ok()) GTEST_SKIP() << full.why();
  // Replaces the output folder after SetUp, so the failure hits the voucher file during the run.
  shared::set_output_folder(full.path());
  EXPECT_FALSE(run_one(company.first_settlement));
  EXPECT_TRUE(out.has_line("No se pudo escribir en el archivo del comprobante")) << out.all();
  ASSERT_EQ(out.failures.size(), 1u) << out.all();
  EXPECT_NE(out.failures[0].find("No se pudo escribir"), std::string::npos) << out.failures[0];
  EXPECT_EQ(state(company.first_settlement), "");
  EXPECT_EQ(rows_left(), 0);
}

// The first settlement is March and passes, the second is April and raises after posting, and the
// third is March again.
TEST_F(StoredProcedure, AFailingProcedureTakesItsSettlementBackAndEndsTheRun) {
  april();
  variable("CCNIF:StoreMCP", "PROC_FALLA");
  const int first = company.first_settlement;
  EXPECT_FALSE(run("Global"));
  EXPECT_TRUE(out.has_line(" Error PROC_FALLA por ")) << out.all();
  EXPECT_TRUE(out.has_line("periodo cerrado en contabilidad")) << out.all();
  EXPECT_EQ(state(first), "2");
  EXPECT_EQ(state(first + 1), "");
  // PROC_FALLA would accept this March settlement, so its empty state shows that the run stopped
  // at the failure instead of going on.
  EXPECT_EQ(state(first + 2), "");
  // Only the first settlement's posting stays: its lines, its voucher and its closing.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN"), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE EMPLEADO <> 'E000001'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP"), 1);
  // The procedure had posted April before it raised, so finding no April closing proves the
  // rollback reached its work too.
  EXPECT_EQ(count("SELECT COUNT(*) FROM PCID WHERE MES = '04'"), 0);
}

}  // namespace
}  // namespace postingtest
