/*
 * Sums the time spent in statements, grouped by the shape of their text. A TimedStatement reads
 * the clock when built; its destructor folds the text to a shape and adds the elapsed time to that
 * shape's entry, which statement_times later copies out and sorts. The flag and the map are
 * thread_local, so a thread sees just its own figures and no lock is needed.
 */
#include "platform/db/timing.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <unordered_map>

namespace db {
namespace {

thread_local bool t_on = false;
thread_local std::unordered_map<std::string, ShapeTime>* t_shapes = nullptr;

int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Literals and numbers as "?", blanks folded.
std::string shape_of(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '\'') {
      for (++i; i < s.size(); ++i) {
        if (s[i] != '\'') continue;
        // A doubled quote stays inside the literal, so 'it''s' folds to a single "?".
        if (i + 1 < s.size() && s[i + 1] == '\'') {
          ++i;
          continue;
        }
        break;
      }
      ++i;
      out += '?';
    } else if (std::isdigit(static_cast<unsigned char>(c)) &&
               (out.empty() || !word_char(out.back()))) {
      while (i < s.size() && (word_char(s[i]) || s[i] == '.')) ++i;
      out += '?';
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      if (!out.empty()) out += ' ';
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace

void time_statements(bool on) {
  t_on = on;
  if (!t_shapes) t_shapes = new std::unordered_map<std::string, ShapeTime>();
  t_shapes->clear();
}

std::vector<ShapeTime> statement_times() {
  std::vector<ShapeTime> out;
  if (t_shapes)
    for (const auto& [shape, t] : *t_shapes) out.push_back(t);
  std::sort(out.begin(), out.end(),
            [](const ShapeTime& a, const ShapeTime& b) { return a.ms > b.ms; });
  return out;
}

namespace detail {

// Keeps a view, not a copy: the caller's text must outlive this object, since the destructor reads
// it. With timing off, start_ stays at -1 and the destructor does nothing.
TimedStatement::TimedStatement(std::string_view text) {
  if (!t_on) return;
  text_ = text;
  start_ = now_ns();
}

TimedStatement::~TimedStatement() {
  if (start_ < 0 || !t_shapes) return;
  const double ms = static_cast<double>(now_ns() - start_) / 1e6;
  std::string shape = shape_of(text_);
  ShapeTime& t = (*t_shapes)[shape];
  if (t.shape.empty()) t.shape = std::move(shape);
  ++t.count;
  t.ms += ms;
}

}  // namespace detail
}  // namespace db
