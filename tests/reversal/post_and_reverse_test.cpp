// A settlement posted by the posting run and then reversed: every side table is as it was
// before the posting, row for row, and the counter-entries and counter-voucher cancel the
// posting's to the cent. The settlement has a loan with instalments, an allowance, savings,
// cost-centre historics, several accounting definitions per concept, a negative line and a
// line of another retirement date that the posting left out.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/scalar.h"
#include "platform/rt/text.h"
#include "posting/posting_steps.h"
#include "reversal/undo_steps.h"
#include "reversal_fixture.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/lqemov.h"
#include "shared/row_journal.h"
#include "side_tables.h"
#include "suite/siblings/database_procedures.h"
#include "suite/tables.h"
#include "support/table_rows.h"

namespace revtest {
namespace {

using reversaltest::differences;
using reversaltest::snapshot;
using reversaltest::Snapshot;

class Lines : public run::Log {
 public:
  void line(std::string_view t) override { text += std::string(t) + "\n"; }
  std::string text;
};

// What the posting and the reversal are expected to change, besides the side tables: the
// header, the accounting lines and vouchers (compared on their own), the journal, the
// numbering, the procedure's closings, the files and the settings the runs read (a setting
// read for the first time is added with its default).
const std::set<std::string> kOwn = {"LQE",  "MCN", "MCP", "MCH",  "LQEMOV", "CNS",
                                    "PCID", "RRU", "DET", "ZLOG", "VSV"};

class PostAndReverse : public ReversalTest {
 protected:
  void SetUp() override {
    ReversalTest::SetUp();
    if (IsSkipped()) return;
    reversal::set_steps_factory(nullptr);
    variable("Kllg:NativaMCH", "1", "Numerica");
    variable("DACA:CONTABILIZA", "S");
    for (const char* account : {"510506", "2505", "1365", "510510"})
      exec(std::string("INSERT INTO CUE (COMPANIA, CUENTA, LIBRO, IND_RETENCION, CPTORETEN) "
                       "VALUES ('") +
           fixture::kCompany + "', '" + account + "', 'LN', 0, ' ')");
    exec("INSERT INTO PUC (CUENTA, DESCRIPCION, CNSPUC) VALUES ('510510', 'Primas', '510510')");
    // The settlement's net becomes a payables invoice (the fixture's imputation and terms).
    const int cns = settlement(1);
    const LQERecord h = header(cns);
    // Loan instalments: the line's 50,000 completes the first and pays into the second.
    for (int q = 1; q <= 2; ++q) {
      db::Table<LIBRecord> lib;
      lib.EMPLEADO = "E000001";
      lib.N_PRESTAMO = "PE000001";
      lib.CUOTA_P = q;
      lib.F_CUOTA = h.F_RETIRO.value();
      lib.VALOR_CUOTA = 40000;
      lib.VALOR_PAGADO = q == 1 ? 10000 : 0;
      ASSERT_TRUE(lib.add()) << lib.driver_error();
    }
    exec("INSERT INTO CMP (CLASE_PRE, DESCRIPCION) VALUES ('01', 'Libre inversion')");
    exec("INSERT INTO AXT (TP_AUXILIO, DESCRIPCION) VALUES ('01', 'Educacion')");
    // An allowance line (raised to its amount, 300,000) and a savings line (closed).
    add_concept("0050", "1", "N", {{"510510", "D"}, {"2505", "C"}});
    exec(
        "INSERT INTO CVR (CONCEPTO, VARIABLE, VALOR, TIPO_CARGA) VALUES ('0050', "
        "'Daca:ModuAXE', 'A', ' ')");
    line(cns, "0050", 250000, "AE000001", h.F_RETIRO.value());
    add_concept("0060", "2", "S", {{"2505", "D"}, {"1365", "C"}});
    exec("UPDATE VSY SET CDG_AHORRO = 'AH'");
    exec(
        "INSERT INTO AHE (N_AHORRO, EMPLEADO, ACUMULADO, CDG_AHORRO) VALUES ('SE000001', "
        "'E000001', 400000, 'AH')");
    line(cns, "0060", 400000, "SE000001", h.F_RETIRO.value());
    // Two more definitions of an earning, a negative line, and a line of another date.
    for (const auto& [account, tipo] :
         std::vector<std::pair<std::string, std::string>>{{"510510", "D"}, {"2505", "C"}})
      definition("0002", account, tipo);
    add_concept("0070", "1", "N", {{"510506", "D"}, {"2505", "C"}});
    line(cns, "0070", -100.5, "", h.F_RETIRO.value());
    line(cns, "0001", 999, "", h.F_RETIRO.value() - 1);
  }

