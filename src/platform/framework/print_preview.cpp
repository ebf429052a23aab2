/*
 * Shows a finished report page by page in a window and prints it on request. Display drives a run:
 * Open restores size and zoom, Ask handles the events, Keep stores the settings and Kill ends the
 * window. Buttons, the page entry and the zoom list all lead to ShowPage, which gets a picture
 * from Draw and then brings the controls into line with page_. Pictures are PNG files in a
 * temporary folder that lives as long as the current document.
 */
#include "platform/framework/print_preview.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "platform/framework/ini.h"
#include "platform/os/open_file.h"
#include "platform/report/page_writer.h"
#include "platform/report/printer.h"
#include "platform/ui/message.h"

namespace fw {
namespace {

constexpr const char* kSection = "Vista Previa";
constexpr int kWidth = 560, kHeight = 360;  // dialog units
constexpr int kLeastWidth = 420, kLeastHeight = 250, kMost = 4000;
constexpr int kButton = 40, kAdded = 54;

// The picture's resolution for each zoom: the whole page and 100 % at the screen's 96 dots
// an inch (the whole page is scaled down into its box), the page width sharper, since it is
// scaled to the box's width.
int dpi_of(PrintPreviewClass::Zoom z) {
  return z == PrintPreviewClass::Zoom::Width ? 144 : 96;
}

ui::ImageFit fit_of(PrintPreviewClass::Zoom z) {
  switch (z) {
    case PrintPreviewClass::Zoom::Width:
      return ui::ImageFit::Width;
    case PrintPreviewClass::Zoom::Full:
      return ui::ImageFit::Own;
    default:
      return ui::ImageFit::Box;
  }
}

// These strings serve both as the values of the ?Zoom list and as the stored setting, so they must
// agree with the entries set in the constructor and with zoom_of.
const char* value_of(PrintPreviewClass::Zoom z) {
  switch (z) {
    case PrintPreviewClass::Zoom::Width:
      return "Ancho";
    case PrintPreviewClass::Zoom::Full:
      return "100";
    default:
      return "Pagina";
  }
}

PrintPreviewClass::Zoom zoom_of(std::string_view v) {
  if (v == "Ancho") return PrintPreviewClass::Zoom::Width;
  if (v == "100") return PrintPreviewClass::Zoom::Full;
  // An unknown or damaged setting falls back to the whole page.
  return PrintPreviewClass::Zoom::Page;
}

// A size kept in the settings; def when it is not a number from least to kMost.
int number_or(const std::string& text, int least, int def) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // Trailing characters make the text invalid, so "600px" gives def. A number too large for long
  // comes back from strtol as LONG_MAX and fails the kMost test.
  if (text.empty() || *end != '\0' || v < least || v > kMost) return def;
  return static_cast<int>(v);
}

std::string opener_failure(const os::OpenOutcome& r) {
  switch (r.result) {
    case os::OpenResult::FileMissing:
      return "el archivo ya no existe";
    case os::OpenResult::OpenerMissing:
      return "no hay instalado un programa para abrir archivos";
    default:
      return "no hay un programa asociado a los archivos PDF";
  }
}

}  // namespace

// The use-names given here are the keys by which Arrange, ShowPage and TakeAccepted find the
// controls; a change must be made in all of them. typed_page_ and zoom_value_ are bound to their
// controls, so the code moves values with update and display.
PrintPreviewClass::PrintPreviewClass() : WindowManager("PrintPreview", "Vista Previa") {
  ui::Window& w = Window();
  w.add(ui::ControlKind::Button, "?Primera", "&Primera").set_tip("Primera página");
  w.add(ui::ControlKind::Button, "?Anterior", "&Anterior").set_tip("Página anterior");
  w.add(ui::ControlKind::Button, "?Siguiente", "&Siguiente").set_tip("Página siguiente");
  w.add(ui::ControlKind::Button, "?Ultima", "Ú&ltima").set_tip("Última página");
  w.add(ui::ControlKind::Prompt, "?Pagina:Prompt", "Ir a la página:");
  w.add(ui::ControlKind::Entry, "?Pagina").set_picture("@n5").use(typed_page_);
  w.add(ui::ControlKind::String, "?Paginas");
  w.add(ui::ControlKind::DropList, "?Zoom")
      .set_entries({{"Página completa", "Pagina"}, {"Ancho de página", "Ancho"}, {"100 %", "100"}})
      .use(zoom_value_);
  w.add(ui::ControlKind::Button, "?Imprimir", "&Imprimir");
  w.add(ui::ControlKind::Button, "?Cerrar", "&Cerrar");
  w.add(ui::ControlKind::Image, "?Imagen");
  zoom_value_ = value_of(zoom_);
  printer_ = &report::printer();
}

