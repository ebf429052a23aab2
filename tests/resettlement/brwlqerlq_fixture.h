#pragma once
// What the tests of the two re-settlement registers share: the register browses' database and
// user with rights on both registers and their forms, an earning and a deduction concept, and
// each register run on a thread of its own with the script as its display.
#include <string>
#include <vector>

#include "browse_fixture.h"
#include "resettlement/resettlement.h"

namespace rlqbrowse {

using browsetest::column_of;
using V = std::vector<std::string>;

struct Register {
  void (*run)();
  const char* window;
};
inline const Register kAutomatic{Klld_BrwLqeRlq, "KLLD069"};
inline const Register kManual{Klld_BrwLqeRlqManual, "KLLD006"};

class RlqTest : public browsetest::BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    if (IsSkipped()) return;
    resettlement::register_procedures();
    for (const char* p : {"Klld:BrwLqeRlq", "Klld:BrwLqeRlqManual", "Wnld:frmLqeRlq",
                          "Klld:frmLqeRlqManual", "Wnld:FrmLQDRlq", "Wnld:FrmLQDRlqManual"})
      grant(p);
    employee("E1", "PEREZ", "ANA");
    employee("E2", "GOMEZ", "LUIS", "CIA2");
    concept_row("0010", "Salario", "1");
    concept_row("0020", "Prestamo", "2");
  }

  void run_register(const Register& r) {
    run([&r] { r.run(); });
  }

  // A line of a re-settlement with the revised settlement's value and hours.
  static void resettled_line(int cns, const char* concept_code, double valor, double reliq,
                             double horas = 0, double horas_reliq = 0, const char* estado = " ");
  // The texts of the messages shown, in order.
  std::vector<std::string> message_texts();
};

}  // namespace rlqbrowse
