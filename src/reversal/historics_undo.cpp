// The undo of the posting's cost-centre historics (HCC by payroll period, HCM by month).
//
// A historic row is a sum that every settlement of its cost centre, concept and period adds
// to, so it is not put back to its image before the posting: that would also take away what
// other settlements added after it. Each change the posting recorded is taken back by its
// own difference (the row's amounts after the change less those before it), and the records
// other settlements made later of the same row are corrected by the same difference, so that
// their own reversal stays exact. A row the posting created goes when nothing else is in it.
#include <cmath>
#include <map>
#include <memory>

#include "platform/db/catalogue.h"
#include "platform/rt/text.h"
#include "posting/posting.h"
#include "reversal/counter_entries.h"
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

// Takes back one record of the settlement's posting.
bool undo_record(Run& r, const Record& rec) {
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
  for (const char* a : kAmounts) {
    double before = 0;
    if (rec.clase == "M" && !image_value(rec.antes, a, before)) continue;
    double after = row.amount(a);
    for (const Record& l : later)
      if (image_value(l.antes, a, after)) break;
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
  // What stays of a row this posting made is now the later settlements' own addition.
  if (rec.clase == "A" && !later.empty()) {
    later.front().clase = "A";
    later.front().antes.clear();
  }
  for (const Record& l : later)
    if (!rewrite_record(r, l)) return false;
  return true;
}

}  // namespace

bool undo_historics(Run& r) {
  const std::string mine = "CNSLQE = " + std::to_string(LQE.CNS.value()) +
                           " AND PROCESO = " + FNSQLFMT(posting::kProcess) +
                           " AND TABLA IN ('HCC','HCM')";
  std::vector<Record> records;
  if (!read_records(r, mine + " AND CLASE IN ('A','M') ORDER BY CNSMOV DESC", records))
    return false;
  for (const Record& rec : records)
    if (!undo_record(r, rec)) return false;
  if (records.empty()) return true;
  db::Table<LQEMOVRecord> mov;
  return r.sql(mov, "DELETE FROM LQEMOV WHERE " + mine + " AND CLASE IN ('A','M')");
}

}  // namespace reversal
