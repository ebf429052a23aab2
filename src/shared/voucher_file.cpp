/*
 * Maps the configured name to a path of the run's own and writes the voucher lines there. A
 * successful recreate() must come first; the first add() then makes the folders and the file. A
 * failure sticks until the next recreate(), so add() and flush() keep returning false and the
 * first error text stays.
 */
#include "shared/voucher_file.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include <fmt/format.h>

#include "platform/rt/text.h"

namespace shared {
namespace {

namespace fs = std::filesystem;

// Compares whole path components, not text: under /out, /out/a gives "a" and passes, while
// /outer/a gives "../outer/a" and fails.
bool inside(const fs::path& file, const fs::path& base) {
  const auto rel = file.lexically_relative(base);
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

VoucherName voucher_file_for_run(std::string_view ruta) {
  // Shared by all threads, so two runs in one process never draw the same number at once.
  static std::atomic<unsigned> serial{0};
  VoucherName out;
  std::string name = rt::trim(ruta);
  for (char& c : name)
    if (c == '\\') c = '/';
  const bool drive = name.size() >= 2 && name[1] == ':';
  if (name.empty() || name.front() == '/' || drive) {
    out.error = "El nombre del archivo del comprobante \"" + rt::trim(ruta) +
                "\" no es válido: debe ser un nombre dentro de la carpeta de salida " +
                output_folder();
    return out;
  }
  // Rebuilt part by part without "." and empty parts: ".\DATOS\COMPROBANTE.TXT" becomes
  // DATOS/COMPROBANTE.TXT.
  fs::path rel;
  for (const auto& part : fs::path(name)) {
    if (part == "..") {
      out.error = "El nombre del archivo del comprobante \"" + rt::trim(ruta) +
                  "\" no es válido: no puede salir de la carpeta de salida " + output_folder();
      return out;
    }
    if (part != "." && !part.empty()) rel /= part;
  }
  if (rel.empty() || !rel.has_filename()) {
    out.error = "El nombre del archivo del comprobante \"" + rt::trim(ruta) + "\" no es válido";
    return out;
  }
  const fs::path base = output_folder();
  // With process id 812 and serial 3, COMPROBANTE.TXT becomes COMPROBANTE-812-3.TXT.
  const std::string own = fmt::format("{}-{}-{}{}", rel.stem().string(), ::getpid(), ++serial,
                                      rel.extension().string());
  fs::path file = base / rel.parent_path() / own;
  // A folder on the way that is a link must not lead out of the output folder either; its
  // folders are made only once that is known.
  std::error_code ec;
  // Resolves links in the part of the path that exists and keeps the rest as written, so it works
  // before the folders are made.
  const fs::path real = fs::weakly_canonical(file, ec);
  if (ec || !inside(real, fs::weakly_canonical(base, ec))) {
    out.error = "El archivo del comprobante \"" + rt::trim(ruta) +
                "\" queda fuera de la carpeta de salida " + base.string();
    return out;
  }
  out.file = file.string();
  return out;
}

VoucherFile::VoucherFile() {
  det_.padded();
}

bool VoucherFile::recreate(run::Context& ctx, std::string_view ruta) {
  det_.close();
  made_ = failed_ = false;
  const VoucherName name = voucher_file_for_run(ruta);
  if (!name.ok()) {
    error_ = name.error;
    file_.clear();
    ctx_ = nullptr;
    ctx.line(error_);
    return false;
  }
  file_ = name.file;
  // Only the address is kept, and the first add() logs through it, so ctx must still be alive
  // then.
  ctx_ = &ctx;
  det_.name(file_);
  error_.clear();
  return true;
}

bool VoucherFile::fail(std::string what) {
  failed_ = true;
  error_ = std::move(what);
  return false;
}

bool VoucherFile::add(std::string_view line) {
  if (file_.empty() || failed_) return false;
  if (!made_) {
    std::error_code ec;
    fs::create_directories(fs::path(file_).parent_path(), ec);
    if (!det_.create() || !det_.open_locked())
      return fail("No se pudo crear el archivo del comprobante " + file_ + ": " +
                  det_.status().driver);
    // Set only after both create and open succeed, so flush() never reopens a file that was not
    // made.
    made_ = true;
    if (ctx_) ctx_->line(" Archivo del comprobante " + file_);
  }
  det_.LINEA = line;
  if (!det_.add())
    return fail("No se pudo escribir en el archivo del comprobante " + file_ + ": " +
                det_.status().driver);
  return true;
}

bool VoucherFile::flush() {
  if (file_.empty() || failed_) return false;
  // No line yet means no file, which counts as success.
  if (!made_) return true;
  det_.close();
  return det_.open_locked() || fail("No se pudo abrir de nuevo el archivo del comprobante " +
                                    file_ + ": " + det_.status().driver);
}

}  // namespace shared
