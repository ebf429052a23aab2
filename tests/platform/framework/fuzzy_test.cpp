/*
 * Checks the word matcher, which scores a query against a text from 0 to 100. One test fixes
 * scores or ranges for given pairs, one switches the options on a single matcher, and one only
 * compares scores with each other, so it survives a change of the exact values.
 */
#include "platform/framework/fuzzy.h"

#include <gtest/gtest.h>

namespace {

// Case is ignored and the words may come in any order.
fw::FuzzyClass module_matcher() {
  fw::FuzzyClass f;
  f.Init();
  f.SetOption(fw::FuzzyClass::IgnoreCase, 1);
  f.SetOption(fw::FuzzyClass::WordsInOrder, 0);
  return f;
}

}  // namespace

TEST(Fuzzy, ScoresWordsWithoutRegardToCaseOrAccents) {
  fw::FuzzyClass f = module_matcher();
  struct Case {
    const char *query, *text;
    int low, high;
  };
  // Low and high are equal where the score is exact and apart where a band is enough. "juan xyz"
  // finds one word of two, so 100 and 0 average to 50. A query without words, be it empty or just
  // punctuation, scores 100.
  for (const Case& c : {
           Case{"perez", "PÉREZ GÓMEZ, JUAN", 100, 100},
           Case{"juan pérez", "Pérez Gómez Juan", 100, 100},  // any order
           Case{"PEÑA", "peña", 100, 100},
           Case{"pena", "Peña Nieto", 100, 100},
           Case{"gom", "Pérez Gómez", 85, 95},    // the start of a word
           Case{"mez", "Pérez Gómez", 70, 70},    // inside a word
           Case{"gonzales", "GONZALEZ", 55, 65},  // one letter wrong
           Case{"liquidacion", "LIQUIDACIÓN DEFINITIVA", 100, 100},
           Case{"juan xyz", "Juan Pérez", 50, 50},  // half the words
           Case{"rodriguez", "Pérez Gómez", 0, 0},
           Case{"ab", "ba", 0, 0},  // short words are never taken as typos
           Case{"", "Pérez", 100, 100},
           Case{" ,. ", "Pérez", 100, 100},
           Case{"perez", "", 0, 0},
           Case{"123", "Empleado 12345", 80, 95},
       }) {
    int s = f.Match(c.query, c.text);
    EXPECT_GE(s, c.low) << c.query << " ~ " << c.text;
    EXPECT_LE(s, c.high) << c.query << " ~ " << c.text;
  }
}

TEST(Fuzzy, OptionsChangeTheMatch) {
  fw::FuzzyClass f;
  f.Init();
  EXPECT_EQ(f.GetOption(fw::FuzzyClass::IgnoreCase), 0);
  EXPECT_EQ(f.Match("perez", "PEREZ"), 0) << "case counts with option 1 off";
  EXPECT_EQ(f.Match("Pérez", "Pérez"), 100);
  f.SetOption(fw::FuzzyClass::IgnoreCase, 1);
  EXPECT_EQ(f.Match("perez", "PÉREZ"), 100);

  EXPECT_EQ(f.Match("juan perez", "Perez Juan"), 100);
  f.SetOption(fw::FuzzyClass::WordsInOrder, 1);
  EXPECT_EQ(f.Match("juan perez", "Juan Perez"), 100);
  // With the order enforced just one of the two words can still count, which gives half of 100.
  EXPECT_EQ(f.Match("juan perez", "Perez Juan"), 50);
  f.SetOption(99, 1);  // unknown: ignored
  EXPECT_EQ(f.GetOption(99), 0);
}

TEST(Fuzzy, BetterMatchesScoreHigher) {
  fw::FuzzyClass f = module_matcher();
  int exact = f.Match("martinez", "Martínez Ana");
  int prefix = f.Match("martin", "Martínez Ana");
  int typo = f.Match("martines", "Martínez Ana");
  int none = f.Match("lopez", "Martínez Ana");
  EXPECT_GT(exact, prefix);
  EXPECT_GT(prefix, typo);
  EXPECT_GT(typo, none);
}
