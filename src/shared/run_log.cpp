/*
 * Writes a run's lines to the thread's RRU table, whose name a desktop log replaces and the
 * destructor puts back. header() stores the file size as the mark once its lines are in, and end()
 * compares the size with that mark to choose between emptying the file and showing it. Lines
 * written before header() therefore don't count as content.
 */
#include "shared/run_log.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include <fmt/format.h>

#include "platform/os/open_file.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/rt/utf8.h"
#include "platform/ui/message.h"
#include "shared/module_globals.h"
#include "suite/tables/run_log.h"

namespace shared {
namespace {

std::mutex opener_mu;
std::function<void(const std::string&)> opener;  // under opener_mu

void open_with_opener(const std::string& file) {
  std::function<void(const std::string&)> f;
  {
    // Only the copy is made under the lock; f runs outside it, so an opener that calls
    // set_run_log_opener() itself does not deadlock.
    std::lock_guard lock(opener_mu);
    f = opener;
  }
  if (f)
    f(file);
  else
    os::open_file(file);
}

}  // namespace

std::string run_log_file_for_run() {
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path base = suite::run_log_file();
  const std::string name = fmt::format("{}-{}-{}{}", base.stem().string(), ::getpid(), ++serial,
                                       base.extension().string());
  return (base.parent_path() / name).string();
}

std::string log_date(rt::Date d) {
  return rt::format(d, "d6.");
}

std::string user_line(std::string_view user, std::string_view company, int blanks) {
  return std::string(blanks, ' ') + "El Usuario " + std::string(user) + " De la Empresa " +
         rt::trim(company);
}

void set_run_log_opener(std::function<void(const std::string& file)> f) {
  std::lock_guard lock(opener_mu);
  opener = std::move(f);
}

RunLog::RunLog(run::Mode mode) : web_(mode == run::Mode::Web), previous_name_(RRU.name()) {
  if (web_) {
    file_ = RRU.name();
    // Creation is tried only after a failed open, so lines already in the host's file are kept.
    if (!RRU.open()) RRU.create() && RRU.open();
  } else {
    file_ = run_log_file_for_run();
    RRU.name(file_);
    RRU.owner_only();
    RRU.create() && RRU.open();
  }
}

RunLog::~RunLog() {
  RRU.close();
  RRU.owner_only(false);
  RRU.name(previous_name_);
}

void RunLog::empty() {
  if (web_) return;
  RRU.close();
  RRU.remove();
  RRU.create();
  RRU.close();
  RRU.open();
  // With the old mark, the emptied file would differ in size and written() would return true.
  mark_ = 0;
}

void RunLog::header(std::initializer_list<std::string_view> lines) {
  for (std::string_view l : lines) line(l);
  if (!web_) line("        Registro del proceso " + file_);
  set_mark();
}

void RunLog::line(std::string_view text) {
  std::string flat(text);
  for (char& c : flat)
    if (c == '\r' || c == '\n') c = ' ';
  std::string_view rest = flat;
  // The body runs at least once, so an empty text still adds a record; 3,200 characters give
  // records of 1,500, 1,500 and 200. The cut is made at a character's byte offset, so no UTF-8
  // sequence is split.
  do {
    const size_t n = rt::utf8::offset(rest, kRunLogLineChars);
    RRU.RECORD = rest.substr(0, n);
    RRU.add();
    rest.remove_prefix(n);
  } while (!rest.empty());
}

long long RunLog::size() {
  return RRU.size();
}

void RunLog::end() {
  if (web_) return;
  if (size() == mark_) {
    empty();
    return;
  }
  GLO.ARCHIVORRU = rt::trim(RRU.name());
  std::error_code ec;
  // With ec a failed check returns false instead of throwing, and counts as a missing file.
  if (!std::filesystem::exists(GLO.ARCHIVORRU.text(), ec)) return;
  RRU.close();
  // The program's own text window; where the display has none, the desktop's opener.
  if (!ui::show_text_file(kRunLogTitle, GLO.ARCHIVORRU.text()))
    open_with_opener(GLO.ARCHIVORRU.text());
  RRU.open();
}

}  // namespace shared
