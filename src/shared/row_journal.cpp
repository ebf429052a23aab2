/*
 * Journals row changes in LQEMOV and plays them back in reverse to undo a process. RowJournal
 * checks that a record has an identity and fits, then either adds its LQEMOV row at once or hands
 * it to the JournalStep open on the thread, whose write() packs many records into shared rows.
 * undo_journal reads the records newest first, reverts each through an Undoer, and removes them
 * from LQEMOV only after the last one went through. Keys, images and step lines share one
 * backslash escaping, so what the write side escapes the read side must unescape in the same
 * layers.
 */
#include "shared/row_journal.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/db/catalogue.h"
#include "platform/db/literal.h"
#include "platform/rt/date.h"
#include "platform/rt/text.h"
#include "shared/lqe.h"
#include "shared/tables.h"
#include "suite/siblings/sql_literal.h"

namespace shared {

namespace {

// Escapes '\' and the characters of `special` (each written as its letter in `as`).
std::string escaped(std::string_view v, std::string_view special, std::string_view as) {
  std::string out;
  out.reserve(v.size());
  for (char c : v) {
    const size_t i = special.find(c);
    if (c == '\\') {
      // Doubling it keeps a backslash followed by a t in the value (written \\t) apart from an
      // escaped tab (written \t).
      out += "\\\\";
    } else if (i != std::string_view::npos) {
      out += '\\';
      // Pairs by position, so `as` needs a letter for each character of `special`, in the same
      // order.
      out += as[i];
    } else {
      out += c;
    }
  }
  return out;
}

char unescaped_char(char c) {
  switch (c) {
    case 't':
      return '\t';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    default:
      // Covers the doubled backslash and the \| of row keys, which stand for themselves.
      return c;
  }
}

// The parts of a text split at `sep` outside escapes, each unescaped.
std::vector<std::string> split_escaped(std::string_view v, char sep = '\0') {
  // Starts with one part, so an empty text gives one empty part and callers may take front()
  // without a test.
  std::vector<std::string> out(1);
  for (size_t i = 0; i < v.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept as it stands.
    if (v[i] == '\\' && i + 1 < v.size()) {
      out.back() += unescaped_char(v[++i]);
    } else if (v[i] == sep) {
      out.emplace_back();
    } else {
      out.back() += v[i];
    }
  }
  return out;
}

constexpr std::string_view kImageSpecial = "\t\n\r";
constexpr std::string_view kImageAs = "tnr";

}  // namespace

std::string row_key(const db::Record& r) {
  std::string key;
  bool first = true;
  for (const db::Field* f : r.identity()) {
    // A flag and not key.empty(): a blank first field leaves the key empty, and its separator
    // would be lost.
    if (!first) key += '|';
    first = false;
    // Values "A|1" and "7" give the key A\|1|7, which splits back into two parts and not three.
    key += escaped(f->text(), "|", "|");
  }
  return key;
}

bool set_row_key(db::Record& r, std::string_view key) {
  const std::vector<db::Field*> id = r.identity();
  const std::vector<std::string> parts = split_escaped(key, '|');
  // Checked before any field is set, so a key that doesn't match leaves r as it was.
  if (id.empty() || parts.size() != id.size()) return false;
  for (size_t i = 0; i < id.size(); ++i) id[i]->set_text(parts[i]);
  return true;
}

std::string row_image(const db::Record& r, const std::vector<const char*>& names) {
  std::string out;
  auto put = [&](const db::Field& f) {
    if (!out.empty()) out += '\t';
    out += f.name();
    out += '=';
    out += escaped(f.text(), kImageSpecial, kImageAs);
  };
  // No names means the whole row. Otherwise each name must be a field of r, since its pointer is
  // dereferenced as returned.
  if (names.empty()) {
    for (const db::Field* f : r.fields()) put(*f);
  } else {
    for (const char* n : names) put(*r.field(n));
  }
  return out;
}

// Fields the image doesn't mention keep their values, so a partial image can be laid over a row
// just read. Items whose name is no field of r are passed over, among them the +FIELD items of
// with_added.
void restore_image(db::Record& r, std::string_view image) {
  // Escapes never hold a tab, so the image splits at its tabs before each item unescapes.
  size_t pos = 0;
  while (pos <= image.size()) {
    size_t end = image.find('\t', pos);
    if (end == std::string_view::npos) end = image.size();
    const std::string_view item = image.substr(pos, end - pos);
    // Only the first '=' separates: in A=1=2 the value is 1=2.
    const size_t eq = item.find('=');
    if (eq != std::string_view::npos) {
      if (db::Field* f = r.field(item.substr(0, eq)))
        f->set_text(split_escaped(item.substr(eq + 1)).front());
    }
    pos = end + 1;
  }
}

std::string with_added(std::string image, std::string_view field, double amount) {
  if (!image.empty()) image += '\t';
  // The plus sign keeps the amount apart from the field's own item, so an image can hold both
  // NETO= and +NETO=.
  image += '+';
  image += field;
  image += '=';
  image += rt::to_text(amount);
  return image;
}

bool added_amount(std::string_view image, std::string_view field, double& amount) {
  const std::string head = "+" + std::string(field) + "=";
  // A tab inside a value is escaped, so a raw tab before the head can only be the start of an
  // item.
  size_t at = image.starts_with(head) ? 0 : image.find("\t" + head);
  if (at == std::string_view::npos) return false;
  // The search stopped on the tab; this steps past it to the plus sign.
  if (at != 0) ++at;
  const size_t from = at + head.size();
  // For the last item find gives npos, and substr cuts the oversized count at the end of the
  // image.
  amount = rt::to_number(image.substr(from, image.find('\t', from) - from));
  return true;
}

RowJournal::RowJournal(std::string process) : process_(std::move(process)) {}

// Pins the settlement: write uses this number whichever header the LQE buffer holds at that
// moment.
RowJournal::RowJournal(std::string process, int32_t cns)
    : process_(std::move(process)), cns_(cns), fixed_cns_(true) {}

bool RowJournal::fail(std::string why) {
  error_ = std::move(why);
  return false;
}

// An added row has no earlier image. `kept` goes into ANTES all the same, but the undo of an 'A'
// works from the key alone.
bool RowJournal::added(const db::Record& r, std::string_view kept) {
  return identified(r) && record('A', r.table(), row_key(r), kept);
}

// The key comes from r as it stands now, and the undo finds the row by it, so r must carry the
// identity the row has after the change.
bool RowJournal::changed(const db::Record& r, std::string_view before) {
  return identified(r) && record('M', r.table(), row_key(r), before);
}

// Takes the full image, since the undo inserts the row again from it; r must still hold the row to
// be deleted.
bool RowJournal::deleted(const db::Record& r) {
  return identified(r) && record('B', r.table(), row_key(r), row_image(r));
}

bool RowJournal::identified(const db::Record& r) {
  // Without identity fields the key would be empty and the undo could not find the row, so the
  // record is refused.
  if (!r.identity().empty()) return true;
  return fail(" ERROR ADD LQEMOV " + std::string(r.table()) + " SIN LLAVE UNICA");
}

namespace {

// The innermost step open on this thread; records made on other threads don't reach it.
thread_local JournalStep* open_step = nullptr;

db::Table<LQEMOVRecord>& journal_table() {
  thread_local db::Table<LQEMOVRecord> mov;
  return mov;
}

// One LQEMOV row; "" when it was written, else why not.
std::string add_row(int32_t cns, const std::string& process, char clase, std::string_view table,
                    std::string_view key, std::string_view before) {
  db::Table<LQEMOVRecord>& mov = journal_table();
  // The buffer is reused by the whole thread, so the previous row's values must go first.
  mov.clear();
  mov.CNSLQE = cns;
  mov.PROCESO = process;
  mov.CLASE = std::string(1, clase);
  mov.TABLA = table;
  mov.LLAVE = key;
  mov.ANTES = before;
  mov.FCH_MDF_DATE = rt::today();
  mov.FCH_MDF_TIME = rt::clock();
  if (mov.add()) return {};
  return " ERROR ADD LQEMOV " + std::string(table) + " " + std::string(key) + " ERROR " +
         mov.error() + " " + mov.driver_error();
}

constexpr char kStepClass = 'L';

}  // namespace

bool RowJournal::record(char clase, std::string_view table, std::string_view key,
                        std::string_view before) {
  // The limits come from the record's own fields. Checking here, before write, also covers records
  // a step keeps for later, and lets JournalStep::write count on each one fitting a row of its
  // own.
  const db::Table<LQEMOVRecord>& mov = journal_table();
  // A row cut to fit would come back wrong: refuse it instead.
  if (key.size() > mov.LLAVE.capacity() || before.size() > mov.ANTES.capacity())
    return fail(" ERROR ADD LQEMOV " + std::string(table) + " " + std::string(key) +
                " LA FILA NO CABE EN LQEMOV");
  return write(clase, table, key, before);
}

bool RowJournal::write(char clase, std::string_view table, std::string_view key,
                       std::string_view before) {
  // Without a pinned number the settlement is the one in the LQE buffer at the moment of the call,
  // also for records a step keeps.
  const int32_t cns = fixed_cns_ ? cns_ : LQE.CNS.value();
  // Only the records the undo takes back share a step's row.
  const bool undone = clase == 'A' || clase == 'M' || clase == 'B';
  // With a step open nothing reaches the table yet: true means only that the record is kept, and a
  // database error comes out of JournalStep::write.
  if (open_step && undone) {
    open_step->keep(cns, process_,
                    {clase, std::string(table), std::string(key), std::string(before)});
    return true;
  }
  std::string why = add_row(cns, process_, clase, table, key, before);
  return why.empty() || fail(std::move(why));
}

// --- The records of a step ---

namespace {

// Newlines inside values are escaped, so each raw one ends a record. The lines stay escaped, which
// lets remove() join the remaining ones again unchanged.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    out.emplace_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

// The image is already escaped once and gets a second layer here: a tab between two of its fields
// becomes \t, and a tab within a value, already \t, becomes \\t. read_step_line takes off the
// outer layer and restore_image the inner one.
std::string step_line(const JournalStep::Record& r) {
  constexpr std::string_view special = "\t\n\r", as = "tnr";
  std::string line(1, r.clase);
  for (const std::string* part : {&r.table, &r.key, &r.before}) {
    line += '\t';
    line += escaped(*part, special, as);
  }
  return line;
}

bool read_step_line(std::string_view line, JournalStep::Record& r) {
  std::vector<std::string> parts = split_escaped(line, '\t');
  // Class, table, key and image must all be there, even if blank; an empty line gives one part and
  // is refused.
  if (parts.size() != 4 || parts[0].size() != 1) return false;
  r = {parts[0][0], std::move(parts[1]), std::move(parts[2]), std::move(parts[3])};
  return true;
}

}  // namespace

// Gives the records in the order they were made, oldest first. They are complete only when it
// returns true.
bool read_step_row(std::string_view text, std::vector<JournalStep::Record>& records) {
  records.clear();
  for (const std::string& line : split_lines(text))
    if (!read_step_line(line, records.emplace_back())) return false;
  return true;
}

// Steps nest: the one open before is remembered and takes records again once this one is
// destroyed. They must therefore be destroyed on their own thread, in reverse order of
// construction.
JournalStep::JournalStep() : outer_(open_step) {
  open_step = this;
}

JournalStep::~JournalStep() {
  // Writes nothing: records kept since the last write() go with the object.
  open_step = outer_;
}

void JournalStep::keep(int32_t cns, const std::string& process, Record r) {
  // The group of the settlement and process, unless a later group holds the same table: then
  // the order between the two is kept by a group of its own.
  Group* last = nullptr;
  // Searches from the newest group back. With groups P1 {T} and P2 {T}, a new P1 record on T meets
  // P2 first and gets a third group, so it is undone before P2's; one on U may join the first
  // group, as P2 doesn't touch U.
  for (auto g = groups_.rbegin(); g != groups_.rend(); ++g) {
    if (g->cns == cns && g->process == process) {
      last = &*g;
      break;
    }
    if (g->tables.contains(r.table)) break;
  }
  if (!last) last = &groups_.emplace_back(Group{cns, process, {}, {}});
  // The name is copied before the next line moves r away.
  last->tables.insert(r.table);
  last->records.push_back(std::move(r));
}

bool JournalStep::write() {
  std::vector<Group> groups;
  // Taken out before writing, so a second call doesn't write the same records again, whether or
  // not this one succeeds.
  groups.swap(groups_);
  error_.clear();
  const size_t capacity = journal_table().ANTES.capacity();
  for (const Group& g : groups) {
    std::string text;
    size_t in_text = 0;
    // The first record of the pending batch. If it stays the only one, flush writes it as a plain
    // row with its own class instead of an 'L' row.
    const Record* alone = nullptr;
    // With nothing pending it writes no row and returns true, as after a long record that ended
    // the group.
    const auto flush = [&] {
      std::string why;
      if (in_text == 1)
        why = add_row(g.cns, g.process, alone->clase, alone->table, alone->key, alone->before);
      else if (in_text > 1)
        why = add_row(g.cns, g.process, kStepClass, {}, {}, text);
      text.clear();
      in_text = 0;
      if (why.empty()) return true;
      error_ = std::move(why);
      return false;
    };
    for (const Record& r : g.records) {
      std::string line = step_line(r);
      // A record that fits LQEMOV can still be too long as a line, which adds the class, table,
      // key and a second escaping. The pending lines are flushed first, so CNSMOV keeps following
      // the order of the records.
      if (line.size() > capacity) {
        // Too long to share a row: as a row of its own, which the record fits.
        if (!flush()) return false;
        alone = &r;
        in_text = 1;
        if (!flush()) return false;
        continue;
      }
      // The 1 is the newline to come: with a capacity of 100 and 60 characters pending, a line of
      // 39 still fits and one of 40 starts a new row.
      if (in_text > 0 && text.size() + 1 + line.size() > capacity && !flush()) return false;
      if (in_text > 0) text += '\n';
      text += line;
      // The count is compared before it grows, so only the first line of a batch sets `alone`.
      if (in_text++ == 0) alone = &r;
    }
    if (!flush()) return false;
  }
  return true;
}

bool RowJournal::delete_where(db::TableAccess& t, const std::string& where, const Runner& run) {
  const auto send = [&](const std::string& statement) {
    if (run) {
      if (run(t, statement)) return true;
      // A failed runner leaves the error text blank, as the reason is known only to it.
      return fail({});
    }
    if (t.sql(statement)) return true;
    return fail(" ERROR " + t.error() + " " + t.driver_error() + " " + statement);
  };
  const std::string table = t.buffer().table();
  if (!send("SELECT * FROM " + table + " WHERE " + where)) return false;
  // The select is read to its end before any LQEMOV row is written or the DELETE is sent.
  std::vector<std::pair<std::string, std::string>> rows;
  while (t.next()) rows.emplace_back(row_key(t.buffer()), row_image(t.buffer()));
  if (rows.empty()) return true;
  if (!identified(t.buffer())) return false;
  // All rows are journalled before the delete; if one can't be recorded, the DELETE is not sent.
  for (auto& [key, image] : rows)
    if (!record('B', table, key, image)) return false;
  return send(" DELETE FROM " + table + " WHERE " + where);
}

// --- Undo ---

namespace {

// Reverts records one by one, keeping a buffer and table access for each table from its first use
// to the end of the run.
class Undoer {
 public:
  explicit Undoer(const UndoOptions& options) : options_(options) {}

