// The test entry of the report frame: the output dialog answered by the test, the run's
// pages, comma-separated file and export rows handed back.
#include <fstream>
#include <sstream>

#include "documents/report_frame_state.h"
#include "platform/framework/request.h"
#include "platform/os/files.h"
#include "platform/ui/script_display.h"

namespace documents::testing {

void expect_windows(ui::ScriptDisplay& script) {
  script.window("Generando Reportes...");
  script.window("PrintPreview").press("?Cerrar");
}

Capture run(const ReportDefinition& definition, const ReportWork& work, const OutputChoice& choice,
            ui::ScriptDisplay& script, const Hooks& hooks) {
  Capture c;
  ui::ScopedDisplay on(script);
  const Seam saved = seam;
  seam = {&choice, &c, &hooks};
  struct Back {
    Seam s;
    ~Back() { seam = s; }
  } back{saved};
  c.result = run_report(definition, work);
  c.response = fw::GlobalResponse;
  if (!c.tmpfile.empty()) {
    const std::string syt = c.tmpfile + ".syt";
    c.syt_exists = os::exists(syt);
    std::ifstream in(syt, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    c.syt = s.str();
  }
  return c;
}

}  // namespace documents::testing
