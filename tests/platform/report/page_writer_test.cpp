// The page writer: what each page holds, the PDF it writes and a file it cannot write.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/report/page_writer.h"

namespace {

// Binary mode keeps the bytes of the PDF unchanged.
std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PageWriter, WritesEveryPageAsAPdf) {
  report::Document doc;
  doc.text({600, 600, 4000, 250}, "Liquidación Definitiva", {.points = 14, .bold = true});
  doc.text({6000, 1000, 1900, 200}, "1,000.00", {.align = report::Align::Right});
  doc.box({600, 1400, 7300, 2000});
  // Closes page 1 with its three items; the line drawn next is the first item of page 2.
  doc.new_page();
  doc.line({600, 900}, {7900, 900});
  ASSERT_EQ(doc.page_count(), 2);
  EXPECT_EQ(doc.page(1).size(), 3u);
  EXPECT_EQ(doc.page(1)[0].text, "Liquidación Definitiva");
  EXPECT_EQ(doc.page(2)[0].kind, report::Document::Item::Line);

  // The process number in the name keeps test runs at the same time from sharing a file.
  const auto file =
      std::filesystem::temp_directory_path() / ("klld-page-" + std::to_string(::getpid()) + ".pdf");
  std::string error;
  ASSERT_TRUE(doc.write_pdf(file.string(), &error)) << error;
  const std::string pdf = read(file);
  std::filesystem::remove(file);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  // Counts page objects but not the "/Pages" node that groups them, which would add one to the
  // total.
  const std::regex page("/Type /Page\\b[^s]");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}), 2);
}

TEST(PageWriter, AFinishedPageIsReadBackFromThePageFileAsItWasDrawn) {
  report::Document doc;
  doc.text({100, 200, 3000, 150}, "dice \"hola\" \\ fin",
           {.points = 8, .italic = true, .colour = 0x00FF00});
  doc.shade({0, 0, 500, 250}, 0.85);
  doc.image({10, 20, 30, 40}, "logo.jpg");
  // The page as text, one item to a line: the shade's 0.85 is written as 850, and the quotes and
  // the backslash are escaped so that the text can be read back exactly.
  const std::string page = R"(T 100 200 3000 150 L 8 I #00FF00 "dice \"hola\" \\ fin"
S 0 0 500 250 850
I 10 20 30 40 "logo.jpg"
)";
  EXPECT_EQ(doc.dump(1), page);
  doc.new_page();
  doc.line({0, 0}, {10, 10}, 5);
  EXPECT_EQ(doc.dump(1), page);  // now from the page file
  EXPECT_EQ(doc.page(1)[0].text, "dice \"hola\" \\ fin");
  EXPECT_EQ(doc.dump(2), "L 0 0 10 10 5\n");
}

TEST(PageWriter, AFileItCannotWriteIsAFailureWithItsReason) {
  report::Document doc;
  doc.text({600, 600, 1000, 200}, "x");
  std::string error;
  // The parent folder does not exist, so the file cannot be created.
  EXPECT_FALSE(doc.write_pdf("/no/such/folder/x.pdf", &error));
  EXPECT_FALSE(error.empty());
}

TEST(PageWriter, ControlCharactersAndBrokenSequencesPrintAsBlanks) {
  const struct {
    std::string in, out;
  } cases[] = {{"Año\tdos", "Año dos"}, {"a\nb", "a b"}, {"x\xFFy", "x y"}, {"\xC3", " "}};
  for (const auto& c : cases) EXPECT_EQ(report::printable(c.in), c.out) << c.in;
}

}  // namespace
