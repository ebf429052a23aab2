// The run's default outputs: the caller's run log (RRU) and boxes, and the voucher text file.
#include <filesystem>
#include <fstream>

#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "posting/posting_steps.h"
#include "posting/run_steps.h"
#include "suite/globals.h"
#include "suite/tables/run_log.h"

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

class RunLogOutput : public Output {
 public:
  bool web() const override { return ZEF.web_mode(); }
  void line(std::string_view text) override {
    RRU.RECORD = rt::cut(text, 1500);
    if (RRU.add()) return;
    if (RRU.open() || (RRU.create() && RRU.open())) {
      RRU.RECORD = rt::cut(text, 1500);
      RRU.add();
      RRU.close();
    }
  }
  void box(std::string_view text, std::string_view caption) override {
    ui::message(text, caption, ui::Icon::Exclamation);
  }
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

bool KLLD_CONTABILIZALQE() {
  RunLogOutput out;
  FileVoucherText det;
  std::unique_ptr<Steps> steps = make_steps();
  return run_posting(out, det, *steps);
}

}  // namespace posting
