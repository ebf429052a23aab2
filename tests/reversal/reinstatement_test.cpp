// The employee's reinstatement by the reversal of a posted settlement: what the closing
// retired, reset, added or removed comes back as it was before the closing, row for row, and
// nothing that was there before it goes.
#include <memory>
#include <string>
#include <vector>

#include "frame/web_mode.h"
#include "platform/rt/text.h"
#include "posting/posting.h"
#include "reversal/reversal_steps.h"
#include "reversal_fixture.h"
#include "settlement/closing_steps.h"
#include "shared/row_journal.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "support/table_rows.h"

namespace revtest {
namespace {

// The reinstatement as the reversal runs it, with the counter-entry area standing in: the
// per-line undo counts the lines, queues the accumulations given and calls VER_MLQE and
// VERCES as it does at its end.
class Reinstating : public reversal::UndoSteps {
 public:
  bool ver_desacumular(reversal::Run& r) override {
    r.lines = 1;
    r.LQACU = queued;
    return r.steps().ver_mlqe(r) && r.steps().verces(r);
  }
  bool ver_mlqe(reversal::Run& r) override { return steps_->ver_mlqe(r); }
  bool verces(reversal::Run& r) override { return steps_->verces(r); }
  bool mov_financiero(reversal::Run& r) override { return steps_->mov_financiero(r); }
  bool registro_reversa_acu(reversal::Run& r) override { return steps_->registro_reversa_acu(r); }
  bool retirement_record(reversal::Run& r) override { return steps_->retirement_record(r); }
  bool cancela_dte(reversal::Run& r) override { return steps_->cancela_dte(r); }
  bool social_security(reversal::Run& r) override { return steps_->social_security(r); }
  bool updateemp(reversal::Run& r) override { return steps_->updateemp(r); }

  std::vector<ACURecord> queued;

 private:
  std::unique_ptr<reversal::ReversalSteps> steps_ = std::make_unique<reversal::ReversalSteps>();
};

const char* const kEmployeeTables[] = {"EMP", "EMR", "MEFT", "EMPV", "EMPZ",
                                       "DTE", "ESE", "NVS",  "CES",  "MLQE"};
const char* const kDocumentTables[] = {"CHQT", "FCT", "FCTI", "MBC", "MBCD"};

class ReinstatementTest : public ReversalTest {
 protected:
  void SetUp() override {
    ReversalTest::SetUp();
    if (IsSkipped()) return;
    reversal::set_steps_factory([this] {
      auto s = std::make_unique<Reinstating>();
      steps = s.get();
      s->queued = queued;
      return s;
    });
    e = fixture::employee(1);
    cns = settlement(1);
    variable("DACA:Actces", "S");
    // A second affiliation, and one closed before this retirement; deliveries in two states;
    // an agreement row in force and one retired at an earlier date.
    exec("INSERT INTO ESE (EMPLEADO, SERVICIO, EMP_SS, SUCURSAL, ESTADO) VALUES ('" + e +
         "', '02', 'AFP01', 'SUC1', ' '), ('" + e + "', '03', 'ARL01', 'SUC1', 'R')");
    exec("INSERT INTO DTE (EMPLEADO, ELEMENTO, ESTADO) VALUES ('" + e + "', 'BOTAS', 'E'), ('" + e +
         "', 'CASCO', 'P')");
    exec("INSERT INTO EMPV (EMPLEADO, CONVENIO, ESTADO) VALUES ('" + e + "', 'A', ' ')");
    exec("INSERT INTO EMPV (EMPLEADO, CONVENIO, ESTADO, F_RETIRO) VALUES ('" + e +
         "', 'B', 'R', '20250110')");
  }

  // The employee's rows of every table the closing touches, and the financial documents.
  std::vector<std::vector<std::string>> rows() const {
    std::vector<std::vector<std::string>> out;
    for (const char* t : kEmployeeTables)
      out.push_back(dbtest::table_rows(t, "EMPLEADO = '" + e + "'"));
    for (const char* t : kDocumentTables) out.push_back(dbtest::table_rows(t));
    return out;
  }
  void expect_rows(const std::vector<std::vector<std::string>>& before) const {
    const auto after = rows();
    size_t i = 0;
    for (const char* t : kEmployeeTables) {
      EXPECT_EQ(after[i], before[i]) << t;
      ++i;
    }
    for (const char* t : kDocumentTables) {
      EXPECT_EQ(after[i], before[i]) << t;
      ++i;
    }
  }

