/*
 * Defines the shared test tables and a helper that inserts one row, throwing with the driver's
 * message when the insert is refused.
 */
#include "test_tables.h"

#include <stdexcept>

#include "platform/rt/date.h"

KLLD_TABLE_DEFINE(TQA)
KLLD_TABLE_DEFINE(TQK)
KLLD_TABLE_DEFINE(TQN)

int add_tqa(const char* empleado, int ymd, const char* estado, double valor, int num) {
  TQA.clear();
  TQA.EMPLEADO = empleado;
  TQA.F_RETIRO = rt::from_yyyymmdd(ymd);
  TQA.ESTADO = estado;
  TQA.VALOR = valor;
  TQA.NUM = num;
  if (!TQA.add()) throw std::runtime_error("add TQA: " + TQA.driver_error());
  return TQA.CNS;
}
