#pragma once
// A run started by its registered name, with its result for the caller. The procedure runs
// on the calling thread; its result is that of the run::Context it opened (the outermost one
// it opened, which ends last). A name that is not registered, or a procedure that opened no
// run, gives a failed result saying so: silence is never taken for success.
//
//   const run::Result r = run::call("BILLING:POST", arg);
//   if (!r.ok())
//     for (const std::string& why : r.reasons) ctx.line(why);
//
// The called run's result does not change the caller's own: a caller inside a run of its own
// decides what the failure means for it (ctx.fail(...), or going on).
#include <string>
#include <string_view>

#include "platform/run/run_context.h"

namespace run {

Result call(std::string_view name, const std::string& arg = {});

}  // namespace run
