// What the reversal's settings decide, each over a settlement the posting posted: the
// division, voucher type and book; the grouping code; the next period; the reversal's own
// posting; the posting's vouchers removed; and the documents that do not count as paid.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "frame/web_mode.h"
#include "reversal/borrar_fct.h"
#include "reversal_fixture.h"

namespace revtest {
namespace {

using V = std::vector<std::string>;

bool ran(const Record& rec, const std::string& step) {
  for (const std::string& c : rec.calls)
    if (c == step) return true;
  return false;
}

// With the settings as they come, the reversal reads what the posting read (one default per
// key), looks for no next period, groups by nothing and takes no division.
TEST_F(ReversalTest, TheDefaultsAreThePostingsAndAskForNothingMore) {
  const int cns = settlement(1);
  post(cns);
  const Web w = reverse(cns);
  ASSERT_EQ(w.code, frame::kWebOk) << w.all();
  EXPECT_EQ(rec.actces, "N");
  EXPECT_EQ(rec.motor, "MSSQL");
  EXPECT_EQ(rec.next_period, "");
  EXPECT_EQ(rec.grouping, "");
  EXPECT_EQ(rec.division, "");
  EXPECT_EQ(rec.voucher_type, "LQ");
  EXPECT_EQ(rec.book, "LN");
  EXPECT_TRUE(ran(rec, "procesamcn"));
}

TEST_F(ReversalTest, TheSettlementEmployeesDivisionGroupingAndNextPeriodAreTaken) {
  const int cns = settlement(1);
  post(cns);
  // Another employee of the same payroll, active and first, has another division.
  exec("UPDATE EMP SET DIVISION = 'D9', ESTADO = ' ' WHERE EMPLEADO <> 'E000001'");
  exec("UPDATE EMP SET DIVISION = 'D2' WHERE EMPLEADO = 'E000001'");
  exec("UPDATE CPR SET TIPOPERIODO = 'D' WHERE ANO = '2026' AND MES = '04'");
  GLO.TRCINDICECIA = "DIVISION";
  variable("Cmpbte:DefD2", "LQ2");
  variable("CCNIF:LIBROD2", "L2");
  variable("Wntsi:RotaDias", "s");
  variable("Cacum:Agrupcco", "G1");
  variable("Klld:ReversarAcu", "S");
  variable("Klld:Integ_Dev", "N");
  const Web w = web(request("particular", today(), cns));
  ASSERT_EQ(w.code, frame::kWebOk) << w.all();
  EXPECT_EQ(rec.division, "D2");
  EXPECT_EQ(rec.voucher_type, "LQ2");
  EXPECT_EQ(rec.book, "L2");
  EXPECT_EQ(rec.grouping, "G1");
  EXPECT_EQ(rec.next_period, "20260401");
  EXPECT_FALSE(ran(rec, "procesamcn"));
  EXPECT_EQ(state(cns), "");
}

// A payment order not yet paid, a bank movement treasury has not touched and a settlement
// without a financial document are reversed.
TEST_F(ReversalTest, UnpaidDocumentsOfEachKindAreReversed) {
  const int cns = settlement(1);
  for (const char* document : {"CHQT", "MBC", ""}) {
    post(cns, document);
    EXPECT_EQ(value("SELECT DESTINOFINANCIERO FROM LQE WHERE CNS = " + std::to_string(cns)),
              document);
    const Web w = reverse(cns);
    EXPECT_EQ(w.code, frame::kWebOk) << document << "\n" << w.all();
    EXPECT_EQ(state(cns), "") << document;
    exec("UPDATE LQE SET OBSERVACION = ' '");
  }
}

// An integrated reversal numbers its own document and builds its keys from it; a native
// reversal that is not integrated takes no number but still checks the reversal month.
TEST_F(ReversalTest, TheIntegratedReversalNumbersItsOwnDocument) {
  const int cns = settlement(1);
  variable("Kllg:NativaMCH", "1", "Numerica");
  struct Row {
    const char* indreliq;
    std::string text, text2;
  };
  for (const Row& row : {Row{" ", "DPE000001-20260315-", "DPE000001-"},
                         Row{"1", "DRE000001-20260315-", ""}, Row{"2", "DRME000001-260315-", ""}}) {
    post(cns);
    exec(std::string("UPDATE LQE SET INDRELIQ = '") + row.indreliq + "'");
    const Web w = reverse(cns);
    ASSERT_EQ(w.code, frame::kWebOk) << w.all();
    const reversal::Document& d = rec.doc;
    const std::string n8 = fmt::format("{:08}", d.number);
    EXPECT_GT(d.number, 0);
    EXPECT_EQ(d.STRING, row.text + n8);
    EXPECT_EQ(d.STRING2, row.text2.empty() ? d.STRING : row.text2 + n8);
    EXPECT_EQ(d.DOCTO_REF, d.STRING);
    EXPECT_EQ(d.CNSTABLA, "20260320260301LQ-" + d.STRING);
    EXPECT_EQ(d.IDAFILIADO, "CIA120260320260301-" + d.STRING);
    EXPECT_EQ(d.DETALLEMCP, "DACDLQE20260320260301LQ-" + d.STRING);
    exec("UPDATE LQE SET INDRELIQ = ' ', OBSERVACION = ' '");
  }
  // Not integrated: no number, no keys; the reversal month is still checked.
  variable("Lqe:DevIntegrada", "N");
  post(cns);
  const Web late = reverse(cns, rt::date(2, 27, 2026));
  EXPECT_EQ(late.code, frame::kWebRefused);
  EXPECT_TRUE(late.has("es menor al mes actual")) << late.all();
  const Web w = reverse(cns);
  ASSERT_EQ(w.code, frame::kWebOk) << w.all();
  EXPECT_EQ(rec.doc.number, 0);
  EXPECT_EQ(rec.doc.STRING, "");
  EXPECT_EQ(rec.doc.DETALLEMCP, "");
}

// Daca:BorraMCP 'S' on an integrated reversal removes the posting's voucher and its lines;
// any other value (also 's') leaves them to the counter-entries.
TEST_F(ReversalTest, ThePostingsVoucherIsRemovedOnlyWhenAsked) {
  const int cns = settlement(1);
  const int other = settlement(2);
  for (const char* borra : {"s", "S"}) {
    exec("DELETE FROM MCP");
    exec("DELETE FROM MCH");
    post(cns);
    post(other);
    variable("Kllg:NativaMCH", "1", "Numerica");
    variable("Daca:BorraMCP", borra);
    const Web w = reverse(cns);
    EXPECT_EQ(w.code, frame::kWebOk) << w.all();
    const bool removed = std::string(borra) == "S";
    EXPECT_EQ(count("SELECT COUNT(*) FROM MCP WHERE MCPCNS LIKE 'MCP" + std::to_string(cns) + "%'"),
              removed ? 0 : 1)
        << borra;
    EXPECT_EQ(count("SELECT COUNT(*) FROM MCH WHERE MCPCNS LIKE 'MCP" + std::to_string(cns) + "%'"),
              removed ? 0 : 2)
        << borra;
    // The other settlement's voucher is its own.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM MCH WHERE MCPCNS LIKE 'MCP" + std::to_string(other) + "%'"), 2);
    EXPECT_FALSE(w.has("NO SE ENCUENTRA CONTABILIDAD")) << w.all();
    variable("Kllg:NativaMCH", "0", "Numerica");
    exec("UPDATE LQE SET OBSERVACION = ' '");
    // The other settlement goes back to pending too, to be posted again.
    exec("UPDATE LQE SET ESTADO = ' ', DESTINOFINANCIERO = ' ', CNSFINANCIERO = ' '");
  }
}

// The payables removal the undo steps call: the header's invoice by its number and every
// invoice of the posting's affiliate key, each with its instalments; nothing else.
class RemovingPayables : public RecordingUndo {
 public:
  using RecordingUndo::RecordingUndo;
  bool mov_financiero(reversal::Run& r) override {
    return reversal::borrar_fct(r) && reversal::borrar_fct(r, r.posted.IDAFILIADO) &&
           RecordingUndo::mov_financiero(r);
  }
};

TEST_F(ReversalTest, PayablesAreRemovedByNumberAndByAffiliateWithTheirInstalments) {
  reversal::set_steps_factory([this] { return std::make_unique<RemovingPayables>(rec); });
  const int cns = settlement(1);
  post(cns);
  exec(
      "INSERT INTO FCT (CNSFCT, IDAFILIADO, ACUM_PAG) SELECT 'DEL AFILIADO', LLAVE, 0 FROM "
      "LQEMOV WHERE TABLA = 'IDAFILIADO'");
  exec("INSERT INTO FCTI (CNSFCT, N_CUOTA) VALUES ('DEL AFILIADO', 1)");
  exec("INSERT INTO FCT (CNSFCT, IDAFILIADO, ACUM_PAG) VALUES ('OTRA', 'OTRO AFILIADO', 0)");
  exec("INSERT INTO FCTI (CNSFCT, N_CUOTA) VALUES ('OTRA', 1)");
  const Web w = reverse(cns);
  ASSERT_EQ(w.code, frame::kWebOk) << w.all();
  EXPECT_EQ(count("SELECT COUNT(*) FROM FCT"), 1);
  EXPECT_EQ(value("SELECT CNSFCT FROM FCT"), "OTRA");
  EXPECT_EQ(count("SELECT COUNT(*) FROM FCTI"), 1);
  EXPECT_EQ(value("SELECT CNSFCT FROM FCTI"), "OTRA");
}

}  // namespace
}  // namespace revtest
