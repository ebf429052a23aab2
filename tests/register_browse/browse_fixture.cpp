/*
 * Prepares data for the register's browse and runs it with three of its actions replaced by
 * recorders. SetUp registers the procedures once per process, then resets the globals, the
 * recorded calls and the base rows for each test. The row helpers write through the global record
 * buffers, clearing each one first so that nothing from an earlier row is stored. run puts the
 * code under test on a thread of its own with the script display, and action_calls tells what it
 * launched.
 */
#include "browse_fixture.h"

#include <mutex>

#include "classification/classification.h"
#include "frame/frame.h"
#include "platform/db/scalar.h"
#include "platform/proc/registry.h"
#include "platform/proc/thread.h"
#include "platform/ui/window.h"
#include "register/register.h"
#include "shared/module_globals.h"
#include "shared/tables.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "support/fixture/settlements.h"

namespace browsetest {
namespace {

// Guards the list below, since actions may be recorded on another thread than the one where the
// test reads them.
std::mutex calls_mu;
std::vector<ActionCall> calls;

// Notes the call with the globals and the header number as they are at that moment, so a test can
// check what the action would have seen. LQE must hold the header when PS031d is called, because
// the line is tied to it.
void stand_in(const std::string& name, const std::string& arg) {
  {
    std::lock_guard lock(calls_mu);
    calls.push_back({name, arg, GLO.APLAZA.text(), GLO.CODESTADO.text(), LQE.CNS.value()});
  }
  // PS031d also leaves a result, one line of concept 0010 worth 500; the other two are only
  // recorded. The lock is already released here, so it is not held during the insert.
  if (name != "PS031d") return;
  db::Table<LQDRecord> line;
  shared::tie_to_header(line, LQE);
  line.CONCEPTO = "0010";
  line.VALOR = 500;
  line.MANUAL_ = " ";
  EXPECT_TRUE(line.add()) << line.driver_error();
}

}  // namespace

std::vector<ActionCall> action_calls() {
  // Returns a copy made under the lock, so the caller can walk it while further calls are
  // recorded.
  std::lock_guard lock(calls_mu);
  return calls;
}

void clear_action_calls() {
  std::lock_guard lock(calls_mu);
  calls.clear();
}

void BrowseTest::SetUp() {
  DbTest::SetUp();
  if (IsSkipped()) return;
  // Registration happens once while the rest of SetUp runs for each test. The captured name points
  // to a string literal, so it outlives this loop.
  static std::once_flag once;
  std::call_once(once, [] {
    // Before the module's own registrations, so that these stand in for the actions.
    for (const char* name : {"PS031d", "KLQD015", "KPS035A"})
      proc::register_procedure(name, [name](const std::string& arg) { stand_in(name, arg); });
    frame::register_procedures();
    classification::register_procedures();
    register_::register_procedures();
  });
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = kApp;
  ZEF.GRUPO = "NOMINA";
  ZEF.CNFOPCION = "5.1";
  ZEF.PROCESO = "";
  ZEF.PROCESO_WEB = "";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = "CIA1";
  GLO.FILTRO_SELF = "";
  GLO.TIPO_NOM = GLO.CLASE_NOM = GLO.ANO = GLO.MES = GLO.PRD = "";
  GLO.ENVIO = "01";
  ZUSU.clear();
  ZUSU.USUARIO = "ANA";
  ZUSU.NOMBRE = "ANA";
  ZUSU.GRUPO = "NOMINA";
  ASSERT_TRUE(ZUSU.add()) << ZUSU.driver_error();
  // The list outlives a test, so calls of the previous one must be dropped here.
  clear_action_calls();
  for (const char* p :
       {"Wnld:BrwLqe", "Wnld:WinBorraLQD", "KLLD:WINgenNVNLQE", "Wnld:frmLqe", "Wnld:FrmLQD"})
    grant(p);
  VSY.clear();
  VSY.ID = 1;
  VSY.CPTO_PARM = "9999";
  ASSERT_TRUE(VSY.add()) << VSY.driver_error();
  VLD.clear();
  VLD.ID = 1;
  ASSERT_TRUE(VLD.add()) << VLD.driver_error();
  PCE.clear();
  PCE.ID = 1;
  ASSERT_TRUE(PCE.add()) << PCE.driver_error();
}

// Puts the employee in payroll 01/01 but does not create that payroll; payroll() adds its row.
void BrowseTest::employee(const char* code, const char* apellido, const char* nombre,
                          const char* company) {
  EMP.clear();
  EMP.EMPLEADO = code;
  EMP.APELLIDO = apellido;
  EMP.NOMBRE = nombre;
  EMP.ESTADO = " ";
  EMP.TIPO_NOM = "01";
  EMP.CLASE_NOM = "01";
  EMP.CLASE_EMP = "ADM";
  EMP.CDGCIA = company;
  EMP.DPTO = "D1";
  ASSERT_TRUE(EMP.add()) << EMP.driver_error();
}

void BrowseTest::payroll() {
  NOM.clear();
  NOM.TIPO_NOM = "01";
  NOM.CLASE_NOM = "01";
  ASSERT_TRUE(NOM.add()) << NOM.driver_error();
}

void BrowseTest::period(const char* ano, const char* mes, const char* prd, const char* estado) {
  CPR.clear();
  CPR.TIPO_NOM = "01";
  CPR.CLASE_NOM = "01";
  CPR.ANO = ano;
  CPR.MES = mes;
  CPR.PERIODO = prd;
  CPR.ESTADO = estado;
  ASSERT_TRUE(CPR.add()) << CPR.driver_error();
}

// The novelty is fixed to E1 and period 2024/06/01. Its department DN differs from the D1 of
// employee(), which shows which of the two a generated line took.
void BrowseTest::novelty(const char* concept_code, double horas, double valor, const char* envio) {
  NVN.clear();
  NVN.EMPLEADO = "E1";
  NVN.TIPO_NOM = "01";
  NVN.CLASE_NOM = "01";
  NVN.ANO = "2024";
  NVN.MES = "06";
  NVN.PERIODO = "01";
  NVN.ENVIO = envio;
  NVN.CONCEPTO = concept_code;
  NVN.HORAS = horas;
  NVN.VALOR = valor;
  NVN.DPTO = "DN";
  NVN.SUCURSAL = "S1";
  ASSERT_TRUE(NVN.add()) << NVN.driver_error();
}

void BrowseTest::concept_row(const char* code, const char* description, const char* tipo) {
  CPT.clear();
  CPT.CONCEPTO = code;
  CPT.DESCRIPCION = description;
  CPT.TIPO = tipo;
  ASSERT_TRUE(CPT.add()) << CPT.driver_error();
}

// The settlement date is set equal to the retirement date. LQE still holds the new header on this
// thread afterwards.
int BrowseTest::header(const Header& h) {
  LQE.clear();
  LQE.EMPLEADO = h.employee;
  LQE.F_RETIRO = h.retired;
  LQE.F_LIQ = h.retired;
  LQE.ESTADO = h.estado;
  LQE.INDRELIQ = h.indreliq;
  LQE.CNSFINANCIERO = h.financiero;
  LQE.CNS_RELIQ = h.cns_reliq;
  LQE.MOT_RETIRO = h.motive;
  LQE.VLR_CES_PAR = 1234;
  EXPECT_TRUE(LQE.add()) << LQE.driver_error();
  return LQE.CNS;
}

// Takes the header number as given and does not read the header, so a line can carry an employee
// or date that differs from it. A zero date becomes retired_on().
void BrowseTest::line(int cns, const char* employee, const char* concept_code, double valor,
                      const char* manual, const char* estado, rt::Date retired) {
  LQD.clear();
  LQD.CNS_LQE = cns;
  LQD.EMPLEADO = employee;
  LQD.F_RETIRO = retired ? retired : retired_on();
  LQD.CONCEPTO = concept_code;
  LQD.VALOR = valor;
  LQD.MANUAL_ = manual;
  LQD.ESTADO = estado;
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();
}

void BrowseTest::run(const std::function<void()>& fn) {
  ui::ScopedDisplay on(script());
  const int t = proc::start(fn);
  ASSERT_NE(t, 0);
  ASSERT_TRUE(proc::join(t, std::chrono::seconds(60)));
}

void BrowseTest::run_browse() {
  run([] { Wnld_BrwLqe(); });
}

void BrowseTest::run_on_header(int cns, const std::function<void()>& fn) {
  // Loads the header on the new thread before fn runs there. If the number is unknown, the failed
  // ASSERT leaves the lambda and fn is not called.
  run([cns, fn] {
    LQE.clear();
    LQE.CNS = cns;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
    fn();
  });
}

std::vector<std::string> column_of(ui::Window& w, const char* list, int column) {
  std::vector<std::string> out;
  const ui::Control& l = w[list];
  for (int r = 1; r <= l.row_count(); ++r) {
    std::string t = l.cell_text(r, column);
    const size_t b = t.find_first_not_of(' ');
    // A cell of spaces only gives an empty string; without this test substr would throw on npos.
    // Only leading spaces go, so "  1,234" becomes "1,234". Rows count from 1.
    out.push_back(b == std::string::npos ? std::string() : t.substr(b));
  }
  return out;
}

}  // namespace browsetest
