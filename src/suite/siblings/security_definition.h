#pragma once
// ZEF045: the security definition of the procedure in ZEF:PROCESO, over the controls and
// fields the window hands over. It writes ZSPR (per-control security on or off), ZSCC (the
// answer of each control for the group), ZSFL (per-field security of each table and whether
// it goes per group) and ZSFC (each field's answer), as LEERSPR, LEERSCC, LEERSFL and LEERSFC
// read them back.
#include <string>
#include <vector>

namespace zef55 {

struct FieldItem {
  std::string NOMBRECAMPO;  // the field control's use-name
  std::string ARCHIVO;      // its table
};

// The names of a queue's entries (a control list of NOMBRECONTROL rows, a field list of
// NOMBRECAMPO and ARCHIVO rows).
template <class Q>
std::vector<std::string> control_names(const Q& queue) {
  std::vector<std::string> out;
  for (const auto& e : queue.entries()) out.push_back(e.NOMBRECONTROL);
  return out;
}
template <class Q>
std::vector<FieldItem> field_items(const Q& queue) {
  std::vector<FieldItem> out;
  for (const auto& e : queue.entries()) out.push_back({e.NOMBRECAMPO, e.ARCHIVO});
  return out;
}

}  // namespace zef55

// Runs the window on the caller's thread; true when the user saved the definition.
bool ZEF045(const std::vector<std::string>& controls, const std::vector<zef55::FieldItem>& fields);
