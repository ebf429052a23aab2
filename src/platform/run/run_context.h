#pragma once
// The context every long run takes (a batch that walks many items, each in its own transaction):
// where it runs, its trace switch and statement buffer, its log, its day and clock, and its
// result. A run creates one on its own thread, uses it for its whole length, and leaves its
// result for the window that started it or for the web host when it ends.
//
//   run::Context ctx("BILLING", run::Mode::Web, log);
//   ctx.trace = true;
//   ctx.notify({"No hay pedidos para esa seleccion", "Atencion"},
//              "NO HAY PEDIDOS PARA ESA SELECCION");
//   for (...) ctx.item([&] { ...one item...; return ok; });
//   ctx.fail("...");   // or ctx.refuse("...") ; neither: completed
//   ...
//   run::last_result() -> the outcome and reasons, once ctx is gone
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/date.h"
#include "platform/ui/message.h"

namespace run {

// Desktop: boxes are shown and the log is emptied and shown. Web: no window, no box; every
// message becomes a log line and the host reads the log.
enum class Mode { Desktop, Web };

enum class Outcome {
  Completed,  // the run did its work
  Refused,    // a check refused the run before it changed anything
  Failed,     // the run, or one of its items, failed
};

struct Result {
  std::string process;
  Outcome outcome = Outcome::Completed;
  std::vector<std::string> reasons;  // in the order they came
  bool ok() const { return outcome == Outcome::Completed; }
};

// Where the run's lines go (the module's run log).
class Log {
 public:
  virtual ~Log() = default;
  virtual void line(std::string_view text) = 0;
};

// A box of the desktop: text ('|' breaks the line), caption, icon and buttons.
struct Box {
  std::string text;
  std::string caption;
  ui::Icon icon = ui::Icon::None;
  int buttons = ui::Ok;
  int default_button = 0;  // 0: the first of buttons
};

// The statement buffer holds at most this many characters.
inline constexpr size_t kStatementChars = 10040;

class Context {
 public:
  Context(std::string process, Mode mode, Log& log);
  // Leaves the result as the thread's last_result(). A run left by an exception (a stop box
  // answered with the end of the run or of the program) is failed.
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  const std::string& process() const { return result_.process; }
  Mode mode() const { return mode_; }
  bool web() const { return mode_ == Mode::Web; }
  bool desktop() const { return mode_ == Mode::Desktop; }
  Log& log() { return log_; }

  // Trace switch: traced lines are written only while it is on.
  bool trace = false;
  // The last SQL statement sent, for the SQL checks and the log lines that repeat it.
  const std::string& statement() const { return statement_; }
  void set_statement(std::string_view text);

  // The run's day and clock: the run time's (which tests may fix) unless set here.
  rt::Date today() const;
  rt::Time clock() const;
  void set_today(std::function<rt::Date()> f) { today_ = std::move(f); }
  void set_clock(std::function<rt::Time()> f) { clock_ = std::move(f); }

  void line(std::string_view text) { log_.line(text); }
  void traced(std::string_view text) {
    if (trace) log_.line(text);
  }
  // text() builds the line, only while the trace is on.
  template <class F>
  requires std::invocable<F&>
  void traced(F&& text) {
    if (trace) log_.line(text());
  }
  // Desktop: shows the box and returns the button pressed. Web: writes log_line and returns
  // the box's default button.
  int notify(const Box& box, std::string_view log_line);
  // Writes log_line in both modes; on the desktop also shows the box.
  int report(const Box& box, std::string_view log_line);

  // The notice of a run that ended well ("Fin Liquidacion "): shown on the desktop only while
  // the result is completed; a refused or failed run shows none. Returns whether it showed.
  bool success_notice(const Box& box);

  // One item inside its own database transaction on this thread's session:
  // committed when body returns true, rolled back when it returns false or a stop box ended
  // it (the run is then failed with the stop's text). Returns whether the item was committed.
  bool item(const std::function<bool()>& body);

  // The result. Refused and failed keep their reasons; a failure outweighs a refusal.
  void refuse(std::string reason);
  void fail(std::string reason);
  const Result& result() const { return result_; }

 private:
  Result result_;
  Mode mode_;
  Log& log_;
  std::string statement_;
  std::function<rt::Date()> today_;
  std::function<rt::Time()> clock_;
  Context* outer_;
  int uncaught_;
};

// The innermost run on the calling thread, null outside one.
Context* current();
// The result of the last run that ended on the calling thread; cleared by clear_last_result()
// (the web host clears it before it calls a procedure).
std::optional<Result> last_result();
void clear_last_result();

}  // namespace run
