/*
 * Describes the windows of other modules as a table of rows and runs them all through one
 * function. register_all turns each row into a registered procedure, so that starting a name with
 * an argument reaches run_sibling_window with the matching row. Select lists and the concept debug
 * window are registered alongside.
 */
#include "suite/siblings/sibling_windows.h"

#include <mutex>

#include "platform/framework/request.h"
#include "platform/proc/registry.h"
#include "platform/rt/text.h"
#include "platform/ui/window.h"
#include "suite/siblings/concept_debug.h"
#include "suite/siblings/select_list.h"
#include "suite/tables/employees.h"

namespace sib {

const std::vector<SiblingWindow>& sibling_windows() {
  // Built once and kept until the process ends. The procedures registered by register_all hold
  // references to these elements, so the list must not change after that.
  static const std::vector<SiblingWindow> windows = {
      {"WLCS:EMPCESPAG", "KLCS", "Pagos Parciales de Cesantias", true},
      {"WLCS:EMPMSPSLD", "KLCS", "Saldos de Préstamos", true},
      {"WLCS:EMPNVNPER", "KLCS", "Novedades", true},
      {"WLCS:EMPHSL", "KLCS", "Historia Salarial", true},
      {"WLCS:EMPAPE", "KLCS", "Ausencias", true},
      {"WLCS:EMPAHESLD", "KLCS", "Saldos de Ahorros", true},
      {"WLCS:EMPASE", "KLCS", "Asociaciones", true},
      {"WLCS:EMPVAR", "KLCS", "Variables del Trabajador", true},
      {"KLCS:EMPEBE", "KLCS", "Embargos", true},
      {"WLCS:EMPINE", "KLCS", "Incapacidades", true},
      {"WHA:BRWTHY", "WHA", "Registro de Ayudas"},
      {"WHA:TREEAYUDA", "WHA", "Buscar Ayuda sobre..."},
      {"WHA:GENAYUDA", "WHA", "Generar Ayuda sobre..."},
      {"WLGEN:ENVIOMODULO", "KLGEN", "Definición de Envíos por Módulo"},
      {"WLGEN:WINNOVEDADES", "KLGEN", "Generación de Novedades"},
      {"NOM:BRWENV", "KLNOM", "Envíos de Nómina"},
      {"KLBC:KLLDGENTRANSF", "KLBC", "Transferencia Bancaria"},
      {"KLBC0:KLLDGENTRANSF", "KLBC0", "Transferencia Bancaria"},
      {"KLCSG:BRWBAT", "KLCSG", "Botones Definidos por el Usuario"},
  };
  return windows;
}

void run_sibling_window(const SiblingWindow& s, const std::string& arg) {
  fw::GlobalRequest = 0;
  ui::Window w(s.name, s.caption);
  w.add(ui::ControlKind::String, "?QUE", s.caption + " - módulo " + s.module);
  std::string detail;
  // An employee window ignores arg and shows whatever row EMP holds at the call, so the caller
  // must have it positioned. The others show the argument only when it is not blank.
  if (s.employee)
    detail =
        "Empleado: " + EMP.EMPLEADO.text() + " " + EMP.APELLIDO.text() + " " + EMP.NOMBRE.text();
  else if (!rt::clip(arg).empty())
    detail = "Procedimiento: " + rt::clip(arg);
  w.add(ui::ControlKind::String, "?DETALLE", rt::clip(detail));
  w.add(ui::ControlKind::Button, "?Close", "&Cerrar").set_default(true);
  w.open();
  while (auto ev = w.accept())
    if (ev->is(ui::EventKind::Accepted, "?Close")) w.close();
  // Nothing is edited or chosen here, so the response is a cancelled request however the window
  // was closed.
  fw::GlobalResponse = fw::kRequestCancelled;
}

void register_all() {
  static std::once_flag once;
  // A thread that arrives while another is registering waits for it to finish, so after the call
  // the names are there for both.
  std::call_once(once, [] {
    for (const SelectList& l : select_lists())
      proc::register_procedure(l.name, [&l](const std::string&) { run_select_list(l); });
    for (const SiblingWindow& s : sibling_windows())
      proc::register_procedure(s.name,
                               [&s](const std::string& arg) { run_sibling_window(s, arg); });
    proc::register_procedure("KLCO3:WINCPTDEBUG",
                             [](const std::string& arg) { KLCO3_WINCPTDEBUG(arg); });
  });
}

}  // namespace sib