  static void add_concept(const std::string& code, const std::string& tipo,
                          const std::string& savings,
                          const std::vector<std::pair<std::string, std::string>>& definitions) {
    db::Table<CPTRecord> c;
    c.CONCEPTO = code;
    c.DESCRIPCION = "Concepto " + code;
    c.TIPO = tipo;
    c.POL_DEF = "LDF01";
    c.MOD_PREST = "N";
    c.MOD_AHORRO = savings;
    ASSERT_TRUE(c.add()) << c.driver_error();
    for (const auto& [account, nature] : definitions) definition(code, account, nature);
  }
  static void definition(const std::string& code, const std::string& account,
                         const std::string& nature) {
    db::Table<CCURecord> d;
    d.TP_FTE = "L";
    d.IDF_PRV = "L";
    d.CONCEPTO = code;
    d.COMPROBANTE = fixture::kVoucherType;
    d.CUENTA = account;
    d.TIPO = nature;
    d.IND_TERCERO = "E";
    ASSERT_TRUE(d.add()) << d.driver_error();
  }
  static void line(int cns, const std::string& code, double value, const std::string& number,
                   rt::Date retiro) {
    db::Table<LQDRecord> l;
    l.CNS_LQE = cns;
    l.EMPLEADO = "E000001";
    l.F_RETIRO = retiro;
    l.CONCEPTO = code;
    l.VALOR = value;
    l.N_PRESTAMO = number;
    l.TIPO_NOM = fixture::kPayrollType;
    l.CLASE_NOM = fixture::kPayrollClass;
    l.CCOSTO = "CC1";
    ASSERT_TRUE(l.add()) << l.driver_error();
  }

  // The settlement posted by the posting run with its own steps (a Global scope posts every
  // pending one).
  void post_real(int cns, const char* scope = "Particular") {
    std::unique_ptr<posting::Steps> steps = posting::make_steps();
    LQE.clear();
    LQE.CNS = cns;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    GLO.TIPO_LIQ = scope;
    // The run reads the general parameters anew.
    VSY.clear();
    Lines log;
    {
      run::Context ctx(posting::kProcess, run::Mode::Web, log);
      ASSERT_TRUE(posting::run_posting(ctx, nullptr, *steps)) << log.text;
    }
    ASSERT_EQ(state(cns), "2") << log.text;
    LQE.clear();
  }

