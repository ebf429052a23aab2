#pragma once
// Values that controls show and edit, and the bindings of controls to their variables.
// A binding is read and written only on the window's own thread (the procedure's), in
// display(), update() and while the window loop applies what the user did.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace ui {

using Value = std::variant<std::string, double>;

std::string text_of(const Value& v);  // numbers as plain text: "12", "2.5"
double number_of(const Value& v);     // text read as a number
// Equal as the run time compares: numbers by value, text without trailing blanks. A number
// and a text compare as numbers when the text reads as that number.
bool same(const Value& a, const Value& b);

// The text a control shows for v: formatted with the picture, or plain when there is none;
// trailing blanks carry no meaning and are dropped.
std::string show(const Value& v, std::string_view picture);
// What the user typed, read back with the picture: a number for a numeric variable, text
// otherwise (a text variable with a number or date picture keeps the value read, as digits).
Value read(std::string_view typed, std::string_view picture, bool numeric);
// Why what the user typed cannot go into its variable, as the message the user reads: a date
// picture and text that is no date (31.02.2026, year 0), a number that its picture cannot
// show or that is infinite or not a number. nullopt when it can (blank always can).
std::optional<std::string> typed_problem(std::string_view typed, std::string_view picture,
                                         bool numeric);

class Binding {
 public:
  virtual ~Binding() = default;
  virtual Value get() const = 0;
  virtual void set(const Value& v) = 0;
  virtual bool numeric() const = 0;
};
using BindingPtr = std::shared_ptr<Binding>;

BindingPtr bind(std::string& var);
BindingPtr bind(std::function<Value()> get, std::function<void(const Value&)> set,
                bool numeric = false);

template <class T>
requires std::is_arithmetic_v<T> BindingPtr bind(T& var) {
  return bind([&var]() -> Value { return static_cast<double>(var); },
              [&var](const Value& v) { var = static_cast<T>(number_of(v)); }, true);
}

}  // namespace ui
