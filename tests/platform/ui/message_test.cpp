// Message boxes, stop boxes and modal windows on one thread; the run-log display of web runs.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/proc/thread.h"
#include "platform/ui/run_log_display.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"

using namespace std::chrono_literals;
using ui::ControlKind;
using ui::EventKind;

TEST(Messages, AnsweredInTheirWindowOrByAGlobalRuleAndStackedModalWindows) {
  // Filled in the order in which the boxes are answered: the browse's, the form's, then the one
  // shown after the browse has closed.
  std::vector<int> answers;
  bool form_was_modal = false;
  auto procedure = [&] {
    ui::Window browse("KLLD051", "Liquidación Definitiva");
    browse.alert(ui::key::AltF12);
    browse.add(ControlKind::Button, "?INSERT", "&Insertar");
    browse.open();
    while (auto ev = browse.accept()) {
      if (ev->kind == EventKind::AlertKey) {
        // The default is Cancel but the script answers Yes, so a Yes in answers shows that the
        // reply came from the script. Each | in the text becomes a line break in lines().
        answers.push_back(
            ui::message("Define Seguridad en KLLD| para el Procedimiento :| ? Wnld:BrwLqe",
                        "KLLD VERSION 1", ui::Icon::Exclamation, ui::Yes | ui::Cancel, ui::Cancel));
      } else if (ev->is(EventKind::Accepted, "?INSERT")) {
        // A form over the browse, on the same thread: modal, and the messages it shows
        // belong to its plan.
        ui::Window form("KLLD052", "Registro Empleado a Liquidaciones Definitivas");
        form.add(ControlKind::Button, "?OK", "Aceptar");
        form.open();
        // Asked while both windows are open, which is the only time when the form is modal over
        // the browse.
        form_was_modal = form.modal() && !browse.modal();
        // This loop runs inside one turn of the browse's loop. The browse takes no further event
        // until the form closes, so the script's close for it comes after the form is done.
        while (auto fe = form.accept())
          if (fe->is(EventKind::Accepted, "?OK")) {
            answers.push_back(ui::message("El empleado E1 Ya tiene otra Liquidacion ",
                                          " Revise por Favor ", ui::Icon::Hand));
            form.close();
          }
      }
    }
    // After the window: a process's closing message.
    answers.push_back(ui::message("Proceso terminado", "Atencion", ui::Icon::Information,
                                  ui::Yes | ui::No, ui::No));
  };

  ui::ScriptDisplay script;
  script.window("KLLD051")
      .key(ui::key::AltF12)
      .answer("Define Seguridad", ui::Yes)
      .press("?INSERT")
      .close();
  // The press comes first because the message is shown from OK's branch. The answer is matched by
  // a piece of the message text.
  script.window("KLLD052").press("?OK").answer("Ya tiene otra", ui::Ok);
  // Given to the script and not to a window's plan, because this message appears when no window is
  // open.
  script.answer("Proceso terminado", ui::Yes);
  ui::ScopedDisplay on(script);
  ASSERT_TRUE(proc::join(proc::start(procedure), 10s));
  ASSERT_TRUE(script.ok()) << script.report();

  EXPECT_EQ(answers, (std::vector<int>{ui::Yes, ui::Ok, ui::Yes}));
  EXPECT_TRUE(form_was_modal);
  auto seen = script.messages();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].request.caption, "KLLD VERSION 1");
  EXPECT_EQ(seen[0].request.icon, ui::Icon::Exclamation);
  EXPECT_EQ(seen[0].request.buttons, ui::Yes | ui::Cancel);
  EXPECT_EQ(seen[0].request.default_button, ui::Cancel);
  EXPECT_EQ(seen[0].request.lines(),
            "Define Seguridad en KLLD\n para el Procedimiento :\n ? Wnld:BrwLqe");
  EXPECT_EQ(seen[0].request.window_id, "KLLD051");
  EXPECT_EQ(seen[1].request.window_id, "KLLD052");
  EXPECT_EQ(seen[1].request.default_button, ui::Ok);  // none given: the first button
  // A window number of 0 marks a message that belongs to no window.
  EXPECT_EQ(seen[2].request.window, 0u);
}

TEST(Messages, StopBoxGoesOnOrEndsTheProcedure) {
  bool went_on = false, after_end = false;
  auto procedure = [&] {
    // Puts one text on the clipboard before any box. The history at the end still holds only this
    // text, which shows that stop() does not copy its own statement there.
    ui::set_clipboard("SELECT * FROM VSY");
    ui::stop("Error de SQL tabla VSY", "SELECT * FROM VSY");
    went_on = true;
    ui::stop("Error de SQL tabla VLD", "SELECT * FROM VLD");
    after_end = true;
  };
  ui::ScriptDisplay script;
  script.stop_answer("VSY", ui::StopChoice::GoOn).stop_answer("VLD", ui::StopChoice::EndProgram);
  int ended = 0;
  // The hook holds a reference to the local ended, so it is taken out again below and must not
  // outlive this test.
  ui::set_end_program([&] { ++ended; });
  ui::ScopedDisplay on(script);
  ASSERT_TRUE(proc::join(proc::start(procedure), 10s));
  ui::set_end_program({});
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(went_on);
  EXPECT_FALSE(after_end);  // the procedure ended at the second box
  EXPECT_EQ(ended, 1);      // after the host's orderly shut-down
  ASSERT_EQ(script.stops().size(), 2u);
  EXPECT_EQ(script.stops()[1].request.statement, "SELECT * FROM VLD");
  EXPECT_EQ(script.clipboard_history(), (std::vector<std::string>{"SELECT * FROM VSY"}));
}

// Runs on the test's own thread, with no script. Each box is answered with its default: Ok where
// no buttons are given, No where No is named.
TEST(Messages, RunLogDisplayWritesLinesAnswersTheDefaultAndEndsTheRunOnAStop) {
  std::vector<std::string> log;
  ui::RunLogDisplay web([&](std::string line) { log.push_back(std::move(line)); });
  ui::ScopedDisplay on(web);

  EXPECT_EQ(ui::message("Liquidación debe aplazarse primero,", "Revise", ui::Icon::Exclamation),
            ui::Ok);
  EXPECT_EQ(ui::message("Desea continuar?|Ultima", "Atencion", ui::Icon::Question, ui::Yes | ui::No,
                        ui::No),
            ui::No);
  // A window in a web run does not stay open.
  ui::Window w("KLQD015", "Autorizar Liquidación");
  w.open();
  int events = 0;
  while (auto ev = w.accept()) ++events;
  // No one presses anything, yet the loop ends by itself: the display closes the window right
  // after it opens.
  EXPECT_EQ(events, 2);  // OpenWindow, CloseWindow
  EXPECT_FALSE(w.is_open());

  // No procedure thread lies between stop() and the test here, so ui::Stopped comes up to this
  // point and has to be caught.
  try {
    ui::stop("Error de SQL", "UPDATE LQE SET ESTADO = '2'");
    FAIL() << "a stop box in a web run must end the run";
  } catch (const ui::Stopped& s) {
    EXPECT_EQ(s.choice(), ui::StopChoice::EndRun);
  }
  // Each box becomes one line, its text and then its caption or statement, with | written as a
  // space. The window adds no line.
  EXPECT_EQ(log, (std::vector<std::string>{"Liquidación debe aplazarse primero, Revise",
                                           "Desea continuar? Ultima Atencion",
                                           "Error de SQL UPDATE LQE SET ESTADO = '2'"}));
}
