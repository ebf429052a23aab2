// The printer: the devices it may print on, the copies, the print command's arguments (each
// value one argument, whatever it holds), printing to a file, and what it says when the
// command is missing or fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/report/recording_printer.h"

namespace {

namespace fs = std::filesystem;
using report::PrintResult;

// Owns a temporary folder for one test and removes it with its contents, also when a check ends
// the test early.
struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "klld-printer-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own writable
    // storage.
    path = ::mkdtemp(pattern.data());
  }
  ~Folder() {
    std::error_code ec;
    // The error code overload reports a failed removal without throwing, which a destructor must
    // not do.
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return path + "/" + name; }
  // Counts the direct entries only; the tests use it to see whether a temporary PDF was left
  // behind.
  size_t files() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(path), {}));
  }
  std::string path;
};

// A file shorter than n gives just the bytes read, and one that cannot be opened gives an empty
// string, so a comparison fails cleanly instead of seeing padding.
std::string head(const std::string& file, size_t n = 5) {
  std::ifstream in(file, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), static_cast<std::streamsize>(n));
  return s.substr(0, static_cast<size_t>(in.gcount()));
}

report::Document three_pages() {
  report::Document doc;
  for (int p = 1; p <= 3; ++p) {
    // A new document already has its first page, so a break is needed only before pages 2 and 3.
    if (p > 1) doc.new_page();
    doc.text({500, 500, 4000, 250}, "Página " + std::to_string(p));
  }
  return doc;
}

// The folder is declared before the printer and therefore outlives it.
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The blank name is there to be dropped: the first test expects two devices from these three.
    p.set_devices({"Oficina", "Contabilidad 2", "  "});
    p.set_folder(folder.path);
  }
  Folder folder;
  report::Printer p;
};

TEST_F(PrinterTest, OnlyConfiguredDevicesAndCopiesFromOneToNinetyNine) {
  EXPECT_EQ(p.devices(), (std::vector<std::string>{"Oficina", "Contabilidad 2"}));
  EXPECT_EQ(p.device(), "Oficina");  // the first, at the start
  std::string why;
  EXPECT_FALSE(p.set_device("Recepcion", &why));
  EXPECT_EQ(why, "La impresora \"Recepcion\" no está configurada");
  // The reason is optional, and a refused device leaves the current one in place.
  EXPECT_FALSE(p.set_device(""));
  EXPECT_EQ(p.device(), "Oficina");
  // Trailing blanks are ignored when the name is looked up, and the stored name comes without
  // them.
  EXPECT_TRUE(p.set_device("Contabilidad 2   "));
  EXPECT_EQ(p.device(), "Contabilidad 2");
  // 0 and 100 lie just outside the range of 1 to 99. The three refusals leave the count at 1.
  for (int bad : {0, -1, 100}) {
    EXPECT_FALSE(p.set_copies(bad, &why)) << bad;
    EXPECT_EQ(why, "El número de copias debe estar entre 1 y 99");
  }
  EXPECT_EQ(p.copies(), 1);
  EXPECT_TRUE(p.set_copies(99));
  // A new list without the current device moves it to the first of the list.
  p.set_devices({"Bodega"});
  EXPECT_EQ(p.device(), "Bodega");
}

TEST(PrintCommand, EveryValueIsOneArgumentWhateverItHolds) {
  // Blanks, quotes and shell characters in the device name must stay inside one argument, neither
  // split nor interpreted.
  report::PrintJob job{.device = "Caja; rm -rf ~ $(id) \"x\"", .copies = 2, .file = "/tmp/a b.pdf"};
  EXPECT_EQ(report::command_arguments(report::default_print_command(), job),
            (std::vector<std::string>{"lp", "-d", "Caja; rm -rf ~ $(id) \"x\"", "-n", "2",
                                      "/tmp/a b.pdf"}));
  // Placeholders inside a word; a value is never read again for placeholders.
  job.device = "{file}";
  // The command is split at blanks and tabs before the values go in. "-P{device}" thus becomes
  // "-P{file}" and stays so, although the inserted text looks like a placeholder itself.
  EXPECT_EQ(report::command_arguments(
                report::split_command("  lpr  -P{device}\t-#{copies} {file} "), job),
            (std::vector<std::string>{"lpr", "-P{file}", "-#2", "/tmp/a b.pdf"}));
  EXPECT_TRUE(report::split_command("   ").empty());
}

