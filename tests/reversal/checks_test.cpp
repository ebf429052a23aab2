// Each refusal of the reversal with its log line: the run's start checks, the scope and the
// date, the settlement's checks and the payments. A refused settlement stays as posted.
#include <string>
#include <utility>
#include <vector>

#include "frame/web_mode.h"
#include "platform/db/scalar.h"
#include "reversal_fixture.h"

namespace revtest {
namespace {

// The first four members are given by every row; the rest have defaults for a posted settlement,
// scope Particular and the run's own day. Rows are filled in by position, so one that needs a
// later member has to spell out those before it, and a new member belongs at the end.
struct Case {
  const char* name;
  std::vector<std::string> sql;  // after the posting
  std::vector<std::pair<std::string, std::string>> variables;
  std::string expected;  // a log line holding this
  std::string document = "FCT";
  bool posted = true;
  std::string scope = "Particular";
  // Any negative value means the run's day. Zero is passed on unchanged, and is how the NoDate row
  // asks for a run without a date.
  rt::Date fecha = -1;  // -1: the run's day
  int cns = 0;          // 0: the first settlement
};

// Lets the test framework print the case by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& o, const Case& c) {
  return o << c.name;
}

class Refusal : public ReversalTest, public testing::WithParamInterface<Case> {};

// Setting shared by the four rows that check the accounting period. The voucher type row needs a
// second setting and so writes both out.
const std::vector<std::pair<std::string, std::string>> kNative = {{"Kllg:NativaMCH", "1"}};

// One run per row: post the settlement, apply the row's settings and SQL, remember the state, ask
// for the reversal and compare. Settings and SQL come after the posting, so the posting works on
// untouched data and the refusal is the reversal's own.
TEST_P(Refusal, IsLoggedAndLeavesTheSettlementAsPosted) {
  const Case& c = GetParam();
  const int cns = settlement(1);
  if (c.posted) post(cns, c.document);
  // Numerica is chosen for the one numeric setting in the table; a new numeric one needs adding to
  // this condition.
  for (const auto& [k, v] : c.variables)
    variable(k, v, k == "Kllg:NativaMCH" ? "Numerica" : "Alfanumerica");
  for (const std::string& s : c.sql) exec(s);
  // Read after the row's SQL, so what the row itself changed, such as a CHQT order set to paid, is
  // there before and after the run and cannot be taken for a change by the reversal.
  const std::string before = state(cns);
  const std::string employee = value("SELECT ESTADO FROM EMP WHERE EMPLEADO = 'E000001'");
  // A row's 0 in cns stands for the settlement just made; 99999 goes through as it is and matches
  // none.
  const Web w = web(request(c.scope, c.fecha < 0 ? today() : c.fecha, c.cns ? c.cns : cns));
  EXPECT_EQ(w.code, frame::kWebRefused) << w.all();
  EXPECT_TRUE(w.has(c.expected)) << w.all();
  EXPECT_EQ(state(cns), before);
  // The recorder may show these calls, in any number and order, before a refusal. Any other call
  // fails the test, since it would mean the run went past its checks.
  for (const std::string& call : rec.calls)
    EXPECT_TRUE(call == "start" || call == "begin" || call == "crear_contabilidad" ||
                call == "ver_desacumular" || call == "ver_mlqe" || call == "verces")
        << call;
  EXPECT_EQ(value("SELECT ESTADO FROM EMP WHERE EMPLEADO = 'E000001'"), employee);
  // Rows that were posted must still have at least three key rows in LQEMOV; the row NotPosted has
  // no posting and is left out.
  if (c.posted) EXPECT_GE(count("SELECT COUNT(*) FROM LQEMOV WHERE CLASE = 'K'"), 3) << "keys kept";
}

// Pieces of one statement: kCpc + "ESTADO = 1" + kMarch becomes UPDATE CPC SET ESTADO = 1 WHERE
// ANO = '2026' AND MES = '03'. kMarch starts with a blank to keep the words apart.
const std::string kCpc = "UPDATE CPC SET ";
const std::string kMarch = " WHERE ANO = '2026' AND MES = '03'";

// The date rows are built around the run's day, 15.03.2026: 27.02.2026 lies in month 202602,
// before 202603, and 05.01.2027 in a month with no CPC row. Adding 20 days to F_INICIAL moves the
// start from 1 to 21 March, so the 15th falls outside. The case name becomes the test's name, so
// it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Reversal, Refusal,
    testing::Values(
        Case{"NotPosted",
             {},
             {},
             " PARA LA LIQUIDACION DEL EMPLEADO E000001 NO SE PUEDE DEVOLVER PORQUE ESTADO "
             "DIFERENTE DE AUTORIZADA",
             "FCT",
             false},
        Case{"PaymentFormMissing",
             {"UPDATE LQE SET FORMAPAGO = 'OTRA'"},
             {},
             "Forma de pago para empleado E000001 No definido, Revise"},
        Case{"PaidWithThePayroll",
             {"UPDATE FPF SET TIPO_PAGO = 'N'"},
             {},
             "Forma de pago Nomina empleado E000001"},
        Case{"EmployeeMissing",
             {"DELETE FROM EMP WHERE EMPLEADO = 'E000001'"},
             {},
             " EMPLEADO E000001 no encontrado"},
        Case{"EmployeeActive",
             {"UPDATE EMP SET ESTADO = ' '"},
             {},
             "Empleado E000001 ACTIVO REVISE"},
        Case{"NoRetirementDate",
             {"UPDATE EMP SET F_RETIRO = NULL"},
             {},
             "Empleado E000001 SIN FECHA DE RETIRO"},
        Case{"AccumulationPeriodMissing",
             {"DELETE FROM CPR"},
             {},
             "Periodo de Acumulacion No encontrado Nomina 0101 PERIODO 20260301"},
        Case{"NoLines", {"DELETE FROM LQD"}, {}, "No hay liquidacion para el empleado"},
        Case{"NextPeriodMissing",
             {},
             {{"Klld:ReversarAcu", "s"}},
             " PARA LA REVESRION DEL EMPLEADO E000001 Periodo SIGUIENTE No encontrado "
             "LOC:anosgt 2026 LOC:MESsgt 04"},
        Case{"MonthBeforeTheCurrent",
             {},
             kNative,
             "Fecha De Devolcuión del Empleado E000001  es menor al mes actual - Revise actual "
             "202603 devolución 202602",
             "FCT",
             true,
             "Particular",
             rt::date(2, 27, 2026)},
        Case{"AccountingPeriodMissing",
             {},
             kNative,
             "Periodo contable No encontrado ANO 2027 MESC 01",
             "FCT",
             true,
             "Particular",
             rt::date(1, 5, 2027)},
        Case{"AccountingPeriodClosed",
             {kCpc + "ESTADO = 1" + kMarch},
             kNative,
             "Periodo contable 202603 cerrado - Revise"},
        Case{"DateOutsideTheAccountingPeriod",
             {kCpc + "F_INICIAL = F_INICIAL + 20" + kMarch},  // from the 21st
             kNative,
             "Peridodo de contable no corresponde a la Fecha de devolución de la liquidacion. "
             "Periodo Acumulacion 20260301 fecha contable 15.03.2026"},
        Case{"VoucherTypeMissing",
             {},
             {{"Kllg:NativaMCH", "1"}, {"Cmpbte:Def", "ZZ"}},
             " COMPROBANTE ZZ NO ENCONTRADO EN REGISTRO DE COMPROBANTES CONTABLES"},
        Case{"NoSocialSecurityParameters",
             {"DELETE FROM PSS"},
             {},
             "Diligencie parametros de Seguridad Social"},
        Case{"NoDate",
             {},
             {},
             "NO ES POSIBLE LA DEVOLUCIÓN DE LA LIQUIDACION DEFINITIVA NO HAY FECHA DEFINIDA - "
             "REVISE",
             "FCT",
             true,
             "Particular",
             0},
        Case{"Classified",
             {},
             {},
             "No es posible hacer una devolución clasificada - Atencion",
             "FCT",
             true,
             "Clasificado"},
        Case{"Global",
             {},
             {},
             "No es posible hacer una devolución Global - Atencion",
             "FCT",
             true,
             "Global"},
        Case{"UnknownSettlement",
             {},
             {},
             "Empleado NO ENCONTRADO en la Devolucion de liquidacion definitiva REVISE in:cnsLQE "
             "99999",
             "FCT",
             true,
             "Particular",
             -1,
             99999},
        Case{"UnknownScope", {}, {}, "Solicitud de Wnld:WinLQEDev rechazada", "FCT", true, "Todas"},
        Case{"NoRightOnTheProcess",
             {"DELETE FROM ZDER WHERE PROCEDIMIENTO = 'KLLD:DEVDEF'"},
             {},
             "El usuario ANA no tiene derecho a ejecutar KLLD:DEVDEF"},
        Case{"NoRightOnTheWindow",
             {"DELETE FROM ZDER WHERE PROCEDIMIENTO = 'Wnld:WinLQEDev'"},
             {},
             "El usuario ANA no tiene derecho a ejecutar Wnld:WinLQEDev"},
        // Paid, whatever the settings say: the document the header names, and any payable of
        // the posting.
        Case{"InvoicePaid",
             {"UPDATE FCT SET ACUM_PAG = 0.01"},
             {},
             "Ya se realizo un pago de la liquidación del empleado E000001 Revise"},
        Case{"OrderPaid",
             {"UPDATE CHQT SET ESTADO = '2'"},
             {},
             "Ya se realizo un pago de la liquidación del empleado E000001 Revise",
             "CHQT"},
        Case{"OrderCashed",
             {"UPDATE CHQT SET ESTADO = '3'"},
             {},
             " liquidación ya pagada no es posible devolver",
             "CHQT"},
        Case{"BankMovementApplied",
             {"UPDATE MBC SET MARCA4 = 'S'"},
             {},
             "Ya se realizo un pago de la liquidación del empleado E000001 Revise",
             "MBC"},
        Case{"PayableOfThePostingPaid",
             {"INSERT INTO FCT (CNSFCT, IDAFILIADO, ACUM_PAG) SELECT 'OTRA', LLAVE, 5 FROM LQEMOV "
              "WHERE TABLA = 'IDAFILIADO'"},
             {},
             " NO ES POSIBLE REVERSAR EL CIERRE CONTABLE PORQUE HAY UNA FACTURA PAGADA VALIDE"}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace revtest
