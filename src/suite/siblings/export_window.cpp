/*
 * Runs the export dialog: it reads the options, selects the columns, lets the user choose a format
 * and a file name, and has write_export produce the file. The overload taking a vector of rows
 * wraps it in an ExportSource and calls the other, so there is one dialog for both. The window's
 * controls are bound to two local strings, chosen and file, and the event loop keeps them in step
 * with result.format. A rejected name or a failed write returns to the loop, so the user can
 * correct it without starting again.
 */
#include "suite/siblings/export_window.h"

#include <algorithm>

#include "platform/rt/text.h"
#include "platform/rt/utf8.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

namespace {

using zef55::ExportFormat;

// These words are the captions and also the values of the radio buttons, and the chosen one is
// matched back to its format by them, so they must differ from each other.
const char* format_name(ExportFormat f) {
  switch (f) {
    case ExportFormat::Excel:
      return "EXCEL";
    case ExportFormat::Ascii:
      return "ASCII";
    default:
      return "HTML";
  }
}

// The file with the format's extension in place of one of ours (or added).
std::string with_extension(std::string file, ExportFormat f) {
  // At most one known extension is removed, in any case: "informe.XLSX" for text becomes
  // "informe.csv", while "datos.v2" becomes "datos.v2.csv". A name that is nothing but an
  // extension is not emptied.
  for (ExportFormat g : {ExportFormat::Html, ExportFormat::Excel, ExportFormat::Ascii}) {
    const std::string ext = zef55::extension(g);
    if (file.size() > ext.size() &&
        rt::upper(file.substr(file.size() - ext.size())) == rt::upper(ext)) {
      file.resize(file.size() - ext.size());
      break;
    }
  }
  return file + zef55::extension(f);
}

// Whether the name part of the path already ends in an extension of its own.
bool has_extension(const std::string& file) {
  // Dots in folder names do not count, so "a.b/informe" has no extension. Neither does a name
  // whose only dot comes first or last, such as ".datos" or "informe.".
  const std::size_t name = file.find_last_of("/\\");
  const std::size_t dot = file.rfind('.');
  const std::size_t start = name == std::string::npos ? 0 : name + 1;
  return dot != std::string::npos && dot > start && dot + 1 < file.size();
}

std::string count_of(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

namespace {

// Holds a reference to the caller's rows, which must outlive it.
class RowsOf : public zef55::ExportSource {
 public:
  explicit RowsOf(const std::vector<zef55::ExportRow>& rows) : rows_(rows) {}
  size_t size() const override { return rows_.size(); }
  // Copies the values out; ExportTable::row swaps strings out of the vector it receives, which
  // must not empty the caller's rows.
  void row(size_t i, std::vector<std::string>& values) const override { values = rows_[i].C; }

 private:
  const std::vector<zef55::ExportRow>& rows_;
};

}  // namespace

zef55::ExportResult ZEF55_WINEXPEXCEL(const std::vector<zef55::ExportColumn>& columns,
                                      const std::vector<zef55::ExportRow>& rows,
                                      const std::vector<zef55::ExportOption>& options,
                                      int16_t number, std::string_view title_in, uint8_t flag,
                                      uint8_t flag2, std::string_view file_in) {
  // The temporary source lives until this call returns, and so through the whole dialog that reads
  // from it.
  return ZEF55_WINEXPEXCEL(columns, RowsOf(rows), options, number, title_in, flag, flag2, file_in);
}

zef55::ExportResult ZEF55_WINEXPEXCEL(const std::vector<zef55::ExportColumn>& columns,
                                      const zef55::ExportSource& rows,
                                      const std::vector<zef55::ExportOption>& options, int16_t,
                                      std::string_view title_in, uint8_t, uint8_t,
                                      std::string_view file_in) {
  const zef55::ExportOptions o = zef55::read_options(options);
  const zef55::ExportTable table = zef55::select_columns(title_in, columns, rows, o);
  zef55::ExportResult result;
  // read_options never leaves the list of formats empty, so front() is valid.
  result.format = o.formats.front();
  std::string chosen = format_name(result.format);
  std::string base = rt::trim(file_in);
  if (base.empty()) base = "exportacion";
  std::string file = with_extension(base, result.format);

  ui::Window w("ZEF55:WINEXPEXCEL", table.title.empty() ? "Exportacion" : table.title);
  w.add(ui::ControlKind::String, "?FILAS",
        count_of(table.row_count(), "fila", "filas") + ", " +
            count_of(table.columns.size(), "columna", "columnas"));
  w.add(ui::ControlKind::Option, "?FORMATO", "Formato").use(chosen);
  int n = 0;
  for (ExportFormat f : o.formats)
    w.add(ui::ControlKind::Radio, "?FORMATO:" + std::to_string(++n), format_name(f))
        .set_parent("?FORMATO")
        .set_value(format_name(f));
  w.add(ui::ControlKind::Prompt, "?ARCHIVO:PROMPT", "Archivo :");
  w.add(ui::ControlKind::Entry, "?ARCHIVO").set_picture("@s255").use(file);
  w.add(ui::ControlKind::Button, "?Buscar", "...");
  w.add(ui::ControlKind::Button, "?Exportar", "&Exportar").set_default(true);
  w.add(ui::ControlKind::Button, "?Cancel", "Cancelar");
  w.open();
  while (auto ev = w.accept()) {
    if (ev->is(ui::EventKind::Accepted, "?FORMATO")) {
      for (ExportFormat f : o.formats)
        if (chosen == format_name(f)) result.format = f;
      // Choosing a format also changes the extension in the name shown, so the two agree.
      file = with_extension(rt::clip(file), result.format);
    } else if (ev->is(ui::EventKind::Accepted, "?Buscar")) {
      std::string picked = rt::clip(file);
      if (ui::select_file("Exportar a", picked, "Todos|*.*", true)) file = picked;
    } else if (ev->is(ui::EventKind::Accepted, "?Exportar")) {
      w.update();
      std::string target = rt::trim(file);
      if (target.empty()) {
        ui::message("Indique el nombre del archivo", "Exportacion", ui::Icon::Exclamation);
        continue;
      }
      // A control character would name another file than the one reported.
      if (std::any_of(target.begin(), target.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        ui::message("El nombre del archivo no puede tener caracteres de control ni saltos de línea",
                    "Exportacion", ui::Icon::Exclamation);
        continue;
      }
      // The name is shown and reported as text: bytes that are no text would name a file
      // nobody can read back by that name.
      if (!rt::utf8::valid(target)) {
        ui::message("El nombre del archivo contiene bytes que no son texto UTF-8", "Exportacion",
                    ui::Icon::Exclamation);
        continue;
      }
      // An extension the user typed is kept, as in "datos.txt"; the contents still follow the
      // chosen format.
      if (!has_extension(target)) target += zef55::extension(result.format);
      std::string why;
      if (!zef55::write_export(table, result.format, o.separator, target, why)) {
        ui::message("No se pudo escribir el archivo " + target + ": " + why, "Exportacion",
                    ui::Icon::Hand);
        continue;
      }
      // Set only after a successful write. After a cancel, written stays false and file empty,
      // though format holds the last choice.
      result.written = true;
      result.file = target;
      ui::message("Archivo generado: " + target, "Exportacion", ui::Icon::Information);
      w.close();
    } else if (ev->is(ui::EventKind::Accepted, "?Cancel")) {
      w.close();
    }
  }
  return result;
}