  // What the posting's severance step does: the row of the retirement, recorded.
  void severance_row_of_the_posting() {
    if (count("SELECT COUNT(*) FROM CES WHERE EMPLEADO = '" + e + "'") > 0) return;
    LQERecord h = header(cns);
    CES.clear();
    CES.EMPLEADO = e;
    CES.FECHA = h.F_RETIRO.value();
    CES.CES_CONSOLIDADA = 900;
    ASSERT_TRUE(CES.add());
    shared::RowJournal j(posting::kProcess, cns);
    ASSERT_TRUE(j.added(CES)) << j.error();
  }
  // The authorisation's history row of the settlement.
  void authorisation_row() {
    LQERecord h = header(cns);
    const std::string per = rt::trim(h.PER_PRO_ACUM.text());
    exec("INSERT INTO MLQE (ANO, MES, PERIODO, EMPLEADO, TABLA, CNSTABLA, ESTADO) VALUES ('" +
         per.substr(0, 4) + "', '" + per.substr(4, 2) + "', '" + per.substr(6, 2) + "', '" + e +
         "', 'LQE', " + std::to_string(cns) + ", '2')");
  }

  std::string e;
  int cns = 0;
  Reinstating* steps = nullptr;
  std::vector<ACURecord> queued;
};

// Each kind of financial document goes, whatever the settings say of documents now; the
// employee's rows come back as they were before the closing, also an affiliation and an
// agreement row closed before this retirement and the deliveries' states.
TEST_F(ReinstatementTest, EachFinancialDocumentAndTheRetirementAreUndoneRowForRow) {
  if (IsSkipped()) return;
  struct Case {
    const char* document;
    const char* tp_nativa;  // the setting that used to choose what goes
  };
  for (const Case c : {Case{"FCT", ""}, Case{"MBC", "C"}, Case{"CHQT", "C"}}) {
    SCOPED_TRACE(c.document);
    dbtest::empty_tables();
    SetUp();
    variable("Daca:TpNativa", c.tp_nativa);
    const auto before = rows();
    post(cns, c.document);
    if (std::string(c.document) == "MBC")
      for (int item : {1, 2}) {
        MBCD.clear();
        MBCD.CNSMBC = value("SELECT CNSFINANCIERO FROM LQE WHERE CNS = " + std::to_string(cns));
        MBCD.ITEM = std::to_string(item);
        ASSERT_TRUE(MBCD.add());
      }
    severance_row_of_the_posting();
    authorisation_row();
    ASSERT_EQ(value("SELECT DESTINOFINANCIERO FROM LQE WHERE CNS = " + std::to_string(cns)),
              c.document);
    ASSERT_NE(rows(), before);
    const Web w = reverse(cns);
    ASSERT_EQ(w.code, frame::kWebOk) << w.all();
    expect_rows(before);
    // What the closing recorded is spent.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE TABLA IN ('EMP', 'EMR', 'MEFT', 'EMPV', "
                    "'DTE', 'ESE', 'NVS', 'CES', 'CHQT')"),
              0);
  }
}

// The closing dated the novelty with the automatic retirement date: the reversal finds the
// period of that date and removes that novelty.
TEST_F(ReinstatementTest, TheNoveltyOfTheAutomaticRetirementDateGoes) {
  if (IsSkipped()) return;
  LQE.clear();
  LQE.CNS = cns;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  LQE.FCH_RETAUTO_DATE = rt::date(4, 10, 2026);
  ASSERT_TRUE(LQE.put());
  // No period holds the retirement date itself.
  exec("DELETE FROM CAT WHERE MES = '03'");
  const auto before = rows();
  post(cns, "");
  ASSERT_GT(count("SELECT COUNT(*) FROM NVS WHERE EMPLEADO = '" + e + "' AND MES = '04'"), 0);
  const Web w = reverse(cns);
  ASSERT_EQ(w.code, frame::kWebOk) << w.all();
  expect_rows(before);
}

