/*
 * Converts values between what a variable holds and the text a person sees or types, and ties
 * variables to controls. show() goes out through a picture, read() comes back through one, and
 * typed_problem() gives the Spanish message for text that cannot be taken. A value is either a
 * string or a double, so text_of() and number_of() bridge the two. Both forms of bind() hide a
 * small binding class: one refers to a string variable, the other calls a pair of functions.
 */
#include "platform/ui/value.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>

#include "platform/rt/picture.h"
#include "platform/rt/picture_shape.h"
#include "platform/rt/text.h"

namespace ui {
namespace {

// A number written plainly, as a picture-less entry reads it whole: a sign, digits and one
// point, at least one digit ("inf", "1e5", "0x10", "-" and "." are none).
bool plain_number(std::string_view t) {
  // t.front() needs at least one character; typed_problem() returns for blank text before it gets
  // here.
  size_t i = t.front() == '-' || t.front() == '+' ? 1 : 0;
  bool digit = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9')
      digit = true;
    else if (t[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

// Keeps a reference, so the string must outlive the binding. A number set here is stored as its
// plain text.
class VarBinding : public Binding {
 public:
  explicit VarBinding(std::string& var) : var_(var) {}
  Value get() const override { return var_; }
  void set(const Value& v) override { var_ = text_of(v); }
  bool numeric() const override { return false; }

 private:
  std::string& var_;
};

class FnBinding : public Binding {
 public:
  FnBinding(std::function<Value()> get, std::function<void(const Value&)> set, bool numeric)
      : get_(std::move(get)), set_(std::move(set)), numeric_(numeric) {}
  // Without a getter the value is an empty string, the first alternative of Value; without a
  // setter a write is dropped.
  Value get() const override { return get_ ? get_() : Value{}; }
  void set(const Value& v) override {
    if (set_) set_(v);
  }
  bool numeric() const override { return numeric_; }

 private:
  std::function<Value()> get_;
  std::function<void(const Value&)> set_;
  bool numeric_;
};

// No picture counts as text, and so does one such as "@s20" or "@S20". The cast is needed because
// tolower() is undefined for negative char values.
bool text_picture(std::string_view picture) {
  return picture.empty() || (picture.size() >= 2 && picture[0] == '@' &&
                             std::tolower(static_cast<unsigned char>(picture[1])) == 's');
}

}  // namespace

std::string text_of(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  double d = std::get<double>(v);
  // A whole number below 1e15 fits a long long exactly, so 12.0 gives "12". The finite test comes
  // first to keep infinity and NaN away from the cast.
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
    return fmt::format("{}", static_cast<long long>(d));
  return fmt::format("{}", d);
}

double number_of(const Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  return rt::to_number(std::get<std::string>(v));
}

bool same(const Value& a, const Value& b) {
  const auto* sa = std::get_if<std::string>(&a);
  const auto* sb = std::get_if<std::string>(&b);
  if (sa && sb) return rt::clip(*sa) == rt::clip(*sb);
  if (!sa && !sb) return std::get<double>(a) == std::get<double>(b);
  // A number against a text: equal when the text is that number written plainly.
  const std::string& s = sa ? *sa : *sb;
  double d = sa ? std::get<double>(b) : std::get<double>(a);
  // The text is compared by its spelling: " 12 " equals 12, but "12.0" does not, since text_of(12)
  // is "12". Blank text equals 0.
  return rt::trim(s) == text_of(d) || (rt::clip(s).empty() && d == 0);
}

std::string show(const Value& v, std::string_view picture) {
  if (picture.empty()) return rt::clip(text_of(v));
  if (const auto* s = std::get_if<std::string>(&v)) return rt::clip(rt::format(*s, picture));
  return rt::clip(rt::format(std::get<double>(v), picture));
}

Value read(std::string_view typed, std::string_view picture, bool numeric) {
  if (numeric) {
    if (picture.empty() || text_picture(picture)) return rt::to_number(typed);
    return rt::deformat(typed, picture);
  }
  if (text_picture(picture)) return std::string(typed);
  return text_of(rt::deformat(typed, picture));
}

std::optional<std::string> typed_problem(std::string_view typed, std::string_view picture,
                                         bool numeric) {
  const std::string t = rt::trim(typed);
  if (t.empty()) return std::nullopt;
  // A text picture leaves shape empty, so a text variable with such a picture accepts whatever is
  // typed.
  const auto shape = text_picture(picture) ? std::nullopt : rt::pic::parse(picture);
  if (shape && shape->kind == rt::pic::Shape::kClock) {
    // A result of 0 is taken to mean that the text is no date or time.
    if (rt::deformat(t, picture) != 0) return std::nullopt;
    return fmt::format("\"{}\" no es {} válida", t,
                       shape->clock.is_date ? "una fecha" : "una hora");
  }
  if (shape && shape->kind == rt::pic::Shape::kNumber) {
    const std::optional<double> read = rt::pic::try_read_number(t, shape->number);
    if (!read || !std::isfinite(*read)) return fmt::format("\"{}\" no es un número válido", t);
    const double v = *read;
    // Formats the number again as a trial: a '#' in the result is taken to mean that the picture
    // has no room for it.
    if (rt::format(v, picture).find('#') != std::string::npos)
      return fmt::format("\"{}\" no cabe en el formato {}", t, rt::trim(picture));
    return std::nullopt;
  }
  if (numeric && !shape && (!plain_number(t) || !std::isfinite(rt::to_number(t))))
    return fmt::format("\"{}\" no es un número válido", t);
  return std::nullopt;
}

BindingPtr bind(std::string& var) {
  return std::make_shared<VarBinding>(var);
}

BindingPtr bind(std::function<Value()> get, std::function<void(const Value&)> set, bool numeric) {
  return std::make_shared<FnBinding>(std::move(get), std::move(set), numeric);
}

}  // namespace ui
