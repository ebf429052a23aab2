#pragma once
// Image files for image controls. A file name that comes from data is only ever looked up as a
// plain name inside the configured folder, so a value such as "../../etc/passwd" or an
// absolute path cannot make the program read a file elsewhere.
#include <optional>
#include <string>
#include <string_view>

namespace os {

// folder + "/" + name when name is a plain file name: not empty, not "." or "..", without '/'
// or '\\' (a name written on Windows counts as a path) and without control characters. Empty
// folder (nothing configured) or a refused name: nullopt.
std::optional<std::string> safe_join(std::string_view folder, std::string_view name);

enum class ImageStatus {
  Ok,
  NoName,      // blank name: the control shows nothing
  BadName,     // not a plain name, or no folder configured
  Missing,     // no such file in the folder
  NotAFile,    // a folder, a device ...
  Unreadable,  // no permission to read it
};

struct ImageFile {
  ImageStatus status = ImageStatus::NoName;
  std::string path;     // the file to show when status is Ok
  std::string message;  // why it cannot be shown, for a log or a tip ("" when Ok or NoName)
};

// The image file name (trailing blanks ignored) checked inside folder.
ImageFile find_image(std::string_view folder, std::string_view name);

}  // namespace os
