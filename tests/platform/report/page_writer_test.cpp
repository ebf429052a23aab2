// The page writer: what each page holds, the PDF it writes and a file it cannot write.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/report/page_writer.h"

namespace {

std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PageWriter, WritesEveryPageAsAPdf) {
  report::Document doc;
  doc.text({600, 800}, "Liquidación Definitiva", {.points = 14, .bold = true});
  doc.text({7900, 1200}, "1,000.00", {.align = report::Align::Right});
  doc.box({600, 1400, 7300, 2000});
  doc.new_page();
  doc.line({600, 900}, {7900, 900});
  ASSERT_EQ(doc.page_count(), 2);
  EXPECT_EQ(doc.page(1).size(), 3u);
  EXPECT_EQ(doc.page(1)[0].text, "Liquidación Definitiva");
  EXPECT_EQ(doc.page(2)[0].kind, report::Document::Item::Line);

  const auto file =
      std::filesystem::temp_directory_path() / ("klld-page-" + std::to_string(::getpid()) + ".pdf");
  std::string error;
  ASSERT_TRUE(doc.write_pdf(file.string(), &error)) << error;
  const std::string pdf = read(file);
  std::filesystem::remove(file);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  const std::regex page("/Type /Page\\b[^s]");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}), 2);
}

TEST(PageWriter, AFileItCannotWriteIsAFailureWithItsReason) {
  report::Document doc;
  doc.text({600, 800}, "x");
  std::string error;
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
