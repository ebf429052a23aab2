/*
 * Writes a report as one mail message file in the outbox folder, with the page index and the page
 * images as base64 parts. The recipients and the index are checked before anything is created, so
 * a refusal on those grounds leaves no file. A new file is then opened under a name not yet taken,
 * and the headers, the index and the pages are written to it in turn. An unreadable page or a
 * failed write removes the file and the result carries the reason.
 */
#include "suite/siblings/report_mail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "platform/rt/date.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "suite/globals.h"
#include "suite/output_folder.h"
#include "suite/siblings/user_variables.h"

namespace {

namespace fs = std::filesystem;

// A plain address: letters, digits and ._%+- before one '@', a domain with a dot after; no
// blank or line break can reach a header.
bool plain_address(std::string_view a) {
  const size_t at = a.find('@');
  if (at == 0 || at == std::string_view::npos || at + 1 >= a.size() ||
      a.find('@', at + 1) != std::string_view::npos)
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(a[i]);
    // isalnum is given an unsigned value because a negative one is undefined.
    const bool ok =
        std::isalnum(c) || c == '.' || c == '-' || (i < at && (c == '_' || c == '%' || c == '+'));
    if (!ok && i != at) return false;
  }
  const std::string_view domain = a.substr(at + 1);
  // The first test left at least one character after the '@', so front and back are valid.
  return domain.find('.') != std::string_view::npos && domain.front() != '.' &&
         domain.back() != '.';
}

// Commas and semicolons both separate, and blank pieces are dropped: "a; ,b" gives a and b.
std::vector<std::string> split_addresses(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == ',' || c == ';') {
      if (!rt::trim(cur).empty()) out.push_back(rt::trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!rt::trim(cur).empty()) out.push_back(rt::trim(cur));
  return out;
}

// Three bytes become four characters; a missing byte counts as zero and its place is filled with
// '='. The single byte M gives TQ==. A full line is 19 groups made from 57 bytes, and a shorter
// last line also ends with a line break.
std::string base64(std::string_view bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve(bytes.size() * 4 / 3 + bytes.size() / 57 * 2 + 8);
  size_t col = 0;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t b0 = static_cast<unsigned char>(bytes[i]);
    const uint32_t b1 = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    const uint32_t b2 = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
    const uint32_t v = (b0 << 16) | (b1 << 8) | b2;
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? k[v & 63] : '=';
    if (++col == 19) {  // 76 characters a line
      out += "\r\n";
      col = 0;
    }
  }
  if (col) out += "\r\n";
  return out;
}

// An empty file counts as read and gives empty text; out is left alone when the file cannot be
// opened.
bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return !in.bad();
}

// A header text outside ASCII as an encoded word.
std::string header_text(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80 || c < 0x20) {
      std::string clean;
      for (unsigned char d : text) clean += d < 0x20 ? ' ' : static_cast<char>(d);
      return "=?UTF-8?B?" + rt::trim(base64(clean)) + "?=";
    }
  return std::string(text);
}

suite::MailResult refused(std::string why) {
  return {false, {}, std::move(why)};
}

}  // namespace

namespace suite {

// Only names the folder; O_ENVIARMAIL creates it.
std::string outbox_folder() {
  return (fs::path(output_folder()) / "buzon").string();
}

// The code is trimmed, so "01" with trailing blanks also gives Rpt:Correo:01.
std::string mail_recipients_key(std::string_view company) {
  return "Rpt:Correo:" + rt::trim(company);
}

}  // namespace suite

