// The posting run: its checks, scope walks, the order of its steps, one transaction per
// settlement, a second posting refused, and the voucher number of each posted settlement.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <fmt/format.h>

#include "platform/db/procedures.h"
#include "platform/proc/registry.h"
#include "platform/rt/text.h"
#include "platform/run/call.h"
#include "platform/run/run_lock.h"
#include "posting/posting_fixture.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/run.h"
#include "suite/siblings/database_procedures.h"
#include "suite/tables.h"
#include "suite/tables/run_log.h"
#include "suite/tables/self_service.h"

namespace postingtest {
namespace {

using S = PostingTest;

std::string cns(int n) {
  return std::to_string(n);
}

TEST_F(S, GlobalRunPostsEverySettlementInTheFixedOrderOfSteps) {
  ASSERT_TRUE(post("Global")) << out.all();
  const int first = company.first_settlement;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(state(first + i), "2");
  // One settlement's steps: three earnings, then the loan line, then the settlement's.
  std::vector<std::string> mine;
  // Entries read "name:employee"; keeping E000001's and cutting at the colon leaves the bare step
  // names in the order they ran.
  for (const auto& c : steps.calls)
    if (c.ends_with(":E000001")) mine.push_back(c.substr(0, c.find(':')));
  // The expected list has 24 steps: 2 at the start, 4 for each of the 4 lines, 1 loan step for the
  // last line and 5 at the end. Comparing whole lists also proves that no other step, such as
  // allowance, was called for this employee.
  std::vector<std::string> want = {"begin", "clear_previous"};
  for (int line = 1; line <= 4; ++line) {
    for (const char* s : {"accumulate", "transfer"}) want.push_back(s);
    if (line == 4) want.push_back("loan");
    for (const char* s : {"historics", "accounting"}) want.push_back(s);
  }
  for (const char* s : {"severance", "voucher", "financial", "retirement", "retire_employee"})
    want.push_back(s);
  EXPECT_EQ(mine, want);
  // The start step runs before a settlement is loaded, so the LQE buffer is still clear and
  // nothing follows the colon.
  EXPECT_EQ(steps.calls.front(), "start:");
  // Each header has its own voucher number and the keys it was posted under.
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQE WHERE DOCUMENTO = 'V' || CNS AND CPTCONVENIO = "
                  "'K' || CNS"),
            3);
  // A Global run gives its settlements one common document text, here 01G012026030100001. The
  // count of 3 below is therefore three key rows with the same text, and CNSLQE is what tells the
  // settlements apart.
  const std::string doc = "01G0120260301" + fmt::format("{:05}", 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE CLASE = 'K' AND TABLA = 'DOCTO_REF' AND "
                  "LLAVE = '" +
                  doc + "'"),
            3);
  // The MCP key joins voucher type, document and key with '|', from the entry the recording
  // voucher step pushed to r.vouchers. Settlement 7, for instance, would give LQ|V7|K7.
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE TABLA = 'MCP' AND LLAVE = 'LQ|V" + cns(first) +
                  "|K" + cns(first) + "' AND CNSLQE = " + cns(first)),
            1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE TABLA = 'DETALLEMCP' AND LLAVE = 'LQE"
                  "202603202603"
                  "01LQ-" +
                  doc + "'"),
            3);
  // Their payables carry each employee's own key, so that each is reversed by itself.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE TABLA = 'IDAFILIADO' AND CNSLQE = " +
                    cns(first + i) + " AND LLAVE LIKE 'LQE20260320260301LQ-P" +
                    fixture::employee(i + 1) + "-2026____%'"),
              1);
}

TEST_F(S, AFailedSettlementIsRolledBackWholeAndEndsTheRun) {
  // This step comes after the accounting lines and the voucher, so the second settlement has
  // already written its MCN rows when it fails. Failing earlier would leave little for the
  // rollback to prove.
  steps.fail_at = "retirement";
  steps.fail_employee = fixture::employee(2);
  EXPECT_FALSE(post("Global"));
  const int first = company.first_settlement;
  EXPECT_EQ(state(first), "2");
  EXPECT_EQ(state(first + 1), "");
  EXPECT_EQ(state(first + 2), "");
  // The first keeps its voucher number; nothing of the second stays.
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQE WHERE DOCUMENTO <> ' '"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE EMPLEADO = 'E000002'"), 0);
  // Four rows, one per line of the first settlement: its transaction was committed before the
  // second began, so the later failure cannot reach it.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE EMPLEADO = 'E000001'"), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE CNSLQE = " + cns(first + 1)), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM EMP WHERE ESTADO = 'R'"), 1);
  EXPECT_TRUE(out.has_line(" FINALIZA con fallo PROCESO PROCEDURE RETURN ")) << out.all();
  EXPECT_TRUE(out.refusals.empty());
  ASSERT_EQ(out.failures.size(), 1u);
  // rfind with position 0 compares the beginning of the text only, so this checks that the reason
  // opens with the settlement and its employee, whatever explanation follows.
  EXPECT_EQ(out.failures[0].rfind("Liquidacion " + cns(first + 1) + " del empleado E000002", 0), 0u)
      << out.failures[0];
  EXPECT_TRUE(std::none_of(steps.calls.begin(), steps.calls.end(),
                           [](const std::string& c) { return c.ends_with(":E000003"); }));
}

