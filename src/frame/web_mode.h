#pragma once
// Web mode: an exported procedure run as the suite's web process runs it. ZEF:PROCESO_WEB
// names that process ("Kweb.exe"); no window opens, and every message and stop box becomes a
// line of the run log.
#include <string>
#include <string_view>

namespace frame {

// What the host's "klld web" answers: 0 the procedure ran to its end, 1 no such procedure is
// registered, 2 the run ended as failed (a stop box, an error that ended it, or a long run
// whose result is failed), 3 the long run refused the request (run/run_context.h), 4 the
// procedure needs a window (it is not one the web process runs), 5 the run log cannot be
// written (the procedure did not run) or a line of it was lost.
inline constexpr int kWebOk = 0;
inline constexpr int kWebUnknown = 1;
inline constexpr int kWebFailed = 2;
inline constexpr int kWebRefused = 3;
inline constexpr int kWebWindowOnly = 4;
inline constexpr int kWebNoRunLog = 5;

// Runs the procedure (registered or export name, any case) on the calling thread with the
// request as its argument, when it is registered to run in the web process (proc::Reach::Web);
// any other is refused before it starts. The run log is the file run_log_file: the
// procedure's own lines (the thread's RRU) and every message go there, after whatever it
// held already.
int run_web(std::string_view procedure, const std::string& request,
            const std::string& run_log_file);

// What the host's "klld web PROCEDURE 'REQUEST'" calls, between KLLD_INIT and KLLD_KILL on
// its main thread: run_web with the file behind the thread's RRU, the suite's run-log file
// (the setting KLLD_RUNLOG, otherwise RRU.TXT in the output folder; see
// suite/tables/run_log.h). web_run_log() is that file, for the host to name.
int run_web(std::string_view procedure, const std::string& request);
std::string web_run_log();

// The file a web run imports, as the host names it for the run on the calling thread (as it
// names the run log): a plain name that the import looks up in its folder. Empty: none named.
void set_web_import_file(std::string name);
std::string web_import_file();

}  // namespace frame