  // Undoes one record: false with `error` on a failure; true with `moved` set when its row
  // moved since.
  int code = 0;  // of the last failed table call

  bool undo(const JournalRecords::Entry& e, std::string& moved, std::string& error) {
    Target* t = target(e.table);
    if (!t) return fail(error, "La tabla " + e.table + " no existe");
    db::Record& r = *t->record;
    r.clear();
    std::string cond;
    if (std::string why = identify(r, e.key, cond); !why.empty()) return fail(error, why);
    const std::string what = e.table + " " + e.key;
    const std::string table = r.table();
    bool found = false;
    switch (e.clase) {
      case 'A':
        // The callback sees a different buffer per class: only the key fields for 'A', the row as
        // it is now for 'M', and the image about to be inserted for 'B'.
        if (options_.before_undo) options_.before_undo('A', r);
        if (!send(*t, "DELETE FROM " + table + " WHERE " + cond)) return failed(*t, error);
        if (t->access.status().rows == 1) return true;
        // Nothing deleted: the row is gone, or the database kept it (a trigger, a rule).
        if (!exists(*t, cond, found, error)) return false;
        if (found) return fail(error, "La fila agregada " + what + " no se pudo borrar");
        moved = "La fila agregada " + what + " ya no existe";
        return true;
      case 'M':
        // The present row is read first because the image may hold just some of its fields; the
        // others keep what they have now when it is put back.
        if (!send(*t, "SELECT * FROM " + table + " WHERE " + cond)) return failed(*t, error);
        if (!t->access.next()) {
          moved = "La fila cambiada " + what + " ya no existe";
          return true;
        }
        if (options_.before_undo) options_.before_undo('M', r);
        restore_image(r, e.before);
        return t->access.put() || failed(*t, error);
      case 'B':
        return insert_again(*t, e, moved, error);
      default:
        return fail(error, "Clase de movimiento desconocida " + std::string(1, e.clase));
    }
  }