  static std::vector<std::string> rows(const std::string& table, const std::string& where) {
    return dbtest::table_rows(table, where);
  }
  // The signed sum (debits less credits, in cents) of the accounting lines per account.
  static std::map<std::string, long long> balance(const std::string& where) {
    db::Table<MCNRecord> m;
    EXPECT_TRUE(m.sql("SELECT * FROM MCN WHERE " + where));
    std::map<std::string, long long> out;
    while (m.next())
      out[rt::trim(m.COD_CONTABLE.text())] +=
          (rt::trim(m.TIPO.text()) == "DB" ? 1 : -1) * std::llround(m.VALOR.value() * 100);
    return out;
  }
};

TEST_F(PostAndReverse, NativePostingAndItsReversalLeaveTheSideTablesAsTheyWere) {
  const int cns = settlement(1);
  const Snapshot before = snapshot(kOwn);
  post_real(cns);
  const std::string doc = value("SELECT LLAVE FROM LQEMOV WHERE TABLA = 'DOCTO_REF' AND CNSLQE = " +
                                std::to_string(cns));
  const int posted = count("SELECT COUNT(*) FROM MCN WHERE CNSLQE = " + std::to_string(cns));
  ASSERT_GT(posted, 0);
  ASSERT_EQ(count("SELECT COUNT(*) FROM MCP"), 1);
  // What the posting changed outside the settlement, for the reversal to take back.
  EXPECT_EQ(value("SELECT ACUMULADO FROM AXE WHERE N_AUXILIO = 'AE000001'"), "300000");
  EXPECT_EQ(value("SELECT ACUMULADO FROM AHE WHERE N_AHORRO = 'SE000001'"), "0");
  EXPECT_EQ(value("SELECT ACUM_PAG FROM MSP WHERE N_PRESTAMO = 'PE000001'"), "250000");
  EXPECT_EQ(count("SELECT COUNT(*) FROM LIB WHERE VALOR_PAGADO = VALOR_CUOTA"), 1);
  EXPECT_GT(count("SELECT COUNT(*) FROM HCC"), 0);
  EXPECT_GT(count("SELECT COUNT(*) FROM HCM"), 0);
  EXPECT_GT(count("SELECT COUNT(*) FROM ACU"), 0);

  // The definitions change after the posting: the counter-entries follow what was posted.
  exec("DELETE FROM CCU WHERE CONCEPTO = '0002' AND CUENTA = '510510'");
  definition("0001", "1365", "D");
  const Web w = reverse(cns);
  ASSERT_EQ(state(cns), "") << w.all();
  Snapshot after = snapshot(kOwn);
  after.erase("CCU");
  Snapshot then = before;
  then.erase("CCU");
  EXPECT_EQ(differences(then, after), "") << w.all();
  // Nothing of the posting's journal is left for a later reversal to play again.
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE CNSLQE = " + std::to_string(cns)), 0)
      << value("SELECT MIN(PROCESO) FROM LQEMOV WHERE CNSLQE = " + std::to_string(cns)) << " "
      << value("SELECT MIN(TABLA) FROM LQEMOV WHERE CNSLQE = " + std::to_string(cns)) << " "
      << value("SELECT MAX(TABLA) FROM LQEMOV WHERE CNSLQE = " + std::to_string(cns)) << " "
      << value("SELECT MIN(CLASE) FROM LQEMOV WHERE CNSLQE = " + std::to_string(cns));

  // One counter-entry for each posted accounting line, the same but for its side; the
  // negative line's, posted with the sides exchanged, is reversed too.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE VALOR = 100.5 AND TIPO = 'DB'"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE VALOR = 100.5 AND TIPO = 'CR'"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE CNSLQE = " + std::to_string(cns)), 2 * posted);
  const std::string mine = "CNSLQE = " + std::to_string(cns);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE " + mine + " AND DOCTO_REF <> '" + doc +
                  "' AND DOCTO_REF LIKE 'DP%'"),
            posted);
  for (const auto& [account, cents] : balance(mine)) EXPECT_EQ(cents, 0) << account;
  // The line of another retirement date was not posted and is not counter-posted.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE " + mine + " AND VALOR = 999"), 0);

