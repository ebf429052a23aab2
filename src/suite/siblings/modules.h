#pragma once
// The start-up and shut-down entries of the suite's sibling modules. Each call is kept in a
// process-wide log that tests read.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace fw {
class ErrorClass;
class INIClass;
}  // namespace fw

namespace sib {

// The sibling modules, in the order the module starts and stops them: X(name) for each.
// clang-format off
#define KLLD_SIBLING_MODULES(X)                                                                  \
  X(KF55) X(KLNOM) X(KLCO2) X(KLC03) X(KLLQ) X(KLCS) X(KLPL) X(KLGEN) X(WHA) X(KLCOMUN) X(QRLC0) \
  X(KLCSG) X(KDOC) X(KLNV) X(KL1CV) X(KLLGA) X(QRLC2) X(KLBC) X(KLBC0) X(KLDFN) X(KNLI)
// clang-format on

#define KLLD_SIBLING_NAME(M) std::string_view(#M),
inline constexpr std::array kSiblingModules = {KLLD_SIBLING_MODULES(KLLD_SIBLING_NAME)};
#undef KLLD_SIBLING_NAME

struct ModuleCall {
  std::string module;  // "KLLQ"
  std::string entry;   // "INIT" or "KILL"
  const fw::ErrorClass* errors = nullptr;
  const fw::INIClass* settings = nullptr;
  int thread = 0;
};

std::vector<ModuleCall> module_calls();
void clear_module_calls();
// Whether the module's last entry was INIT.
bool module_started(std::string_view module);

// By name (without regard to case); false for a name that is not a sibling module. KF55's
// start-up also fills GLO:QDTUP from the user's company's DTUP rows (load_qdtup).
bool module_init(std::string_view module, fw::ErrorClass* errors, fw::INIClass* settings);
bool module_kill(std::string_view module);

}  // namespace sib

// The entries by their names ("KLLQ:INIT" is KLLQ_INIT).
#define KLLD_SIBLING_ENTRIES(M)                                  \
  void M##_INIT(fw::ErrorClass* errors, fw::INIClass* settings); \
  void M##_KILL();
KLLD_SIBLING_MODULES(KLLD_SIBLING_ENTRIES)
#undef KLLD_SIBLING_ENTRIES
