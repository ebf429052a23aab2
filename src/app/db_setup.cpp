/*
 * Carries out the database set-up command: registers the table definitions, connects, upgrades the
 * schema, installs the stored procedures and, on request, loads the demo company. A stage that
 * fails ends the run with one message. Connecting has its own handler, so an unusable setting can
 * be told from work that failed.
 */
#include "app/db_setup.h"

#include <exception>

#include "app/demo_data.h"
#include "app/demo_import.h"
#include "platform/db/connection.h"
#include "platform/db/scalar.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "shared/tables.h"
#include "suite/siblings/database_procedures.h"
#include "suite/tables.h"

namespace app {

int db_init(const std::string& url, bool demo, std::ostream& out, std::ostream& err) {
  suite::register_tables();
  shared::register_tables();
  try {
    db::connect(url);
  } catch (const std::exception& e) {
    err << "klld: " << e.what() << '\n';
    return 2;
  }
  try {
    const db::SchemaChange change = db::upgrade_schema();
    out << "Esquema listo en " << db::engine_name() << ", versión " << change.to << " ("
        << change.tables.size() << " tablas creadas, " << change.columns.size()
        << " columnas agregadas";
    // The earlier version is named only when there was one and it moved: from 3 to 5 adds the
    // phrase, while from 0 to 5 or from 5 to 5 doesn't.
    if (change.from > 0 && change.from != change.to) out << ", desde la versión " << change.from;
    out << ").\n";
    if (const db::Status st = sib::install_database_procedures(); st.code != db::kOk) {
      err << "klld: los procedimientos almacenados no se crearon: " << st.driver << '\n';
      return 1;
    }
    if (demo) {
      db::Transaction tx;
      const DemoCounts counts = load_demo_data();
      if (!tx.commit()) {
        err << "klld: la empresa de demostración no se guardó: " << tx.status().text << ' '
            << tx.status().driver << '\n';
        return 1;
      }
      // Fresh statistics, so the server plans the browses' page queries on what is there.
      if (db::engine() == db::Engine::PostgreSQL) db::execute("ANALYZE");
      out << "Empresa de demostración lista (" << counts.added << " filas agregadas, "
          << counts.present << " ya existían).\n";
      // The company is already committed here, so a file that cannot be written gives a line on
      // err but the exit code stays 0.
      std::string why;
      if (const std::string file = write_demo_import_file(&why); !file.empty())
        out << "Archivo de importación de encabezados: " << file << "\n";
      else
        err << "klld: " << why << '\n';
    }
  } catch (const std::exception& e) {
    err << "klld: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace app