PrintPreviewClass::~PrintPreviewClass() {
  EmptyPages();
}

void PrintPreviewClass::SetPages(std::shared_ptr<const report::Document> pages) {
  // The cached pictures are keyed by page number and resolution only, so they must go before
  // another document comes in.
  EmptyPages();
  pages_ = std::move(pages);
}

void PrintPreviewClass::EmptyPages() {
  pages_.reset();
  drawn_.clear();
  if (!folder_.empty()) {
    std::error_code ec;
    // The error_code form does not throw on a file system error, which matters because the
    // destructor comes through here.
    std::filesystem::remove_all(folder_, ec);
    folder_.clear();
  }
  page_ = 0;
}

int PrintPreviewClass::PageCount() const {
  return pages_ ? pages_->page_count() : 0;
}

std::string PrintPreviewClass::PageFile() {
  return Window()["?Imagen"].state().file;
}

ui::Control& PrintPreviewClass::AddButton(std::string use, std::string text) {
  // The name is stored before use is moved into the control, and Arrange comes after the control
  // exists because it looks up each added name.
  added_.push_back(use);
  ui::Control& b = Window().add(ui::ControlKind::Button, std::move(use), std::move(text));
  Arrange();
  return b;
}

// Places every control from the window's current size, with a floor below which the layout stops
// shrinking. The navigation group runs from the left edge and the closing group from the right, so
// widening the window opens the gap between them.
void PrintPreviewClass::Arrange() {
  ui::Window& w = Window();
  const ui::Rect r = w.rect();
  const int width = std::max(kLeastWidth, r.w.value_or(kWidth));
  const int height = std::max(kLeastHeight, r.h.value_or(kHeight));
  const int y = 3, h = 14;
  w["?Primera"].at(4, y, kButton, h);
  w["?Anterior"].at(4 + (kButton + 2), y, kButton, h);
  w["?Siguiente"].at(4 + 2 * (kButton + 2), y, kButton, h);
  w["?Ultima"].at(4 + 3 * (kButton + 2), y, kButton, h);
  // The four buttons start at 4, 46, 88 and 130, which puts the page prompt at 176.
  const int after = 4 + 4 * (kButton + 2) + 4;
  w["?Pagina:Prompt"].at(after, y + 3, 50, 10);
  w["?Pagina"].at(after + 50, y, 24, h);
  w["?Paginas"].at(after + 78, y + 3, 60, 10);
  w["?Zoom"].at(after + 140, y, 70, h);
  int right = width - 4 - kButton;
  w["?Cerrar"].at(right, y, kButton, h);
  right -= kButton + 2;
  w["?Imprimir"].at(right, y, kButton, h);
  // Going backwards from ?Imprimir leaves the added buttons in the order they were added, left to
  // right. At width 560 ?Imprimir stands at 474 and the last added button at 418.
  for (auto it = added_.rbegin(); it != added_.rend(); ++it) {
    right -= kAdded + 2;
    w[*it].at(right, y, kAdded, h);
  }
  // The picture takes what is left under the button row: at 560 by 360 it starts at y 21 and
  // measures 552 by 335.
  w["?Imagen"].at(4, y + h + 4, width - 8, height - (y + h + 4) - 4);
}

