#include "platform/qt/qt_convert.h"

#include "platform/rt/picture_shape.h"

namespace ui::qtview {

std::optional<QColor> colour(Colour c) {
  if (c < 0) return std::nullopt;
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QString plain(std::string_view caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += caption[i];
  }
  return qs(out);
}

int picture_chars(std::string_view picture) {
  auto parsed = rt::pic::parse(picture);
  if (!parsed) return 0;
  switch (parsed->kind) {
    case rt::pic::Shape::kNumber:
      return parsed->number.size;
    case rt::pic::Shape::kText:
      return parsed->text.size;
    case rt::pic::Shape::kClock:
      return static_cast<int>(parsed->clock.layout.size());
    case rt::pic::Shape::kPattern:
      return static_cast<int>(parsed->pattern.body.size());
  }
  return 0;
}

bool aligned_picture(std::string_view picture) {
  auto parsed = rt::pic::parse(picture);
  return parsed && parsed->kind != rt::pic::Shape::kText;
}

bool number_picture(std::string_view picture) {
  auto parsed = rt::pic::parse(picture);
  return parsed && parsed->kind == rt::pic::Shape::kNumber;
}

QString screen_text(std::string_view screen, std::string_view picture) {
  QString s = qs(screen);
  if (aligned_picture(picture)) return s.trimmed();
  return s;
}

}  // namespace ui::qtview