 private:
  struct Target {
    std::unique_ptr<db::Record> record;
    db::TableAccess access;
    // `record` must stay declared before `access`: members are initialised in that order, and
    // `access` is built on the object `record` already owns.
    explicit Target(std::unique_ptr<db::Record> r) : record(std::move(r)), access(*record) {}
  };

  Target* target(const std::string& table) {
    auto it = targets_.find(table);
    if (it != targets_.end()) return it->second.get();
    std::unique_ptr<db::Record> r = db::make_record(table);
    if (!r) return nullptr;
    return targets_.emplace(table, std::make_unique<Target>(std::move(r))).first->second.get();
  }

  bool send(Target& t, const std::string& statement) {
    const bool ok = t.access.sql(statement);
    // Called after failures too, before the caller acts on the result.
    if (options_.sql_check) options_.sql_check(statement, t.access.status());
    return ok;
  }

  static bool fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
  }
  bool failed(Target& t, std::string& error) {
    // Set only for table errors, so a run stopped by a bad key or an unknown table reports code 0.
    code = t.access.error_code();
    return fail(error, "ERROR " + t.access.error() + " " + t.access.driver_error() + " " +
                           t.access.status().statement);
  }

  // Sets the identity fields of r from the key and writes the condition that finds the row.
  static std::string identify(db::Record& r, const std::string& key, std::string& cond) {
    // A key with the wrong number of parts ends here, before any statement is built from it.
    if (!set_row_key(r, key)) return "La llave " + key + " no es la de una fila de " + r.table();
    for (db::Field* id : r.identity()) {
      db::Field& f = *id;
      if (!cond.empty()) cond += " AND ";
      cond += f.name();
      switch (f.kind()) {
        case db::Kind::CString:
        case db::Kind::String:
          cond += " = " + FNSQLFMT(f.text());
          break;
        case db::Kind::Date:
          // A zero date is looked up as NULL, which an equals comparison would never match.
          cond += f.number() == 0 ? " IS NULL" : " = " + db::date_literal(rt::Date(f.number()));
          break;
        case db::Kind::Long:
        case db::Kind::Short:
        case db::Kind::Byte:
          cond += " = " + f.text();
          break;
        default:
          return "La llave de " + std::string(r.table()) + " no se puede buscar";
      }
    }
    return {};
  }

