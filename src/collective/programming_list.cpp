// The order, observation tests and process mirror of the collective programming list.
#include "collective/programming_list.h"

#include <mutex>

#include "platform/rt/text.h"

namespace collective {
namespace {

std::mutex mirror_mu;

// Does not lock: callers hold mirror_mu while they use the list it returns.
ProgrammingList& mirror() {
  static ProgrammingList list;
  return list;
}

void copy_rows(const std::vector<QlqeEntry>& rows, ProgrammingList& to) {
  // The rows pass through to.buf, overwriting whatever row the target's buffer held.
  to.free();
  for (const QlqeEntry& e : rows) {
    to.buf = e;
    to.add();
  }
}

}  // namespace

q::Order<QlqeEntry> observation_order() {
  return {q::desc(&QlqeEntry::ESTADO), q::asc(&QlqeEntry::NOMBRE)};
}

q::Order<QlqeEntry> name_order() {
  return {q::asc(&QlqeEntry::NOMBRE)};
}

bool observation_has(const QlqeEntry& row, std::string_view text) {
  // An empty text is found in every row.
  return rt::upper(row.ESTADO).find(rt::upper(text)) != std::string::npos;
}

void publish(const ProgrammingList& list) {
  // Copied before the lock is taken, so the mutex covers only the mirror.
  const std::vector<QlqeEntry> rows = list.entries();
  std::lock_guard lock(mirror_mu);
  copy_rows(rows, mirror());
}

void take_published(ProgrammingList& list) {
  std::vector<QlqeEntry> rows;
  {
    // The lock ends before the caller's list is refilled from this snapshot.
    std::lock_guard lock(mirror_mu);
    rows = mirror().entries();
  }
  copy_rows(rows, list);
}

void clear_published() {
  std::lock_guard lock(mirror_mu);
  mirror().free();
}

}  // namespace collective
