/*
 * Starts and stops the sibling modules by name and logs each accepted call with its thread number.
 * The generated INIT and KILL functions pass their module's name to module_init and module_kill,
 * which resolve it with known, do the extra work of KF55 or KLLQ and then call record. One mutex
 * guards the log that all threads share.
 */
#include "suite/siblings/modules.h"

#include <map>
#include <mutex>

#include "platform/proc/thread.h"
#include "platform/rt/text.h"
#include "suite/siblings/concept_variables.h"
#include "suite/siblings/structure_queue.h"

namespace sib {
namespace {

struct Log {
  std::mutex mu;
  std::vector<ModuleCall> calls;
  // Keyed by the upper-case name from kSiblingModules; true after INIT, false after KILL.
  std::map<std::string, bool> started;
};

Log& log() {
  static Log l;
  return l;
}

const std::string_view* known(std::string_view module) {
  const std::string m = rt::upper(rt::clip(module));
  // Iterating by reference makes the returned pointer refer to the static array, so it stays valid
  // after the call.
  for (const std::string_view& k : kSiblingModules)
    if (k == m) return &k;
  return nullptr;
}

void record(std::string_view module, const char* entry, fw::ErrorClass* errors,
            fw::INIClass* settings) {
  std::lock_guard lock(log().mu);
  log().calls.push_back({std::string(module), entry, errors, settings, proc::thread_number()});
  log().started[std::string(module)] = std::string_view(entry) == "INIT";
}

}  // namespace

std::vector<ModuleCall> module_calls() {
  std::lock_guard lock(log().mu);
  return log().calls;
}

void clear_module_calls() {
  std::lock_guard lock(log().mu);
  // started is kept, so module_started still answers after the calls are emptied.
  log().calls.clear();
}

bool module_started(std::string_view module) {
  std::lock_guard lock(log().mu);
  auto it = log().started.find(rt::upper(rt::clip(module)));
  return it != log().started.end() && it->second;
}

bool module_init(std::string_view module, fw::ErrorClass* errors, fw::INIClass* settings) {
  const std::string_view* m = known(module);
  if (!m) return false;
  // The shared data library loads the structure dependencies the line forms follow.
  if (*m == "KF55") load_qdtup();
  // Logged last, so INIT appears only once load_qdtup has returned.
  record(*m, "INIT", errors, settings);
  return true;
}

bool module_kill(std::string_view module) {
  const std::string_view* m = known(module);
  if (!m) return false;
  // The settlement library lets go of the lists it loaded for the computation.
  if (*m == "KLLQ") kllq::forget_loaded_lists();
  record(*m, "KILL", nullptr, nullptr);
  return true;
}

}  // namespace sib

#define KLLD_SIBLING_ENTRIES(M)                                   \
  void M##_INIT(fw::ErrorClass* errors, fw::INIClass* settings) { \
    sib::module_init(#M, errors, settings);                       \
  }                                                               \
  void M##_KILL() {                                               \
    sib::module_kill(#M);                                         \
  }
// Each name yields two functions, such as KF55_INIT and KF55_KILL. They drop the result, as their
// names come from the list that known searches.
KLLD_SIBLING_MODULES(KLLD_SIBLING_ENTRIES)
