// The closing steps of the computation folder with the posting's profile, on the run's log.
#include "posting/closing_binding.h"

#include "settlement/closing_steps.h"
#include "shared/module_globals.h"

namespace posting {
namespace {

computation::AccPeriod period(const Run& r) {
  return {r.doc.ANO, r.doc.MES, r.doc.PERIODO};
}

}  // namespace

ClosingBinding::ClosingBinding() = default;
ClosingBinding::~ClosingBinding() = default;

bool ClosingBinding::start(Run& r) {
  const Settings& s = r.settings;
  computation::Settings cs;
  static_cast<shared::ClosingSettings&>(cs) = s;
  cs.AplicaRet = s.AplicaRet;
  cs.deferring = r.input.deferring;
  // A failed step returns false: the posting rolls the settlement back.
  closing_ = std::make_unique<computation::ClosingSteps>(computation::kPosting, cs, r);
  return true;
}

void ClosingBinding::begin_settlement(Run&) {
  closing_->begin_settlement();
}

bool ClosingBinding::verify_month_novelties(Run&) {
  return closing_->verif_nvs_mes();
}

bool ClosingBinding::clear_previous(Run& r) {
  const computation::AccPeriod p = period(r);
  return closing_->desacumular(p) &&
         closing_->borra_mcn_emp(p, r.doc.CPCANO, r.doc.CPCMES, r.doc.DOCTO_REF);
}

bool ClosingBinding::accumulate_line(Run& r) {
  return closing_->acumula(period(r), r.factor);
}

bool ClosingBinding::retirement(Run& r, double net) {
  const bool ok = closing_->posting_retirement(net);
  r.payment_failed = closing_->payment_failed();
  return ok;
}

bool ClosingBinding::retire_employee(Run&) {
  return closing_->updateemp();
}

}  // namespace posting
