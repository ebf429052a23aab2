#pragma once
// The printer: the device that prints, the copies, printing to a file under a name, the sheet
// turned. Printing writes the pages as a PDF and hands it to the print command, a program with
// its arguments, each passed apart (never through a shell); by default
//   lp -d {device} -n {copies} {file}
// where {device}, {copies} and {file} stand, inside any argument, for the job's values, so a
// device name with blanks or quotes still reaches the program as one argument. The devices
// that may be chosen are the configured ones: KLLD_PRINTERS (names separated by commas; the
// first is the current device at the start); KLLD_PRINT_COMMAND gives another command
// (arguments separated by blanks).
//
// One printer for the process (printer()); its settings are shared by every thread, last
// writer wins. Tests put a sender in place of the command (recording_printer.h).
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/page_writer.h"

namespace report {

struct PrintJob {
  std::string device;
  int copies = 1;
  bool landscape = false;
  std::string file;  // the PDF handed to the command
  int pages = 0;
};

enum class PrintResult {
  Sent,            // the command took the PDF
  ToFile,          // printing to a file: the PDF is under the file name
  NoPages,         // nothing to print
  NoDevice,        // no printer is configured
  UnknownDevice,   // the current device is not among the configured ones
  CommandMissing,  // the print command is not installed: the PDF is kept (pdf)
  CommandFailed,   // it ran and failed: the PDF is kept
  FileFailed,      // the PDF could not be written
};

struct PrintOutcome {
  PrintResult result = PrintResult::Sent;
  std::string message;  // Spanish; empty when Sent or ToFile
  std::string pdf;      // the PDF written (kept when the command did not take it)
  int status = 0;       // the command's exit status
  bool ok() const { return result == PrintResult::Sent || result == PrintResult::ToFile; }
};

// Takes the job instead of running the command; returns the command's exit status.
using PrintSender =
    std::function<int(const PrintJob& job, const std::vector<std::string>& arguments)>;

inline constexpr int kMaxCopies = 99;

std::vector<std::string> default_print_command();
// Blank-separated words; empty for a blank text.
std::vector<std::string> split_command(std::string_view text);
// The command with the job's values in place of {device}, {copies} and {file}.
std::vector<std::string> command_arguments(const std::vector<std::string>& command,
                                           const PrintJob& job);

class Printer {
 public:
  Printer();  // configured from the environment
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // KLLD_PRINTERS and KLLD_PRINT_COMMAND again; every other setting back to its start.
  void configure_from_environment();

  std::vector<std::string> devices() const;
  // The configured devices (blank names dropped); the current device becomes the first when
  // it is not among them.
  void set_devices(std::vector<std::string> devices);
  bool known(std::string_view device) const;  // compared as written, trailing blanks aside

  std::string device() const;
  // False, with the reason in Spanish, for a device that is not configured.
  bool set_device(std::string_view device, std::string* why = nullptr);
  int copies() const;
  // False for fewer than 1 or more than kMaxCopies.
  bool set_copies(int copies, std::string* why = nullptr);
  bool landscape() const;
  void set_landscape(bool on);
  // Printing to a file: print() writes the PDF under the name (which must not be blank).
  bool to_file() const;
  std::string file_name() const;
  void set_to_file(bool on, std::string_view file_name = {});

  std::vector<std::string> command() const;
  void set_command(std::vector<std::string> command);  // empty: the default
  // Where the PDF handed to the command is written (the system's temporary folder by default).
  void set_folder(std::string folder);
  void set_sender(PrintSender sender);  // empty: the command is run

  // The pages, with the settings as they are now.
  PrintOutcome print(const Document& doc) const;

 private:
  mutable std::mutex mu_;
  std::vector<std::string> devices_;
  std::string device_;
  int copies_ = 1;
  bool landscape_ = false;
  bool to_file_ = false;
  std::string file_name_;
  std::vector<std::string> command_;
  std::string folder_;
  PrintSender sender_;
};

Printer& printer();

}  // namespace report
