#include "relation_fixture.h"

#include <mutex>

#include "payments/payments.h"
#include "platform/proc/registry.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace paytest {
namespace {

std::mutex mu;
std::vector<RelationCall> calls;

// Copies the globals at the moment of the call, so later changes by the window do not alter the
// record. The initialiser is positional and must follow the field order of RelationCall.
void keep(const char* name) {
  std::lock_guard lock(mu);
  calls.push_back({name, GLO.FORMAPAGO.text(), GLO.DESDE.text(), GLO.HASTA.text(),
                   GLO.FILTRADO.text(), GLO.ORDEN.text(), GLO.TOMA_SUC.get(), GLO.QCL.records(),
                   GLO.CODESTADO.get(), GLO.FCH.text(), GLO.TPCLASIF.text(), GLO.F_D.get(),
                   GLO.F_H.get()});
}

}  // namespace

std::vector<RelationCall> relation_calls() {
  std::lock_guard lock(mu);
  return calls;
}

void RelationTest::SetUp() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Before the folder's own registrations, so that these stand in for the launchers of the
    // payment sheets and concept totals and for the relations' previews.
    for (const char* name : {"Klld:WinTotCptLqe", "Klld:WinCptLqe", "KLLD:RelPagLiqDef",
                             "KLLD:RelPagLiqDefBan", "KLLD:RelPagLiqDefTBan"})
      proc::register_procedure(name, [name](const std::string&) { keep(name); });
    payments::register_procedures();
  });
  BrowseTest::SetUp();
  if (IsSkipped()) return;
  {
    std::lock_guard lock(mu);
    calls.clear();
  }
  for (const char* p :
       {"Klld:WinRptLQE", "Klld:RelPago", "KLLD:WinCla", "KLLD:FrmQCL", "QRLC2:BRWFPF_D",
        "QRLC2:BRWBCO", "KLLD:RelPagLiqDef", "KLLD:RelPagLiqDefBan", "KLLD:RelPagLiqDefTBan"})
    grant(p);
  GLO.F_D = 0;
  GLO.F_H = 0;
  GLO.FORMAPAGO.clear();
  GLO.TOMA_SUC = 0;
  GLO.CODESTADO.clear();
  GLO.FILTRADO.clear();
  GLO.ORDEN.clear();
  GLO.QCL.free();
}

int RelationTest::settlement(const Settlement& s) {
  LQE.clear();
  LQE.EMPLEADO = s.employee;
  LQE.F_RETIRO = s.retired;
  LQE.F_LIQ = s.retired;
  LQE.F_INGRESO = rt::date(1, 15, 2020);
  LQE.FECHACTABLE = s.retired;
  LQE.ESTADO = s.estado;
  LQE.FORMAPAGO = s.forma;
  LQE.BANCO = s.banco;
  LQE.SUCURSAL = s.sucursal;
  LQE.VLR_CES_PAR = s.partial;
  LQE.INDRELIQ = s.indreliq;
  LQE.MOT_RETIRO = s.motive;
  EXPECT_TRUE(LQE.add()) << LQE.driver_error();
  // CNS is not assigned above; the caller gets what the record holds after the insert.
  return LQE.CNS;
}

void RelationTest::settlement_line(int cns, const char* concept_code, double valor,
                                   const char* estado, const char* sucursalama, const char* dpto) {
  // A failed ASSERT returns only from this helper, so the calling test goes on.
  LQE.clear();
  LQE.CNS = cns;
  ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  LQD.clear();
  LQD.CNS_LQE = cns;
  LQD.EMPLEADO = LQE.EMPLEADO.text();
  LQD.F_RETIRO = LQE.F_RETIRO.value();
  LQD.CONCEPTO = concept_code;
  LQD.VALOR = valor;
  LQD.ESTADO = estado;
  LQD.SUCURSALAMA = sucursalama;
  LQD.DPTO = dpto;
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();
}

void RelationTest::bank(const char* code, const char* name) {
  BCO.clear();
  BCO.BANCO = code;
  BCO.DESCRIPCION = name;
  ASSERT_TRUE(BCO.add()) << BCO.driver_error();
}

void RelationTest::branch(const char* code, const char* name) {
  SUC.clear();
  SUC.SUCURSAL = code;
  SUC.DESCRIPCION = name;
  ASSERT_TRUE(SUC.add()) << SUC.driver_error();
}

void RelationTest::payment_form(const char* code, const char* name) {
  FPF.clear();
  FPF.FORMAPAGO = code;
  FPF.DESCRIPCION = name;
  ASSERT_TRUE(FPF.add()) << FPF.driver_error();
}

}  // namespace paytest
