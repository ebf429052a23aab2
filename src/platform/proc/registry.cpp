/*
 * Maps names to procedures, with two keys leading to one stored entry. Registering appends to a
 * deque and fills the map; finding, calling and starting go through the map. Unregistering erases
 * only the keys, so an entry, once stored, stays at its address and earlier pointers still work.
 */
#include "platform/proc/registry.h"

#include <deque>
#include <map>
#include <mutex>

#include "platform/proc/thread.h"
#include "platform/rt/text.h"

namespace proc {
namespace {

struct Registry {
  std::mutex mu;
  std::deque<Registered> entries;  // stable addresses: find_procedure hands out pointers
  std::map<std::string, const Registered*> by_upper_name;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

std::string export_name(std::string_view name, std::string_view param_codes) {
  return rt::name_key(name) + "@F" + std::string(param_codes);
}

bool register_procedure(std::string_view name, Procedure fn, std::string_view param_codes,
                        Reach reach) {
  if (name.empty() || !fn) return false;
  std::string exported = export_name(name, param_codes);
  std::string key = rt::name_key(name);
  std::string export_key = rt::name_key(exported);
  Registry& r = registry();
  std::lock_guard lock(r.mu);
  // Both keys are tested before anything is stored, so a refusal changes nothing.
  if (r.by_upper_name.count(key) || r.by_upper_name.count(export_key)) return false;
  r.entries.push_back(Registered{std::string(name), exported, std::move(fn), reach});
  const Registered* e = &r.entries.back();
  r.by_upper_name[key] = e;
  r.by_upper_name[export_key] = e;
  return true;
}

const Registered* find_procedure(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mu);
  auto it = r.by_upper_name.find(rt::name_key(name));
  return it == r.by_upper_name.end() ? nullptr : it->second;
}

bool unregister_procedure(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mu);
  auto it = r.by_upper_name.find(rt::name_key(name));
  if (it == r.by_upper_name.end()) return false;
  // Either name leads to the entry, whose own names then give both keys to erase.
  const Registered* e = it->second;
  r.by_upper_name.erase(rt::name_key(e->name));
  r.by_upper_name.erase(rt::name_key(e->export_name));
  return true;
}

bool call(std::string_view name, const std::string& arg) {
  const Registered* p = find_procedure(name);
  if (!p) return false;
  // Runs without the registry's mutex, so a procedure may register, find or call others.
  p->fn(arg);
  return true;
}

int start_procedure(std::string_view name, std::string arg, std::size_t stack_bytes) {
  const Registered* p = find_procedure(name);
  if (!p) return 0;
  // The lambda owns its function and argument, so the caller's need not last.
  return start([fn = p->fn, arg = std::move(arg)] { fn(arg); }, stack_bytes);
}

std::vector<std::string> procedure_names() {
  Registry& r = registry();
  std::lock_guard lock(r.mu);
  std::vector<std::string> out;
  for (const auto& e : r.entries) {
    // An unregistered entry is still in the deque, so the map must point back to this very one:
    // with A and B registered, then A removed and registered again, the list is B, A.
    const auto it = r.by_upper_name.find(rt::name_key(e.name));
    if (it != r.by_upper_name.end() && it->second == &e) out.push_back(e.name);
  }
  return out;
}

}  // namespace proc
