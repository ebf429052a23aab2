#pragma once
// The error reporter. Each thread has its own error status with each reporter: the last error
// (code, text, driver text, statement) and the stack of procedure names, so one reporter can be
// shared by every procedure thread without one thread seeing another's errors or names.
//
// Fatal data and SQL errors go to the stop box of the calling thread's display (ui::stop):
// on the desktop the user ends the program or goes on, headless runs end the current run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

struct ErrorStatusClass {
  int code = 0;                         // 0: no error
  std::string text;                     // the error text
  std::string file_error;               // the driver's text
  std::string statement;                // the statement (or table) concerned
  std::vector<std::string> procedures;  // the procedure names, innermost last

  void ClearError();  // the error only; the names stay
};

class ErrorClass {
 public:
  ErrorClass();
  ErrorClass(const ErrorClass&) = delete;
  ErrorClass& operator=(const ErrorClass&) = delete;

  void Init();  // a clean status for the calling thread
  void Kill();  // forgets the calling thread's status

  // The calling thread's status with this reporter.
  ErrorStatusClass& Status();
  const ErrorStatusClass& Status() const;

  // Pushes the name of the procedure that starts running on this thread.
  void SetProcedureName(std::string_view name);
  // Back to the previous name when the procedure ends (nothing happens when there is none).
  void SetProcedureName();
  std::string GetProcedureName() const;  // "" when no procedure registered

  // Records an error; the user sees nothing.
  void SetError(int code, std::string_view text, std::string_view file_error = {},
                std::string_view statement = {});
  void ClearError();
  int ErrorCode() const { return Status().code; }

  // A fatal data or SQL error: recorded, then shown in the stop box with the text and the
  // statement. Returns when the user goes on; otherwise throws ui::Stopped, which ends the
  // procedure's thread (see platform/ui/message.h).
  void Fatal(int code, std::string_view text, std::string_view statement = {});

 private:
  // Never reused, so a new reporter never finds an old one's status. A reporter's statuses
  // stay in their threads' tables after it is gone: a static reporter outlives the main
  // thread's table at exit, so its destructor must not touch it.
  std::uint64_t serial_;
};

}  // namespace fw
