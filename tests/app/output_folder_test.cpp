// Without KLLD_OUTPUT a run writes its files into the user's data folder: $XDG_DATA_HOME/klld,
// else ~/.local/share/klld; never into the working folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(KlldOutputFolder, ARunWritesIntoTheUsersDataFolderByDefault) {
  // The process id keeps test processes running side by side apart, and leftovers under a reused
  // id are cleared first.
  const fs::path base = fs::path(testing::TempDir()) / ("klld_salida_" + std::to_string(getpid()));
  fs::remove_all(base);
  // Only the working folder is made here; "casa" and "datos" are left for the runs to create.
  fs::create_directories(base / "trabajo");
  struct Case {
    const char* xdg;  // XDG_DATA_HOME under base, or unset
    fs::path folder;
  };
  const Case cases[] = {{"", base / "casa" / ".local" / "share" / "klld"},
                        {"datos", base / "datos" / "klld"}};
  const auto klld = [&](const Case& c, const std::string& args) {
    // Inherited settings are dropped so that the caller's environment cannot choose the folder;
    // the cd fixes which working folder the last check looks in.
    std::string cmd = "cd '" + (base / "trabajo").string() +
                      "' && env -u KLLD_OUTPUT -u KLLD_RUNLOG -u XDG_DATA_HOME HOME='" +
                      (base / "casa").string() + "' ";
    if (*c.xdg) cmd += "XDG_DATA_HOME='" + (base / c.xdg).string() + "' ";
    cmd += "KLLD_DB='sqlite3://db=" + (base / "klld.db").string() + "' '" + KLLD_BINARY + "' " +
           args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // An exit code of 2 comes back from system() encoded as 512, hence the unpacking; a run ended
    // by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // One set-up serves both cases, since KLLD_DB names the same database file whatever the data
  // folder.
  ASSERT_EQ(klld(cases[0], "db init --demo"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    EXPECT_EQ(klld(c, "web NOSUCH ''"), 2);
    EXPECT_TRUE(fs::exists(c.folder / "RRU.TXT"));
  }
  EXPECT_FALSE(fs::exists(base / "trabajo" / "RRU.TXT"));
  fs::remove_all(base);
}

}  // namespace
