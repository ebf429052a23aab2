// Start-up and shut-down: what reaches the sibling modules, in which order, and how often.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "frame/frame.h"
#include "platform/framework/file_manager.h"
#include "platform/proc/thread.h"
#include "suite/siblings/modules.h"
#include "shared/tables.h"

namespace {

// A process as the host finds it right after loading the module.
void fresh_load() {
  // The flags must go back to false, or a later start or stop would do nothing. Clearing the
  // reporter of the table objects matters as well: an earlier test may have given them one that
  // lived on its own stack.
  frame::KillModuleObjects();
  frame::InitModuleObjects();
  frame::detail::started = false;
  frame::detail::stopped = false;
  sib::clear_module_calls();
  fw::SetErrorsForAll(nullptr);
}

// Keeps order and repeats, so one comparison with sibling_order() checks which modules were
// called, in what order and that none was called twice.
std::vector<std::string> entries(const std::string& entry) {
  std::vector<std::string> out;
  for (const sib::ModuleCall& c : sib::module_calls())
    if (c.entry == entry) out.push_back(c.module);
  return out;
}

std::vector<std::string> sibling_order() {
  return {sib::kSiblingModules.begin(), sib::kSiblingModules.end()};
}

TEST(StartUp, NullArgumentsKeepTheModuleObjectsAndReachTheSiblingsAsNulls) {
  fresh_load();
  KLLD_INIT(nullptr, nullptr);
  EXPECT_EQ(frame::error_reporter(), &frame::module_errors());
  EXPECT_EQ(frame::settings_manager(), &frame::module_settings());
  EXPECT_EQ(entries("INIT"), sibling_order());
  // The module falls back on its own objects for itself, but the siblings must see the nulls the
  // host passed.
  for (const sib::ModuleCall& c : sib::module_calls()) {
    EXPECT_EQ(c.errors, nullptr) << c.module;
    EXPECT_EQ(c.settings, nullptr) << c.module;
  }
  // The table objects of the calling thread report through the reporter in use; another
  // thread's are not touched.
  EXPECT_EQ(fw::Access(LQE).Errors(), &frame::module_errors());
  // Starts as a reporter that is not null, so the null found after the join proves that the thread
  // ran and had none set.
  fw::ErrorClass* other = &frame::module_errors();
  const int t = proc::start([&] { other = fw::Access(LQE).Errors(); });
  ASSERT_TRUE(proc::join(t, std::chrono::seconds(5)));
  EXPECT_EQ(other, nullptr);
}

// The two arguments are taken separately: here the reporter is the host's while the settings stay
// the module's own.
TEST(StartUp, ActsOnceAndHandsTheHostObjectsOnAsTheyCame) {
  fresh_load();
  fw::ErrorClass host_errors, other_errors;
  fw::INIClass host_settings;
  KLLD_INIT(&host_errors, nullptr);
  EXPECT_EQ(frame::error_reporter(), &host_errors);
  EXPECT_EQ(frame::settings_manager(), &frame::module_settings());
  EXPECT_EQ(fw::Access(LQE).Errors(), &host_errors);
  for (const sib::ModuleCall& c : sib::module_calls()) {
    EXPECT_EQ(c.errors, &host_errors);
    EXPECT_EQ(c.settings, nullptr);  // the module's own objects are never passed on
  }

  // The second start must change nothing, not even the settings, for which the first call got a
  // null. The count stays at 21, one call for each sibling, not 42.
  KLLD_INIT(&other_errors, &host_settings);
  EXPECT_EQ(frame::error_reporter(), &host_errors);
  EXPECT_EQ(frame::settings_manager(), &frame::module_settings());
  EXPECT_EQ(entries("INIT").size(), 21u);
  // The reporter in use is a local of this test, so the references must be reset before it goes
  // out of scope.
  fresh_load();
}

TEST(ShutDown, StopsTheSiblingsOnceInTheStartUpOrderWithOrWithoutAStart) {
  fresh_load();
  // Called twice and without a start before it; the list below would hold each sibling twice if
  // the second call acted.
  KLLD_KILL();
  KLLD_KILL();
  EXPECT_EQ(entries("KILL"), sibling_order());
  EXPECT_TRUE(entries("INIT").empty());
  EXPECT_EQ(frame::error_reporter(), &frame::module_errors());  // references stay

  // A start after the shut-down still acts, once.
  KLLD_INIT(nullptr, nullptr);
  // This repeat must add no calls, and the earlier stop must not have been run again either: the
  // 21 KILL entries stay 21.
  KLLD_INIT(nullptr, nullptr);
  EXPECT_EQ(entries("INIT"), sibling_order());
  EXPECT_EQ(entries("KILL").size(), 21u);
}

TEST(ModuleObjects, LoadSetsThemUpAndUnloadClearsTheReferences) {
  fresh_load();
  EXPECT_EQ(frame::module_fuzzy().GetOption(fw::FuzzyClass::IgnoreCase), 1);
  EXPECT_EQ(frame::module_fuzzy().GetOption(fw::FuzzyClass::WordsInOrder), 0);
  // Compares the file name alone, so the test does not depend on the folder the module chooses.
  EXPECT_EQ(std::filesystem::path(frame::module_settings().FileName()).filename(), "KLLD.INI");

  frame::KillModuleObjects();
  EXPECT_EQ(frame::error_reporter(), nullptr);
  EXPECT_EQ(frame::settings_manager(), nullptr);
  EXPECT_EQ(frame::module_settings().FileName(), "");
  // Later tests expect loaded objects, so the test does not leave them cleared.
  fresh_load();
}

}  // namespace