TEST_F(S, AnEmployeeRetiredBeforeThePostingStaysRetiredWhenItFails) {
  ASSERT_EQ(count("SELECT COUNT(*) FROM EMP"), 3);
  EMP.clear();
  EMP.EMPLEADO = fixture::employee(1);
  ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
  // The retirement is stored before the run, outside the settlement's transaction. The rollback
  // must therefore leave both the state and the date in place instead of making the employee
  // active again.
  EMP.ESTADO = "R";
  EMP.F_RETIRO = rt::date(3, 15, 2026);
  ASSERT_TRUE(EMP.put());
  // The financial step comes before retire_employee, so the recording steps have not touched EMP
  // when the run fails, and the row checked below is the one stored above.
  steps.fail_at = "financial";
  EXPECT_FALSE(post_one(company.first_settlement));
  EXPECT_TRUE(out.has_line("Empleado E000001 con estado retirado "));
  EXPECT_EQ(count("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'E000001' AND ESTADO = 'R' AND "
                  "F_RETIRO IS NOT NULL"),
            1);
}

TEST_F(S, ASettlementPostedAlreadyIsRefused) {
  ASSERT_TRUE(post_one(company.first_settlement)) << out.all();
  // The first posting's calls and log lines are dropped so that the checks below see just the
  // second attempt.
  steps.calls.clear();
  out.lines.clear();
  EXPECT_FALSE(post_one(company.first_settlement));
  EXPECT_TRUE(
      out.has_line(" PARA LA LIQUIDACION DEL EMPLEADO E000001 YA ESTA CONTABILIZADA "
                   "REVISE "))
      << out.all();
  EXPECT_EQ(out.refusals.size(), 1u);
  EXPECT_TRUE(out.failures.empty());
  // Still the four rows of the first posting. The refusal comes before the begin step, so the
  // second attempt had no chance to add accounting lines.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN"), 4);
  EXPECT_EQ(std::count_if(steps.calls.begin(), steps.calls.end(),
                          [](const std::string& c) { return c.starts_with("begin"); }),
            0);
}

// Each refusal of a settlement: what is changed first, and the run-log line (web mode).
struct Refusal {
  // Serves twice: as the test case's name, so it must be made of letters, digits and underscores,
  // and as the key that picks the setup branch in the test body. Renaming a case in one place
  // alone would silently skip its setup.
  const char* name;
  const char* sql;  // run before the posting ({} the settlement number)
  const char* line;
  // A refusal is found by the checks, before any posting work; a failure happens once the steps
  // are running. The two end in different lists, and the test expects exactly one reason in the
  // right one.
  bool refused = true;  // the run's result: refused, or failed
};

class Refusals : public PostingTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, RefuseTheSettlementWithItsLineAndChangeNothing) {
  const Refusal& c = GetParam();
  // Cases that need a global, a user variable, a set date or a step setting are prepared here; the
  // others are described by their SQL alone.
  if (std::string(c.name) == "deferral") {
    GLO.APLAZAGEN = "1";
  } else if (std::string(c.name) == "negative_net") {
    variable("Lqe:ContNeg", "S");
  } else if (std::string(c.name) == "no_lines_rule_i") {
    variable("Lqe:ContNeg", "I");
  } else if (std::string(c.name) == "previous_month") {
    // With today at 02.04.2026 the current month is 202604, later than the settlement's
    // accumulation month 202603, and the run refuses it.
    rt::fix_today(rt::date(4, 2, 2026));
  } else if (std::string(c.name) == "date_outside") {
    LQE.clear();
    LQE.CNS = company.first_settlement;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    // The accumulation period is March 2026, so an accounting date of 24.04.2026 falls outside it.
    LQE.FECHACTABLE = rt::date(4, 24, 2026);
    ASSERT_TRUE(LQE.put());
  } else if (std::string(c.name) == "no_definition") {
    // The accounting step lists concept 0002 and goes on, so the run has written MCN rows by the
    // time it stops. That makes this the one case expected as failed, and the zero MCN count below
    // shows its rollback.
    steps.missing_definitions = {"0002"};
  }
  if (*c.sql) {
    // The statement comes from the table at run time, so fmt cannot check it while compiling.
    // Statements without {} simply leave the settlement number unused.
    exec(fmt::format(fmt::runtime(c.sql), company.first_settlement));
  }
  // The state is compared with its earlier value, not with blank, because the closed_already case
  // starts with ESTADO 1.
  const std::string before = state(company.first_settlement);
  EXPECT_FALSE(post_one(company.first_settlement));
  EXPECT_TRUE(out.has_line(c.line)) << out.all();
  EXPECT_EQ(state(company.first_settlement), before);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM EMP WHERE ESTADO = 'R'"), 0);
  EXPECT_TRUE(out.has_line(" FINALIZA con fallo PROCESO PROCEDURE RETURN "));
  EXPECT_EQ(out.refusals.size(), c.refused ? 1u : 0u) << out.all();
  EXPECT_EQ(out.failures.size(), c.refused ? 0u : 1u) << out.all();
}

