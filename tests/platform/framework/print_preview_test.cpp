// The print preview through the script display: paging and the page typed in, the zoom, a
// button a report adds and its event, printing with the recording printer, printing to a
// file, a missing print command, printing without the preview, the size and zoom kept in the
// settings, and an emptied page list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "platform/framework/ini.h"
#include "platform/framework/print_preview.h"
#include "platform/os/open_file.h"
#include "platform/proc/thread.h"
#include "platform/report/recording_printer.h"
#include "platform/ui/script_display.h"

namespace {

namespace fs = std::filesystem;
using Zoom = fw::PrintPreviewClass::Zoom;

struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "klld-preview-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~Folder() {
    // With ec a failed removal is reported there and not by an exception, which must not leave a
    // destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

// Builds n pages, each showing its number so that their pictures differ. A document starts with
// its first page in place, so new_page is called n - 1 times.
std::shared_ptr<report::Document> pages(int n) {
  auto doc = std::make_shared<report::Document>();
  for (int p = 1; p <= n; ++p) {
    if (p > 1) doc->new_page();
    doc->text({500, 500, 4000, 250}, "Página " + std::to_string(p), {.points = 14});
  }
  return doc;
}

// The width and height of a PNG file, from its header.
std::pair<int, int> png_size(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), 24);
  // PNG stores numbers with the high byte first, the width at byte 16 and the height at byte 20.
  // Bytes 00 00 03 30 give 3 * 256 + 48 = 816.
  auto be = [&](int at) {
    return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
  };
  return {be(16), be(20)};
}

// A report's preview: the button it adds, and how often it was pressed.
struct ReportPreview : fw::PrintPreviewClass {
  fw::Level Open() override {
    // The base class runs first in both overrides, so the button joins a preview that has been
    // opened, and its press is looked at after the base has had the event.
    const fw::Level l = PrintPreviewClass::Open();
    AddButton("?Exportacion", "Exportacion");
    return l;
  }
  fw::Level TakeEvent() override {
    const fw::Level l = PrintPreviewClass::TakeEvent();
    if (Accepted("?Exportacion")) ++exports;
    return l;
  }
  int exports = 0;
};

// The shared set-up: a printer whose jobs a recorder catches, a file opener that only notes the
// names, and a script that plays the user. A test writes its script first and then calls show,
// which runs the preview to its end.
class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    printer.set_devices({"Oficina", "Contabilidad 2"});
    printer.set_folder(folder.path);
    os::set_opener([this](const std::string& file) {
      opened.push_back(file);
      return os::kOpenerOk;
    });
  }
  // The opener captures this fixture, so it must be taken out before the fixture is gone.
  void TearDown() override { os::set_opener(nullptr); }

  // Shows the pages on a procedure thread; true when they were printed.
  bool show(fw::PrintPreviewClass& preview, int n = 5) {
    preview.SetPages(pages(n));
    preview.SetPrinter(printer);
    bool printed = false;
    // Display returns only when the preview is over, so it runs on its own thread and the wait has
    // a limit. Read printed only after the join.
    const int t = proc::start([&] { printed = preview.Display(); });
    EXPECT_TRUE(proc::join(t, std::chrono::seconds(30))) << script.report();
    EXPECT_TRUE(script.ok()) << script.report();
    return printed;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& m : script.messages()) out.push_back(m.request.text);
    return out;
  }

  // The order matters, since members are destroyed from last to first: the scoped display goes
  // before its script, and the recorder before the printer it refers to.
  Folder folder;
  report::Printer printer;
  report::RecordingPrinter recorder{printer};
  std::vector<std::string> opened;
  ui::ScriptDisplay script;
  ui::ScopedDisplay on{script};
};

