#pragma once
// A printer for tests: while it lives, the printer's jobs are recorded instead of being handed
// to the print command, with the arguments the command would have got. The command's answer
// is 0 (taken) unless answer() says otherwise (127: not installed).
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "platform/report/printer.h"

namespace report {

class RecordingPrinter {
 public:
  struct Job {
    PrintJob job;
    std::vector<std::string> arguments;
    long long pdf_bytes = -1;  // the size of the PDF when the command got it
  };

  explicit RecordingPrinter(Printer& p = printer()) : printer_(p) {
    printer_.set_sender([this](const PrintJob& job, const std::vector<std::string>& args) {
      std::lock_guard lock(mu_);
      jobs_.push_back({job, args, static_cast<long long>(os::size(job.file))});
      return status_;
    });
  }
  ~RecordingPrinter() { printer_.set_sender(nullptr); }
  RecordingPrinter(const RecordingPrinter&) = delete;
  RecordingPrinter& operator=(const RecordingPrinter&) = delete;

  void answer(int status) {
    std::lock_guard lock(mu_);
    status_ = status;
  }
  std::vector<Job> jobs() const {
    std::lock_guard lock(mu_);
    return jobs_;
  }

 private:
  Printer& printer_;
  mutable std::mutex mu_;
  std::vector<Job> jobs_;
  int status_ = 0;
};

}  // namespace report