  // Whether a row of t's table meets the condition (the buffer is overwritten).
  bool exists(Target& t, const std::string& cond, bool& found, std::string& error) {
    if (!send(t, "SELECT COUNT(*) FROM " + std::string(t.record->table()) + " WHERE " + cond))
      return failed(t, error);
    // The count arrives in the first field of the record buffer, so whatever r held there is lost.
    found = t.access.next() && t.access.buffer().fields().front()->number() > 0;
    return true;
  }

  // The deleted row with its own identity: an autonumber is given back after the insert.
  bool insert_again(Target& t, const JournalRecords::Entry& e, std::string& moved,
                    std::string& error) {
    db::Record& r = *t.record;
    r.clear();
    restore_image(r, e.before);
    db::Field* autonum = nullptr;
    for (db::Field* f : r.fields())
      if (f->autonum()) autonum = f;
    std::string cond;
    if (std::string why = identify(r, e.key, cond); !why.empty()) return fail(error, why);
    const std::string table = r.table();
    bool found = false;
    if (!exists(t, cond, found, error)) return false;
    if (found) {
      moved = "La fila borrada " + e.table + " " + e.key + " ya existe";
      return true;
    }
    // exists() has overwritten the buffer with its count, so the row is built afresh from the
    // image.
    r.clear();
    restore_image(r, e.before);
    if (options_.before_undo) options_.before_undo('B', r);
    // Saved before the insert, which may put a new number in the field.
    const std::string own = autonum ? autonum->text() : std::string();
    if (!t.access.add()) return failed(t, error);
    if (autonum && autonum->text() != own) {
      const std::string given = autonum->text();
      // If the row was number 120 and the insert gave it 351, this sets 351 back to 120, so rows
      // and older journal records that refer to 120 find it again.
      if (!send(t, "UPDATE " + table + " SET " + autonum->name() + " = " + own + " WHERE " +
                       autonum->name() + " = " + given))
        return failed(t, error);
    }
    return true;
  }

