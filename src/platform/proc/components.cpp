/*
 * Keeps named functions in one process-wide table, grouped by kind, behind a single mutex.
 * Registering and finding both check the name with is_plain_name() and build the kind's key with
 * rt::name_key(), so they meet at the same list. Within a kind the order of registration is kept.
 */
#include "platform/proc/components.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/rt/text.h"

namespace proc {
namespace {

struct Entry {
  std::string name;
  Component fn;
};

struct Components {
  std::mutex mu;
  std::map<std::string, std::vector<Entry>> by_kind;  // kind key -> entries in order
};

Components& components() {
  static Components c;
  return c;
}

// A linear search; the caller holds the mutex, and the pointer returned is good only until the
// list grows or the lock goes.
const Entry* find_in(const std::vector<Entry>& entries, std::string_view name) {
  for (const Entry& e : entries)
    if (rt::same_name(e.name, name)) return &e;
  return nullptr;
}

}  // namespace

bool is_plain_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    // Spelled out as ranges, so the locale has no say, and the bytes of a UTF-8 accented letter
    // are refused.
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool register_component(std::string_view kind, std::string_view name, Component fn) {
  if (!is_plain_name(name) || !fn) return false;
  Components& c = components();
  std::lock_guard lock(c.mu);
  auto& entries = c.by_kind[rt::name_key(kind)];
  if (find_in(entries, name)) return false;
  entries.push_back({std::string(name), std::move(fn)});
  return true;
}

Found find_component(std::string_view kind, std::string_view name) {
  const std::string plain = rt::trim(name);
  Found f;
  if (!is_plain_name(plain)) {
    f.error = "El nombre \"" + plain + "\" no es válido para un componente " + std::string(kind) +
              ": solo letras, dígitos y _";
    return f;
  }
  Components& c = components();
  std::lock_guard lock(c.mu);
  const auto it = c.by_kind.find(rt::name_key(kind));
  const Entry* e = it == c.by_kind.end() ? nullptr : find_in(it->second, plain);
  if (!e) {
    f.error = "No hay un componente " + std::string(kind) + " llamado " + plain;
    return f;
  }
  // Copied under the lock, so the caller runs it later with the mutex free.
  f.fn = e->fn;
  return f;
}

std::vector<std::string> component_names(std::string_view kind) {
  Components& c = components();
  std::lock_guard lock(c.mu);
  std::vector<std::string> out;
  const auto it = c.by_kind.find(rt::name_key(kind));
  if (it != c.by_kind.end())
    for (const Entry& e : it->second) out.push_back(e.name);
  return out;
}

}  // namespace proc
