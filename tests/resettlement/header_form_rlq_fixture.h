#pragma once
// What the tests of the re-settlement header forms share: the register's company and user with
// rights on both forms, a closed settlement to re-settle, and the registration as a browse makes
// it (the settlement chosen on the form's thread, then the insert).
#include <functional>
#include <string>

#include "platform/db/scalar.h"
#include "platform/framework/request.h"
#include "register/register_fixture.h"
#include "resettlement/resettlement.h"
#include "resettlement/revised_settlement.h"

namespace rlqtest {

using Messages = std::vector<std::string>;

// A shown value without the blanks its picture aligns it with.
inline std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The two forms, told apart where they differ.
struct FormKind {
  void (*form)();
  const char* window;
  const char* indicator;
  bool stamps;  // FCH_MDF, USUARIO and CNSHSL refreshed on completion
  bool links;   // the insert links the revised settlement
};
inline const FormKind kAutomatic{Wnld_frmLqeRlq, "KLLD073", "1", true, true};
inline const FormKind kManual{Klld_frmLqeRlqManual, "KLLD008", "2", false, false};

class ResettlementTest : public regtest::RegisterTest {
 public:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    grant("Wnld:frmLqeRlq");
    grant("Klld:frmLqeRlqManual");
  }

  // A closed settlement of E1 retired on 30/06/2024, with the periods of its payroll.
  static int closed(const std::function<void(LQERecord&)>& tweak = {}) {
    return add_header([&](LQERecord& h) {
      h.ESTADO = "2";
      h.PER_PRO_ULP = "20240601";
      h.PER_PRO_ACUM = "20240701";
      h.FORMAPAGO = "BAN";
      if (tweak) tweak(h);
    });
  }

  // "&Registro Reliquidacion" of a browse: the settlement chosen on the form's thread, then
  // the form's insert. -1 when the choice failed and no form opened.
  int resettle(int revised, const FormKind& kind = kAutomatic) {
    int response = -1;
    on_thread([&] {
      VSY.clear();  // the general parameters, as the browse leaves them
      VSY.set();
      VSY.next();
      if (!resettlement::choose_revised(revised)) return;
      fw::GlobalRequest = fw::InsertRecord;
      kind.form();
      response = fw::GlobalResponse;
    });
    return response;
  }

  // The header with the given request (change, delete, view), as a browse leaves it in LQE.
  int open(int request, int cns, const FormKind& kind = kAutomatic) {
    return header_form(request, cns, kind.form);
  }

  // The number of the header inserted last.
  static int newest() { return static_cast<int>(db::scalar_number("SELECT MAX(CNS) FROM LQE")); }
};

}  // namespace rlqtest
