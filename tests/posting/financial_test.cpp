// The financial movement of a posted settlement: a payables invoice with its instalment, a
// bank movement with its two lines, or none, and what the header says of it.
#include <functional>

#include "platform/rt/text.h"
#include "posting/financial_fixture.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace postingtest {
namespace {

// E000001 earns 50,033 + 100,067 + 150,100 and pays 50,000 of its loan: net 250,200.
constexpr const char* kFirstLine =
    "UPDATE LQD SET VALOR = 50033.56 WHERE EMPLEADO = 'E000001' "
    "AND CONCEPTO = '0001'";

std::string cns(int n) {
  return std::to_string(n);
}

// Reads the stored row of settlement n into the global LQE. The record is cleared first so that
// nothing the posting left in memory can pass for a stored value. The assertion ends only this
// helper: after a failed read the calling test goes on with its own checks.
void header(int n) {
  LQE.clear();
  LQE.CNS = n;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
}

// The default road, with Daca:TpNativa not set by the test. The net is 50,033.56 + 100,067 +
// 150,100 - 50,000 = 250,200.56, so the expected 250,201 tells rounding from cutting off, which
// would give 250,200.
TEST_F(FinancialTest, AnInvoiceOfTheRoundedNetWithItsInstalment) {
  exec(kFirstLine);  // net 250,200.56
  const int first = company.first_settlement;
  ASSERT_TRUE(run_one(first)) << out.all();
  ASSERT_EQ(count("SELECT COUNT(*) FROM FCT"), 1);
  // The row is read by the key worked out from the fixed clock, so this also proves which key the
  // posting chose. On a miss the message shows the key that is really in the table.
  FCT.clear();
  FCT.CNSFCT = key();
  ASSERT_TRUE(FCT.get(FCT.FCTLLAVE)) << text("SELECT CNSFCT FROM FCT");
  EXPECT_EQ(FCT.COMPANIA.text(), "CIA1");
  EXPECT_EQ(FCT.CLASE.text(), "P");
  EXPECT_EQ(FCT.N_FACTURA.text(), "FCTP1");
  EXPECT_EQ(FCT.IDTERCERO.text(), "E000001");
  EXPECT_EQ(FCT.F_FACTURA.value(), rt::date(3, 15, 2026));
  EXPECT_EQ(FCT.F_VENCE.value(), rt::date(4, 14, 2026));  // 30 credit days of T30
  EXPECT_EQ(FCT.DIAS_CREDITO.value(), 30);
  EXPECT_EQ(FCT.DIAS_CUOTA.value(), 15);
  EXPECT_EQ(FCT.VR_FACTURA.value(), 250201);
  EXPECT_EQ(FCT.VR_TOTAL.value(), 250201);
  EXPECT_EQ(FCT.TRANSACCION.text() + "|" + FCT.TIPO.text() + "|" + FCT.SUBTIPO.text(),
            "T30|NOMINA|LIQ");
  EXPECT_EQ(FCT.ANO_F.text() + FCT.MES_F.text() + FCT.DIA_F.text(), "20260315");
  EXPECT_EQ(FCT.ANO.text() + FCT.MES.text() + "|" + FCT.PERIODO_CTBLE.text(), "202603|202603");
  EXPECT_EQ(FCT.MARCA1.text() + FCT.MARCA2.text() + FCT.MARCA3.text() + FCT.CODIGO.text(),
            "C1C001");
  EXPECT_EQ(FCT.ORIGEN.text() + "|" + FCT.TABLA.text() + "|" + FCT.CNSTABLA.text(),
            "LQE|LQE|" + cns(first));
  EXPECT_EQ(FCT.IDAFILIADO.text(), "CIA120260320260301-PE000001-20260315-1");
  EXPECT_EQ(FCT.EMPLEADO.text() + "|" + FCT.NOMINA.text(), "E000001|0101");
  EXPECT_EQ(FCT.USUARIO.text() + "|" + FCT.GRUPO.text(), "ANA|G1");
  // Only the structure road, Daca:TpNativa "E", fills this column; the last test of the file shows
  // it with a value.
  EXPECT_EQ(FCT.TERCERO_ESTR.text(), "");

  FCTI.clear();
  FCTI.CNSFCT = key();
  FCTI.N_CUOTA = 1;
  ASSERT_TRUE(FCTI.get(FCTI.FCTILLAVE));
  EXPECT_EQ(count("SELECT COUNT(*) FROM FCTI"), 1);
  EXPECT_EQ(FCTI.IDTERCERO.text(), "E000001");
  EXPECT_EQ(FCTI.DIAS.value(), 15);
  // The instalment falls due with the invoice. Its 15 days do not move the date: counted from 15
  // March they would give 30 March, while the 30 credit days give 14 April.
  EXPECT_EQ(FCTI.F_VENCE.value(), rt::date(4, 14, 2026));
  EXPECT_EQ(FCTI.IMPUTACION.text() + "|" + FCTI.DB_CR.text() + "|" + FCTI.CLASE.text(),
            "CXP01|CR|P");
  EXPECT_EQ(FCTI.VR_TOTAL.value(), 250201);
  EXPECT_EQ(FCTI.VR_PAGADO.value(), 0);
  // The imputation requires the cost centre only.
  EXPECT_EQ(FCTI.CCOSTO.text() + "|" + FCTI.DPTO.text() + "|" + FCTI.AREA.text(), "CC1||");
  EXPECT_EQ(FCTI.CXP_CXC.text(), "1");
  // The instalment points back to its invoice by the same key.
  EXPECT_EQ(FCTI.MCPCNS.text(), key());
  EXPECT_EQ(FCTI.PERIODO.text() + "|" + FCTI.N_FACTURA.text(), "202603|FCTP1");

  // The header is read again from the table, so the checks below see what was stored. State "2"
  // marks a posted settlement; a refused one keeps a blank state.
  header(first);
  EXPECT_EQ(LQE.ESTADO.text(), "2");
  EXPECT_EQ(LQE.DESTINOFINANCIERO.text(), "FCT");
  EXPECT_EQ(LQE.CNSFINANCIERO.text(), key());
  EXPECT_EQ(LQE.DOCUMENTO.text(), "FCTP1");
  EXPECT_EQ(LQE.ANO.text() + LQE.MES.text(), "202603");
  EXPECT_EQ(LQE.COMPANIA.text(), "CIA1");
  // The document kept in memory must agree with the header: the same kind and key as
  // DESTINOFINANCIERO and CNSFINANCIERO.
  const posting::FinancialDocument d = posting::financial_document();
  EXPECT_TRUE(d.made());
  EXPECT_EQ(d.kind + "|" + d.key, "FCT|" + key());
}

// With the bank road the same net of 250,200.56 becomes one movement instead of an invoice, and
// the header names MBC. The setting is given in lower case to show that case does not matter.
TEST_F(FinancialTest, ABankMovementWithADebitAndACreditLine) {
  variable("Daca:TpNativa", "g");  // as 'G'
  exec(kFirstLine);
  const int first = company.first_settlement;
  ASSERT_TRUE(run_one(first)) << out.all();
  EXPECT_EQ(count("SELECT COUNT(*) FROM FCT"), 0);
  ASSERT_EQ(count("SELECT COUNT(*) FROM MBC"), 1);
  MBC.clear();
  MBC.CNSMBC = key();
  ASSERT_TRUE(MBC.get(MBC.MBCLLAVE)) << text("SELECT CNSMBC FROM MBC");
  EXPECT_EQ(MBC.COMPANIA.text() + "|" + MBC.ANO.text() + MBC.MES.text() + MBC.DIA.text(),
            "CIA1|20260315");
  EXPECT_EQ(MBC.FECHA.value(), rt::date(3, 15, 2026));
  // The company's own account, found through payment form BANCO1. The refusal test below changes
  // FPF:CTA_BCO_C of that form and the posting then looks for the changed account.
  EXPECT_EQ(MBC.BANCO_C.text() + "|" + MBC.SUCURSAL_C.text() + "|" + MBC.CTA_BCO_C.text(),
            "07|001|123456");
  EXPECT_EQ(MBC.BANCO.text() + "|" + MBC.CTA_BCO.text(), "01|000001");  // the employee's
  // Day and month are written without leading zeros here, whereas the text of the two lines has
  // 15.03.2026 with them.
  EXPECT_EQ(MBC.DESCRIPCION.text(), "Liquidacion de Prestaciones sociales - 15/3/2026");
  EXPECT_EQ(MBC.EMPLEADO.text() + "|" + MBC.TIPO.text() + "|" + MBC.DSC_FORMAPAGO.text(),
            "E000001|CR|Transferencia");
  EXPECT_EQ(MBC.VALOR.value(), 250201);
  EXPECT_EQ(MBC.VALOR2.value(), 250201);
  EXPECT_EQ(MBC.MONEDA.text() + "|" + MBC.ORIGEN.text() + "|" + MBC.FORMAPAGO.text(),
            "COP|LQE|BANCO1");
  EXPECT_EQ(MBC.USUARIO.text() + "|" + MBC.GRUPO_USR.text(), "ANA|G1");
  EXPECT_EQ(MBC.MARCA1.text() + MBC.MARCA2.text() + MBC.MARCA3.text() + MBC.MARCA4.text(), "100N");
  EXPECT_EQ(MBC.NOMBRE.text(), "NOMBRE APELLIDO");
  // A bank movement keeps every index of the header.
  EXPECT_EQ(MBC.CCOSTO.text() + "|" + MBC.DPTO.text() + "|" + MBC.AREA.text(), "CC1|D1|A1");
  EXPECT_EQ(MBC.NOMINA.text() + "|" + MBC.DETALLE.text(), "0101|LQE20260320260301LQ-");

  // A table object of its own walks the lines in ITEM order, so the debit 0001 is compared before
  // the credit 0002. Each string starts with the movement's key, which ties both lines to the one
  // header.
  db::Table<MBCDRecord> lines;
  ASSERT_TRUE(lines.sql("SELECT * FROM MBCD ORDER BY ITEM"));
  std::vector<std::string> got;
  while (lines.next())
    got.push_back(lines.CNSMBC.text() + "|" + lines.ITEM.text() + "|" + lines.IMPUTACION.text() +
                  "|" + lines.DBCR.text() + "|" + rt::to_text(lines.VALOR.value()) + "|" +
                  lines.MARCA1.text() + lines.MARCA2.text() + lines.MARCA3.text() + "|" +
                  lines.CCOSTO.text() + "|" + lines.DESCRIPCION.text());
  const std::string tail = "|CC1|Liquidacion defintiva 15.03.2026";
  // The debit goes to the imputation CXP01 and the credit to 111005, the ledger account of the
  // bank account in BCT. Both carry the rounded 250,201, so the movement balances.
  EXPECT_EQ(got, (std::vector<std::string>{key() + "|0001|CXP01|DB|250201|11N" + tail,
                                           key() + "|0002|111005|CR|250201|1N" + tail}));
  header(first);
  EXPECT_EQ(LQE.DESTINOFINANCIERO.text() + "|" + LQE.CNSFINANCIERO.text(), "MBC|" + key());
  EXPECT_EQ(LQE.ANO.text() + LQE.MES.text(), "202603");
}

TEST_F(FinancialTest, RoadsWithoutADocumentLeaveTheirMark) {
  const int first = company.first_settlement;
  struct Case {
    const char* key;
    const char* value;
    const char* destino;  // LQE.DESTINOFINANCIERO and LQE.CNSFINANCIERO after the posting
    const char* cnsfin;
  };
  // Each row changes one variable. The first four leave the header's financial columns blank; only
  // the payments switch, tried on the bank road, leaves a mark: the destination MBC with "SIN MBC"
  // in place of a key.
  const Case cases[] = {
      {"Kllg:NativaMCH", "0", "", ""},
      {"LQE:CONTNIIF", "S", "", ""},
      {"LQE:CREARCHQT", "S", "", ""},
      {"Daca:TpNativa", "B", "", ""},
      {"Daca:PagosEFECTIVO", "N", "MBC", "SIN MBC"},
  };
  // One settlement is posted five times. Variables and header columns outlive a round, so each
  // round first puts back the neutral settings and an unposted header.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    variable("Kllg:NativaMCH", "1", "Numerica");
    for (const char* k : {"LQE:CONTNIIF", "LQE:CREARCHQT", "Daca:PagosEFECTIVO"}) variable(k, "N");
    // Only the Daca:PagosEFECTIVO row has the value "N", so this test picks the bank road for that
    // row alone. The case's own variable is set afterwards, which lets the "B" row override the
    // blank written here.
    variable("Daca:TpNativa", std::string(c.value) == "N" ? "G" : "");
    variable(c.key, c.value, std::string(c.key) == "Kllg:NativaMCH" ? "Numerica" : "Alfanumerica");
    // The period 1999-12 is a marker. If it is still there after the posting, the financial step
    // did not touch the header; the payments switch blanks it.
    exec(
        "UPDATE LQE SET ESTADO = ' ', DESTINOFINANCIERO = ' ', CNSFINANCIERO = ' ', "
        "ANO = '1999', MES = '12'");
    ASSERT_TRUE(run_one(first)) << out.all();
    header(first);
    EXPECT_EQ(LQE.DESTINOFINANCIERO.text(), c.destino);
    EXPECT_EQ(LQE.CNSFINANCIERO.text(), c.cnsfin);
    // Untouched by the roads that make nothing; the switch's road names no document.
    EXPECT_EQ(LQE.ANO.text() + LQE.MES.text(), *c.destino ? "" : "199912");
    EXPECT_FALSE(posting::financial_document().made());
  }
  // Checked once after the loop, which is enough because no round deletes documents: a row made by
  // any of the five would still be here.
  EXPECT_EQ(count("SELECT COUNT(*) FROM FCT") + count("SELECT COUNT(*) FROM MBC"), 0);
}

