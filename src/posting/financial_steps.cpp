/*
 * Carries the posting's financial steps over to the functions that do the work, holding the
 * lookups they share between settlements; start() must run first in each run, or rows cached by an
 * earlier one would be used again.
 */
#include "posting/financial_steps.h"

#include <fmt/format.h>

#include "platform/rt/text.h"
#include "posting/financial.h"
#include "shared/codes.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"

namespace posting {

// Company 01 and site 02 on 5 March 2024 give "01#02###2024#03#05#" followed by the clock.
std::string financial_key(const run::Stamp& st) {
  return rt::trim(GLO.CIAUSR.text()) + "#" + rt::trim(GLO.IDSEDE.text()) + "#" + "##" +
         std::to_string(rt::year(st.day)) +
         fmt::format("#{:02}#{:02}#", rt::month(st.day), rt::day(st.day)) + st.clock();
}

FinancialDocument financial_document() {
  FinancialDocument d;
  d.kind = rt::trim(LQE.DESTINOFINANCIERO.text());
  d.key = rt::trim(LQE.CNSFINANCIERO.text());
  // These markers stand for "no document", so they are cleared and made() returns false.
  if (d.key == shared::kSinFactura || d.key == shared::kSinMovimientoBancario) d.key.clear();
  return d;
}

FinancialSteps::FinancialSteps() : look_(std::make_unique<FinancialLookups>()) {}
// Defined here because the class header only declares FinancialLookups, and unique_ptr needs the
// complete type to delete it.
FinancialSteps::~FinancialSteps() = default;

bool FinancialSteps::start(Run&) {
  *look_ = {};
  return true;
}

bool FinancialSteps::financial(Run& r) {
  return mov_financiero(r, *look_);
}

bool FinancialSteps::stored_procedure(Run& r) {
  return busca_qexec(r);
}

std::unique_ptr<FinancialSteps> make_financial_steps() {
  return std::make_unique<FinancialSteps>();
}

}  // namespace posting