// Each row puts one obstacle into data that would otherwise post. The texts are matched as they
// stand, spelling and double blanks included, so a change to the run's messages must be made here
// too.
INSTANTIATE_TEST_SUITE_P(
    S, Refusals,
    ::testing::Values(
        Refusal{"deferral", "", " PARA LA LIQUIDACION DEL EMPLEADO E000001 NO SE PUEDE APLAZAR "},
        Refusal{"interfaced", "UPDATE LQE SET DESTINOFINANCIERO = 'MBC' WHERE CNS = {}",
                " PARA LA LIQUIDACION DEL EMPLEADO E000001 YA ESTA INTERFASADA REVISE MBC"},
        Refusal{"no_employee", "DELETE FROM EMP WHERE EMPLEADO = 'E000001'",
                "Empleado E000001 no encontrado"},
        Refusal{"previous_month", "",
                "Periodo de Acumulacion del empleado E000001  es menor al mes actual - Revise "
                "actual 202604 acumulacion 202603"},
        Refusal{"no_payroll_period", "DELETE FROM CPR WHERE MES = '03'",
                "Periodo de Acumulacion No encontrado"},
        Refusal{"no_accounting_period", "DELETE FROM CPC WHERE MES = '03'",
                "Periodo contable No encontrado ANO 2026 MES 03"},
        Refusal{"closed_period", "UPDATE CPC SET ESTADO = 1 WHERE MES = '03'",
                "Periodo contable 202603 cerrado - Revise"},
        Refusal{"date_outside", "",
                "Peridodo de Acumulacion no corresponde a Fecha contable de la liquidacion. "
                "Periodo Acumulacion 20260301 fecha contable 24.04.2026"},
        Refusal{"no_payment_form", "DELETE FROM FPF",
                "Forma de pago para empleado E000001 No definido, Revise"},
        Refusal{"payroll_payment", "UPDATE FPF SET TIPO_PAGO = 'N'",
                "Forma de pago Nomina empleado E000001"},
        Refusal{"negative_net", "UPDATE LQD SET VALOR = 99000000 WHERE CONCEPTO = '0900'",
                " Liquidacion del Empleado E000001 Con valor negativo, no se autroiza "},
        Refusal{"no_lines_rule_i", "DELETE FROM LQD",
                " Liquidacion del Empleado E000001 Con valor negativo o sin liquidación, no se "
                "autroiza 0 CONT$ 0"},
        Refusal{"no_definition", "", " ERROR CONCEPTO 0002 SIN DEFINICION CONTABLE REVISE", false},
        Refusal{"closed_already", "UPDATE LQE SET ESTADO = '1' WHERE CNS = {}",
                " PARA LA LIQUIDACION DEL EMPLEADO E000001 NO ESTA PENDIENTE, ESTADO 1 REVISE "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(S, NetRuleLetsAZeroNetThroughAndIgnoresALowerCaseS) {
  // Earnings 1, 2, 3 days of 1,501,000 / 30, less a loan of their sum: net 0.
  ASSERT_EQ(count("SELECT COUNT(*) FROM LQD WHERE EMPLEADO = 'E000001'"), 4);
  // The loan is set to the sum of the employee's other lines, which brings the net to exactly 0.
  // Under rule S a negative net is refused, and this is the boundary that must still pass.
  exec(
      "UPDATE LQD SET VALOR = (SELECT SUM(VALOR) FROM LQD L WHERE L.EMPLEADO = "
      "'E000001' AND L.CONCEPTO <> '0900') WHERE EMPLEADO = 'E000001' AND "
      "CONCEPTO = '0900'");
  variable("Lqe:ContNeg", "S");
  EXPECT_TRUE(post_one(company.first_settlement)) << out.all();
  // last_net is the net the run handed to the retirement step, so this checks the run's own sum
  // and not just that the settlement was posted.
  EXPECT_DOUBLE_EQ(steps.last_net, 0);
  exec(
      "UPDATE LQD SET VALOR = VALOR + 1 WHERE EMPLEADO = 'E000002' AND "
      "CONCEPTO = '0900' ");
  // A loan of 99,000,000 makes the net strongly negative. The negative_net case refuses this same
  // amount under "S"; here the variable holds "s", the rule does not apply and the settlement is
  // posted.
  exec(
      "UPDATE LQD SET VALOR = 99000000 WHERE EMPLEADO = 'E000002' AND "
      "CONCEPTO = '0900' ");
  variable("Lqe:ContNeg", "s");
  EXPECT_TRUE(post_one(company.first_settlement + 1)) << out.all();
}

TEST_F(S, LinesPaidInKindOrOfAnotherDateOrConcept) {
  exec("UPDATE LQD SET ESTADO = '2' WHERE EMPLEADO = 'E000001' AND CONCEPTO = '0003'");
  // Moving the line's date back one day separates it from its settlement, so the line is left out
  // of both the net and the accounting.
  exec(
      "UPDATE LQD SET F_RETIRO = F_RETIRO - 1 WHERE EMPLEADO = 'E000001' AND "
      "CONCEPTO = '0002'");
  ASSERT_TRUE(post_one(company.first_settlement)) << out.all();
  // 1 day of 1,501,000 / 30 less 50,000; day 3 paid in kind is posted, day 2 is not.
  EXPECT_DOUBLE_EQ(steps.last_net, 50033 - 50000);
  // The three rows are concepts 0001, 0003 and 0900. The line paid in kind counts here although it
  // is missing from the net.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQD WHERE CONCEPTO = '0900' AND EMPLEADO = 'E000001' "
                  "AND SALDO = 50000"),
            1);
}

TEST_F(S, AccountingDateOnDay31BecomesDay30) {
  const int n = company.first_settlement;
  LQE.clear();
  LQE.CNS = n;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  LQE.FECHACTABLE = rt::date(3, 31, 2026);
  ASSERT_TRUE(LQE.put());
  ASSERT_TRUE(post_one(n)) << out.all();
  // The header is read again from the table, so the check sees the stored date and not what the
  // run left in the buffer.
  LQE.clear();
  LQE.CNS = n;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  EXPECT_EQ(LQE.FECHACTABLE.value(), rt::date(3, 30, 2026));
}

TEST_F(S, ParticularDocumentTextsAndNumbers) {
  ASSERT_TRUE(post_one(company.first_settlement)) << out.all();
  ASSERT_TRUE(post_one(company.first_settlement + 1)) << out.all();
  // The text is built from P, the employee, the retirement date and a closing number. That number
  // moves from 1 to 2 between the two runs even though the employee is another one.
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE TABLA = 'DOCTO_REF' AND LLAVE IN "
                  "('PE000001-20260315-1', 'PE000002-20260315-2')"),
            2);
  // With INDRELIQ at 2 the document takes another form: the prefix RM, the date written as 1260315
  // and no closing number.
  exec("UPDATE LQE SET INDRELIQ = '2' WHERE EMPLEADO = 'E000003'");
  ASSERT_TRUE(post_one(company.first_settlement + 2)) << out.all();
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE TABLA = 'DOCTO_REF' AND LLAVE = "
                  "'RME000003-1260315'"),
            1);
}

