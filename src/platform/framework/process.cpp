/*
 * Run walks the rows of a view or of a statement's result and passes each to Step, which validates
 * it, takes it, reports progress and now and then gives a window a turn. Step returns false to end
 * the walk and leaves the reason in the level that Run returns. An Init must come first, since it
 * picks the source and drops the other one.
 */
#include "platform/framework/process.h"

#include <algorithm>

#include "platform/framework/window_manager.h"
#include "platform/ui/window.h"

namespace fw {

void ProcessClass::Init(db::View& view, WindowManager* window) {
  view_ = &view;
  table_ = nullptr;
  window_ = window;
  total_ = -1;
}

void ProcessClass::Init(db::TableAccess& table, std::string statement, WindowManager* window) {
  table_ = &table;
  view_ = nullptr;
  statement_ = std::move(statement);
  window_ = window;
  total_ = -1;
}

Level ProcessClass::Run() {
  read_ = 0;
  // No real percentage is -1, so the Progress call below always reports a 0, even on a second run.
  percent_ = -1;
  cancelled_ = false;
  status_ = db::Status{};
  Progress();
  Level result = Level::Benign;
  if (view_) {
    if (total_ < 0) total_ = view_->count();
    view_->reset();
    while (view_->next())
      if (!Step(result)) break;
    status_ = view_->status();
  } else if (table_) {
    if (!table_->sql(statement_)) {
      status_ = table_->status();
      return Level::Fatal;
    }
    while (table_->next())
      if (!Step(result)) break;
    status_ = table_->status();
  }
  // A level set by Step wins over a read failure; running out of rows is the normal end and is
  // cleared from the status.
  if (result == Level::Benign && status_.code != db::kOk && status_.code != db::kNoRecord)
    return Level::Fatal;
  if (status_.code == db::kNoRecord) status_ = db::Status{};
  return result;
}

bool ProcessClass::Step(Level& result) {
  const RecordCheck rc = ValidateRecord();
  if (rc == RecordCheck::OutOfRange) return false;
  if (rc == RecordCheck::Ok) {
    const Level l = TakeRecord();
    if (l != Level::Benign) {
      result = l;
      return false;
    }
  }
  // Filtered rows count as read too, so progress still reaches 100; the row that ends the walk
  // through TakeRecord does not.
  ++read_;
  Progress();
  if (TurnEvery > 0 && read_ % TurnEvery == 0) Turn();
  if (cancelled_) {
    result = Level::Cancel;
    return false;
  }
  return true;
}

void ProcessClass::Progress() {
  // With 250 rows in total, 100 read give 40; without a positive total it stays 0, and extra rows
  // stop at 100.
  const int p = total_ > 0 ? static_cast<int>(std::min<long long>(100, read_ * 100 / total_)) : 0;
  if (p == percent_) return;
  percent_ = p;
  if (progress_control_) progress_control_->set_progress(p);
  if (progress_) progress_(p);
}

void ProcessClass::Turn() {
  if (window_) {
    window_->TakeTurn();
  } else if (ui::Window* w = ui::top_window()) {
    w->display();
  }
}

}  // namespace fw
