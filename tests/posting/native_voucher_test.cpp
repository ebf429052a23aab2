// The native voucher: its lines under a header per voucher type, the header's number and
// totals counted from its lines, the summary lines, the posting key as stored, the header of
// a document handed in, the counter-voucher's policy, and the payables with instalments.
#include <fmt/format.h>

#include "platform/rt/text.h"
#include "posting/voucher_fixture.h"
#include "settlement/native_voucher.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace postingtest {
namespace {

// False both when the statement fails and when it finds no row, so an ASSERT on it covers the two.
template <class T>
bool first(T& t, const std::string& sql) {
  return t.sql(sql) && t.next();
}

// Makes vouchers directly from lines and payables, without posting a settlement. SetUp describes
// the settlement in src; a test changes what it needs there, adds lines and payables, and calls
// make, which leaves the vouchers in made.
class Native : public VoucherTest {
 protected:
  void SetUp() override {
    VoucherTest::SetUp();
    if (IsSkipped()) return;
    src.company = "CIA1";
    src.tabla = "LQE";
    src.cnstabla = "2026032026030101LQ-PE000001-20260315-7";
    src.detalle = "LQE" + src.cnstabla;
    src.cpc_ano = "2026";
    src.cpc_mes = "03";
    src.payroll_type = "01";
    src.payroll_class = "02";
    src.ano = "2026";
    src.mes = "03";
    src.periodo = "01";
    src.usuario = "USR";
    src.employee = "E000001";
    src.ccosto = "CC1";
    src.payroll = "0102";
    src.grupo = "G1";
    src.afiliado = "CIA1202603-PE000001";
    // The date as a number of the form yyyymmdd, unlike the accounting dates, which are made with
    // rt::date. It appears in that form in an invoice's description.
    src.retirement_ymd = 20260315;
  }
  // A voucher line of the voucher type, account and side, in cents.
  void line(const std::string& type, const std::string& cuenta, const std::string& tipo,
            int64_t cents, const std::string& ccosto = "") {
    posting::VoucherLineKey k;
    k.COMPROBANTE = type;
    k.CUENTA = cuenta;
    k.CCOSTO = ccosto;
    k.TIPO = tipo;
    // Two calls with the same type, account, cost centre and side add up in one voucher line
    // instead of making two.
    posting::VoucherLine& l = lines[k];
    l.VALOR += cents;
    l.DETALLE = "Liquidacion";
    l.DOCUMENTO = "D1";
    l.FECHACTABLE = rt::date(3, 20, 2026);
  }
  bool make(const posting::VoucherPolicy& policy = {}) {
    // Keeps the vouchers of an earlier call in the same test from being counted again.
    made.clear();
    return posting::native_voucher(ctx, lines, payables, src, policy, made);
  }
  // The record CBT is shared, so it is cleared before the next type is filled in. A failed ASSERT
  // leaves only this helper, not the test that called it.
  static void voucher_type(const std::string& type, int periodoctble) {
    CBT.clear();
    CBT.COMPANIA = "CIA1";
    CBT.COMPROBANTE = type;
    CBT.PERIODOCTBLE = periodoctble;
    ASSERT_TRUE(CBT.add());
  }

