#pragma once
// What the two classification windows share: the list over GLO:QCL, filled with the
// window's catalogue unless it holds that catalogue already, a criterion edited at a time,
// and the closing as completed with GLO:FILTRADO and GLO:ORDEN blank.
#include <functional>
#include <string>

#include "classification/catalogues.h"
#include "frame/frame.h"

namespace classification {

class ClassificationWindow : public frame::WindowFrame {
 public:
  // `edit` runs the criterion form on the current row of GLO:QCL; `page_break` adds the
  // check box of GLO:SALTO.
  ClassificationWindow(std::string procedure, std::string window_id, Catalogue catalogue,
                       std::function<void()> edit, bool page_break);

  fw::Level OpenFiles() override;
  fw::Level Prepare() override;
  fw::Level TakeAccepted() override;

 private:
  void show_queue();
  void Edit();
  void Continue();

  Catalogue catalogue_;
  std::function<void()> edit_;
  int row_ = 0;
};

}  // namespace classification
