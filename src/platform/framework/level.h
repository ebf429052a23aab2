#pragma once
// What the framework's operations answer, the requests a window is opened with, and the
// framework's own texts for them.
#include <string>

#include "platform/framework/request.h"

namespace fw {

// The answer of an operation. Benign: all went well, the caller goes on with its own
// handling. Anything else ends the handling of the current event there (the window stays
// open); Fatal from a set-up means the window does not run, from a completion that nothing
// is written and the form stays open.
enum class Level : int { Benign = 0, User = 1, Program = 2, Fatal = 3, Cancel = 4, Notify = 5 };

// A row read for a list or a process: shown (Ok), left out (Filtered), or past the end of
// what the reader wants (OutOfRange: the reading stops there).
enum class RecordCheck { Ok, Filtered, OutOfRange };

// The requests (GlobalRequest) and responses (GlobalResponse) of the suite.
inline constexpr int InsertRecord = fw::kInsertRecord;
inline constexpr int ChangeRecord = fw::kChangeRecord;
inline constexpr int DeleteRecord = fw::kDeleteRecord;
inline constexpr int SelectRecord = fw::kSelectRecord;
inline constexpr int ViewRecord = fw::kViewRecord;
inline constexpr int RequestCompleted = fw::kRequestCompleted;
inline constexpr int RequestCancelled = fw::kRequestCancelled;

// The text an update form shows for its request: "Registro a Adicionar", "Registro a
// Cambiar", "Registro a Borrar", "View Record"; blank for any other request.
std::string RequestText(int request);

}  // namespace fw