  // The counter-voucher: a native voucher whose totals are the posting's, sides exchanged.
  ASSERT_EQ(count("SELECT COUNT(*) FROM MCP"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP WHERE ORIGEN = 'DEFINIT' AND DETALLE LIKE 'DACDLQE%'"),
            1);
  EXPECT_EQ(value("SELECT TOTALDEBITO FROM MCP WHERE DETALLE LIKE 'DACD%'"),
            value("SELECT TOTALCREDITO FROM MCP WHERE DETALLE NOT LIKE 'DACD%'"));
  EXPECT_EQ(value("SELECT TOTALCREDITO FROM MCP WHERE DETALLE LIKE 'DACD%'"),
            value("SELECT TOTALDEBITO FROM MCP WHERE DETALLE NOT LIKE 'DACD%'"));
  db::Table<MCHRecord> lines;
  ASSERT_TRUE(lines.sql("SELECT * FROM MCH"));
  std::map<std::string, long long> by_account;
  while (lines.next())
    by_account[rt::trim(lines.CUENTA.text())] +=
        (rt::trim(lines.TIPO.text()) == "DB" ? 1 : -1) * std::llround(lines.VALOR.value() * 100);
  for (const auto& [account, cents] : by_account) EXPECT_EQ(cents, 0) << account;
  // Its lines carry no period key.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH WHERE MCPCNS IN (SELECT MCPCNS FROM MCP WHERE "
                  "DETALLE LIKE 'DACD%') AND PERIODO <> ' '"),
            0);
}

}  // namespace
}  // namespace revtest

namespace revtest {
namespace {

// How the posting's voucher is cancelled for each setting of the reversal: counter-posted
// natively (a natively posted settlement, also when the reversal is not integrated), removed
// (Daca:BorraMCP 'S' in an integrated reversal), or neither when the native voucher switch
// is off or a settlement posted through the procedure is not reversed integrated.
TEST_F(PostAndReverse, ANativelyPostedSettlementGetsItsNativeCounterVoucher) {
  struct Case {
    const char* niif;  // LQE:CONTNIIF of the posting: 'S' through the procedure
    const char* nativa;
    const char* integrada;
    const char* borra;
    int counter_vouchers;
    int vouchers;  // the posting's and the counter-voucher, after the reversal
  };
  for (const Case c : {Case{"N", "1", "N", "N", 1, 2}, Case{"N", "1", "N", "S", 1, 2},
                       Case{"N", "1", "S", "S", 0, 0}, Case{"N", "0", "S", "N", 0, 1},
                       Case{"S", "1", "N", "N", 0, 1}}) {
    SCOPED_TRACE(std::string(c.niif) + c.nativa + c.integrada + c.borra);
    dbtest::empty_tables();
    SetUp();
    ASSERT_EQ(sib::install_database_procedures().code, db::kOk);
    variable("LQE:CONTNIIF", c.niif);
    const int cns = settlement(1);
    post_real(cns);
    const int posted = count("SELECT COUNT(*) FROM MCN");
    variable("Kllg:NativaMCH", c.nativa, "Numerica");
    variable("Lqe:DevIntegrada", c.integrada);
    variable("Daca:BorraMCP", c.borra);
    const Web w = reverse(cns);
    ASSERT_EQ(state(cns), "") << w.all();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MCP WHERE DETALLE LIKE 'DACD%' AND ORIGEN = 'DEFINIT'"),
              c.counter_vouchers)
        << w.all();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MCP"), c.vouchers);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MCN"), posted * (1 + c.counter_vouchers));
    TearDown();
  }
}

TEST_F(PostAndReverse, ACounterVoucherThatFailsItsChecksLeavesTheSettlementPosted) {
  const int cns = settlement(1);
  post_real(cns);
  const Snapshot posted = snapshot({"RRU", "DET", "VSV", "CNS"});
  exec("DELETE FROM CUE WHERE CUENTA = '510510'");
  const Web w = reverse(cns);
  EXPECT_TRUE(w.has(" Exportacion No Generada")) << w.all();
  EXPECT_TRUE(w.has("510510")) << w.all();
  EXPECT_EQ(state(cns), "2");
  Snapshot now = snapshot({"RRU", "DET", "VSV", "CNS"});
  now.erase("CUE");
  Snapshot then = posted;
  then.erase("CUE");
  EXPECT_EQ(differences(then, now), "");
}

