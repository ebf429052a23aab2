// Web mode: a procedure run as the web process runs it, its messages in the run log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frame/web_mode.h"
#include "platform/proc/registry.h"
#include "platform/run/request_fields.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "shared/run.h"
#include "suite/globals.h"
#include "suite/tables/run_log.h"
#include "support/run_logs.h"

namespace {

using testsupport::lines_of_file;

TEST(WebMode, RunsWithoutWindowsAndLogsEveryMessage) {
  const std::string log =
      (std::filesystem::temp_directory_path() / ("klld-web-" + std::to_string(::getpid()) + ".txt"))
          .string();
  std::ofstream(log) << "linea anterior\n";
  std::string got;
  // The lambda writes to locals of this test through references, so the name must not be run once
  // the test has returned.
  proc::register_procedure(
      "Klld:PruebaWeb",
      [&](const std::string& request) {
        got = request;
        ui::Window w("KLLD011", "Autorizar Liquidación");
        w.add(ui::ControlKind::Button, "?OK", "Aceptar");
        w.open();
        // The body is empty because the test only needs accept() to return false. If the window
        // waited for a key, the run would hang here and the record below would not reach the log.
        while (w.accept()) {
        }
        // No path is given to RRU, yet the record lands in the file passed to run_web, between the
        // seeded line and the closing message.
        RRU.RECORD = "Linea del proceso";
        RRU.open();
        RRU.add();
        RRU.close();
        // The log holds a message on one line: the bar becomes a blank and the title follows, so
        // "Fin|Proceso" with "Atencion" reads "Fin Proceso Atencion".
        ui::message("Fin|Proceso", "Atencion");
      },
      {}, proc::Reach::Web);
  proc::register_procedure(
      "Klld:PruebaWebFalla",
      [](const std::string&) {
        // stop() ends the procedure in web mode. Its text is logged, the message after it is not,
        // and the run returns kWebFailed.
        ui::stop("Error de SQL", "SELECT * FROM VSY");
        ui::message("no llega");
      },
      {}, proc::Reach::Web);

  // The name is registered as "Klld:PruebaWeb" and asked for in capitals with "@F" behind it, so
  // the lookup must ignore both differences.
  EXPECT_EQ(frame::run_web("KLLD:PRUEBAWEB@F", "P0000000001", log), frame::kWebOk);
  EXPECT_EQ(got, "P0000000001");
  EXPECT_TRUE(ZEF.web_mode());
  EXPECT_EQ(frame::run_web("Klld:PruebaWebFalla", "", log), frame::kWebFailed);
  EXPECT_EQ(frame::run_web("Klld:NoExiste", "", log), frame::kWebUnknown);
  // Comparing the whole file checks the order too, and the seeded line in first place shows that
  // the runs append instead of truncating.
  EXPECT_EQ(lines_of_file(log), (std::vector<std::string>{
                                    "linea anterior",
                                    "Linea del proceso",
                                    "Fin Proceso Atencion",
                                    "Error de SQL SELECT * FROM VSY",
                                    "El procedimiento Klld:NoExiste no esta disponible",
                                }));
  std::filesystem::remove(log);
  // The run leaves web mode on in ZEF, as checked above. Blanking the field keeps it from the
  // tests that follow in this process.
  ZEF.PROCESO_WEB = "";
}

// The host's call: a run on a thread of its own logs to the suite's run-log file, which it
// creates when there is none yet.
TEST(WebMode, HostRunLogsToTheSuitesRunLogFile) {
  const std::string log = (std::filesystem::temp_directory_path() /
                           ("klld-web-host-" + std::to_string(::getpid()) + ".txt"))
                              .string();
  std::filesystem::remove(log);
  // This has to come before the thread starts, because run_web is called there without a log path
  // and falls back on this one.
  suite::set_run_log_file(log);
  proc::register_procedure(
      "Klld:PruebaWebHost",
      [](const std::string& request) {
        RRU.RECORD = "Linea del proceso";
        EXPECT_TRUE(RRU.open());
        RRU.add();
        RRU.close();
        ui::message("Pedido " + request);
      },
      {}, proc::Reach::Web);
  int rc = -1;
  std::string named;
  // The path is asked for inside the thread, which shows that a setting made on the test's thread
  // is seen there. Both results are read only after join(), so they need no lock.
  std::thread([&] {
    named = frame::web_run_log();
    rc = frame::run_web("Klld:PruebaWebHost", "P1");
  }).join();
  EXPECT_EQ(rc, frame::kWebOk);
  EXPECT_EQ(named, log);
  EXPECT_EQ(lines_of_file(log), (std::vector<std::string>{"Linea del proceso", "Pedido P1"}));
  std::filesystem::remove(log);
  ZEF.PROCESO_WEB = "";
}

// A long run's result reaches the host: a refused request and a failed run are not success.
TEST(WebMode, HostReadsTheResultOfALongRun) {
  const std::string log = (std::filesystem::temp_directory_path() /
                           ("klld-web-result-" + std::to_string(::getpid()) + ".txt"))
                              .string();
  std::filesystem::remove(log);
  proc::register_procedure(
      "Klld:PruebaCorrida",
      [](const std::string& request) {
        // One field of digits in positions 1 to 8: "00000012" gives 12, while "0000001A" makes
        // in.ok() false.
        static const run::Field fields[] = {{"IN:CNSLQE", 1, 8, run::Field::Number}};
        shared::Run r("Klld:PruebaCorrida");
        const run::Request in(request, fields);
        if (!in.ok()) {
          // line() puts the error in the log and refuse() sets the result. The text is expected
          // once, so refuse() adds no line of its own.
          r.ctx().line(in.error());
          r.ctx().refuse(in.error());
          return;
        }
        // An empty request passes ok() and its number reads as 0, so it ends here as kWebFailed
        // and not as kWebRefused. The text given to fail() is not expected in the log.
        if (in.number("IN:CNSLQE") == 0) r.ctx().fail("Empleado NO ENCONTRADO");
      },
      {}, proc::Reach::Web);
  EXPECT_EQ(frame::run_web("Klld:PruebaCorrida", "00000012", log), frame::kWebOk);
  EXPECT_EQ(frame::run_web("Klld:PruebaCorrida", "0000001A", log), frame::kWebRefused);
  EXPECT_EQ(frame::run_web("Klld:PruebaCorrida", "", log), frame::kWebFailed);
  EXPECT_EQ(
      lines_of_file(log),
      (std::vector<std::string>{"Solicitud no válida: IN:CNSLQE (posiciones 1-8) debe tener solo "
                                "dígitos y tiene \"0000001A\""}));
  std::filesystem::remove(log);
  ZEF.PROCESO_WEB = "";
}

// A window procedure is refused before it starts: it would wait for a display the web
// process does not have.
TEST(WebMode, AWindowProcedureIsRefusedBeforeItStarts) {
  const std::string log = (std::filesystem::temp_directory_path() /
                           ("klld-web-window-" + std::to_string(::getpid()) + ".txt"))
                              .string();
  std::filesystem::remove(log);
  bool ran = false;
  // Without a Reach argument the procedure counts as one that needs a window. The logged message
  // names it as registered, not as the caller spelled it.
  proc::register_procedure("Klld:PruebaVentana", [&](const std::string&) { ran = true; });
  EXPECT_EQ(frame::run_web("KLLD:PRUEBAVENTANA@F", "", log), frame::kWebWindowOnly);
  EXPECT_FALSE(ran);
  EXPECT_EQ(lines_of_file(log),
            (std::vector<std::string>{"El procedimiento Klld:PruebaVentana necesita una ventana: "
                                      "el proceso web no lo ejecuta"}));
  std::filesystem::remove(log);
  ZEF.PROCESO_WEB = "";
}

// A run whose messages could not be read is not started, and never told as done.
TEST(WebMode, AnUnwritableRunLogStartsNothing) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("klld-web-nolog-" + std::to_string(::getpid()));
  // A folder in the file's place cannot be opened for writing by any account, whereas file
  // permissions would not stop root.
  std::filesystem::create_directories(dir / "RRU.TXT");
  bool ran = false;
  proc::register_procedure(
      "Klld:PruebaSinRegistro", [&](const std::string&) { ran = true; }, {}, proc::Reach::Web);
  for (const std::filesystem::path& log :
       {dir / "no-existe" / "RRU.TXT",  // a folder that is not there
        dir / "RRU.TXT"}) {             // a folder where the file should be
    EXPECT_EQ(frame::run_web("Klld:PruebaSinRegistro", "", log.string()), frame::kWebNoRunLog)
        << log;
    EXPECT_FALSE(ran) << log;
  }
  std::filesystem::remove_all(dir);
  ZEF.PROCESO_WEB = "";
}

}  // namespace
