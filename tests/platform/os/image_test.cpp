/*
 * Checks how an image name is joined to its folder and how a lookup reports each outcome. The
 * first test works on strings alone; the second uses real files, so each status comes from an
 * actual state on disk.
 */
#include "platform/os/image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "temp_dir.h"

TEST(SafeJoin, OnlyPlainNamesInsideTheFolder) {
  EXPECT_EQ(os::safe_join("/fotos", "e1.jpg").value_or("?"), "/fotos/e1.jpg");
  EXPECT_EQ(os::safe_join("/fotos/", "e1.jpg").value_or("?"), "/fotos/e1.jpg");
  // Two dots inside a name are allowed; it is the name ".." and paths through it that are refused.
  EXPECT_EQ(os::safe_join("/fotos", "a..b.jpg").value_or("?"), "/fotos/a..b.jpg");
  for (const char* bad : {"", ".", "..", "../e1.jpg", "/etc/passwd", "sub/e1.jpg",
                          "C:\\fotos\\e1.jpg", "..\\x", "e1\n.jpg"}) {
    EXPECT_FALSE(os::safe_join("/fotos", bad)) << bad;
  }
  EXPECT_FALSE(os::safe_join("", "e1.jpg")) << "no folder configured";
}

TEST(FindImage, ChecksTheFileInTheFolder) {
  TempDir dir;
  std::ofstream(dir.file("e1.jpg")) << "x";
  std::filesystem::create_directory(dir.file("sub.jpg"));
  // This file really exists, so the BadName expected below shows that the name itself was refused,
  // not that the file was missing.
  std::ofstream(dir.path() + "/../klld-outside.jpg") << "x";

  // Trailing blanks are dropped from the name, and a name of blanks alone counts as no name.
  auto ok = os::find_image(dir.path(), "e1.jpg   ");
  EXPECT_EQ(ok.status, os::ImageStatus::Ok);
  EXPECT_EQ(ok.path, dir.file("e1.jpg"));
  EXPECT_TRUE(ok.message.empty());

  EXPECT_EQ(os::find_image(dir.path(), "  ").status, os::ImageStatus::NoName);
  EXPECT_EQ(os::find_image(dir.path(), "nada.jpg").status, os::ImageStatus::Missing);
  EXPECT_EQ(os::find_image(dir.path(), "sub.jpg").status, os::ImageStatus::NotAFile);
  auto outside = os::find_image(dir.path(), "../klld-outside.jpg");
  EXPECT_EQ(outside.status, os::ImageStatus::BadName);
  EXPECT_TRUE(outside.path.empty());
  EXPECT_FALSE(outside.message.empty());
  std::filesystem::remove(dir.path() + "/../klld-outside.jpg");

  if (::geteuid() != 0) {  // root reads everything
    ::chmod(dir.file("e1.jpg").c_str(), 0);
    EXPECT_EQ(os::find_image(dir.path(), "e1.jpg").status, os::ImageStatus::Unreadable);
  }
}