TEST_F(PostAndReverse, ReversedAccumulationsGoNegatedIntoTheNextPeriod) {
  const int cns = settlement(1);
  post_real(cns);
  const int rows = count("SELECT COUNT(*) FROM ACU WHERE CNSLQE = " + std::to_string(cns));
  ASSERT_GT(rows, 0);
  const std::string total = value("SELECT SUM(VALOR) FROM ACU");
  variable("Klld:ReversarAcu", "S");
  exec("UPDATE CPR SET TIPOPERIODO = 'D' WHERE MES = '04'");
  const Web w = reverse(cns);
  ASSERT_EQ(state(cns), "") << w.all();
  EXPECT_EQ(count("SELECT COUNT(*) FROM ACU WHERE MES = '03'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ACU WHERE MES = '04' AND PROCESO = 'REVERSAR'"), rows);
  EXPECT_EQ(value("SELECT -SUM(VALOR) FROM ACU WHERE MES = '04'"), total);
}

}  // namespace
}  // namespace revtest

namespace revtest {
namespace {

// A procedure that posts nothing, in place of the suite's.
void procedure_that_makes_nothing() {
  if (db::engine() != db::Engine::PostgreSQL) {
    db::register_procedure("PROC_NADA", [](const std::vector<std::string>&) {});
    return;
  }
  std::string args;
  for (int i = 1; i <= 14; ++i) args += (i > 1 ? ", a" : "a") + std::to_string(i) + " text";
  ASSERT_EQ(db::execute("CREATE OR REPLACE PROCEDURE PROC_NADA(" + args +
                        ") LANGUAGE plpgsql AS $p$ BEGIN END $p$")
                .code,
            db::kOk);
}

TEST_F(PostAndReverse, AProcedurePostedSettlementIsReversedThroughTheProcedure) {
  ASSERT_EQ(sib::install_database_procedures().code, db::kOk);
  variable("LQE:CONTNIIF", "S");
  const int cns = settlement(1);
  const Snapshot before = snapshot(kOwn);
  post_real(cns);
  ASSERT_EQ(count("SELECT COUNT(*) FROM MCP WHERE ORIGEN = 'CCNIIF'"), 1);
  const int posted = count("SELECT COUNT(*) FROM MCN");

  // A procedure that makes no counter-voucher: the settlement stays posted, untouched.
  procedure_that_makes_nothing();
  variable("CCNIF:StoreMCP", "PROC_NADA");
  const Snapshot after_posting = snapshot(kOwn);
  Web w = reverse(cns);
  EXPECT_TRUE(w.has(" Contabilidad de la Devolución de liquidación No Generada")) << w.all();
  EXPECT_EQ(state(cns), "2");
  EXPECT_EQ(differences(after_posting, snapshot(kOwn)), "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN"), posted);

  variable("CCNIF:StoreMCP", "PROC_CONTAB_MCN");
  w = reverse(cns);
  ASSERT_EQ(state(cns), "") << w.all();
  EXPECT_EQ(differences(before, snapshot(kOwn)), "") << w.all();
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN"), 2 * posted);
  for (const auto& [account, cents] : balance("CNSLQE = " + std::to_string(cns)))
    EXPECT_EQ(cents, 0) << account;
  ASSERT_EQ(count("SELECT COUNT(*) FROM MCP WHERE ORIGEN = 'CCNIIF' AND DETALLE LIKE 'DACDLQE%'"),
            1);
  EXPECT_EQ(value("SELECT TOTALDEBITO FROM MCP WHERE DETALLE LIKE 'DACD%'"),
            value("SELECT TOTALCREDITO FROM MCP WHERE DETALLE NOT LIKE 'DACD%'"));
  EXPECT_EQ(value("SELECT TOTALCREDITO FROM MCP WHERE DETALLE LIKE 'DACD%'"),
            value("SELECT TOTALDEBITO FROM MCP WHERE DETALLE NOT LIKE 'DACD%'"));
}

}  // namespace
}  // namespace revtest

