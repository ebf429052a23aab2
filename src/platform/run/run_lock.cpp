#include "platform/run/run_lock.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <utility>

#include <fmt/format.h>

#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "platform/proc/thread.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"

KLLD_TABLE_DEFINE(BLQP)

namespace run {
namespace {

// Resources this process holds: the thread and how many times it took it.
struct Held {
  int thread = 0;
  int count = 0;
};
std::mutex mu;
std::map<std::string, Held> held_here;  // under mu
// Threads of this process between adding their row and holding it (resource, thread): the
// row is theirs already, though not yet in held_here.
std::set<std::pair<std::string, int>> taking_here;  // under mu

// Marks the calling thread as taking the resource while it lives.
class Taking {
 public:
  explicit Taking(const std::string& resource) : key_(resource, proc::thread_number()) {
    std::lock_guard lock(mu);
    taking_here.insert(key_);
  }
  ~Taking() {
    std::lock_guard lock(mu);
    taking_here.erase(key_);
  }
  Taking(const Taking&) = delete;
  Taking& operator=(const Taking&) = delete;

 private:
  std::pair<std::string, int> key_;
};

std::string host() {
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  return name;
}

// The boot and the start of a process: pids are reused, this pair is not.
std::string start_of(long pid) {
  std::string boot;
  std::ifstream("/proc/sys/kernel/random/boot_id") >> boot;
  std::ifstream stat(fmt::format("/proc/{}/stat", pid));
  std::string line;
  if (!std::getline(stat, line)) return {};
  // The command name may hold blanks: the fields after it start past the last ')'.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22 && rest >> field; ++i) {
  }
  return rt::cut(boot.substr(0, 36) + ":" + field, 60);
}

const std::string& own_start() {
  static const std::string s = start_of(::getpid());
  return s;
}

bool process_alive(long pid, const std::string& start) {
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  return start_of(pid) == start;
}

// True when the holder in the BLQP buffer is gone for sure.
bool holder_gone(const std::string& resource) {
  if (rt::clip(BLQP.EQUIPO.str()) != rt::clip(host())) return false;
  const long pid = BLQP.PID;
  const std::string start = rt::clip(BLQP.INICIO_PID.str());
  if (pid == ::getpid() && start == own_start()) {
    // A row of this thread's own is left behind: this thread is taking it now.
    const int thread = static_cast<int>(BLQP.HILO);
    std::lock_guard lock(mu);
    return !held_here.count(resource) &&
           (thread == proc::thread_number() || !taking_here.count({resource, thread}));
  }
  return !process_alive(pid, start);
}

std::string holder_text() {
  return fmt::format(
      "{} (usuario {}, equipo {}, proceso {}, hilo {}, desde {} {})", rt::clip(BLQP.PROCESO.str()),
      rt::clip(BLQP.USUARIO.str()), rt::clip(BLQP.EQUIPO.str()), static_cast<long>(BLQP.PID),
      static_cast<long>(BLQP.HILO), rt::format(BLQP.FECHA, "@d6."), rt::format(BLQP.HORA, "@t4"));
}

std::string delete_row(const std::string& resource, long pid, const std::string& start,
                       long thread) {
  return fmt::format(
      "DELETE FROM BLQP WHERE RECURSO = {} AND PID = {} AND INICIO_PID = {} AND HILO = {}",
      db::quote(resource), pid, db::quote(start), thread);
}

}  // namespace

void register_lock_table() {}

Lock::Lock(std::string resource, std::string_view process, std::string_view user)
    : resource_(rt::cut(resource, 60)) {
  {
    std::lock_guard lock(mu);
    auto it = held_here.find(resource_);
    if (it != held_here.end() && it->second.thread == proc::thread_number()) {
      ++it->second.count;
      held_ = true;
      return;
    }
  }
  held_ = take(process, user);
}

bool Lock::take(std::string_view process, std::string_view user) {
  if (db::in_transaction()) {
    refusal_ = "No se puede tomar el turno de " + resource_ + " dentro de una transacción";
    return false;
  }
  const Taking taking(resource_);
  // Twice at most: the second time after taking over a row whose holder is gone.
  for (int attempt = 0; attempt < 2; ++attempt) {
    BLQP.clear();
    BLQP.RECURSO = resource_;
    BLQP.PROCESO = process;
    BLQP.USUARIO = user;
    BLQP.EQUIPO = host();
    BLQP.PID = static_cast<int32_t>(::getpid());
    BLQP.INICIO_PID = own_start();
    BLQP.HILO = proc::thread_number();
    BLQP.FECHA = rt::today();
    BLQP.HORA = rt::clock();
    {
      db::Transaction tx;
      if (BLQP.add() && tx.commit()) {
        std::lock_guard lock(mu);
        held_here[resource_] = {proc::thread_number(), 1};
        row_ = true;
        return true;
      }
    }
    if (BLQP.error_code() != db::kDuplicate) {
      refusal_ = "No se pudo tomar el turno de " + resource_ + ": " + BLQP.error() + " " +
                 BLQP.driver_error();
      return false;
    }
    BLQP.clear();
    BLQP.RECURSO = resource_;
    if (!BLQP.get(BLQP.BLQPLLAVE)) continue;  // released meanwhile
    if (attempt == 0 && holder_gone(resource_)) {
      db::execute(delete_row(resource_, BLQP.PID, rt::clip(BLQP.INICIO_PID.str()), BLQP.HILO));
      continue;
    }
    refusal_ = "Ya está en curso " + holder_text() + "; espere a que termine";
    return false;
  }
  refusal_ = "Ya está en curso otro proceso sobre " + resource_ + "; espere a que termine";
  return false;
}

Lock::~Lock() {
  if (!held_) return;
  {
    std::lock_guard lock(mu);
    auto it = held_here.find(resource_);
    if (it != held_here.end() && --it->second.count > 0) return;
    if (it != held_here.end()) held_here.erase(it);
  }
  if (row_) db::execute(delete_row(resource_, ::getpid(), own_start(), proc::thread_number()));
}

}  // namespace run
