#pragma once
// The progress window of a long run, "Generando Reportes..." unless told otherwise: the
// thermometer (0 to 100) and the percentage text follow the process attached to it, a line
// shows what the run puts there (the user string), and "Cancel" asks the process to stop at
// its next turn (the process gives this window its turns).
//
//   fw::ProgressWindow progress;
//   progress.Attach(process);
//   progress.Open();
//   process.Run();           // Cancel: Level::Cancel, and progress.Cancelled()
//   progress.Kill();
#include <string>

#include "platform/framework/window_manager.h"

namespace fw {

class ProcessClass;

class ProgressWindow : public WindowManager {
 public:
  explicit ProgressWindow(std::string caption = "Generando Reportes...");

  // The thermometer and the percentage follow the process, which gives this window its turns.
  void Attach(ProcessClass& process);
  void SetPercent(int percent);
  void SetUserString(std::string text);
  std::string UserString();
  bool Cancelled() const { return cancelled_; }

  Level TakeAccepted() override;

 private:
  ProcessClass* process_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace fw
