/*
 * Counts the live ItemScope objects of each thread, which in_item() tests.
 */
#include "platform/proc/run_item.h"

namespace proc {
namespace {
thread_local int depth = 0;
}

ItemScope::ItemScope() {
  ++depth;
}

ItemScope::~ItemScope() {
  --depth;
}

bool in_item() {
  return depth > 0;
}

}  // namespace proc
