// Reading the import file: line endings, byte-order mark, Ctrl-Z, Latin-1, long lines, a
// writer's lock; the days of the ddmmaaaa fields; the fixed positions.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "collective/import_file.h"
#include "platform/rt/date.h"

namespace {

using collective::field_date;
using collective::read_import_file;

// The name depends on the process id alone, so each call overwrites the same file and a path
// returned earlier then holds the newest bytes. Binary mode keeps the line endings exactly as the
// case spells them.
std::string file_with(const std::string& bytes) {
  const auto path = std::filesystem::path(testing::TempDir()) /
                    ("klld_import_file_" + std::to_string(::getpid()) + ".txt");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before its path is handed out.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

TEST(ImportFile, AnyLineEndingMarkAndEncodingReadsAsTheSameLines) {
  const std::vector<std::string> two = {"AAA", "BBB"};
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Some literals are split because a hex escape takes every hex digit after it: the A's after
  // \xBF or the a after \xF1 would become part of the escape. The tab and NUL case passes its
  // length, 6, since the NUL would otherwise end the string; both bytes are expected back as one
  // space each.
  const std::vector<Case> cases = {
      {"CR LF", "AAA\r\nBBB\r\n", two},
      {"LF", "AAA\nBBB\n", two},
      {"CR", "AAA\rBBB\r", two},
      {"no last ending", "AAA\r\nBBB", two},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "AAA\r\nBBB\r\n",
       two},
      {"Ctrl-Z", "AAA\r\nBBB\r\n\x1a", two},
      {"blank line kept", "AAA\r\n\r\nBBB", {"AAA", "", "BBB"}},
      {"Latin-1",
       "Pe\xF1"
       "a\r\n",
       {"Pe\xC3\xB1"
        "a"}},
      {"UTF-8",
       "Pe\xC3\xB1"
       "a\n",
       {"Pe\xC3\xB1"
        "a"}},
      {"tab and NUL", std::string("A\tB\0C\n", 6), {"A B C"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const collective::ImportFile f = read_import_file(file_with(c.bytes));
    EXPECT_EQ(f.error, "");
    EXPECT_EQ(f.lines, c.lines);
  }
  // A line of 5000 characters has to come back whole, as a single entry.
  const std::string long_line(5000, 'x');
  EXPECT_EQ(read_import_file(file_with(long_line + "\n")).lines,
            std::vector<std::string>{long_line});
}

TEST(ImportFile, AMissingOrLockedFileIsNotRead) {
  EXPECT_NE(read_import_file("/nonexistent/enc.txt").error, "");
  const std::string path = file_with("AAA\n");
  // A flock lock belongs to the open file description, so this descriptor conflicts with the
  // reader's own even inside one process. The read has to give up with an error: if it waited, the
  // test would hang, because the same thread holds the lock. Closing the descriptor releases it,
  // and the next read succeeds.
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const collective::ImportFile f = read_import_file(path);
  EXPECT_NE(f.error, "");
  EXPECT_TRUE(f.lines.empty());
  ::close(fd);
  EXPECT_EQ(read_import_file(path).lines, std::vector<std::string>{"AAA"});
  // Reading leaves the file as it was: it is never opened for writing.
  EXPECT_EQ(std::filesystem::file_size(path), 4u);
}

TEST(ImportFile, OnlyCalendarDaysAreDates) {
  struct Case {
    const char* field;
    std::optional<int> date;
  };
  // Zero means the field holds no date, given by blanks or all zeros; nullopt means the text is
  // not a date. 29022024 passes as a leap day and 29022026 does not.
  const std::vector<Case> cases = {
      {"        ", 0},
      {"15032026", rt::date(3, 15, 2026)},
      {"29022024", rt::date(2, 29, 2024)},
      {"29022026", std::nullopt},
      {"31042026", std::nullopt},
      {"15132026", std::nullopt},
      {"00032026", std::nullopt},
      {"15030000", std::nullopt},
      {"1503 026", std::nullopt},
      {"15-03-26", std::nullopt},
      {"00000000", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(field_date(c.field), c.date);
  }
}

TEST(ImportFile, FieldsStandAtTheirPositionsAndShortLinesArePadded) {
  const collective::ImportLine l = collective::cut_line("E1                  15032026");
  EXPECT_EQ(l.EMPLEADO, "E1                  ");
  EXPECT_EQ(l.F_RETIRO, "15032026");
  EXPECT_EQ(l.F_LIQ, "        ");
  EXPECT_EQ(l.OBSERVACION.size(), 255u);
  // 95 is the sum of the widths before this field: 20+8+8+2+8+8+8+16+8+1+8. The observation then
  // starts at 103.
  const collective::ImportLine n = collective::cut_line(std::string(95, ' ') + "01022026Nota");
  EXPECT_EQ(n.FCH_RETAUTO_DATE, "01022026");
  EXPECT_EQ(n.OBSERVACION.substr(0, 5), "Nota ");
}

}  // namespace
