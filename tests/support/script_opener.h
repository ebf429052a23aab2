#pragma once
// Binds the process's file opener to a script display while the object lives: every file the
// program opens with its associated program is recorded by the script (files_opened()) and
// answered with the opener status given, and no program is started. The binding sits here, not
// in the display, because the display layer knows nothing of the operating system.
//
//   ui::ScriptDisplay script;
//   testsupport::ScriptOpener opener(script);
//   ... O_ABRIRARCHIVO(file) ...
//   EXPECT_EQ(script.files_opened(), std::vector<std::string>{file});
#include "platform/os/open_file.h"
#include "platform/ui/script_display.h"

namespace testsupport {

class ScriptOpener {
 public:
  // status: the opener's exit status for every open (os::kOpener...).
  explicit ScriptOpener(ui::ScriptDisplay& script, int status = os::kOpenerOk);
  ~ScriptOpener();  // the opener program again
  ScriptOpener(const ScriptOpener&) = delete;
  ScriptOpener& operator=(const ScriptOpener&) = delete;
};

}  // namespace testsupport
