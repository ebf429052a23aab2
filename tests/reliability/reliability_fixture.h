#pragma once
// A company of many pending settlements for the tests of runs that are killed, run twice at
// once or fed hostile values; the Global posting as a child process runs it; and the check
// that every settlement ended posted once and whole, with its accounting balanced.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/run/run_context.h"
#include "support/db_fixture.h"
#include "support/fixture/settlements.h"

namespace reliability {

inline constexpr int kLines = 4;

// The child's exit codes: the posting completed, was refused, or failed.
inline constexpr int kCompleted = 0, kRefused = 1, kFailed = 2;

// Sets the run's globals, voucher type and log on the calling thread (the buffers and the
// globals are the thread's own) and runs KLLD:CONTABILIZALQE as the web process does.
run::Result post_global(const std::filesystem::path& dir);
// The same through the authorisation KLQD015 of the Global scope, which hands it to the
// posting (DACA:CONTABILIZA 'S').
run::Result authorise_global(const std::filesystem::path& dir);

class RunTest : public dbtest::DbTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The company: `employees` pending settlements of kLines lines.
  void build(int employees);
  // The environment of a child that posts (ReliabilityChild.Posts, or
  // ReliabilityAuthorisationChild.Authorises) on this database.
  std::vector<std::string> child_env() const;
  // The authorisation posts what it authorises, and its user ANA may run it.
  void authorisation_posts();
  static double number(const std::string& sql);
  // Every settlement posted, each once and whole: its accumulated lines, its journal and
  // its accounting lines as many as every other's, one retirement record per employee, and
  // the accounting of each settlement balanced. lines: the lines each settlement has, or
  // -1 when only the sameness of the settlements counts.
  void expect_posted_once_and_whole(int lines = kLines);

  fixture::Company company;
  std::filesystem::path dir_;
};

}  // namespace reliability
