#pragma once
// The print preview: the pages of a finished report, one at a time, each drawn as a picture
// the first time it is shown (a long report opens as fast as a short one), with "Página n de
// N", the moves to the first, previous, next and last page and to a page typed in, the zoom
// (whole page, page width, 100 %), "Imprimir" (the printer, report/printer.h) and "Cerrar".
// With a settings manager it keeps its size and zoom there. SkipPreview prints without
// showing.
//
// A report's own preview derives from it: Open() adds its buttons after the preview's own
// (AddButton), TakeEvent() answers them after the preview's handling.
//
//   fw::PrintPreviewClass preview;
//   preview.SetPages(std::make_shared<report::Document>(report->finish()));
//   preview.SetINIManager(&settings);
//   bool printed = preview.Display();
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/framework/window_manager.h"

namespace report {
class Document;
class Printer;
}  // namespace report

namespace fw {

class INIClass;

class PrintPreviewClass : public WindowManager {
 public:
  enum class Zoom { Page, Width, Full };

  PrintPreviewClass();
  ~PrintPreviewClass() override;

  // The pages shown and printed; EmptyPages() lets them go (and the pictures drawn of them).
  void SetPages(std::shared_ptr<const report::Document> pages);
  void EmptyPages();
  int PageCount() const;
  int CurrentPage() const { return page_; }
  Zoom CurrentZoom() const { return zoom_; }
  // The picture of the page now shown (blank before one is).
  std::string PageFile();

  // Where the size and the zoom are kept between previews (section "Vista Previa").
  void SetINIManager(INIClass* settings) { settings_ = settings; }
  void SetPrinter(report::Printer& printer) { printer_ = &printer; }
  bool SkipPreview = false;

  // Shows the pages until "Cerrar" (or a print), or prints them at once with SkipPreview.
  // True when they were printed. The global request and response are left as they were.
  bool Display();

  // Opens the preview window on the first page; a derived preview calls it first and then
  // adds its own buttons.
  virtual Level Open();
  // A button at the end of the preview's row of buttons, before "Imprimir".
  ui::Control& AddButton(std::string use, std::string text);

  void ShowPage(int page);
  void SetZoom(Zoom zoom);
  // The pages to the printer; a failure is said in a message (and the PDF offered when the
  // print command is missing). True when printed.
  bool Print();

  Level TakeAccepted() override;
  Level TakeNewSelection() override;
  Level TakeWindowEvent() override;

 private:
  void Arrange();
  void Keep();
  std::string Draw(int page, int dpi, std::string& why);

  std::shared_ptr<const report::Document> pages_;
  INIClass* settings_ = nullptr;
  report::Printer* printer_ = nullptr;
  int page_ = 0;
  int typed_page_ = 0;
  std::string zoom_value_;
  Zoom zoom_ = Zoom::Page;
  bool printed_ = false;
  std::vector<std::string> added_;
  std::string folder_;                                // the drawn pages
  std::map<std::pair<int, int>, std::string> drawn_;  // (page, dpi) -> picture
};

}  // namespace fw
