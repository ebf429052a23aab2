/*
 * Reduces an icon's file or standard name to a bare key and looks that key up in a small table of
 * Spanish action names. shown_tip() uses the result for buttons that have an icon but neither a
 * tip nor a caption.
 */
#include "platform/ui/icon.h"

#include <cctype>
#include <utility>

#include "platform/rt/text.h"

namespace ui {

std::string icon_key(std::string_view icon) {
  // Lower-casing comes first so that "ICON:" matches the prefix test too.
  std::string key = rt::lower(rt::trim(std::string(icon)));
  if (key.rfind("icon:", 0) == 0) key.erase(0, 5);
  if (const size_t slash = key.find_last_of("/\\"); slash != std::string::npos)
    key.erase(0, slash + 1);
  // The folder is gone by now, so a dot in a folder name can't cut the key. A leading dot is kept:
  // ".ico" stays whole. The digits go last because the extension hides them until here.
  if (const size_t dot = key.rfind('.'); dot != std::string::npos && dot > 0) key.erase(dot);
  while (!key.empty() && std::isdigit(static_cast<unsigned char>(key.back()))) key.pop_back();
  return key;
}

std::string icon_action(std::string_view icon) {
  static const std::pair<std::string_view, std::string_view> actions[] = {
      {"save", "Guardar"},   {"ok", "Aceptar"},    {"cancel", "Cancelar"}, {"help", "Ayuda"},
      {"close", "Cerrar"},   {"exit", "Salir"},    {"salir", "Salir"},     {"open", "Abrir"},
      {"print", "Imprimir"}, {"delete", "Borrar"}, {"up", "Subir"},        {"subir", "Subir"},
  };
  std::string key = icon_key(icon);
  for (auto [name, action] : actions)
    if (key == name) return std::string(action);
  if (!key.empty()) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key;
}

std::string shown_tip(const ControlState& s) {
  if (!s.tip.empty() || s.kind != ControlKind::Button || s.icon.empty() ||
      !rt::clip(s.text).empty())
    return s.tip;
  return icon_action(s.icon);
}

}  // namespace ui
