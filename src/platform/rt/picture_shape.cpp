/*
 * Breaks a picture string into a Shape that names its kind and holds the settings of that kind.
 * parse() trims blanks and the optional '@', reads the kind letter and hands what follows to the
 * code for that kind. The number, clock and text forms consume it left to right through one Reader
 * and must reach its end, so a stray character refuses the whole picture; patterns are cut from
 * the back instead.
 */
#include "platform/rt/picture_shape.h"

#include <cctype>
#include <span>

namespace rt::pic {
namespace {

// The date and time forms. A form the module does not use is left out, so its picture
// reads as bad (and the value shows as plain text) instead of showing something made up.
struct Form {
  int number;
  // Views a string literal, so the copy kept in Clock::layout stays valid for the program's life.
  std::string_view layout;
};
constexpr Form kDates[] =
    {
        {1, "MM/DD/YY"},    {2, "MM/DD/YYYY"},  {5, "DD/MM/YY"}, {6, "DD/MM/YYYY"},
        {9, "YY/MM/DD"},    {10, "YYYY/MM/DD"}, {11, "YYMMDD"},  {12, "YYYYMMDD"},
        {13, "MM/YY"},      {14, "MM/YYYY"},    {15, "YY/MM"},   {16, "YYYY/MM"},
        {17, "DD/MM/YYYY"},  // the system's short form: day first, as the Spanish locale writes it
};
constexpr Form kTimes[] = {
    {1, "hh/mm"}, {2, "hhmm"}, {3, "hh/mmXM"}, {4, "hh/mm/ss"}, {5, "hhmmss"}, {6, "hh/mm/ssXM"},
};

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool done() const { return i_ >= s_.size(); }
  // Lowercases what it returns, so take() must be given lowercase letters; past the end it gives
  // '\0', which is no digit or mark.
  char peek(size_t ahead = 0) const {
    return i_ + ahead < s_.size() ? static_cast<char>(std::tolower(s_[i_ + ahead])) : '\0';
  }
  bool take(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  bool digit(size_t ahead = 0) const {
    return std::isdigit(static_cast<unsigned char>(peek(ahead)));
  }
  // Stops once n reaches 100000, which keeps it far from overflow: 1234567 reads as 123456, and
  // the 7 left over makes the picture fail.
  int number() {
    int n = 0;
    while (digit() && n < 100000) n = n * 10 + (s_[i_++] - '0');
    return n;
  }
  std::string_view rest() const { return s_.substr(i_); }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

std::optional<Number> parse_number(Reader& r) {
  Number n;
  if (r.take('$')) n.currency = "$";
  n.lead_minus = r.take('-');
  // A 0 is a fill only before another digit: "n09" is fill 0, size 9. A '_' here fills with
  // blanks; after the size it groups with them.
  if ((r.peek() == '0' && r.digit(1)) || r.peek() == '_' || r.peek() == '*') {
    const char f = r.peek();
    r.take(f);
    n.fill = f == '_' ? ' ' : f;
  }
  if (!r.digit()) return std::nullopt;
  n.size = r.number();
  n.group = n.fill ? 0 : ',';
  // A dot with a digit behind it starts the places ("n-15.2" is size 15, places 2); otherwise it
  // asks for dot grouping, as in "n12.`2".
  if (r.peek() == '.' && !r.digit(1)) {
    r.take('.');
    n.group = '.';
  } else if (r.take('_')) {
    n.group = ' ';
  }
  if (r.peek() == '`' && (r.digit(1) || (r.peek(1) == '.' && r.digit(2)))) {
    n.point = ',';  // "`2" or "`.2"
    r.take('`');
    r.take('.');
    n.places = r.number();
  } else if (r.peek() == '.' && r.digit(1)) {
    r.take('.');
    n.places = r.number();
  }
  n.trail_minus = r.take('-');
  n.blank = r.take('b');
  // The size covers the whole width, so places that fill it would leave no room for the point and
  // a leading digit.
  if (!r.done() || n.size < 1 || n.places >= n.size) return std::nullopt;
  return n;
}

std::optional<Clock> parse_clock(Reader& r, bool is_date) {
  Clock c;
  c.is_date = is_date;
  r.take('0');  // zero-filled: the forms here always are
  if (!r.digit()) return std::nullopt;
  const int form = r.number();
  for (const Form& f : is_date ? std::span<const Form>(kDates) : std::span<const Form>(kTimes))
    if (f.number == form) c.layout = f.layout;
  if (c.layout.empty()) return std::nullopt;
  c.sep = is_date ? '/' : ':';
  switch (r.peek()) {
    case '.':
      c.sep = '.';
      break;
    case '-':
      c.sep = '-';
      break;
    case '_':
      c.sep = ' ';
      break;
    case '`':
      c.sep = ',';
      break;
    default:
      break;
  }
  // An unchanged sep means no other separator was written; taking a character then would swallow
  // the B of "d6b".
  if (c.sep != (is_date ? '/' : ':')) r.take(r.peek());
  c.blank = r.take('b');
  if (!r.done()) return std::nullopt;
  return c;
}

std::optional<Pattern> parse_pattern(std::string_view body) {
  // The pattern ends at its closing 'p', optionally followed by B.
  Pattern p;
  // B counts only straight after the closing 'p', so "##/##pb" gives the body "##/##" with blank
  // set.
  if (!body.empty() && (body.back() == 'b' || body.back() == 'B') && body.size() >= 2 &&
      (body[body.size() - 2] == 'p' || body[body.size() - 2] == 'P')) {
    p.blank = true;
    body.remove_suffix(1);
  }
  if (body.empty() || (body.back() != 'p' && body.back() != 'P')) return std::nullopt;
  body.remove_suffix(1);
  if (body.find_first_of("#<") == std::string_view::npos) return std::nullopt;
  p.body = std::string(body);
  return p;
}

}  // namespace

std::optional<Shape> parse(std::string_view picture) {
  const size_t first = picture.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  picture = picture.substr(first, picture.find_last_not_of(' ') + 1 - first);
  if (picture.front() == '@') picture.remove_prefix(1);
  // A lone "@" would leave no kind letter for front() to read.
  if (picture.empty()) return std::nullopt;
  Reader r(picture.substr(1));
  Shape parsed{};
  switch (std::tolower(static_cast<unsigned char>(picture.front()))) {
    case 'n':
      if (auto n = parse_number(r)) {
        parsed.kind = Shape::kNumber;
        parsed.number = *n;
        return parsed;
      }
      return std::nullopt;
    case 'd':
    case 't':
      if (auto c = parse_clock(r, std::tolower(picture.front()) == 'd')) {
        parsed.kind = Shape::kClock;
        parsed.clock = *c;
        return parsed;
      }
      return std::nullopt;
    case 's':
      if (!r.digit()) return std::nullopt;
      parsed.text.size = r.number();
      if (!r.done()) return std::nullopt;
      parsed.kind = Shape::kText;
      return parsed;
    case 'p':
      // Works on the raw text and not through the Reader, whose peek() would lowercase the
      // literals.
      if (auto p = parse_pattern(picture.substr(1))) {
        parsed.kind = Shape::kPattern;
        parsed.pattern = *p;
        return parsed;
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace rt::pic
