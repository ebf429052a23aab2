// The roads over the scopes in web mode: Global and Clasificado closings and their stop at a
// refusal, the deferral road, the "TAXI" closing, the posting road by name, the header
// restrictions of the lists, and each header taking its own road.
#include <filesystem>
#include <string>
#include <vector>

#include "authorisation_fixture.h"
#include "classification/catalogues.h"
#include "posting/posting.h"
#include "shared/voucher_file.h"

namespace {

using authtest::AuthorisationTest;
using authtest::has_line;
using authtest::Posted;

class RoadsTest : public AuthorisationTest {
 protected:
  // The run as the web process runs it, with the header cns in the thread's buffer (a window
  // would have left it there).
  Web with_buffer(int32_t buffer, computation::AuthorisationInput in) {
    std::filesystem::remove(suite::run_log_file());
    ZEF.PROCESO_WEB = "Kweb.exe";
    load(buffer);
    Web w;
    w.result = computation::authorise(in, computation::read_authorisation_settings());
    ZEF.PROCESO_WEB = "";
    w.log = authtest::lines_of_file(suite::run_log_file());
    return w;
  }
  // The settlements of department D1 chosen for a Clasificado run.
  static void classify_d1() {
    classification::prepare_queue(classification::Catalogue::Settlements);
    std::vector<suite::QclEntry> rows = GLO.QCL.entries();
    GLO.QCL.free();
    for (suite::QclEntry& q : rows) {
      if (rt::upper(rt::clip(q.CLASIFICA)) == "DEPTO") {
        q.CNS = q.CNS1 = 1;
        q.DESDE = q.HASTA = "D1";
      }
      GLO.QCL.buf = q;
      GLO.QCL.add();
    }
  }
};

TEST_F(RoadsTest, GlobalClosesEveryPendingSettlementWithItsOwnRecord) {
  const auto w = web({.tipo_liq = "Global"});
  EXPECT_TRUE(w.result.ok()) << testing::PrintToString(w.result.reasons);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(state(cns(i)), "2") << i;
    EXPECT_EQ(mlqe_rows(cns(i)), 1) << i;  // one record per settlement, not one per run
    EXPECT_EQ(employee_state(i), "R") << i;
  }
  EXPECT_TRUE(has_line(w.log, " Para esta autorizacion Global se van a procesar 3"));
}

// A refusal ends the Global walk after that settlement; the ones before stay closed.
TEST_F(RoadsTest, GlobalStopsAtARefusal) {
  run("UPDATE LQE SET FORMAPAGO = 'NINGUNA' WHERE CNS = " + std::to_string(cns(2)));
  const auto w = web({.tipo_liq = "Global"});
  EXPECT_FALSE(w.result.ok());
  EXPECT_EQ(state(cns(1)), "2");
  EXPECT_EQ(state(cns(2)), "");
  EXPECT_EQ(state(cns(3)), "");
  EXPECT_TRUE(has_line(w.log, " Forma de pago para empleado E000002 No definido"));
  EXPECT_TRUE(has_line(w.log, " FINALIZA PROCESO CON ERROR CONTABILIZA N"));
}

// Without pending headers the Global road says so with its statement and fails.
TEST_F(RoadsTest, GlobalWithoutPendingHeaders) {
  run("UPDATE LQE SET ESTADO = '1'");
  const auto w = web({.tipo_liq = "Global"});
  EXPECT_FALSE(w.result.ok());
  EXPECT_TRUE(has_line(w.log,
                       "No HAY MPLEADOS PARA ESTA AUTORIZACION GLOBAL REVISE SELECT * "
                       "FROM LQE WHERE  LQE.ESTADO = ' '"))
      << testing::PrintToString(w.log);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MLQE"), 0);
}