TEST_F(S, RunChecks) {
  exec("UPDATE VBC SET MONEDAP = ' '");
  // The values are out of order and repeat 0300, to show how the run builds its concept list from
  // these columns.
  exec(
      "UPDATE PCE SET CPTO_CES1 = '0300', CPTO_INT1 = '0301', CPTO_CES2 = '0300', "
      "CPTO_INT4 = '0100'");
  ASSERT_TRUE(post("Global")) << out.all();
  EXPECT_TRUE(
      out.has_line("Diligencie parametros de BANCOS VBC:MONEDAP COP ENCONTRADO# 0 se "
                   "ASUME COP"));
  ASSERT_EQ(steps.qce.size(), 3u);
  EXPECT_EQ(steps.qce[0].CONCEPTO, "0100");
  EXPECT_EQ(steps.qce[0].TIPO, 'I');
  EXPECT_EQ(steps.qce[1].CONCEPTO, "0300");
  EXPECT_EQ(steps.qce[1].TIPO, 'C');
  EXPECT_FALSE(out.has_line("Ccesa - Conceptos"));
}

TEST_F(S, RunRefusals) {
  exec("DELETE FROM PSS");
  // In desktop mode the refusal also appears as a box, with its own wording; the reason kept in
  // the result is the log line's text.
  out.web_mode = false;
  EXPECT_FALSE(post("Global"));
  EXPECT_TRUE(out.has_line("Diligencie parametros de Seguridad Social"));
  EXPECT_EQ(out.boxes,
            std::vector<std::string>{" DILIGENCIE PARAMETROS DE SEGURIDAD SOCIAL REVISE"});
  EXPECT_TRUE(voucher_files().empty());
  EXPECT_EQ(out.refusals, std::vector<std::string>{"Diligencie parametros de Seguridad Social"});
  EXPECT_TRUE(out.failures.empty());
  EXPECT_TRUE(out.has_line("Ccesa") == false);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQE WHERE ESTADO = '2'"), 0);

  out.lines.clear();
  // The removed row is put back so that the next run gets past this check and reaches the voucher
  // type check.
  exec("INSERT INTO PSS (ID) VALUES (1)");
  variable("Cmpbte:Def", "XX");
  EXPECT_FALSE(post("Global"));
  EXPECT_TRUE(
      out.has_line("COMPROBANTE XX NO ENCONTRADO EN REGISTRO DE COMPROBANTES CONTABLES  "
                   "La variable de Usuario Cmpbte:Def XX"))
      << out.all();
  EXPECT_TRUE(voucher_files().empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQE WHERE ESTADO = '2'"), 0);

  // A voucher file outside the output folder is never made.
  out.lines.clear();
  variable("Cmpbte:Def", fixture::kVoucherType);
  // The value is the path ..\..\COMPROBANTE.TXT, which climbs two folders above the output folder.
  // The run must refuse it before creating any file, so the file list below stays empty.
  variable("CCNOM:RUTA", "..\\..\\COMPROBANTE.TXT");
  EXPECT_FALSE(post("Global"));
  ASSERT_EQ(out.refusals.size(), 1u);
  EXPECT_NE(out.refusals[0].find("no puede salir de la carpeta de salida"), std::string::npos)
      << out.refusals[0];
  EXPECT_TRUE(out.has_line(out.refusals[0]));
  EXPECT_TRUE(voucher_files().empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQE WHERE ESTADO = '2'"), 0);
}

TEST_F(S, ClassifiedListInItsOrderAndEmptyList) {
  GLO.LQLQE.free();
  out.web_mode = true;
  // The scope is given in lower case with a trailing blank and is still taken as a classified run,
  // as the message about the classification shows.
  EXPECT_FALSE(post("clasificado "));
  EXPECT_TRUE(out.has_line("No HAY EMPLEADOS PARA ESA Clasificacion Atencion"));
  // The log line carries the caption "Atencion" after the text, while the reason in the result
  // holds the text alone.
  EXPECT_EQ(out.refusals, std::vector<std::string>{"No HAY EMPLEADOS PARA ESA Clasificacion"});
  EXPECT_TRUE(voucher_files().empty());
  // The list runs backwards and has a number without a settlement in the middle. The expected
  // begins show that the run follows the list's order and passes over 999999 without failing.
  for (const int n : {company.first_settlement + 2, 999999, company.first_settlement}) {
    GLO.LQLQE.buf = LqlqeEntry{"", 0, n};
    GLO.LQLQE.add();
  }
  steps.calls.clear();
  ASSERT_TRUE(post("Clasificado")) << out.all();
  std::vector<std::string> begun;
  // "begin:" has six characters, so substr(6) leaves the employee.
  for (const auto& c : steps.calls)
    if (c.starts_with("begin:")) begun.push_back(c.substr(6));
  EXPECT_EQ(begun, (std::vector<std::string>{"E000003", "E000001"}));
  EXPECT_EQ(state(company.first_settlement + 1), "");
  // The document text of a classified run.
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQEMOV WHERE TABLA = 'DOCTO_REF' AND LLAVE LIKE "
                  "'01C0120260301%'"),
            2);
}