// A severance row of the retirement date that was there before the posting is not the
// posting's: it stays. DACA:Actces 'N' keeps the posting's own.
TEST_F(ReinstatementTest, OnlyTheSeveranceRowThePostingWroteGoes) {
  if (IsSkipped()) return;
  struct Case {
    const char* name;
    bool before;         // a row of the date before the posting
    const char* actces;  // DACA:Actces
    int left;            // rows of the employee after the reversal
  };
  const Case cases[] = {{"there before", true, "S", 1},
                        {"the posting's", false, "S", 0},
                        {"the posting's kept", false, "N", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dbtest::empty_tables();
    SetUp();
    variable("DACA:Actces", c.actces);
    if (c.before) {
      CES.clear();
      CES.EMPLEADO = e;
      CES.FECHA = header(cns).F_RETIRO.value();
      CES.CES_CONSOLIDADA = 100;
      ASSERT_TRUE(CES.add());
    }
    const auto before = dbtest::table_rows("CES");
    post(cns, "");
    severance_row_of_the_posting();
    const Web w = reverse(cns);
    ASSERT_EQ(w.code, frame::kWebOk) << w.all();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CES WHERE EMPLEADO = '" + e + "'"), c.left);
    if (c.before) EXPECT_EQ(dbtest::table_rows("CES"), before);
    EXPECT_FALSE(w.has(" No se encontro el CES")) << w.all();
  }
}

// The log lines: an affiliation found active already, the missing severance row; and the
// queued accumulations written into the next period when asked for.
TEST_F(ReinstatementTest, LogLinesAndTheReversedAccumulations) {
  if (IsSkipped()) return;
  post(cns, "");
  exec("UPDATE ESE SET ESTADO = ' ' WHERE SERVICIO = '02'");
  ACURecord q;
  q.EMPLEADO = e;
  q.CONCEPTO = fixture::concept_code(1);
  q.ANO = "2026";
  q.MES = "04";
  q.PERIODO = "01";
  q.VALOR = -500;
  q.PROCESO = "REVERSAR";
  queued = {q, q};
  variable("Klld:ReversarAcu", "S");
  exec("UPDATE CPR SET TIPOPERIODO = 'D' WHERE MES = '04'");
  const Web w = reverse(cns);
  ASSERT_EQ(w.code, frame::kWebOk) << w.all();
  EXPECT_TRUE(w.has("Matricula del Empleado Activa")) << w.all();
  EXPECT_TRUE(w.has(" No se encontro el CES EMP:Empleado " + e + " lqe:f_retiro 15.03.2026"))
      << w.all();
  EXPECT_EQ(count("SELECT COUNT(*) FROM ACU WHERE PROCESO = 'REVERSAR' AND VALOR = -500 AND "
                  "MES = '04' AND EMPLEADO = '" +
                  e + "'"),
            2);
}

}  // namespace
}  // namespace revtest

namespace revtest {
namespace {

// A re-settlement of an employee retired before: its closing retires nobody again, but its
// posting resets the deliveries. The reversal leaves the employee retired and gives the
// deliveries back.
TEST_F(ReinstatementTest, AReSettlementGetsItsDeliveriesBack) {
  if (IsSkipped()) return;
  exec("UPDATE LQE SET INDRELIQ = '2' WHERE CNS = " + std::to_string(cns));
  EMP.clear();
  EMP.EMPLEADO = e;
  ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
  EMP.ESTADO = "R";
  EMP.F_RETIRO = header(cns).F_RETIRO.value();
  ASSERT_TRUE(EMP.put());
  authorisation_row();
  const auto before = rows();
  post(cns, "");
  ASSERT_EQ(count("SELECT COUNT(*) FROM DTE WHERE ESTADO = ' ' AND EMPLEADO = '" + e + "'"), 2);
  const Web w = reverse(cns);
  ASSERT_EQ(w.code, frame::kWebOk) << w.all();
  expect_rows(before);  // the authorisation row of a re-settlement stays
}

// A retirement record the database does not let go ends the reversal: the settlement stays
// posted and its employee retired.
TEST_F(ReinstatementTest, ARetirementRecordThatStaysEndsTheReversal) {
  if (IsSkipped()) return;
  post(cns, "");
  const auto posted = rows();
  dbtest::KeepOnDelete keep("EMR", "OLD.EMPLEADO = '" + e + "'");
  const Web w = reverse(cns);
  EXPECT_EQ(w.code, frame::kWebFailed) << w.all();
  EXPECT_TRUE(w.has(" ERROR BORRANDO EMR EMPLEADO  " + e + " La fila agregada EMR " + e))
      << w.all();
  EXPECT_EQ(state(cns), "2");
  expect_rows(posted);
}

}  // namespace
}  // namespace revtest

