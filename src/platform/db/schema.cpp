/*
 * Compares the tables, columns and indexes found in the database with the catalogue and runs the
 * statements that close the gap. The layout is read once and the whole list of steps is built
 * before the transaction opens, so a refusal over the version or the column order comes before
 * anything is written. Names from the database and from the catalogue both pass through
 * rt::name_key, which makes the comparisons independent of the case the engine reports. The
 * version row is written in the same transaction as the steps, so the two are committed together.
 */
#include "platform/db/schema.h"

#include <algorithm>
#include <map>
#include <set>

#include <fmt/format.h>

#include "platform/db/catalogue.h"
#include "platform/db/ddl.h"
#include "platform/db/meta.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/rt/text.h"

namespace db {
namespace {

// Looked up among names that read_names has already upper-cased, so it must itself be upper case
// to be found.
constexpr const char* kVersionTable = "ESQUEMA";

// The static is initialised on first use, so a declaration made from another file's static
// initialiser finds it ready and is not overwritten later.
int& declared_version() {
  static int version = 1;
  return version;
}

// The rows of a query of one or two text columns, upper-cased.
std::vector<std::pair<std::string, std::string>> read_names(detail::Session& s, const char* query,
                                                            bool two) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string a, b;
  s.before_statement();
  // The statement keeps references to a and b and refills them at each fetch, which is why the
  // loop copies them out. With one column b is never filled, and callers ignore the second of the
  // pair.
  soci::statement st = two ? (s.sql.prepare << query, soci::into(a), soci::into(b))
                           : (s.sql.prepare << query, soci::into(a));
  st.execute();
  while (st.fetch()) out.emplace_back(rt::name_key(a), rt::name_key(b));
  return out;
}

struct Layout {
  std::map<std::string, std::vector<std::string>> columns;  // table -> columns in order
  std::set<std::string> indexes;
  int version = 0;
};

Layout read_layout(detail::Session& s) {
  Layout l;
  const bool pg = s.pg();
  // Both queries order by the column's position within its table; missing_columns compares by
  // index and depends on that order.
  for (auto& [table, column] :
       read_names(s,
                  pg ? "SELECT table_name, column_name FROM information_schema.columns WHERE "
                       "table_schema = current_schema() ORDER BY table_name, ordinal_position"
                     : "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                       "WHERE m.type = 'table' ORDER BY m.name, p.cid",
                  true))
    l.columns[table].push_back(column);
  for (auto& [index, unused] :
       read_names(s,
                  pg ? "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()"
                     : "SELECT name FROM sqlite_master WHERE type = 'index'",
                  false))
    l.indexes.insert(index);
  if (l.columns.count(kVersionTable)) {
    int v = 0;
    soci::indicator ind = soci::i_null;
    s.before_statement();
    s.sql << "SELECT MAX(VERSION) FROM " << kVersionTable, soci::into(v, ind);
    // MAX over an empty table still returns one row, holding NULL: the indicator is then not i_ok
    // and the version counts as 1.
    l.version = ind == soci::i_ok ? v : 1;
  } else {
    // Before versions were kept the database only had the catalogued tables.
    for (const TableInfo& t : catalogue())
      if (l.columns.count(rt::name_key(t.name))) l.version = 1;
  }
  return l;
}

// The columns a table lacks; throws when its columns cannot be mended by adding at the end.
std::vector<const Field*> missing_columns(const detail::Meta& m,
                                          const std::vector<std::string>& have) {
  // The existing columns must be a prefix of the record. With fields A, B, C, a table holding A, B
  // passes and lacks C; one holding A, C throws for C at position 2. A table with more columns
  // than the record throws too.
  for (size_t i = 0; i < have.size(); ++i)
    if (i >= m.fields.size() || rt::name_key(m.fields[i]->name()) != have[i])
      throw Error(fmt::format(
          "La tabla {} de la base de datos no tiene las columnas del programa en su orden (la "
          "columna {} está en la posición {}); no se puede poner al día agregando columnas",
          m.table, have[i], i + 1));
  // Holds pointers copied from m.fields, not the fields themselves, so those must outlive the
  // result.
  std::vector<const Field*> out;
  for (size_t i = have.size(); i < m.fields.size(); ++i) {
    if (static_cast<int>(i) == m.autonum)
      throw Error(
          fmt::format("La tabla {} necesita la columna numerada {}, que no se puede "
                      "agregar a una tabla existente",
                      m.table, m.fields[i]->name()));
    out.push_back(m.fields[i]);
  }
  return out;
}

}  // namespace