// The zero net of the second settlement makes nothing and names nothing, not the first's
// document: the run's last document belongs to another settlement.
TEST_F(FinancialTest, AZeroNetNamesNoDocumentOfAnotherSettlement) {
  const int first = company.first_settlement;
  // E000002 earns 50,067 + 100,133 + 150,200: a deduction of the same leaves nothing.
  exec("UPDATE LQD SET VALOR = 300400 WHERE EMPLEADO = 'E000002' AND CONCEPTO = '0900'");
  // Counts the documents made so far. Each round makes two, so the first round uses keys 0 and 1
  // and the second 2 and 3. The settlement with the zero net takes no key.
  int made = 0;
  for (const char* road : {"", "G"}) {
    SCOPED_TRACE(road);
    variable("Daca:TpNativa", road);
    exec("UPDATE LQE SET ESTADO = ' ', DESTINOFINANCIERO = ' ', CNSFINANCIERO = ' '");
    ASSERT_TRUE(run("Global")) << out.all();
    const bool bank = *road != 0;
    // Three settlements are posted but only two have something to pay. Each road fills its own
    // table, so the count is 2 in both rounds and not 4 in the second.
    EXPECT_EQ(count(bank ? "SELECT COUNT(*) FROM MBC" : "SELECT COUNT(*) FROM FCT"), 2);
    header(first);
    EXPECT_EQ(LQE.CNSFINANCIERO.text(), key(made));
    // The middle settlement is the one with the zero net. It is still posted, state "2", and
    // carries the road's marker instead of the key its neighbour received just before.
    header(first + 1);
    EXPECT_EQ(LQE.ESTADO.text(), "2");
    EXPECT_EQ(LQE.DESTINOFINANCIERO.text(), bank ? "MBC" : "FCT");
    EXPECT_EQ(LQE.CNSFINANCIERO.text(), bank ? "SIN MBC" : "SIN FCT");
    EXPECT_EQ(LQE.DOCUMENTO.text() + LQE.ANO.text() + LQE.MES.text(), "");
    EXPECT_FALSE(posting::financial_document().made());
    header(first + 2);
    EXPECT_EQ(LQE.CNSFINANCIERO.text(), key(made + 1));
    EXPECT_TRUE(
        out.has_line(bank ? " CREAR MBC SIN NETO CERO " : " FCT No Generado por Neto cero 0"))
        << out.all();
    made += 2;
  }
}

