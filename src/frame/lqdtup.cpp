// LQDTUP: the parent-child structure list of the line forms, from the suite's GLO:QDTUP.
#include <mutex>

#include "frame/frame.h"
#include "platform/rt/text.h"
#include "shared/module_globals.h"

namespace frame {
namespace {

// Groups the rows of GLO.QDTUP into GLO.LQDTUP, one entry per distinct key, with build_mu held
// across the rebuild, the discard and the flag that tells them apart.
std::mutex build_mu;
bool built = false;  // under build_mu

q::Order<LqdtupEntry> key() {
  return {&LqdtupEntry::INDICEPAPA, &LqdtupEntry::CODIGOPAPA, &LqdtupEntry::INDICEHIJO};
}

void build_locked() {
  GLO.LQDTUP.free();
  for (const suite::QdtupEntry& row : GLO.QDTUP.entries()) {
    LqdtupEntry& e = GLO.LQDTUP.buf;
    e = LqdtupEntry{};
    e.INDICEPAPA = rt::cut(row.INDICEPAPA, 20);
    e.CODIGOPAPA = rt::cut(row.CODIGOPAPA, 20);
    e.INDICEHIJO = rt::cut(row.INDICEHIJO, 20);
    // A hit loads the stored entry into buf, so three rows with one key end as a single entry with
    // NRO 3 and the first row's CODIGOHIJO.
    if (GLO.LQDTUP.get(key())) {
      ++GLO.LQDTUP.buf.NRO;
      GLO.LQDTUP.put();
    } else {
      e.CODIGOHIJO = rt::cut(row.CODIGOHIJO, 20);
      e.NRO = 1;
      GLO.LQDTUP.add(key());
    }
  }
  built = true;
}

}  // namespace

void build_lqdtup() {
  std::lock_guard lock(build_mu);
  build_locked();
}

void ensure_lqdtup() {
  std::lock_guard lock(build_mu);
  // An empty QDTUP also sets built, so nothing is rebuilt here until forget_lqdtup runs.
  if (!built) build_locked();
}

void detail::forget_lqdtup() {
  std::lock_guard lock(build_mu);
  GLO.LQDTUP.free();
  built = false;
}

}  // namespace frame