// The Global roads reach the headers the settlement lists show: the user's company only.
TEST_F(RoadsTest, GlobalKeepsToTheUsersCompany) {
  ASSERT_TRUE(fixture::set_user_variable("EmpXCia", "1", "Numerica"));
  run("UPDATE EMP SET CDGCIA = 'CIA2' WHERE EMPLEADO = 'E000003'");
  web({.tipo_liq = "Global"});
  EXPECT_EQ(state(cns(1)), "2");
  EXPECT_EQ(state(cns(2)), "2");
  EXPECT_EQ(state(cns(3)), "");
  web({.tipo_liq = "Global", .aplazagen = "1"});
  EXPECT_EQ(state(cns(3)), "");
}

TEST_F(RoadsTest, ClassifiedClosesTheSelection) {
  run("UPDATE LQE SET DPTO = 'D2' WHERE CNS = " + std::to_string(cns(2)));
  classify_d1();
  const auto w = web({.tipo_liq = "Clasificado"});
  EXPECT_TRUE(w.result.ok()) << testing::PrintToString(w.result.reasons);
  EXPECT_EQ(state(cns(1)), "2");
  EXPECT_EQ(state(cns(2)), "");
  EXPECT_EQ(state(cns(3)), "2");

  classify_d1();  // nothing of D1 is pending any more
  const auto none = web({.tipo_liq = "Clasificado"});
  EXPECT_FALSE(none.result.ok());
  EXPECT_TRUE(has_line(none.log, "No HAY MPLEADOS PARA ESA Clasificacion Atencion"));
}

// The deferral road: the settlement deferred with its retirement and its record; a Global
// deferral stops at a refusal, a Clasificado one goes on.
TEST_F(RoadsTest, DeferralRoad) {
  auto w = web({.aplazagen = "1", .cns = cns(1)});
  EXPECT_TRUE(w.result.ok()) << testing::PrintToString(w.result.reasons);
  EXPECT_EQ(state(cns(1)), "X");
  EXPECT_EQ(employee_state(1), "R");
  EXPECT_EQ(text("SELECT ESTADO FROM MLQE WHERE CNSTABLA = " + std::to_string(cns(1))), "X");
  EXPECT_EQ(acu_rows(1, "DACA"), 0);  // deferred, not closed

  // Deferred headers are authorised by the run over deferred headers.
  w = web({.aplaza = "1", .cns = cns(1)});
  EXPECT_TRUE(w.result.ok()) << testing::PrintToString(w.result.reasons);
  EXPECT_EQ(state(cns(1)), "2");

  fresh();
  run("UPDATE LQE SET FORMAPAGO = 'NINGUNA' WHERE CNS = " + std::to_string(cns(2)));
  w = web({.tipo_liq = "Global", .aplazagen = "1"});
  EXPECT_EQ(state(cns(1)), "X");
  EXPECT_EQ(state(cns(2)), "");
  EXPECT_EQ(state(cns(3)), "");

  fresh();
  run("UPDATE LQE SET FORMAPAGO = 'NINGUNA' WHERE CNS = " + std::to_string(cns(2)));
  classify_d1();
  w = web({.tipo_liq = "Clasificado", .aplazagen = "1"});
  EXPECT_EQ(state(cns(1)), "X");
  EXPECT_EQ(state(cns(2)), "");
  EXPECT_EQ(state(cns(3)), "X");
}