// The net is 300,200 - 400,000 = -99,800. Both roads refuse it while the net checks are on, each
// with its own message; LQE:CONTNIIF "F" lets it through on the invoice road but not on the bank
// road.
TEST_F(FinancialTest, ANegativeNetByItsRoadAndSetting) {
  const int first = company.first_settlement;
  // 300,200 earned, 400,000 deducted.
  exec("UPDATE LQD SET VALOR = 400000 WHERE EMPLEADO = 'E000001' AND CONCEPTO = '0900'");
  struct Case {
    const char* tp;
    const char* contniif;
    bool posted;
    const char* line;
  };
  // The posting case must stay last. The loop does not reset the settlement's state, and the two
  // refusals leave it blank for the next round, but a posted one would not be open any more.
  const Case cases[] = {
      {"", "N", false, " FCT No Generado por Negativo -99800"},
      {"G", "F", false, " CREAR MBC SIN NETO NEGATIVO "},
      {"", "F", true, ""},  // the net checks are off: an invoice of the negative net
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tp) + "/" + c.contniif);
    variable("Daca:TpNativa", c.tp);
    variable("LQE:CONTNIIF", c.contniif);
    out.lines.clear();
    EXPECT_EQ(run_one(first), c.posted) << out.all();
    if (*c.line) EXPECT_TRUE(out.has_line(c.line)) << out.all();
    EXPECT_EQ(state(first), c.posted ? "2" : "");
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM MBC"), 0);
  // The sign is kept in the invoice and in its instalment; the amount is not turned positive.
  EXPECT_EQ(number("SELECT VR_FACTURA FROM FCT"), -99800);
  EXPECT_EQ(number("SELECT VR_TOTAL FROM FCTI"), -99800);
}

