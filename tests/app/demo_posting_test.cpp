// The demo company holds what its settlements need to be computed and posted.
#include <gtest/gtest.h>

#include <sstream>

#include "app/db_setup.h"
#include "platform/db/procedures.h"
#include "platform/db/scalar.h"
#include "platform/rt/date.h"
#include "shared/tables.h"
#include "settlement/settlement.h"
#include "suite/siblings/database_procedures.h"
#include "suite/tables.h"
#include "support/db_fixture.h"

namespace {

// The demo laid on 30 April 2026: its accounting periods are those of 2026.
class DemoPosting : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    rt::fix_today(rt::date(4, 30, 2026));
  }
  void TearDown() override { rt::fix_today(0); }
};

TEST_F(DemoPosting, ASettlementOfTheDemoIsComputedAndItsPeriodPosted) {
  if (IsSkipped()) return;
  std::ostringstream out, err;
  ASSERT_EQ(app::db_init(dbtest::test_url(), true, out, err), 0) << err.str();
  for (auto [sql, expected] : std::initializer_list<std::pair<const char*, double>>{
           // Every concept of a settlement debits one account and credits another.
           {"SELECT COUNT(*) FROM CPT WHERE CPT.POL_DEF > ' ' AND (SELECT COUNT(*) FROM CCU "
            "WHERE CCU.CONCEPTO = CPT.CONCEPTO AND CCU.TP_FTE = 'L' AND CCU.IDF_PRV = 'L') <> 2",
            0},
           {"SELECT COUNT(*) FROM CCU WHERE NOT EXISTS (SELECT 1 FROM PUC WHERE PUC.CUENTA = "
            "CCU.CUENTA)",
            0},
           {"SELECT COUNT(*) FROM CBT WHERE COMPANIA = 'CIA01' AND COMPROBANTE = 'LQ'", 1},
           {"SELECT COUNT(*) FROM CPC WHERE COMPANIA = 'CIA01' AND ANO = '2026'", 12},
           {"SELECT COUNT(*) FROM CAT WHERE ANO = '2026' AND TIPO_PLANILLA = 'I'", 12},
           {"SELECT COUNT(*) FROM ESSO, VSY WHERE ESSO.ANO = 2026 AND ESSO.CLASE = 'SALARIOS' "
            "AND ESSO.VALOR = VSY.SAL_MIN_LEGA",
            1},
           {"SELECT COUNT(*) FROM MSP, EMP WHERE MSP.EMPLEADO = EMP.EMPLEADO", 1},
           {"SELECT COUNT(*) FROM AXE, EMP WHERE AXE.EMPLEADO = EMP.EMPLEADO", 1},
           {"SELECT COUNT(*) FROM TNM WHERE HRS_DIA = 8", 2},
       })
    EXPECT_EQ(db::scalar_number(sql), expected) << sql;

  // The concepts the demo settles, as the driver loads them.
  std::vector<kldfn::Concept> tab_c;
  CPT.clear();
  ASSERT_TRUE(CPT.sql("SELECT * FROM CPT WHERE CPT.POL_DEF > ' ' ORDER BY CPT.PRIOR_DEF"));
  while (CPT.next())
    tab_c.push_back({CPT.CONCEPTO.text(), CPT.TIPO.text(), CPT.POL_DEF.text(), CPT.PRIOR_DEF});
  LQE.clear();
  ASSERT_TRUE(LQE.sql("SELECT * FROM LQE WHERE LQE.ESTADO = ' ' ORDER BY LQE.CNS") && LQE.next());
  const kldfn::Outcome computed = LDFNW(kldfn::make_group("Particular", "0"), tab_c);
  ASSERT_TRUE(computed.ok()) << computed.failures.front();
  EXPECT_GE(computed.lines, 3);
  EXPECT_GT(db::scalar_number("SELECT VALOR FROM LQD WHERE CONCEPTO = '0101' AND CNS_LQE = " +
                              std::to_string(LQE.CNS.value())),
            0);

  // The posting's procedure is there after the set-up (a period without accounting lines
  // gets its closing and no voucher).
  ASSERT_EQ(
      db::call_procedure(sib::kPostingProcedure, {"CIA01", "01", "01", "2026", "05", "01", "2026",
                                                  "05", "ANA", "LQ", "DET", "SIN LINEAS", "0", ""})
          .code,
      db::kOk);
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM PCID WHERE ANO = '2026' AND MES = '05'"), 1);
}

}  // namespace
