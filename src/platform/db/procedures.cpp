#include "platform/db/procedures.h"

#include <map>
#include <mutex>

#include "platform/rt/text.h"

namespace db {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, Procedure> procedures;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void register_procedure(std::string_view name, Procedure procedure) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.procedures[rt::name_key(name)] = std::move(procedure);
}

const Procedure* find_procedure(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.procedures.find(rt::name_key(name));
  // Entries are never removed, so the pointer stays valid (a later registration under
  // the same name replaces the function in place).
  return it == r.procedures.end() ? nullptr : &it->second;
}

}  // namespace db
