#pragma once
// Pictures: how values are shown and read back.
//   numbers  @n[-][fill]size[grouping][`][.places][B]    @n9 "4,550,000", @n-15.2, @n09, @n_9
//   text     @s20
//   dates    @dN[sep][B]    @d6 dd/mm/yyyy, @d2 mm/dd/yyyy, @d10 yyyy/mm/dd, @d12 yyyymmdd
//   times    @t1 hh:mm, @t4 hh:mm:ss
//   patterns @p##/##p       digits at '#' and '<' ('<' blank when a leading zero)
// A picture is case-insensitive ("@N9" = "@n9"), may leave out the '@' ("n-16.2", as column
// formats write it) and may carry blanks around it (a picture held in a text field).
//   numbers: comma grouping unless a fill (0 _ *) is given or '.'/'_' follows the size; a
//     grave accent before the places ("@n12.`2") gives a decimal comma; "$" before the sign
//     shows a currency sign. A negative number always shows its minus (trailing with "-"
//     after the places), even when the picture has none. Rounding is half away from zero.
//     A number too wide for its size shows '#' over the whole width.
//   text: cut to the size and padded with blanks to it.
//   dates @d1 @d2 @d5 @d6 @d9..@d17 (@d17: dd/mm/yyyy), separators '.', '-', '_' (blank),
//     '`' (comma); times @t1..@t6 (@t3, @t6 with AM/PM), same separators. Fields are
//     zero-filled. No date or time (0) shows as blanks over the width.
//   patterns: '#' digits always shown; '<' blank while only zeros stand to its left; a
//     value with more digits than places shows '#' over the width.
// A bad picture (or a form not listed) shows the value as plain text.
#include <string>
#include <string_view>

namespace rt {

std::string format(double value, std::string_view picture);
std::string format(std::string_view value, std::string_view picture);
// Reads text shown with the picture back to its value (dates to day numbers, times to
// clock values); text that does not read gives 0. Dates take any one separator between
// their fields ("5/3/2024", "05.03.2024"); two-digit years fall within the 80 years before
// and 20 after today's year. An impossible date or time (31/02, 25:00) gives 0.
double deformat(std::string_view text, std::string_view picture);

}  // namespace rt
