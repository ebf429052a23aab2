#include "support/full_folder.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace dbtest {

FullFolder::FullFolder(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  std::filesystem::create_directories(path_, ec);
  if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4k,mode=0700") != 0) {
    why_ = "no se pudo montar un tmpfs en " + path_ + ": " + std::strerror(errno);
    return;
  }
  mounted_ = true;
  // Fill it to the last byte.
  std::ofstream fill(std::filesystem::path(path_) / "relleno", std::ios::binary);
  const std::string page(4096, 'x');
  for (int i = 0; i < 4 && fill.write(page.data(), page.size()); ++i) fill.flush();
}

FullFolder::~FullFolder() {
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

}  // namespace dbtest
