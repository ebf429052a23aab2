#pragma once
// A long run of the module: its context (platform/run/run_context.h), its run log and the
// hand-over values that would otherwise live in process globals. Here they belong to the run, so
// that a run on another thread cannot change them under this one: the computation, the
// authorisation, the posting and the reversal read and write run.glo.TIPO_LIQ where the
// process would have GLO:TIPO_LIQ. A window sets the process's GLO:TIPO_LIQ, GLO:APLAZA and
// GLO:APLAZAGEN; the run takes them when it starts and never reads them again.
//
// Steps that a run calls (the posting from the authorisation, the selection of a classified
// scope, the sibling computation) find the run with current_run() and use its context and
// log; they open no run of their own. The posting takes what it posts as its argument
// (posting::Input), never from these values.
//
// A document number is an argument of the step that uses it, never read from STRING: STRING
// carries only what the computation hands to the sibling computation.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/queue/queue.h"
#include "platform/run/run_context.h"
#include "platform/run/run_lock.h"
#include "shared/module_globals.h"
#include "shared/run_log.h"
#include "suite/global.h"

namespace shared {

struct RunValues {
  RunValues() = default;
  RunValues(const RunValues&) = delete;
  RunValues& operator=(const RunValues&) = delete;

  // Scope: "Particular", "Global" or "Clasificado"; '1' for a run over deferred headers;
  // the deferral switch of the authorisation.
  suite::GlobalText TIPO_LIQ{12};
  suite::GlobalText APLAZA{1};
  suite::GlobalText APLAZAGEN{1};
  suite::GlobalText SIEMPRE_APLZ{4};
  // Scope and deferred flag joined for the sibling computation ("Particular&0").
  suite::GlobalText STRING{255};
  // Self-assessment period holding the retirement date (0: none) and its form type.
  suite::Global<int32_t> CNSCAT;
  suite::GlobalText TIPOPLANILLA{3};
  // Payroll and period of the settlement at hand.
  suite::GlobalText TIPO_NOM{4};
  suite::GlobalText CLASE_NOM{4};
  suite::GlobalText ANO{4};
  suite::GlobalText MES{2};
  suite::GlobalText PRD{2};
  // Prefix of the payables numbering.
  suite::GlobalText PREFIJOCNS{20};
  // The run's voucher file (voucher_file.h), once it has one.
  suite::GlobalText OUPUT{255};
  // Settlements of a Global or Clasificado scope. (The concept table of a computation is the
  // driver's own list, handed to the computation library as an argument.)
  q::Queue<LqlqeEntry> LQLQE;
};

class Run {
 public:
  // Mode from ZEF:PROCESO_WEB; the scope globals taken from the process.
  explicit Run(std::string process);
  Run(std::string process, run::Mode mode);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // One long run of the module per company at a time (computation, authorisation with its
  // posting, reversal), across threads and processes; the turn is held until the run ends.
  // Refused: the box (desktop) or the line (web) says who holds it, and the run is refused.
  // Take it before any transaction; a step inside the run takes it again freely.
  bool take_turn(std::string_view company);

  run::Context& ctx() { return ctx_; }
  RunLog& log() { return log_; }
  bool web() const { return ctx_.web(); }
  bool desktop() const { return ctx_.desktop(); }

  RunValues glo;

 private:
  RunLog log_;
  run::Context ctx_;
  std::unique_ptr<run::Lock> turn_;
  Run* outer_;
};

// The turn of Run::take_turn for a run that opens a run::Context inside another module run
// (the posting called by the authorisation): taken again freely when the thread holds it.
// Refused: null, told and the context refused as Run::take_turn does.
std::unique_ptr<run::Lock> take_turn(run::Context& ctx, std::string_view company);

// The company's turn for a process that changes the company's settlements outside a run (the
// register's deletion): held, or refused with its refusal() to tell.
std::unique_ptr<run::Lock> company_turn(std::string_view company, std::string_view process);

// The mode of a run started now: Web when ZEF:PROCESO_WEB names the web process.
run::Mode run_mode();
// The innermost module run on the calling thread, null outside one.
Run* current_run();

}  // namespace shared
