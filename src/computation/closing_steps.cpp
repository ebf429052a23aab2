// What the closing steps share: the log, the failure, the SQL check and the record of what
// they changed for the settlement.
#include "computation/closing_steps.h"

#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "shared/tables.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace computation {

// The parts are cut by position from the trimmed text: "20240315" gives "2024", "03" and "15".
AccPeriod period_of(std::string_view per_pro_acum) {
  const std::string p = rt::trim(per_pro_acum);
  return {rt::sub(p, 1, 4), rt::sub(p, 5, 2), rt::sub(p, 7, 2)};
}

// The third part is fixed at "01" whatever the day: a retirement on 17 March 2024 gives "2024",
// "03" and "01".
AccPeriod period_of_retirement(rt::Date f_retiro) {
  return {rt::format(double(rt::year(f_retiro)), "@n04"),
          rt::format(double(rt::month(f_retiro)), "@n02"), "01"};
}

ClosingSteps::ClosingSteps(const Profile& profile, Settings settings, StepHooks hooks)
    : profile_(profile), settings_(std::move(settings)), hooks_(std::move(hooks)) {}

// Call before the steps of each settlement: fail() sets failed_ and does not clear it, so the mark
// of one settlement would otherwise carry over to the next.
void ClosingSteps::begin_settlement() {
  failed_ = false;
  chqt_failed_ = false;
  chqt_kind_ = 0;
}

void ClosingSteps::log(std::string_view t) {
  if (hooks_.line) hooks_.line(t);
}

// The result is false so that a step can log, mark the failure and leave in one return statement.
// An empty line logs nothing.
bool ClosingSteps::fail(std::string_view line) {
  if (!line.empty()) log(line);
  failed_ = true;
  if (hooks_.fail) hooks_.fail();
  return false;
}

// The check hook gets the statement and its status on success too, and before the failure hook
// runs.
bool ClosingSteps::sql(db::TableAccess& t, const std::string& statement) {
  const bool ok = t.sql(statement);
  if (hooks_.sql_check) hooks_.sql_check(statement, t.status());
  if (!ok) return fail({});
  return true;
}

bool ClosingSteps::resettlement() const {
  const std::string r = rt::upper(rt::trim(LQE.INDRELIQ.text()));
  return r == "1" || r == "2";
}

// The comparison is strict: a retirement on the seniority date itself does not meet the rule.
bool ClosingSteps::contract_rule() const {
  return rt::upper(rt::trim(settings_.LiquidaCont)) == "S" && LQE.F_RETIRO < EMP.F_ANTIGUEDAD;
}

namespace {

// A tab separates the fields of an image, so a tab inside a value must not stay bare; the
// backslash is doubled so that unescaped() can tell the two apart.
std::string escaped(std::string_view v) {
  std::string out;
  for (char c : v) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// A backslash at the very end has nothing to pair with and is kept as it is.
std::string unescaped(std::string_view v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size()) {
      ++i;
      out += v[i] == 't' ? '\t' : v[i] == 'n' ? '\n' : v[i];
    } else {
      out += v[i];
    }
  }
  return out;
}

}  // namespace

// An image reads "NAME=value", tab, "NAME=value". With no names given it takes the whole record;
// names that are given must exist in the record.
std::string ClosingSteps::field_image(const db::Record& r, const std::vector<const char*>& names) {
  std::string out;
  auto put = [&](const db::Field& f) {
    if (!out.empty()) out += '\t';
    out += f.name();
    out += '=';
    out += escaped(f.text());
  };
  if (names.empty()) {
    for (const db::Field* f : r.fields()) put(*f);
  } else {
    for (const char* n : names) put(*r.field(n));
  }
  return out;
}

// Fields the image does not hold keep their values, and names the record does not know are passed
// over.
void ClosingSteps::restore_image(db::Record& r, std::string_view image) {
  size_t pos = 0;
  while (pos <= image.size()) {
    size_t end = image.find('\t', pos);
    if (end == std::string_view::npos) end = image.size();
    const std::string_view item = image.substr(pos, end - pos);
    // The first '=' ends the name, so a value may hold further ones.
    const size_t eq = item.find('=');
    if (eq != std::string_view::npos) {
      if (db::Field* f = r.field(item.substr(0, eq))) f->set_text(unescaped(item.substr(eq + 1)));
    }
    pos = end + 1;
  }
}

bool ClosingSteps::movement(const char* clase, std::string_view table, const std::string& key,
                            std::string before) {
  thread_local db::Table<LQEMOVRecord> mov;
  mov.clear();
  mov.CNSLQE = LQE.CNS;
  mov.PROCESO = profile_.process;
  mov.CLASE = clase;
  mov.TABLA = table;
  mov.LLAVE = key;
  mov.ANTES = before;
  mov.FCH_MDF_DATE = rt::today();
  mov.FCH_MDF_TIME = rt::clock();
  if (!mov.add())
    return fail(" ERROR ADD LQEMOV " + std::string(table) + " " + key + " ERROR " + mov.error() +
                " " + mov.driver_error());
  return true;
}

// The rows are read and recorded with their old values before the delete; if one movement cannot
// be written, nothing is deleted. No matching rows is a success.
bool ClosingSteps::delete_recorded(db::TableAccess& t, const std::string& where) {
  const std::string table = t.buffer().table();
  if (!sql(t, "SELECT * FROM " + table + " WHERE " + where)) return false;
  std::vector<std::pair<std::string, std::string>> rows;
  while (t.next()) {
    std::string key;
    for (const db::Field* f : t.buffer().identity()) key += (key.empty() ? "" : "|") + f->text();
    rows.emplace_back(key, field_image(t.buffer()));
  }
  if (rows.empty()) return true;
  for (auto& [key, image] : rows)
    if (!movement("B", t.buffer(), key, image)) return false;
  return sql(t, " DELETE FROM " + table + " WHERE " + where);
}

}  // namespace computation