// Returns the picture file of a page, drawing it only the first time for each resolution. The
// whole page and 100 % share 96 dpi and therefore one file. An empty result means failure, with
// the reason in why; failures are not stored, so the next call tries again. Needs a document in
// pages_.
std::string PrintPreviewClass::Draw(int page, int dpi, std::string& why) {
  const auto key = std::make_pair(page, dpi);
  if (auto it = drawn_.find(key); it != drawn_.end()) return it->second;
  if (folder_.empty()) {
    std::error_code ec;
    // mkdtemp replaces the X's in the string itself and creates a folder for this user alone.
    // folder_ is set only on success, so EmptyPages never removes a folder that was not made here.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "klld-vista-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
      why = "no se pudo crear la carpeta de las páginas";
      return {};
    }
    folder_ = pattern;
  }
  const std::string file = fmt::format("{}/pagina-{:05}-{}.png", folder_, page, dpi);
  if (!pages_->write_png(page, file, dpi, &why)) return {};
  drawn_[key] = file;
  return file;
}

void PrintPreviewClass::ShowPage(int page) {
  ui::Window& w = Window();
  const int n = PageCount();
  if (n == 0) {
    page_ = 0;
    w["?Imagen"].set_file({});
    w["?Paginas"].set_text("Sin páginas");
    return;
  }
  // Callers may go one page too far: page_ - 1 on the first page comes back as 1.
  page = std::clamp(page, 1, n);
  std::string why;
  const std::string file = Draw(page, dpi_of(zoom_), why);
  if (file.empty()) {
    ui::message(fmt::format("No se pudo mostrar la página {}: {}", page, why), "Vista Previa",
                ui::Icon::Exclamation);
    // After a failure the page already shown stays current. If there was none, the requested one
    // becomes current, so that the buttons and SetZoom have a page to start from.
    if (page_ == 0) page_ = page;
    return;
  }
  page_ = page;
  typed_page_ = page;
  w["?Imagen"].set_fit(fit_of(zoom_)).set_file(file);
  w["?Paginas"].set_text(fmt::format("Página {} de {}", page, n));
  w["?Primera"].set_disabled(page == 1);
  w["?Anterior"].set_disabled(page == 1);
  w["?Siguiente"].set_disabled(page == n);
  w["?Ultima"].set_disabled(page == n);
  // Open calls this before the window is open, when there is nothing to refresh yet.
  if (w.is_open()) w.display("?Pagina");
}

void PrintPreviewClass::SetZoom(Zoom zoom) {
  zoom_ = zoom;
  zoom_value_ = value_of(zoom);
  if (Window().is_open()) Window().display("?Zoom");
  // Before the first page is shown only the choice is recorded; Open draws with it later.
  if (page_) ShowPage(page_);
}

// The order matters: the stored size and zoom come first, the default size fills in when there is
// none, Arrange works from that size, and ShowPage draws at the restored zoom before the base
// class opens the window. A stored size out of range leaves the current or default one.
Level PrintPreviewClass::Open() {
  if (settings_) {
    ui::Window& w = Window();
    const ui::Rect r = w.rect();
    w.at(r.x, r.y,
         number_or(settings_->Fetch(kSection, "Ancho"), kLeastWidth, r.w.value_or(kWidth)),
         number_or(settings_->Fetch(kSection, "Alto"), kLeastHeight, r.h.value_or(kHeight)));
    zoom_ = zoom_of(settings_->Fetch(kSection, "Zoom", value_of(zoom_)));
    zoom_value_ = value_of(zoom_);
  }
  if (!Window().rect().w) Window().at({}, {}, kWidth, kHeight);
  Arrange();
  // Showing the same document again returns to the page last shown, since only EmptyPages resets
  // page_.
  ShowPage(page_ ? page_ : 1);
  return WindowManager::Open();
}

void PrintPreviewClass::Keep() {
  if (!settings_) return;
  const ui::Rect r = Window().rect();
  if (r.w) settings_->Update(kSection, "Ancho", std::to_string(*r.w));
  if (r.h) settings_->Update(kSection, "Alto", std::to_string(*r.h));
  settings_->Update(kSection, "Zoom", value_of(zoom_));
}

