// The reversal of settlements the posting run posted, as the web process asks for it: the
// undo steps in their order, the header back to pending, and nothing of a reversal that fails.
#include <string>
#include <thread>
#include <vector>

#include "frame/web_mode.h"
#include "platform/rt/text.h"
#include "reversal_fixture.h"
#include "shared/run.h"
#include "suite/tables.h"

namespace revtest {
namespace {

using V = std::vector<std::string>;

const V kAllSteps = {"start",
                     "begin",
                     "crear_contabilidad",
                     "ver_desacumular",
                     "ver_mlqe",
                     "verces",
                     "mov_financiero",
                     "registro_reversa_acu",
                     "retirement_record",
                     "cancela_dte",
                     "social_security",
                     "updateemp",
                     "procesamcn"};

TEST_F(ReversalTest, APostedSettlementIsUndoneInOrderAndReturnsToPending) {
  const int cns = settlement(1);
  post(cns);
  const std::string docto_ref = value("SELECT LLAVE FROM LQEMOV WHERE TABLA = 'DOCTO_REF'");
  const Web w = reverse(cns);
  EXPECT_EQ(w.code, frame::kWebOk) << w.all();
  EXPECT_EQ(rec.calls, kAllSteps);
  const std::string where = " FROM LQE WHERE CNS = " + std::to_string(cns);
  EXPECT_EQ(state(cns), "");
  EXPECT_EQ(value("SELECT OBSERVACION" + where), "D");
  EXPECT_EQ(header(cns).F_SUSTITUCION.value(), today());
  for (const char* f : {"CNSFINANCIERO", "DESTINOFINANCIERO", "DOCUMENTO", "ANO", "MES"})
    EXPECT_EQ(value(std::string("SELECT ") + f + where), "") << f;
  EXPECT_EQ(value("SELECT ESTADO FROM EMP WHERE EMPLEADO = 'E000001'"), "");
  // The keys the posting stored, not rebuilt ones.
  EXPECT_EQ(rec.posted.DOCTO_REF, docto_ref);
  EXPECT_FALSE(docto_ref.empty());
  // and spent: a later posting stores its own.
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE CLASE = 'K'"), 0);
  ASSERT_EQ(rec.posted.vouchers.size(), 1u);
  EXPECT_EQ(rec.posted.vouchers[0].key, "MCP" + std::to_string(cns));
  EXPECT_TRUE(
      w.has("Para el Proceso Wnld:WinLQEDev - Devolucion de Liquidaciones Definivas 20.03.2026"))
      << w.all();
  EXPECT_TRUE(w.has("        El Usuario ANA De la Empresa CIA1"));
  EXPECT_TRUE(w.has("        Tipo de Proceso Particular Kweb.exe"));
  EXPECT_TRUE(w.has(" LOC:HORAFIN "));
  // The other settlements stay as they were.
  EXPECT_EQ(state(settlement(2)), "");
  EXPECT_EQ(value("SELECT OBSERVACION FROM LQE WHERE CNS = " + std::to_string(settlement(2))), "");
}

}  // namespace
}  // namespace revtest

