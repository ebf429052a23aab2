/*
 * Wraps each table in a manager that counts its opens, finds the current record by its identity
 * and turns failed writes into a message. Access creates one manager per table and thread and
 * returns the same one afterwards. The Try methods leave a failure to the caller; Insert, Update
 * and Delete pass it to Report.
 */
#include "platform/framework/file_manager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "platform/db/value.h"
#include "platform/framework/error.h"
#include "platform/framework/texts.h"
#include "platform/ui/message.h"

namespace fw {
namespace {

thread_local ErrorClass* t_default_errors = nullptr;

struct Registry {
  std::map<db::TableAccess*, std::unique_ptr<FileManager>> by_table;
};
thread_local Registry t_registry;

// The key names exactly the fields of b (in any order, by the record's own name lookup).
bool same_fields(const db::Record& r, const db::Key& k, const std::vector<db::Field*>& b) {
  // Equal counts plus every field found make the sets match: for identity A, B the key B, A
  // passes, while A, B, C fails here.
  if (k.field_names().size() != b.size()) return false;
  for (const db::Field* f : b) {
    bool found = false;
    for (const char* n : k.field_names()) found = found || r.field(n) == f;
    if (!found) return false;
  }
  return true;
}

}  // namespace

FileManager::FileManager(db::TableAccess& table) : table_(table), errors_(t_default_errors) {}

void FileManager::Open() {
  table_.open();
  // Counted after open(), so an open that throws needs no Close.
  ++opened_;
}

void FileManager::Close() {
  // A surplus Close does nothing, so it cannot close the table for another user of it.
  if (opened_ == 0) return;
  --opened_;
  table_.close();
}

const db::Key* FileManager::IdentityKey() const {
  const std::vector<db::Field*> id = Buffer().identity();
  if (id.empty()) return nullptr;
  for (const db::Key* k : Buffer().keys())
    if (k->unique() && same_fields(Buffer(), *k, id)) return k;
  return nullptr;
}

// The identity fields must already hold the wanted record's values. False means no identity, a
// failed statement or no such row.
bool FileManager::FetchCurrent() {
  if (const db::Key* k = IdentityKey()) return table_.get(*k);
  // No key over the identity: a statement whose rows carry it positions the table as well.
  const std::vector<db::Field*> id = Buffer().identity();
  if (id.empty()) return false;
  std::string where;
  for (const db::Field* f : id) {
    // In SQL a comparison with = NULL matches no row, so a null value is written as IS NULL.
    const std::string lit = db::detail::literal(*f);
    if (!where.empty()) where += " AND ";
    where += std::string(f->name()) + (lit == "NULL" ? " IS NULL" : " = " + lit);
  }
  if (!table_.sql("SELECT * FROM " + std::string(Name()) + " WHERE " + where)) return false;
  return table_.next();
}

bool FileManager::TryInsert() {
  return table_.add();
}
bool FileManager::TryUpdate() {
  return table_.put();
}
bool FileManager::TryDelete() {
  return table_.del();
}

// Reads the table's status from the write that just failed, so no other table operation may come
// between.
Level FileManager::Report(int request) {
  const db::Status& st = table_.status();
  if (errors_) errors_->SetError(st.code, st.text, st.driver, st.statement);
  ui::message(WriteFailureText(request, st), WriteFailureCaption(st),
              st.code == db::kDuplicate ? ui::Icon::Exclamation : ui::Icon::Hand);
  return Level::Notify;
}

Level FileManager::Insert() {
  return TryInsert() ? Level::Benign : Report(InsertRecord);
}
Level FileManager::Update() {
  return TryUpdate() ? Level::Benign : Report(ChangeRecord);
}
Level FileManager::Delete() {
  return TryDelete() ? Level::Benign : Report(DeleteRecord);
}

FileManager& Access(db::TableAccess& table) {
  auto& slot = t_registry.by_table[&table];
  if (!slot) slot = std::make_unique<FileManager>(table);
  // Managers are held by pointer, so this reference survives later additions to the map.
  return *slot;
}

void SetErrorsForAll(ErrorClass* errors) {
  t_default_errors = errors;
  // Existing managers hold their own copy of the pointer; the default reaches only those made
  // later on this thread.
  for (auto& [table, fm] : t_registry.by_table) fm->SetErrors(errors);
}

}  // namespace fw