// A "TAXI" settlement: its lines accumulated as 'TAXI', its employee retired, closed without
// verification and without an authorisation record; one without lines stays as it was.
TEST_F(RoadsTest, TaxiClosing) {
  run("UPDATE LQE SET INDRELIQ = '9' WHERE CNS = " + std::to_string(cns(1)));
  auto w = web({.cns = cns(1)});
  EXPECT_TRUE(w.result.ok()) << testing::PrintToString(w.result.reasons);
  EXPECT_EQ(state(cns(1)), "2");
  EXPECT_EQ(acu_rows(1, "TAXI"), 4);
  EXPECT_EQ(employee_state(1), "R");
  // The reversal finds the employee's retirement in the journal.
  EXPECT_EQ(number("SELECT COUNT(*) FROM LQEMOV WHERE CNSLQE = " + std::to_string(cns(1)) +
                   " AND TABLA = 'EMP' AND CLASE = 'M' AND PROCESO = 'KLQD015'"),
            1);
  EXPECT_EQ(mlqe_rows(cns(1)), 0);
  EXPECT_TRUE(has_line(w.log, " EL LQE:EMPLEADO E000001 LQE:CNS " + std::to_string(cns(1)) +
                                  " SE PUSO EN ESTADO RETIRADO"));
  EXPECT_FALSE(has_line(w.log, " PROCESOGEN"));

  // Authorised again, it is refused: nothing is accumulated, journalled or retired twice.
  w = web({.cns = cns(1)});
  EXPECT_EQ(w.result.outcome, run::Outcome::Refused);
  EXPECT_TRUE(has_line(w.log, "Ya Autorizado empleado E000001 Revise"))
      << testing::PrintToString(w.log);
  EXPECT_EQ(acu_rows(1, "TAXI"), 4);
  EXPECT_EQ(number("SELECT COUNT(*) FROM LQEMOV WHERE CNSLQE = " + std::to_string(cns(1)) +
                   " AND TABLA = 'EMP'"),
            1);

  run("UPDATE LQE SET INDRELIQ = '9', INDAFECTSS = 'N' WHERE CNS = " + std::to_string(cns(2)));
  run("DELETE FROM LQD WHERE CNS_LQE = " + std::to_string(cns(3)));
  run("UPDATE LQE SET INDRELIQ = '9' WHERE CNS = " + std::to_string(cns(3)));
  w = web({.cns = cns(2)});
  EXPECT_EQ(state(cns(2)), "2");
  EXPECT_EQ(employee_state(2), "");  // it does not affect social security
  w = web({.cns = cns(3)});
  EXPECT_EQ(state(cns(3)), "");
  EXPECT_TRUE(has_line(w.log, " ERROR PARA EL LQE:EMPLEADO E000003 LQE:CNS " +
                                  std::to_string(cns(3)) +
                                  " NO EXISTE LIQUIDACION, PROCESO NO REALIZADO"));
  EXPECT_EQ(acu_rows(3, "TAXI"), 0);
}

// A deferral over a scope leaves its "TAXI" headers as they are: only their own closing
// closes them. The others of the scope are deferred.
TEST_F(RoadsTest, ADeferralLeavesTaxiHeaders) {
  for (const char* scope : {"Global", "Clasificado"}) {
    SCOPED_TRACE(scope);
    fresh();
    run("UPDATE LQE SET INDRELIQ = '9' WHERE CNS = " + std::to_string(cns(1)));
    if (std::string(scope) == "Clasificado") classify_d1();
    const auto w = web({.tipo_liq = scope, .aplazagen = "1"});
    EXPECT_TRUE(w.result.ok()) << testing::PrintToString(w.result.reasons);
    EXPECT_EQ(state(cns(1)), "");
    EXPECT_EQ(acu_rows(1, "TAXI"), 0);
    EXPECT_EQ(employee_state(1), "");
    EXPECT_EQ(mlqe_rows(cns(1)), 0);
    EXPECT_TRUE(has_line(w.log, " Liquidacion TAXI del empleado E000001 no se aplaza"))
        << testing::PrintToString(w.log);
    EXPECT_EQ(state(cns(3)), "X");
  }
}

