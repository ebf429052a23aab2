#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Each test binary writes its run output (reports, run logs) into a folder of its own, so
  // binaries running side by side never share a file and nothing lands in the user's folder.
  std::string own;
  if (!getenv("KLLD_OUTPUT")) {
    std::string pattern = (std::filesystem::temp_directory_path() / "klld-out-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      own = pattern;
      setenv("KLLD_OUTPUT", own.c_str(), 1);
    }
  }
  const int rc = RUN_ALL_TESTS();
  std::error_code ec;
  if (!own.empty()) std::filesystem::remove_all(own, ec);
  return rc;
}