namespace revtest {
namespace {

TEST_F(PostAndReverse, ALoanThePostingDeletedAsPaidComesBackWithItsInstalments) {
  exec("UPDATE PMP SET DEL_PREST = 'S'");
  exec("UPDATE MSP SET ACUM_PAG = MONTO_T WHERE N_PRESTAMO = 'PE000001'");
  const int cns = settlement(1);
  const Snapshot before = snapshot(kOwn);
  post_real(cns);
  ASSERT_EQ(count("SELECT COUNT(*) FROM MSP WHERE N_PRESTAMO = 'PE000001'"), 0);
  ASSERT_EQ(count("SELECT COUNT(*) FROM LIB WHERE N_PRESTAMO = 'PE000001'"), 0);
  const Web w = reverse(cns);
  ASSERT_EQ(state(cns), "") << w.all();
  // Back as it was, with no payment taken from it.
  EXPECT_EQ(differences(before, snapshot(kOwn)), "") << w.all();
}

}  // namespace
}  // namespace revtest

namespace revtest {
namespace {

// Two settlements of the same cost centre add to the same historic rows: each reversal takes
// back its own share, in whichever order, and the rows end as they were.
TEST_F(PostAndReverse, SettlementsSharingHistoricRowsAreReversedEachByItsShare) {
  const Snapshot before = snapshot(kOwn);
  post_real(settlement(1));
  post_real(settlement(2));
  const std::string both = value("SELECT SUM(VALOR) FROM HCC");
  ASSERT_TRUE(reverse(settlement(1)).code >= 0);
  ASSERT_EQ(state(settlement(1)), "");
  // What stays is the second settlement's share.
  EXPECT_EQ(
      value("SELECT SUM(VALOR) FROM HCC"),
      value("SELECT SUM(ABS(VALOR)) FROM LQD WHERE CNS_LQE = " + std::to_string(settlement(2))));
  EXPECT_NE(value("SELECT SUM(VALOR) FROM HCC"), both);
  ASSERT_TRUE(reverse(settlement(2)).code >= 0);
  ASSERT_EQ(state(settlement(2)), "");
  EXPECT_EQ(differences(before, snapshot(kOwn)), "");
}

}  // namespace
}  // namespace revtest

