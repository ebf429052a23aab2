/*
 * Checks that a company's turn goes to one run at a time. The first run takes the turn and stays
 * alive while a second, on another thread, asks for the same company, is refused and leaves its
 * reason in that thread's last result. Each run also keeps the TIPO_LIQ that GLO held when it was
 * built.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/ui/script_display.h"
#include "shared/run.h"
#include "suite/tables/run_log.h"
#include "support/db_fixture.h"

namespace {

class RunTurn : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    dir_ = std::filesystem::temp_directory_path() / ("klld-turn-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    suite::set_run_log_file((dir_ / "RRU.TXT").string());
    RRU.name(suite::run_log_file());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

// A second run over the same company, on another thread, is refused and says who runs; the
// scope it took from the process is its own.
TEST_F(RunTurn, OneRunPerCompany) {
  ui::ScriptDisplay script;
  script.answer("No se puede iniciar OLQDEF", ui::Ok);
  ui::ScopedDisplay on(script);
  GLO.TIPO_LIQ = "Global";
  shared::Run first("KLQD015", run::Mode::Web);
  // The trailing blank makes no difference: the second run asks for CIA01 without it and still
  // collides.
  ASSERT_TRUE(first.take_turn("CIA01 "));
  GLO.TIPO_LIQ = "Particular";
  run::Result second;
  std::thread([&] {
    ui::ScopedDisplay here(script);
    {
      shared::Run other("OLQDEF", run::Mode::Desktop);
      EXPECT_FALSE(other.take_turn("CIA01"));
      EXPECT_TRUE(other.glo.TIPO_LIQ == "Particular");
    }
    // Read after the inner block, once the refused run has been destroyed, and copied out before
    // the thread ends.
    second = *run::last_result();
  }).join();
  EXPECT_EQ(second.outcome, run::Outcome::Refused);
  ASSERT_EQ(second.reasons.size(), 1u);
  // rfind with position 0 matches just at the start, so the text after the running process's name
  // is left open.
  EXPECT_EQ(second.reasons[0].rfind("No se puede iniciar OLQDEF: Ya está en curso KLQD015", 0), 0u)
      << second.reasons[0];
  ASSERT_EQ(script.messages().size(), 1u) << script.report();
  EXPECT_EQ(script.messages()[0].request.caption, "Atencion");
  EXPECT_TRUE(first.glo.TIPO_LIQ == "Global");
}

}  // namespace
