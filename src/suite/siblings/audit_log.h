#pragma once
// MAKELOG: audit entries in ZLOG. The image (its first 1,500 bytes) is kept as hexadecimal
// text, since a record image holds any byte.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rt/date.h"

// The action of an entry: the image before a change, or after an insert, a change or a
// deletion (the last three are the requests' numbers).
enum AuditAction : uint8_t {
  kAuditInserted = 1,
  kAuditChanged = 2,
  kAuditDeleted = 3,
  kAuditBefore = 9,
};

// Writes one entry with one of those actions. False, and nothing written, for another action or
// when the database refuses the row (the reason goes to the standard error).
bool MAKELOG(std::string_view audit_name, std::string_view table, std::string_view image,
             uint8_t action, std::string_view user, rt::Date date, rt::Time time);

namespace zef55 {

// The image bytes of an entry's IMAGEN text.
std::string audit_image_bytes(std::string_view hex);

}  // namespace zef55
