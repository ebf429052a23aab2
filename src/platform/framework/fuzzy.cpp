/*
 * Rates a typed query against a text word by word. Match cuts both strings into words of code
 * points, folded on the way when case is ignored, rates every query word against the text words
 * and averages the best ratings. The helpers keep no state; the two options are the object's only
 * data, and Match just reads them.
 */
#include "platform/framework/fuzzy.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/rt/utf8.h"

namespace fw {
namespace {

using Word = std::u32string;

char32_t fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0 || c > 0xFF || c == 0xD7 || c == 0xF7) return c;
  if (c == 0xDF) return c;  // sharp s has no plain letter
  if (c == 0xFF) return U'y';
  // Latin-1 letters: the lower case of each, then the plain letter under the accent.
  static const char32_t base[32] = {U'a', U'a', U'a', U'a', U'a', U'a', 0xE6, U'c',
                                    U'e', U'e', U'e', U'e', U'i', U'i', U'i', U'i',
                                    0xF0, U'n', U'o', U'o', U'o', U'o', U'o', 0,
                                    U'o', U'u', U'u', U'u', U'u', U'y', 0xFE, 0};
  // The mask puts both cases on one slot: 0xC9 and 0xE9 both give index 9, U'e'. The two zero
  // slots are never reached, since their four code points return above.
  return base[(c - 0xC0) & 0x1F];
}

bool is_word_char(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || ((c | 32) >= 'a' && (c | 32) <= 'z');
  if (c >= 0x2000 && c <= 0x206F) return false;  // dashes, curly quotes ...
  return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

std::vector<Word> words(std::string_view s, bool ignore_case) {
  std::vector<Word> out;
  Word cur;
  for (size_t i = 0; i < s.size(); i += rt::utf8::step(s, i)) {
    char32_t c = rt::utf8::decode(s, i);
    if (is_word_char(c)) {
      cur.push_back(ignore_case ? fold(c) : c);
    } else if (!cur.empty()) {
      out.push_back(std::move(cur));
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// Levenshtein distance on a single row: before row[j] is overwritten it holds the value for one
// letter of a less, and diag keeps the one up and to the left.
size_t edit_distance(const Word& a, const Word& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

// The tests run from the strongest match to the weakest, and the first that holds decides. "mar"
// against "marina" gives 80 + 20 * 3 / 6 = 90; "gracia" against "garcia" has distance 2 of 6, so
// 0.667 * 70 = 46.7.
double word_score(const Word& q, const Word& t) {
  if (q == t) return 100;
  if (t.size() > q.size() && t.compare(0, q.size(), q) == 0)
    return 80 + 20.0 * static_cast<double>(q.size()) / static_cast<double>(t.size());
  if (t.find(q) != Word::npos) return 70;
  size_t longer = std::max(q.size(), t.size());
  size_t shorter = std::min(q.size(), t.size());
  // Only words of about the same length can be the same word mistyped.
  if (shorter < 3 || (longer - shorter) * 10 > longer * 4) return 0;
  double similar = 1.0 - static_cast<double>(edit_distance(q, t)) / static_cast<double>(longer);
  return similar >= 0.6 ? similar * 70 : 0;
}

}  // namespace

void FuzzyClass::Init() {
  ignore_case_ = false;
  in_order_ = false;
}

void FuzzyClass::SetOption(int option, int value) {
  if (option == IgnoreCase) ignore_case_ = value != 0;
  if (option == WordsInOrder) in_order_ = value != 0;
}

int FuzzyClass::GetOption(int option) const {
  if (option == IgnoreCase) return ignore_case_ ? 1 : 0;
  if (option == WordsInOrder) return in_order_ ? 1 : 0;
  return 0;
}

int FuzzyClass::Match(std::string_view query, std::string_view text) const {
  std::vector<Word> qs = words(query, ignore_case_);
  if (qs.empty()) return 100;
  std::vector<Word> ts = words(text, ignore_case_);
  if (ts.empty()) return 0;
  double total = 0;
  size_t from = 0;  // with WordsInOrder: the first text word the next query word may use
  for (const Word& q : qs) {
    double best = 0;
    size_t best_at = ts.size();
    for (size_t i = in_order_ ? from : 0; i < ts.size(); ++i) {
      double s = word_score(q, ts[i]);
      if (s > best) {
        best = s;
        best_at = i;
      }
    }
    total += best;
    // A query word that matched nothing leaves from where it was. In order, "ana maria" against
    // "maria ana" takes word 1 for "ana", finds nothing left for "maria" and scores 50 instead of
    // 100.
    if (in_order_ && best_at < ts.size()) from = best_at + 1;
  }
  return static_cast<int>(std::lround(total / static_cast<double>(qs.size())));
}

}  // namespace fw
