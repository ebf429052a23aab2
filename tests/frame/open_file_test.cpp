// Opening a file with its associated program: what the opener gets, what the user reads and
// what the caller is told.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "frame/frame.h"
#include "platform/os/open_file.h"
#include "platform/ui/script_display.h"
#include "support/script_opener.h"

namespace {

// Each test works in a real folder, since the result depends on whether the file and its folder
// exist. The process number in the folder's name keeps parallel runs apart.
class OpenFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("klld-open-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The stream is a temporary, closed at the end of its statement, so the file is complete on disk
  // before its path is returned.
  std::string file(const std::string& name) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << "linea\n";
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(OpenFile, ResultCodesReachTheCallerAndTheUser) {
  const std::string log = file("RRU.TXT");
  // A shell would split this name at its blanks and act on its signs. It must arrive whole, as a
  // single argument.
  const std::string odd = file("informe; rm -rf $(id) `x`.txt");
  const std::string missing = (dir_ / "NO.TXT").string();
  // The folder nada is not created, which separates a missing path from a missing file in an
  // existing folder.
  const std::string no_folder = (dir_ / "nada" / "NO.TXT").string();

  // The status is what the scripted opener reports; code and message are what must come of it.
  // Both missing names carry a successful status, so their error codes can't come from the opener.
  struct Case {
    std::string name;
    int status;
    int code;
    std::string message;  // empty: none
  } cases[] = {
      {log + "   ", os::kOpenerOk, frame::kOpenStarted, ""},
      {odd, os::kOpenerOk, frame::kOpenStarted, ""},
      {missing, os::kOpenerOk, frame::kOpenFileNotFound, "File not found\r\n" + missing},
      {no_folder, os::kOpenerOk, frame::kOpenPathNotFound, "Path not found\r\n" + no_folder},
      {log, os::kOpenerActionFailed, frame::kOpenNoAssociation,
       std::string(frame::kNoViewerText) + "\r\n" + log},
      {log, os::kOpenerNotFound, frame::kOpenNoAssociation,
       std::string(frame::kNoViewerText) + "\r\n" + log},
  };
  for (const Case& c : cases) {
    // A new display for each case starts with no messages and no opened files. It is declared
    // before the two objects that use it, so it is destroyed after them.
    ui::ScriptDisplay script;
    script.answer("", ui::Ok, 0);
    ui::ScopedDisplay on(script);
    testsupport::ScriptOpener opener(script, c.status);
    EXPECT_EQ(O_ABRIRARCHIVO(c.name), c.code) << c.name;
    const auto messages = script.messages();
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty()) << c.name;
    } else {
      ASSERT_EQ(messages.size(), 1u) << c.name;
      EXPECT_EQ(messages[0].request.text, c.message);
      EXPECT_EQ(messages[0].request.caption, "");
      EXPECT_EQ(messages[0].request.icon, ui::Icon::None);
      EXPECT_EQ(messages[0].request.buttons, ui::Ok);
    }
    // The name, without its trailing blanks, is the opener's one argument; a missing file
    // never reaches it.
    if (c.code == frame::kOpenStarted) {
      // The position of the last character that is not a blank, plus one, is the length to keep:
      // the three blanks after the log's name go, those inside the odd name stay.
      EXPECT_EQ(script.files_opened(),
                std::vector<std::string>{c.name.substr(0, c.name.find_last_not_of(' ') + 1)});
    } else if (c.code != frame::kOpenNoAssociation) {
      // The two cases without an association are left out of both checks, so nothing is asserted
      // there about the files opened.
      EXPECT_TRUE(script.files_opened().empty()) << c.name;
    }
  }
}

}  // namespace
