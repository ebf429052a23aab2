#pragma once
// The settings file: an INI file of [sections] with key=value lines, kept in UTF-8.
//
// Every Fetch reads the file as it is now (settings are read rarely, and another program may
// have changed it); every Update rewrites it through a temporary file in the same folder and a
// rename, so a reader never sees half a file and a crash never leaves one. Sections and keys
// compare without regard to case; blanks around keys and values do not count. A file that
// does not exist gives the defaults. A file that is not UTF-8 is read as Windows-1252 (settings
// files written on Windows) and written back in UTF-8.
//
// One object may be shared by every thread.
#include <mutex>
#include <string>
#include <string_view>

namespace fw {

class INIClass {
 public:
  INIClass() = default;
  explicit INIClass(std::string_view file) { Init(file); }
  INIClass(const INIClass&) = delete;
  INIClass& operator=(const INIClass&) = delete;

  // The file need not exist yet. A relative name is taken from the current folder now, so
  // the object keeps using the same file whatever happens to the current folder later.
  void Init(std::string_view file);
  // Forgets the file: Fetch gives the defaults and Update fails.
  void Kill();
  std::string FileName() const;

  // The value of key in section; def when the file, the section or the key is missing.
  std::string Fetch(std::string_view section, std::string_view key,
                    std::string_view def = {}) const;
  // Sets key in section (both created when missing). False, with the file unchanged, when the
  // file cannot be read or written, or when a name or the value would break the file's lines
  // (a line break, '=' or a leading '[' ';' '#' in a key, ']' in a section).
  bool Update(std::string_view section, std::string_view key, std::string_view value);

 private:
  mutable std::mutex mu_;
  std::string file_;
};

}  // namespace fw
