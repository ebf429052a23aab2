/*
 * Reads and rewrites a settings file as a list of lines, so that comments, blank lines and unknown
 * entries survive an update. Fetch and Update both go through read_lines and find; Update then
 * changes or inserts a line and hands the whole list to write_atomically. Nothing is cached
 * between calls: the only shared state is the file name, guarded by the mutex.
 */
#include "platform/framework/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/rt/text.h"
#include "platform/rt/utf8.h"

namespace fw {
namespace {

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool valid_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    size_t n = rt::utf8::step(s, i);
    // A step of 1 is right only for ASCII; on a byte of 0x80 or more it is taken as a broken
    // sequence.
    if (n == 1 && static_cast<unsigned char>(s[i]) >= 0x80) return false;
    i += n;
  }
  return true;
}

// The file's lines; nullopt when it exists but cannot be read. A missing file has no lines.
std::optional<std::vector<std::string>> read_lines(const std::string& file) {
  std::vector<std::string> lines;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // No lines and no answer differ for Update: with the first it creates the file, with the
    // second it refuses to write.
    if (errno == ENOENT) return lines;
    return std::nullopt;
  }
  std::string text;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // Left in place, the byte order mark would hide a header on the first line, because section_of
  // wants '[' in front. It is not written back.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  if (!valid_utf8(text)) text = rt::from_latin1(text);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Windows line ends are cut here, and write_atomically ends each line with '\n' alone.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// "[name]" gives name; anything else nullopt.
std::optional<std::string_view> section_of(std::string_view line) {
  line = trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  // Text after the first ']' is ignored: "[Red] x" gives "Red".
  size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(line.substr(1, close - 1));
}

bool is_comment(std::string_view line) {
  line = trim(line);
  return line.empty() || line.front() == ';' || line.front() == '#';
}

// Index of the line holding key in section (first one wins), and of the section's last line.
struct Place {
  std::optional<size_t> key;
  std::optional<size_t> section_end;  // last non-blank line of the section (its header at least)
};

Place find(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
  section = trim(section);
  key = trim(key);
  Place p;
  bool inside = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (auto s = section_of(lines[i])) {
      if (p.section_end && inside) return p;  // the first section of that name is the one
      inside = rt::same_name(*s, section);
      if (inside) p.section_end = i;
      continue;
    }
    if (!inside) continue;
    if (!trim(lines[i]).empty()) p.section_end = i;
    if (is_comment(lines[i])) continue;
    size_t eq = lines[i].find('=');
    if (eq != std::string::npos &&
        rt::same_name(trim(std::string_view(lines[i]).substr(0, eq)), key)) {
      p.key = i;
      return p;
    }
  }
  return p;
}

bool has_line_break(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

bool write_atomically(const std::string& file, const std::vector<std::string>& lines) {
  namespace fs = std::filesystem;
  fs::path target(file);
  // The temporary file lies beside the target because rename cannot cross file systems. mkstemp
  // fills in the X's in place, so tmp holds the real name afterwards.
  std::string tmp =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  // mkstemp creates the file readable by its owner only; without this the rename would change the
  // permissions of an existing file. A new file gets 0644.
  struct stat st;
  ::fchmod(fd, ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);

  std::string text;
  for (const auto& l : lines) {
    text += l;
    text += '\n';
  }
  bool ok = true;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  ok = ok && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even when an earlier step failed.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmp.c_str(), file.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace

void INIClass::Init(std::string_view file) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(file), ec);
  std::lock_guard lock(mu_);
  // An empty name stays empty, which is how Fetch and Update recognise that there is no file. If
  // the path cannot be made absolute, the name is kept as given.
  file_ = ec || file.empty() ? std::string(file) : p.string();
}

void INIClass::Kill() {
  std::lock_guard lock(mu_);
  file_.clear();
}

std::string INIClass::FileName() const {
  std::lock_guard lock(mu_);
  return file_;
}

std::string INIClass::Fetch(std::string_view section, std::string_view key,
                            std::string_view def) const {
  // Only the name is copied under the lock; the reading runs without it, and the rename in Update
  // lets it see either the old file or the new one.
  std::string file = FileName();
  if (file.empty()) return std::string(def);
  auto lines = read_lines(file);
  if (!lines) return std::string(def);
  Place p = find(*lines, section, key);
  if (!p.key) return std::string(def);
  const std::string& line = (*lines)[*p.key];
  // Cut at the first '=', so "a=b=c" gives "b=c". A key with nothing after the '=' gives an empty
  // string, not def.
  return std::string(trim(std::string_view(line).substr(line.find('=') + 1)));
}

bool INIClass::Update(std::string_view section, std::string_view key, std::string_view value) {
  section = trim(section);
  key = trim(key);
  value = trim(value);
  if (section.empty() || key.empty()) return false;
  // These names are refused because find would not read them back as written: a key "#x" would be
  // taken for a comment, and "a=b" for the key "a".
  if (has_line_break(section) || section.find(']') != std::string_view::npos) return false;
  if (has_line_break(key) || key.find('=') != std::string_view::npos) return false;
  if (key.front() == '[' || key.front() == ';' || key.front() == '#') return false;
  if (has_line_break(value)) return false;

  // Held from the reading to the rename, so two updates through this object cannot lose each
  // other's change. file_ is used directly, since FileName() would lock the same mutex again.
  std::lock_guard lock(mu_);  // one writer of this process at a time
  if (file_.empty()) return false;
  auto lines = read_lines(file_);
  if (!lines) return false;  // never replace a file that could not be read
  Place p = find(*lines, section, key);
  std::string entry = std::string(key) + "=" + std::string(value);
  if (p.key) {
    const std::string& old = (*lines)[*p.key];
    // The key keeps the spelling it has in the file: updating "puerto" to 9 turns "Puerto = 8"
    // into "Puerto=9".
    entry = std::string(trim(std::string_view(old).substr(0, old.find('=')))) + "=" +
            std::string(value);
    (*lines)[*p.key] = entry;
  } else if (p.section_end) {
    lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(*p.section_end + 1), entry);
  } else {
    // A blank line sets the new section apart, unless the file is empty or already ends with one.
    if (!lines->empty() && !trim(lines->back()).empty()) lines->emplace_back();
    lines->push_back("[" + std::string(section) + "]");
    lines->push_back(entry);
  }
  return write_atomically(file_, *lines);
}

}  // namespace fw
