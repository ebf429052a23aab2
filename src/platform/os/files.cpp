/*
 * Wraps stat, access, unlink and mkstemps so that failure comes back as false, -1 or an empty
 * path.
 */
#include "platform/os/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace os {

bool exists(const std::string& path) {
  struct stat st;
  // A folder counts as existing too, while a link whose target is gone does not.
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool is_readable_file(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return ::access(path.c_str(), R_OK) == 0;
}

bool remove(const std::string& path) {
  if (path.empty()) return false;
  if (::unlink(path.c_str()) == 0) return true;
  return errno == ENOENT;
}

std::int64_t size(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::string temp_file(const std::string& folder, std::string_view prefix, std::string_view suffix) {
  std::string name = folder.empty() ? std::string(".") : folder;
  if (name.back() != '/') name += '/';
  name.append(prefix);
  name += "XXXXXX";
  name.append(suffix);
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  // The suffix length tells mkstemps where the X's end: for "./tmpXXXXXX.pdf" it is 4. The call
  // rewrites the X's in place, hence the writable, zero-terminated copy.
  int fd = ::mkstemps(buf.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return {};
  ::close(fd);
  return std::string(buf.data());
}

}  // namespace os