namespace revtest {
namespace {

// A step that fails takes everything of the reversal back, whichever it is; the next attempt
// runs every step once and completes.
TEST_F(ReversalTest, AFailedStepLeavesTheSettlementAsPostedAndTheNextAttemptCompletes) {
  const int cns = settlement(1);
  post(cns);
  const int keys = count("SELECT COUNT(*) FROM LQEMOV WHERE CLASE = 'K'");
  for (const char* step :
       {"crear_contabilidad", "mov_financiero", "social_security", "updateemp", "procesamcn"}) {
    rec.fail_at = step;
    rec.calls.clear();
    const Web w = reverse(cns);
    EXPECT_EQ(w.code, frame::kWebFailed) << step << "\n" << w.all();
    EXPECT_TRUE(w.has(" FINALIZA PROCESO PROCEDURE RETURN")) << step;
    EXPECT_EQ(rec.calls.back(), step);
    EXPECT_EQ(state(cns), "2") << step;
    EXPECT_EQ(value("SELECT OBSERVACION FROM LQE WHERE CNS = " + std::to_string(cns)), "") << step;
    EXPECT_EQ(value("SELECT ESTADO FROM EMP WHERE EMPLEADO = 'E000001'"), "R") << step;
    EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF LIKE 'REVERSA%'"), 0) << step;
    EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE CLASE = 'K'"), keys) << step;
  }
  rec.fail_at.clear();
  rec.calls.clear();
  EXPECT_EQ(reverse(cns).code, frame::kWebOk);
  EXPECT_EQ(rec.calls, kAllSteps);
  EXPECT_EQ(state(cns), "");
  // Reversed once: a second reversal is refused and runs no step.
  rec.calls.clear();
  const Web again = reverse(cns);
  EXPECT_EQ(again.code, frame::kWebRefused);
  EXPECT_TRUE(again.has("NO SE PUEDE DEVOLVER PORQUE ESTADO DIFERENTE DE AUTORIZADA"));
  EXPECT_EQ(rec.calls, V{"start"});
}

// A statement that fails inside the reversal ends it with the reversal's own SQL line, and
// takes back what came before it.
class BadStatement : public RecordingUndo {
 public:
  using RecordingUndo::RecordingUndo;
  bool mov_financiero(reversal::Run& r) override {
    db::Table<WDUMRecord> t;
    return r.sql(t, "SELECT * FROM NO_HAY_TABLA") && RecordingUndo::mov_financiero(r);
  }
};

TEST_F(ReversalTest, AFailedStatementEndsTheReversalWithItsLine) {
  reversal::set_steps_factory([this] { return std::make_unique<BadStatement>(rec); });
  const int cns = settlement(1);
  post(cns);
  const Web w = reverse(cns);
  EXPECT_EQ(w.code, frame::kWebFailed) << w.all();
  EXPECT_TRUE(w.has(" ERROR_SQL SELECT * FROM NO_HAY_TABLA")) << w.all();
  EXPECT_EQ(state(cns), "2");
  EXPECT_EQ(value("SELECT ESTADO FROM EMP WHERE EMPLEADO = 'E000001'"), "R");
}

// One long run per company: while another holds the company's turn the reversal is refused
// and changes nothing.
TEST_F(ReversalTest, AnotherRunOfTheCompanyKeepsTheReversalOut) {
  const int cns = settlement(1);
  post(cns);
  shared::Run other("KLQD015", run::Mode::Web);
  ASSERT_TRUE(other.take_turn(fixture::kCompany));
  Web w;
  std::thread([&] { w = reverse(cns); }).join();
  EXPECT_EQ(w.code, frame::kWebRefused) << w.all();
  EXPECT_TRUE(w.has("Ya está en curso KLQD015")) << w.all();
  EXPECT_EQ(state(cns), "2");
  EXPECT_TRUE(rec.calls.empty());
}

// A re-settlement keeps its accumulations, retirement records, work clothing and
// social-security novelty; the social-security mark of a completed reversal.
TEST_F(ReversalTest, ResettlementsAndTheSocialSecurityMarkChooseTheirSteps) {
  const V without_ss = {
      "start",     "begin",          "crear_contabilidad",   "ver_desacumular",   "ver_mlqe",
      "verces",    "mov_financiero", "registro_reversa_acu", "retirement_record", "cancela_dte",
      "updateemp", "procesamcn"};
  const V resettlement = {"start",           "begin",     "crear_contabilidad",
                          "ver_desacumular", "ver_mlqe",  "verces",
                          "mov_financiero",  "updateemp", "procesamcn"};
  struct Row {
    const char* indreliq;
    const char* indafectss;
    V steps;
    const char* mark;
  };
  const int cns = settlement(1);
  for (const Row& row : {Row{" ", "1", kAllSteps, "S"}, Row{" ", "0", kAllSteps, "A"},
                         Row{" ", "N", without_ss, "N"}, Row{" ", "T", without_ss, "T"},
                         Row{"1", "1", resettlement, "1"}, Row{"2", "0", resettlement, "0"}}) {
    post(cns);
    exec(std::string("UPDATE LQE SET INDRELIQ = '") + row.indreliq + "', INDAFECTSS = '" +
         row.indafectss + "'");
    rec.calls.clear();
    const Web w = reverse(cns);
    const std::string what = std::string("'") + row.indreliq + "' '" + row.indafectss + "'";
    EXPECT_EQ(w.code, frame::kWebOk) << what << "\n" << w.all();
    EXPECT_EQ(rec.calls, row.steps) << what;
    EXPECT_EQ(value("SELECT INDAFECTSS FROM LQE WHERE CNS = " + std::to_string(cns)), row.mark)
        << what;
    exec("UPDATE LQE SET INDRELIQ = ' ', INDAFECTSS = 'S', OBSERVACION = ' '");
  }
}

}  // namespace
}  // namespace revtest
