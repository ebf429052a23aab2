#pragma once
// The page model of printed documents: pages of positioned text, rules, boxes, shades and
// images in thousandths of an inch from the top left corner of the page. Only the page being
// filled is in memory: a finished page is written to the run's page file as its dump (one
// line per item, see dump.h) and read back when it is shown or rendered, so a long run keeps
// its memory flat. The same drawing routine writes the pages as a PDF or as PNG images.
//
//   report::Document doc;             // letter size, portrait
//   doc.text({500, 700, 4000, 250}, "Título", {.points = 14, .bold = true});
//   doc.line({500, 900}, {8000, 900});
//   doc.new_page();
//   std::string error;
//   if (!doc.write_pdf("salida.pdf", &error)) ...
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace report {

// Thousandths of an inch.
struct Point {
  int x = 0;
  int y = 0;
};
struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

enum class Align { Left, Right, Centre };

struct TextStyle {
  int points = 9;
  bool bold = false;
  bool italic = false;
  Align align = Align::Left;  // within the text's box
  uint32_t colour = 0;        // 0xRRGGBB
};

class Document {
 public:
  // The page size; letter (8.5 x 11 inches) by default. The document starts with one page.
  explicit Document(int page_width = 8500, int page_height = 11000);
  ~Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;

  int page_width() const { return width_; }
  int page_height() const { return height_; }
  int page_count() const { return static_cast<int>(ends_.size()) + 1; }

  // Ends the current page (it goes to the page file) and starts an empty one.
  void new_page();
  // On the current page. A text is drawn from the top of its box, aligned in it and clipped
  // to it; control characters and broken UTF-8 show as blanks.
  void text(Box box, std::string_view text, TextStyle style = {});
  void line(Point from, Point to, int thickness = 10);
  void box(Box b, int thickness = 10);
  void shade(Box b, double grey);            // a filled box, 0 black to 1 white (in thousandths)
  void image(Box b, std::string_view file);  // a PNG or JPEG file scaled to the box

  // What a page holds, in drawing order.
  struct Item {
    enum Kind { Text, Line, Box, Shade, Image } kind;
    Point a;
    Point b;           // end of a line; width and height of the other kinds
    std::string text;  // a text's characters; an image's file
    TextStyle style;
    int thickness = 0;
    double grey = 0;
  };
  // Page 1 to page_count(): the current page as it stands, a finished one read back.
  std::vector<Item> page(int number) const;
  // The dump of a page (dump.h), one line per item.
  std::string dump(int number) const;

  // The pages as a PDF file (replacing one there). False, with the reason in error, when the
  // file cannot be written or an image cannot be read.
  bool write_pdf(const std::string& path, std::string* error = nullptr) const;
  // Page n as a PNG image at dpi dots per inch (grey when the page has no colour).
  bool write_png(int number, const std::string& path, int dpi = 96,
                 std::string* error = nullptr) const;

 private:
  std::string stored_dump(int number) const;  // a finished page's dump, 1 to page_count() - 1

  int width_;
  int height_;
  std::vector<Item> current_;
  std::FILE* pages_file_ = nullptr;  // finished pages, dumped one after another
  std::vector<long> offsets_;        // where each finished page starts, and its end
  std::vector<long> ends_;
  std::vector<std::string> kept_;  // the finished pages' dumps when no page file can be made
};

// The text as the page writer draws it: valid UTF-8, control characters as blanks.
std::string printable(std::string_view text);

}  // namespace report
