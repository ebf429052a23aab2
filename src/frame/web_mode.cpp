#include "frame/web_mode.h"

#include <exception>

#include "platform/proc/registry.h"
#include "platform/proc/thread.h"
#include "platform/run/run_context.h"
#include "platform/ui/message.h"
#include "platform/ui/run_log_display.h"
#include "suite/globals.h"
#include "suite/tables/run_log.h"

namespace frame {
namespace {

// The log opened for appending; a missing file is created (a web run never empties it).
bool open_log(db::FileTable<RRURecord>& log, const std::string& file) {
  log.name(file);
  return log.open() || (log.create() && log.open());
}

// One line appended to the log file: a line break inside a message would split it.
void append(const std::string& file, std::string line) {
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  db::FileTable<RRURecord> log;
  if (!open_log(log, file)) return;
  log.RECORD = line;
  log.add();
  log.close();
}

}  // namespace

int run_web(std::string_view procedure, const std::string& request,
            const std::string& run_log_file) {
  ZEF.PROCESO_WEB = "Kweb.exe";
  ui::RunLogDisplay display([run_log_file](std::string line) { append(run_log_file, line); });
  ui::ScopedDisplay on(display);
  RRU.name(run_log_file);
  {
    // The procedure's own lines go to the same file: it must be there for them.
    db::FileTable<RRURecord> log;
    open_log(log, run_log_file);
  }

  const proc::Registered* p = proc::find_procedure(procedure);
  if (!p) {
    append(run_log_file, "El procedimiento " + std::string(procedure) + " no esta disponible");
    return kWebUnknown;
  }
  run::clear_last_result();
  try {
    p->fn(request);
  } catch (const proc::Stop&) {
    return kWebFailed;  // the stop box wrote its line already
  } catch (const std::exception& e) {
    append(run_log_file, std::string("Error ") + e.what());
    return kWebFailed;
  }
  // A long run leaves its result: the host tells a refusal or a failure from success.
  if (const auto r = run::last_result()) {
    if (r->outcome == run::Outcome::Failed) return kWebFailed;
    if (r->outcome == run::Outcome::Refused) return kWebRefused;
  }
  return kWebOk;
}

std::string web_run_log() {
  return RRU.name();
}

int run_web(std::string_view procedure, const std::string& request) {
  return run_web(procedure, request, web_run_log());
}

}  // namespace frame
