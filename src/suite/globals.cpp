#include "suite/globals.h"

#include <atomic>

#include "platform/rt/text.h"

namespace suite {

namespace {

// Constant-initialised, so binding during static initialisation is safe in any order.
std::atomic<Globals*> bound{nullptr};

}  // namespace

Globals& glo() {
  if (Globals* g = bound.load(std::memory_order_acquire)) return *g;
  static Globals fallback;
  return fallback;
}

void bind_glo(Globals* g) {
  bound.store(g, std::memory_order_release);
}

Framework ZEF;

bool Framework::web_mode() const {
  return rt::upper(PROCESO_WEB.text()) == "KWEB.EXE";
}

int Framework::rights_sum() const {
  return int{A_ADI.get()} + int{A_MOD.get()} + int{A_BOR.get()} + int{A_VERONLY.get()};
}

}  // namespace suite