  posting::VoucherSource src;
  // Emptied by a make that succeeds, so a second voucher in the same test needs its lines again.
  posting::VoucherLines lines;
  posting::Payables payables;
  std::vector<posting::VoucherMade> made;
};

TEST_F(Native, EachVoucherTypeGetsItsNumberedHeaderWithItsLinesAndSummary) {
  voucher_type("LQ", 1);  // numbered per year and month
  voucher_type("NM", 2);  // per year only
  line("NM", "5110", "DB", 5000);
  line("NM", "2505", "CR", 5000);
  line("LQ", "5105", "DB", 123456);
  line("LQ", "2505", "CR", 100000);
  line("LQ", "2370", "CR", 23456);
  ASSERT_TRUE(make()) << out.all();
  EXPECT_TRUE(lines.empty());
  ASSERT_EQ(made.size(), 2u);
  // LQ comes first although the lines of NM were added first.
  EXPECT_EQ(made[0].type, "LQ");
  EXPECT_EQ(made[1].type, "NM");
  EXPECT_EQ(made[0].number, "1");
  EXPECT_EQ(made[1].number, "1");
  // These two queries read the counter itself, not a number of rows. Both are 1 because each type
  // counts under its own key, and only the one numbered per month has the month in it.
  EXPECT_EQ(count("SELECT CONSECUTIVO FROM CNS WHERE MODULO = 'CBT:CIA1:LQ:202603'"), 1);
  EXPECT_EQ(count("SELECT CONSECUTIVO FROM CNS WHERE MODULO = 'CBT:CIA1:NM:2026'"), 1);
  // The key is DACA, the accounting date and eight more characters, 20 in all; those last eight
  // must tell apart two vouchers made in the same run.
  EXPECT_EQ(made[0].key.substr(0, 12), "DACA20260320");
  EXPECT_EQ(made[0].key.size(), 20u);
  EXPECT_NE(made[0].key, made[1].key);
  for (const auto& v : made) {
    EXPECT_EQ(count("SELECT COUNT(*) FROM MCH WHERE MCPCNS = '" + v.key + "' AND DOCUMENTO = '" +
                    v.number + "' AND COMPROBANTE = '" + v.type +
                    "' AND PROGRAMA = 'DACA' AND TABLA = 'LQE' AND PERIODO = '202603' AND "
                    "COMPANIA = 'CIA1' AND ANO = '2026' AND MES = '03'"),
              v.type == "LQ" ? 3 : 2);
  }
  db::Table<MCPRecord> mcp;
  ASSERT_TRUE(first(mcp, "SELECT * FROM MCP WHERE MCPCNS = '" + made[0].key + "'"));
  // The lines are in cents and the header in units: the debit of 123456 becomes 1234.56, and so do
  // the credits of 100000 and 23456 together.
  EXPECT_DOUBLE_EQ(mcp.TOTALDEBITO.value(), 1234.56);
  EXPECT_DOUBLE_EQ(mcp.TOTALCREDITO.value(), 1234.56);
  EXPECT_DOUBLE_EQ(mcp.TOTALDEBITO2.value(), 1234.56);
  EXPECT_DOUBLE_EQ(mcp.TOTALCREDITO2.value(), 1234.56);
  EXPECT_EQ(mcp.NROASIENTOS.value(), 3);
  EXPECT_EQ(mcp.NROASIENTOS2.value(), 3);
  EXPECT_EQ(mcp.ORIGEN.text() + "|" + mcp.DETALLE.text() + "|" + mcp.ANO.text() + mcp.MES.text() +
                "|" + mcp.DOCUMENTO.text() + "|" + mcp.COMPROBANTE.text(),
            "DEFINIT|" + src.detalle + "|202603|1|LQ");
  EXPECT_EQ(mcp.FECHA.value(), rt::date(3, 20, 2026));
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH WHERE NROASIENTO LIKE 'DACA20260320%'"), 5);
  // The 3 lines of LQ and the 2 of NM must each have an entry number of their own, across both
  // vouchers.
  EXPECT_EQ(count("SELECT COUNT(DISTINCT NROASIENTO) FROM MCH"), 5);

  const std::vector<std::string> summary = {std::string(86, '-'),
                                            "",
                                            "        PARA NOMINA           0102",
                                            "        PARA PERIODO          20260301",
                                            "        SE GENERA COMPROBANTE LQ",
                                            "        SE GENERA DOCUMENTO   1",
                                            "        IMPRIMA INFORMACION DE COMPRONTE CONTABLE ",
                                            ""};
  const std::vector<std::string> file = det_lines();
  // Eight lines for each of the two headers. In the file each is filled with blanks to 255
  // characters, while the log has them unfilled. The fifth line of a block names the type, so
  // index 12 is that of the second block.
  ASSERT_EQ(file.size(), 16u);
  const auto padded = [](const std::string& l) { return l + std::string(255 - l.size(), ' '); };
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(file[i], padded(summary[i])) << i;
  EXPECT_EQ(file[12], padded("        SE GENERA COMPROBANTE NM"));
  // The same texts in the log, whether debugging or not.
  auto at = std::search(out.lines.begin(), out.lines.end(), summary.begin(), summary.end());
  EXPECT_NE(at, out.lines.end()) << out.all();
}

// MCH keeps only the first 40 characters of the posting key. The header's count is taken from the
// stored lines, so a search with the whole key would find none of them, and the count would not be
// 2.
TEST_F(Native, ALongPostingKeyIsSearchedAsItIsStored) {
  src.cnstabla = "2026032026030101LIQDEFINITIV-PE0000000000000000001-20260315-123456";
  ASSERT_GT(src.cnstabla.size(), 60u);
  line("LQ", "5105", "DB", 100);
  line("LQ", "2505", "CR", 100);
  ASSERT_TRUE(make()) << out.all();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH WHERE MCPCNS = '" + made[0].key + "' AND CNSTABLA = '" +
                  src.cnstabla.substr(0, 40) + "'"),
            2);
  EXPECT_EQ(count("SELECT NROASIENTOS FROM MCP"), 2);
}

