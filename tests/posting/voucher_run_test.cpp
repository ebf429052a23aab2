// The voucher step inside the posting run: each settlement its own voucher, its number and
// key on the settlement, and an unbalanced settlement rolled back with its voucher.
#include <memory>

#include "posting/posting_fixture.h"
#include "posting/posting_steps.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace postingtest {
namespace {

// The recording steps, whose accounting lines also become voucher texts (an earning debits
// the expense and credits the salaries payable, the loan debits the salaries payable and
// credits the loan), with the posting's own voucher step.
class TextSteps : public RecordingSteps {
 public:
  bool line_accounting(posting::Run& r) override {
    const bool loan = LQD.CONCEPTO.text() == fixture::kLoanConcept;
    text(r, loan ? "2505" : "510506", "D", r.line_value);
    text(r, loan ? "1365" : "2505", "C", r.line_value);
    if (rt::clip(LQE.EMPLEADO.text()) == unbalanced && !loan) text(r, "510506", "D", 0.01);
    return RecordingSteps::line_accounting(r);
  }
  bool voucher(posting::Run& r) override { return vouchers_.voucher(r); }

  std::string unbalanced;  // the employee whose voucher is a cent off

 private:
  static void text(posting::Run& r, const std::string& cuenta, const std::string& tipo,
                   double valor) {
    posting::McptxtKey k;
    k.COMPROBANTE = r.voucher_type;
    k.CUENTA = cuenta;
    k.IDTERCERO = LQE.EMPLEADO.text();
    k.CCOSTO = LQE.CCOSTO.text();
    k.TIPO = tipo;
    posting::McptxtEntry e;
    e.VALOR = valor;
    e.DETALLEMCH = "Liquidacion " + LQD.CONCEPTO.text();
    e.DOCUMENTO = r.doc.DOCTO_REF.substr(0, 20);
    e.FECHACTABLE = LQE.FECHACTABLE;
    r.MCPTXT.merge(k, e);
  }
  posting::PostingSteps vouchers_;  // its voucher step
};

class VoucherRun : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    if (IsSkipped()) return;
    variable("Kllg:NativaMCH", "1", "Numerica");
    for (const char* c : {"510506", "2505", "1365"})
      exec(std::string("INSERT INTO CUE (COMPANIA, CUENTA, LIBRO) VALUES ('CIA1', '") + c +
           "', 'LN')");
  }
  bool post_global() { return post_with(texts, "Global"); }
  TextSteps texts;
};

TEST_F(VoucherRun, EachSettlementOfAGlobalRunHasItsOwnBalancedVoucher) {
  // A document number another run left in the suite's globals is not this run's.
  GLO.STRING = "1";
  ASSERT_TRUE(post_global()) << out.all();
  const int first = company.first_settlement;
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP"), 3);
  for (int i = 0; i < 3; ++i) {
    const std::string cns = std::to_string(first + i);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LQE WHERE CNS = " + cns + " AND DOCUMENTO = '" +
                    std::to_string(i + 1) + "'"),
              1);
    // Its header holds its own lines: the expense, the salaries payable on both sides, the
    // loan.
    const std::string key = "(SELECT MCPCNS FROM MCP WHERE COMPROBANTE = 'LQ' AND DOCUMENTO = '" +
                            std::to_string(i + 1) + "')";
    EXPECT_EQ(count("SELECT COUNT(*) FROM MCH WHERE MCPCNS = " + key), 4);
    EXPECT_EQ(count("SELECT NROASIENTOS FROM MCP WHERE MCPCNS = " + key), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MCP WHERE MCPCNS = " + key +
                    " AND TOTALDEBITO = TOTALCREDITO AND TOTALDEBITO > 0"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LQE WHERE CNS = " + cns + " AND CPTCONVENIO = " + key),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE CNSLQE = " + cns +
                    " AND TABLA = 'MCP' AND LLAVE = 'LQ|" + std::to_string(i + 1) + "|' || " + key),
              1);
  }
  EXPECT_EQ(voucher_lines().size(), 24u);
}

TEST_F(VoucherRun, TheSalariesPayableOfEachSettlementBecomeItsEmployeesInvoice) {
  exec(
      "INSERT INTO PUCR (CUENTA, INDMODULO, COMPROBANTE, IMPUTACION) VALUES ('2505', "
      "'Contabilidad', ' ', ' '), ('2505', 'CXP', ' ', 'I1')");
  exec(
      "INSERT INTO IPF (COMPANIA, IMPUTACION, MODULO, DB_CR) VALUES ('CIA1', 'I1', "
      "'Contabilidad', 'CR')");
  ASSERT_TRUE(post_global()) << out.all();
  EXPECT_EQ(count("SELECT COUNT(*) FROM FCT"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM FCTI"), 3);
  // The earnings payable less the loan instalment taken from it.
  EXPECT_EQ(count("SELECT VR_FACTURA FROM FCT WHERE IDTERCERO = '" + fixture::employee(1) + "'"),
            300200 - 50000);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP WHERE TOTALDEBITO = TOTALCREDITO"), 3);
}

TEST_F(VoucherRun, ASettlementACentOffIsRefusedAndRolledBackWithItsVoucher) {
  texts.unbalanced = fixture::employee(2);
  EXPECT_FALSE(post_global());
  EXPECT_TRUE(out.has_line(" Exportacion con diferencia entre debitos y Cretidos, Debitos "))
      << out.all();
  const int first = company.first_settlement;
  EXPECT_EQ(state(first), "2");
  EXPECT_EQ(state(first + 1), "");
  EXPECT_EQ(state(first + 2), "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH"), 4);
}

TEST_F(VoucherRun, OnTheDesktopEachHeaderAndTheRefusalShowTheirBoxes) {
  out.web_mode = false;
  texts.unbalanced = fixture::employee(2);
  EXPECT_FALSE(post_global());
  EXPECT_EQ(out.boxes,
            (std::vector<std::string>{
                "PARA LA NOMINA 0101 PERRIODO 202603 DEL COMPROBANTE LQ GENERANDO DOCUMENTO 1 "
                " CONTINUAR",
                " Exportacion con diferencia entre debitos y Cretidos, Debitos 350400.03 Creditos "
                "350400 EXPORTACION NO GENERADA REVISE"}));
}

}  // namespace
}  // namespace postingtest
