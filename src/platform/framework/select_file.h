#pragma once
// File selection: masks, a title, and the current folder kept as it was.
//
//   fw::SelectFileClass files;
//   files.AddMask("All Files", "*.*");
//   std::string path = files.Ask(ORD.ATTACHMENT);   // blank when the user cancelled
#include <string>
#include <string_view>

namespace fw {

class SelectFileClass {
 public:
  void Init();
  void AddMask(std::string_view description, std::string_view pattern);
  std::string WindowTitle;
  bool KeepDirectory = true;  // the current folder is the same after the dialog

  // The file the user chose, starting from the proposed one; blank when cancelled.
  std::string Ask(std::string_view proposed = {}, bool save = false);

 private:
  std::string masks_;
};

}  // namespace fw
