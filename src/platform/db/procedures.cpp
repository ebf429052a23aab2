#include "platform/db/procedures.h"

#include <cctype>
#include <map>
#include <mutex>

namespace db {
namespace {

std::string key(std::string_view name) {
  std::string k(name);
  for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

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
  r.procedures[key(name)] = std::move(procedure);
}

const Procedure* find_procedure(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.procedures.find(key(name));
  // Entries are never removed, so the pointer stays valid (a later registration under
  // the same name replaces the function in place).
  return it == r.procedures.end() ? nullptr : &it->second;
}

}  // namespace db
