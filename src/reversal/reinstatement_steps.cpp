// The reinstatement steps as the reversal calls them, and what their procedures share.
#include "reversal/reinstatement_steps.h"

#include "settlement/closing_steps.h"
#include "platform/rt/text.h"
#include "posting/posting.h"
#include "reversal/reinstatement.h"
#include "shared/lqe.h"
#include "suite/globals.h"
#include "suite/tables.h"

namespace reversal {
namespace {

// Adapts the step interface to the free procedures: each override passes the Run on and returns
// the procedure's bool unchanged, so a refusal reaches the caller as it is. start and
// begin_settlement keep the base versions, which succeed and do nothing. The helpers after the
// class supply the process lists, the mode tests and the agreement key.
class Reinstatement final : public ReinstatementSteps {
 public:
  bool verces(Run& r) override { return VERCES(r); }
  bool ver_mlqe(Run& r) override { return VER_MLQE(r); }
  bool mov_financiero(Run& r) override { return MOV_FINANCIERO(r); }
  // The qualifier is needed: unqualified, the name would find this member and call itself without
  // end.
  bool registro_reversa_acu(Run& r) override { return reversal::registro_reversa_acu(r); }
  bool retirement_record(Run& r) override { return reversal::retirement_record(r); }
  bool cancela_dte(Run& r) override { return CANCELA_DTE(r); }
  bool social_security(Run& r) override { return reversal::social_security(r); }
  bool updateemp(Run& r) override { return UPDATEEMP(r); }
};

}  // namespace

std::unique_ptr<ReinstatementSteps> make_reinstatement_steps() {
  return std::make_unique<Reinstatement>();
}

const std::vector<std::string>& closing_processes() {
  static const std::vector<std::string> p{computation::kPosting.process,
                                          computation::kAuthorisation.process};
  return p;
}

const std::vector<std::string>& posting_processes() {
  static const std::vector<std::string> p{posting::kProcess};
  return p;
}

bool resettlement() {
  const std::string reliq = rt::upper(rt::trim(LQE.INDRELIQ.text()));
  return reliq == "1" || reliq == "2";
}

bool agreement_mode() {
  return rt::to_number(suite::glo().IND_CONVENIO.get()) == 1;
}

std::string agreement_row_key() {
  // The key needs both conditions: mode 1 with CNSEMPZ 0 builds it, mode 0 or CNSEMPZ 1 does not.
  if (!agreement_mode() || LQE.CNSEMPZ >= 1) return {};
  EMPVRecord row;
  row.EMPLEADO = rt::trim(LQE.EMPLEADO.text());
  row.CONVENIO = LQE.CONVENIO.text();
  return shared::row_key(row);
}

}  // namespace reversal
