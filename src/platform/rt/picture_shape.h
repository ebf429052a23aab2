#pragma once
// A picture read into its parts; the formatting and reading code of each kind works from this.
#include <optional>
#include <string>
#include <string_view>

namespace rt::pic {

struct Number {
  std::string currency;  // shown before the sign: "$"
  bool lead_minus = false;
  bool trail_minus = false;
  char fill = 0;     // '0', '*' or ' ' (written '_'); 0 = blanks, grouped
  int size = 0;      // whole width, sign, grouping and decimals included
  char group = 0;    // ',', '.', ' ' or 0
  char point = '.';  // '.' or ',' (written '`')
  int places = 0;
  bool blank = false;  // B: blank when zero
};

// Dates and times share one layout language: DD MM YYYY YY hh mm ss XM, and '/' where the
// separator goes.
struct Clock {
  bool is_date = true;
  std::string_view layout;
  char sep = '/';
  bool blank = false;
};

struct Text {
  int size = 0;
};

struct Pattern {
  std::string body;  // literal characters with '#' and '<' where digits go
  bool blank = false;
};

struct Shape {
  enum Kind { kNumber, kClock, kText, kPattern } kind;
  Number number;
  Clock clock;
  Text text;
  Pattern pattern;
};

// Reads "@n-15.2", "n-15.2", "@D6.", "@s20", "@pPagina <<<#p" ...; nullopt for a bad picture.
std::optional<Shape> parse(std::string_view picture);

std::string format_number(double value, const Number& n);
double read_number(std::string_view text, const Number& n);  // 0 when it is no number
// nullopt when the text is no number in the picture (no digit, or a character it never writes).
std::optional<double> try_read_number(std::string_view text, const Number& n);
std::string format_clock(int value, const Clock& c);
int read_clock(std::string_view text, const Clock& c);

}  // namespace rt::pic
