/*
 * Turns a queue's error code into text, empty on success.
 */
#include "platform/queue/queue.h"

namespace q {

std::string error_text(int code) {
  switch (code) {
    case kOk:
      return "";
    case kNotFound:
      return "Entry Not Found";
    // Unlisted codes keep their number: 5 gives "Error 5".
    default:
      return "Error " + std::to_string(code);
  }
}

}  // namespace q
