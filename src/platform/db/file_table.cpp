/*
 * Treats a text file as a table with one record per line, made of the buffer's text fields in
 * record order. Writing appends through a descriptor from open(), while reading uses a separate
 * stream that set() starts at the first line and next() advances. Operations leave their outcome
 * in status_, so a failure must be recorded after any call that ends in ok(), such as close().
 */
#include "platform/db/file_table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/db/session.h"
#include "platform/rt/text.h"
#include "platform/rt/utf8.h"

namespace db {

FileAccess::FileAccess(Record& buffer) : buf_(buffer) {}

FileAccess::~FileAccess() {
  if (fd_ >= 0) ::close(fd_);
}

void FileAccess::ok() {
  detail::set_status(status_, kOk);
  status_.file = path_;
}

void FileAccess::fail(int code, std::string_view driver) {
  detail::set_status(status_, code);
  // Assigned after set_status(), which clears the driver text.
  status_.driver = driver;
  status_.file = path_;
}

void FileAccess::name(std::string_view path) {
  path_ = path;
  ok();
}

bool FileAccess::remove() {
  close();
  if (::unlink(path_.c_str()) != 0) {
    fail(errno == ENOENT ? kFileNotFound : kAccessDenied, std::strerror(errno));
    return false;
  }
  ok();
  return true;
}

bool FileAccess::create() {
  close();
  // Empties an existing file and leaves none open; add() needs an open() afterwards.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode_);
  if (fd < 0) {
    fail(kAccessDenied, std::strerror(errno));
    return false;
  }
  ::close(fd);
  ok();
  return true;
}

bool FileAccess::open() {
  close();
  // Without O_CREAT a missing file is an error here, and O_APPEND puts each write at the current
  // end.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd_ < 0) {
    fail(errno == ENOENT ? kFileNotFound : kAccessDenied, std::strerror(errno));
    return false;
  }
  ok();
  return true;
}

bool FileAccess::open_locked() {
  if (!open()) return false;
  // Fails at once instead of waiting. The lock is advisory, so it holds off only those who also
  // use flock, and it ends when the descriptor is closed.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since closing may overwrite errno.
    const int e = errno;
    ::close(fd_);
    fd_ = -1;
    fail(kAccessDenied,
         e == EWOULDBLOCK ? "el archivo está en uso por otro proceso" : std::strerror(e));
    return false;
  }
  return true;
}

void FileAccess::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  in_.close();
  in_.clear();
  reading_ = false;
  ok();
}

std::string FileAccess::line() const {
  std::vector<const TextField*> texts;
  for (const Field* f : buf_.fields())
    if (f->is_text()) texts.push_back(static_cast<const TextField*>(f));
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& v = texts[i]->str();
    if (i + 1 == texts.size() && !padded_) {
      out += rt::clip(v);
    } else {
      out += v;
      // The min keeps the unsigned subtraction from wrapping when a value is longer than its
      // field; such a value gets no blanks and is written whole.
      out.append(texts[i]->capacity() - std::min(texts[i]->capacity(), rt::length(v)), ' ');
    }
  }
  return out;
}

void FileAccess::read_line(std::string_view l) {
  for (Field* f : buf_.fields()) {
    if (!f->is_text()) continue;
    auto* t = static_cast<TextField*>(f);
    // Capacity becomes a byte offset, so a multi-byte character is not cut. Once a short line runs
    // out, the remaining text fields are set empty.
    const size_t n = rt::utf8::offset(l, t->capacity());
    *t = l.substr(0, n);
    l = l.substr(n);
  }
}

bool FileAccess::add() {
  if (fd_ < 0) {
    fail(kNotOpen);
    return false;
  }
  std::string l = line();
  l += '\n';
  const ssize_t n = ::write(fd_, l.data(), l.size());
  // A short write counts as a failure, though the part written stays in the file.
  if (n != static_cast<ssize_t>(l.size())) {
    fail(kAccessDenied, n < 0 ? std::strerror(errno) : "escritura incompleta");
    return false;
  }
  ok();
  return true;
}

void FileAccess::set() {
  if (fd_ < 0) {
    fail(kNotOpen);
    return;
  }
  in_.close();
  in_.clear();
  in_.open(path_, std::ios::binary);
  reading_ = in_.is_open();
  if (!reading_) {
    fail(kFileNotFound);
    return;
  }
  ok();
}

bool FileAccess::next() {
  std::string l;
  if (!reading_ || !std::getline(in_, l)) {
    // At the end of the file reading_ stays true, so further calls keep answering kNoRecord.
    fail(reading_ ? kNoRecord : kNotOpen);
    return false;
  }
  if (!l.empty() && l.back() == '\r') l.pop_back();
  // read_line() sets text fields alone; the others must not carry over from the previous record.
  buf_.clear();
  read_line(l);
  ok();
  return true;
}

long long FileAccess::records() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    fail(kFileNotFound);
    return 0;
  }
  long long n = 0;
  char last = '\n';
  char block[65536];
  // The last, partial block makes read() fail but still has a count, so it is processed too.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    const std::streamsize got = in.gcount();
    for (std::streamsize i = 0; i < got; ++i)
      if (block[i] == '\n') ++n;
    last = block[got - 1];
  }
  // "a\nb" has one newline but two records. An empty file keeps the initial value of last and
  // counts 0.
  if (last != '\n') ++n;
  ok();
  return n;
}

long long FileAccess::size() {
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0) {
    fail(kFileNotFound, std::strerror(errno));
    // Zero is a valid size, so failure needs a value of its own.
    return -1;
  }
  ok();
  return static_cast<long long>(st.st_size);
}

}  // namespace db
