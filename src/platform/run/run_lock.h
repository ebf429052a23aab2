#pragma once
// One run at a time over a resource (a company's orders), across the threads of a
// process and across processes on the same database. The lock is a row of BLQP, added in a
// short transaction of its own when the run starts and deleted when it ends; a second run
// finds the row and is refused, told who holds it. The row names its holder (machine,
// process and its start, thread), so that a row left behind by a process that is gone is
// recognised and taken over instead of blocking every later run. A holder on another machine
// cannot be checked and counts as alive.
//
// The thread that holds a resource may take it again (a run started from inside another);
// it is released when the outermost holder ends.
//
//   run::Lock lock("ORD:CO01", "BILLING", user);
//   if (!lock) { refuse(lock.refusal()); return; }
#include <string>
#include <string_view>

#include "platform/db/table.h"

KLLD_RECORD_BEGIN(BLQP)
KLLD_CSTRING(RECURSO, 61)
KLLD_CSTRING(PROCESO, 41)
KLLD_CSTRING(USUARIO, 31)
KLLD_CSTRING(EQUIPO, 65)
KLLD_LONG(PID)
KLLD_CSTRING(INICIO_PID, 61)  // the process's boot and start, so a reused pid is told apart
KLLD_LONG(HILO)
KLLD_DATE(FECHA)
KLLD_TIME(HORA)
KLLD_KEY(BLQPLLAVE, true, "RECURSO")
KLLD_RECORD_END(BLQP)

KLLD_TABLE_DECLARE(BLQP)

namespace run {

class Lock {
 public:
  // Takes the resource, or finds it held. Must not be called inside a transaction (the lock
  // row commits on its own).
  Lock(std::string resource, std::string_view process, std::string_view user);
  ~Lock();  // releases it, when held
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  bool held() const { return held_; }
  explicit operator bool() const { return held_; }
  // Why it is not held, in Spanish: the holder and since when, or the database's error.
  const std::string& refusal() const { return refusal_; }

 private:
  bool take(std::string_view process, std::string_view user);
  std::string resource_;
  bool held_ = false;
  bool row_ = false;  // this object added the row (outermost holder)
  std::string refusal_;
};

// Links the lock table into the program, so that the catalogue (and the schema) know it.
void register_lock_table();

}  // namespace run
