#pragma once
// What the run windows show for their scope: for "Particular" the code and name of the
// employee of the header in the thread's LQE buffer (EMP is read into its buffer, cleared
// when the employee is missing); otherwise "Todos" and "los indicados en liquidacion".
#include <string>

namespace shared {

struct ScopeEmployee {
  std::string code;  // up to 20
  std::string name;  // up to 35
};
ScopeEmployee scope_employee(bool particular);

}  // namespace shared
