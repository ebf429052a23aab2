#pragma once
// Procedures by name. Each registers under its registered name ("Ord:BrwOrd") and its export
// name (the name upper-cased, "@F" and the codes of its parameters: "ORD:BRWORD@F"); either is
// found without regard to case. A name that is not registered is answered plainly (null,
// false, 0), so that the caller can say that the procedure is not available.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace proc {

// A procedure takes one text argument (blank when it has none).
using Procedure = std::function<void(const std::string& arg)>;

// Who may start a procedure: any procedure runs on the desktop; only a Web one also runs in
// the suite's web process, which has no display (it takes its request as its argument and
// opens no window).
enum class Reach { Desktop, Web };

struct Registered {
  std::string name;         // as registered
  std::string export_name;  // NAME@F + parameter codes
  Procedure fn;
  Reach reach = Reach::Desktop;
};

std::string export_name(std::string_view name, std::string_view param_codes = {});

// False, and nothing registered, when either name is taken already (in any case).
bool register_procedure(std::string_view name, Procedure fn, std::string_view param_codes = {},
                        Reach reach = Reach::Desktop);
// Null when neither a registered nor an export name matches.
const Registered* find_procedure(std::string_view name);
// Takes a procedure (by either name) out: later finds and calls miss it and its names may be
// registered again; what a caller found before stays valid. False when it was not registered.
bool unregister_procedure(std::string_view name);
// Runs the procedure on the calling thread; false when it is not registered.
bool call(std::string_view name, const std::string& arg = {});
// Starts the procedure on a new thread; 0 when it is not registered (or no thread started).
int start_procedure(std::string_view name, std::string arg = {}, std::size_t stack_bytes = 0);
// Registered names, in the order of registration.
std::vector<std::string> procedure_names();

}  // namespace proc
