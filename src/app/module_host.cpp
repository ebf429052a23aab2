#include "app/module_host.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>

#include "app/db_setup.h"
#include "app/desktop.h"
#include "classification/classification.h"
#include "collective/collective.h"
#include "computation/computation.h"
#include "documents/documents.h"
#include "frame/frame.h"
#include "frame/web_mode.h"
#include "payments/payments.h"
#include "platform/db/connection.h"
#include "platform/db/scalar.h"
#include "platform/db/schema.h"
#include "posting/posting.h"
#include "register/register.h"
#include "resettlement/resettlement.h"
#include "reversal/reversal.h"
#include "shared/tables.h"
#include "suite/globals.h"
#include "suite/siblings/database_procedures.h"
#include "suite/tables.h"
#include "variants/variants.h"

namespace app {

namespace {

constexpr const char* kApplication = "KLLD";

// A database without users (no tables at all, or only those of "db init") has no company to
// work in: the start-up says so, and how to make one, and lays no schema on an empty one.
bool has_users() {
  db::Status st;
  return db::scalar_number("SELECT COUNT(*) FROM ZUSU", &st) > 0 && st.code == db::kOk;
}

bool no_company(std::ostream& err) {
  err << "klld: la base de datos " << db::url()
      << " no tiene todavía ninguna empresa; la de demostración se crea con: klld db init "
         "--demo\n";
  return false;
}

// Connects and brings the database's schema up to the program's (a newer one is refused).
// The stored procedures are only checked: "klld db init" installs them, and replacing them
// here would make processes that start together fail each other.
bool connect(std::ostream& err) {
  suite::register_tables();
  shared::register_tables();
  try {
    db::connect(db::setting_from_environment());
    if (db::existing_tables().empty()) return no_company(err);
    db::upgrade_schema();
    if (const db::Status st = sib::check_database_procedures(); st.code != db::kOk) {
      err << "klld: " << st.driver << "\n";
      return false;
    }
    return has_users() || no_company(err);
  } catch (const std::exception& e) {
    err << "klld: " << e.what() << "\n";
    return false;
  }
}

}  // namespace

void register_procedures() {
  frame::register_procedures();
  classification::register_procedures();
  register_::register_procedures();
  computation::register_procedures();
  reversal::register_procedures();
  posting::register_procedures();
  variants::register_procedures();
  resettlement::register_procedures();
  collective::register_programming_procedures();
  collective::register_import_procedures();
  documents::register_consultations();
  documents::register_settlement_reports();
  payments::register_procedures();
  documents::register_settlement_documents();
  documents::register_resettlement_receipts();
}

std::string os_login() {
  if (const passwd* pw = getpwuid(geteuid())) return pw->pw_name;
  return {};
}

bool sign_in(const std::string& login, std::ostream& err) {
  if (login.empty()) {
    err << "klld: no se pudo saber el usuario del sistema operativo.\n";
    return false;
  }
  ZUSU.clear();
  ZUSU.USUARIO = login;
  if (login.size() > ZUSU.USUARIO.capacity() || !ZUSU.get(ZUSU.ZUSULLAVE) || !(ZUSU.ESTADO == "")) {
    err << "klld: el usuario \"" << login
        << "\" no es un usuario activo de la nómina (tabla ZUSU); pida al administrador que "
           "lo registre.\n";
    return false;
  }
  suite::Globals& g = suite::glo();
  g.USUARIO = login;
  g.COMPANIA = ZUSU.COMPANIA.text();
  g.CIAUSR = ZUSU.COMPANIA.text();
  ZEF.USUARIO = login;
  ZEF.GRUPO = ZUSU.GRUPO.text();
  ZEF.APLICACION = kApplication;
  return true;
}

int run_module_desktop(int& argc, char** argv, std::ostream& err) {
  if (!connect(err) || !sign_in(os_login(), err)) return 2;
  register_procedures();
  // On the host's main thread, as the suite's host calls it; the tree runs on a thread of its own.
  KLLD_INIT(nullptr, nullptr);
  variants::apply_agreement_mode();
  const int rc = run_desktop(argc, argv, [] {
    Klldm_TreeApp();
    return 0;
  });
  KLLD_KILL();
  if (rc == kNoDisplay) {
    err << no_display_line() << "\n";
    return 1;
  }
  return rc;
}

int run_module_web(const std::string& procedure, const std::string& request, std::ostream& out,
                   std::ostream& err) {
  if (!connect(err) || !sign_in(os_login(), err)) return 2;
  register_procedures();
  KLLD_INIT(nullptr, nullptr);
  variants::apply_agreement_mode();
  // The file an import takes is named for this run, as the run log is (KLLD_RUNLOG).
  if (const char* file = std::getenv("KLLD_IMPORT")) frame::set_web_import_file(file);
  const int rc = frame::run_web(procedure, request);
  const std::string log_file = frame::web_run_log();
  KLLD_KILL();
  switch (rc) {
    case frame::kWebOk:
      out << "klld: " << procedure << " terminó; el registro del proceso está en " << log_file
          << "\n";
      return 0;
    case frame::kWebRefused:
      err << "klld: " << procedure << " no hizo el proceso; el motivo está en " << log_file << "\n";
      return 3;
    case frame::kWebUnknown:
      err << "klld: no hay un procedimiento exportado llamado \"" << procedure << "\".\n";
      return 2;
    case frame::kWebWindowOnly:
      err << "klld: " << procedure
          << " necesita una ventana y no se ejecuta con klld web (klld --help dice cuáles "
             "sí).\n";
      return 2;
    case frame::kWebNoRunLog:
      err << "klld: no se pudo escribir el registro del proceso " << log_file << "; " << procedure
          << " no terminó bien (revise la carpeta o KLLD_RUNLOG).\n";
      return 1;
    default:
      err << "klld: " << procedure << " terminó con error; vea " << log_file << "\n";
      return 1;
  }
}

}  // namespace app
