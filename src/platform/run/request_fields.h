#pragma once
// Fixed-position requests, as the web host passes them: one text whose fields stand at fixed
// positions. A shorter request is padded with blanks, characters after the last field are
// ignored. Numbers are digits (blanks around them allowed; all blanks is 0) up to the field's
// largest value; a day number must be 0 or a day the calendar has; a field with choices must
// hold one of them (trimmed, in any case). A request that breaks a rule is refused as a whole, with
// a Spanish message naming the field, its positions and its text.
//
//   const run::Field kFields[] = {{"IN:SCOPE", 1, 12, run::Field::Text, {"One",
//                                  "All", "Chosen"}},
//                                 {"IN:FECHA", 13, 8, run::Field::Day},
//                                 {"IN:ORDER", 21, 8, run::Field::Number}};
//   run::Request in(arg, kFields);
//   if (!in.ok()) { log(in.error()); return; }
//   in.text("IN:SCOPE"), in.number("IN:ORDER")
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace run {

struct Field {
  enum Kind { Text, Number, Day };
  Field(std::string name_, int start_, int width_, Kind kind_ = Text,
        std::vector<std::string> choices_ = {}, int64_t max_ = INT64_MAX)
      : name(std::move(name_)),
        start(start_),
        width(width_),
        kind(kind_),
        choices(std::move(choices_)),
        max(max_) {}
  std::string name;
  int start = 1;  // first position, counted from 1
  int width = 1;
  Kind kind = Text;
  std::vector<std::string> choices;  // Text only; empty: any text
  int64_t max = INT64_MAX;           // Number only: a larger value is refused
};

class Request {
 public:
  Request(std::string_view request, std::span<const Field> fields);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }  // the first rule broken

  // The field's characters as they stand (padded with blanks to its width). An unknown name
  // gives an empty text.
  std::string text(std::string_view name) const;
  // Number and Day fields: their value (0 when the request was refused).
  int64_t number(std::string_view name) const;

 private:
  struct Value {
    const Field* field;
    std::string text;
    int64_t number = 0;
  };
  const Value* find(std::string_view name) const;
  std::vector<Value> values_;
  std::string error_;
};

}  // namespace run
