#include "support/script_opener.h"

namespace testsupport {

ScriptOpener::ScriptOpener(ui::ScriptDisplay& script, int status) {
  os::set_opener([&script, status](const std::string& file) {
    script.file_opened(file);
    return status;
  });
}

ScriptOpener::~ScriptOpener() {
  os::set_opener({});
}

}  // namespace testsupport
