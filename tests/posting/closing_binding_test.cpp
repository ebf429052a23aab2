// The posting with the closing steps bound: the accumulations and the employee's retirement
// of each posted settlement, and nothing of a settlement that fails later.
#include "posting/closing_binding.h"
#include "platform/rt/text.h"
#include "posting/posting_fixture.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"

namespace postingtest {
namespace {

class FailingFinancial : public posting::ClosingBinding {
 public:
  bool financial(posting::Run&) override { return rt::clip(LQE.EMPLEADO.text()) != employee; }
  std::string employee;
};

TEST_F(PostingTest, ClosingStepsAccumulateAndRetireOnlyWhatCommits) {
  exec(
      "INSERT INTO CVR (CONCEPTO, VARIABLE, VALOR, TIPO_CARGA) VALUES ('9999', "
      "'Lqe:AplicaRet', 'S', ' ')");
  FailingFinancial closing;
  closing.employee = fixture::employee(2);
  EXPECT_FALSE(post_with(closing, "Global"));
  EXPECT_EQ(state(company.first_settlement), "2");
  EXPECT_EQ(count("SELECT COUNT(*) FROM ACU WHERE EMPLEADO = 'E000001' AND PROCESO = 'DACA1'"), 4)
      << out.all();
  EXPECT_EQ(count("SELECT COUNT(*) FROM ACU WHERE EMPLEADO <> 'E000001'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM EMP WHERE ESTADO = 'R'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'E000001' AND ESTADO = 'R'"), 1);
}

}  // namespace
}  // namespace postingtest
