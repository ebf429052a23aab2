// O_ABRIRARCHIVO: a file handed to the program the desktop associates with its type.
#include <filesystem>
#include <string>

#include "frame/frame.h"
#include "platform/os/files.h"
#include "platform/os/open_file.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"

namespace frame {

// Opens a file through the desktop and reports the outcome as a number, where anything above 32
// means it started. O_ABRIRARCHIVO trims the name, hands it to os::open_file and lets result_code
// turn the outcome into a code. For 32 or below, the text found here is shown with the file name
// under it, and the caller gets the code in either case.
std::string_view open_result_text(int code) {
  switch (code) {
    case 0:
      return "Out of memory or file is corrupt when running program";
    case kOpenFileNotFound:
      return "File not found";
    case kOpenPathNotFound:
      return "Path not found";
    case 5:
      return "Sharing violation";
    case 6:
      return "Data segment error";
    case 8:
      return "Not enough memory to run program";
    case 10:
      return "Incorrect Windows version";
    case 11:
      return "Invalid program file.  Non Windows or corrupt .exe file";
    case 12:
      return "Not a Windows program";
    case 13:
      return "MS-DOS 4.0 program";
    case 14:
      return "Unknown program type";
    case 15:
      return "Can not run a real mode program";
    case 16:
      return "This program is already running and can only have one instance running";
    case 19:
      return "This is a compressed program file";
    case 20:
      return "One or more run time libraries are missing or corrupt";
    case 21:
      return "This program requires 32bit extension for Windows";
    case kOpenNoAssociation:
      // The one a user of this system meets (no viewer installed): said in the screens' tongue.
      return kNoViewerText;
    // An unlisted code gives an empty text, which O_ABRIRARCHIVO takes as no message to show.
    default:
      return {};
  }
}

namespace {

int result_code(const os::OpenOutcome& out, const std::string& file) {
  switch (out.result) {
    case os::OpenResult::Started:
      return kOpenStarted;
    case os::OpenResult::FileMissing: {
      // The folder decides which code a missing file gets: "C:\a\b.txt" without a folder C:\a is a
      // path not found, while a bare "b.txt" has an empty parent and is a file not found.
      const std::filesystem::path folder = std::filesystem::path(file).parent_path();
      return !folder.empty() && !os::exists(folder.string()) ? kOpenPathNotFound
                                                             : kOpenFileNotFound;
    }
    case os::OpenResult::OpenerMissing:
    case os::OpenResult::OpenerFailed:
      break;
  }
  // An opener that failed is answered like one that is missing, so both show the no-viewer text.
  return kOpenNoAssociation;
}

}  // namespace

}  // namespace frame

int O_ABRIRARCHIVO(std::string_view file) {
  // The whole name: a cut one would name another file.
  const std::string name = rt::clip(file);
  const int code = frame::result_code(os::open_file(name), name);
  if (code > 32) return code;
  const std::string text = rt::clip(frame::open_result_text(code));
  if (!text.empty()) ui::message(text + "\r\n" + name);
  return code;
}
