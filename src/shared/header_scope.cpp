/*
 * Builds the SQL restrictions on which headers a user reaches, and reads headers by number.
 * header_restrictions joins the company and self-service conditions, and a run can then collect
 * numbers with header_numbers and load each one through read_header. The work goes through shared
 * globals: GLO, ZEF.SELFSV and the LQE buffer.
 */
#include "shared/header_scope.h"

#include "platform/rt/text.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/self_service.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/user_variables.h"

namespace shared {

bool company_restricted() {
  return rt::to_number(LEERVSV("EmpXCia", 0, "Empleados por Compania", "Numerica", "0")) != 0;
}

std::string company_condition(std::string_view column) {
  return " " + std::string(column) +
         " IN(SELECT EMP.EMPLEADO FROM EMP  WHERE  CDGCIA = " + FNSQLFMT(GLO.COMPANIA.text()) + ")";
}

std::string self_service_condition(std::string_view table) {
  const std::string before = GLO.FILTRO_SELF.text();
  ZEF.SELFSV.clear();
  ZEF.SELFSV.ARCHIVO = std::string(table);
  const std::string condition = rt::clip(O_VERSELFSV(0, 9).condition);
  GLO.FILTRO_SELF = before;
  return condition;
}

std::string header_restrictions() {
  std::string out;
  if (company_restricted()) out += " AND " + company_condition("LQE.EMPLEADO");
  if (const std::string self = self_service_condition("LQE"); !self.empty()) out += " AND " + self;
  return out;
}

// Numbers are appended, so out keeps what it held, and after a failure midway it also holds those
// read so far.
db::Status header_numbers(std::string_view text, std::vector<int32_t>& out) {
  db::Table<LQERecord> headers;
  if (!headers.sql(text)) return headers.status();
  while (headers.next()) out.push_back(headers.CNS.value());
  if (headers.error_code() != db::kNoRecord) return headers.status();
  return {};
}

// The shared buffer is cleared first, so the header it held is lost even when the result is false.
bool read_header(int32_t cns) {
  LQE.clear();
  LQE.CNS = cns;
  return LQE.get(LQE.LQELLAVE0);
}

}  // namespace shared
