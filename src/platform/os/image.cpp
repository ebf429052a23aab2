/*
 * Turns a name taken from data into a checked path: safe_join refuses whatever is not a plain file
 * name, then find_image tests the joined path with stat and access and reports the first failure
 * as a status and a message.
 */
#include "platform/os/image.h"

#include <sys/stat.h>
#include <unistd.h>

namespace os {

std::optional<std::string> safe_join(std::string_view folder, std::string_view name) {
  if (folder.empty() || name.empty() || name == "." || name == "..") return std::nullopt;
  // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and fall below 0x20;
  // "ñ" (C3 B1) passes.
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return std::nullopt;
  }
  std::string path(folder);
  // Both "img" and "img/" give "img/a.png".
  if (path.back() != '/') path += '/';
  path.append(name);
  return path;
}

ImageFile find_image(std::string_view folder, std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  ImageFile out;
  if (name.empty()) return out;
  std::string shown(name);
  auto path = safe_join(folder, name);
  if (!path) {
    out.status = ImageStatus::BadName;
    out.message = folder.empty() ? "Carpeta de imagenes no configurada: " + shown
                                 : "Nombre de imagen no valido: " + shown;
    return out;
  }
  struct stat st;
  if (::stat(path->c_str(), &st) != 0) {
    out.status = ImageStatus::Missing;
    out.message = "Imagen no encontrada: " + *path;
  } else if (!S_ISREG(st.st_mode)) {
    out.status = ImageStatus::NotAFile;
    out.message = "La imagen no es un archivo: " + *path;
  } else if (::access(path->c_str(), R_OK) != 0) {
    out.status = ImageStatus::Unreadable;
    out.message = "No se puede leer la imagen: " + *path;
  } else {
    out.status = ImageStatus::Ok;
    out.path = std::move(*path);
  }
  return out;
}

}  // namespace os
