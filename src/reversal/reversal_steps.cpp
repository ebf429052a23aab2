/*
 * Passes the undo steps on to free functions of the same name and holds the state they share. What
 * crear_contabilidad leaves in counter_ reaches procesamcn, so both must run on one object within
 * one settlement.
 */
#include "reversal/reversal_steps.h"

#include "reversal/reinstatement.h"

namespace reversal {

bool ReversalSteps::start(Run&) {
  // Cleared once per run, so lookups carry over from one settlement to the next.
  accounts_ = {};
  return true;
}

void ReversalSteps::begin_settlement(Run&) {
  // Without this reset, one settlement's counter-entries would reach the next one's procesamcn.
  counter_ = {};
}

bool ReversalSteps::crear_contabilidad(Run& r) {
  return reversal::crear_contabilidad(r, counter_);
}

bool ReversalSteps::ver_desacumular(Run& r) {
  return reversal::ver_desacumular(r);
}

bool ReversalSteps::ver_mlqe(Run& r) {
  return reversal::ver_mlqe(r);
}

bool ReversalSteps::verces(Run& r) {
  return reversal::verces(r);
}

bool ReversalSteps::mov_financiero(Run& r) {
  return reversal::mov_financiero(r);
}

bool ReversalSteps::registro_reversa_acu(Run& r) {
  return reversal::registro_reversa_acu(r);
}

bool ReversalSteps::retirement_record(Run& r) {
  return reversal::retirement_record(r);
}

bool ReversalSteps::cancela_dte(Run& r) {
  return reversal::cancela_dte(r);
}

bool ReversalSteps::social_security(Run& r) {
  return reversal::social_security(r);
}

bool ReversalSteps::updateemp(Run& r) {
  return reversal::updateemp(r);
}

bool ReversalSteps::procesamcn(Run& r) {
  return reversal::procesamcn(r, counter_, accounts_);
}

namespace {

std::function<std::unique_ptr<UndoSteps>()>& factory() {
  // Built on the first call, so even a static initializer elsewhere can set it.
  static std::function<std::unique_ptr<UndoSteps>()> f;
  return f;
}

}  // namespace

void set_steps_factory(std::function<std::unique_ptr<UndoSteps>()> make) {
  factory() = std::move(make);
}

std::unique_ptr<UndoSteps> make_steps() {
  // An empty std::function tests false, so setting one restores the default.
  if (factory()) return factory()();
  return std::make_unique<ReversalSteps>();
}

}  // namespace reversal