  // Held by reference, so the options must outlive the Undoer.
  const UndoOptions& options_;
  std::map<std::string, std::unique_ptr<Target>> targets_;
};

}  // namespace

bool JournalRecords::failed(std::string why) {
  error_ = std::move(why);
  return false;
}

bool JournalRecords::read(int32_t cns, const std::vector<std::string>& processes,
                          const UndoOptions& options) {
  entries_.clear();
  places_.clear();
  steps_.clear();
  error_.clear();
  sql_check_ = options.sql_check;
  // No process means nothing to undo; it would also leave an empty IN list, which is not valid
  // SQL.
  if (processes.empty()) return true;
  auto in = [](const std::vector<std::string>& values) {
    std::string list;
    for (const std::string& v : values) list += (list.empty() ? "" : ",") + FNSQLFMT(v);
    return "(" + list + ")";
  };
  std::string own = "CLASE IN ('A','M','B')";
  if (!options.tables.empty()) own += " AND TABLA IN " + in(options.tables);
  // A step's row holds records of any table: those of the tables asked for are picked below.
  const std::string where = "CNSLQE = " + std::to_string(cns) + " AND PROCESO IN " + in(processes) +
                            " AND (" + own + " OR CLASE = 'L')";
  // Newest first matters: a row added and then changed must have its change reverted before it is
  // deleted.
  const std::string select = "SELECT * FROM LQEMOV WHERE " + where + " ORDER BY CNSMOV DESC";
  const bool read = mov_.sql(select);
  if (sql_check_) sql_check_(select, mov_.status());
  if (!read) return failed("ERROR " + mov_.error() + " " + mov_.driver_error() + " " + select);
  const auto wanted = [&](std::string_view table, std::string_view key) {
    if (!options.tables.empty() &&
        std::find(options.tables.begin(), options.tables.end(), table) == options.tables.end())
      return false;
    return !options.accept || options.accept(table, key);
  };
  while (mov_.next()) {
    const std::string clase = mov_.CLASE.text();
    if (clase != "L") {
      // The SELECT has already filtered these rows by table, so only the caller's own test is
      // left.
      if (!options.accept || options.accept(mov_.TABLA.text(), mov_.LLAVE.text())) {
        entries_.push_back({mov_.CNSMOV, clase.empty() ? ' ' : clase[0], mov_.TABLA.text(),
                            mov_.LLAVE.text(), mov_.ANTES.text()});
        // places_ runs parallel to entries_: -1 marks a row of its own, otherwise the pair gives
        // the step's index in steps_ and the line in it.
        places_.push_back({-1, 0});
      }
      continue;
    }
    StepRow step{mov_.CNSMOV, split_lines(mov_.ANTES.text()), {}};
    step.met.assign(step.lines.size(), false);
    // Newest first: the step's lines from its last.
    for (size_t i = step.lines.size(); i-- > 0;) {
      JournalStep::Record r;
      // One unreadable line fails the whole read, so undo_journal stops before it has changed any
      // row.
      if (!read_step_line(step.lines[i], r))
        return failed("El movimiento LQEMOV " + mov_.CNSMOV.text() + " no se puede leer");
      if (!wanted(r.table, r.key)) continue;
      entries_.push_back(
          {mov_.CNSMOV, r.clase, std::move(r.table), std::move(r.key), std::move(r.before)});
      // The step is pushed after this loop, so the present size is the index it will get.
      places_.push_back({static_cast<int>(steps_.size()), i});
    }
    steps_.push_back(std::move(step));
  }
  return true;
}

