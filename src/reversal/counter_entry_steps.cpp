/*
 * Puts the counter-entry procedures behind the step interface, with one CounterEntries shared by a
 * settlement's steps and emptied when the next begins, while the account lookups last as long as
 * the object.
 */
#include "reversal/counter_entry_steps.h"

#include "reversal/counter_entries.h"

namespace reversal {
namespace {

class CounterEntryArea : public CounterEntrySteps {
 public:
  void begin_settlement(Run&) override { c_ = {}; }
  bool crear_contabilidad(Run& r) override { return CREAR_CONTABILIDAD(r, c_); }
  bool ver_desacumular(Run& r) override { return VER_DESacumular(r); }
  bool procesamcn(Run& r) override { return PROCESAMCN(r, c_, accounts_); }

 private:
  CounterEntries c_;
  posting::AccountLookups accounts_;
};

}  // namespace

std::unique_ptr<CounterEntrySteps> make_counter_entry_steps() {
  return std::make_unique<CounterEntryArea>();
}

}  // namespace reversal
