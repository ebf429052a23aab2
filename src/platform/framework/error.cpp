/*
 * Stores error details and procedure names in a table local to each thread, keyed by the
 * reporter's serial number, so access needs no lock. The other methods work through Status(),
 * which creates a missing entry, so a call before Init or after Kill still works. Fatal records
 * the error before handing it to the stop box.
 */
#include "platform/framework/error.h"

#include <atomic>
#include <unordered_map>

#include "platform/ui/message.h"

namespace fw {
namespace {

// Atomic because reporters may be constructed on several threads at once.
std::atomic<std::uint64_t> next_serial{1};

std::unordered_map<std::uint64_t, ErrorStatusClass>& statuses() {
  thread_local std::unordered_map<std::uint64_t, ErrorStatusClass> by_reporter;
  return by_reporter;
}

}  // namespace

void ErrorStatusClass::ClearError() {
  code = 0;
  text.clear();
  file_error.clear();
  statement.clear();
}

ErrorClass::ErrorClass() : serial_(next_serial++) {}

void ErrorClass::Init() {
  // Replaces the whole entry, including the procedure names that ClearError keeps.
  statuses()[serial_] = ErrorStatusClass{};
}

void ErrorClass::Kill() {
  statuses().erase(serial_);
}

ErrorStatusClass& ErrorClass::Status() {
  // The reference stays valid while other reporters are added, until Kill erases this entry.
  return statuses()[serial_];
}

const ErrorStatusClass& ErrorClass::Status() const {
  return statuses()[serial_];
}

void ErrorClass::SetProcedureName(std::string_view name) {
  Status().procedures.emplace_back(name);
}

void ErrorClass::SetProcedureName() {
  auto& names = Status().procedures;
  if (!names.empty()) names.pop_back();
}

std::string ErrorClass::GetProcedureName() const {
  const auto& names = Status().procedures;
  return names.empty() ? std::string() : names.back();
}

void ErrorClass::SetError(int code, std::string_view text, std::string_view file_error,
                          std::string_view statement) {
  ErrorStatusClass& s = Status();
  s.code = code;
  s.text = text;
  s.file_error = file_error;
  s.statement = statement;
}

void ErrorClass::ClearError() {
  Status().ClearError();
}

void ErrorClass::Fatal(int code, std::string_view text, std::string_view statement) {
  // Comes first because stop may throw instead of returning.
  SetError(code, text, {}, statement);
  ui::stop(text, statement);
}

}  // namespace fw
