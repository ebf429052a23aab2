// The stored procedure of the posting, on both engines.
#include <gtest/gtest.h>

#include "platform/db/procedures.h"
#include "platform/db/scalar.h"
#include "suite/globals.h"
#include "suite/siblings/database_procedures.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/statements.h"

namespace {

using testsupport::count;

// Posts accounting lines from MCN with the stored procedure and counts what it writes: a voucher
// in MCP, its lines in MCH and a closing in PCID. SetUp installs the procedure before it adds four
// MCN lines, and args() supplies a call that selects the three of DOC1. Each test then tries the
// procedure, by name with an argument list or as statement text, and queries the tables for the
// outcome.
class PostingProcedure : public dbtest::DbTest {
 protected:
  void SetUp() override {
    dbtest::DbTest::SetUp();
    // A skip inside the base SetUp returns only from that function, so without this check the
    // installation would still run.
    if (IsSkipped()) return;
    const db::Status st = sib::install_database_procedures();
    ASSERT_EQ(st.code, db::kOk) << st.driver;
    // Three accounting lines of the period and document, one of another document.
    mcn("510506", "DB", 2125000, "DOC1");
    mcn("510530", "DB", 180625, "DOC1");
    mcn("2505", "CR", 2305625, "DOC1");
    // Debits are 2125000 + 180625 = 2305625, the same as the DOC1 credit. If the document were not
    // used to select lines, this one would raise the credits to 2305724.
    mcn("2505", "CR", 99, "DOC2");
  }
  static void mcn(const char* cuenta, const char* tipo, double valor, const char* doc) {
    // MCN is one shared buffer, so it is cleared to keep values of the previous line out of this
    // one.
    MCN.clear();
    MCN.COMPANIA = "CIA1";
    MCN.COD_CONTABLE = cuenta;
    MCN.TIPO = tipo;
    MCN.VALOR = valor;
    MCN.ANO = "2026";
    MCN.MES = "03";
    MCN.ANO_N = "2026";
    MCN.MES_N = "03";
    MCN.PERIODO_N = "01";
    MCN.TIPO_NOM = "01";
    MCN.CLASE_NOM = "01";
    MCN.DOCTO_REF = doc;
    MCN.EMPLEADO = "E1";
    MCN.CCOSTO = "CC1";
    MCN.DESCRIPCION = "Liquidacion E1";
    ASSERT_TRUE(MCN.add()) << MCN.driver_error();
  }
  // The list is positional: usuario is at index 8, detalle at 10 and the document at 11, in the
  // same order as the written-out CALL below.
  static std::vector<std::string> args(const std::string& detalle, const std::string& usuario) {
    return {"CIA1", "01",    "01", "2026",  "03",   "01", "2026",
            "03",   usuario, "LQ", detalle, "DOC1", "0",  ""};
  }
};

TEST_F(PostingProcedure, WritesTheVoucherWithTheDetailKeyAndTheClosingOnce) {
  if (IsSkipped()) return;
  std::string first;
  for (int call = 0; call < 2; ++call) {  // a later settlement posts the period again
    const db::Status st = db::call_procedure(sib::kPostingProcedure, args("DET-E1", "ANA"));
    ASSERT_EQ(st.code, db::kOk) << st.driver;
    // ... under the same key and document number.
    const std::string voucher = db::scalar("SELECT MCPCNS FROM MCP").value_or("") + "|" +
                                db::scalar("SELECT DOCUMENTO FROM MCP").value_or("");
    // The first pass records key and document number; the second must find the same pair, so
    // posting again may not number a new voucher.
    if (call == 0) first = voucher;
    EXPECT_EQ(voucher, first);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP WHERE DETALLE = 'DET-E1' AND ANO = '2026' AND MES = "
                  "'03' AND COMPROBANTE = 'LQ' AND NROASIENTOS = 3 AND USUARIO = 'ANA'"),
            1);
  EXPECT_NEAR(db::scalar_number("SELECT TOTALDEBITO FROM MCP"), 2305625, 1e-6);
  EXPECT_NEAR(db::scalar_number("SELECT TOTALCREDITO FROM MCP"), 2305625, 1e-6);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH, MCP WHERE MCH.MCPCNS = MCP.MCPCNS AND "
                  "MCH.DOCUMENTO = MCP.DOCUMENTO AND MCH.CCOSTO = 'CC1'"),
            3);
  EXPECT_EQ(count(" SELECT COUNT(*) FROM PCID  WHERE  PCID.PROCESO  = 'CCNIIF' AND "
                  " PCID.CIERREDE  = 'PROC_CONTAB_MCN' AND  PCID.TIPO_NOM = '01' AND "
                  " PCID.CLASE_NOM = '01' AND  PCID.ANO = '2026' AND  PCID.MES = '03' AND "
                  " PCID.PERIODO = '01'"),
            1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN"), 4);  // the accounting lines stay
}

TEST_F(PostingProcedure, TheCallAsTheStatementTextAlsoPosts) {
  if (IsSkipped()) return;
  WQBS.clear();
  ASSERT_TRUE(
      WQBS.sql("CALL PROC_CONTAB_MCN ('CIA1','01','01','2026','03','01','2026','03',"
               "'ANA','LQ','DET-E2','DOC1','0','')"))
      << WQBS.driver_error();
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP WHERE DETALLE = 'DET-E2'"), 1);
}

TEST_F(PostingProcedure, ArgumentsAreStoredAsTextNeverRun) {
  if (IsSkipped()) return;
  // Pasted into a statement, the quote would end the literal and the DELETE would run. Stored as
  // text, it comes back character for character. The user has 24 characters, so the cut at 30
  // leaves it whole.
  const std::string detalle = "x'); DELETE FROM MCN; --";
  const std::string usuario = "O'Brien\"; DROP TABLE MCP";
  ASSERT_EQ(db::call_procedure(sib::kPostingProcedure, args(detalle, usuario)).code, db::kOk);
  EXPECT_EQ(db::scalar("SELECT DETALLE FROM MCP").value_or(""), detalle);
  EXPECT_EQ(db::scalar("SELECT USUARIO FROM MCP").value_or(""), usuario.substr(0, 30));
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN"), 4);
}

TEST_F(PostingProcedure, ANameThatIsNotPlainIsRefusedUnsent) {
  if (IsSkipped()) return;
  for (const char* name : {"PROC_CONTAB_MCN; DROP TABLE MCP", "PROC_CONTAB_MCN(1)", "../proc",
                           "public.proc_contab_mcn", "1PROC", ""}) {
    const db::Status st = db::call_procedure(name, args("DET", "ANA"));
    EXPECT_NE(st.code, db::kOk) << name;
    // The message sets a refused name apart from a call the engine rejected. Even a
    // schema-qualified name counts as not plain.
    EXPECT_NE(st.driver.find("no valido"), std::string::npos) << name << ": " << st.driver;
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP"), 0);
  EXPECT_EQ(db::call_procedure("PROC_QUE_NO_EXISTE", args("DET", "ANA")).code == db::kOk, false);
}

TEST_F(PostingProcedure, ThePeriodWithoutLinesGetsItsClosingButNoVoucher) {
  if (IsSkipped()) return;
  std::vector<std::string> a = args("DET-E3", "ANA");
  // Index 11 is the document, and no MCN line carries DOC9.
  a[11] = "DOC9";
  ASSERT_EQ(db::call_procedure(sib::kPostingProcedure, a).code, db::kOk);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM PCID"), 1);
}

}  // namespace
