/*
 * Turns a fixed-position text file into lines, cuts a line into named fields by a table of
 * positions, and reads date fields as day numbers. Reading settles encoding, line endings and
 * control bytes first, so that the cutting works on UTF-8 text with its columns in place. For web
 * runs a separate check resolves the host's file name against the import folder. Failures come
 * back as values: a system error, a refusal text or nullopt.
 */
#include "collective/import_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/os/image.h"
#include "platform/rt/date.h"
#include "platform/rt/text.h"
#include "platform/rt/utf8.h"

namespace collective {
namespace {

struct Position {
  std::string ImportLine::*field;
  int start;
  int width;
};

// Starts count from 1 and each field begins where the one before it ends, so a changed width moves
// the later starts. The last field ends at 104 + 255 - 1 = 358, which must stay equal to
// kImportLineChars.
const Position kPositions[] = {
    {&ImportLine::EMPLEADO, 1, 20},       {&ImportLine::F_RETIRO, 21, 8},
    {&ImportLine::F_LIQ, 29, 8},          {&ImportLine::MOT_RETIRO, 37, 2},
    {&ImportLine::PER_PRO_ULP, 39, 8},    {&ImportLine::F_ULP, 47, 8},
    {&ImportLine::PER_PRO_ACUM, 55, 8},   {&ImportLine::FORMAPAGO, 63, 16},
    {&ImportLine::F_RET_ANT, 79, 8},      {&ImportLine::INDAFECTSS, 87, 1},
    {&ImportLine::FECHACTABLE, 88, 8},    {&ImportLine::FCH_RETAUTO_DATE, 96, 8},
    {&ImportLine::OBSERVACION, 104, 255},
};

// Splits at CR LF, LF or CR; a last line without its ending counts.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> out;
  size_t begin = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    out.emplace_back(text.substr(begin, i - begin));
    // CR LF is one ending: without this step the LF would add an empty line after the real one.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  if (begin < text.size()) out.emplace_back(text.substr(begin));
  return out;
}

// A line is data as text: a tab or another control byte reads as a blank.
void blank_controls(std::string& line) {
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
}

}  // namespace

ImportLine cut_line(std::string_view line) {
  // Padded by hand: rt::left would drop the blanks a line starts with.
  std::string padded(line);
  // Short lines are filled so that the positions in the table exist; what a longer line has past
  // 358 is not read.
  if (const size_t n = rt::length(line); n < kImportLineChars)
    padded.append(kImportLineChars - n, ' ');
  ImportLine out;
  for (const Position& p : kPositions) out.*p.field = rt::sub(padded, p.start, p.width);
  return out;
}

ImportFile read_import_file(const std::string& path) {
  ImportFile out;
  // O_NONBLOCK keeps the open from waiting on a named pipe with no writer; the file type check
  // below then turns the pipe away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  // Takes the error number by value, so that the close here cannot change the errno being
  // reported.
  const auto failed = [&](int code) {
    out.code = code;
    out.error = std::strerror(code);
    if (fd >= 0) ::close(fd);
    return out;
  };
  if (fd < 0) return failed(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) return failed(errno);
  if (!S_ISREG(st.st_mode)) return failed(EISDIR);
  // A writer holding the file's lock is still writing it.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) return failed(errno == EWOULDBLOCK ? EBUSY : errno);
  std::string text;
  char block[65536];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0) {
      if (errno == EINTR) continue;
      return failed(errno);
    }
    if (got == 0) break;
    text.append(block, static_cast<size_t>(got));
  }
  ::close(fd);
  // The mark goes before the split, or it would shift the first line's columns.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  while (!text.empty() && text.back() == '\x1a') text.pop_back();
  if (!rt::utf8::valid(text)) text = rt::from_latin1(text);
  out.lines = split_lines(text);
  for (std::string& l : out.lines) blank_controls(l);
  return out;
}

std::optional<int> field_date(std::string_view field) {
  if (rt::clip(field).empty()) return 0;
  if (field.size() != 8) return std::nullopt;
  for (char c : field)
    if (c < '0' || c > '9') return std::nullopt;
  // Only digits reach this point, so stoi cannot throw.
  const auto part = [&](size_t at, size_t n) {
    return std::stoi(std::string(field.substr(at, n)));
  };
  const int d = part(0, 2), m = part(2, 2), y = part(4, 4);
  if (d == 0 && m == 0 && y == 0) return 0;  // all parts 0, as a blank field
  const rt::Date date = rt::date(m, d, y);
  // The date is taken apart again and compared: 31042024 passes only if the day number gives back
  // 31, 4 and 2024, and April has no 31.
  if (date <= 0 || rt::day(date) != d || rt::month(date) != m || rt::year(date) != y)
    return std::nullopt;
  return date;
}

FolderFile file_in_folder(std::string_view folder, std::string_view name) {
  namespace fs = std::filesystem;
  FolderFile out;
  const std::string shown = rt::clip(name);
  if (shown.empty()) {
    out.refusal = "No se indico el archivo a importar";
    return out;
  }
  if (rt::clip(folder).empty()) {
    out.refusal = "La carpeta de importacion no esta configurada ([Importacion] Carpeta)";
    return out;
  }
  const auto joined = os::safe_join(rt::clip(folder), shown);
  if (!joined) {
    out.refusal = "El archivo " + shown +
                  " no es un nombre de archivo de la carpeta de importacion: no se importa";
    return out;
  }
  std::error_code ec;
  // Both sides are resolved through their links before they are compared, and canonical fails on a
  // path that does not exist, hence the two messages.
  const fs::path dir = fs::canonical(std::string(rt::clip(folder)), ec);
  if (ec) {
    out.refusal = "La carpeta de importacion " + rt::clip(folder) + " no existe";
    return out;
  }
  const fs::path real = fs::canonical(*joined, ec);
  if (ec) {
    out.refusal = "El archivo " + *joined + " no existe";
    return out;
  }
  // A link that leads out of the folder is refused like a path.
  if (real.parent_path() != dir) {
    out.refusal = "El archivo " + shown + " esta fuera de la carpeta de importacion: no se importa";
    return out;
  }
  if (!fs::is_regular_file(real, ec)) {
    out.refusal = "El archivo " + *joined + " no es un archivo";
    return out;
  }
  out.path = *joined;
  return out;
}

}  // namespace collective