bool JournalRecords::remove() {
  // A step's row loses the lines read; it goes with the rows of their own when none is left.
  std::vector<int32_t> gone;
  std::vector<bool> touched(steps_.size(), false);
  for (size_t k = 0; k < entries_.size(); ++k) {
    const auto [step, line] = places_[k];
    if (step < 0) {
      gone.push_back(entries_[k].cnsmov);
    } else {
      steps_[step].met[line] = true;
      touched[step] = true;
    }
  }
  for (size_t s = 0; s < steps_.size(); ++s) {
    // Steps none of whose lines were picked stay in LQEMOV as they are.
    if (!touched[s]) continue;
    const StepRow& step = steps_[s];
    std::string rest;
    // Keeps the lines not picked, in their order: a, b, c with b undone leaves a and c. No
    // readable line is blank, so an empty rest means that none is left.
    for (size_t i = 0; i < step.lines.size(); ++i)
      if (!step.met[i]) rest += (rest.empty() ? "" : "\n") + step.lines[i];
    if (rest.empty()) {
      gone.push_back(step.cnsmov);
      continue;
    }
    // The buffer still holds the last row read, so the step's own row must be made current before
    // put() can change it.
    const std::string reread = "SELECT * FROM LQEMOV WHERE CNSMOV = " + std::to_string(step.cnsmov);
    const bool found = mov_.sql(reread) && mov_.next();
    if (sql_check_) sql_check_(reread, mov_.status());
    if (found) mov_.ANTES = rest;
    if (!found || !mov_.put())
      return failed("ERROR " + mov_.error() + " " + mov_.driver_error() + " LQEMOV " +
                    std::to_string(step.cnsmov));
  }
  // The rows read, by their numbers, a few hundred to a statement.
  constexpr size_t kChunk = 500;
  // 1,200 rows go in three statements of 500, 500 and 200.
  for (size_t i = 0; i < gone.size(); i += kChunk) {
    std::string numbers;
    for (size_t k = i; k < std::min(gone.size(), i + kChunk); ++k)
      numbers += (numbers.empty() ? "" : ",") + std::to_string(gone[k]);
    const std::string statement = "DELETE FROM LQEMOV WHERE CNSMOV IN (" + numbers + ")";
    const bool removed = mov_.sql(statement);
    if (sql_check_) sql_check_(statement, mov_.status());
    if (!removed)
      return failed("ERROR " + mov_.error() + " " + mov_.driver_error() + " " + statement);
  }
  // Reached only when all went well; after a failure the entries stay as read.
  entries_.clear();
  places_.clear();
  steps_.clear();
  return true;
}

Undone undo_journal(int32_t cns, const std::vector<std::string>& processes,
                    const UndoOptions& options) {
  Undone out;
  JournalRecords records;
  if (!records.read(cns, processes, options)) {
    out.error = records.error();
    return out;
  }
  if (records.entries().empty()) return out;
  Undoer undoer(options);
  for (const JournalRecords::Entry& e : records.entries()) {
    std::string moved;
    // The first failure ends the run before remove(), so the journal rows are all still there.
    // Rows already reverted are not redone here.
    if (!undoer.undo(e, moved, out.error)) {
      out.code = undoer.code;
      return out;
    }
    // A row that moved since doesn't stop the run: it is reported instead of counted, and its
    // record is removed with the others.
    if (moved.empty())
      ++out.rows;
    else
      out.moved.push_back(std::move(moved));
  }
  if (!records.remove()) out.error = records.error();
  return out;
}

}  // namespace shared
