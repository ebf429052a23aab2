/*
 * Gives each thread its own request and response codes, both starting at zero.
 */
#include "platform/suite/request.h"

namespace suite {

thread_local int GlobalRequest = 0;
thread_local int GlobalResponse = 0;

}  // namespace suite
