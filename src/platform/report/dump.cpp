/*
 * Turns page items into lines of text and back, which serves both for comparing pages and for
 * storing finished ones. append_dump writes the kind's letter, the four position numbers and then
 * the fields of that kind; read_dump takes them in the same order through a Reader that walks
 * along the line. The two functions have to change together, because a finished page exists only
 * as these lines. Reader does not stop at an error: it clears ok and goes on, and read_dump
 * returns that flag at the end.
 */
#include "platform/report/dump.h"

#include <charconv>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

namespace report {
namespace {

void quoted(std::string& out, std::string_view s) {
  out += '"';
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

// Reads the next whole number or word, skipping one blank before it.
struct Reader {
  std::string_view s;
  size_t i = 0;
  bool ok = true;

  // Skips a single blank, so two in a row give an empty word, which counts as an error.
  std::string_view word() {
    if (i < s.size() && s[i] == ' ') ++i;
    const size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (start == i) ok = false;
    return s.substr(start, i - start);
  }
  int number() {
    const std::string_view w = word();
    int v = 0;
    const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word has to be a number: "12a" clears ok although 12 was read.
    if (ec != std::errc() || p != w.data() + w.size()) ok = false;
    return v;
  }
  std::string text() {
    if (i < s.size() && s[i] == ' ') ++i;
    std::string out;
    if (i >= s.size() || s[i] != '"') {
      ok = false;
      return out;
    }
    // A backslash is dropped and the character after it taken as it is, so an escaped quote does
    // not end the text. Running out of line before the closing quote clears ok.
    for (++i; i < s.size() && s[i] != '"'; ++i) {
      if (s[i] == '\\' && i + 1 < s.size()) ++i;
      out += s[i];
    }
    if (i >= s.size()) ok = false;
    ++i;
    return out;
  }
};

}  // namespace

void append_dump(std::string& out, const Document::Item& it) {
  using K = Document::Item::Kind;
  switch (it.kind) {
    case K::Text: {
      const TextStyle& st = it.style;
      const char align = st.align == Align::Right ? 'R' : st.align == Align::Centre ? 'C' : 'L';
      const char* style = st.bold ? (st.italic ? "BI" : "B") : st.italic ? "I" : "N";
      fmt::format_to(std::back_inserter(out), "T {} {} {} {} {} {} {} ", it.a.x, it.a.y, it.b.x,
                     it.b.y, align, st.points, style);
      // Black is left out, and read_dump then keeps the default of 0. Blue, 255, is written as
      // #0000FF.
      if (st.colour) fmt::format_to(std::back_inserter(out), "#{:06X} ", st.colour);
      quoted(out, it.text);
      break;
    }
    case K::Line:
      fmt::format_to(std::back_inserter(out), "L {} {} {} {} {}", it.a.x, it.a.y, it.b.x, it.b.y,
                     it.thickness);
      break;
    case K::Box:
      fmt::format_to(std::back_inserter(out), "B {} {} {} {} {}", it.a.x, it.a.y, it.b.x, it.b.y,
                     it.thickness);
      break;
    case K::Shade:
      // Grey keeps three decimals: 0.3333 is written as 333 and read back as 0.333.
      fmt::format_to(std::back_inserter(out), "S {} {} {} {} {}", it.a.x, it.a.y, it.b.x, it.b.y,
                     static_cast<int>(std::lround(it.grey * 1000)));
      break;
    case K::Image:
      fmt::format_to(std::back_inserter(out), "I {} {} {} {} ", it.a.x, it.a.y, it.b.x, it.b.y);
      quoted(out, it.text);
      break;
  }
  out += '\n';
}

bool read_dump(std::string_view line, Document::Item& it) {
  using K = Document::Item::Kind;
  Reader r{line};
  const std::string_view kind = r.word();
  // Clears what the caller's item held before, so that fields its kind does not write have their
  // defaults.
  it = {};
  if (kind.size() != 1) return false;
  const char k = kind[0];
  it.kind = k == 'T'   ? K::Text
            : k == 'L' ? K::Line
            : k == 'B' ? K::Box
            : k == 'S' ? K::Shade
            : k == 'I' ? K::Image
                       : static_cast<K>(-1);
  if (it.kind == static_cast<K>(-1)) return false;
  it.a.x = r.number();
  it.a.y = r.number();
  it.b.x = r.number();
  it.b.y = r.number();
  switch (it.kind) {
    case K::Text: {
      const std::string_view align = r.word();
      it.style.align = align == "R" ? Align::Right : align == "C" ? Align::Centre : Align::Left;
      it.style.points = r.number();
      const std::string_view style = r.word();
      it.style.bold = style.find('B') != std::string_view::npos;
      it.style.italic = style.find('I') != std::string_view::npos;
      // r.i stands on the blank after the style, so the character beyond it tells whether a colour
      // follows. A text that starts with '#' is not mistaken for one, as its quote comes first.
      if (r.i + 1 < line.size() && line[r.i + 1] == '#') {
        const std::string_view colour = r.word().substr(1);
        std::from_chars(colour.data(), colour.data() + colour.size(), it.style.colour, 16);
      }
      it.text = r.text();
      break;
    }
    case K::Line:
    case K::Box:
      it.thickness = r.number();
      break;
    case K::Shade:
      it.grey = r.number() / 1000.0;
      break;
    case K::Image:
      it.text = r.text();
      break;
  }
  return r.ok;
}

}  // namespace report
