#pragma once
// A reversal run for tests of its steps: the module run in web mode on a log file of the
// test's own, the voucher file, the run's steps (those of the running build unless a test
// sets a factory) and the run state, with the run-log lines read back.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "reversal/undo_steps.h"
#include "shared/run.h"
#include "shared/voucher_file.h"
#include "suite/globals.h"
#include "suite/tables/run_log.h"
#include "support/run_logs.h"

namespace reversaltest {

inline std::string log_file() {
  return (std::filesystem::temp_directory_path() /
          ("klld-reversal-" + std::to_string(::getpid()) + ".txt"))
      .string();
}

struct Harness {
  Harness() {
    std::filesystem::remove(log_file());
    RRU.name(log_file());
    module = std::make_unique<shared::Run>(reversal::kProcess, run::Mode::Web);
    steps = reversal::make_steps();
    run = std::make_unique<reversal::Run>(*module, det, *steps);
  }
  ~Harness() {
    run.reset();
    module.reset();
    std::filesystem::remove(log_file());
  }
  std::vector<std::string> lines() const { return testsupport::lines_of_file(log_file()); }
  bool has_line(const std::string& part) const { return testsupport::has_line(lines(), part); }
  std::string all() const {
    std::string s;
    for (const auto& l : lines()) s += l + "\n";
    return s;
  }

  std::unique_ptr<shared::Run> module;
  shared::VoucherFile det;
  std::unique_ptr<reversal::UndoSteps> steps;
  std::unique_ptr<reversal::Run> run;
};

}  // namespace reversaltest