TEST_F(Native, TheHeaderOfADocumentHandedInIsCountedAgainWithTheLinesItHolds) {
  // A header of document 77 holding another settlement's line.
  exec(
      "INSERT INTO MCP (COMPANIA, MCPCNS, COMPROBANTE, DOCUMENTO, ANO, MES, TOTALDEBITO, "
      "TOTALCREDITO, NROASIENTOS) VALUES ('CIA1', 'H77', 'LQ', '77', '2026', '03', 100, 0, 1)");
  // This line belongs to another posting, OTRA, yet it counts in the header's totals, since they
  // are taken over all the lines the header holds.
  exec(
      "INSERT INTO MCH (COMPANIA, ANO, MES, MCPCNS, COMPROBANTE, DOCUMENTO, CUENTA, VALOR, TIPO, "
      "PROGRAMA, TABLA, CNSTABLA) VALUES ('CIA1', '2026', '03', 'H77', 'LQ', '77', '5105', 100, "
      "'DB', 'DACA', 'LQE', 'OTRA')");
  src.document = "77";
  line("LQ", "5105", "DB", 5000);
  line("LQ", "2505", "CR", 5000);
  line("NM", "5105", "DB", 700);  // no header of that document: a new one takes the number
  line("NM", "2505", "CR", 700);
  ASSERT_TRUE(make()) << out.all();
  ASSERT_EQ(made.size(), 2u);
  // A header that was there before is listed among the vouchers made as well, under its own key.
  EXPECT_EQ(made[0].key, "H77");
  db::Table<MCPRecord> mcp;
  ASSERT_TRUE(first(mcp, "SELECT * FROM MCP WHERE MCPCNS = 'H77'"));
  // The stored debit of 100 plus the new 5000 cents, which are 50, give 150; the credit is the new
  // 50 alone, and one old line plus two new ones make 3.
  EXPECT_DOUBLE_EQ(mcp.TOTALDEBITO.value(), 150);
  EXPECT_DOUBLE_EQ(mcp.TOTALCREDITO.value(), 50);
  EXPECT_EQ(mcp.NROASIENTOS.value(), 3);
  EXPECT_EQ(mcp.NROASIENTOS2.value(), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH WHERE MCPCNS = 'H77' AND DOCUMENTO = '77'"), 3);
  EXPECT_EQ(made[1].number, "77");
  EXPECT_EQ(count("SELECT COUNT(*) FROM CNS"), 0);  // no number taken
  const std::vector<std::string> file = det_lines();
  ASSERT_EQ(file.size(), 8u);  // only the new header's summary
  EXPECT_EQ(rt::clip(file[4]), "        SE GENERA COMPROBANTE NM");
}

TEST_F(Native, ByApplicationDateALineOfAnotherMonthKeepsItsMonth) {
  src.chq_por_fecha = true;
  // The cost centre is part of the line's key; without A and B the two pairs would merge into one
  // and could not have different dates.
  line("LQ", "5105", "DB", 100, "A");
  line("LQ", "2505", "CR", 100, "A");
  line("LQ", "5105", "DB", 100, "B");
  line("LQ", "2505", "CR", 100, "B");
  for (auto& [k, l] : lines)
    if (k.CCOSTO == "A")
      l.FECHACTABLE = rt::date(4, 2, 2026);
    else
      l.FECHACTABLE = rt::date(3, 5, 2025);  // the same month of another year
  ASSERT_TRUE(make()) << out.all();
  // The lines of A are dated in April, so they take month 04 and period 202604 although the
  // settlement is of March.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH WHERE CCOSTO = 'A' AND ANO = '2026' AND MES = '04' AND "
                  "PERIODO = '202604'"),
            2);
  // Only the month is compared: March of 2025 counts as the settlement's own month, and the lines
  // go to 2026.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH WHERE CCOSTO = 'B' AND ANO = '2026' AND MES = '03'"),
            2);
  EXPECT_EQ(count("SELECT NROASIENTOS FROM MCP"), 4);  // one header over both months
}

