/*
 * Collects the items of the page being filled and stores each finished page as its dump, in a
 * temporary file or, when none can be made, in memory. new_page decides between the two at its
 * first call, and stored_dump follows that choice by looking at pages_file_. The drawing calls
 * only append to current_, so their order is the drawing order. ends_ grows by one per finished
 * page in both cases, and page_count rests on it.
 */
#include "platform/report/page_writer.h"

#include <utility>

#include "platform/report/dump.h"

namespace report {
namespace {

// Keeps well-formed UTF-8 sequences; anything else, and control characters, become blanks.
size_t sequence_length(std::string_view s, size_t i) {
  const unsigned char c = s[i];
  // The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three and 0xF0 four. A
  // continuation byte on its own gives 0.
  const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string printable(std::string_view text) {
  // Most texts are plain printable ASCII: copied whole, without a pass per character.
  bool plain = true;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) {
      plain = false;
      break;
    }
  }
  if (plain) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = sequence_length(text, i);
    if (n == 0 || (n == 1 && (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7F))) {
      out += ' ';
      // A broken sequence costs one byte at a time, so reading resumes at the very next one: 0xC3
      // followed by "(" gives a blank and "(".
      i += n ? n : 1;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

Document::Document(int page_width, int page_height) : width_(page_width), height_(page_height) {}

Document::~Document() {
  if (pages_file_) std::fclose(pages_file_);
}

Document::Document(Document&& o) noexcept
    : width_(o.width_),
      height_(o.height_),
      current_(std::move(o.current_)),
      pages_file_(std::exchange(o.pages_file_, nullptr)),
      offsets_(std::move(o.offsets_)),
      ends_(std::move(o.ends_)),
      kept_(std::move(o.kept_)) {}

Document& Document::operator=(Document&& o) noexcept {
  // Without this test, assigning a document to itself would close its own page file.
  if (this != &o) {
    if (pages_file_) std::fclose(pages_file_);
    width_ = o.width_;
    height_ = o.height_;
    current_ = std::move(o.current_);
    pages_file_ = std::exchange(o.pages_file_, nullptr);
    offsets_ = std::move(o.offsets_);
    ends_ = std::move(o.ends_);
    kept_ = std::move(o.kept_);
  }
  return *this;
}

void Document::new_page() {
  // The page file is unnamed: it goes away with the document, also when the run is killed.
  if (!pages_file_ && kept_.empty() && ends_.empty()) pages_file_ = std::tmpfile();
  std::string dumped;
  for (const Item& it : current_) append_dump(dumped, it);
  current_.clear();
  if (!pages_file_) {
    kept_.push_back(std::move(dumped));
    // The 0 is never used as a position; the entry is there for page_count.
    ends_.push_back(0);
    return;
  }
  // stored_dump moves the file's position, so each page first goes back to the end. The seek is
  // also what C requires between reading a stream and writing to it.
  std::fseek(pages_file_, 0, SEEK_END);
  offsets_.push_back(std::ftell(pages_file_));
  std::fwrite(dumped.data(), 1, dumped.size(), pages_file_);
  ends_.push_back(std::ftell(pages_file_));
}

void Document::text(Box b, std::string_view text, TextStyle style) {
  // printable turns line ends into blanks, which keeps the item on one line of the dump.
  current_.push_back({Item::Text, {b.x, b.y}, {b.width, b.height}, printable(text), style});
}

void Document::line(Point from, Point to, int thickness) {
  current_.push_back({Item::Line, from, to, {}, {}, thickness});
}

void Document::box(Box b, int thickness) {
  current_.push_back({Item::Box, {b.x, b.y}, {b.width, b.height}, {}, {}, thickness});
}

void Document::shade(Box b, double grey) {
  current_.push_back({Item::Shade, {b.x, b.y}, {b.width, b.height}, {}, {}, 0, grey});
}

void Document::image(Box b, std::string_view file) {
  current_.push_back({Item::Image, {b.x, b.y}, {b.width, b.height}, std::string(file), {}});
}

// Although const, it moves the position of the shared file, so two threads must not read pages of
// one document at the same time. An empty page has equal start and end and gives an empty string.
std::string Document::stored_dump(int number) const {
  if (!pages_file_) return kept_[number - 1];
  std::string text;
  const long from = offsets_[number - 1], to = ends_[number - 1];
  text.resize(static_cast<size_t>(to - from));
  std::fseek(pages_file_, from, SEEK_SET);
  text.resize(std::fread(text.data(), 1, text.size(), pages_file_));
  return text;
}

std::vector<Document::Item> Document::page(int number) const {
  if (number < 1 || number > page_count()) return {};
  // The current page comes from memory and still has its exact greys; a finished one has them in
  // thousandths.
  if (number == page_count()) return current_;
  const std::string text = stored_dump(number);
  std::vector<Item> out;
  for (size_t i = 0; i < text.size();) {
    size_t end = text.find('\n', i);
    if (end == std::string::npos) end = text.size();
    Item it{};
    // A line that read_dump refuses is left out and the rest of the page is kept.
    if (read_dump(std::string_view(text).substr(i, end - i), it)) out.push_back(std::move(it));
    i = end + 1;
  }
  return out;
}

std::string Document::dump(int number) const {
  // A finished page is kept as its dump: handed back as written, not read and written again.
  if (number >= 1 && number < page_count()) return stored_dump(number);
  std::string out;
  // Reached for the current page, and for a number out of range, where page gives no items and the
  // dump is empty.
  for (const Item& it : page(number)) append_dump(out, it);
  return out;
}

}  // namespace report
