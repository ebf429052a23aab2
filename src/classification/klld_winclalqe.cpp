// KLLD:WinClaLQE: the criteria of a run over settlement headers.
#include "classification/classification.h"
#include "classification/classification_window.h"

int KLLD_WinClaLQE() {
  return classification::ClassificationWindow(
             "KLLD:WinClaLQE", "WINCLALQE", classification::Catalogue::Settlements,
             [] { Klld_FrmQCLLQE(); }, false)
      .Run();
}
