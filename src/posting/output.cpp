// The run on the process platform: its context (its own, or one inside the calling module
// run, on that run's log), the turn of the company's runs, and the voucher text file.
#include <filesystem>
#include <fstream>

#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "posting/posting_steps.h"
#include "posting/run_steps.h"
#include "shared/run.h"

namespace posting {

std::string log_date(rt::Date d) {
  return rt::format(d, "@d6.");
}

std::string number_text(double v) {
  return rt::to_text(v);
}

}  // namespace posting

namespace posting {
namespace {

class ContextOutput : public Output {
 public:
  explicit ContextOutput(run::Context& ctx) : ctx_(ctx) {}
  bool web() const override { return ctx_.web(); }
  void line(std::string_view text) override { ctx_.line(text); }
  void box(std::string_view text, std::string_view caption) override {
    ctx_.notify({std::string(text), std::string(caption), ui::Icon::Exclamation}, text);
  }
  void refused(std::string_view reason) override { ctx_.refuse(std::string(reason)); }
  void failed(std::string_view reason) override { ctx_.fail(std::string(reason)); }

 private:
  run::Context& ctx_;
};

// The voucher text file under the working folder: a relative name only ('\' and '/' both
// separate folders), never one that climbs out of it.
class FileVoucherText : public VoucherText {
 public:
  bool recreate(std::string_view ruta, std::string& error) override {
    std::string name(rt::trim(ruta));
    for (char& c : name)
      if (c == '\\') c = '/';
    const std::filesystem::path p = std::filesystem::path(name).lexically_normal();
    if (name.empty() || p.is_absolute() || *p.begin() == "..") {
      error = "Ruta del comprobante no permitida: " + name;
      return false;
    }
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    out_.close();
    out_.open(p, std::ios::out | std::ios::trunc);
    if (!out_) {
      error = "No se pudo crear el archivo del comprobante " + p.string();
      return false;
    }
    return true;
  }
  bool add(std::string_view line) override {
    out_ << rt::left(line, 255) << '\n';
    return static_cast<bool>(out_);
  }
  bool flush() override {
    out_.flush();
    return static_cast<bool>(out_);
  }

 private:
  std::ofstream out_;
};

std::function<std::unique_ptr<Steps>()>& factory() {
  static std::function<std::unique_ptr<Steps>()> f;
  return f;
}

}  // namespace

void set_steps_factory(std::function<std::unique_ptr<Steps>()> make) {
  factory() = std::move(make);
}

std::unique_ptr<Steps> make_steps() {
  if (factory()) return factory()();
  return std::make_unique<PostingSteps>();
}

namespace {
void run_on(run::Context& ctx) {
  ContextOutput out(ctx);
  FileVoucherText det;
  std::unique_ptr<Steps> steps = make_steps();
  run_posting(out, det, *steps);
}

}  // namespace

run::Result KLLD_CONTABILIZALQE() {
  if (shared::Run* caller = shared::current_run()) {
    // The caller's log and values; the result is the posting's own.
    run::Context ctx(kProcess, caller->ctx().mode(), caller->log());
    if (const auto turn = shared::take_turn(ctx, GLO.COMPANIA.text())) run_on(ctx);
    return ctx.result();
  }
  shared::Run own(kProcess);
  if (own.take_turn(GLO.COMPANIA.text())) run_on(own.ctx());
  own.log().end();
  return own.ctx().result();
}

}  // namespace posting
