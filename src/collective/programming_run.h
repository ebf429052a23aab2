#pragma once
// The three runs of the processing window over a programming list: the settlement headers of
// the marked rows or of every row created or refreshed, or the listed headers withdrawn.
#include <functional>

#include "collective/programming_list.h"

namespace collective {

enum class RunKind { Marked, All, Withdrawal };
// The agreement variant refreshes a header without its employee, dates of retirement and
// entry and re-settlement indicator, and sorts the list by name alone.
enum class Variant { Programming, Agreement };

struct RunCounts {
  int headers = 0;  // rows whose header step ran
  int failed = 0;   // rows whose header could not be written (logged, rolled back)
};

// Called before each row, with its position and the number of rows.
using RunProgress = std::function<void(int position, int rows, const QlqeEntry& row)>;

// The run: the log emptied and headed, each row in queue order (one transaction per row that
// writes), the list sorted again, the log shown when something came after its header. The
// window's procedure name heads the log.
RunCounts run_programming(ProgrammingList& list, RunKind kind, Variant variant,
                          const RunProgress& progress = {});

// The headers a withdrawal would delete: listed rows with a header that is not authorised.
int withdrawable(const ProgrammingList& list);

}  // namespace collective