// The header in the buffer decides its own road only: a "TAXI" header is closed as one and
// the others of the scope by theirs; a manual re-settlement is posted and does not force
// the posting of the others.
TEST_F(RoadsTest, EachHeaderTakesItsOwnRoad) {
  run("UPDATE LQE SET INDRELIQ = '9' WHERE CNS = " + std::to_string(cns(1)));
  auto w = with_buffer(cns(1), {.TIPO_LIQ = "Global", .TIPO_AUTORIZA = {}});
  EXPECT_TRUE(w.result.ok()) << testing::PrintToString(w.result.reasons);
  EXPECT_EQ(acu_rows(1, "TAXI"), 4);
  for (int i = 2; i <= 3; ++i) {
    EXPECT_EQ(state(cns(i)), "2");
    EXPECT_EQ(acu_rows(i, "DACA"), 1 * 4);
    EXPECT_EQ(mlqe_rows(cns(i)), 1);
  }
  EXPECT_EQ(mlqe_rows(cns(1)), 0);
  EXPECT_TRUE(posted_.empty());

  fresh();
  run("UPDATE LQE SET INDRELIQ = '2' WHERE CNS = " + std::to_string(cns(2)));
  w = with_buffer(cns(2), {.TIPO_LIQ = "Global", .APLAZAGEN = "1", .TIPO_AUTORIZA = {}});
  ASSERT_EQ(posted_.size(), 1u);
  EXPECT_EQ(posted_[0].scope, "Global");
  EXPECT_EQ(posted_[0].cns, std::vector<int32_t>{cns(2)});
  EXPECT_EQ(state(cns(2)), "2");
  EXPECT_EQ(mlqe_rows(cns(2)), 1);
  EXPECT_EQ(state(cns(1)), "X");  // the others deferred as the user asked
  EXPECT_EQ(state(cns(3)), "X");
}

// With DACA:CONTABILIZA 'S' the scope goes to the posting run once, by its name; what it
// closed gets its authorisation record. A failed posting fails the run, a refused one refuses
// it; a posting run that is not there is said so, and nothing changes.
TEST_F(RoadsTest, PostingRoad) {
  user_variable("DACA:CONTABILIZA", "S");
  auto w = web({.tipo_liq = "Global"});
  EXPECT_TRUE(w.result.ok()) << testing::PrintToString(w.result.reasons);
  ASSERT_EQ(posted_.size(), 1u);
  EXPECT_EQ(posted_[0].cns, (std::vector<int32_t>{cns(1), cns(2), cns(3)}));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(mlqe_rows(cns(i)), 1);
  EXPECT_EQ(acu_rows(1, "DACA"), 0);

  fresh();
  user_variable("DACA:CONTABILIZA", "S");
  posting_fails_ = true;
  w = web({.cns = cns(1)});
  EXPECT_EQ(w.result.outcome, run::Outcome::Failed);
  EXPECT_NE(testing::PrintToString(w.result.reasons).find("contabilizacion fallida"),
            std::string::npos);
  EXPECT_EQ(posted_.at(0).scope, "Particular");
  EXPECT_EQ(mlqe_rows(cns(1)), 0);

  // A posting that refused the settlement makes the authorisation a refusal, not a failure.
  fresh();
  user_variable("DACA:CONTABILIZA", "S");
  posting_refuses_ = true;
  w = web({.cns = cns(1)});
  EXPECT_EQ(w.result.outcome, run::Outcome::Refused);
  EXPECT_NE(testing::PrintToString(w.result.reasons).find("YA ESTA CONTABILIZADA"),
            std::string::npos);
  EXPECT_EQ(mlqe_rows(cns(1)), 0);

  fresh();
  user_variable("DACA:CONTABILIZA", "S");
  computation::set_posting_run(nullptr);
  w = web({.cns = cns(1)});
  EXPECT_EQ(w.result.outcome, run::Outcome::Failed);
  EXPECT_TRUE(has_line(w.log, "El procedimiento KLLD:CONTABILIZALQE no esta disponible"));
  EXPECT_EQ(state(cns(1)), "");

  // A desertion is never posted.
  fresh();
  user_variable("DACA:CONTABILIZA", "S");
  concept_variable("9999", "Lqe:RetiroDesertar", "S");
  w = web({.cns = cns(1)});
  EXPECT_TRUE(posted_.empty());
  EXPECT_EQ(state(cns(1)), "2");
}