bool PrintPreviewClass::Display() {
  // Both globals are put back at the end, so the caller finds its own request and response
  // whatever the window did with them.
  const int request = GlobalRequest, response = GlobalResponse;
  printed_ = false;
  if (PageCount() == 0) {
    ui::message("El reporte no tiene páginas", "Vista Previa", ui::Icon::Exclamation);
    return false;
  }
  if (SkipPreview) {
    printed_ = Print();
  } else {
    if (Open() == Level::Benign) Ask();
    // The size is read from the window before Kill.
    Keep();
    Kill();
  }
  GlobalRequest = request;
  GlobalResponse = response;
  return printed_;
}

bool PrintPreviewClass::Print() {
  if (!pages_) return false;
  const report::PrintOutcome out = printer_->print(*pages_);
  if (out.ok()) return true;
  // With no print command but a PDF at hand, the user may open that instead. This still answers
  // false: nothing was printed, so the preview stays open and Display does not report a printout.
  if (out.result == report::PrintResult::CommandMissing && !out.pdf.empty()) {
    const int answer =
        ui::message(out.message + ".|¿Desea abrir el reporte en PDF con el visor del escritorio?",
                    "Imprimir", ui::Icon::Question, ui::Yes | ui::No, ui::Yes);
    if (answer == ui::Yes) {
      const os::OpenOutcome opened = os::open_file(out.pdf);
      if (!opened.ok())
        ui::message(
            fmt::format("No se pudo abrir el archivo {}: {}", out.pdf, opener_failure(opened)),
            "Imprimir", ui::Icon::Exclamation);
    }
    return false;
  }
  ui::message(out.message, "Imprimir", ui::Icon::Exclamation);
  return false;
}

Level PrintPreviewClass::TakeAccepted() {
  if (Is("?Primera")) {
    ShowPage(1);
  } else if (Is("?Anterior")) {
    ShowPage(page_ - 1);
  } else if (Is("?Siguiente")) {
    ShowPage(page_ + 1);
  } else if (Is("?Ultima")) {
    ShowPage(PageCount());
  } else if (Is("?Pagina")) {
    // Brings the typed number into typed_page_. Unlike the buttons, a number out of range is
    // refused rather than clamped, and the entry goes back to the current page and is selected
    // again.
    Window().update("?Pagina");
    if (typed_page_ >= 1 && typed_page_ <= PageCount()) {
      ShowPage(typed_page_);
    } else {
      ui::message(fmt::format("La página debe estar entre 1 y {}", PageCount()), "Vista Previa",
                  ui::Icon::Exclamation);
      typed_page_ = page_;
      Window().display("?Pagina");
      Window().select("?Pagina");
    }
  } else if (Is("?Zoom")) {
    Window().update("?Zoom");
    SetZoom(zoom_of(zoom_value_));
  } else if (Is("?Imprimir")) {
    // The window closes only after a successful printout; otherwise the user can try again.
    if (Print()) {
      printed_ = true;
      Post(ui::EventKind::CloseWindow);
    }
  } else if (Is("?Cerrar")) {
    Post(ui::EventKind::CloseWindow);
  } else {
    return WindowManager::TakeAccepted();
  }
  return Level::Benign;
}

Level PrintPreviewClass::TakeNewSelection() {
  // A choice in the list redraws at once, without waiting for the control to be accepted. If
  // TakeAccepted then handles the same zoom, Draw finds the picture already made.
  if (Is("?Zoom")) {
    Window().update("?Zoom");
    SetZoom(zoom_of(zoom_value_));
    return Level::Benign;
  }
  return WindowManager::TakeNewSelection();
}

Level PrintPreviewClass::TakeWindowEvent() {
  // The positions are computed from the window's size, so they must be worked out again when it
  // changes.
  if (Event().kind == ui::EventKind::Resized) Arrange();
  return WindowManager::TakeWindowEvent();
}

}  // namespace fw
