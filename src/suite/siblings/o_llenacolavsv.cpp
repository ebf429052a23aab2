/*
 * Refills the global queue QVSV with the VSV settings whose PROCESO text contains the given name,
 * ignoring case. The rows are collected first and the queue is changed after the whole table was
 * read, so a failed read returns -1 and leaves the queue as it was. A blank name returns 0 and
 * changes nothing.
 */
#include "platform/rt/text.h"
#include "suite/globals.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables/user_variables.h"

int O_LLENACOLAVSV(std::string_view proceso) {
  const std::string name = rt::upper(rt::trim(proceso));
  if (name.empty()) return 0;
  db::Table<VSVRecord> t;
  // A settings table of a few hundred rows: read whole, chosen here.
  if (!t.sql("SELECT * FROM VSV ORDER BY VSV.IDVARIABLE, VSV.RELACION, VSV.ARGUMENTO")) return -1;
  std::vector<suite::QvsvEntry> rows;
  while (t.next()) {
    if (rt::instring(name, rt::upper(t.PROCESO.text())) == 0) continue;
    suite::QvsvEntry e;
    e.IDVARIABLE = t.IDVARIABLE.text();
    e.RELACION = t.RELACION.text();
    e.ARGUMENTO = t.ARGUMENTO.text();
    e.DESCRIPCION = t.DESCRIPCION.text();
    e.TP_VARIABLE = t.TP_VARIABLE.text();
    e.DATO = t.DATO.text();
    e.DATO_DF = t.DATO_DF.text();
    e.PROCESO = t.PROCESO.text();
    e.PRIORIDAD = t.PRIORIDAD;
    e.CNSVSV = t.CNSVSV;
    rows.push_back(std::move(e));
  }
  if (t.error_code() != db::kOk && t.error_code() != db::kNoRecord) return -1;
  auto& q = suite::glo().QVSV;
  // From the last entry down, so a deletion does not shift the entries still to be visited.
  for (int i = q.records(); i >= 1; --i)
    if (q.get(i) && rt::instring(name, rt::upper(q.buf.PROCESO)) > 0) q.del();
  for (const auto& e : rows) {
    q.buf = e;
    q.add();
  }
  return static_cast<int>(rows.size());
}