TEST_F(S, GlobalOverDeferredHeadersAndTheRestrictions) {
  exec("UPDATE LQE SET ESTADO = 'X' WHERE EMPLEADO = 'E000002'");
  // Deferral 1 turns the Global scope to the headers in state X: the second settlement is posted,
  // while the first, merely pending, stays untouched. The next run uses the default 0 and takes
  // the pending ones.
  ASSERT_TRUE(post("Global", "1")) << out.all();
  EXPECT_EQ(state(company.first_settlement + 1), "2");
  EXPECT_EQ(state(company.first_settlement), "");

  // With employees by company, only the user's company's settlements.
  exec("UPDATE EMP SET CDGCIA = 'OTRA' WHERE EMPLEADO = 'E000001'");
  variable("EmpXCia", "1", "Numerica");
  ASSERT_TRUE(post("Global")) << out.all();
  EXPECT_EQ(state(company.first_settlement), "");
  EXPECT_EQ(state(company.first_settlement + 2), "2");
}

// The end of a settlement checks that its employee is retired on its date; a refusal rolls
// the settlement back with the rest.
struct Retirement {
  const char* name;
  bool retire;
  // Days added to the settlement's retirement date when the recording step retires the employee; 0
  // gives the matching date.
  int shift;
  bool earlier_contract;  // the settlement's hiring date before the employee's seniority date
  const char* line;       // blank: posted
};

class RetirementCheck : public PostingTest, public ::testing::WithParamInterface<Retirement> {};

