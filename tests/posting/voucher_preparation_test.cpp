// The voucher preparation: the texts through their accounts' relations into voucher lines and
// payables, the indices an account keeps, the balance of the lines in cents, the account and
// index checks, and where the voucher goes.
#include "posting/voucher_preparation.h"
#include "posting/voucher_fixture.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace postingtest {
namespace {

using Prep = VoucherTest;

// Returns the first line, in key order, with this account and side, or null when there is none.
// Lines of one account can also differ in their indices, so use it where an account has one line
// per side. The pointer leads into p.lines and lasts no longer than p.
const posting::VoucherLine* line_of(const posting::Preparation& p, const std::string& cuenta,
                                    const std::string& tipo) {
  for (const auto& [k, l] : p.lines)
    if (k.CUENTA == cuenta && k.TIPO == tipo) return &l;
  return nullptr;
}

TEST_F(Prep, TextsGoToTheVoucherLinesOrThePayablesByTheirAccountsRelations) {
  account("5105");  // no relation: a voucher line
  account("2505");  // payables only
  account("2370");  // accounting and payables
  account("2380");  // a relation of this voucher type only
  account("2390");  // a relation of another voucher type only
  account("1105");  // a relation to another module
  relation("2505", "CXP", "", "IMP1");
  relation("2370", "Contabilidad");
  relation("2370", "CXC");
  relation("2380", "Contabilidad", "%LQ");
  relation("2390", "Contabilidad", "%NM");
  relation("1105", "Tesoreria");
  text("5105", "D", 1000);
  text("2505", "C", 400);
  text("2370", "C", 300);
  text("2380", "C", 200);
  text("2390", "C", 100);
  text("1105", "C", 50);
  posting::Preparation p;
  // An unbalanced set still returns true: the preparation makes the lines and adds up both sides,
  // and the refusal comes later, in procesamcn.
  ASSERT_TRUE(posting::pasarmch(run, ctx, accounts, p)) << out.all();
  // The preparation uses up the texts, so running it again needs new ones.
  EXPECT_TRUE(run.MCPTXT.empty());
  std::vector<std::string> lines;
  for (const auto& [k, l] : p.lines) lines.push_back(k.CUENTA + " " + k.TIPO);
  // 2505 is missing because its one relation leads to the payables, 2390 because %NM does not
  // match type LQ, and 1105 because its module takes no part here. The 2370 text appears both here
  // and among the payables, once for each relation.
  EXPECT_EQ(lines, (std::vector<std::string>{"2370 CR", "2380 CR", "5105 DB"}));
  ASSERT_EQ(run.QFCT.size(), 2u);
  EXPECT_EQ(run.QFCT[0].IMPUTACION, "2370");  // no imputation: the account
  EXPECT_EQ(run.QFCT[0].VALOR, 300);
  EXPECT_EQ(run.QFCT[1].IMPUTACION, "IMP1");
  EXPECT_EQ(run.QFCT[1].NIT, "T1");
  EXPECT_EQ(run.QFCT[1].TP_IMPT, "6");
  EXPECT_EQ(run.QFCT[1].F_FACTURA, rt::date(3, 31, 2026));
  // The balance is that of the lines made: 1000 against 500.
  EXPECT_EQ(p.debit, 100000);
  EXPECT_EQ(p.credit, 50000);
}

// The comparison is case-sensitive, so "db" falls to the credit side, as does an empty sign.
// Trailing blanks are ignored: "DB  " is still a debit.
TEST_F(Prep, SidesAreDebitOnlyForTheirDebitCodes) {
  account("5105");
  const char* debit[] = {"D", "DB", "+", "1", "DB  "};
  const char* credit[] = {"db", "C", "CR", "-", ""};
  for (const char* t : debit) EXPECT_EQ(posting::side_of(t), "DB") << t;
  for (const char* t : credit) EXPECT_EQ(posting::side_of(t), "CR") << t;
}

TEST_F(Prep, AnAccountKeepsOnlyTheIndicesItRequires) {
  account("5105", {"CCOSTO", "TERCERO"});
  account("5110");                // no index rows: none kept
  account("5115", {"SubGrupo"});  // SUBGRUPO also keeps Grupo
  // The keys are built by hand because text() cannot set location, group, subgroup, project or
  // level. Each account gets the same full set of indices, so whatever is blank afterwards was
  // dropped by the preparation.
  for (const char* c : {"5105", "5110", "5115"}) {
    posting::McptxtKey k;
    // Lower case on purpose, as is the third party below: the line keys must come out as LQ and
    // T1.
    k.COMPROBANTE = "lq";
    k.CUENTA = c;
    k.UBICACION = "U1";
    k.IDTERCERO = "t1";
    k.CCOSTO = "CC1";
    k.GRUPO = "G1";
    k.SUBGRUPO = "SG1";
    k.PROYECTO = "P1";
    k.TIPO = "D";
    posting::McptxtEntry e;
    e.VALOR = 10;
    e.NIVEL = "N1";
    run.MCPTXT.merge(k, e);
  }
  posting::Preparation p;
  ASSERT_TRUE(posting::pasarmch(run, ctx, accounts, p)) << out.all();
  ASSERT_EQ(p.lines.size(), 3u);
  // The walk below relies on the lines coming in account order: 5105, 5110, 5115.
  auto it = p.lines.begin();
  EXPECT_EQ(it->first.COMPROBANTE, "LQ");  // keys trimmed and upper-cased
  EXPECT_EQ(it->first.CCOSTO, "CC1");
  EXPECT_EQ(it->first.IDTERCERO, "T1");
  // Joining the parts lets one comparison show that every index not required is blank.
  EXPECT_EQ(it->first.UBICACION + it->first.GRUPO + it->first.SUBGRUPO + it->first.PROYECTO +
                it->second.NIVEL,
            "");
  // The required index names are joined without a separator.
  EXPECT_EQ(it->second.INDICES, "CCOSTOTERCERO");
  ++it;
  EXPECT_EQ(it->first.CCOSTO + it->first.IDTERCERO + it->first.UBICACION + it->second.NIVEL, "");
  ++it;
  EXPECT_EQ(it->first.GRUPO, "G1");
  EXPECT_EQ(it->first.SUBGRUPO, "SG1");
  EXPECT_EQ(it->first.CCOSTO, "");
}

TEST_F(Prep, TextsOfOneLineAreSummedAndTheLineTakesTheAccountsWithholding) {
  account("2365");
  exec("UPDATE CUE SET IND_RETENCION = 1, CPTORETEN = 'RF01' WHERE CUENTA = '2365'");
  account("5105", {"CCOSTO"});
  // text() returns the entry itself, so a field can still be set after the merge. This XX must
  // lose to the account's own RF01.
  text("2365", "C", 100.10).CPTORETEN = "XX";
  text("5105", "D", 60.05, "CC1", "T1");
  text("5105", "D", 40.05, "CC1", "T2").DETALLEMCH = "otra";  // the third party is not kept
  posting::Preparation p;
  ASSERT_TRUE(posting::pasarmch(run, ctx, accounts, p)) << out.all();
  const posting::VoucherLine* debit = line_of(p, "5105", "DB");
  ASSERT_NE(debit, nullptr);
  // 60.05 + 40.05 = 100.10, held as 10010 cents. The texts differ in third party alone, which 5105
  // does not require, so both fall on one line.
  EXPECT_EQ(debit->VALOR, 10010);
  EXPECT_EQ(debit->DETALLE, "Liquidacion 5105");  // the first text's
  EXPECT_EQ(debit->CPTORETEN, "");
  EXPECT_EQ(line_of(p, "2365", "CR")->CPTORETEN, "RF01");
  EXPECT_EQ(p.debit, p.credit);
}

TEST_F(Prep, PayablesOfOneImputationAndCounterpartShareAnEntryInWholeUnits) {
  account("2505");
  relation("2505", "CXP", "", "IMP1");
  text("2505", "C", 500, "CC1");
  text("2505", "D", 700, "CC2");  // another text, the same payable
  text("2505", "D", 1234.56, "CC1", "T2");
  posting::Preparation p;
  ASSERT_TRUE(posting::pasarmch(run, ctx, accounts, p)) << out.all();
  ASSERT_EQ(run.QFCT.size(), 2u);
  // Credits add and debits subtract: 500 - 700 = -200. The cost centres CC1 and CC2 do not split
  // the payable, while the third party T2 below gets an entry of its own.
  EXPECT_EQ(run.QFCT[0].VALOR, -200);
  EXPECT_EQ(run.QFCT[0].DBCR, "DB");  // turned over with the sign
  // -1234.56 goes to the nearest whole unit, -1235.
  EXPECT_EQ(run.QFCT[1].VALOR, -1235);
  EXPECT_EQ(run.QFCT[1].DBCR, "DB");
  EXPECT_TRUE(p.lines.empty());
}

// PROCESAMCN's refusals run through the posting's voucher step.
class Refusal : public VoucherTest {
 protected:
  // Runs the voucher step for a known employee and gives its verdict, false for a refusal. The
  // record is global, so it is cleared first to keep another test's values out; the employee's
  // code turns up in the log of the run without texts.
  bool voucher() {
    LQE.clear();
    LQE.EMPLEADO = "E000001";
    return posting::procesamcn(run, accounts);
  }
};

TEST_F(Refusal, TheBalanceIsCheckedInCentsOnTheLinesMade) {
  account("5105");
  account("2505");
  // As doubles, 0.1 + 0.2 is not exactly 0.3, so comparing sums of doubles would refuse the first
  // case. In cents it is 10 + 20 = 30.
  struct Case {
    std::vector<double> debits, credits;
    bool balanced;
    const char* line;
  } cases[] = {
      {{0.1, 0.2}, {0.3}, true, ""},
      {{100.00}, {100.01}, false, "Debitos 100 Creditos 100.01"},
  };
  for (const Case& c : cases) {
    // The cases share one run, so texts, output and written lines of the case before must go, or
    // they would count in the next.
    run.MCPTXT.clear();
    out.lines.clear();
    exec("DELETE FROM MCH");
    int n = 0;
    // A new cost centre each time gives every amount a key of its own, so the preparation has to
    // do the adding.
    for (double d : c.debits) text("5105", "D", d, "CC" + std::to_string(++n));
    for (double d : c.credits) text("2505", "C", d, "CC" + std::to_string(++n));
    EXPECT_EQ(voucher(), c.balanced) << out.all();
    if (c.balanced) continue;
    EXPECT_TRUE(out.has_line(std::string(" Exportacion con diferencia entre debitos y Cretidos, ") +
                             c.line))
        << out.all();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MCH"), 0);
  }
}

TEST_F(Refusal, ADoubledRelationUnbalancesTheVoucherInsteadOfDoublingALine) {
  account("5105");
  account("2505");
  relation("5105", "Contabilidad", "%LQ");
  relation("5105", "Contabilidad", "");
  text("5105", "D", 100);
  text("2505", "C", 100);
  // Both relations apply to type LQ, one by its pattern and one by having none, so the text of 100
  // is taken twice: 200 against 100.
  EXPECT_FALSE(voucher());
  EXPECT_TRUE(out.has_line("Debitos 200 Creditos 100")) << out.all();
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH"), 0);
}

TEST_F(Refusal, TheChecksLogEveryFailingLineAndTheRefusalNamesWhatFailed) {
  // A filter left in the globals, which must not leak into the refusal's text, as checked at the
  // end.
  GLO.FILTRADO = "EMP.EMPLEADO = 'X'";
  account("5105", {"Ccosto", "Proyecto"});
  account("9999", {}, false);  // not in the book
  // The blank cost centre fails one required index, and the project, which text() never sets,
  // fails the other. The amounts balance, so the refusal can come from the checks alone.
  text("5105", "D", 100, "");
  text("9999", "C", 100);
  EXPECT_FALSE(voucher());
  EXPECT_TRUE(out.has_line("PARA LA CUENTA 5105 NO CARGO EL INDICE CCOSTO - REVISE"));
  EXPECT_TRUE(out.has_line("PARA LA CUENTA 5105 NO CARGO EL INDICE PROYECTO - REVISE"));
  EXPECT_TRUE(
      out.has_line(" CUENTA 9999 LIBRO LN               NO EXISTENTE EN PLAN DE CUENTA - "
                   "REVISE"));
  EXPECT_TRUE(
      out.has_line(" Exportacion No Generada CUENTA 5105 INDICES VACIOS CCOSTO,PROYECTO; "
                   "CUE.COMPANIA = 'CIA1' AND CUE.CUENTA = '9999' AND CUE.LIBRO = 'LN' "
                   "NO EXISTE"))
      << out.all();
  EXPECT_FALSE(out.has_line("EMP.EMPLEADO"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH"), 0);
}

TEST_F(Refusal, TheAccountsOfADivisionAreThoseOfItsBook) {
  GLO.TRCINDICECIA = "Division";
  // Lower case here against DIV1 in the table: the lookup still finds the division's book.
  run.doc.DIVISION = "div1";
  account("5105");  // in the company's book only
  exec("INSERT INTO CUE (COMPANIA, CUENTA, LIBRO) VALUES ('DIV1', '2505', 'LN')");
  account("2505", {}, false);
  text("5105", "D", 100);
  text("2505", "C", 100);
  EXPECT_FALSE(voucher());
  EXPECT_TRUE(out.has_line(" CUENTA 5105 LIBRO LN"));
  EXPECT_FALSE(out.has_line(" CUENTA 2505 LIBRO LN"));
}

TEST_F(Refusal, WithoutTheNativeSwitchNothingHappensAndStoredProcedureSettingsGoThere) {
  account("5105");
  account("2505");
  run.settings.NativaMCH = 0;
  text("5105", "D", 100);
  text("2505", "C", 50);  // unbalanced, but nothing looks
  EXPECT_TRUE(voucher());
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH"), 0);
  EXPECT_TRUE(out.lines.empty());

  struct Sp : RecordingSteps {
    bool stored_procedure(posting::Run&) override {
      ++calls;
      return true;
    }
    int calls = 0;
  } sp;
  // A run is tied to its steps when it is built, so counting the calls takes a second run. text()
  // fills the fixture's run, hence the copy of its texts below.
  posting::Run r(out, det, sp);
  r.settings.NativaMCH = 1;
  r.settings.CONTNIIF = "f";
  r.book = kBook;
  // Drops the unbalanced texts of the first half before the balanced pair is entered.
  run.MCPTXT.clear();
  text("5105", "D", 100);
  text("2505", "C", 100);
  r.MCPTXT = run.MCPTXT;
  LQE.clear();
  EXPECT_TRUE(posting::procesamcn(r, accounts)) << out.all();
  EXPECT_EQ(sp.calls, 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH"), 0);
}

TEST_F(Refusal, NoTextAtAllIsLoggedAndTheNativeVoucherRefusesIt) {
  EXPECT_FALSE(voucher());
  EXPECT_TRUE(out.has_line(" NO EXISTE MOVIMIENTO CONTABLE A VALIDAR -  POR FAVOR REVISE "));
  EXPECT_TRUE(
      out.has_line(" LA LIQUIDACION DEL EMPLEADO E000001 NO CREO REGISTROS DE MCH EN LA "
                   "COLA REVISE 0 REVISE"));
}

}  // namespace
}  // namespace postingtest
