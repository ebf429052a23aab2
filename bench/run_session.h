#pragma once
// What a long-run bench sets before its runs: the user and company of the fixture, a run log
// of the bench's own (removed at the end) and, when asked, an output folder of its own for
// the voucher text files.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/output_folder.h"
#include "suite/tables/run_log.h"
#include "support/fixture/settlements.h"

namespace bench {

class RunSession {
 public:
  explicit RunSession(const std::string& name, bool output_folder = false) {
    ZEF.USUARIO = "ANA";
    ZEF.APLICACION = "KLLD";
    ZEF.PROCESO_WEB = "Kweb.exe";
    GLO.USUARIO = "ANA";
    GLO.COMPANIA = fixture::kCompany;
    suite::set_run_log_file(fmt::format("/tmp/klld-bench-{}-{}.log", name, ::getpid()));
    RRU.name(suite::run_log_file());
    if (output_folder) {
      out_ = std::filesystem::temp_directory_path() /
             fmt::format("klld-bench-{}-{}", name, ::getpid());
      std::filesystem::create_directories(out_);
      suite::set_output_folder(out_.string());
    }
  }
  ~RunSession() {
    std::filesystem::remove(suite::run_log_file());
    if (!out_.empty()) std::filesystem::remove_all(out_);
  }
  RunSession(const RunSession&) = delete;
  RunSession& operator=(const RunSession&) = delete;

 private:
  std::filesystem::path out_;
};

}  // namespace bench
