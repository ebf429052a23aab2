// The report frame's output files: the comma-separated ".syt", the export rows, the page
// images with their index ".wsy". Every file is the user's only (0600) and is written in
// the output folder; a link in a file's place is not followed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "documents/report_frame_state.h"
#include "platform/os/files.h"
#include "platform/rt/text.h"

namespace documents {
namespace {

constexpr size_t kLineChars = 5000;  // a comma-separated line
constexpr size_t kValueChars = 255;  // an export value
constexpr size_t kFlushAt = 64 * 1024;

// Opens the file for writing, empty, owner-only; -1 with why.
int create_owner_only(const std::string& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 || ::fchmod(fd, 0600) != 0) {
    why = "No se pudo crear el archivo " + path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool write_file(const std::string& path, std::string_view bytes, std::string& why) {
  const int fd = create_owner_only(path, why);
  if (fd < 0) return false;
  const bool ok = write_all(fd, bytes);
  const int err = errno;
  if (::close(fd) != 0 || !ok) {
    why = "No se pudo escribir el archivo " + path + ": " + std::strerror(ok ? errno : err);
    return false;
  }
  return true;
}

}  // namespace

bool create_empty(const std::string& path, std::string& why) {
  const int fd = create_owner_only(path, why);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// ---------------------------------------------------------------- ".syt"

namespace {

// The next UTF-8 character of text at i as Latin-1 into out; i moves past it. The accented
// letters of Spanish take the short road, anything else goes through rt::to_latin1.
void latin1_char(std::string_view text, size_t& i, std::string& out) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (i + 1 < text.size()) {
    const auto d = static_cast<unsigned char>(text[i + 1]);
    if ((c == 0xC3 || (c == 0xC2 && d >= 0xA0)) && (d & 0xC0) == 0x80) {
      out += static_cast<char>(((c & 0x03) << 6) | (d & 0x3F));
      i += 2;
      return;
    }
  }
  size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  n = std::min(n, text.size() - i);
  out += rt::to_latin1(text.substr(i, n));
  i += n;
}

void append_latin1(std::string_view text, std::string& out) {
  size_t i = 0;
  while (i < text.size()) {
    size_t plain = i;
    while (plain < text.size() && static_cast<unsigned char>(text[plain]) < 0x80) ++plain;
    out.append(text.data() + i, plain - i);
    i = plain;
    if (i < text.size()) latin1_char(text, i, out);
  }
}

}  // namespace

void append_syt_line(const std::vector<std::string_view>& fields, std::string& out) {
  const size_t start = out.size();
  for (std::string_view f : fields) {
    size_t len = f.size();
    while (len > 0 && f[len - 1] == ' ') --len;
    const std::string_view v = f.substr(0, len);
    // One pass tells whether the field needs quotes and whether it is plain ASCII.
    bool quote = false, ascii = true;
    for (char ch : v) {
      quote |= ch == ',' || ch == '"';
      ascii &= static_cast<unsigned char>(ch) < 0x80;
    }
    if (!quote) {
      if (ascii)
        out.append(v);
      else
        append_latin1(v, out);
    } else {
      out += '"';
      size_t from = 0;
      for (size_t q = v.find('"'); q != std::string_view::npos; q = v.find('"', q + 1)) {
        append_latin1(v.substr(from, q + 1 - from), out);
        out += '"';
        from = q + 1;
      }
      append_latin1(v.substr(from), out);
      out += '"';
    }
    out += ',';
  }
  if (out.size() - start > kLineChars) out.resize(start + kLineChars);
  out += "\r\n";
}

std::string syt_line(const std::vector<std::string_view>& fields) {
  std::string line;
  append_syt_line(fields, line);
  return line;
}

SytFile::~SytFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool SytFile::create(const std::string& path, std::string& why) {
  path_ = path;
  fd_ = create_owner_only(path, why);
  return fd_ >= 0;
}

bool SytFile::flush() {
  if (buffer_.empty()) return true;
  if (!write_all(fd_, buffer_)) {
    error_ = "No se pudo escribir el archivo " + path_ + ": " + std::strerror(errno);
    return false;
  }
  buffer_.clear();
  return true;
}

bool SytFile::line(const std::vector<std::string_view>& fields) {
  if (fd_ < 0 || !error_.empty()) return false;
  append_syt_line(fields, buffer_);
  return buffer_.size() < kFlushAt || flush();
}

bool SytFile::close(std::string& why) {
  if (fd_ < 0) {
    why = error_;
    return error_.empty();
  }
  const bool flushed = error_.empty() && flush();
  if (::close(fd_) != 0 && flushed)
    error_ = "No se pudo escribir el archivo " + path_ + ": " + std::strerror(errno);
  fd_ = -1;
  why = error_;
  return error_.empty();
}

// ---------------------------------------------------------------- export rows

namespace {
constexpr size_t kRowBlock = 1 << 20;  // bytes of rows kept before they go to the file
}  // namespace

ExportRows::~ExportRows() {
  if (fd_ >= 0) ::close(fd_);
}

void ExportRows::add(const std::vector<std::string_view>& values) {
  size_t filled = values.size();
  while (filled > 0 && rt::clip(values[filled - 1]).empty()) --filled;
  starts_.push_back(written_ + block_.size());
  for (size_t i = 0; i < filled; ++i) {
    const std::string v = rt::cut(rt::clip(values[i]), kValueChars);
    block_ += static_cast<char>(v.size() & 0xFF);
    block_ += static_cast<char>(v.size() >> 8);
    block_ += v;
    value_bytes_ += v.size();
  }
  if (block_.size() >= kRowBlock) spill();
}

void ExportRows::spill() {
  if (no_file_) return;
  if (fd_ < 0) {
    std::FILE* f = std::tmpfile();  // unnamed, the user's only: gone with the rows or the run
    fd_ = f ? ::dup(::fileno(f)) : -1;
    if (f) std::fclose(f);
    if (fd_ < 0) {
      no_file_ = true;
      return;
    }
  }
  for (size_t done = 0; done < block_.size();) {
    const ssize_t n = ::pwrite(fd_, block_.data() + done, block_.size() - done,
                               static_cast<off_t>(written_ + done));
    if (n <= 0) {
      // The block stays here, and every row after it: what the file took of it is not read.
      no_file_ = true;
      return;
    }
    done += static_cast<size_t>(n);
  }
  written_ += block_.size();
  block_.clear();
}

void ExportRows::row(size_t i, std::vector<std::string>& out) const {
  if (i >= starts_.size()) return out.clear();
  const uint64_t from = starts_[i];
  const uint64_t to = i + 1 < starts_.size() ? starts_[i + 1] : written_ + block_.size();
  std::string_view bytes;
  if (from >= written_) {
    bytes = std::string_view(block_).substr(from - written_, to - from);
  } else {
    // A row is written out whole, never split between the file and the block.
    if (from < read_from_ || to > read_from_ + read_.size()) {
      read_.resize(std::max<uint64_t>(to, std::min(written_, from + kRowBlock)) - from);
      size_t got = 0;
      while (got < read_.size()) {
        const ssize_t n =
            ::pread(fd_, read_.data() + got, read_.size() - got, static_cast<off_t>(from + got));
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      read_.resize(got);
      read_from_ = from;
    }
    const uint64_t at = from - read_from_;
    bytes = std::string_view(read_).substr(at, std::min<uint64_t>(to - from, read_.size() - at));
  }
  // The caller's strings are filled again, not made anew: the export reads row after row.
  size_t count = 0;
  for (size_t k = 0; k + 2 <= bytes.size(); ++count) {
    const size_t n = static_cast<unsigned char>(bytes[k]) |
                     static_cast<size_t>(static_cast<unsigned char>(bytes[k + 1])) << 8;
    k += 2;
    if (count == out.size()) out.emplace_back();
    out[count].assign(bytes.substr(k, std::min(n, bytes.size() - k)));
    k += n;
  }
  out.resize(count);
}

std::vector<std::string> ExportRows::row(size_t i) const {
  std::vector<std::string> out;
  row(i, out);
  return out;
}

// ---------------------------------------------------------------- page images

std::string page_image_name(const std::string& base, int number) {
  return fmt::format("{}{:04d}.png", base, number);
}

bool write_page_images(const report::Document& doc, const std::string& base,
                       const std::string& index_line, PageImages& out, std::string& why) {
  int c = 0;
  for (int k = 1; k <= doc.page_count(); ++k) {
    if (doc.page(k).empty()) continue;
    const std::string file = page_image_name(base, ++c);
    out.files.push_back(file);
    std::string error;
    if (!create_empty(file, why) || !doc.write_png(k, file, 96, &error)) {
      if (why.empty()) why = "No se pudo escribir la página " + file + ": " + error;
      // A run that failed leaves no part of its pages.
      for (const std::string& f : out.files) os::remove(f);
      out.files.clear();
      return false;
    }
  }
  // Pages of an earlier run under the same name would read as this run's.
  for (int k = c + 1; os::exists(page_image_name(base, k)); ++k)
    os::remove(page_image_name(base, k));
  if (c == 0) {
    os::remove(base + ".wsy");
    return true;
  }
  std::string index = index_line + "\r\n";
  for (const std::string& f : out.files) index += f + "\r\n";
  out.index = base + ".wsy";
  if (!write_file(out.index, index, why)) {
    for (const std::string& f : out.files) os::remove(f);
    os::remove(out.index);
    out.files.clear();
    out.index.clear();
    return false;
  }
  return true;
}

}  // namespace documents
