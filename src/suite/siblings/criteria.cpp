/*
 * Turns the structure indexes stored in DTR into criteria rows for one table, and finds a single
 * index by its label. O_CREARQCL reads DTR through a table object of its own, maps each index to a
 * column with structure_column and queues those whose column the catalogue confirms. VERDTR works
 * on the shared DTR buffer instead and leaves its result there, so a call replaces whatever row
 * the thread had in it.
 */
#include "suite/siblings/criteria.h"

#include <cctype>
#include <map>

#include "platform/db/catalogue.h"
#include "platform/rt/text.h"
#include "suite/globals.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/text_fit.h"
#include "suite/tables/structure.h"

namespace kllq {

// Four indexes have a mapped column. Any other name is its own column, upper-cased, if it has only
// letters, digits and underscores: "depto" gives "DPTO", "zona" gives "ZONA", "a-b" gives blank.
std::string structure_column(std::string_view index) {
  static const std::map<std::string, std::string> named = {{"CCOSTO", "CCOSTO"},
                                                           {"DEPTO", "DPTO"},
                                                           {"SUCURSAL", "SUC_CIA"},
                                                           {"CLASEEMPLEADO", "CLASE_EMP"}};
  const std::string u = rt::upper(rt::trim(index));
  if (auto it = named.find(u); it != named.end()) return it->second;
  for (char c : u)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return {};
  return u;
}

}  // namespace kllq

int O_CREARQCL(std::string_view table) {
  return O_CREARQCL(table, suite::glo().QCL);
}

int O_CREARQCL(std::string_view table_in, q::Queue<suite::QclEntry>& into) {
  const db::TableInfo* info = db::catalogue_find(rt::trim(table_in));
  if (!info) return 0;
  const std::string table = info->name;
  suite::Globals& g = suite::glo();

  std::string sql = "SELECT * FROM DTR";
  if (g.ACTIVAEMPRESTRUC.get() != 0) {
    // The company's structure when it has one, every index otherwise: one statement.
    const std::string cia = FNSQLFMT(g.CIAUSR.text());
    // A refused company literal leaves the filter off, so all indexes are read.
    if (!kllq::last_literal_refused())
      sql += " WHERE NOT EXISTS (SELECT 1 FROM TRC WHERE TRC.COMPANIA = " + cia +
             ") OR DTR.INDICE IN (SELECT TRC.INDICE FROM TRC WHERE TRC.COMPANIA = " + cia + ")";
  }
  sql += " ORDER BY DTR.INDICE";

  db::Table<DTRRecord> dtr;
  if (!dtr.sql(sql)) return 0;
  int added = 0;
  while (dtr.next()) {
    const std::string column = kllq::structure_column(dtr.INDICE.text());
    if (column.empty() || !db::is_column(table, column)) continue;
    const std::string label = dtr.INDICE.text();
    suite::QclEntry& e = into.buf;
    // The queue's buffer is reused for each row; resetting it keeps values of the previous entry
    // out.
    e = suite::QclEntry{};
    e.CLASIFICA = rt::cut(label, 60);
    e.CAMPO = rt::cut(table + "." + column, 40);
    e.CLA2 = sib::fit(label, 20);
    e.IND_CIA = dtr.IND_CIA.value() != 0 ? 1 : 0;
    e.PROMPT = sib::fit(dtr.DESCRIPCION.empty() ? label : dtr.DESCRIPCION.text(), 40);
    e.ESTRUCTURA = 1;
    into.add(suite::qcl_llave());
    ++added;
  }
  return added;
}

std::string VERDTR(std::string_view label_in, int) {
  const std::string label = rt::trim(label_in);
  DTR.clear();
  if (label.empty() || !sib::fits(label, DTR.INDICE.capacity())) return {};
  DTR.INDICE = label;
  // The exact key is tried first; the query ignoring case runs only on a miss, and takes the first
  // match in INDICE order.
  bool found = DTR.get(DTR.DTRLLAVE);
  if (!found) {
    const std::string lit = FNSQLFMT(rt::upper(label));
    found = !kllq::last_literal_refused() &&
            DTR.sql("SELECT * FROM DTR WHERE RTRIM(UPPER(INDICE)) = " + lit + " ORDER BY INDICE") &&
            DTR.next();
  }
  if (!found) {
    DTR.clear();
    return {};
  }
  // An index without a CODIGO is reported by its own name.
  return DTR.CODIGO.empty() ? DTR.INDICE.text() : DTR.CODIGO.text();
}
