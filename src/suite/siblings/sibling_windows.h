#pragma once
// Windows of other modules that the module only starts: employee consultations, help,
// shipment definition, novelties generation, bank transfer, user-defined buttons. Each is a
// small window that says what it is (and, for the consultations, of which employee).
#include <string>
#include <vector>

namespace sib {

struct SiblingWindow {
  std::string name;    // the procedure's registered name
  std::string module;  // the module it belongs to
  std::string caption;
  bool employee = false;  // shows the employee of the thread's EMP buffer
};

const std::vector<SiblingWindow>& sibling_windows();
// Runs the window on the calling thread until the user closes it; arg is what the caller
// passed (a procedure name for the help windows).
void run_sibling_window(const SiblingWindow& w, const std::string& arg);

// Registers every select list and sibling window in the procedure registry, once.
void register_all();

}  // namespace sib