namespace revtest {
namespace {

// A Global run shares its document among its settlements: reversing one of them takes away
// its own invoice only, and the paid invoice of another does not hold it back.
TEST_F(PostAndReverse, ReversingOneSettlementOfAGlobalRunLeavesTheOthersInvoices) {
  ASSERT_EQ(sib::install_database_procedures().code, db::kOk);
  post_real(settlement(1), "Global");
  std::string invoices;
  for (int i = 1; i <= 3; ++i) {
    ASSERT_EQ(state(settlement(i)), "2");
    const std::string cns = std::to_string(settlement(i));
    const std::string invoice = value("SELECT CNSFINANCIERO FROM LQE WHERE CNS = " + cns);
    ASSERT_EQ(count("SELECT COUNT(*) FROM FCTI WHERE CNSFCT = '" + invoice + "'"), 1) << cns;
    if (i > 1) invoices += std::string(invoices.empty() ? "" : ", ") + "'" + invoice + "'";
  }
  exec("UPDATE FCT SET ACUM_PAG = 1000 WHERE CNSFCT IN (" + invoices + ")");
  const std::vector<std::string> fct = rows("FCT", "CNSFCT IN (" + invoices + ")");
  const std::vector<std::string> fcti = rows("FCTI", "CNSFCT IN (" + invoices + ")");
  variable("Lqe:DevIntegrada", "S");
  variable("Daca:BorraMCP", "S");
  const Web w = reverse(settlement(1));
  ASSERT_EQ(state(settlement(1)), "") << w.all();
  EXPECT_EQ(count("SELECT COUNT(*) FROM FCT WHERE CNSFCT NOT IN (" + invoices + ")"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM FCTI WHERE CNSFCT NOT IN (" + invoices + ")"), 0);
  EXPECT_EQ(rows("FCT", "CNSFCT IN (" + invoices + ")"), fct);
  EXPECT_EQ(rows("FCTI", "CNSFCT IN (" + invoices + ")"), fcti);
  // The others stay posted, each with its vouchers and keys.
  for (int i = 2; i <= 3; ++i) EXPECT_EQ(state(settlement(i)), "2");
}

}  // namespace
}  // namespace revtest

namespace revtest {
namespace {

// The journal of a settlement as a posting made before steps were journalled wrote it: a
// row of its own for each record, the historics without their shares.
void as_rows_of_their_own(int cns) {
  const auto without_shares = [](const std::string& image) {
    std::string out;
    for (size_t pos = 0; pos <= image.size();) {
      size_t end = image.find('\t', pos);
      if (end == std::string::npos) end = image.size();
      const std::string item = image.substr(pos, end - pos);
      if (!item.empty() && item[0] != '+') out += (out.empty() ? "" : "\t") + item;
      pos = end + 1;
    }
    return out;
  };
  const std::string mine = " AND CNSLQE = " + std::to_string(cns);
  db::Table<LQEMOVRecord> mov;
  ASSERT_TRUE(mov.sql("SELECT * FROM LQEMOV WHERE CLASE <> 'K'" + mine + " ORDER BY CNSMOV"));
  std::vector<std::pair<std::string, shared::JournalStep::Record>> records;
  while (mov.next()) {
    const std::string process = mov.PROCESO.text(), text = mov.ANTES.text();
    if (mov.CLASE.text() != "L") {
      records.push_back({process, {mov.CLASE.text()[0], mov.TABLA.text(), mov.LLAVE.text(), text}});
      continue;
    }
    std::vector<shared::JournalStep::Record> lines;
    ASSERT_TRUE(shared::read_step_row(text, lines));
    for (shared::JournalStep::Record& r : lines) records.push_back({process, std::move(r)});
  }
  ASSERT_GT(records.size(), 10u);
  exec("DELETE FROM LQEMOV WHERE CLASE <> 'K'" + mine);
  for (const auto& [process, r] : records) {
    mov.clear();
    mov.CNSLQE = cns;
    mov.PROCESO = process;
    mov.CLASE = std::string(1, r.clase);
    mov.TABLA = r.table;
    mov.LLAVE = r.key;
    mov.ANTES = without_shares(r.before);
    ASSERT_TRUE(mov.add()) << mov.driver_error();
  }
  ASSERT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE ANTES LIKE '%+VALOR=%'" + mine), 0);
}

// A settlement posted before (its journal a row for each record) and one posted now add to
// the same historic rows: each reversal takes back its own share, in either order, and every
// side table ends as it was.
TEST_F(PostAndReverse, APostingJournalledRowByRowIsReversedBesideOneJournalledByStep) {
  for (const bool earlier_first : {true, false}) {
    SCOPED_TRACE(earlier_first ? "earlier posting reversed first" : "later posting reversed first");
    if (!earlier_first) {
      TearDown();
      SetUp();
    }
    const Snapshot before = snapshot(kOwn);
    const auto sums = [] {
      return std::pair{db::scalar_number("SELECT SUM(VALOR) FROM HCC"),
                       db::scalar_number("SELECT SUM(HORAS) FROM HCM")};
    };
    post_real(settlement(1));
    as_rows_of_their_own(settlement(1));
    const auto earlier = sums();
    post_real(settlement(2));
    const auto both = sums();
    ASSERT_GT(both.first, earlier.first);
    const int first = earlier_first ? settlement(1) : settlement(2);
    const int second = earlier_first ? settlement(2) : settlement(1);
    Web w = reverse(first);
    ASSERT_EQ(state(first), "") << w.all();
    // What stays is the other settlement's share.
    const auto left = sums();
    EXPECT_NEAR(left.first, earlier_first ? both.first - earlier.first : earlier.first, 1e-6);
    EXPECT_NEAR(left.second, earlier_first ? both.second - earlier.second : earlier.second, 1e-6);
    w = reverse(second);
    ASSERT_EQ(state(second), "") << w.all();
    EXPECT_EQ(differences(before, snapshot(kOwn)), "") << w.all();
    EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV"), 0);
  }
}

}  // namespace
}  // namespace revtest