TEST_F(PreviewTest, PagesOneAtATimeEachDrawnWhenFirstShown) {
  // Copied out while the script runs, because the window is there only as long as the preview. On
  // page 1 first and previous are disabled, next and last are not.
  std::vector<int> disabled_first;
  script.window("PrintPreview")
      .expect("?Paginas", "Página 1 de 5")
      .inspect([&](ui::Window& w) {
        disabled_first = {w["?Primera"].disabled(), w["?Anterior"].disabled(),
                          w["?Siguiente"].disabled(), w["?Ultima"].disabled()};
      })
      .press("?Siguiente")
      .expect("?Paginas", "Página 2 de 5")
      .press("?Ultima")
      .expect("?Paginas", "Página 5 de 5")
      .expect("?Pagina", "5")
      .press("?Anterior")
      .expect("?Paginas", "Página 4 de 5")
      .press("?Primera")
      .type("?Pagina", "3")
      .expect("?Paginas", "Página 3 de 5")
      .type("?Pagina", "6")
      .answer("La página debe estar entre 1 y 5", ui::Ok)
      .expect("?Paginas", "Página 3 de 5")
      .expect("?Pagina", "3")
      .type("?Pagina", "0")
      .answer("La página debe estar entre 1 y 5", ui::Ok)
      .press("?Cerrar");
  fw::PrintPreviewClass preview;
  EXPECT_FALSE(show(preview));
  EXPECT_EQ(disabled_first, (std::vector<int>{1, 1, 0, 0}));
  const std::vector<std::string> files = script.shown("PrintPreview", "?Imagen");
  // Pages 1, 2, 5, 4, 1 again (the same picture), 3: five pictures for five pages shown.
  ASSERT_EQ(files.size(), 6u) << script.report();
  EXPECT_EQ(files[0], files[4]);
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), 5u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"La página debe estar entre 1 y 5",
                                                  "La página debe estar entre 1 y 5"}));
  EXPECT_TRUE(recorder.jobs().empty());
}

TEST_F(PreviewTest, ZoomWholePagePageWidthAndFullSize) {
  struct Seen {
    ui::ImageFit fit;
    std::pair<int, int> size;
  };
  std::vector<Seen> seen;
  // Notes both the fit set on the control and the true size of the picture file, since a zoom can
  // change one without the other: the whole page and 100 % share the 816 by 1056 picture and
  // differ just in fit.
  auto look = [&](ui::Window& w) {
    seen.push_back({w["?Imagen"].fit(), png_size(w["?Imagen"].state().file)});
  };
  script.window("PrintPreview")
      .expect("?Zoom", "Página completa")
      .inspect(look)
      .choose("?Zoom", "Ancho de página")
      .inspect(look)
      .press("?Siguiente")
      .inspect(look)
      .choose("?Zoom", "100 %")
      .inspect(look)
      .choose("?Zoom", "Página completa")
      .inspect(look)
      .press("?Cerrar");
  fw::PrintPreviewClass preview;
  show(preview);
  ASSERT_EQ(seen.size(), 5u);
  // Letter is 8.5 by 11 inches: 8.5 * 96 = 816 and 11 * 96 = 1056; 8.5 * 144 = 1224 and 11 * 144 =
  // 1584.
  const std::pair<int, int> at96{816, 1056}, at144{1224, 1584};  // letter at 96 and 144 dpi
  EXPECT_EQ(seen[0].fit, ui::ImageFit::Box);
  EXPECT_EQ(seen[0].size, at96);
  EXPECT_EQ(seen[1].fit, ui::ImageFit::Width);
  EXPECT_EQ(seen[1].size, at144);
  EXPECT_EQ(seen[2].fit, ui::ImageFit::Width);  // the zoom stays from page to page
  EXPECT_EQ(seen[3].fit, ui::ImageFit::Own);
  EXPECT_EQ(seen[3].size, at96);
  EXPECT_EQ(seen[4].fit, ui::ImageFit::Box);
  EXPECT_EQ(preview.CurrentZoom(), Zoom::Page);
}

TEST_F(PreviewTest, TheAddedButtonReachesTheReportsTakeEvent) {
  bool shown_added = false;
  // The button is pressed on page 1 and again on page 2, so it has to outlast a change of page for
  // the count to reach 2.
  script.window("PrintPreview")
      .inspect([&](ui::Window& w) {
        shown_added = w.find("?Exportacion") && !w["?Exportacion"].hidden() &&
                      w["?Exportacion"].text() == "Exportacion";
      })
      .press("?Exportacion")
      .press("?Siguiente")
      .press("?Exportacion")
      .expect("?Paginas", "Página 2 de 5")
      .press("?Cerrar");
  ReportPreview preview;
  EXPECT_FALSE(show(preview));
  EXPECT_TRUE(shown_added);
  EXPECT_EQ(preview.exports, 2);
}

TEST_F(PreviewTest, ImprimirHandsThePagesToThePrinterWithItsSettings) {
  ASSERT_TRUE(printer.set_device("Contabilidad 2"));
  ASSERT_TRUE(printer.set_copies(2));
  printer.set_landscape(true);
  // Page 2 of 4 is on view when Imprimir is pressed, so pages 3 and 4 were not shown yet must be
  // in the job.
  script.window("PrintPreview").press("?Siguiente").press("?Imprimir");  // closes when printed
  fw::PrintPreviewClass preview;
  EXPECT_TRUE(show(preview, 4));
  const auto jobs = recorder.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].job.device, "Contabilidad 2");
  EXPECT_EQ(jobs[0].job.copies, 2);
  EXPECT_TRUE(jobs[0].job.landscape);
  EXPECT_EQ(jobs[0].job.pages, 4);  // every page, not only those shown
  EXPECT_GT(jobs[0].pdf_bytes, 0);
  // The name holds a blank and must still reach the command as one argument.
  EXPECT_EQ(jobs[0].arguments[2], "Contabilidad 2");
  EXPECT_TRUE(messages().empty());
}

