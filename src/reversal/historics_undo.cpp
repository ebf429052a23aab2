// The undo of the posting's cost-centre historics (HCC by payroll period, HCM by month).
//
// A historic row is a sum that every settlement of its cost centre, concept and period adds
// to, so it is not put back to its image before the posting: that would also take away what
// other settlements added after it. Each change the posting recorded is taken back by its
// own difference (the row's amounts after the change less those before it), and the records
// other settlements made later of the same row are corrected by the same difference, so that
// their own reversal stays exact. A row the posting created goes when nothing else is in it.
//
// A posting keeps its share with each record (shared::with_added()): that share is what is
// taken back, and a row with nothing left in it goes. Records without it come from postings
// made before, and are taken back as described above.
#include <cmath>
#include <map>
#include <memory>

#include "platform/db/catalogue.h"
#include "platform/rt/text.h"
#include "posting/posting.h"
#include "reversal/counter_entries.h"
#include "reversal/journal_undo.h"
#include "shared/lqe.h"
#include "shared/lqemov.h"
#include "shared/row_journal.h"
#include "suite/siblings/sql_literal.h"

namespace reversal {
namespace {

constexpr const char* kAmounts[] = {"MONTO", "HORAS", "VALOR"};

struct Record {
  int32_t cnsmov = 0;
  std::string clase, tabla, llave, antes;
};

// The shares kept by the postings after a settlement's own records, by table and key: the
// rows hold them besides what the records' images say.
using Shares = std::map<std::string, std::map<std::string, double>>;

bool has_share(const std::string& image) {
  double v = 0;
  return shared::added_amount(image, "VALOR", v);
}

double rounded(double v) {
  return std::round(v * 1e6) / 1e6;
}

// The value an image gives a field, when it names it.
bool image_value(const std::string& image, std::string_view field, double& value) {
  const std::string head = std::string(field) + "=";
  size_t at = image.starts_with(head) ? 0 : image.find("\t" + head);
  if (at == std::string::npos) return false;
  if (at != 0) ++at;
  const size_t end = image.find('\t', at);
  value = rt::to_number(image.substr(at + head.size(), end - at - head.size()));
  return true;
}

// The image with a field's value replaced (the field is named in it).
std::string with_value(const std::string& image, std::string_view field, double value) {
  const std::string head = std::string(field) + "=";
  size_t at = image.starts_with(head) ? 0 : image.find("\t" + head) + 1;
  const size_t end = image.find('\t', at);
  return image.substr(0, at) + head + rt::to_text(rounded(value)) +
         (end == std::string::npos ? std::string() : image.substr(end));
}

bool read_records(Run& r, const std::string& where, std::vector<Record>& out) {
  db::Table<LQEMOVRecord> mov;
  if (!r.sql(mov, "SELECT * FROM LQEMOV WHERE " + where)) return false;
  while (mov.next())
    out.push_back(
        {mov.CNSMOV, mov.CLASE.text(), mov.TABLA.text(), mov.LLAVE.text(), mov.ANTES.text()});
  return true;
}

bool rewrite_record(Run& r, const Record& rec) {
  db::Table<LQEMOVRecord> mov;
  const std::string what = "LQEMOV " + std::to_string(rec.cnsmov);
  if (!r.sql(mov, "SELECT * FROM LQEMOV WHERE CNSMOV = " + std::to_string(rec.cnsmov)))
    return false;
  if (!mov.next()) return r.failed_call(mov, what);
  mov.CLASE = rec.clase;
  mov.ANTES = rec.antes;
  return mov.put() || r.failed_call(mov, what);
}

class HistoricRow {
 public:
  explicit HistoricRow(const std::string& table)
      : record_(db::make_record(table)), access_(*record_) {}

  // The row of the key as it stands now; false when it is not there.
  bool read(Run& r, const std::string& key, bool& found) {
    record_->clear();
    found = false;
    if (!shared::set_row_key(*record_, key)) {
      r.line(" ERROR LLAVE " + key + " DE " + record_->table());
      return false;
    }
    std::string cond;
    for (const db::Field* f : record_->identity())
      cond += (cond.empty() ? "" : " AND ") + std::string(f->name()) + " = " + FNSQLFMT(f->text());
    if (!r.sql(access_, "SELECT * FROM " + std::string(record_->table()) + " WHERE " + cond))
      return false;
    found = access_.next();
    return true;
  }
  double amount(const char* name) const { return record_->field(name)->number(); }
  void set_amount(const char* name, double v) { record_->field(name)->set_number(rounded(v)); }
  bool empty() const {
    for (const char* a : kAmounts)
      if (std::fabs(amount(a)) > 1e-6) return false;
    return true;
  }
  bool put(Run& r) { return access_.put() || r.failed_call(access_, record_->table()); }
  bool del(Run& r) { return access_.del() || r.failed_call(access_, record_->table()); }