TEST_P(RetirementCheck, AtTheEndOfTheSettlement) {
  const Retirement& c = GetParam();
  steps.retire = c.retire;
  steps.retire_shift = c.shift;
  if (c.earlier_contract) {
    LQE.clear();
    LQE.CNS = company.first_settlement;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    // A hiring date in 2020 places the settlement in an earlier contract. The employee is then not
    // required to be retired, so the case posts with retire off.
    LQE.F_INGRESO = rt::date(1, 10, 2020);
    ASSERT_TRUE(LQE.put());
  }
  const bool posted = post_one(company.first_settlement);
  // A blank line stands for a settlement that must be posted, so the expected result is true
  // exactly when there is no message.
  EXPECT_EQ(posted, !*c.line) << out.all();
  if (*c.line) {
    EXPECT_TRUE(out.has_line(c.line)) << out.all();
    EXPECT_EQ(state(company.first_settlement), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM MCN"), 0);
    // In the other_date case the step had already stored the employee as retired, so a count of 0
    // shows that the EMP change was rolled back too.
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP WHERE ESTADO = 'R'"), 0);
  } else {
    EXPECT_EQ(state(company.first_settlement), "2");
  }
}

// For other_date, 15.03.2026 moved by one day gives the 16.03.2026 seen in the message.
INSTANTIATE_TEST_SUITE_P(
    S, RetirementCheck,
    ::testing::Values(
        Retirement{"retired", true, 0, false, ""},
        Retirement{"not_retired", false, 0, false,
                   "EN VALIDARETIRO EMPLEADO E000001 SIN RETIRAR DEL EMP "},
        Retirement{"other_date", true, 1, false,
                   "EN VALIDARETIRO EMPLEADO E000001 FECHA DE RETIRO DIFERENTE A LIQUIDACION "
                   "EMP:F_RETIRO 16.03.2026 LQE:F_RETIRO 15.03.2026"},
        // A settlement of an earlier contract: the employee was hired again since.
        Retirement{"earlier_contract", false, 0, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A statement that fails inside a settlement ends that settlement as failed, in both modes,
// even when the step that sent it goes on.
TEST_F(S, AFailedStatementEndsItsSettlement) {
  // The step ignores the failed statement and reports success, so the settlement can fail only if
  // the run itself keeps track of statement errors.
  steps.bad_sql_at = "voucher";
  steps.fail_employee = fixture::employee(2);
  // Both modes work on the same data. The web run posts the first settlement and stops at the
  // second; the desktop run then finds the second still pending and stops there again, so the
  // third is not reached.
  for (const bool web : {true, false}) {
    SCOPED_TRACE(web ? "web" : "desktop");
    out.web_mode = web;
    out.lines.clear();
    out.boxes.clear();
    EXPECT_FALSE(post("Global"));
    EXPECT_EQ(state(company.first_settlement + 1), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE EMPLEADO = 'E000002'"), 0);
    ASSERT_FALSE(out.failures.empty());
    EXPECT_NE(out.failures.back().find("NO_EXISTE"), std::string::npos) << out.failures.back();
    if (web)
      EXPECT_TRUE(out.has_line("SELECT * FROM NO_EXISTE")) << out.all();
    else
      EXPECT_EQ(out.boxes.size(), 1u);
  }
  EXPECT_EQ(state(company.first_settlement), "2");
  EXPECT_EQ(state(company.first_settlement + 2), "");
}

// Accounting lines of the settlement's period and document, posted by the stored procedure
// from the voucher step, as the integrated posting does.
class ProcedureSteps : public RecordingSteps {
 public:
  // Writes two MCN rows per line: this one, with the account, period and document the stored
  // procedure selects by, and the base class's plainer one. This row must be added first, because
  // the base method clears the buffer.
  bool line_accounting(posting::Run& r) override {
    MCN.clear();
    MCN.COMPANIA = fixture::kCompany;
    MCN.EMPLEADO = LQE.EMPLEADO.text();
    MCN.COD_CONTABLE = "510506";
    MCN.TIPO = "DB";
    MCN.VALOR = r.line_value;
    MCN.ANO = r.doc.CPCANO;
    MCN.MES = r.doc.CPCMES;
    MCN.ANO_N = r.doc.ANO;
    MCN.MES_N = r.doc.MES;
    MCN.PERIODO_N = r.doc.PERIODO;
    MCN.TIPO_NOM = LQE.TIPO_NOM.text();
    MCN.CLASE_NOM = LQE.CLASE_NOM.text();
    MCN.DOCTO_REF = r.doc.DOCTO_REF;
    return MCN.add() && RecordingSteps::line_accounting(r);
  }
  // The procedure runs before the base step, so its voucher already exists when a later step
  // fails. It gets the same period and document that line_accounting wrote; if they differed, it
  // would not find those rows. A status other than kOk fails the step.
  bool voucher(posting::Run& r) override {
    const db::Status st = db::call_procedure(
        sib::kPostingProcedure,
        {fixture::kCompany, rt::trim(LQE.TIPO_NOM.text()), rt::trim(LQE.CLASE_NOM.text()),
         r.doc.ANO, r.doc.MES, r.doc.PERIODO, r.doc.CPCANO, r.doc.CPCMES, "ANA", r.voucher_type,
         r.doc.DETALLEMCP, r.doc.DOCTO_REF, "0", ""});
    return st.code == db::kOk && RecordingSteps::voucher(r);
  }
};

// The stored procedure's voucher belongs to the settlement's transaction: a settlement that
// fails after it keeps none of it.
TEST_F(S, TheStoredProcedureIsUndoneWithItsSettlement) {
  ASSERT_EQ(sib::install_database_procedures().code, db::kOk);
  ProcedureSteps ps;
  // The financial step follows the voucher step, so the procedure has already written the second
  // settlement's voucher when the failure comes.
  ps.fail_at = "financial";
  ps.fail_employee = fixture::employee(2);
  // Particular takes the settlement from the LQE buffer. It is loaded here because post_one would
  // run the fixture's own steps and not these.
  LQE.clear();
  LQE.CNS = company.first_settlement;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  ASSERT_TRUE(post_with(ps, "Particular")) << out.all();
  LQE.clear();
  LQE.CNS = company.first_settlement + 1;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  EXPECT_FALSE(post_with(ps, "Particular"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCP WHERE DETALLE LIKE '%PE000001-%'"), 1);
  // Four rows, one per line of the first settlement; the second settlement's would have doubled
  // the count had they survived.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCH"), 4);
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE EMPLEADO = 'E000002'"), 0);
}

// The settings that shape the run: the debug trace, and the concept grouping that alone is
// posted, read only when the control of retired employees is 'X'.
TEST_F(S, SettingsThatShapeTheRun) {
  // The grouping holds concept 0001 alone, so of the employee's four lines a single one reaches
  // the accounting step in the first run.
  exec("INSERT INTO CAD (AGRUPACION, CONCEPTO) VALUES ('G1', '0001')");
  variable("Lqe:AgrSalenAplz", "G1");
  variable("DACA:DEBUG", "1", "Numerica");
  ASSERT_TRUE(post_one(company.first_settlement)) << out.all();
  EXPECT_EQ(std::count(steps.calls.begin(), steps.calls.end(), "accounting:E000001"), 1);
  EXPECT_TRUE(out.has_line("--------------- INICIA PROCESO KLLD:cONTABILIZALQE ---------"));
  EXPECT_TRUE(out.has_line("SELECT * FROM PMP"));

  // The grouping variable still says G1, but with the control at N it is not applied and all four
  // lines are posted. The debug trace is turned off in the same run to show that its lines
  // disappear.
  variable("liq:CtrolRetX", "N");
  variable("DACA:DEBUG", "0", "Numerica");
  out.lines.clear();
  ASSERT_TRUE(post_one(company.first_settlement + 1)) << out.all();
  EXPECT_EQ(std::count(steps.calls.begin(), steps.calls.end(), "accounting:E000002"), 4);
  EXPECT_FALSE(out.has_line("INICIA PROCESO KLLD:cONTABILIZALQE"));
  EXPECT_FALSE(out.has_line("SELECT * FROM PMP"));
}

// One posting of a company at a time: while another run holds the company's turn, the
// posting is refused and posts nothing.
TEST_F(S, APostingWaitsForTheCompanysTurn) {
  // held reports that the other thread has the turn, and done tells it to let go. Without waiting
  // for held, the posting could take the turn first and the test would depend on timing.
  std::promise<void> held, done;
  std::thread other([&] {
    // The turn is known by the company's trimmed name behind "KLLD:". It has to match the name the
    // posting asks for, or the two would not meet.
    run::Lock turn("KLLD:" + rt::trim(GLO.COMPANIA.text()), "KLQD015", "OTRO");
    held.set_value();
    done.get_future().wait();
  });
  held.get_future().wait();
  const std::filesystem::path log = dir_ / "rru.txt";
  // This entry point makes its own context and does not use the fixture's output, so its log is
  // sent to a file in the test's folder.
  RRU.name(log.string());
  ZEF.PROCESO_WEB = "KWEB.EXE";
  const run::Result r = posting::KLLD_CONTABILIZALQE();
  ZEF.PROCESO_WEB = "";
  // The order matters: join would wait forever if done were not set. Both come before the checks
  // because ASSERT_EQ can leave the test, and destroying a thread that is not joined ends the
  // process.
  done.set_value();
  other.join();
  EXPECT_EQ(r.outcome, run::Outcome::Refused);
  ASSERT_EQ(r.reasons.size(), 1u);
  EXPECT_EQ(r.reasons[0].rfind("No se puede iniciar KLLD:CONTABILIZALQE", 0), 0u) << r.reasons[0];
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQE WHERE ESTADO = '2'"), 0);
}

// The Global selection keeps to the headers the user may reach, as the settlement lists do:
// the employees of the user's company (EmpXCia) and the user's self-service condition.
struct Reach {
  const char* name;
  bool by_company;
  const char* self_service;  // the user's condition on LQE; blank: none
  // One character per employee, "2" for posted and "-" for not posted, so "-22" means that just
  // the first was left out.
  const char* states;        // of E000001..E000003 after the run
};

class GlobalReach : public PostingTest, public ::testing::WithParamInterface<Reach> {};

TEST_P(GlobalReach, PostsOnlyTheHeadersTheUserMayReach) {
  const Reach& c = GetParam();
  // The first employee belongs to another company in every case; this matters only where
  // by_company turns the restriction on.
  exec("UPDATE EMP SET CDGCIA = 'OTRA' WHERE EMPLEADO = 'E000001'");
  variable("EmpXCia", c.by_company ? "1" : "0", "Numerica");
  if (*c.self_service) {
    // Stores the user's condition for the LQE table. It is plain SQL text that the Global
    // selection has to add to its own conditions.
    ZSSV.clear();
    ZSSV.USUARIO = ZEF.USUARIO.text();
    ZSSV.TABLA = "LQE";
    ZSSV.CONDICION = c.self_service;
    ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();
  }
  ASSERT_TRUE(post("Global")) << out.all();
  std::string states;
  for (int i = 0; i < 3; ++i) states += state(company.first_settlement + i) == "2" ? "2" : "-";
  EXPECT_EQ(states, c.states);
  // Nothing of a header out of reach was written.
  EXPECT_EQ(count("SELECT COUNT(*) FROM MCN WHERE EMPLEADO IN (SELECT EMPLEADO FROM LQE WHERE "
                  "ESTADO <> '2')"),
            0);
}

// The last case combines both limits: the company excludes E000001 and the condition excludes
// E000003, which leaves "-2-". Applying one of them alone would give "-22" or "22-".
INSTANTIATE_TEST_SUITE_P(
    S, GlobalReach,
    ::testing::Values(Reach{"none", false, "", "222"}, Reach{"company", true, "", "-22"},
                      Reach{"self_service", false, "LQE.EMPLEADO <> 'E000003'", "22-"},
                      Reach{"both", true, "LQE.EMPLEADO <> 'E000003'", "-2-"}),
    [](const auto& info) { return std::string(info.param.name); });

// Called by its registered name, on its own or inside the authorisation's run, the caller
// gets the run's result: refused, failed with the settlement and why, or completed.
TEST_F(S, ACallerByNameGetsTheRunsResult) {
  posting::register_procedures();
  // The procedure is found with the suffix @F as well as by its plain name, and the result below
  // carries the plain name in both cases.
  ASSERT_NE(proc::find_procedure("KLLD:CONTABILIZALQE@F"), nullptr);
  const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                    ("klld-posting-" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(log);
  RRU.name(log.string());
  ZEF.PROCESO_WEB = "KWEB.EXE";
  steps.fail_at = "voucher";
  steps.fail_employee = fixture::employee(2);
  // A run started by name cannot be handed steps, so it takes them from this factory. The lambda
  // holds a copy of steps and gives each run a new one; later changes to the fixture's steps do
  // not reach it, nor do the runs' calls come back.
  posting::set_steps_factory([s = steps] { return std::make_unique<RecordingSteps>(s); });
  const int first = company.first_settlement;

  // An unknown voucher type stops the first call in its checks, so all three settlements are still
  // pending for the next call.
  variable("Cmpbte:Def", "XX");
  const run::Result refused = run::call("KLLD:CONTABILIZALQE");
  EXPECT_EQ(refused.outcome, run::Outcome::Refused);
  ASSERT_EQ(refused.reasons.size(), 1u);
  EXPECT_EQ(refused.reasons[0].rfind("COMPROBANTE XX NO ENCONTRADO", 0), 0u) << refused.reasons[0];

  variable("Cmpbte:Def", fixture::kVoucherType);
  const run::Result failed = run::call("KLLD:CONTABILIZALQE@F");
  EXPECT_EQ(failed.process, "KLLD:CONTABILIZALQE");
  EXPECT_EQ(failed.outcome, run::Outcome::Failed);
  ASSERT_EQ(failed.reasons.size(), 1u);
  EXPECT_EQ(failed.reasons[0].rfind(
                "Liquidacion " + cns(first + 1) + " del empleado E000002 no contabilizada", 0),
            0u)
      << failed.reasons[0];
  EXPECT_EQ(state(first), "2");
  EXPECT_EQ(state(first + 1), "");

  // New steps without a failure, so that the next call can post the two settlements the failed run
  // left.
  posting::set_steps_factory([] { return std::make_unique<RecordingSteps>(); });
  {
    shared::Run authorisation("KLQD015", run::Mode::Web);
    // The authorisation holds the company's turn while it calls the posting. The nested run must
    // go on under that turn; another run holding it would have the posting refused, as
    // APostingWaitsForTheCompanysTurn shows.
    ASSERT_TRUE(authorisation.take_turn(GLO.COMPANIA.text()));
    EXPECT_TRUE(run::call("KLLD:CONTABILIZALQE").ok());
    EXPECT_TRUE(authorisation.ctx().result().ok());
  }
  // The factory and PROCESO_WEB are global, so both are put back before another test can pick them
  // up.
  posting::set_steps_factory(nullptr);
  ZEF.PROCESO_WEB = "";
  EXPECT_EQ(state(first + 2), "2");
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Both runs wrote to the log, the second inside the authorisation's.
  EXPECT_NE(text.find(" FINALIZA con fallo PROCESO PROCEDURE RETURN"), std::string::npos) << text;
  // The first and last positions differ only if the text occurs at least twice, which shows that
  // the failed and the completed run both wrote it. The refused run logged XX instead.
  EXPECT_NE(text.rfind(" Cmpbte:Def LQ"), text.find(" Cmpbte:Def LQ")) << text;
  // This log lies outside dir_, so TearDown would not remove it.
  std::filesystem::remove(log);
}

TEST_F(S, TheVoucherNumberGoesToTheHeaderByItsNumberNotToItsResettlement) {
  // A closed re-settlement of the first employee on the same retirement date, numbered after.
  exec(
      "INSERT INTO LQE (EMPLEADO, F_RETIRO, F_LIQ, ESTADO, INDRELIQ, PER_PRO_ACUM, FORMAPAGO, "
      "TIPO_NOM, CLASE_NOM, FECHACTABLE) SELECT EMPLEADO, F_RETIRO, F_LIQ, '2', '1', "
      "PER_PRO_ACUM, FORMAPAGO, TIPO_NOM, CLASE_NOM, FECHACTABLE FROM LQE WHERE EMPLEADO = "
      "'E000001'");
  // Employee and retirement date now match two headers. An update by those two would also put the
  // voucher number on the re-settlement, whose DOCUMENTO must stay blank.
  ASSERT_TRUE(post("Global")) << out.all();
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQE WHERE EMPLEADO = 'E000001' AND INDRELIQ = '1' AND "
                  "DOCUMENTO = ' '"),
            1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM LQE WHERE CNS = " + cns(company.first_settlement) +
                  " AND DOCUMENTO = 'V" + cns(company.first_settlement) + "'"),
            1);
}

TEST_F(S, VouchersByDivisionTakeTheSettlementEmployeesDivision) {
  GLO.TRCINDICECIA = "Division";
  exec("UPDATE EMP SET DIVISION = 'D1' WHERE EMPLEADO = 'E000001'");
  exec("UPDATE EMP SET DIVISION = 'D2' WHERE EMPLEADO = 'E000002'");
  // Every header gets a division that no employee has, so a result with D1 or D2 can only come
  // from the employee's record.
  exec("UPDATE LQE SET DIVISION = 'OTRA'");
  // The division is added to the variable's name: D1 reads Cmpbte:DefD1 and CCNIF:LIBROD1, giving
  // LQ1 and L1.
  variable("Cmpbte:DefD1", "LQ1");
  variable("CCNIF:LIBROD1", "L1");
  steps.fail_at = "financial";
  steps.fail_employee = fixture::employee(2);
  EXPECT_FALSE(post("Global"));
  // The financial step notes its values before it fails, so the second settlement is included; the
  // third is not reached.
  ASSERT_EQ(steps.seen.size(), 2u);
  EXPECT_EQ(steps.seen[0], "D1 LQ1 L1");
  // No voucher type for the second division: blank from that settlement on.
  EXPECT_EQ(steps.seen[1], "D2  LN");
}

}  // namespace
}  // namespace postingtest
