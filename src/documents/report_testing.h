#pragma once
// Running a report from a test: the output dialog answered by an OutputChoice instead of a
// person, the script display for every other window (the progress window, the preview and
// whatever the report shows), and back what the run left: its result, the dump of each page,
// the bytes of the comma-separated file and the export rows.
//
//   ui::ScriptDisplay script;
//   documents::testing::expect_windows(script);   // the progress window, the preview closed
//   auto got = documents::testing::run(kListado, listado, {.destination = "Archivo"}, script);
//   EXPECT_TRUE(got.result.ok());
//   EXPECT_EQ(got.syt, "E1,PEREZ ANA,\r\n");
//   EXPECT_NE(got.pages[0].find("PEREZ ANA"), std::string::npos);
//
// The user ZEF:USUARIO needs the right on the procedure (fixture::grant_right), as anywhere.
#include <functional>
#include <string>
#include <vector>

#include "documents/report_frame.h"

namespace ui {
class ScriptDisplay;
}

namespace documents::testing {

// What the output dialog would leave.
struct OutputChoice {
  std::string destination = "Impresora";  // ZEF:DESTINO: a printer, "Disco", "Archivo" ...
  std::string name = "reporte";           // the base file name, in the output folder
  std::string device;                     // ZEF:GENPRINT, the printer of "Disco"
  int copies = 1;
  bool landscape = false;
  bool cancel = false;  // the user cancels the dialog
};

struct Capture {
  run::Result result;
  int response = 0;                // the global response after the run
  bool previewed = false;          // the preview was shown
  std::vector<std::string> pages;  // the dump of each page, in order (report/dump.h)
  bool syt_exists = false;         // the ".syt" file is there
  std::string syt;                 // its bytes
  std::vector<std::vector<std::string>> export_rows;  // QDAT, each row its filled columns
  std::string tmpfile;  // ZEF:TMPFILE of the run: the base of every output file
  int page_count = 0;   // the pages of the run, kept or not
  int turns = 0;        // the progress window's turns (one per 100 rows or entries)
};

// What a bench asks of a run besides the capture.
struct Hooks {
  bool keep_output = true;  // false: no page dumps nor export rows copied (a run measured)
  std::function<void(int turn)> turn;  // at each turn, before the progress window takes it
};

// The plans of the frame's windows: the progress window (it takes no input) and the preview,
// closed at once.
void expect_windows(ui::ScriptDisplay& script);

// Runs the report on the calling thread with the script as its display.
Capture run(const ReportDefinition& definition, const ReportWork& work, const OutputChoice& choice,
            ui::ScriptDisplay& script, const Hooks& hooks = {});

}  // namespace documents::testing
