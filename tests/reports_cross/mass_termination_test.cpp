// The mass termination: a settlement document for every settlement of one retirement date
// range, 25 lines each, into page images. Past page 999 the images keep their numbering
// without a gap and the index names every one. CI runs a size that passes 1,000 pages;
// KLLD_MASS_FULL=1 runs the full 5,000 settlements.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "documents/report_testing.h"
#include "documents/settlement_document_run.h"
#include "report_frame_fixture.h"
#include "shared/module_globals.h"
#include "support/fixture/settlements.h"

namespace {

namespace fs = std::filesystem;

long peak_kib() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_maxrss;
}

std::vector<std::string> index_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class MassTermination : public documents::ReportFrameTest {};

TEST_F(MassTermination, EveryPageHasItsImageAndTheIndexNamesThemAll) {
  if (IsSkipped()) return;
  const char* full = std::getenv("KLLD_MASS_FULL");
  const int settlements = full && std::string(full) == "1" ? 5000 : 520;  // two pages each
  // Some 32 KB an image: a machine without the room would fail on a page, not on the report.
  const std::uintmax_t room = std::uintmax_t{2} * settlements * 48 * 1024;
  if (fs::space(folder).available < room)
    GTEST_SKIP() << "sin espacio en " << folder << " para las " << 2 * settlements
                 << " imágenes de página";
  const fixture::Size size{.employees = settlements, .lines = 25};
  const fixture::Company company = fixture::build(size);
  ASSERT_EQ(company.settlements, settlements);
  ASSERT_TRUE(fixture::grant_right("ANA", "wnld:Lqd645r"));
  GLO.FCH = "R";
  GLO.F_D = rt::date(size.month, 1, size.year);
  GLO.F_H = rt::date(size.month + 1, 1, size.year) - 1;
  GLO.CODESTADO = size.state;
  GLO.QCL.free();

  documents::testing::expect_windows(script);
  const documents::testing::Capture got = documents::testing::run(
      documents::kLqd645r, documents::lqd645r_work, {.destination = "MetaFile"}, script);
  ASSERT_TRUE(got.result.ok()) << testing::PrintToString(got.result.reasons);
  const size_t pages = got.pages.size();
  ASSERT_GT(pages, 1000u);
  const std::vector<std::string> index = index_lines(got.tmpfile + ".wsy");
  ASSERT_EQ(index.size(), pages + 1);
  for (size_t k = 1; k <= pages; ++k) {
    char number[16];
    std::snprintf(number, sizeof number, "%04zu", k);
    const std::string file = got.tmpfile + number + ".png";
    ASSERT_EQ(index[k], file + "\r");
    ASSERT_TRUE(fs::exists(file)) << file;
  }
  EXPECT_FALSE(fs::exists(got.tmpfile + std::to_string(pages + 1) + ".png"));
  // The form's page number has four places; page 10,000 of the full run grows past them.
  EXPECT_NE(got.pages[999].find("Pagina 1000"), std::string::npos);
  if (pages >= 10000) EXPECT_NE(got.pages[9999].find("Pagina 10000"), std::string::npos);
  std::uintmax_t bytes = 0;
  for (size_t k = 1; k < index.size(); ++k)
    bytes += fs::file_size(index[k].substr(0, index[k].size() - 1));
  // For the reader of the log: not a check, the machine decides it.
  std::printf("mass termination: %d settlements, %zu pages, %ju bytes of images, peak %ld KiB\n",
              settlements, pages, bytes, peak_kib());
}

}  // namespace
