/*
 * Runs values through pictures in both directions: format turns a number, a text, a day number or
 * a time into the text a picture describes, and deformat reads such a text back into a number.
 * Most tests are tables of Shown rows walked by one loop. Dates and times travel as plain doubles,
 * so only the picture tells how a number is to be read. Two-digit years depend on today's date, so
 * the round trip fixes the clock first and releases it at the end.
 */
#include "platform/rt/picture.h"

#include <gtest/gtest.h>

#include "platform/rt/date.h"

namespace {

// Day numbers and clock values as the doubles the pictures take.
double D(int m, int d, int y) {
  return rt::date(m, d, y);
}
double T(int h, int m, int s) {
  return rt::time_of(h, m, s);
}

// For format, value goes in and text is expected; the table that reads back uses the same fields
// the other way round.
struct Shown {
  double value;
  const char* picture;
  const char* text;
};

TEST(Picture, Numbers) {
  // The width counts the sign, the separators and the decimals: -2,347.25 has nine characters, so
  // @n-15.2 puts six blanks before it. What does not fit fills the width with # signs, as -1,000
  // does in five places. A mark before the width sets the fill and drops the grouping; a mark
  // after it sets the separator. B blanks a value that is zero once rounded, so 0.004 with two
  // decimals is blank.
  const Shown cases[] = {
      {4550000, "@n9", "4,550,000"},
      {4550000, "@n_9", "  4550000"},
      {4550000, "@n09", "004550000"},
      {4550000, "@n*9", "**4550000"},
      {-2347.25, "@n-15.2", "      -2,347.25"},
      {2347.25, "@n-15.2", "       2,347.25"},
      {-2347.25, "@n15.2", "      -2,347.25"},  // a negative keeps its sign
      {-2347.25, "@n15.2-", "      2,347.25-"},
      {2347.25, "@n15.2-", "      2,347.25 "},
      {-45, "@n-09", "-00000045"},
      {1234567.891, "@n12.`2", "1.234.567,89"},
      {1234567.891, "@n13.`2", " 1.234.567,89"},
      {1234567.891, "@n12_.2", "1 234 567.89"},
      {1234.5, "@n10`2", "  1,234,50"},
      {1234.5, "@n_10`.2", "   1234,50"},
      {1234567, "@n10_", " 1 234 567"},
      {2.345, "@n6.2", "  2.35"},  // rounds as written, half away from zero
      {-2.345, "@n6.2", " -2.35"},
      {-0.004, "@n6.2", "  0.00"},  // no minus on a zero
      {0, "@n6.2", "  0.00"},
      {0, "@n6.2B", "      "},
      {0.004, "@n-6.2b", "      "},
      {0, "@n10", "         0"},
      {12, "@n015", "000000000000012"},
      {4550000.5, "@n$-18.2", "     $4,550,000.50"},
      {-4550, "@n$-13", "      $-4,550"},
      {123456789, "@n9", "#########"},  // does not fit: 11 with its commas
      {-1000, "@n5", "#####"},
      {1e300, "@n-18.2", "##################"},
      {-1234.5, "n-16.2", "       -1,234.50"},  // column formats leave out the '@'
      {1234.5, "N10.2", "  1,234.50"},
      {1234.5, "@N10.2  ", "  1,234.50"},  // a picture held in a padded field
  };
  for (const Shown& c : cases) EXPECT_EQ(rt::format(c.value, c.picture), c.text) << c.picture;
}

TEST(Picture, TextDatesTimesPatterns) {
  const double d = D(3, 5, 2024);
  const double t = T(17, 4, 9);
  // A mark after the date or time number replaces the usual separator, and a backquote stands for
  // a comma. Zero means no date or no time and gives blanks of the full width. Pattern digits fill
  // from the right, so 305 in #-## is 3-05, and a number with more digits than places shows #
  // signs.
  const Shown cases[] = {
      {d, "@d6", "05/03/2024"},
      {d, "@d6.", "05.03.2024"},
      {d, "@D6-", "05-03-2024"},
      {d, "@d6_", "05 03 2024"},
      {d, "@d6`", "05,03,2024"},
      {d, "@d2", "03/05/2024"},
      {d, "@d1", "03/05/24"},
      {d, "@d5", "05/03/24"},
      {d, "@d10", "2024/03/05"},
      {d, "@D10-", "2024-03-05"},
      {d, "@D12", "20240305"},
      {d, "@d11", "240305"},
      {d, "@d14", "03/2024"},
      {d, "@d16", "2024/03"},
      {d, "@d17", "05/03/2024"},
      {d, "d6.", "05.03.2024"},
      {0, "@d6.", "          "},
      {0, "@d6B", "          "},
      {t, "@t1", "17:04"},
      {t, "@t2", "1704"},
      {t, "@T03", "05:04PM"},
      {T(0, 30, 0), "@t3", "12:30AM"},
      {t, "@t4", "17:04:09"},
      {t, "@t4.", "17.04.09"},
      {t, "@t5", "170409"},
      {0, "@t4", "        "},
      {7, "@pPagina <<<#p", "Pagina    7"},
      {1234, "@pPagina <<<#p", "Pagina 1234"},
      {0, "@pPagina <<<#p", "Pagina    0"},
      {0, "@p<<<#pB", "    "},
      {12345, "@p<<<#p", "####"},
      {305, "@p#-##p", "3-05"},
      {1234.5, "@s10", "1234.5    "},
      {d, "@d99", "81517"},  // a bad picture shows the value as plain text
      {-12, "@x5", "-12"},
  };
  for (const Shown& c : cases) EXPECT_EQ(rt::format(c.value, c.picture), c.text) << c.picture;
}

TEST(Picture, TextValues) {
  // Lengths count characters and not bytes: the ó takes two bytes in UTF-8, yet the word still
  // fills exactly eleven places.
  EXPECT_EQ(rt::format("Liquidación Definitiva", "@s11"), "Liquidación");
  EXPECT_EQ(rt::format("ab", "@S4"), "ab  ");
  EXPECT_EQ(rt::format("ñ", "s1"), "ñ");
  // Text made of digits is taken as a number when the picture is one for numbers or dates.
  EXPECT_EQ(rt::format("4550000", "@n9"), "4,550,000");
  EXPECT_EQ(rt::format("81517", "@d12"), "20240305");
  // A picture that is not known leaves the text as it is.
  EXPECT_EQ(rt::format("como está", "@z9"), "como está");
}

TEST(Picture, ReadsBack) {
  // Numbers and dates are read whole or not at all: 12abc gives 0, while under the text picture
  // 42abc gives its leading 42. Decimals beyond the picture are kept, so 12.5 under @n9 is not
  // rounded. A month without a day reads as its first day, and 12:04am is four minutes past
  // midnight.
  const Shown cases[] = {
      {4550000, "@n9", "4,550,000"},
      {4550000, "@n9", "4550000"},
      {-2347.25, "@n-15.2", "      -2,347.25"},
      {-2347.25, "@n15.2-", "2,347.25-"},
      {1234567.89, "@n13.`2", "1.234.567,89"},
      {4550000, "@n12.", "4.550.000"},
      {4550000.5, "@n$-18.2", " $4,550,000.50"},
      {12, "@n015", "000000000000012"},
      {12.5, "@n9", "12.5"},
      {0, "@n9", ""},
      {0, "@n9", "abc"},
      {0, "@n9", "12abc"},
      {0, "@n9.2", "1.2.3"},
      {0, "@n9", "--5"},
      {D(3, 5, 2024), "@d6.", "05.03.2024"},
      {D(3, 5, 2024), "@d6", "5/3/2024"},
      {D(3, 5, 2024), "@d6", " 5-3-2024 "},
      {D(3, 5, 2024), "@d2", "03/05/2024"},
      {D(3, 5, 2024), "@D12", "20240305"},
      {D(3, 5, 2024), "@D10", "2024/03/05"},
      {D(3, 5, 2024), "@d5", "05/03/24"},
      {D(3, 5, 1990), "@d5", "05/03/90"},
      {D(3, 1, 2024), "@d14", "03/2024"},
      {0, "@d6", "31/02/2024"},
      {0, "@d6", "05/13/2024"},
      {0, "@d6", "05/03"},
      {0, "@d6", "05/03/2024x"},
      {0, "@D12", "2024035"},
      {0, "@d6", "hoy"},
      {0, "@d6", "  "},
      {T(17, 4, 0), "@t1", "17:04"},
      {T(17, 4, 9), "@t4.", "17.04.09"},
      {T(17, 4, 0), "@t3", "05:04PM"},
      {T(0, 4, 0), "@t3", "12:04am"},
      {T(17, 4, 9), "@t5", "170409"},
      {0, "@t1", "25:00"},
      {0, "@t4", "17:60:00"},
      {0, "@t3", "13:00PM"},
      {1234, "@pPagina <<<#p", "Pagina 1234"},
      {7, "@pPagina <<<#p", "Pagina    7"},
      {305, "@p#-##p", "3-05"},
      {0, "@p#-##p", "3-x5"},
      {42, "@s5", "42abc"},
  };
  // The comparison allows the last bits to differ, since values such as 1234567.89 have no exact
  // double.
  for (const Shown& c : cases)
    EXPECT_DOUBLE_EQ(rt::deformat(c.text, c.picture), c.value)
        << c.picture << " '" << c.text << "'";
}

TEST(Picture, DatesAndTimesRoundTrip) {
  const char* pictures[] = {"@d1", "@d2", "@d5", "@d6.", "@d9", "@d10-", "@d11", "@d12", "@d17"};
  rt::fix_today(rt::date(6, 1, 2024));  // two-digit years read in a window around today
  // With today in 2024, the two-digit pictures must read 50 as 1950 and 43 as 2043.
  for (const rt::Date d : {rt::date(1, 1, 1950), rt::date(2, 29, 2024), rt::date(12, 31, 2043)})
    for (const char* p : pictures) EXPECT_EQ(rt::deformat(rt::format(d, p), p), d) << p;
  rt::fix_today(0);
  // These pictures all show seconds; one without them would bring 23:59:59 back as 23:59:00.
  // Midnight is the value 1 and must not come back as 0.
  for (const rt::Time t : {rt::time_of(0, 0, 0), rt::time_of(12, 0, 0), rt::time_of(23, 59, 59)})
    for (const char* p : {"@t4", "@t6", "@t5."})
      EXPECT_EQ(rt::deformat(rt::format(t, p), p), t) << p;
}

// The pictures the long runs write into their logs and files, as they write them (no '@').
TEST(Picture, RunPictures) {
  const double d = D(3, 5, 2024);
  // The letter of the picture may be a capital, and T3 and T6 use the twelve-hour clock.
  const Shown numbers[] = {
      {d, "d6.", "05.03.2024"},
      {d, "D6.", "05.03.2024"},
      {d, "D12", "20240305"},
      {T(14, 5, 9), "T3.", "02.05PM"},
      {T(14, 5, 9), "T6", "02:05:09PM"},
      {T(9, 5, 0), "t1.", "09.05"},
      {7, "n_2", " 7"},
      {7, "n02", "07"},
      {12, "n02", "12"},
  };
  for (const Shown& c : numbers) EXPECT_EQ(rt::format(c.value, c.picture), c.text) << c.picture;
  EXPECT_EQ(rt::format("Particular", "s1"), "P");
  // Ten letters are padded with 244 blanks to the full 254.
  EXPECT_EQ(rt::format("Particular", "s254"), "Particular" + std::string(244, ' '));
}

}  // namespace
