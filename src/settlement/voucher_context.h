#pragma once
// Where the voucher code writes and how it sends SQL: the run it works for. The posting's
// run is one (posting::RunVoucherContext); a reversal run gives its own, with its log, its
// debug switch, its voucher text file and its SQL check.
#include <concepts>
#include <string>
#include <string_view>

#include "platform/db/table.h"

namespace posting {

class VoucherContext {
 public:
  virtual ~VoucherContext() = default;
  virtual bool web() const = 0;
  virtual bool debug() const = 0;
  // A run-log line.
  virtual void line(std::string_view text) = 0;
  // A desktop box (the context shows nothing in web mode).
  virtual void box(std::string_view text, std::string_view caption) = 0;
  // A line of the run's voucher text file.
  virtual void det(std::string_view text) = 0;
  // Sends a statement on t through the run's SQL check; false (its line written) on error.
  virtual bool sql(db::TableAccess& t, const std::string& statement) = 0;
  // The same with values bound to the text's "?" markers; a run without a bound check of
  // its own sends the text with the values written in.
  virtual bool sql(db::TableAccess& t, std::string_view text, const db::Args& args) {
    return sql(t, db::with_values(text, args));
  }
  // The line of a failed table call.
  virtual bool failed(const db::TableAccess& t, std::string_view what) = 0;

  void traced(std::string_view text) {
    if (debug()) line(text);
  }
  // text() builds the line, only while the trace is on.
  template <class F>
  requires std::invocable<F&>
  void traced(F&& text) {
    if (debug()) line(text());
  }
};

// A run as a voucher context: the posting's run (RunVoucherContext), or any run with the
// same log, box, voucher file and SQL calls (the reversal's).
template <class R>
class RunContext : public VoucherContext {
 public:
  explicit RunContext(R& r) : r_(r) {}
  bool web() const override { return r_.web(); }
  bool debug() const override { return r_.settings.debug; }
  void line(std::string_view text) override { r_.line(text); }
  void box(std::string_view text, std::string_view caption) override { r_.box(text, caption); }
  void det(std::string_view text) override { r_.det().add(text); }
  bool sql(db::TableAccess& t, const std::string& statement) override {
    return r_.sql(t, statement);
  }
  bool sql(db::TableAccess& t, std::string_view text, const db::Args& args) override {
    if constexpr (requires { r_.sql(t, text, args); })
      return r_.sql(t, text, args);
    else
      return VoucherContext::sql(t, text, args);
  }
  bool failed(const db::TableAccess& t, std::string_view what) override {
    return r_.failed_call(t, what);
  }

 private:
  R& r_;
};

}  // namespace posting
