/*
 * Exercises the error reporter: its stack of procedure names, its error status, and the fatal path
 * that ends in a dialog. Names and status are kept apart by thread, and names also by reporter, so
 * one test looks at them from a second thread and a second object. The fatal test runs on a
 * procedure thread while a scripted display answers the dialogs.
 */
#include "platform/framework/error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/proc/thread.h"
#include "platform/ui/script_display.h"

using namespace std::chrono_literals;

TEST(ErrorClass, ProcedureNamesStackPerThread) {
  fw::ErrorClass errors;
  errors.Init();
  EXPECT_EQ(errors.GetProcedureName(), "");
  // A call with a name pushes it and a call without one pops the top.
  errors.SetProcedureName();  // nothing to restore: no harm
  errors.SetProcedureName("Klldm:TreeApp");
  errors.SetProcedureName("Wnld:BrwLqe");

  std::string other_before, other_inside, other_after;
  std::thread other([&] {
    other_before = errors.GetProcedureName();
    errors.SetProcedureName("Wnld:frmLqe");
    other_inside = errors.GetProcedureName();
    errors.SetError(35, "Registro no encontrado");
    errors.SetProcedureName();
    other_after = errors.GetProcedureName();
  });
  // The other thread only fills strings; they are checked after the join, so reading them is no
  // race.
  other.join();
  EXPECT_EQ(other_before, "");
  EXPECT_EQ(other_inside, "Wnld:frmLqe");
  EXPECT_EQ(other_after, "");

  EXPECT_EQ(errors.GetProcedureName(), "Wnld:BrwLqe");
  EXPECT_EQ(errors.ErrorCode(), 0) << "another thread's error is its own";
  errors.SetProcedureName();
  EXPECT_EQ(errors.GetProcedureName(), "Klldm:TreeApp");

  fw::ErrorClass host;  // another reporter keeps its own names
  EXPECT_EQ(host.GetProcedureName(), "");
}

TEST(ErrorClass, SetAndClearKeepTheNames) {
  fw::ErrorClass errors;
  errors.SetProcedureName("Wnld:BrwLqe");
  errors.SetError(90, "Error de archivo", "relation LQX does not exist", "SELECT * FROM LQX");
  // Taken once and read again after ClearError, so the reference must stay tied to the live
  // status.
  const fw::ErrorStatusClass& s = errors.Status();
  EXPECT_EQ(s.code, 90);
  EXPECT_EQ(s.text, "Error de archivo");
  EXPECT_EQ(s.file_error, "relation LQX does not exist");
  EXPECT_EQ(s.statement, "SELECT * FROM LQX");
  errors.ClearError();
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.statement, "");
  EXPECT_EQ(errors.GetProcedureName(), "Wnld:BrwLqe");
  errors.Kill();
  EXPECT_EQ(errors.GetProcedureName(), "");
}

TEST(ErrorClass, FatalGoesToTheStopBox) {
  fw::ErrorClass errors;
  bool went_on = false, after_end = false;
  int code_seen = 0;
  auto procedure = [&] {
    errors.Fatal(90, "Error de archivo SER no existe", " SELECT * FROM SER");
    went_on = true;
    code_seen = errors.ErrorCode();
    errors.Fatal(90, "Error de archivo VLD", "SELECT * FROM VLD");
    after_end = true;
  };
  ui::ScriptDisplay script;
  // Answers are picked by a piece of the message: SER goes on, so Fatal returns with code 90 still
  // readable; VLD ends the run, so that Fatal does not return.
  script.stop_answer("SER", ui::StopChoice::GoOn).stop_answer("VLD", ui::StopChoice::EndRun);
  ui::ScopedDisplay on(script);
  ASSERT_TRUE(proc::join(proc::start(procedure), 10s));
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(went_on);
  EXPECT_EQ(code_seen, 90);
  EXPECT_FALSE(after_end) << "ending the run ends the procedure";
  auto stops = script.stops();
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].request.text, "Error de archivo SER no existe");
  EXPECT_EQ(stops[0].request.statement, " SELECT * FROM SER");
}
