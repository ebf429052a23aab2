/*
 * Each thread starts with both values at 0, independently of others.
 */
#include "platform/framework/request.h"

namespace fw {

thread_local int GlobalRequest = 0;
thread_local int GlobalResponse = 0;

}  // namespace fw
