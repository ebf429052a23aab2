/*
 * Defines the three test tables and the helpers that fill and count them. Each add helper clears
 * the calling thread's buffer, fills it and inserts the row, so it overwrites whatever that buffer
 * held; a failed insert throws with the table's and the driver's error text.
 */
#include "test_tables.h"

#include <stdexcept>

#include "platform/db/scalar.h"

KLLD_TABLE_DEFINE(THD)
KLLD_TABLE_DEFINE(TLN)
KLLD_TABLE_DEFINE(TCP)

int add_header(const std::string& empleado, const std::string& nombre, int day,
               const std::string& estado) {
  THD.clear();
  THD.EMPLEADO = empleado;
  THD.NOMBRE = nombre;
  THD.F_RETIRO = day;
  THD.ESTADO = estado;
  if (!THD.add()) throw std::runtime_error("THD: " + THD.error() + " " + THD.driver_error());
  // CNS is an autonumber, so it is read back after the insert.
  return THD.CNS;
}

int add_line(int header, const std::string& empleado, const std::string& concepto, double valor,
             const std::string& estado) {
  TLN.clear();
  TLN.CNS_THD = header;
  TLN.EMPLEADO = empleado;
  TLN.CONCEPTO = concepto;
  TLN.VALOR = valor;
  TLN.ESTADO = estado;
  if (!TLN.add()) throw std::runtime_error("TLN: " + TLN.error() + " " + TLN.driver_error());
  return TLN.CNS;
}

void add_concept(const std::string& concepto, const std::string& descripcion,
                 const std::string& tipo) {
  TCP.clear();
  TCP.CONCEPTO = concepto;
  TCP.DESCRIPCION = descripcion;
  TCP.TIPO = tipo;
  if (!TCP.add()) throw std::runtime_error("TCP: " + TCP.error() + " " + TCP.driver_error());
}

// Both arguments go into the SQL as written, so text values in the condition need their own
// quotes. An empty condition counts the whole table.
long long count_rows(const char* table, const std::string& where) {
  std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
  if (!where.empty()) sql += " WHERE " + where;
  return static_cast<long long>(db::scalar_number(sql));
}
