/*
 * Cuts by bytes, so a long image may end in mid-field.
 */
#include "suite/audit.h"

namespace suite {

std::string audit_image(const db::Record& record) {
  std::string image = record.image();
  if (image.size() > kAuditImageSize) image.resize(kAuditImageSize);
  return image;
}

}  // namespace suite