bool declare_schema_version(int version) {
  declared_version() = version;
  return true;
}

int schema_version() {
  return declared_version();
}

std::vector<std::string> existing_tables() {
  auto s = detail::thread_session();
  std::vector<std::string> out;
  // The session is obtained before this try, so an Error from connecting reaches the caller as it
  // is; only failures of the query get the message below.
  try {
    for (auto& [name, unused] :
         read_names(*s,
                    s->sqlite() ? "SELECT name FROM sqlite_master WHERE type = 'table'"
                                : "SELECT table_name FROM information_schema.tables "
                                  "WHERE table_schema = current_schema()",
                    false))
      out.push_back(name);
  } catch (const std::exception& e) {
    throw Error("No se pudo leer el esquema de la base de datos: " + detail::one_line(e.what()));
  }
  return out;
}

SchemaChange upgrade_schema() {
  SchemaChange change;
  change.to = schema_version();
  std::string current;
  try {
    auto s = detail::thread_session();
    const Layout have = read_layout(*s);
    change.from = have.version;
    if (change.from > change.to)
      throw Error(fmt::format(
          "La base de datos tiene la versión {} del esquema y este programa solo conoce hasta "
          "la versión {}: use la versión del programa que la puso al día",
          change.from, change.to));

    std::vector<std::string> steps;
    for (const TableInfo& info : catalogue()) {
      const auto proto = info.make();
      const detail::Meta m = detail::make_meta(*proto);
      const auto table = have.columns.find(rt::name_key(info.name));
      if (table == have.columns.end()) {
        // A missing table takes all its steps from here and skips the comparisons below, so
        // change.indexes counts only indexes added to tables that already existed.
        for (std::string& stmt : create_table_sql(*proto, s->engine)) steps.push_back(stmt);
        change.tables.push_back(info.name);
        continue;
      }
      // Columns are queued ahead of the same table's indexes, since an index may name a column
      // that is only now being added.
      for (const Field* f : missing_columns(m, table->second)) {
        steps.push_back(fmt::format("ALTER TABLE {} ADD COLUMN {}", m.table,
                                    column_sql(*proto, *f, s->engine)));
        change.columns.push_back(m.table + "." + f->name());
      }
      for (IndexSql& index : create_index_sql(*proto, s->engine))
        if (!have.indexes.count(rt::name_key(index.name))) {
          steps.push_back(std::move(index.sql));
          ++change.indexes;
        }
    }
    // Also true when the numbers agree but the version table is absent: an older database read as
    // version 1 by a program at version 1 may need no steps, yet still gets its version recorded.
    const bool new_version = change.from != change.to || !have.columns.count(kVersionTable);
    if (steps.empty() && !new_version) return change;

    // The steps run in the order queued, and the first that throws leaves this scope before the
    // commit is reached.
    Transaction tx;
    for (const std::string& stmt : steps) {
      current = stmt;
      s->sql << stmt;
    }
    if (new_version) {
      current = kVersionTable;
      s->sql << fmt::format("CREATE TABLE IF NOT EXISTS {} (VERSION INTEGER NOT NULL)",
                            kVersionTable);
      // Clearing before inserting leaves a single row, so the MAX in read_layout returns exactly
      // the version written here.
      s->sql << fmt::format("DELETE FROM {}", kVersionTable);
      s->sql << fmt::format("INSERT INTO {} (VERSION) VALUES ({})", kVersionTable, change.to);
    }
    // From here no single statement is to blame; left set, the handler below would append its
    // first 80 characters to a failure of the commit.
    current.clear();
    if (!tx.commit())
      throw Error("No se pudo poner al día el esquema de la base de datos: " + tx.status().driver);
  } catch (const Error&) {
    // These already carry their full message; the handler below would otherwise wrap it in a
    // second one.
    throw;
  } catch (const std::exception& e) {
    throw Error(
        "No se pudo poner al día el esquema de la base de datos: " + detail::one_line(e.what()) +
        (current.empty() ? "" : " (" + current.substr(0, 80) + ")"));
  }
  return change;
}

// Does the full upgrade, including columns and indexes of existing tables, and throws as it does;
// just the list of new tables is returned.
std::vector<std::string> create_schema() {
  return upgrade_schema().tables;
}

}  // namespace db
