// KLLD:WinCla: the criteria of a report, on header or line columns as GLO:TPCLASIF says.
#include "classification/classification.h"
#include "classification/classification_window.h"

int KLLD_WinCla() {
  return classification::ClassificationWindow(
             "KLLD:WinCla", "KLLD003", classification::report_catalogue(GLO.TPCLASIF.text()),
             [] { KLLD_FrmQCL(); }, true)
      .Run();
}
