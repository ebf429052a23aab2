/*
 * Seeds LQD lines directly in the table and collects the script's message texts for the register
 * tests to compare.
 */
#include "brwlqerlq_fixture.h"

#include "suite/tables.h"

namespace rlqbrowse {

// The employee and retirement date are fixed to E1 and retired_on(), whatever settlement cns
// names.
void RlqTest::resettled_line(int cns, const char* concept_code, double valor, double reliq,
                             double horas, double horas_reliq, const char* estado) {
  // LQD outlives this call, so fields not assigned below would otherwise carry over from its
  // previous use.
  LQD.clear();
  LQD.CNS_LQE = cns;
  LQD.EMPLEADO = "E1";
  LQD.F_RETIRO = browsetest::retired_on();
  LQD.CONCEPTO = concept_code;
  LQD.VALOR = valor;
  LQD.VALOR_RELIQ = reliq;
  LQD.HORAS = horas;
  LQD.HORAS_RELIQ = horas_reliq;
  LQD.INDRELIQ = "1";
  LQD.MANUAL_ = " ";
  LQD.ESTADO = estado;
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();
}

// Gives an empty list when no message was shown.
std::vector<std::string> RlqTest::message_texts() {
  std::vector<std::string> out;
  for (const auto& m : script().messages()) out.push_back(m.request.text);
  return out;
}

}  // namespace rlqbrowse
