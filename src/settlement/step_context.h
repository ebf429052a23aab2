#pragma once
// The context a long run's steps work in, on the run's run::Context: its log line, traced
// line, desktop box and refusal, the statement sent with the run's own SQL check, the line of
// a failed table call, its voucher text file and the failure mark of the settlement at hand.
// The posting's and the reversal's runs are one (they derive from it); the authorisation's
// closing makes one on its context. The closing steps and the voucher code take it.
//
//   settlement::StepContext steps(ctx, settlement::kRunRules);
//   steps.traced([&] { return " ACUMULA " + code; });   // built only while tracing
//   if (!steps.sql(ACU, statement)) return false;         // checked as the run checks
#include <concepts>
#include <string>
#include <string_view>

#include "platform/db/table.h"
#include "platform/run/run_context.h"
#include "shared/sql_check.h"
#include "shared/voucher_file.h"

namespace settlement {

// Where the runs' contexts differ.
struct StepRules {
  // The check after each statement (shared/sql_check.h).
  void (*sql_check)(run::Context&, const db::Status&);
  // How the line of a failed table call opens.
  const char* error_word;
  // A refusal refuses the run too, with its log line as the reason.
  bool refusal_ends_run;
};

// The computation's, the authorisation's and the posting's.
inline constexpr StepRules kRunRules{shared::sql_check, " error ", false};
// The reversal's.
inline constexpr StepRules kReversalRules{shared::sql_check_reversal, " ERROR ", true};

class StepContext {
 public:
  // det: the run's voucher text file, when it writes one.
  StepContext(run::Context& ctx, const StepRules& rules, shared::VoucherFile* det = nullptr)
      : ctx_(ctx), rules_(rules), det_(det) {}
  virtual ~StepContext() = default;
  StepContext(const StepContext&) = delete;
  StepContext& operator=(const StepContext&) = delete;

  run::Context& ctx() { return ctx_; }
  const run::Context& ctx() const { return ctx_; }
  bool web() const { return ctx_.web(); }
  // The switch of the traced lines: the context's trace unless the run has a debug setting.
  virtual bool tracing() const { return ctx_.trace; }
  // The run's voucher text file (a run without one has none to give).
  shared::VoucherFile& det() { return *det_; }

  void line(std::string_view t) {
    last_line_ = t;
    ctx_.line(t);
  }
  void traced(std::string_view t) {
    if (tracing()) ctx_.line(t);
  }
  // t() builds the line, only while tracing.
  template <class F>
  requires std::invocable<F&>
  void traced(F&& t) {
    if (tracing()) ctx_.line(t());
  }
  // The box on the desktop only.
  void box(std::string_view text, std::string_view caption);
  // A refusal: its log line in both modes, its box on the desktop; the reversal's also
  // refuses the run with the log line. Returns false.
  bool refuse(std::string_view log_line, std::string_view box_text, std::string_view caption);
  // The last line written (not traced) or box shown: what a failure said about itself.
  const std::string& last_line() const { return last_line_; }

  // Sends a statement on t with the run's SQL check: an error is told as the run tells it
  // and, inside a settlement, ends the settlement as failed. False when the statement failed.
  bool sql(db::TableAccess& t, const std::string& statement);
  // The same with the values bound to the text's "?" markers; the check and the trace show
  // the statement with its values written in.
  bool sql(db::TableAccess& t, std::string_view text, const db::Args& args);
  // The line of a failed table call (the statement, or the table and what was tried).
  bool failed_call(const db::TableAccess& t, std::string_view what);

  // The failure mark of the settlement at hand: set by a step that failed it, cleared when
  // a settlement begins.
  virtual void mark_failed() { settlement_failed_ = true; }
  bool settlement_failed() const { return settlement_failed_; }
  void clear_failure() { settlement_failed_ = false; }

 private:
  run::Context& ctx_;
  const StepRules& rules_;
  shared::VoucherFile* det_;
  std::string last_line_;
  bool settlement_failed_ = false;
};

}  // namespace settlement