TEST_F(PreviewTest, PrintToFileWritesThePdfUnderTheNameGiven) {
  const std::string target = folder.file("wnld_Lqd645r");
  printer.set_to_file(true, target);
  script.window("PrintPreview").press("?Imprimir");
  fw::PrintPreviewClass preview;
  EXPECT_TRUE(show(preview));
  std::ifstream in(target, std::ios::binary);
  // A PDF begins with these five characters, so the format does not depend on the target's name,
  // which has no extension.
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  EXPECT_TRUE(recorder.jobs().empty());
}

TEST_F(PreviewTest, AMissingPrintCommandOffersThePdfToTheFileOpener) {
  // An answer of 127 makes the preview take the print program as not installed and offer the PDF.
  // Yes hands the file to the opener and No does not; neither closes the window or counts as
  // printed. So two jobs are recorded and one file is opened.
  recorder.answer(127);
  script.window("PrintPreview")
      .press("?Imprimir")
      .answer("No está instalado el programa de impresión \"lp\"", ui::Yes)
      .press("?Imprimir")
      .answer("No está instalado el programa de impresión", ui::No)
      .press("?Cerrar");
  fw::PrintPreviewClass preview;
  EXPECT_FALSE(show(preview));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0]).extension(), ".pdf");
  EXPECT_TRUE(fs::exists(opened[0]));
  EXPECT_EQ(recorder.jobs().size(), 2u);
}

TEST_F(PreviewTest, SkipPreviewPrintsWithoutShowing) {
  fw::PrintPreviewClass preview;
  // No script is written, as no window may open; the pages go straight to the printer.
  preview.SkipPreview = true;
  EXPECT_TRUE(show(preview, 3));
  EXPECT_TRUE(script.windows().empty());
  ASSERT_EQ(recorder.jobs().size(), 1u);
  EXPECT_EQ(recorder.jobs()[0].job.pages, 3);
}

TEST_F(PreviewTest, SizeAndZoomAreKeptInTheSettings) {
  fw::INIClass settings(folder.file("KLLD.INI"));
  script.window("PrintPreview")
      .resize(600, 410)
      .choose("?Zoom", "Ancho de página")
      .press("?Cerrar");
  {
    // This preview ends with the block, so the second one can learn the size and zoom only through
    // the settings.
    fw::PrintPreviewClass preview;
    preview.SetINIManager(&settings);
    show(preview);
  }
  EXPECT_EQ(settings.Fetch("Vista Previa", "Ancho"), "600");
  EXPECT_EQ(settings.Fetch("Vista Previa", "Alto"), "410");
  // The zoom is stored as a short word, not as the text of the list. The key Ancho above is the
  // window's width.
  EXPECT_EQ(settings.Fetch("Vista Previa", "Zoom"), "Ancho");
  ui::Rect second;
  script.window("PrintPreview")
      .expect("?Zoom", "Ancho de página")
      .inspect([&](ui::Window& w) { second = w.rect(); })
      .press("?Cerrar");
  fw::PrintPreviewClass again;
  again.SetINIManager(&settings);
  show(again);
  EXPECT_EQ(second.w, 600);
  EXPECT_EQ(second.h, 410);
  EXPECT_EQ(again.CurrentZoom(), Zoom::Width);
}

TEST_F(PreviewTest, AnEmptiedPageListShowsNothing) {
  fw::PrintPreviewClass preview;
  preview.SetPages(pages(3));
  EXPECT_EQ(preview.PageCount(), 3);
  preview.EmptyPages();
  EXPECT_EQ(preview.PageCount(), 0);
  script.answer("El reporte no tiene páginas", ui::Ok);
  // Starts as true, so the false checked below must come from Display. The show helper would set
  // new pages, so the thread is started here.
  bool printed = true;
  const int t = proc::start([&] { printed = preview.Display(); });
  ASSERT_TRUE(proc::join(t, std::chrono::seconds(30)));
  EXPECT_FALSE(printed);
  EXPECT_TRUE(script.windows().empty());
  EXPECT_TRUE(script.ok()) << script.report();
}

}  // namespace
