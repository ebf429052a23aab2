#pragma once
// A fuzzy matcher: how well a text matches what the user typed, from 0 (not at all) to 100.
// Both are cut into words (letters and digits); each word typed scores against its best word
// of the text: the same word 100, the start of a word 80-100, inside a word 70, a word with a
// typo or two up to about 60; the score is the mean over the words typed. A query without
// words scores 100 (nothing asked, nothing missing); a text without words 0.
//
// Set the options once, then match from any thread.
#include <string_view>

namespace fw {

class FuzzyClass {
 public:
  enum Option : int {
    IgnoreCase = 1,    // 1: case and accents do not count ("peña" matches "PENA")
    WordsInOrder = 2,  // 1: the words typed must appear in that order in the text
  };

  void Init();  // both options 0
  void Kill() { Init(); }
  // An unknown option is ignored; any non-zero value counts as 1.
  void SetOption(int option, int value);
  int GetOption(int option) const;

  int Match(std::string_view query, std::string_view text) const;

 private:
  bool ignore_case_ = false;
  bool in_order_ = false;
};

}  // namespace fw
