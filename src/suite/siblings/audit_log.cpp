/*
 * Stores record images as hexadecimal text in ZLOG and turns such text back into bytes. MAKELOG
 * cuts the image to its limit before encoding, so decoding an entry gives back at most that many
 * bytes.
 */
#include "suite/siblings/audit_log.h"

#include <cstdio>

#include "platform/rt/text.h"
#include "suite/audit.h"
#include "suite/tables/security.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool MAKELOG(std::string_view audit_name, std::string_view table, std::string_view image,
             uint8_t action, std::string_view user, rt::Date date, rt::Time time) {
  if (action != kAuditInserted && action != kAuditChanged && action != kAuditDeleted &&
      action != kAuditBefore)
    return false;
  // The buffer is reused by later calls on the same thread, so it is cleared before being filled.
  thread_local db::Table<ZLOGRecord> t;
  const std::string_view bytes = image.substr(0, suite::kAuditImageSize);
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // Unsigned, because a negative char would index outside kHex. Byte 175 gives A and F.
  for (unsigned char c : bytes) {
    hex += kHex[c >> 4];
    hex += kHex[c & 0xF];
  }
  t.clear();
  t.AUDITORIA = rt::clip(audit_name);
  t.TABLA = rt::upper(rt::trim(table));
  t.ACCION = action;
  t.USUARIO = rt::clip(user);
  t.FECHA = date;
  t.HORA = time;
  t.IMAGEN = hex;
  if (t.add()) return true;
  std::fprintf(stderr, "MAKELOG %s: %s %s\n", t.TABLA.text().c_str(), t.error().c_str(),
               t.driver_error().c_str());
  return false;
}

namespace zef55 {

std::string audit_image_bytes(std::string_view hex) {
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    // Decoding stops at the first pair that is not hexadecimal and keeps what came before; an odd
    // last digit is ignored.
    if (hi < 0 || lo < 0) break;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

}  // namespace zef55
