/*
 * Holds the steps the payment launchers share around a report: the Alt+F11 help, the message for a
 * failed check and the classification. revise and classify both answer with a bool, so a launcher
 * can chain them and stop at the first false.
 */
#include "payments/wincptlqe_launcher.h"

#include "classification/classification.h"
#include "platform/framework/request.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "settlement/criteria_sql.h"
#include "shared/module_globals.h"

namespace payments {

fw::Level Launcher::TakeWindowEvent() {
  if (Event().kind != ui::EventKind::AlertKey || Event().key != ui::key::AltF11)
    return WindowFrame::TakeWindowEvent();
  // The help of these launchers is the date-range window's.
  const fw::Level l = fw::WindowManager::TakeWindowEvent();
  frame::show_help("wnld:WinLqeFecha");
  return l;
}

bool revise(const char* text) {
  ui::message(text, "Revise", ui::Icon::Hand, ui::Ok);
  return false;
}

bool classify(Unclassified left) {
  return classification::classified(KLLD_WinCla() == fw::kRequestCompleted, left,
                                    {.tables = {"LQD", "LQE"}, .dates = true});
}

}  // namespace payments
