#pragma once
// O_GETDEV: the output dialog of a report. The user chooses the destination (a configured
// printer, "Disco", "Archivo", "MetaFile" or "Email"), the base name of the output files (a
// plain name of 60 characters at most, placed in the output folder), the printer of the print
// file, the copies, a font for every control of the report and the landscape sheet.
//
// "Aceptar" leaves the choice in ZEF:DESTINO, ZEF:TMPFILE (the folder and the name),
// ZEF:GENPRINT, ZEF:NCOPIAS, ZEF:SLCFONT with ZEF:TYPEFACE, ZEF:FONTSIZE, ZEF:FONTCOLOR and
// ZEF:FONTSTYLE, and ZEF:LANDSCAPE; a printer chosen as the destination becomes the printer's
// current device. "Cancelar" (or closing) changes none of them: it leaves the global request
// at 2 and ZEF:PROCESO blank, the two signals a caller tests. The window opens with the
// globals as they are, so the last choice is offered again.
#include <cstdint>

namespace zef55 {

// ZEF:FONTSTYLE: the weight, plus kFontItalic for italics.
inline constexpr int32_t kFontRegular = 400;
inline constexpr int32_t kFontBold = 700;
inline constexpr int32_t kFontItalic = 0x1000;

inline constexpr int kMaxBaseName = 60;

}  // namespace zef55

void O_GETDEV();
