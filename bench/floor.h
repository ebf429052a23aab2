#pragma once
// The floor of a run: the rows it wrote (bench/writes.h), table by table, written again by
// plain prepared SOCI statements, one transaction per settlement, into the same tables of
// the same database right after the run. Each table gets its inserts as whole rows (every
// text and number column bound; dates keep their default), its changes as keyed updates
// of one column of rows already there, its deletes as keyed deletes of such rows. The rows
// to change and delete are chosen before the clock starts. Its time over the run's time
// is what the module's own work costs beyond writing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <soci/soci.h>

#include "engines.h"
#include "platform/db/catalogue.h"
#include "platform/db/native.h"
#include "platform/db/record.h"
#include "writes.h"

namespace bench {

namespace floor_detail {

// One prepared statement and the values it binds, set before each execution.
struct Prepared {
  explicit Prepared(soci::session& sql) : st(sql) {}
  // names: the placeholders of text (":name"), bound by name in this order.
  void prepare(const std::string& text, const std::vector<std::string>& names) {
    values.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) st.exchange(soci::use(values[i], names[i]));
    st.alloc();
    st.prepare(text);
    st.define_and_bind();
  }
  soci::statement st;
  std::vector<std::string> values;
};

struct Table {
  std::string name;
  Counts per_run;
  std::unique_ptr<Prepared> insert, change, remove;
  std::unique_ptr<db::Record> record;         // the table's buffer: the columns' owner
  std::vector<const db::Field*> columns;      // bound by the insert
  std::vector<std::vector<std::string>> ids;  // identities of rows to change, then delete
  size_t next_id = 0;
};

inline bool numeric(const db::Field& f) {
  return f.kind() == db::Kind::Long || f.kind() == db::Kind::Short || f.kind() == db::Kind::Byte ||
         f.kind() == db::Kind::Real;
}

// A value for row k of column f: distinct per row as far as the column's width allows.
inline std::string value(const db::Field& f, int64_t k) {
  if (f.kind() == db::Kind::Short || f.kind() == db::Kind::Byte) return std::to_string(k % 100);
  if (numeric(f)) return std::to_string(k);
  const std::string text = fmt::format("F{}", k);
  const size_t width = static_cast<size_t>(std::max(1, f.bytes() - 1));
  return text.size() <= width ? text : text.substr(text.size() - width);
}

inline Table prepare(soci::session& sql, const std::string& name, const Counts& c) {
  Table t{name, c, {}, {}, {}, db::make_record(name), {}, {}};
  const db::Record* rec = t.record.get();
  if (!rec) {
    std::fprintf(stderr, "floor: table %s not catalogued\n", name.c_str());
    std::exit(1);
  }
  if (c.inserted > 0) {
    std::string cols, marks;
    std::vector<std::string> names;
    for (const db::Field* f : rec->fields()) {
      if (f->autonum() || !(f->is_text() || numeric(*f))) continue;
      cols += (cols.empty() ? "" : ", ") + std::string(f->name());
      names.push_back(fmt::format("v{:03}", names.size()));
      marks += (marks.empty() ? ":" : ", :") + names.back();
      t.columns.push_back(f);
    }
    t.insert = std::make_unique<Prepared>(sql);
    t.insert->prepare(fmt::format("INSERT INTO {} ({}) VALUES ({})", name, cols, marks), names);
  }
  if (c.changed + c.deleted == 0) return t;
  const std::vector<db::Field*> id = rec->identity();
  std::string where, select;
  std::vector<std::string> keys;
  for (size_t i = 0; i < id.size(); ++i) {
    keys.push_back(fmt::format("k{:03}", i));
    where += fmt::format("{}{} = :{}", i ? " AND " : "", id[i]->name(), keys.back());
    select += fmt::format("{}CAST({} AS TEXT)", i ? ", " : "", id[i]->name());
  }
  // The column a change writes: the first number outside the identity.
  const db::Field* target = nullptr;
  for (const db::Field* f : rec->fields())
    if (numeric(*f) && std::find(id.begin(), id.end(), f) == id.end()) {
      target = f;
      break;
    }
  const int64_t wanted = c.changed + c.deleted;
  soci::rowset<soci::row> rows =
      (sql.prepare << fmt::format("SELECT {} FROM {} LIMIT {}", select, name, wanted));
  for (const soci::row& r : rows) {
    std::vector<std::string> key;
    for (size_t i = 0; i < r.size(); ++i) key.push_back(r.get<std::string>(i));
    t.ids.push_back(std::move(key));
  }
  if (c.changed > 0 && target) {
    t.change = std::make_unique<Prepared>(sql);
    std::vector<std::string> names = {"v000"};
    names.insert(names.end(), keys.begin(), keys.end());
    t.change->prepare(fmt::format("UPDATE {} SET {} = :v000 WHERE {}", name, target->name(), where),
                      names);
  }
  if (c.deleted > 0) {
    t.remove = std::make_unique<Prepared>(sql);
    t.remove->prepare(fmt::format("DELETE FROM {} WHERE {}", name, where), keys);
  }
  return t;
}

// The share of n writes that falls to settlement i of `of`.
inline int64_t share(int64_t n, int i, int of) {
  return n * (i + 1) / of - n * i / of;
}

inline void keyed(Prepared& p, const std::vector<std::string>& id, size_t first) {
  for (size_t i = 0; i < id.size(); ++i) p.values[first + i] = id[i];
  p.st.execute(true);
}

}  // namespace floor_detail

// Milliseconds that the floor of `writes` over `settlements` settlements takes.
inline double floor_millis(const Writes& writes, int settlements) {
  using namespace floor_detail;
  soci::session& sql = db::native_session();
  std::vector<Table> tables;
  for (const auto& [name, c] : writes.tables) tables.push_back(prepare(sql, name, c));
  int64_t row = 1000000000;
  return millis([&] {
    for (int s = 0; s < settlements; ++s) {
      sql.begin();
      for (Table& t : tables) {
        for (int64_t k = share(t.per_run.inserted, s, settlements); k > 0; --k, ++row) {
          for (size_t i = 0; i < t.columns.size(); ++i)
            t.insert->values[i] = value(*t.columns[i], row);
          t.insert->st.execute(true);
        }
        if (t.ids.empty()) continue;
        for (int64_t k = share(t.per_run.changed, s, settlements); t.change && k > 0; --k) {
          t.change->values[0] = std::to_string(row++);
          keyed(*t.change, t.ids[t.next_id++ % t.ids.size()], 1);
        }
        for (int64_t k = share(t.per_run.deleted, s, settlements); t.remove && k > 0; --k)
          keyed(*t.remove, t.ids[t.next_id++ % t.ids.size()], 0);
      }
      sql.commit();
    }
  });
}

}  // namespace bench
