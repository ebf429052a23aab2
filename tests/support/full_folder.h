#pragma once
// A folder on a file system of one page that is already full: the first write into a file
// there fails (ENOSPC), as on a full disk. Mounting needs the right to mount; without it the
// folder is not made and why() says so (the test skips).
#include <string>

namespace dbtest {

class FullFolder {
 public:
  explicit FullFolder(std::string path);
  ~FullFolder();
  FullFolder(const FullFolder&) = delete;
  FullFolder& operator=(const FullFolder&) = delete;

  bool ok() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string why_;
  bool mounted_ = false;
};

}  // namespace dbtest