// Each refusal rolls the settlement back whole: no document stays behind it, and a bank
// movement is never left without its credit line.
TEST_F(FinancialTest, ARefusedMovementLeavesNothing) {
  const int first = company.first_settlement;
  struct Case {
    const char* name;
    std::function<void()> setup;
    std::string line;
  };
  // Makes a setup step that sets one variable. The inner lambda copies the two pointers, not the
  // text, so the arguments must outlive the loop below; string literals do.
  auto var = [this](const char* k, const char* v) { return [=] { variable(k, v); }; };
  // The bank cases break one link each of a chain: the payment form variable, its FPF row, the BCT
  // row of the form's account, and that row's ledger account. A case must leave the earlier links
  // whole, or an earlier message would come out instead.
  const Case cases[] = {
      {"sin imputacion", var("Daca:Imputacion", " "),
       " Daca:Imputacion No definida en Variables de Usuario"},
      {"imputacion sin IPF", var("Daca:Imputacion", "CXP99"),
       " Para la compañia CIA1 La imputacion CXP99 No definida en la Tabla IPF , Revise"},
      {"sin forma bancaria",
       [&] {
         variable("Daca:TpNativa", "G");
         variable("Daca:FormaPagoEFECTIVO", " ");
       },
       " Daca:FormaPagoEFECTIVO No definida en Variables de Usuario Proceso No generado"},
      {"forma sin FPF",
       [&] {
         variable("Daca:TpNativa", "G");
         variable("Daca:FormaPagoEFECTIVO", "BANCO9");
       },
       " Para la compañia CIA1 La Forma de Pago BANCO9 No definida en la Tabla FPF , Revise"},
      {"cuenta sin BCT",
       [&] {
         variable("Daca:TpNativa", "G");
         exec("UPDATE FPF SET CTA_BCO_C = '999' WHERE FORMAPAGO = 'BANCO1'");
       },
       " Para la compañia CIA1 Banco 07 Sucursal 001 Cuenta 999 No definida en la Tabla BCT o "
       "FPF , Revise"},
      {"cuenta contable en blanco",
       [&] {
         variable("Daca:TpNativa", "G");
         exec("UPDATE BCT SET COD_CONTABLE = ' '");
       },
       " Para la compañia CIA1 La cuenta Contable BCT:COD_CONTABLE  No existe , esta mal definida "
       "en la Tabla BCT , Revise  FPF:BANCO_C 07 FFD:SUCURSAL_C 001 FPF:CTA_BCO_C 123456"},
      {"linea MBCD que no entra",
       [&] {
         variable("Daca:TpNativa", "G");
         // The credit line's key is taken already.
         exec("INSERT INTO MBCD (CNSMBC, ITEM, VALOR) VALUES ('" + key(50) + "', '0002', 1)");
         rt::fix_clock(clock + 50 + 1);
       },
       "ERROR AL CREAR MIVIMIENTO BANCARIO (MBCD) "},
      {"tercero de estructura sin DTS", var("Daca:TpNativa", "E"),
       " NO ENCONTRO DTS PARA LOC:INDICEDTS Ccosto LQE:CCOSTO CC1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts back whatever an earlier case changed, so each refusal has only its own cause.
    variable("Daca:Imputacion", "CXP01");
    variable("Daca:TpNativa", "");
    variable("Daca:FormaPagoEFECTIVO", "BANCO1");
    exec("UPDATE FPF SET CTA_BCO_C = '123456' WHERE FORMAPAGO = 'BANCO1'");
    exec("UPDATE BCT SET COD_CONTABLE = '111005'");
    c.setup();
    out.lines.clear();
    EXPECT_FALSE(run_one(first));
    EXPECT_TRUE(out.has_line(c.line)) << out.all();
    EXPECT_EQ(state(first), "");
    // MBCD is left out of this sum because one case plants a row there itself, and that row stays.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FCT") + count("SELECT COUNT(*) FROM FCTI") +
                  count("SELECT COUNT(*) FROM MBC"),
              0);
    // The accounting lines of the settlement are undone too, not just its financial rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MCN"), 0);
    EXPECT_EQ(text("SELECT CNSFINANCIERO FROM LQE WHERE CNS = " + cns(first)), "");
  }
}

TEST_F(FinancialTest, TheStructureCounterpartAndAKeyTakenAlready) {
  // This road looks up the third party in DTS by the index Ccosto and the header's cost centre
  // CC1. Without the row inserted here the posting is refused, as the last case of the test above
  // shows.
  variable("Daca:TpNativa", "E");
  exec(
      "INSERT INTO DTS (INDICE, CODIGO, DESCRIPCION, TERCERO) VALUES "
      "('Ccosto', 'CC1', 'Centro 1', 'T900')");
  // Another process made an invoice in the same hundredth: the next stamp's key is used.
  exec("INSERT INTO FCT (CNSFCT, COMPANIA) VALUES ('" + key() + "', 'OTRA')");
  ASSERT_TRUE(run_one(company.first_settlement)) << out.all();
  // The planted invoice holds key(0), so the new one must be found under key(1), and the header
  // must name that key and not the one tried first.
  EXPECT_EQ(text("SELECT TERCERO_ESTR FROM FCT WHERE CNSFCT = '" + key(1) + "'"), "T900");
  EXPECT_EQ(text("SELECT CNSFINANCIERO FROM LQE WHERE CNS = " + cns(company.first_settlement)),
            key(1));
}

}  // namespace
}  // namespace postingtest