TEST_F(Native, ACounterVoucherHasNoPeriodKeyAndItsSidesExchanged) {
  posting::VoucherPolicy counter;
  counter.period_key = false;
  counter.lines_logged = false;
  counter.swap_sides = true;
  // Without lines no voucher is made and the result is false, which the caller has to tell from a
  // voucher made.
  EXPECT_FALSE(make(counter));
  EXPECT_FALSE(out.has_line("NO CREO REGISTROS"));  // only traced
  EXPECT_EQ(out.boxes.size(), 0u);                  // web mode: no box
  line("LQ", "5105", "DB", 300);
  line("LQ", "2505", "CR", 300);
  ASSERT_TRUE(make(counter)) << out.all();
  // The account 5105 came in as a debit and is stored as a credit, and PERIODO stays empty because
  // period_key is off.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH WHERE CUENTA = '5105' AND TIPO = 'CR' AND "
                  "(PERIODO IS NULL OR TRIM(PERIODO) = '')"),
            1);
}

// The rows form a chain: IPF gives an imputation its side and its policy POL, CUTP leads from that
// policy to transaction TR1 and subtype ST, and TRF gives TR1 its 10 days of credit and 30 days
// between instalments. Payables of the same third party and imputation share one invoice, each as
// one instalment.
TEST_F(Native, PayablesMakeInvoicesWithInstalmentsCountedFromThem) {
  voucher_type("LQ", 1);
  line("LQ", "5105", "DB", 100);
  line("LQ", "2505", "CR", 100);
  exec(
      "INSERT INTO IPF (COMPANIA, IMPUTACION, MODULO, DB_CR, CLASE, POLCONTABLE, IND_APLICA) "
      "VALUES ('CIA1', 'I1', 'Contabilidad', 'DB', 'A', 'POL', '2'), "
      "('CIA1', 'I2', 'Contabilidad', 'CR', 'A', 'POL', '1')");
  // The indexes listed here decide what an instalment keeps: SUBGRUPO and NIVEL are stored, while
  // the cost centre CC1, which is not listed, is left empty.
  exec(
      "INSERT INTO IPFR (COMPANIA, IMPUTACION, INDICE) VALUES ('CIA1', 'I1', 'SUBGRUPO'), "
      "('CIA1', 'I1', 'NIVEL')");
  exec(
      "INSERT INTO CUTP (COMPANIA, POLCONTABLE, TPASIENTO, SUBTIPO, TRANSACCION) VALUES "
      "('CIA1', 'POL', 'CXP', 'ST', 'TR1')");
  exec(
      "INSERT INTO TRF (COMPANIA, TRANSACCION, DIAS_CREDITO, DIAS_CUOTA) VALUES ('CIA1', 'TR1', "
      "10, 30)");
  // Values here are whole units, not cents as in the voucher's lines: 100 becomes an invoice value
  // of 100.
  const auto payable = [&](const std::string& nit, const std::string& imputation, int64_t v) {
    posting::Payable p;
    p.NIT = nit;
    p.IMPUTACION = imputation;
    p.VALOR = v;
    p.F_FACTURA = rt::date(3, 31, 2026);
    p.CCOSTO = "CC1";
    p.GRUPO = "G1";
    p.SUBGRUPO = "SG1";
    p.NIVEL = "N1";
    p.COMPROBANTE = "LQ";
    p.CPTORET = "RTF01X";
    payables.push_back(p);
  };
  payable("X", "I1", 100);
  payable("X", "I1", -30);
  payable("Z", "NOIPF", 999);  // no imputation: no invoice, and X goes on
  payable("X", "I2", 50);
  payable("Y", "I2", 40);
  ASSERT_TRUE(make()) << out.all();
  // One for X with I1, one for X with I2 and one for Y with I2; the two payables of X with I1 do
  // not make two invoices.
  EXPECT_EQ(count("SELECT COUNT(*) FROM FCT"), 3);
  db::Table<FCTRecord> fct;
  ASSERT_TRUE(first(fct, "SELECT * FROM FCT WHERE IDTERCERO = 'X' AND N_FACTURA = 'FCTP1'"));
  const std::string key = fct.CNSFCT.text();
  EXPECT_EQ(key.size(), 16u);
  // The date is split inside the key: year and month in front, the day in the last two places, and
  // eight characters between them.
  EXPECT_EQ(key.substr(0, 6) + key.substr(14), "20260320");
  // Its instalments take the imputation's side: 100 and 30, both debits.
  EXPECT_DOUBLE_EQ(fct.VR_FACTURA.value(), 130);
  EXPECT_DOUBLE_EQ(fct.VR_TOTAL.value(), 130);
  EXPECT_EQ(fct.F_FACTURA.value(), rt::date(3, 31, 2026));
  // The invoice's date of 31 March plus the 10 days of credit; the first instalment falls due on
  // that same day.
  EXPECT_EQ(fct.F_VENCE.value(), rt::date(4, 10, 2026));
  EXPECT_EQ(fct.DIAS_CREDITO.value(), 10);
  EXPECT_EQ(fct.DIAS_CUOTA.value(), 30);
  EXPECT_EQ(fct.TRANSACCION.text() + "|" + fct.SUBTIPO.text() + "|" + fct.TIPO.text() + "|" +
                fct.CLASE.text() + "|" + fct.ORIGEN.text() + "|" + fct.DESCRIPCION.text() + "|" +
                fct.IDAFILIADO.text() + "|" + fct.NOMINA.text() + "|" + fct.ANO_F.text() +
                fct.MES_F.text() + fct.DIA_F.text() + "|" + fct.PERIODO_CTBLE.text() + "|" +
                fct.EMPLEADO.text() + "|" + fct.GRUPO.text() + "|" + fct.MARCA1.text() +
                fct.CODIGO.text() + fct.MARCA2.text() + fct.MARCA3.text(),
            "TR1|ST|LQ|P|LQE|LQE E000001-20260315|CIA1202603-PE000001|0102|20260331|202603|"
            "E000001|G1|C0011C");
  db::Table<FCTIRecord> fcti;
  ASSERT_TRUE(first(fcti, "SELECT * FROM FCTI WHERE CNSFCT = '" + key + "' ORDER BY N_CUOTA"));
  EXPECT_EQ(fcti.N_CUOTA.value(), 1);
  EXPECT_EQ(fcti.DIAS.value(), 30);
  EXPECT_DOUBLE_EQ(fcti.VR_TOTAL.value(), 100);
  EXPECT_EQ(fcti.F_VENCE.value(), rt::date(4, 10, 2026));
  // The retention concept RTF01X is cut to its first four characters, and the voucher field holds
  // the invoice's own key.
  EXPECT_EQ(fcti.DB_CR.text() + "|" + fcti.CXP_CXC.text() + "|" + fcti.CPTORETEN.text() + "|" +
                fcti.GRUPO.text() + fcti.SUBGRUPO.text() + fcti.NIVEL.text() + "|" +
                fcti.CCOSTO.text() + "|" + fcti.MCPCNS.text() + "|" + fcti.PERIODO.text() + "|" +
                fcti.IMPUTACION.text() + "|" + fcti.IDTERCERO.text(),
            "DB|1|RTF0|G1SG1N1||" + key + "|202603|I1|X");
  ASSERT_TRUE(fcti.next());
  EXPECT_EQ(fcti.N_CUOTA.value(), 2);
  // The days grow with the instalment's number: 30 for the first, twice 30 for the second.
  EXPECT_EQ(fcti.DIAS.value(), 60);
  // The third invoice, X again under another imputation: one credit instalment of 50.
  ASSERT_TRUE(first(fct, "SELECT * FROM FCT WHERE IDTERCERO = 'X' AND N_FACTURA <> 'FCTP1'"));
  EXPECT_DOUBLE_EQ(fct.VR_FACTURA.value(), 50);
  EXPECT_EQ(count("SELECT COUNT(*) FROM FCTI WHERE CNSFCT = '" + fct.CNSFCT.text() + "'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM FCTI WHERE IMPUTACION = 'NOIPF'"), 0);
}

