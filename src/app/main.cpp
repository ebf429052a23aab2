// The host program: the module on the desktop, one web request, or the database set-up.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/db_setup.h"
#include "app/module_host.h"
#include "platform/db/connection.h"
#include "platform/rt/date.h"

namespace {

constexpr const char* kHelp =
    "Uso: klld [<orden>]\n"
    "\n"
    "Sin orden abre el módulo en el escritorio (el árbol de menú de Liquidaciones\n"
    "Definitivas) para el usuario del sistema operativo, que debe estar registrado en la\n"
    "tabla de usuarios de la nómina.\n"
    "\n"
    "Órdenes:\n"
    "  web PROCEDIMIENTO 'SOLICITUD'\n"
    "                    ejecuta un procedimiento exportado sin ventanas, como el proceso\n"
    "                    web de la nómina; los mensajes quedan en el registro del proceso\n"
    "                    (KLLD_RUNLOG, por omisión RRU.TXT en la carpeta de salida). Se\n"
    "                    ejecutan así OLQDEF, KLQD015, Wnld:WinLQEDev, KLLD:CONTABILIZALQE\n"
    "                    y KllD:WinImpLQE (importa el archivo que nombra KLLD_IMPORT, un\n"
    "                    nombre de la carpeta [Importacion] Carpeta de KLLD.INI)\n"
    "  db init           crea las tablas que falten en la base de datos configurada e\n"
    "                    instala sus procedimientos almacenados\n"
    "  db init --demo    además agrega una empresa de demostración (una segunda vez\n"
    "                    no duplica nada)\n"
    "  --help            muestra esta ayuda\n"
    "\n"
    "La base de datos se toma de la variable KLLD_DB; por omisión es el archivo SQLite\n"
    "klld.db de la carpeta de trabajo (sqlite3://db=klld.db). Para PostgreSQL:\n"
    "  KLLD_DB='postgresql://dbname=klld host=127.0.0.1 port=5432 user=klld'\n"
    "\n"
    "Cada ejecución deja sus archivos (registro del proceso, archivos del comprobante,\n"
    "documentos PDF) en la carpeta de salida: la variable KLLD_OUTPUT; por omisión\n"
    "$XDG_DATA_HOME/klld, o ~/.local/share/klld cuando XDG_DATA_HOME no está definida.\n"
    "\n"
    "El programa trabaja en el día del sistema; KLLD_TODAY=AAAA-MM-DD le da otro (también a\n"
    "la empresa de demostración, que vive en el mes de ese día).\n";

int usage_error(const std::string& what) {
  std::cerr << "klld: " << what << " (klld --help muestra las órdenes)\n";
  return 2;
}

// KLLD_TODAY fixes the day the whole run works on, so that a test or a user can choose it
// without changing the system's clock.
bool take_today_setting() {
  const char* setting = std::getenv("KLLD_TODAY");
  if (!setting || !*setting) return true;
  const rt::Date day = rt::from_iso(setting);
  if (day == 0) {
    std::cerr << "klld: KLLD_TODAY no es un día (AAAA-MM-DD): '" << setting << "'\n";
    return false;
  }
  rt::fix_today(day);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    std::cout << kHelp;
    return 0;
  }
  if (!take_today_setting()) return 2;
  if (args.empty()) return app::run_module_desktop(argc, argv, std::cerr);
  if (args[0] == "db") {
    if (args.size() < 2 || args[1] != "init") return usage_error("falta la orden: db init");
    bool demo = false;
    for (size_t i = 2; i < args.size(); ++i) {
      if (args[i] == "--demo")
        demo = true;
      else
        return usage_error("opción desconocida: " + args[i]);
    }
    return app::db_init(db::setting_from_environment(), demo, std::cout, std::cerr);
  }
  if (args[0] == "web") {
    if (args.size() < 2 || args.size() > 3)
      return usage_error("uso: klld web PROCEDIMIENTO 'SOLICITUD'");
    return app::run_module_web(args[1], args.size() == 3 ? args[2] : std::string(), std::cout,
                               std::cerr);
  }
  return usage_error("orden desconocida: " + args[0]);
}
