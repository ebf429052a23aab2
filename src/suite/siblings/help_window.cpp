/*
 * Looks a help text up under the caller's procedure name and, failing that, under help_name, then
 * shows the first row found in a window and waits there until it closes.
 */
#include "suite/siblings/help_window.h"

#include "platform/rt/text.h"
#include "suite/tables/security.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

bool O_TRAERTF(std::string_view help_name, std::string_view application, std::string_view module,
               std::string_view procedure) {
  db::Table<ZAYURecord> t;
  const std::string proc = rt::trim(procedure);
  bool found = false;
  for (std::string_view name : {std::string_view(proc), help_name}) {
    t.clear();
    t.APLICACION = rt::clip(application);
    t.MODULO = rt::clip(module);
    t.PROCEDIMIENTO = rt::trim(name);
    // A blank name is skipped, so a blank procedure goes straight on to help_name.
    if (!t.PROCEDIMIENTO.empty() && t.get(t.ZAYULLAVE)) {
      found = true;
      break;
    }
  }
  if (!found) {
    ui::message("No hay ayuda definida para el procedimiento " + proc, "Ayuda",
                ui::Icon::Information);
    return false;
  }
  // A row without a title is headed by the procedure name, even if help_name found it.
  std::string title = t.TITULO.empty() ? proc : t.TITULO.text();
  std::string text = t.TEXTO.text();
  ui::Window w("O_TRAERTF", "Ayuda - " + title);
  w.add(ui::ControlKind::String, "?TITULO", title);
  w.add(ui::ControlKind::Text, "?TEXTO").use(text).set_read_only(true);
  w.add(ui::ControlKind::Button, "?Close", "&Cerrar").set_default(true);
  w.open();
  while (auto ev = w.accept())
    if (ev->is(ui::EventKind::Accepted, "?Close")) w.close();
  return true;
}
