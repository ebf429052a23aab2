#include "shared/voucher_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/full_folder.h"
#include "support/run_logs.h"

namespace {

namespace fs = std::filesystem;

struct Lines : run::Log {
  std::vector<std::string> lines;
  void line(std::string_view t) override { lines.emplace_back(t); }
};

class VoucherFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("klld-salida-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_ / "salida");
    shared::set_output_folder((base_ / "salida").string());
  }
  void TearDown() override { fs::remove_all(base_); }
  fs::path base_;
};

TEST_F(VoucherFileTest, NamesThatLeaveTheOutputFolderAreRefused) {
  fs::create_directory_symlink(base_, base_ / "salida" / "ENLACE");
  std::ofstream(base_ / "fuera.txt") << "no se toca\n";
  const char* refused[] = {"C:\\DATOS\\COMPROBANTE.TXT",
                           "/etc/passwd",
                           "..\\fuera.txt",
                           ".\\DATOS\\..\\..\\fuera.txt",
                           "\\\\servidor\\x",
                           "ENLACE\\fuera.txt",
                           "",
                           ".\\"};
  for (const char* ruta : refused) {
    const shared::VoucherName n = shared::voucher_file_for_run(ruta);
    EXPECT_FALSE(n.ok()) << ruta << " -> " << n.file;
    EXPECT_NE(n.error.find("comprobante"), std::string::npos) << n.error;
    Lines log;
    run::Context ctx("KLLD:DEVDEF", run::Mode::Web, log);
    shared::VoucherFile det;
    EXPECT_FALSE(det.recreate(ctx, ruta));
    EXPECT_EQ(log.lines, std::vector<std::string>{det.error()});
  }
  EXPECT_EQ(std::ifstream(base_ / "fuera.txt").get(), 'n') << "nothing outside is touched";
}

// Every run gets its own file under the output folder, made with its first line and then
// named in the run log; its lines are padded to 255 characters and on disk after a flush. A
// run that writes no line (a refused one) leaves no file.
TEST_F(VoucherFileTest, OneFilePerRun) {
  Lines log;
  run::Context ctx("KLLD:CONTABILIZALQE", run::Mode::Desktop, log);
  shared::VoucherFile first, second;
  ASSERT_TRUE(first.recreate(ctx, ".\\DATOS\\COMPROBANTE.TXT")) << first.error();
  ASSERT_TRUE(second.recreate(ctx, ".\\DATOS\\COMPROBANTE.TXT")) << second.error();
  EXPECT_NE(first.file(), second.file());
  const fs::path folder = base_ / "salida" / "DATOS";
  EXPECT_EQ(fs::path(first.file()).parent_path(), folder);
  EXPECT_EQ(fs::path(first.file()).filename().string().rfind("COMPROBANTE-", 0), 0u);
  EXPECT_EQ(fs::path(first.file()).extension(), ".TXT");
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(fs::exists(folder));

  ASSERT_TRUE(first.add("        SE GENERA COMPROBANTE NOM"));
  ASSERT_TRUE(first.add(std::string(300, 'x')));
  ASSERT_TRUE(first.flush());
  ASSERT_TRUE(second.flush());
  EXPECT_EQ(log.lines, std::vector<std::string>{" Archivo del comprobante " + first.file()});
  EXPECT_FALSE(fs::exists(second.file()));
  const std::vector<std::string> lines = testsupport::lines_of_file(first.file());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "        SE GENERA COMPROBANTE NOM" + std::string(222, ' '));
  EXPECT_EQ(lines[1], std::string(255, 'x'));

  // Writing is denied to others while the run holds its file.
  db::FileTable<DETRecord> other;
  other.name(first.file());
  EXPECT_FALSE(other.open_locked());
  EXPECT_EQ(other.error_code(), db::kAccessDenied);
}

// A line that does not reach the disk fails, and so does everything after it: the run
// cannot end as if its file were whole. The reason names the file.
TEST_F(VoucherFileTest, AFullDiskFailsTheLineAndTheRest) {
  dbtest::FullFolder full((base_ / "salida" / "LLENA").string());
  if (!full.ok()) GTEST_SKIP() << full.why();
  Lines log;
  run::Context ctx("KLLD:CONTABILIZALQE", run::Mode::Web, log);
  shared::VoucherFile det;
  ASSERT_TRUE(det.recreate(ctx, "LLENA\\COMPROBANTE.TXT")) << det.error();
  EXPECT_FALSE(det.add("        SE GENERA COMPROBANTE NOM"));
  EXPECT_EQ(det.error().rfind("No se pudo escribir en el archivo del comprobante " + det.file(), 0),
            0u)
      << det.error();
  EXPECT_FALSE(det.add(""));
  EXPECT_FALSE(det.flush());
}

}  // namespace
