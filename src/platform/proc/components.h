#pragma once
// Named components: the computation library, the accumulation policy, the print formats and
// the stand-ins of stored procedures. Each is built in and registers itself by a kind and a
// plain name (letters, digits and '_'); the module finds it by that name. A name taken from
// data is only ever looked up here, never turned into a file or path, so a name that is not
// plain is refused with a message saying so.
//
//   proc::register_component("formato", "FMTLIQ01", [](const std::string& arg) { ... });
//   const proc::Found f = proc::find_component("formato", VLD.FMTO_LIQ.text());
//   if (!f) { log(f.error); return; }
//   f.fn(selection);
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace proc {

using Component = std::function<void(const std::string& arg)>;

// Letters (ASCII), digits and '_', at least one character.
bool is_plain_name(std::string_view name);

// False, and nothing registered, when the name is not plain or the kind has it already (in
// any case).
bool register_component(std::string_view kind, std::string_view name, Component fn);

struct Found {
  Component fn;       // empty when not found
  std::string error;  // Spanish: why not
  explicit operator bool() const { return static_cast<bool>(fn); }
};
// The component of that kind and name (blanks around the name do not count, nor case).
Found find_component(std::string_view kind, std::string_view name);

// Names of a kind, in the order of registration.
std::vector<std::string> component_names(std::string_view kind);

}  // namespace proc