suite::MailResult O_ENVIARMAIL(int, std::string_view company, std::string_view, std::string_view,
                               std::string_view, std::string_view index_file,
                               std::string_view procedure, std::string_view) {
  const std::string key = suite::mail_recipients_key(company);
  const std::string list = LEERVSV(
      key, 0, "Destinatarios del correo de los reportes de la compañía (separados por comas)",
      "Alfanumerica", "");
  const std::vector<std::string> to = split_addresses(list);
  if (to.empty())
    return refused("No hay destinatarios de correo para la compañía " + rt::trim(company) +
                   ": indíquelos en la variable " + key + "; el correo no se envió");
  // One malformed address refuses the message, so the list is used whole or not at all.
  for (const std::string& a : to)
    if (!plain_address(a))
      return refused("La dirección de correo \"" + a + "\" de la variable " + key +
                     " no es válida; el correo no se envió");

  std::string index;
  const std::string index_path = rt::clip(index_file);
  if (!read_file(index_path, index))
    return refused("No se pudo leer el índice " + index_path + "; el correo no se envió");
  std::vector<std::string> pages;
  {
    std::istringstream lines(index);
    std::string line;
    // The first line is passed over and blank ones are skipped; the others are taken as paths of
    // page images.
    bool first = true;
    while (std::getline(lines, line)) {
      // An index with CRLF line ends would otherwise leave a carriage return in the path.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (first) {
        first = false;
        continue;
      }
      if (!line.empty()) pages.push_back(line);
    }
  }

  std::error_code ec;
  const std::string folder = suite::outbox_folder();
  fs::create_directories(folder, ec);
  ::chmod(folder.c_str(), 0700);
  // Characters that could split the path become '_', so the name stays a single file name: A:B/C
  // gives A_B_C.
  const std::string name_base = [&] {
    std::string n = rt::trim(procedure);
    for (char& c : n)
      if (c == ':' || c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
    return n;
  }();
  // Tells apart messages of one process made at the same time; the process id tells apart
  // processes.
  static std::atomic<unsigned> serial{0};
  const rt::Date day = rt::today();
  const rt::Time now = rt::clock();
  std::string file;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    file = (fs::path(folder) / fmt::format("{}-{}-{}-{}-{}.eml", name_base, rt::format(day, "@d12"),
                                           now, ::getpid(), ++serial))
               .string();
    // O_EXCL makes the open fail when the name exists, so an earlier message is not overwritten.
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only a taken name is worth another try, with the next serial.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0)
    return refused("No se pudo escribir el correo en " + folder + ": " + std::strerror(errno));

  // The underscore is not in the base64 alphabet, so no encoded line can be taken for the
  // boundary.
  const std::string boundary = fmt::format("=_klld_{}_{}", ::getpid(), serial.load());
  std::string to_line;
  for (const std::string& a : to) to_line += (to_line.empty() ? "" : ", ") + a;
  std::string head;
  head += "From: " + rt::trim(ZEF.USUARIO.text()) + " <klld@localhost>\r\n";
  head += "To: " + to_line + "\r\n";
  head += "Subject: " + header_text("Reporte " + rt::trim(procedure) + " - " + rt::trim(company)) +
          "\r\n";
  head += "MIME-Version: 1.0\r\n";
  head += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  head += "--" + boundary +
          "\r\nContent-Type: text/plain; charset=UTF-8\r\n"
          "Content-Transfer-Encoding: base64\r\n\r\n";
  head += base64(fmt::format("Reporte {} de la compañía {}: {} páginas.\r\n", rt::trim(procedure),
                             rt::trim(company), pages.size()));
  const auto part = [&](const std::string& path, const char* type, std::string_view bytes) {
    const std::string n = fs::path(path).filename().string();
    return "--" + boundary + "\r\nContent-Type: " + type + "; name=\"" + n +
           "\"\r\nContent-Disposition: attachment; filename=\"" + n +
           "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64(bytes);
  };
  bool ok = true;
  // A write may take fewer bytes than offered, so the rest is offered again, and an interrupted
  // call is repeated. Once ok is false, later calls do nothing, which spares a test after each
  // one.
  const auto write = [&](std::string_view bytes) {
    while (ok && !bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        ok = false;
      else
        bytes.remove_prefix(static_cast<size_t>(n));
    }
  };
  write(head);
  write(part(index_path, "text/plain", index));
  std::string why;
  for (const std::string& p : pages) {
    std::string bytes;
    if (!read_file(p, bytes)) {
      why = "No se pudo leer la página " + p + "; el correo no se envió";
      ok = false;
      break;
    }
    write(part(p, "image/png", bytes));
  }
  // The two final dashes end the multipart body.
  write("--" + boundary + "--\r\n");
  // Closed after a failure too; a write error may appear only at this point, so it counts as one.
  if (::close(fd) != 0) ok = false;
  // A partial message must not stay in the outbox, where it would look complete.
  if (!ok) {
    ::unlink(file.c_str());
    return refused(why.empty() ? "No se pudo escribir el correo " + file : why);
  }
  return {true, file, {}};
}
