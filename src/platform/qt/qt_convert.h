#pragma once
// Texts, colours and pictures between the window model and Qt.
#include <QColor>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/list.h"

namespace ui::qtview {

inline QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string utf8(const QString& s) {
  return s.toStdString();
}

// A colour reference 0x00BBGGRR; nullopt for the control's own colour.
std::optional<QColor> colour(Colour c);

// A caption without its accelerator marks ("&Insertar" is "Insertar", "&&" is "&").
QString plain(std::string_view caption);

// The captions of one window's controls (empty for those without one) with each accelerator
// unique: a caption whose letter an earlier one took gets instead the first of its own letters
// that no caption of the window claims, or none when every letter is claimed. Alt and a letter
// then reach one control, never a round of them.
std::vector<QString> unique_accelerators(const std::vector<std::string>& captions);

// How many characters a picture shows (0 when it does not say).
int picture_chars(std::string_view picture);
// True for pictures of numbers, dates, times and patterns: their text is aligned by blanks
// that a proportional font does not need.
bool aligned_picture(std::string_view picture);
bool number_picture(std::string_view picture);
// The text a widget shows for the model's screen text of a control with that picture.
QString screen_text(std::string_view screen, std::string_view picture);

}  // namespace ui::qtview