 private:
  std::unique_ptr<db::Record> record_;
  db::TableAccess access_;
};

// Takes back one record without a share, of a posting made before shares were kept.
bool undo_record(Run& r, const Record& rec, const Shares& shares) {
  std::vector<Record> later;
  if (!read_records(r,
                    "TABLA = " + FNSQLFMT(rec.tabla) + " AND LLAVE = " + FNSQLFMT(rec.llave) +
                        " AND CNSMOV > " + std::to_string(rec.cnsmov) + " ORDER BY CNSMOV",
                    later))
    return false;
  HistoricRow row(rec.tabla);
  bool found = false;
  if (!row.read(r, rec.llave, found)) return false;
  // A row that is gone is not made again.
  if (!found) return true;
  // The first later record of a posting made before is the row as that posting found it;
  // without one the row as it stands, less what later postings keep as their shares.
  const bool earlier_form_later = !later.empty() && !has_share(later.front().antes);
  const auto kept = shares.find(rec.tabla + "\t" + rec.llave);
  for (const char* a : kAmounts) {
    double before = 0;
    if (rec.clase == "M" && !image_value(rec.antes, a, before)) continue;
    double after = row.amount(a);
    if (earlier_form_later) {
      image_value(later.front().antes, a, after);
    } else {
      for (const Record& l : later) {
        double v = 0;
        if (shared::added_amount(l.antes, a, v)) after -= v;
      }
      if (kept != shares.end())
        if (auto v = kept->second.find(a); v != kept->second.end()) after -= v->second;
    }
    const double difference = after - before;
    row.set_amount(a, row.amount(a) - difference);
    for (Record& l : later) {
      double v = 0;
      if (image_value(l.antes, a, v)) l.antes = with_value(l.antes, a, v - difference);
    }
  }
  r.traced([&] {
    return " DESCONTO HISTORICO " + rec.tabla + " " + rec.llave + " MONTO " +
           rt::to_text(row.amount("MONTO")) + " HORAS " + rt::to_text(row.amount("HORAS")) +
           " VALOR " + rt::to_text(row.amount("VALOR"));
  });
  if (rec.clase == "A" && later.empty() && row.empty()) {
    if (!row.del(r)) return false;
  } else if (!row.put(r)) {
    return false;
  }
  // What stays of a row this posting made is now the later settlements' own addition (a
  // later share goes with its row once nothing is left in it).
  if (rec.clase == "A" && earlier_form_later) {
    later.front().clase = "A";
    later.front().antes.clear();
  }
  for (const Record& l : later)
    if (!rewrite_record(r, l)) return false;
  return true;
}

// Takes back a share the posting kept; the row goes when nothing is left in it.
bool undo_share(Run& r, const shared::JournalRecords::Entry& e) {
  HistoricRow row(e.table);
  bool found = false;
  if (!row.read(r, e.key, found)) return false;
  // A row that is gone is not made again.
  if (!found) return true;
  for (const char* a : kAmounts) {
    double share = 0;
    if (shared::added_amount(e.before, a, share)) row.set_amount(a, row.amount(a) - share);
  }
  r.traced([&] {
    return " DESCONTO HISTORICO " + e.table + " " + e.key + " MONTO " +
           rt::to_text(row.amount("MONTO")) + " HORAS " + rt::to_text(row.amount("HORAS")) +
           " VALOR " + rt::to_text(row.amount("VALOR"));
  });
  return row.empty() ? row.del(r) : row.put(r);
}

// The shares that the steps' rows of postings after cnsmov keep, by table and key.
bool later_shares(Run& r, int32_t cnsmov, Shares& out) {
  db::Table<LQEMOVRecord> mov;
  if (!r.sql(mov, "SELECT * FROM LQEMOV WHERE CLASE = 'L' AND PROCESO = " +
                      FNSQLFMT(posting::kProcess) + " AND CNSMOV > " + std::to_string(cnsmov)))
    return false;
  std::vector<shared::JournalStep::Record> records;
  while (mov.next()) {
    // A row that cannot be read is the journal's undo to refuse, not this one's.
    if (!shared::read_step_row(mov.ANTES.text(), records)) continue;
    for (const shared::JournalStep::Record& rec : records) {
      if (rec.table != "HCC" && rec.table != "HCM") continue;
      for (const char* a : kAmounts) {
        double v = 0;
        if (shared::added_amount(rec.before, a, v)) out[rec.table + "\t" + rec.key][a] += v;
      }
    }
  }
  return true;
}

}  // namespace

bool undo_historics(Run& r) {
  shared::UndoOptions options;
  options.tables = {"HCC", "HCM"};
  options.sql_check = reversal_check(r);
  shared::JournalRecords records;
  if (!records.read(LQE.CNS, {posting::kProcess}, options)) {
    r.line(" " + records.error());
    return false;
  }
  // Records without their share come from postings made before: the shares of the postings
  // after them are in the rows they find.
  Shares shares;
  int32_t first = 0;
  for (const shared::JournalRecords::Entry& e : records.entries())
    if (!has_share(e.before) && (first == 0 || e.cnsmov < first)) first = e.cnsmov;
  if (first != 0 && !later_shares(r, first, shares)) return false;
  for (const shared::JournalRecords::Entry& e : records.entries()) {
    if (e.clase != 'A' && e.clase != 'M') continue;
    const bool ok =
        has_share(e.before)
            ? undo_share(r, e)
            : undo_record(r, {e.cnsmov, std::string(1, e.clase), e.table, e.key, e.before}, shares);
    if (!ok) return false;
  }
  if (records.remove()) return true;
  r.line(" " + records.error());
  return false;
}

}  // namespace reversal
