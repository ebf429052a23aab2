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
  if (KLLD_WinCla() != fw::kRequestCompleted) {
    GLO.QCL.free();
    if (left == Unclassified::Stop) {
      ui::message("Proceso No Continuado", "Atencion", ui::Icon::Hand, ui::Ok);
      return false;
    }
  }
  const classification::CriteriaSql texts =
      classification::build_filter_and_order({.tables = {"LQD", "LQE"}, .dates = true});
  if (!texts.ok) {
    ui::message(texts.error, "Revise", ui::Icon::Exclamation);
    return false;
  }
  return true;
}

}  // namespace payments
