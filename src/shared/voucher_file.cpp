#include "shared/voucher_file.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "platform/rt/text.h"

namespace shared {
namespace {

namespace fs = std::filesystem;

std::mutex mu;
std::optional<std::string> folder;  // under mu

std::string absolute(const std::string& p) {
  std::error_code ec;
  const fs::path a = fs::absolute(p, ec);
  return (ec ? fs::path(p) : a).lexically_normal().string();
}

bool inside(const fs::path& file, const fs::path& base) {
  const auto rel = file.lexically_relative(base);
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

std::string output_folder() {
  std::lock_guard lock(mu);
  if (!folder) {
    const char* v = std::getenv("KLLD_OUTPUT");
    folder = absolute(v && *v ? v : fs::current_path().string());
  }
  return *folder;
}

void set_output_folder(std::string f) {
  std::lock_guard lock(mu);
  folder = absolute(f);
}

VoucherName voucher_file_for_run(std::string_view ruta) {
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
  const std::string own = fmt::format("{}-{}-{}{}", rel.stem().string(), ::getpid(), ++serial,
                                      rel.extension().string());
  fs::path file = base / rel.parent_path() / own;
  // A folder on the way that is a link must not lead out of the output folder either; its
  // folders are made only once that is known.
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(file, ec);
  if (ec || !inside(real, fs::weakly_canonical(base, ec))) {
    out.error = "El archivo del comprobante \"" + rt::trim(ruta) +
                "\" queda fuera de la carpeta de salida " + base.string();
    return out;
  }
  fs::create_directories(file.parent_path(), ec);
  out.file = file.string();
  return out;
}

VoucherFile::VoucherFile() {
  det_.padded();
}

bool VoucherFile::recreate(run::Context& ctx, std::string_view ruta) {
  det_.close();
  const VoucherName name = voucher_file_for_run(ruta);
  if (!name.ok()) {
    error_ = name.error;
    file_.clear();
    ctx.line(error_);
    return false;
  }
  file_ = name.file;
  det_.name(file_);
  if (!det_.create() || !det_.open_locked()) {
    error_ = "No se pudo crear el archivo del comprobante " + file_ + ": " + det_.status().driver;
    ctx.line(error_);
    return false;
  }
  error_.clear();
  ctx.line(" Archivo del comprobante " + file_);
  return true;
}

bool VoucherFile::add(std::string_view line) {
  det_.LINEA = line;
  return det_.add();
}

bool VoucherFile::flush() {
  if (file_.empty()) return false;
  det_.close();
  return det_.open_locked();
}

}  // namespace shared
