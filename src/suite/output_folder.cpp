/*
 * Resolves the output folder on first request and keeps the answer for the process under a mutex,
 * so later changes to the environment go unnoticed. The setter replaces the kept value, and a
 * blank one makes the next request resolve again.
 */
#include "suite/output_folder.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

namespace suite {
namespace {

namespace fs = std::filesystem;

std::mutex mu;
std::optional<std::string> folder;  // under mu

std::string made_absolute(const fs::path& p) {
  std::error_code ec;
  const fs::path a = fs::absolute(p, ec);
  // If the path cannot be made absolute, it is still normalised and used as given.
  return (ec ? p : a).lexically_normal().string();
}

fs::path from_settings() {
  // A variable that is set but empty counts as unset.
  const auto set = [](const char* name) -> const char* {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
  };
  if (const char* v = set("KLLD_OUTPUT")) return v;
  if (const char* v = set("XDG_DATA_HOME")) return fs::path(v) / "klld";
  if (const char* v = set("HOME")) return fs::path(v) / ".local" / "share" / "klld";
  std::error_code ec;
  return fs::current_path(ec);
}

}  // namespace

std::string output_folder() {
  std::lock_guard lock(mu);
  if (!folder) {
    folder = made_absolute(from_settings());
    // A folder that cannot be made shows when a run writes into it, as that run's failure.
    std::error_code ec;
    fs::create_directories(*folder, ec);
  }
  return *folder;
}

void set_output_folder(std::string f) {
  std::lock_guard lock(mu);
  if (f.empty())
    folder.reset();
  else
    folder = made_absolute(f);
}

}  // namespace suite
