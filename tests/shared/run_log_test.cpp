/*
 * Checks where a run's log lines go and what the user is shown when the run ends. A Desktop run
 * writes a file of its own beside the suite's log and shows it if anything follows the header,
 * while a Web run appends to the suite's log and shows nothing. The tests share one order of
 * calls: construct the log, optionally empty it, write the header, add lines, then end it. File
 * names are kept outside the log's scope so that the files can be read once it is gone.
 */
#include "shared/run_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "shared/module_globals.h"
#include "shared/run.h"
#include "suite/tables/run_log.h"
#include "support/run_logs.h"
#include "support/script_opener.h"

namespace {

using testsupport::lines_of_file;

class RunLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // directory.
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("klld_runlog_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    suite::set_run_log_file((dir_ / "RRU.TXT").string());
    // The suite's path and the name held by RRU are set alike, so the first test can tell whether
    // a run puts the name back.
    RRU.name(suite::run_log_file());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  // Declared before opener, which is built on it and is therefore destroyed first.
  ui::ScriptDisplay script;
  testsupport::ScriptOpener opener{script};
};

TEST_F(RunLogTest, DesktopRunWithNothingAfterTheHeaderEndsEmptyAndOpensNothing) {
  std::string file;
  {
    ui::ScopedDisplay on(script);
    shared::RunLog log(run::Mode::Desktop);
    file = log.file();
    log.empty();
    log.header({"Para el Proceso KLQD015 " + shared::log_date(rt::date(3, 5, 2024)),
                shared::user_line("ADMIN", "CIA01  ")});
    // rt::date takes the month first, so (3, 5, 2024) prints as 05.03.2024. The company's trailing
    // blanks are gone from the second line.
    EXPECT_EQ(lines_of_file(file)[0], "Para el Proceso KLQD015 05.03.2024");
    EXPECT_EQ(lines_of_file(file)[1], "        El Usuario ADMIN De la Empresa CIA01");
    // The header does not count as written, which is why end() leaves the file empty.
    EXPECT_FALSE(log.written());
    log.end();
  }
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  EXPECT_TRUE(script.files_opened().empty());
  EXPECT_TRUE(script.texts_shown().empty());
  EXPECT_EQ(RRU.name(), suite::run_log_file()) << "the thread's log gets its name back";
}

// A long statement goes on over several lines; the log is shown whole in the display's text
// window, and its file belongs to this run alone, readable by its owner only.
TEST_F(RunLogTest, DesktopRunShowsItsOwnLog) {
  std::string file;
  {
    ui::ScopedDisplay on(script);
    shared::RunLog log(run::Mode::Desktop);
    file = log.file();
    log.header({"Para el Proceso X"});
    // The mark equals the file's size right after the header, so the header has already reached
    // the disk by then.
    EXPECT_EQ(log.mark(), static_cast<long long>(std::filesystem::file_size(file)));
    // Pieces are cut at 1500 characters and the newline becomes a blank: 3000 letters give two
    // lines and the rest a third, which with the two header lines makes five.
    log.line(std::string(1500, 'a') + std::string(1500, 'b') + "cola\nfinal");
    log.end();
  }
  EXPECT_NE(file, suite::run_log_file());
  EXPECT_EQ(std::filesystem::path(file).parent_path(), dir_);
  const auto lines = lines_of_file(file);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "        Registro del proceso " + file);
  EXPECT_EQ(lines[2], std::string(1500, 'a'));
  EXPECT_EQ(lines[3], std::string(1500, 'b'));
  EXPECT_EQ(lines[4], "cola final");
  EXPECT_TRUE(script.files_opened().empty());
  const auto shown = script.texts_shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, shared::kRunLogTitle);
  EXPECT_EQ(shown[0].file, file);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(shown[0].text, std::string(std::istreambuf_iterator<char>(in), {}));
  EXPECT_EQ(GLO.ARCHIVORRU.text(), file);
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// empty() must not touch earlier runs' lines here, and the header gets no line naming the file, so
// three lines remain.
TEST_F(RunLogTest, WebRunAddsToTheHostsLogAndShowsNothing) {
  { std::ofstream(suite::run_log_file()) << "linea de una corrida anterior\n"; }
  {
    shared::RunLog log(run::Mode::Web);
    EXPECT_EQ(log.file(), suite::run_log_file());
    log.empty();
    log.header({"Para el Proceso KLQD015"});
    log.line("Liquidación debe aplazarse primero, Revise");
    log.end();
  }
  EXPECT_EQ(lines_of_file(suite::run_log_file()),
            (std::vector<std::string>{"linea de una corrida anterior", "Para el Proceso KLQD015",
                                      "Liquidación debe aplazarse primero, Revise"}));
  EXPECT_TRUE(script.files_opened().empty());
}

// Two runs at once on two threads: each empties and shows only its own log (with the file
// opener: these threads have no display with a text window).
TEST_F(RunLogTest, RunsOnTwoThreadsKeepTheirOwnLogs) {
  std::string first, second;
  std::thread a([&] {
    shared::RunLog log(run::Mode::Desktop);
    first = log.file();
    log.header({"A"});
    log.line("linea de A");
    // Run B starts and finishes between A's two lines, and the join makes that order certain. With
    // a shared file, B's empty() would wipe A's first line; instead A keeps four, two of header
    // and two of its own.
    std::thread b([&] {
      shared::RunLog other(run::Mode::Desktop);
      second = other.file();
      other.empty();
      other.header({"B"});
      other.end();
    });
    b.join();
    log.line("otra de A");
    log.end();
  });
  a.join();
  EXPECT_NE(first, second);
  EXPECT_EQ(lines_of_file(first).size(), 4u);
  EXPECT_EQ(std::filesystem::file_size(second), 0u);
  EXPECT_EQ(script.files_opened(), std::vector<std::string>{first});
}

}  // namespace
