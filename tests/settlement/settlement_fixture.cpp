/*
 * Stores the rows the settlement tests start from and reads back what the services wrote. SetUp
 * adds the concepts, the indemnity motives, employee E1 and the holidays enjoyed; a test then adds
 * a header, ties lines to it by its number and sums them with value(). Rows pass through shared
 * record buffers: header() leaves its row in LQE for the service to work on, while line()
 * overwrites only LQD.
 */
#include "settlement/settlement_fixture.h"

#include <gtest/gtest.h>

namespace settest {
namespace {

// The catalogue must know every table before the test database is made.
const bool linked = (suite::register_tables(), shared::register_tables(), true);

struct ConceptRow {
  const char *code, *tipo, *policy;
  int order;
};
const ConceptRow kConcepts[] = {{"0101", "1", "LDF01", 3}, {"0102", "1", "LDF02", 4},
                                {"0103", "1", "LDF03", 5}, {"0104", "1", "LDF04", 6},
                                {"0105", "1", "LDF05", 7}, {"0201", "2", "LDF09", 10}};

}  // namespace

void Settlement::SetUp() {
  (void)linked;
  DbTest::SetUp();
  if (IsSkipped()) return;
  for (const ConceptRow& c : kConcepts) {
    CPT.clear();
    CPT.CONCEPTO = c.code;
    CPT.DESCRIPCION = std::string("Concepto ") + c.code;
    CPT.TIPO = c.tipo;
    CPT.POL_DEF = c.policy;
    CPT.PRIOR_DEF = c.order;
    ASSERT_TRUE(CPT.add()) << CPT.driver_error();
  }
  // The indemnity is paid only for these motives; header() defaults to 01, so a test that wants it
  // passes 02 or 05.
  CVR.clear();
  CVR.CONCEPTO = "0105";
  CVR.VARIABLE = "Ldf:MotivosIndemniza";
  CVR.VALOR = "02, 05";
  ASSERT_TRUE(CVR.add()) << CVR.driver_error();
  EMP.clear();
  EMP.EMPLEADO = "E1";
  EMP.APELLIDO = "Rojas";
  EMP.SALARIO = 2500000;  // the header's salary rules
  EMP.F_ANTIGUEDAD = rt::date(3, 1, 2020);
  EMP.TIPO_NOM = "01";
  EMP.CLASE_NOM = "01";
  EMP.NROCONTRATO = "K-1";
  ASSERT_TRUE(EMP.add()) << EMP.driver_error();
  // Five years of 15 days make 75 enjoyed: 2,355 / 24 - 75 leaves 23.125 days, or 2,312,500 at
  // 3,000,000 a month.
  for (int i = 0; i < 5; ++i) {
    VAC.clear();
    VAC.EMPLEADO = "E1";
    VAC.ANO = 2021 + i;
    VAC.CNS = 1;
    VAC.DIAS_T = 15;
    ASSERT_TRUE(VAC.add()) << VAC.driver_error();
  }
}

std::vector<kldfn::Concept> Settlement::tab_c() {
  std::vector<kldfn::Concept> out;
  for (const ConceptRow& c : kConcepts) out.push_back({c.code, c.tipo, c.policy, c.order});
  return out;
}

int Settlement::header(const char* estado, const char* indreliq, const char* motivo) {
  LQE.clear();
  LQE.EMPLEADO = "E1";
  LQE.F_RETIRO = rt::date(9, 15, 2026);
  LQE.F_INGRESO = rt::date(3, 1, 2020);
  LQE.TIEMP_SERV = 2355;
  LQE.SAL_BAS_MES = 3000000;
  LQE.ESTADO = estado;
  LQE.INDRELIQ = indreliq;
  LQE.MOT_RETIRO = motivo;
  // DACA accumulates this as year 2026, month 09, period 02.
  LQE.PER_PRO_ACUM = "20260902";
  LQE.CCOSTO = "CC01";
  LQE.DPTO = "ADM";
  LQE.TIPO_NOM = "01";
  LQE.CLASE_NOM = "01";
  LQE.CONVENIO = "CONV1";
  // EXPECT, because a failing ASSERT returns no value and so cannot stand in a function returning
  // int.
  EXPECT_TRUE(LQE.add()) << LQE.driver_error();
  return LQE.CNS;
}

void Settlement::line(int cns, const char* concepto, double valor, const char* manual,
                      const char* estado) {
  LQD.clear();
  LQD.CNS_LQE = cns;
  LQD.EMPLEADO = "E1";
  LQD.F_RETIRO = rt::date(9, 15, 2026);
  LQD.CONCEPTO = concepto;
  LQD.VALOR = valor;
  LQD.MANUAL_ = manual;
  LQD.ESTADO = estado;
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();
}

// Lines of one concept add up: a computed 60,000 beside a typed 123 reads as 60,123.
double Settlement::value(int cns, const char* concepto) {
  return db::scalar_number("SELECT SUM(VALOR) FROM LQD WHERE CNS_LQE = " + std::to_string(cns) +
                           " AND CONCEPTO = '" + concepto + "'");
}

}  // namespace settest
