#pragma once
// Text helpers with the run time's conventions. Sizes count characters (UTF-8 code points),
// and a cut never splits a UTF-8 sequence. Positions are 1-based.
#include <string>
#include <string_view>

namespace rt {

std::string clip(std::string_view s);       // trailing blanks removed
std::string left_trim(std::string_view s);  // leading blanks removed
std::string trim(std::string_view s);       // leading and trailing blanks removed
std::string upper(std::string_view s);      // ASCII and Latin-1 letters with accents
std::string lower(std::string_view s);
size_t length(std::string_view s);                        // characters
std::string sub(std::string_view s, int start, int len);  // 1-based, by characters
std::string left(std::string_view s, int len);            // padded with blanks to len
std::string right(std::string_view s, int len);           // right-aligned in len
std::string all(std::string_view c, int n);               // c repeated to n characters
std::string cut(std::string_view s, size_t chars);        // at most chars characters
// Position (1-based, in characters) of needle in s starting at start, 0 when absent.
int instring(std::string_view needle, std::string_view s, int start = 1);
// Text read as a number: optional blanks and sign, then leading digits (and a decimal
// point); anything else gives 0 (or what was read before it).
double to_number(std::string_view s);
bool equal_clipped(std::string_view a, std::string_view b);
// Names (tables, fields, controls, procedures) compare without regard to ASCII case.
bool same_name(std::string_view a, std::string_view b);
// A name as a lookup key: its ASCII letters upper-cased, so that same_name(a, b) is
// name_key(a) == name_key(b).
std::string name_key(std::string_view name);
// A number as plain text, as joining it to a text shows it: "12", "-2347.25", "0.3".
std::string to_text(double value);
// UTF-8 <-> Latin-1 (Windows-1252 for 0x80-0x9F), for fixed-byte boundaries: record images,
// fixed-position files. A character Latin-1 cannot hold becomes '?'.
std::string to_latin1(std::string_view utf8);
std::string from_latin1(std::string_view latin1);

}  // namespace rt
