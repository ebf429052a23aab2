#pragma once
// The audit keeps the first 1,500 bytes of a record image.
#include <string>

#include "platform/db/record.h"

namespace suite {

inline constexpr size_t kAuditImageSize = 1500;

// The record's image cut to its first 1,500 bytes (a shorter image stays whole).
std::string audit_image(const db::Record& record);

}  // namespace suite
