#pragma once
// A process: walks the rows of a view or of a statement, one TakeRecord per row, keeps a
// progress value from 0 to 100, and gives its window a turn every TurnEvery rows (the
// window shows the progress, and what other threads or the display sent it is handled,
// a cancel button included).
//
//   struct Totals : fw::ProcessClass {
//     double sum = 0;
//     fw::Level TakeRecord() override { sum += ORL.AMOUNT; return fw::Level::Benign; }
//   } p;
//   p.Init(view, &window_manager);
//   p.SetProgress([&](int percent) { progress = percent; });
//   if (p.Run() != fw::Level::Benign) ...   // Fatal: a read failed (Status() tells why)
#include <functional>
#include <string>

#include "platform/db/view.h"
#include "platform/framework/level.h"

namespace ui {
class Control;
}

namespace fw {

class WindowManager;

class ProcessClass {
 public:
  virtual ~ProcessClass() = default;

  // Over a view (its rows are counted for the progress) or a statement sent through a
  // table (its rows fill the table's buffer; SetTotal gives the progress its base).
  void Init(db::View& view, WindowManager* window = nullptr);
  void Init(db::TableAccess& table, std::string statement, WindowManager* window = nullptr);
  void SetTotal(long long rows) { total_ = rows; }
  // The window that gets the turns (a progress window), when Init was given another.
  void SetWindow(WindowManager* window) { window_ = window; }
  void SetProgress(ui::Control* control) { progress_control_ = control; }
  void SetProgress(std::function<void(int)> progress) { progress_ = std::move(progress); }

  // Each row: Ok goes to TakeRecord, Filtered is skipped, OutOfRange ends the walk.
  virtual RecordCheck ValidateRecord() { return RecordCheck::Ok; }
  // Each row taken; anything but Benign ends the walk with that level.
  virtual Level TakeRecord() { return Level::Benign; }

  // Walks to the end: Benign; the level that ended it; Fatal when a read failed; Cancel
  // after Cancel().
  Level Run();
  void Cancel() { cancelled_ = true; }

  long long RecordsProcessed() const { return read_; }
  long long RecordsToProcess() const { return total_; }
  int Percent() const { return percent_; }
  const db::Status& Status() const { return status_; }
  int TurnEvery = 100;

 private:
  bool Step(Level& result);
  void Progress();
  void Turn();

  db::View* view_ = nullptr;
  db::TableAccess* table_ = nullptr;
  std::string statement_;
  WindowManager* window_ = nullptr;
  ui::Control* progress_control_ = nullptr;
  std::function<void(int)> progress_;
  long long total_ = -1;
  long long read_ = 0;
  int percent_ = 0;
  bool cancelled_ = false;
  db::Status status_;
};

}  // namespace fw
