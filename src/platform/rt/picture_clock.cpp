// Date and time pictures, both driven by the layouts of picture_spec.cpp. No date (0) and
// no time (0) show as blanks over the picture's width.
#include <cctype>

#include <fmt/format.h>

#include "platform/rt/date.h"
#include "platform/rt/picture_shape.h"

namespace rt::pic {
namespace {

// A run of one layout letter: "YYYY", "DD", "/" ...
struct Run {
  char letter;
  size_t width;
};

template <class F>
void each_run(std::string_view layout, F f) {
  for (size_t i = 0; i < layout.size();) {
    size_t j = i;
    while (j < layout.size() && layout[j] == layout[i] && layout[i] != '/') ++j;
    if (layout[i] == 'X') j = i + 2;  // "XM": AM or PM
    if (j == i) ++j;                  // each separator is a run of its own
    f(Run{layout[i], j - i}, j < layout.size() ? layout[j] : '\0');
    i = j;
  }
}

// Two-digit years fall in the eighty years before and twenty after today's year.
int full_year(int yy) {
  const int now = year(today());
  int y = now / 100 * 100 + yy;
  if (y > now + 20) y -= 100;
  if (y <= now - 80) y += 100;
  return y;
}

}  // namespace

std::string format_clock(int value, const Clock& c) {
  if (value <= 0) return std::string(c.layout.size(), ' ');
  const bool twelve = c.layout.find('X') != std::string_view::npos;
  std::string out;
  each_run(c.layout, [&](Run r, char) {
    int v = 0;
    switch (r.letter) {
      case '/':
        out += c.sep;
        return;
      case 'X':
        out += hours(value) < 12 ? "AM" : "PM";
        return;
      case 'D':
        v = day(value);
        break;
      case 'M':
        v = month(value);
        break;
      case 'Y':
        v = r.width == 2 ? year(value) % 100 : year(value);
        break;
      case 'h':
        v = twelve ? (hours(value) + 11) % 12 + 1 : hours(value);
        break;
      case 'm':
        v = minutes(value);
        break;
      case 's':
        v = seconds(value);
        break;
      default:
        break;
    }
    out += fmt::format("{:0{}d}", v, r.width);
  });
  return out;
}

int read_clock(std::string_view text, const Clock& c) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  int d = 1, m = 0, y = 0, yy = -1, h = 0, mi = 0, s = 0;
  int half = -1;  // 0 AM, 1 PM, -1 none
  bool ok = true;
  auto is_digit = [&](size_t k) {
    return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]));
  };
  const bool packed = c.layout.find('/') == std::string_view::npos;
  each_run(c.layout, [&](Run r, char) {
    if (!ok) return;
    if (r.letter == '/') {
      // Any one separator reads: "5/3/2024", "5.3.2024" and "5-3-2024" are the same date.
      if (i >= text.size() || is_digit(i))
        ok = false;
      else
        ++i;
      return;
    }
    if (r.letter == 'X') {
      while (i < text.size() && text[i] == ' ') ++i;
      const char a = i < text.size() ? static_cast<char>(std::toupper(text[i])) : '\0';
      const char b = i + 1 < text.size() ? static_cast<char>(std::toupper(text[i + 1])) : '\0';
      if ((a != 'A' && a != 'P') || b != 'M') ok = false;
      half = a == 'P';
      i += 2;
      return;
    }
    // Fields run together ("yyyymmdd") take their exact width; otherwise 1 to width digits.
    const bool exact = packed;
    size_t n = 0;
    int v = 0;
    while (n < r.width && is_digit(i)) v = v * 10 + (text[i++] - '0'), ++n;
    if (n == 0 || (exact && n < r.width)) ok = false;
    switch (r.letter) {
      case 'D':
        d = v;
        break;
      case 'M':
        m = v;
        break;
      case 'Y':
        (r.width == 2 && n <= 2 ? yy : y) = v;
        break;
      case 'h':
        h = v;
        break;
      case 'm':
        mi = v;
        break;
      case 's':
        s = v;
        break;
      default:
        break;
    }
  });
  if (!ok || text.find_first_not_of(' ', i) != std::string_view::npos) return 0;
  if (c.is_date) {
    if (yy >= 0) y = full_year(yy);
    const Date result = date(m, d, y);
    return m >= 1 && m <= 12 && result && day(result) == d ? result : 0;
  }
  if (half >= 0) {
    if (h < 1 || h > 12) return 0;
    h = h % 12 + (half ? 12 : 0);
  }
  if (h > 23 || mi > 59 || s > 59) return 0;
  return time_of(h, mi, s);
}

}  // namespace rt::pic