TEST_F(PrinterTest, TheRecordingPrinterGetsTheJobAndTheTemporaryPdfGoes) {
  // Connected before printing, it records the job and its arguments, so the test can inspect them
  // without a real printer.
  report::RecordingPrinter rec(p);
  ASSERT_TRUE(p.set_device("Contabilidad 2"));
  ASSERT_TRUE(p.set_copies(3));
  p.set_landscape(true);
  const report::PrintOutcome out = p.print(three_pages());
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.result, PrintResult::Sent);
  const auto jobs = rec.jobs();
  ASSERT_EQ(jobs.size(), 1u);
  const report::PrintJob& j = jobs[0].job;
  EXPECT_EQ(j.device, "Contabilidad 2");
  EXPECT_EQ(j.copies, 3);
  EXPECT_TRUE(j.landscape);
  EXPECT_EQ(j.pages, 3);
  // The size was noted during the job; the PDF itself no longer exists when this runs.
  EXPECT_GT(jobs[0].pdf_bytes, 0);
  EXPECT_EQ(jobs[0].arguments,
            (std::vector<std::string>{"lp", "-d", "Contabilidad 2", "-n", "3", j.file}));
  // The temporary PDF was made in the folder set on the printer, which gives the empty folder
  // below its meaning.
  EXPECT_EQ(fs::path(j.file).parent_path(), fs::path(folder.path));
  EXPECT_EQ(folder.files(), 0u);  // the print system keeps its own copy
}

TEST_F(PrinterTest, PrintingToAFileWritesThePdfUnderTheName) {
  report::RecordingPrinter rec(p);
  const std::string target = folder.file("liq630r");
  // While this is on, the output goes to the named file and no job reaches the print command.
  p.set_to_file(true, target);
  const report::PrintOutcome out = p.print(three_pages());
  ASSERT_EQ(out.result, PrintResult::ToFile) << out.message;
  EXPECT_EQ(head(target), "%PDF-");
  EXPECT_TRUE(rec.jobs().empty());
  p.set_to_file(true, folder.file("no/such/folder/x.pdf"));
  const report::PrintOutcome bad = p.print(three_pages());
  EXPECT_EQ(bad.result, PrintResult::FileFailed);
  EXPECT_NE(bad.message.find("No se pudo escribir el archivo"), std::string::npos) << bad.message;
}

// The real command, run without a shell: its arguments arrive as they are.
TEST_F(PrinterTest, TheCommandRunsWithItsArgumentsApart) {
  const std::string copy = folder.file("copia de (1).pdf");
  // "cp" copies the PDF to a name with blanks and parentheses. A shell would have split or
  // rejected that name, so the copy shows that it arrived whole.
  p.set_command({"cp", "{file}", copy});
  const report::PrintOutcome out = p.print(three_pages());
  ASSERT_EQ(out.result, PrintResult::Sent) << out.message;
  EXPECT_EQ(head(copy), "%PDF-");
  EXPECT_EQ(folder.files(), 1u);  // only the copy: the temporary PDF is gone
}

TEST_F(PrinterTest, AMissingOrFailingCommandIsSaidAndThePdfKept) {
  // A program that is not found has its own result, apart from one that ran and failed.
  p.set_command({"klld-no-such-print-program", "{file}"});
  const report::PrintOutcome missing = p.print(three_pages());
  EXPECT_EQ(missing.result, PrintResult::CommandMissing);
  EXPECT_EQ(missing.message,
            "No está instalado el programa de impresión \"klld-no-such-print-program\"");
  // The outcome names the PDF that was kept, so what was to be printed is still available.
  EXPECT_EQ(head(missing.pdf), "%PDF-");

  // "false" does nothing but exit with code 1, the code quoted in the message.
  p.set_command({"false"});
  const report::PrintOutcome failed = p.print(three_pages());
  EXPECT_EQ(failed.result, PrintResult::CommandFailed);
  EXPECT_EQ(failed.message, "La impresión no se hizo: \"false\" terminó con el código 1");
  EXPECT_FALSE(failed.ok());
}

TEST(PrinterDevices, NoConfiguredPrinterIsSaid) {
  report::Printer p;
  // With an empty list there is no device to fall back on, so printing stops with its own result.
  p.set_devices({});
  const report::PrintOutcome out = p.print(three_pages());
  EXPECT_EQ(out.result, PrintResult::NoDevice);
  EXPECT_FALSE(out.ok());
}

}  // namespace
