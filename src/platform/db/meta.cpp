/*
 * Derives from a record's fields and keys what is needed to build statements for it. Columns are
 * named by their index in Meta::fields, which keeps the record's order. The Field pointers still
 * belong to the record, so a Meta must not outlive it.
 */
#include "platform/db/meta.h"

#include <algorithm>

#include "platform/rt/text.h"

namespace db::detail {

bool nullable(const Field& f) {
  return f.kind() == Kind::Date || f.kind() == Kind::Time || f.kind() == Kind::Stamp;
}

Meta make_meta(const Record& r) {
  Meta m;
  m.table = r.table();
  m.fields = r.fields();
  for (size_t i = 0; i < m.fields.size(); ++i)
    if (m.fields[i]->autonum()) {
      m.autonum = static_cast<int>(i);
      break;
    }
  // An autonumber wins over any unique key; with neither, identity stays empty.
  if (m.autonum >= 0) {
    m.identity = {m.autonum};
  } else {
    for (const Key* k : r.keys())
      if (k->unique()) {
        m.identity = m.key_fields(*k);
        break;
      }
  }
  // Keys may share fields, so an index is added only if not yet there: keys on (0, 1) and (1, 2)
  // give 0, 1, 2.
  for (const Key* k : r.keys())
    if (k->unique())
      for (int i : m.key_fields(*k))
        if (std::find(m.unique_fields.begin(), m.unique_fields.end(), i) == m.unique_fields.end())
          m.unique_fields.push_back(i);
  return m;
}

std::vector<int> Meta::key_fields(const Key& k) const {
  std::vector<int> out;
  for (const char* name : k.field_names()) {
    std::string_view n(name);
    // A key may name its field with a prefix: "ORD:NUMBER" is looked up as "NUMBER".
    if (auto sep = n.find_first_of(":."); sep != std::string_view::npos) n = n.substr(sep + 1);
    for (size_t i = 0; i < fields.size(); ++i) {
      if (rt::same_name(fields[i]->name(), n)) {
        out.push_back(static_cast<int>(i));
        break;
      }
    }
  }
  return out;
}

std::string Meta::column_list() const {
  std::string out;
  for (const Field* f : fields) {
    if (!out.empty()) out += ", ";
    out += f->name();
  }
  return out;
}

std::string Meta::column_list(const std::string& q) const {
  std::string out;
  for (const Field* f : fields) {
    if (!out.empty()) out += ", ";
    out += q;
    out += '.';
    out += f->name();
  }
  return out;
}

}  // namespace db::detail
