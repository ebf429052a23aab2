#pragma once
// A company of a few pending settlements, the posting run's outputs kept in memory, and
// steps that record their order and can fail (or end the process) at a chosen one.
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rt/date.h"
#include "platform/run/run_context.h"
#include "posting/posting.h"
#include "shared/voucher_file.h"
#include "support/db_fixture.h"
#include "support/fixture/settlements.h"
#include "support/statements.h"
#include "support/user_settings.h"

namespace postingtest {

using testsupport::count;
using testsupport::exec;
using testsupport::variable;

// The run's log kept in memory, and the context of a run in the mode web_mode says: made
// when first taken (a Run built on it), anew by PostingTest::post for each run. Desktop
// boxes are kept as their log lines ("text caption") while PostingTest::post runs.
class RecordingOutput : public run::Log {
 public:
  void line(std::string_view t) override { lines.emplace_back(t); }
  operator run::Context&() { return context(); }
  run::Context& context();
  run::Context& fresh();  // a new context, in the mode web_mode says now
  // The result of the context's run into refusals and failures.
  void keep_result();
  bool has_line(std::string_view part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::string all() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
  bool web_mode = true;
  std::vector<std::string> lines, boxes, refusals, failures;

 private:
  std::unique_ptr<run::Context> ctx_;
};

// The run's voucher text file (under the test's output folder).
using MemoryVoucherText = shared::VoucherFile;

// Each step appends "name:employee" to calls; the step named in fail_at fails (after
// writing an accounting line, so that a rollback shows), the one in kill_at ends the
// process, the one in bad_sql_at sends a failing statement. The voucher step leaves a voucher
// number "V" & the settlement number.
class RecordingSteps : public posting::Steps {
 public:
  bool start(posting::Run& r) override;
  void begin_settlement(posting::Run& r) override { step(r, "begin"); }
  bool verify_month_novelties(posting::Run& r) override { return step(r, "novelties_month"); }
  bool clear_previous(posting::Run& r) override { return step(r, "clear_previous"); }
  bool accumulate_line(posting::Run& r) override { return step(r, "accumulate"); }
  bool transfer_novelties(posting::Run& r) override { return step(r, "transfer"); }
  bool loan_or_savings(posting::Run& r) override { return step(r, "loan"); }
  bool allowance(posting::Run& r) override { return step(r, "allowance"); }
  bool historics(posting::Run& r) override { return step(r, "historics"); }
  bool line_accounting(posting::Run& r) override;
  bool severance(posting::Run& r) override { return step(r, "severance"); }
  bool voucher(posting::Run& r) override;
  bool financial(posting::Run& r) override {
    seen.push_back(r.doc.DIVISION + " " + r.voucher_type + " " + r.book);
    return step(r, "financial");
  }
  bool retirement(posting::Run& r, double net) override;
  bool retire_employee(posting::Run& r) override;

  std::vector<std::string> calls;
  std::string fail_at, kill_at, fail_employee;
  std::vector<std::string> missing_definitions;  // concepts the accounting step lists
  std::vector<posting::QceEntry> qce;
  std::vector<std::string> seen;  // division, voucher type and book at the financial step
  double last_net = 0;
  bool make_voucher = true;
  // The employee's retirement: made (on the settlement's date moved by retire_shift days) or not.
  bool retire = true;
  int retire_shift = 0;
  // The step that sends a statement that fails, and goes on as if nothing happened.
  std::string bad_sql_at;

 private:
  bool step(posting::Run& r, const std::string& name);
};

class PostingTest : public dbtest::DbTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the posting over the scope, with the recording steps or the given ones.
  bool post(const std::string& scope, const std::string& aplaza = "0");
  bool post_with(posting::Steps& s, const std::string& scope, const std::string& aplaza = "0");
  // The voucher files the runs made, and the lines of the last one.
  std::vector<std::string> voucher_files() const;
  std::vector<std::string> voucher_lines() const;
  // Particular: the settlement number cns in the LQE buffer.
  bool post_one(int cns);
  std::string state(int cns);

  fixture::Company company;
  std::filesystem::path dir_;
  RecordingOutput out;
  RecordingSteps steps;
};

}  // namespace postingtest