// The counterpart is looked up in DTS by the cost centre of src, not by that of the payable: CC1
// finds NIT9, and CC9 has no row and makes the whole call fail.
TEST_F(Native, PayablesByStructureTakeTheCounterpartOfTheCostCentre) {
  line("LQ", "5105", "DB", 100);
  line("LQ", "2505", "CR", 100);
  exec(
      "INSERT INTO IPF (COMPANIA, IMPUTACION, MODULO, DB_CR) VALUES ('CIA1', 'I1', "
      "'Contabilidad', 'CR')");
  posting::Payable p;
  p.NIT = "X";
  p.IMPUTACION = "I1";
  p.VALOR = 10;
  p.CCOSTO = "CC1";
  p.GRUPO = "G1";
  payables.push_back(p);
  src.tp_nativa = "x";  // by structure, every index kept
  src.indice_dts = "Ccosto";
  exec("INSERT INTO DTS (INDICE, CODIGO, TERCERO) VALUES ('Ccosto', 'CC1', 'NIT9')");
  ASSERT_TRUE(make()) << out.all();
  EXPECT_EQ(scalar("SELECT TERCERO_ESTR FROM FCT"), "NIT9");
  db::Table<FCTIRecord> fcti;
  ASSERT_TRUE(first(fcti, "SELECT * FROM FCTI"));
  // The cost centre is kept here although no index is listed for the imputation, unlike in the
  // test above.
  EXPECT_EQ(fcti.CCOSTO.text() + fcti.GRUPO.text(), "CC1G1");

  // Removes the first invoice, so that the count of zero at the end speaks of the second call
  // alone.
  exec("DELETE FROM FCTI");
  exec("DELETE FROM FCT");
  src.ccosto = "CC9";
  line("LQ", "5105", "DB", 100);
  line("LQ", "2505", "CR", 100);
  EXPECT_FALSE(make());
  EXPECT_TRUE(out.has_line(" NO ENCONTRO DTS PARA LOC:INDICEDTS Ccosto LQE:CCOSTO CC9"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM FCT"), 0);
}

}  // namespace
}  // namespace postingtest
