/*
 * Checks opening a file with an external program, first through a fake opener and then through
 * real programs. The opener and its program name are global settings, so the fixture puts them
 * back after each test. The real runs cover exit statuses, programs that cannot be found and the
 * exact arguments passed.
 */
#include "platform/os/open_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "temp_dir.h"

namespace {

struct OpenFileTest : testing::Test {
  // The fake opener captures a test's locals by reference, so leaving it installed would let a
  // later test call into variables that no longer exist.
  void TearDown() override {
    os::set_opener({});
    os::set_opener_program("xdg-open");
  }
  TempDir dir;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST_F(OpenFileTest, FakeOpenerGetsTheFileAndItsAnswerIsMapped) {
  std::string f = dir.file("log.txt");
  std::ofstream(f) << "x";
  std::vector<std::string> calls;
  // Captured by reference, so the loop below changes what the fake returns without installing it
  // again.
  int answer = 0;
  os::set_opener([&](const std::string& file) {
    calls.push_back(file);
    return answer;
  });

  struct Case {
    int status;
    os::OpenResult result;
    const char* message;
  };
  // Statuses 3 and 127 both mean the opener is missing, 127 being the shell's usual answer for a
  // command not found. Other nonzero values, even -1, fall under a failed opener, except 2 for a
  // missing file.
  for (const Case& c :
       {Case{0, os::OpenResult::Started, ""},
        Case{2, os::OpenResult::FileMissing, "File not found"},
        Case{3, os::OpenResult::OpenerMissing, "No program to open files is installed"},
        Case{127, os::OpenResult::OpenerMissing, "No program to open files is installed"},
        Case{4, os::OpenResult::OpenerFailed, "No program associated with this file"},
        Case{-1, os::OpenResult::OpenerFailed, "No program associated with this file"}}) {
    answer = c.status;
    os::OpenOutcome out = os::open_file(f);
    EXPECT_EQ(out.result, c.result) << c.status;
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(out.message, c.message) << c.status;
    EXPECT_EQ(out.ok(), c.status == 0);
  }
  // One call for each of the six cases, each with the path unchanged.
  EXPECT_EQ(calls, std::vector<std::string>(6, f));

  os::OpenOutcome missing = os::open_file(dir.file("nada.txt"));
  EXPECT_EQ(missing.result, os::OpenResult::FileMissing);
  EXPECT_EQ(missing.message, "File not found");
  EXPECT_EQ(calls.size(), 6u) << "a missing file never reaches the opener";
}

TEST_F(OpenFileTest, RealProgramsAndTheirExitStatus) {
  std::string f = dir.file("log.txt");
  std::ofstream(f) << "x";
  os::set_opener_program("/bin/true");
  EXPECT_EQ(os::open_file(f).result, os::OpenResult::Started);
  // The program runs but exits nonzero, which must be told apart from one that could not be
  // started.
  os::set_opener_program("false");  // found on PATH
  EXPECT_EQ(os::open_file(f).result, os::OpenResult::OpenerFailed);
  os::set_opener_program(dir.file("no-such-opener"));
  EXPECT_EQ(os::open_file(f).result, os::OpenResult::OpenerMissing);
  os::set_opener_program("klld-no-such-opener-on-path");
  EXPECT_EQ(os::open_file(f).result, os::OpenResult::OpenerMissing);
}

TEST_F(OpenFileTest, FileNameIsOneArgumentNeverAShellString) {
  // The opener writes how many arguments it got and the first one.
  std::string opener = dir.file("opener.sh");
  std::string out = dir.file("out");
  // The stream is a temporary, so the script is written and closed before it is made executable
  // and run.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out << "'\n";
  ::chmod(opener.c_str(), 0755);
  os::set_opener_program(opener);

  // A shell would split this name at the blanks and run the touch commands in it. Passed as one
  // argument it arrives whole, so the script reports a count of 1 followed by the full path, and
  // neither marker file appears.
  std::string hostile = dir.file("a b; touch PWNED $(touch PWNED2) `x`.txt");
  std::ofstream(hostile) << "x";
  ASSERT_EQ(os::open_file(hostile).result, os::OpenResult::Started);
  EXPECT_EQ(slurp(out), "1|" + hostile);
  EXPECT_FALSE(std::filesystem::exists(dir.file("PWNED")));
  EXPECT_FALSE(std::filesystem::exists("PWNED2"));

  // A relative name that looks like an option is passed as a path.
  EXPECT_EQ(os::run_opener(opener, "-h"), 0);
  EXPECT_EQ(slurp(out), "1|./-h");
}
