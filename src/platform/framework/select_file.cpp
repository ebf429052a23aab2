/*
 * Gathers file masks into one text and shows the file dialog with them, putting the current folder
 * back afterwards if asked.
 */
#include "platform/framework/select_file.h"

#include <filesystem>
#include <system_error>

#include "platform/ui/message.h"

namespace fw {

void SelectFileClass::Init() {
  masks_.clear();
  WindowTitle.clear();
  KeepDirectory = true;
}

void SelectFileClass::AddMask(std::string_view description, std::string_view pattern) {
  // Descriptions and patterns alternate, as in "All Files|*.*|Text|*.txt".
  if (!masks_.empty()) masks_ += '|';
  masks_ += std::string(description) + "|" + std::string(pattern);
}

std::string SelectFileClass::Ask(std::string_view proposed, bool save) {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  std::string file(proposed);
  const bool chosen = ui::select_file(WindowTitle, file, masks_, save);
  // If the folder could not be read beforehand there is nothing to return to, so this is skipped.
  if (KeepDirectory && !ec) std::filesystem::current_path(here, ec);
  return chosen ? file : std::string();
}

}  // namespace fw
