#include "frame/web_mode.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>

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

// One line appended to the log file: a line break inside a message would split it. False
// when the line could not be written.
bool append(const std::string& file, std::string line) {
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  db::FileTable<RRURecord> log;
  if (!open_log(log, file)) return false;
  log.RECORD = line;
  const bool added = log.add();
  log.close();
  return added;
}

int outcome_of(const std::function<void()>& run, const std::string& run_log_file) {
  run::clear_last_result();
  try {
    run();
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

}  // namespace

int run_web(std::string_view procedure, const std::string& request,
            const std::string& run_log_file) {
  ZEF.PROCESO_WEB = "Kweb.exe";
  // A message that does not reach the log is lost to the caller: the run cannot pass.
  bool lost_line = false;
  ui::RunLogDisplay display([run_log_file, &lost_line](std::string line) {
    if (!append(run_log_file, line)) lost_line = true;
  });
  ui::ScopedDisplay on(display);
  RRU.name(run_log_file);
  {
    // The procedure's own lines go to the same file: it must be there for them, and a run
    // whose messages nobody could read is not started.
    db::FileTable<RRURecord> log;
    if (!open_log(log, run_log_file)) return kWebNoRunLog;
  }

  const proc::Registered* p = proc::find_procedure(procedure);
  if (!p) {
    append(run_log_file, "El procedimiento " + std::string(procedure) + " no esta disponible");
    return kWebUnknown;
  }
  // A window procedure would wait for ever for a display the web process does not have.
  if (p->reach != proc::Reach::Web) {
    append(run_log_file,
           "El procedimiento " + p->name + " necesita una ventana: el proceso web no lo ejecuta");
    return kWebWindowOnly;
  }
  const int rc = outcome_of([&] { p->fn(request); }, run_log_file);
  return lost_line ? kWebNoRunLog : rc;
}

namespace {
thread_local std::string import_file;
}  // namespace

void set_web_import_file(std::string name) {
  import_file = std::move(name);
}

std::string web_import_file() {
  return import_file;
}

std::string web_run_log() {
  return RRU.name();
}

int run_web(std::string_view procedure, const std::string& request) {
  return run_web(procedure, request, web_run_log());
}

}  // namespace frame
