/*
 * Looks up a procedure by name, runs it and hands back the result its run left on this thread.
 */
#include "platform/run/call.h"

#include "platform/proc/registry.h"

namespace run {

Result call(std::string_view name, const std::string& arg) {
  const proc::Registered* p = proc::find_procedure(name);
  if (!p)
    return Result{std::string(name),
                  Outcome::Failed,
                  {"El procedimiento " + std::string(name) + " no esta disponible"}};
  // Without this, a procedure that opens no run would return the result of an earlier one.
  clear_last_result();
  p->fn(arg);
  if (std::optional<Result> r = last_result()) return *std::move(r);
  return Result{
      p->name, Outcome::Failed, {"El procedimiento " + p->name + " no informo su resultado"}};
}

}  // namespace run