namespace revtest {
namespace {

// A settlement closed without posting, in agreement mode: its authorisation's closing is
// undone as well, the agreement row it retired among it.
TEST_F(ReinstatementTest, AClosingWithoutPostingIsUndoneWithItsAgreementRow) {
  if (IsSkipped()) return;
  exec("UPDATE LQE SET CONVENIO = 'A', CNSEMPZ = 0 WHERE CNS = " + std::to_string(cns));
  GLO.IND_CONVENIO = "1";
  const auto before = rows();
  {
    computation::Settings settings;
    settings.AplicaRet = "S";
    settings.Canc_DTE = "S";
    settings.agreement_mode = true;
    struct Lines : run::Log {
      void line(std::string_view t) override { text += std::string(t) + "\n"; }
      std::string text;
    } lines;
    run::Context ctx("KLQD015", run::Mode::Web, lines);
    settlement::StepContext steps(ctx, settlement::kRunRules);
    const std::string& log = lines.text;
    computation::ClosingSteps closing(computation::kAuthorisation, settings, steps);
    LQE.clear();
    LQE.CNS = cns;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    EMP.clear();
    EMP.EMPLEADO = e;
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    ASSERT_TRUE(closing.buscar_periodo_cat()) << log;
    ASSERT_TRUE(closing.aplicaret()) << log;
    LQE.ESTADO = "2";
    ASSERT_TRUE(LQE.put());
    authorisation_row();
  }
  ASSERT_EQ(value("SELECT ESTADO FROM EMPV WHERE CONVENIO = 'A' AND EMPLEADO = '" + e + "'"), "R");
  const Web w = reverse(cns);
  GLO.IND_CONVENIO = "";
  ASSERT_EQ(w.code, frame::kWebOk) << w.all();
  EXPECT_TRUE(w.has(" ACTUALIZO ESTADO EMPV")) << w.all();
  expect_rows(before);
}

// The posting's severance row that the database does not let go ends the reversal too.
TEST_F(ReinstatementTest, ASeveranceRowThatStaysEndsTheReversal) {
  if (IsSkipped()) return;
  post(cns, "");
  severance_row_of_the_posting();
  const auto posted = rows();
  dbtest::KeepOnDelete keep("CES", "OLD.EMPLEADO = '" + e + "'");
  const Web w = reverse(cns);
  EXPECT_EQ(w.code, frame::kWebFailed) << w.all();
  EXPECT_TRUE(w.has(" No se BORRO CES EMP:Empleado " + e)) << w.all();
  EXPECT_EQ(state(cns), "2");
  expect_rows(posted);
}

// Without the period of the novelty date no affiliation is reopened: the reversal ends and the
// settlement stays posted.
TEST_F(ReinstatementTest, NoPeriodForTheNoveltyEndsTheReversal) {
  if (IsSkipped()) return;
  post(cns, "");
  const auto posted = rows();
  exec("DELETE FROM CAT");
  const Web w = reverse(cns);
  EXPECT_EQ(w.code, frame::kWebFailed) << w.all();
  EXPECT_TRUE(
      w.has("PERIODO AUTOLIQUIDACION PARA LA FECHA 15.03.2026 NO ENCONTRADO Novedad no generada"))
      << w.all();
  EXPECT_EQ(state(cns), "2");
  expect_rows(posted);
}

}  // namespace
}  // namespace revtest

namespace revtest {
namespace {

// The integrated reversal also removes the payables the posting made under its affiliate
// key, with their instalments.
TEST_F(ReinstatementTest, TheIntegratedReversalRemovesThePostingsPayables) {
  if (IsSkipped()) return;
  variable("Kllg:NativaMCH", "1", "Numerica");
  const auto before = rows();
  post(cns, "FCT");
  const std::string affiliate = value("SELECT LLAVE FROM LQEMOV WHERE TABLA = 'IDAFILIADO'");
  ASSERT_FALSE(affiliate.empty());
  FCT.clear();
  FCT.CNSFCT = "PAYABLE-1";
  FCT.IDAFILIADO = affiliate;
  ASSERT_TRUE(FCT.add());
  FCTI.clear();
  FCTI.CNSFCT = "PAYABLE-1";
  FCTI.N_CUOTA = 1;
  ASSERT_TRUE(FCTI.add());
  const Web w = reverse(cns);
  ASSERT_EQ(w.code, frame::kWebOk) << w.all();
  expect_rows(before);
}

}  // namespace
}  // namespace revtest

namespace revtest {
namespace {

// The whole reversal with its own steps over the whole posting: the employee's rows come back
// as they were before the posting, the accumulations and loan and allowance balances among them.
TEST_F(ReinstatementTest, TheWholeReversalGivesTheEmployeeBack) {
  if (IsSkipped()) return;
  reversal::set_steps_factory(nullptr);
  variable("DACA:CONTABILIZA", "S");  // the accumulations are the posting's
  const char* const more[] = {"ACU", "MSP", "AXE"};
  auto all = [&] {
    auto out = rows();
    for (const char* t : more) out.push_back(dbtest::table_rows(t, "EMPLEADO = '" + e + "'"));
    return out;
  };
  for (const char* document : {"FCT", "CHQT"}) {
    SCOPED_TRACE(document);
    const auto before = all();
    post(cns, document);
    ASSERT_NE(all(), before);
    const Web w = reverse(cns);
    ASSERT_EQ(w.code, frame::kWebOk) << w.all();
    const auto after = all();
    expect_rows(before);
    for (size_t i = 0; i < std::size(more); ++i)
      EXPECT_EQ(after[after.size() - std::size(more) + i],
                before[before.size() - std::size(more) + i])
          << more[i];
    exec("UPDATE LQE SET OBSERVACION = ' '");
  }
}

}  // namespace
}  // namespace revtest
