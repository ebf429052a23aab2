/*
 * Translates the model's colours, captions and picture strings into what Qt widgets need. Captions
 * use '&' before the accelerator's letter and "&&" for a plain '&', and the functions here follow
 * that same rule. Pictures are parsed on each call, and one that does not parse counts as having
 * no size and no special alignment.
 */
#include "platform/qt/qt_convert.h"

#include <set>

#include "platform/rt/picture_shape.h"

namespace ui::qtview {

std::optional<QColor> colour(Colour c) {
  if (c < 0) return std::nullopt;
  // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QString plain(std::string_view caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // The second '&' of a pair is skipped here; a single one is dropped, also at the end of the
      // caption.
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += caption[i];
  }
  return qs(out);
}

namespace {

// The index of the accelerator's letter in the caption (after a single '&'); -1 when none.
qsizetype accelerator_at(const QString& c) {
  // Stops before the last character, so an '&' at the end marks nothing.
  for (qsizetype i = 0; i + 1 < c.size(); ++i) {
    if (c[i] != '&') continue;
    if (c[i + 1] == '&') {
      ++i;
      continue;
    }
    return i + 1;
  }
  return -1;
}

}  // namespace

std::vector<QString> unique_accelerators(const std::vector<std::string>& captions) {
  std::vector<QString> out;
  out.reserve(captions.size());
  // claimed is filled from all captions beforehand, so that a replacement does not take a letter a
  // later caption wants; used holds those already given out.
  std::set<QChar> claimed, used;
  for (const std::string& c : captions) {
    const QString q = qs(c);
    if (qsizetype at = accelerator_at(q); at >= 0) claimed.insert(q[at].toUpper());
  }
  for (const std::string& c : captions) {
    QString q = qs(c);
    const qsizetype at = accelerator_at(q);
    if (at < 0 || used.insert(q[at].toUpper()).second) {
      out.push_back(q);
      continue;
    }
    // After "&Save", the caption "&Send" loses its mark, finds S taken and E free, and becomes
    // "S&end".
    q.remove(at - 1, 1);
    for (qsizetype i = 0; i < q.size(); ++i) {
      const QChar letter = q[i].toUpper();
      if (!q[i].isLetterOrNumber() || claimed.count(letter) || used.count(letter)) continue;
      used.insert(letter);
      q.insert(i, '&');
      break;
    }
    out.push_back(q);
  }
  return out;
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
