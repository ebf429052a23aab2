#pragma once
// A small page writer for printed documents: pages of text, lines and boxes placed in
// thousandths of an inch from the top left corner of the page, written out as a PDF.
//
//   report::Document doc;             // letter size, portrait
//   doc.text({500, 800}, "Título", {.points = 14, .bold = true});
//   doc.line({500, 900}, {8000, 900});
//   doc.new_page();
//   std::string error;
//   if (!doc.write_pdf("salida.pdf", &error)) ...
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
  double points = 9;
  bool bold = false;
  Align align = Align::Left;  // about the point given: its left end, right end or middle
};

class Document {
 public:
  // The page size; letter (8.5 x 11 inches) by default. The document starts with one page.
  explicit Document(int page_width = 8500, int page_height = 11000);

  int page_width() const { return width_; }
  int page_height() const { return height_; }
  int page_count() const { return static_cast<int>(pages_.size()); }

  void new_page();
  // On the current page. A text's point is on its base line; a line break is not a new line.
  void text(Point at, std::string_view text, TextStyle style = {});
  void line(Point from, Point to, int thickness = 10);
  void box(Box b, int thickness = 10);
  void shade(Box b, double grey);  // a filled box, 0 black to 1 white

  // The pages as a PDF file (replacing one there). False, with the reason in error, when the
  // file cannot be written.
  bool write_pdf(const std::string& path, std::string* error = nullptr) const;

  // What a page holds, for checks without rendering.
  struct Item {
    enum Kind { Text, Line, Box, Shade } kind;
    Point a;
    Point b;  // end of a line; width and height of a box
    std::string text;
    TextStyle style;
    int thickness = 0;
    double grey = 0;
  };
  const std::vector<Item>& page(int number) const { return pages_.at(number - 1); }

 private:
  int width_;
  int height_;
  std::vector<std::vector<Item>> pages_;
};

// The text as the page writer draws it: valid UTF-8, control characters as blanks.
std::string printable(std::string_view text);

}  // namespace report
