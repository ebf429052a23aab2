/*
 * Pins down the rt text helpers with fixed inputs and expected results. The literals are UTF-8,
 * and the cases cover blank trimming, name folding, cutting, justifying, searching, Spanish case
 * mapping, number reading and the single-byte conversion. The tests share no state, so each can
 * run alone.
 */
#include "platform/rt/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, ClipAndCompare) {
  EXPECT_EQ(rt::clip("ab  "), "ab");
  EXPECT_EQ(rt::clip("   "), "");
  EXPECT_EQ(rt::left_trim("  ab "), "ab ");
  EXPECT_TRUE(rt::equal_clipped("X  ", "X"));
  EXPECT_TRUE(rt::equal_clipped("", " "));
  // Only trailing blanks are ignored; a leading one makes the texts differ.
  EXPECT_FALSE(rt::equal_clipped(" X", "X"));
  EXPECT_EQ(rt::trim("  a b  "), "a b");
  EXPECT_EQ(rt::trim("   "), "");
}

// Names compare without regard to ASCII case only; a key folds them the same way.
TEST(Text, NamesIgnoreAsciiCase) {
  EXPECT_TRUE(rt::same_name("Wnld:BrwLqe", "WNLD:BRWLQE"));
  EXPECT_FALSE(rt::same_name("LQE", "LQE "));
  EXPECT_FALSE(rt::same_name("año", "AÑO"));
  EXPECT_EQ(rt::name_key("Wnld:BrwLqe@F"), "WNLD:BRWLQE@F");
  EXPECT_EQ(rt::name_key("año"), "AñO");
}

TEST(Text, SizesCountCharactersAndCutsKeepSequencesWhole) {
  EXPECT_EQ(rt::length("Liquidación"), 11u);
  EXPECT_EQ(rt::cut("Añoñ", 2), "Añ");
  EXPECT_EQ(rt::cut("ab", 5), "ab");
  EXPECT_EQ(rt::cut("€uro", 1), "€");
  // Positions start at 1 and count characters: the i is the 9th, ó the 10th, n the 11th.
  EXPECT_EQ(rt::sub("Liquidación", 9, 3), "ión");
  EXPECT_EQ(rt::sub("ABCDE", 4, 10), "DE");
  // Position 0 uses up one of the two characters asked for, so only position 1 is left.
  EXPECT_EQ(rt::sub("ABCDE", 0, 2), "A");
  EXPECT_EQ(rt::sub("ABCDE", 6, 1), "");
  EXPECT_EQ(rt::sub("ABCDE", 2, 0), "");
  // A stray byte counts as one character and is never merged with its neighbours.
  EXPECT_EQ(rt::length("a\xC3z"), 3u);
  EXPECT_EQ(rt::cut("a\xE2\x82", 2), "a\xE2");
}

TEST(Text, JustifyRepeatAndSearch) {
  // Padding counts characters: ñu is three bytes but two characters, so two blanks follow.
  EXPECT_EQ(rt::left("  ñu", 4), "ñu  ");
  EXPECT_EQ(rt::right("ñu  ", 4), "  ñu");
  EXPECT_EQ(rt::left("abcdef", 3), "abc");
  EXPECT_EQ(rt::all("-", 3), "---");
  EXPECT_EQ(rt::all("ab", 5), "ababa");
  EXPECT_EQ(rt::all("", 5), "");
  EXPECT_EQ(rt::instring("ón", "Liquidación ón"), 10);
  // The result counts from the start of the text, not from the position where the search began.
  EXPECT_EQ(rt::instring("ón", "Liquidación ón", 11), 13);
  EXPECT_EQ(rt::instring("x", "abc"), 0);
  EXPECT_EQ(rt::instring("", "abc"), 0);
}

TEST(Text, UpperAndLowerHandleSpanishLetters) {
  // × and ÷ sit 32 apart in Latin-1, like a letter pair, but must stay unchanged.
  EXPECT_EQ(rt::upper("añoé íóú ü ç x÷"), "AÑOÉ ÍÓÚ Ü Ç X÷");
  EXPECT_EQ(rt::lower("AÑOÉ ÍÓÚ Ü Ç X×"), "añoé íóú ü ç x×");
  EXPECT_EQ(rt::upper("a\xFFz"), "A\xFFZ");  // a stray byte is kept
}

TEST(Text, ToNumberReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  } const cases[] = {
      {"123", 123},
      {"  -12.5", -12.5},
      {"+7", 7},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"  ", 0},
      {"-", 0},
      {".5", 0.5},
      {"1.2.3", 1.2},
      {"00042", 42},
      {"4,550", 4},
      {" 20241231", 20241231},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(rt::to_number(c.text), c.value) << c.text;
}

TEST(Text, Latin1Boundary) {
  EXPECT_EQ(rt::to_latin1("Año"), "A\xF1o");
  // The euro sign and curly quotes take their Windows-1252 bytes, which ISO 8859-1 keeps for
  // control codes.
  EXPECT_EQ(rt::to_latin1("€ “x”"), "\x80 \x93x\x94");
  EXPECT_EQ(rt::to_latin1("中a"), "?a");
  EXPECT_EQ(rt::to_latin1("a\xC3"), "a?");
  EXPECT_EQ(rt::from_latin1("A\xF1o \x80"), "Año €");
  // Every byte survives the trip out and back.
  std::string all_bytes;
  for (int b = 1; b < 256; ++b) all_bytes += static_cast<char>(b);
  EXPECT_EQ(rt::to_latin1(rt::from_latin1(all_bytes)), all_bytes);
}

}  // namespace
