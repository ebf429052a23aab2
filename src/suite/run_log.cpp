/*
 * Fixes the path of the run log on first request and keeps it under a mutex. A path given to the
 * setter is stored exactly as it comes, without being made absolute.
 */
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include "suite/output_folder.h"
#include "suite/tables/run_log.h"

thread_local suite::RunLogTable RRU;

namespace suite {
namespace {

std::mutex mu;
std::optional<std::string> file;  // under mu; unset until first asked for

std::string from_setting() {
  const char* v = std::getenv("KLLD_RUNLOG");
  std::filesystem::path p =
      v && *v ? std::filesystem::path(v) : std::filesystem::path(output_folder()) / "RRU.TXT";
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(p, ec);
  return (ec ? p : abs).string();
}

}  // namespace

std::string run_log_file() {
  std::lock_guard lock(mu);
  // output_folder may take its own mutex while this one is held; it never calls back here.
  if (!file) file = from_setting();
  return *file;
}

void set_run_log_file(std::string path) {
  std::lock_guard lock(mu);
  file = std::move(path);
}

}  // namespace suite
