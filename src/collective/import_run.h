#pragma once
// The run of KllD:WinImpLQE: settlement headers from the lines of an import file. The run
// reads and checks the whole file before it changes anything; the deletion of an earlier
// import of the same file (found by its tag) and the new headers then commit together in one
// transaction, so that a failure half-way leaves the earlier import as it was and no new
// header. Line faults (an unknown employee, a day that does not exist, a duplicate line) are
// errors of their line only: the line is not written and the log says why.
#include <functional>
#include <string>

#include "platform/rt/date.h"
#include "shared/run.h"

namespace collective {

inline constexpr const char* kImportProcedure = "KllD:WinImpLQE";

// The user variables of the import, as the run reads them when it starts.
struct ImportSettings {
  bool trace = false;     // KllD:WinImpLQE, a number: non-zero writes the trace lines
  std::string same_date;  // Lqe:ValidaOtraLQ, 'R' whenever the observation is taken
  std::string other;      // Lqe:ValidaOtraLQ_O
  std::string observ;     // KllD:WinImpLQEoBserv
  bool takes_observation() const;
};
ImportSettings read_import_settings();

// The tag the headers of one import carry in LQE:OBSERVACION: the import date (dd.mm.yyyy)
// and the file name as entered, cut to 255 characters.
std::string import_tag(rt::Date date, std::string_view file);

struct ImportRun {
  rt::Date date = 0;  // the import date
  std::string file;   // as entered (desktop) or as the folder gives it (web)
  ImportSettings settings;
  // Desktop: the window's turn to show the status line and the progress bar.
  std::function<void()> refresh;
};

// Writes the log's header lines, imports, and ends the log (shown on the desktop). The run's
// result tells completed, refused (nothing changed) and failed (nothing changed either).
void run_import(shared::Run& m, const ImportRun& r);

}  // namespace collective
