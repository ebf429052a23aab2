/*
 * Keeps the process's print settings and turns a finished document into a PDF that is either saved
 * under a chosen name or handed to an external command. The settings are read and written under
 * one mutex; print() copies them in a single locked step and then works on the copies alone. The
 * command is stored as a list of words with placeholders, which command_arguments() fills in for
 * each job. The outcome carries the result, a Spanish message on failure and the path of a PDF
 * that was written and kept.
 */
#include "platform/report/printer.h"

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "platform/os/files.h"
#include "platform/os/run_command.h"
#include "platform/rt/text.h"

namespace report {
namespace {

std::string program_of(const std::vector<std::string>& argv) {
  return argv.empty() ? std::string() : argv[0];
}

void replace_all(std::string& s, std::string_view what, std::string_view with) {
  for (size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += with.size())
    s.replace(at, what.size(), with);
}

}  // namespace

std::vector<std::string> default_print_command() {
  return {"lp", "-d", "{device}", "-n", "{copies}", "{file}"};
}

// Quotes have no special meaning here: lp -o "a b" gives the four words lp, -o, "a and b".
std::vector<std::string> split_command(std::string_view text) {
  std::vector<std::string> out;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) out.push_back(std::move(word));
      // A moved-from string holds an unspecified value, so it is emptied before the next word
      // starts.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

std::vector<std::string> command_arguments(const std::vector<std::string>& command,
                                           const PrintJob& job) {
  std::vector<std::string> out;
  const std::string copies = std::to_string(job.copies);
  for (std::string a : command) {
    // One pass per name, values never read again: a device called "{file}" stays itself.
    std::string built;
    // compare() shortens its range at the end of the string, so a tail such as "{fi" simply fails
    // to match and is copied character by character. With two copies, "-n{copies}" becomes "-n2".
    for (size_t i = 0; i < a.size();) {
      if (a.compare(i, 8, "{device}") == 0) {
        built += job.device;
        i += 8;
      } else if (a.compare(i, 8, "{copies}") == 0) {
        built += copies;
        i += 8;
      } else if (a.compare(i, 6, "{file}") == 0) {
        built += job.file;
        i += 6;
      } else {
        built += a[i++];
      }
    }
    out.push_back(std::move(built));
  }
  return out;
}

Printer::Printer() {
  configure_from_environment();
}

// The environment is parsed first and all settings are replaced under one lock, so no thread sees
// a mixture. The folder and the sender are dropped too, so they have to be set again after this
// call.
void Printer::configure_from_environment() {
  std::vector<std::string> devices;
  if (const char* list = std::getenv("KLLD_PRINTERS")) {
    std::string name;
    // The closing NUL is handled like a comma, so the last name is stored as well: "A, B,," gives
    // A and B, the empty pieces being dropped.
    for (const char* p = list;; ++p) {
      if (*p == ',' || *p == '\0') {
        if (std::string t = rt::trim(name); !t.empty()) devices.push_back(t);
        name.clear();
        if (*p == '\0') break;
      } else {
        name += *p;
      }
    }
  }
  std::vector<std::string> command;
  if (const char* c = std::getenv("KLLD_PRINT_COMMAND")) command = split_command(c);
  std::lock_guard lock(mu_);
  devices_ = std::move(devices);
  device_ = devices_.empty() ? std::string() : devices_.front();
  copies_ = 1;
  landscape_ = false;
  to_file_ = false;
  file_name_.clear();
  command_ = command.empty() ? default_print_command() : std::move(command);
  folder_.clear();
  sender_ = nullptr;
}

std::vector<std::string> Printer::devices() const {
  std::lock_guard lock(mu_);
  return devices_;
}

void Printer::set_devices(std::vector<std::string> devices) {
  std::vector<std::string> kept;
  for (std::string& d : devices)
    if (!rt::clip(d).empty()) kept.push_back(rt::clip(d));
  std::lock_guard lock(mu_);
  devices_ = std::move(kept);
  // The current device survives if the new list still holds it: with B current, {A, B} keeps B,
  // {A, C} moves to A, and an empty list clears it.
  bool found = false;
  for (const std::string& d : devices_) found = found || d == device_;
  if (!found) device_ = devices_.empty() ? std::string() : devices_.front();
}

bool Printer::known(std::string_view device) const {
  const std::string d = rt::clip(device);
  std::lock_guard lock(mu_);
  for (const std::string& x : devices_)
    if (x == d) return !d.empty();
  return false;
}

std::string Printer::device() const {
  std::lock_guard lock(mu_);
  return device_;
}

bool Printer::set_device(std::string_view device, std::string* why) {
  // known() locks mu_ itself and std::mutex is not recursive, so it has to return before the lock
  // below is taken.
  if (!known(device)) {
    if (why) *why = fmt::format("La impresora \"{}\" no está configurada", rt::clip(device));
    return false;
  }
  std::lock_guard lock(mu_);
  device_ = rt::clip(device);
  return true;
}

int Printer::copies() const {
  std::lock_guard lock(mu_);
  return copies_;
}

bool Printer::set_copies(int copies, std::string* why) {
  if (copies < 1 || copies > kMaxCopies) {
    if (why) *why = fmt::format("El número de copias debe estar entre 1 y {}", kMaxCopies);
    return false;
  }
  std::lock_guard lock(mu_);
  copies_ = copies;
  return true;
}

bool Printer::landscape() const {
  std::lock_guard lock(mu_);
  return landscape_;
}

void Printer::set_landscape(bool on) {
  std::lock_guard lock(mu_);
  landscape_ = on;
}

bool Printer::to_file() const {
  std::lock_guard lock(mu_);
  return to_file_;
}

std::string Printer::file_name() const {
  std::lock_guard lock(mu_);
  return file_name_;
}

void Printer::set_to_file(bool on, std::string_view file_name) {
  std::lock_guard lock(mu_);
  to_file_ = on;
  // Turning the option off leaves the last name in place; turning it on replaces it even with a
  // blank one, which print() then refuses.
  if (on) file_name_ = rt::clip(file_name);
}

std::vector<std::string> Printer::command() const {
  std::lock_guard lock(mu_);
  return command_;
}

void Printer::set_command(std::vector<std::string> command) {
  std::lock_guard lock(mu_);
  command_ = command.empty() ? default_print_command() : std::move(command);
}

void Printer::set_folder(std::string folder) {
  std::lock_guard lock(mu_);
  folder_ = std::move(folder);
}

void Printer::set_sender(PrintSender sender) {
  std::lock_guard lock(mu_);
  sender_ = std::move(sender);
}

PrintOutcome Printer::print(const Document& doc) const {
  PrintJob job;
  bool to_file = false;
  bool device_known = false;
  std::vector<std::string> command;
  std::string folder;
  PrintSender sender;
  {
    // Everything is copied at once so that the mutex is free while the PDF is written and the
    // command runs; a sender can therefore call the printer's own methods without deadlock.
    std::lock_guard lock(mu_);
    job.device = device_;
    job.copies = copies_;
    job.landscape = landscape_;
    to_file = to_file_;
    job.file = file_name_;
    for (const std::string& d : devices_) device_known = device_known || d == device_;
    command = command_;
    folder = folder_;
    sender = sender_;
  }
  job.pages = doc.page_count();
  PrintOutcome out;
  // Returns the shared outcome, so whatever out.pdf and out.status hold at the moment of failure
  // reaches the caller too.
  auto fail = [&](PrintResult r, std::string message) {
    out.result = r;
    out.message = std::move(message);
    return out;
  };
  // Only a single empty page counts as nothing to print; a longer document goes on even if its
  // first page is empty.
  if (doc.page(1).empty() && job.pages == 1)
    return fail(PrintResult::NoPages, "No hay páginas para imprimir");

  if (to_file) {
    if (job.file.empty())
      return fail(PrintResult::FileFailed, "No se indicó el nombre del archivo de impresión");
    std::string why;
    if (!doc.write_pdf(job.file, &why))
      return fail(PrintResult::FileFailed,
                  fmt::format("No se pudo escribir el archivo {}: {}", job.file, why));
    out.result = PrintResult::ToFile;
    out.pdf = job.file;
    return out;
  }

  // Tested before device_known, since an empty device is not in the list either and would be
  // reported as unknown.
  if (job.device.empty())
    return fail(PrintResult::NoDevice,
                "No hay ninguna impresora configurada (se indican en KLLD_PRINTERS)");
  if (!device_known)
    return fail(PrintResult::UnknownDevice,
                fmt::format("La impresora \"{}\" no está configurada", job.device));
  if (folder.empty()) {
    // This overload reports a failure through ec instead of throwing, which leaves room for the
    // fallback.
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec).string();
    if (ec) folder = "/tmp";
  }
  job.file = os::temp_file(folder, "klld-impresion-", ".pdf");
  if (job.file.empty())
    return fail(PrintResult::FileFailed,
                fmt::format("No se pudo crear el archivo de impresión en {}", folder));
  std::string why;
  if (!doc.write_pdf(job.file, &why)) {
    // What was written so far is removed, and out.pdf is still empty, so the caller gets no path
    // to a partial file.
    os::remove(job.file);
    return fail(PrintResult::FileFailed,
                fmt::format("No se pudo escribir el archivo {}: {}", job.file, why));
  }
  // Set before the command runs so that both command failures below return the path of the kept
  // PDF; success clears it again.
  out.pdf = job.file;
  const std::vector<std::string> argv = command_arguments(command, job);
  out.status = sender ? sender(job, argv) : os::run_command(argv);
  if (out.status == 0) {
    // The print system has its own copy once the command returns.
    os::remove(job.file);
    out.pdf.clear();
    out.result = PrintResult::Sent;
    return out;
  }
  const std::string program = program_of(argv);
  if (out.status == os::kCommandNotFound)
    return fail(PrintResult::CommandMissing,
                fmt::format("No está instalado el programa de impresión \"{}\"", program));
  return fail(
      PrintResult::CommandFailed,
      fmt::format("La impresión no se hizo: \"{}\" terminó con el código {}", program, out.status));
}

Printer& printer() {
  // Built on the first call, which is when the environment is read; the language guarantees one
  // initialization even if threads race to it.
  static Printer p;
  return p;
}

}  // namespace report