// The posting road with the posting run itself: the settlement is posted and closed, and its
// authorisation record written.
TEST_F(RoadsTest, ThePostingRunPostsAndTheRecordFollows) {
  shared::set_output_folder(dir_.string());
  user_variable("Cmpbte:Def", fixture::kVoucherType);
  user_variable("DACA:CONTABILIZA", "S");
  computation::set_posting_run(posting::post);
  const auto w = web({.cns = cns(1)});
  EXPECT_TRUE(w.result.ok()) << testing::PrintToString(w.result.reasons) << "\n"
                             << testing::PrintToString(w.log);
  EXPECT_EQ(state(cns(1)), "2");
  EXPECT_EQ(mlqe_rows(cns(1)), 1);
  EXPECT_EQ(acu_rows(1, "DACA1"), 4);
  EXPECT_TRUE(posted_.empty());
}

// A Global posting by the authorisation numbers its document texts as a Global run does, and
// writes each settlement's record with its posting: a record that cannot be written leaves
// that settlement unposted, and the run stops there.
TEST_F(RoadsTest, AGlobalPostingCarriesTheGlobalLetterAndEachRecordWithItsSettlement) {
  shared::set_output_folder(dir_.string());
  user_variable("Cmpbte:Def", fixture::kVoucherType);
  user_variable("DACA:CONTABILIZA", "S");
  computation::set_posting_run(posting::post);
  run("INSERT INTO MLQE (ANO, MES, PERIODO, EMPLEADO, TABLA, CNSTABLA) VALUES ('2026', '03', "
      "'01', 'E000002', 'LQE', " +
      std::to_string(cns(2)) + ")");
  run("CREATE UNIQUE INDEX MLQE_UNA ON MLQE (CNSTABLA)");
  const auto w = web({.tipo_liq = "Global"});
  run("DROP INDEX MLQE_UNA");
  EXPECT_EQ(w.result.outcome, run::Outcome::Failed);
  EXPECT_EQ(state(cns(1)), "2");
  EXPECT_EQ(mlqe_rows(cns(1)), 1);
  EXPECT_EQ(text("SELECT LLAVE FROM LQEMOV WHERE TABLA = 'DOCTO_REF' AND CNSLQE = " +
                 std::to_string(cns(1)))
                .substr(0, 3),
            std::string(fixture::kPayrollType) + "G");
  EXPECT_EQ(state(cns(2)), "");
  EXPECT_EQ(acu_rows(2, "DACA1"), 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM MCN WHERE EMPLEADO = 'E000002'"), 0);
  EXPECT_TRUE(has_line(w.log, " ERROR ADD MLQE")) << testing::PrintToString(w.log);
  EXPECT_EQ(state(cns(3)), "");
}

// The log gives the run's length, the difference of its two times in hundredths of a second,
// also over midnight.
TEST_F(RoadsTest, TheLogGivesTheRunsLength) {
  struct Case {
    rt::Time start, end;
    const char* diferencia;
  };
  const Case cases[] = {{rt::time_of(10, 0, 0), rt::time_of(10, 0, 5, 23), "523"},
                        {rt::time_of(10, 0, 0), rt::time_of(10, 0, 0), "0"},
                        {rt::time_of(23, 59, 59), rt::time_of(0, 0, 1), "200"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diferencia);
    fresh();
    user_variable("DACA:CONTABILIZA", "S");
    rt::fix_clock(c.start);
    during_posting_ = [&c] { rt::fix_clock(c.end); };
    const auto w = web({.cns = cns(1)});
    EXPECT_TRUE(has_line(w.log, std::string(" DIFERENCIA ") + c.diferencia + " lOC:CambioReg"))
        << testing::PrintToString(w.log);
  }
}

}  // namespace
