// The host program: database set-up for now.
#include <iostream>
#include <string>
#include <vector>

#include "app/db_setup.h"

namespace {

constexpr const char* kHelp =
    "Uso: klld <orden>\n"
    "\n"
    "Órdenes:\n"
    "  db init           crea las tablas que falten en la base de datos configurada\n"
    "  db init --demo    además agrega una empresa de demostración (una segunda vez\n"
    "                    no duplica nada)\n"
    "  --help            muestra esta ayuda\n"
    "\n"
    "La base de datos se toma de la variable KLLD_DB; por omisión es el archivo SQLite\n"
    "klld.db de la carpeta de trabajo (sqlite3://db=klld.db). Para PostgreSQL:\n"
    "  KLLD_DB='postgresql://dbname=klld host=127.0.0.1 port=5432 user=klld'\n";

int usage_error(const std::string& what) {
  std::cerr << "klld: " << what << " (klld --help muestra las órdenes)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << kHelp;
    return 0;
  }
  if (args[0] == "db") {
    if (args.size() < 2 || args[1] != "init") return usage_error("falta la orden: db init");
    bool demo = false;
    for (size_t i = 2; i < args.size(); ++i) {
      if (args[i] == "--demo")
        demo = true;
      else
        return usage_error("opción desconocida: " + args[i]);
    }
    return app::db_init(app::database_url(), demo, std::cout, std::cerr);
  }
  return usage_error("orden desconocida: " + args[0]);
}
