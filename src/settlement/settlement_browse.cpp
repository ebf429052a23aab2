/*
 * Gives a settlement window its shared behaviour: its tables are opened and related, and button
 * states are computed again on both sides of each event. A button can be off for two reasons, kept
 * apart here: the security's decision, remembered in secured_off_, and the current header, passed
 * in on each call. RememberSecured therefore has to run before SetEnabled first changes a button,
 * or a state set by the header would be taken for a security one.
 */
#include "settlement/settlement_browse.h"

#include "platform/framework/relation_manager.h"
#include "platform/framework/request.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "settlement/brwlqe.h"
#include "shared/module_globals.h"

namespace register_ {

fw::Level SettlementBrowse::OpenFiles() {
  for (db::TableAccess* t : Tables()) OpenRelation(fw::Relate(*t));
  return fw::Level::Benign;
}

fw::Level SettlementBrowse::TakeEvent() {
  set_button_states();
  const fw::Level l = WindowFrame::TakeEvent();
  set_button_states();
  return l;
}

int SettlementBrowse::Run(int number, int request) {
  // With no right at all the sum is zero and the request, an insert or a delete included, becomes
  // ViewRecord.
  return WindowFrame::Run(number, Rights.sum() ? request : fw::ViewRecord);
}

void SettlementBrowse::OpenForm(const char* name) {
  if (!call_action(name)) fw::GlobalResponse = fw::RequestCancelled;
}

void SettlementBrowse::NormalRoad() {
  GLO.APLAZA = "0";
  GLO.CODESTADO = "";
}

void SettlementBrowse::RememberSecured(std::initializer_list<const char*> controls) {
  // Starting empty lets a second call replace the first list. Names not found in the window, or
  // still enabled, are left out.
  secured_off_.clear();
  for (const char* c : controls)
    if (const ui::Control* control = Window().find(c); control && control->disabled())
      secured_off_.push_back(rt::upper(c));
}

void SettlementBrowse::SetEnabled(const char* control, bool on) {
  bool secured = false;
  for (const std::string& s : secured_off_) secured = secured || rt::same_name(s, control);
  // A secured control stays disabled even with on true; a name the window lacks is ignored.
  if (ui::Control* c = Window().find(control)) c->set_disabled(!on || secured);
}

bool SettlementBrowse::RefusedWhenAuthorised(const std::optional<std::string>& refusal) {
  Update();
  // Update has already run by now, so the buffers are fresh even when there is no refusal text and
  // the answer is false.
  if (!refusal || !shared::is_authorised(LQE)) return false;
  ui::message(*refusal, "Advertencia", ui::Icon::Exclamation, ui::Ok);
  return true;
}

void tell_refused_filter(const fw::BrowseClass& list) {
  if (list.Status().code == db::kOk) return;
  ui::message(
      "No se pueden mostrar las liquidaciones: la base de datos rechaza la condición de la "
      "lista (revise la condición de autoservicio del usuario). " +
          list.Status().driver,
      "Revise", ui::Icon::Exclamation);
}

}  // namespace register_
