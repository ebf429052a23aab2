#pragma once
// The run log of one long run, on the calling thread's RRU.
//
// Desktop: every run writes a file of its own (run_log_file_for_run()), readable by its owner
// only, so that runs on other threads or in other processes never empty or mix into it; its
// name is the last header line. At the end the log is shown in the display's text window (the
// file opener where the display has none), or emptied again when nothing came after the header.
// Web: the log is the file the host named (the thread's RRU name); lines are added after what it
// holds, nothing is emptied or shown.
//
// A line longer than 1,500 characters goes on over the next lines, so that nothing of a long
// statement is lost; a line break inside a text becomes a blank.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/rt/date.h"
#include "platform/run/run_context.h"

namespace shared {

inline constexpr size_t kRunLogLineChars = 1500;
// The caption of the window that shows a run's log.
inline constexpr const char* kRunLogTitle = "Registro del proceso";

class RunLog : public run::Log {
 public:
  explicit RunLog(run::Mode mode);
  ~RunLog() override;  // closes the log and gives the thread's RRU its earlier name back
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  const std::string& file() const { return file_; }

  // Desktop: closes, removes, creates and opens the run's file. Web: nothing.
  void empty();
  // The process's header lines, then (desktop) the line naming the file; then the mark.
  void header(std::initializer_list<std::string_view> lines);
  void line(std::string_view text) override;

  long long mark() const { return mark_; }
  void set_mark() { mark_ = size(); }
  long long size();  // bytes in the file; -1 when there is none
  bool written() { return size() != mark_; }

  // End of a desktop run: emptied when nothing came after the header; otherwise
  // GLO:ARCHIVORRU := the file, the table is closed, the file shown and the table opened
  // again. A missing file shows nothing. Web: nothing.
  void end();

 private:
  bool web_;
  std::string file_;
  std::string previous_name_;
  long long mark_ = 0;
};

// The file of a new desktop run: next to the process's run-log file (suite run_log_file()),
// its stem followed by the process id and a number no other run of the process has.
std::string run_log_file_for_run();

// "d6." of a day (day.month.year), as the header lines write it.
std::string log_date(rt::Date d);
// "        El Usuario " & user & " De la Empresa " & trimmed company (blanks: 8 or 9).
std::string user_line(std::string_view user, std::string_view company, int blanks = 8);

// How the end of a desktop run opens the log where the display shows no text window. The
// module binds O_ABRIRARCHIVO at start-up; until then the platform's file opener is used
// without a message.
void set_run_log_opener(std::function<void(const std::string& file)> opener);

}  // namespace shared
