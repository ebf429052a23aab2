/*
 * Checks the file helpers against real files in a temporary folder, including what they answer for
 * absent files and for folders.
 */
#include "platform/os/files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_dir.h"

TEST(Files, ExistsSizeRemove) {
  TempDir dir;
  std::string f = dir.file("a.txt");
  EXPECT_FALSE(os::exists(f));
  EXPECT_EQ(os::size(f), -1);
  EXPECT_TRUE(os::remove(f)) << "an absent file is already gone";

  // The unnamed stream closes at the end of this statement, so the five bytes are written before
  // the size is read.
  std::ofstream(f) << "12345";
  EXPECT_TRUE(os::exists(f));
  EXPECT_TRUE(os::is_readable_file(f));
  EXPECT_EQ(os::size(f), 5);
  EXPECT_TRUE(os::remove(f));
  EXPECT_FALSE(os::exists(f));

  EXPECT_FALSE(os::is_readable_file(dir.path()));
  EXPECT_FALSE(os::remove(dir.path())) << "a folder is not removed as a file";
  EXPECT_FALSE(os::exists(""));
}

TEST(Files, TempFileIsNewAndUnique) {
  TempDir dir;
  std::string a = os::temp_file(dir.path(), "rru", ".txt");
  std::string b = os::temp_file(dir.path(), "rru", ".txt");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind(dir.path() + "/rru", 0), 0u);
  EXPECT_EQ(a.substr(a.size() - 4), ".txt");
  // Size 0 rather than -1 shows that the file was created, not just named.
  EXPECT_EQ(os::size(a), 0);
  EXPECT_TRUE(os::temp_file(dir.file("no-such-folder")).empty());
}
