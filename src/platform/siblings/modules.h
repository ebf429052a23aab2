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

// In the order the module starts and stops them.
inline constexpr std::array<std::string_view, 21> kSiblingModules = {
    "KF55",  "KLNOM", "KLCO2",   "KLC03", "KLLQ",  "KLCS",  "KLPL",
    "KLGEN", "WHA",   "KLCOMUN", "QRLC0", "KLCSG", "KDOC",  "KLNV",
    "KL1CV", "KLLGA", "QRLC2",   "KLBC",  "KLBC0", "KLDFN", "KNLI"};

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
KLLD_SIBLING_ENTRIES(KF55)
KLLD_SIBLING_ENTRIES(KLNOM)
KLLD_SIBLING_ENTRIES(KLCO2)
KLLD_SIBLING_ENTRIES(KLC03)
KLLD_SIBLING_ENTRIES(KLLQ)
KLLD_SIBLING_ENTRIES(KLCS)
KLLD_SIBLING_ENTRIES(KLPL)
KLLD_SIBLING_ENTRIES(KLGEN)
KLLD_SIBLING_ENTRIES(WHA)
KLLD_SIBLING_ENTRIES(KLCOMUN)
KLLD_SIBLING_ENTRIES(QRLC0)
KLLD_SIBLING_ENTRIES(KLCSG)
KLLD_SIBLING_ENTRIES(KDOC)
KLLD_SIBLING_ENTRIES(KLNV)
KLLD_SIBLING_ENTRIES(KL1CV)
KLLD_SIBLING_ENTRIES(KLLGA)
KLLD_SIBLING_ENTRIES(QRLC2)
KLLD_SIBLING_ENTRIES(KLBC)
KLLD_SIBLING_ENTRIES(KLBC0)
KLLD_SIBLING_ENTRIES(KLDFN)
KLLD_SIBLING_ENTRIES(KNLI)
#undef KLLD_SIBLING_ENTRIES
