/*
 * Checks the settings file class against real files in a temporary folder. Most tests call Fetch
 * and Update and then compare the bytes on disk, because what an update leaves alone matters as
 * much as what it changes. Others cover refused input, permissions, a change of the current folder
 * and updates from several threads.
 */
#include "platform/framework/ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct IniTest : testing::Test {
  // mkdtemp replaces the X characters in place, so it needs a writable string; every test gets a
  // folder of its own.
  IniTest() {
    std::string pattern = (fs::temp_directory_path() / "klld-ini-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    file = dir + "/KLLD.INI";
  }
  ~IniTest() override { fs::remove_all(dir); }

  // Binary mode keeps line ends as given. The temporary stream closes at the end of the statement,
  // so the text is on disk before the next call.
  void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  std::string read() const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  size_t files_in_dir() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
  }

  std::string dir, file;
};

}  // namespace

TEST_F(IniTest, MissingFileGivesDefaultsAndUpdateCreatesIt) {
  fw::INIClass ini(file);
  EXPECT_EQ(ini.Fetch("Preview", "Zoom", "100"), "100");
  EXPECT_FALSE(fs::exists(file)) << "reading creates nothing";

  ASSERT_TRUE(ini.Update("Preview", "Zoom", "75"));
  ASSERT_TRUE(ini.Update("Preview", "Titulo", "Liquidación Definitiva ñ"));
  EXPECT_EQ(ini.Fetch("preview", "ZOOM", "100"), "75");
  EXPECT_EQ(ini.Fetch("Preview", "Titulo"), "Liquidación Definitiva ñ");
  EXPECT_EQ(ini.Fetch("Preview", "Otro", "d"), "d");
  EXPECT_EQ(ini.Fetch("Otra", "Zoom", "d"), "d");
  EXPECT_EQ(read(), "[Preview]\nZoom=75\nTitulo=Liquidación Definitiva ñ\n");
  EXPECT_EQ(files_in_dir(), 1u) << "no temporary file left behind";
}

TEST_F(IniTest, UpdateKeepsTheRestOfTheFile) {
  write(
      "\xEF\xBB\xBF; settings\r\n"
      "[Preview]\r\n"
      "  Zoom = 100 \r\n"
      "; a=b is a comment\r\n"
      "\r\n"
      "[Export]\r\n"
      "Folder=/tmp/x=y\r\n");
  ::chmod(file.c_str(), 0640);
  fw::INIClass ini(file);
  EXPECT_EQ(ini.Fetch("Preview", "Zoom"), "100");
  EXPECT_EQ(ini.Fetch("Export", "Folder"), "/tmp/x=y");
  EXPECT_EQ(ini.Fetch("Preview", "; a"), "") << "comments hold no keys";

  ASSERT_TRUE(ini.Update("PREVIEW", "zoom", "80"));
  ASSERT_TRUE(ini.Update("Preview", "Pages", "2"));
  ASSERT_TRUE(ini.Update("Export", "Folder", ""));
  // The rewritten file has LF ends and no byte order mark, yet keeps comments, blank lines and the
  // old spelling Zoom. The new key Pages goes after the last filled line of its section, before
  // the blank one.
  EXPECT_EQ(read(),
            "; settings\n"
            "[Preview]\n"
            "Zoom=80\n"
            "; a=b is a comment\n"
            "Pages=2\n"
            "\n"
            "[Export]\n"
            "Folder=\n");
  EXPECT_EQ(ini.Fetch("Export", "Folder", "d"), "") << "a key set to blank is not missing";
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
}

TEST_F(IniTest, WindowsFileInLatin1IsReadAndWrittenBackInUtf8) {
  // The literal is split after \xED because a hex escape takes in the hex digits that follow, and
  // the letter a is one.
  write(
      "[Empresa]\nNombre=Compa\xF1\xED"
      "a\n");
  fw::INIClass ini(file);
  EXPECT_EQ(ini.Fetch("Empresa", "Nombre"), "Compañía");
  ASSERT_TRUE(ini.Update("Empresa", "Ciudad", "Bogotá"));
  EXPECT_EQ(read(), "[Empresa]\nNombre=Compañía\nCiudad=Bogotá\n");
}

TEST_F(IniTest, RefusesWhatWouldBreakTheFileAndChangesNothing) {
  write("[A]\nk=1\n");
  fw::INIClass ini(file);
  struct Case {
    const char *section, *key, *value;
  };
  // Written as given, these would read back as something else: the first value would open a
  // section B, and the key k=x would be cut at its equals sign.
  for (const Case& c :
       {Case{"A", "k", "1\n[B]\nx=2"}, Case{"A", "k\nx", "1"}, Case{"A", "k=x", "1"},
        Case{"A]x", "k", "1"}, Case{"A", "[B]", "1"}, Case{"A", ";k", "1"}, Case{"", "k", "1"},
        Case{"A", " ", "1"}, Case{"A\r", "k", "1"}}) {
    EXPECT_FALSE(ini.Update(c.section, c.key, c.value)) << c.section << "/" << c.key;
  }
  EXPECT_EQ(read(), "[A]\nk=1\n");

  ini.Kill();
  EXPECT_EQ(ini.Fetch("A", "k", "d"), "d");
  EXPECT_FALSE(ini.Update("A", "k", "2"));
}

TEST_F(IniTest, UnreadableFileIsNeverReplaced) {
  // Permission bits do not stop root, so the case cannot be set up.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  write("[A]\nk=1\n");
  ::chmod(file.c_str(), 0200);
  fw::INIClass ini(file);
  EXPECT_EQ(ini.Fetch("A", "k", "d"), "d");
  EXPECT_FALSE(ini.Update("A", "j", "2"));
  ::chmod(file.c_str(), 0600);
  EXPECT_EQ(read(), "[A]\nk=1\n");
}

TEST_F(IniTest, RelativeNameStaysOnItsFileAndTheCurrentFolderIsKept) {
  fs::path before = fs::current_path();
  fs::create_directory(dir + "/other");
  fs::current_path(dir);
  fw::INIClass ini("KLLD.INI");
  fs::current_path(dir + "/other");
  // The name was resolved when the object was made, so this must still write to the first folder.
  bool updated = ini.Update("A", "k", "1");
  fs::path during = fs::current_path();
  // The current folder is shared by the whole process, so it is put back before the checks and
  // before the folder is removed.
  fs::current_path(before);
  EXPECT_TRUE(updated);
  EXPECT_EQ(during, fs::path(dir + "/other"));
  EXPECT_EQ(ini.FileName(), file);
  EXPECT_EQ(read(), "[A]\nk=1\n");
  EXPECT_FALSE(fs::exists(dir + "/other/KLLD.INI"));
}

TEST_F(IniTest, ConcurrentUpdatesLoseNothing) {
  fw::INIClass ini(file);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The threads use different sections of one file, so reading and writing back without a lock
    // would drop another thread's key. The 100 fetches below would find the loss.
    threads.emplace_back([&ini, t] {
      for (int i = 0; i < 25; ++i) {
        ini.Update("T" + std::to_string(t), "k" + std::to_string(i), std::to_string(i));
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 25; ++i) {
      EXPECT_EQ(ini.Fetch("T" + std::to_string(t), "k" + std::to_string(i)), std::to_string(i));
    }
  }
}
