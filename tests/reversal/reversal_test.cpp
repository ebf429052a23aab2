// The reversal of settlements the posting run posted, as the web process asks for it: the
// undo steps in their order, the header back to pending, and nothing of a reversal that fails.
#include <string>
#include <vector>

#include "frame/web_mode.h"
#include "platform/rt/text.h"
#include "reversal_fixture.h"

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
