#pragma once
// The run log RRU: a text file of lines of up to 1,500 characters, used as a table.
//
// Each thread has its own RRU; the file behind it is its name property, which starts as the
// process's run-log file: the setting KLLD_RUNLOG when it is set, otherwise "RRU.TXT" in the
// output folder (suite/output_folder.h), made absolute when first asked for. A thread may name its
// RRU otherwise (web mode names the log the host reads).
#include <string>

#include "platform/db/file_table.h"

KLLD_RECORD_BEGIN(RRU)
KLLD_CSTRING(RECORD, 1501)
KLLD_RECORD_END(RRU)

namespace suite {

std::string run_log_file();
// Replaces the process's run-log file for the RRU of threads that have not used theirs yet.
void set_run_log_file(std::string path);

class RunLogTable : public db::FileTable<RRURecord> {
 public:
  RunLogTable() { name(run_log_file()); }
};

}  // namespace suite

extern thread_local suite::RunLogTable RRU;
