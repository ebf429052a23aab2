/*
 * Builds the SQL condition that picks a header's lines and runs the reads, deletions and updates
 * that use it. Each write goes through run, which first counts the header's lines by number and
 * belongs_to, then executes the statement and compares the rows reached with that count. The check
 * catches a condition whose literals, the date above all, miss lines that the records themselves
 * show. No transaction is opened or undone here, so a false result leaves that to the caller.
 */
#include "shared/header_lines.h"

#include <fmt/format.h>

#include "platform/db/scalar.h"
#include "suite/siblings/sql_literal.h"

namespace shared {

void tie_to_header(LQDRecord& lqd, const LQERecord& lqe) {
  lqd.CNS_LQE = lqe.CNS;
  lqd.EMPLEADO = lqe.EMPLEADO;
  lqd.F_RETIRO = lqe.F_RETIRO;
}

bool belongs_to(const LQDRecord& lqd, const LQERecord& lqe) {
  return lqd.CNS_LQE.value() == lqe.CNS.value() && lqd.EMPLEADO == lqe.EMPLEADO &&
         lqd.F_RETIRO.value() == lqe.F_RETIRO.value();
}

std::string header_lines_condition(std::string_view employee, int32_t cns, rt::Date retired,
                                   std::string_view date_picture) {
  // Equality with NULL is never true in SQL, so a header without a date, held as zero, needs IS
  // NULL to find its lines.
  return " LQD.EMPLEADO = " + FNSQLFMT(employee) + " AND " +
         " LQD.CNS_LQE  = " + std::to_string(cns) + " AND " + " LQD.F_RETIRO " +
         (retired > 0 ? "= " + kllq::date_literal(retired, date_picture) : "IS NULL");
}

std::string header_lines_condition(const LQERecord& lqe, std::string_view date_picture) {
  return header_lines_condition(lqe.EMPLEADO.text(), lqe.CNS.value(), lqe.F_RETIRO.value(),
                                date_picture);
}

// Both lists need at least one entry, else the text holds an empty IN (). The two lists alone
// would also accept employee E1 with the number of E2's header; the EXISTS clause ties each line
// to one real header.
std::string lines_of_headers_condition(const std::vector<std::string>& employees,
                                       const std::vector<int32_t>& numbers) {
  std::string in_employees, in_numbers;
  for (const std::string& e : employees)
    in_employees += (in_employees.empty() ? "" : ",") + FNSQLFMT(e);
  for (int32_t n : numbers) in_numbers += (in_numbers.empty() ? "" : ",") + std::to_string(n);
  // The header's own date, compared column to column: no date on both sides ties too.
  return " LQD.EMPLEADO IN (" + in_employees + ") AND  LQD.CNS_LQE IN (" + in_numbers +
         ") AND  EXISTS (SELECT 1 FROM LQE WHERE LQE.CNS = LQD.CNS_LQE AND LQE.EMPLEADO = "
         "LQD.EMPLEADO AND (LQE.F_RETIRO = LQD.F_RETIRO OR (LQE.F_RETIRO IS NULL AND "
         "LQD.F_RETIRO IS NULL)))";
}

std::string lines_of_header_sql(const LQERecord& lqe, std::string_view date_picture) {
  return " SELECT * FROM LQD WHERE " + header_lines_condition(lqe, date_picture);
}

// Returns 0 for a header without lines, so callers must tell that apart from the negative failure.
// The failure pointer may be null.
long long held_lines(const LQERecord& header, db::Status* failure, bool computed_only) {
  // Read by the header's number alone and matched record by record, so that no literal of the
  // condition decides what the header holds.
  db::Table<LQDRecord> q;
  const std::string text =
      "SELECT * FROM LQD WHERE LQD.CNS_LQE = " + std::to_string(header.CNS.value());
  if (!q.sql(text)) {
    if (failure) *failure = q.status();
    return -1;
  }
  long long n = 0;
  while (q.next())
    if (belongs_to(q, header) && (!computed_only || q.MANUAL_.empty())) ++n;
  // Running out of records is the normal end of the loop. Any other code means the count is
  // partial and can't be compared with anything.
  if (q.error_code() != db::kOk && q.error_code() != db::kNoRecord) {
    if (failure) *failure = q.status();
    return -1;
  }
  return n;
}

namespace {

// Runs a statement on the lines of the header; it must reach every line the header holds,
// else the caller's transaction is refused with the header's write.
bool run(const std::string& statement, const LQERecord& header, db::Status* failure) {
  // Counted before the statement runs, because afterwards deleted or moved lines no longer match
  // the header.
  const long long held = held_lines(header, failure);
  if (held < 0) return false;
  db::Status st = db::execute(statement);
  st.file = "LQD";  // a statement names no table of its own: its failure is told on the lines
  // With 5 lines held and 3 reached, the database has accepted the statement but the result is
  // turned into a failure. Those 3 rows are already changed, so the caller must roll back.
  if (st.code == db::kOk && st.rows < held) {
    st.code = db::kDriverError;
    st.text = "Las líneas de la liquidación no coinciden con su encabezado";
    st.driver = fmt::format("La sentencia alcanzó {} de las {} líneas de la liquidación {}",
                            st.rows, held, header.CNS.value());
  }
  if (st.code == db::kOk) return true;
  if (failure) *failure = st;
  return false;
}

}  // namespace

bool delete_header_lines(const LQERecord& header, std::string_view date_picture,
                         db::Status* failure) {
  return run("DELETE FROM LQD WHERE" + header_lines_condition(header, date_picture), header,
             failure);
}

// Both the condition and the count use the old header, since the lines still carry its employee
// and date. The number CNS_LQE is not changed.
bool move_header_lines(const LQERecord& before, const LQERecord& after,
                       std::string_view date_picture, db::Status* failure) {
  return run("UPDATE LQD SET EMPLEADO = " + FNSQLFMT(after.EMPLEADO.text()) +
                 ", F_RETIRO = " + kllq::date_literal(after.F_RETIRO, date_picture) + " WHERE" +
                 header_lines_condition(before, date_picture),
             before, failure);
}

bool update_header_lines(const LQERecord& header, std::string_view assignments,
                         std::string_view date_picture, db::Status* failure) {
  // The assignments enter the statement exactly as given, so they must be non-empty and have their
  // values already quoted.
  return run(" UPDATE LQD SET " + std::string(assignments) + " WHERE " +
                 header_lines_condition(header, date_picture),
             header, failure);
}

}  // namespace shared
