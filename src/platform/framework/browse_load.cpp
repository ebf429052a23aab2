// Reading a browse's rows: reloads, pages and locators. Every read continues from the place
// of a row the list holds (its copied buffers give its order values), so a page never
// depends on how many rows lie before it.
#include <algorithm>

#include "platform/framework/browse.h"
#include "platform/framework/browse_internal.h"
#include "platform/framework/error.h"
#include "platform/framework/window_manager.h"
#include "platform/ui/message.h"

namespace fw {
namespace {

constexpr size_t kAll = static_cast<size_t>(-1);
// Walk reads in larger pages than the list does, and puts the list's page size back when it ends.
constexpr size_t kWalkPage = 500;

}  // namespace

// The order of the checks matters. A first load or a changed range starts at the first row, since
// the old row may lie outside the new range; a newly chosen tab's order keeps the row; only then
// does a forced reload count.
void BrowseClass::ResetSort(bool force) {
  const int want = SortForTabs();
  if (!loaded_ || RangeKey() != loaded_key_) {
    if (want && want != sort_) UseOrder(want);
    Reload(Target::First);
    return;
  }
  if (want && want != sort_) {
    SetSort(want);
    return;
  }
  // reloaded_in_ holds the window's reset count at the last reload, so a forced call skips a list
  // that this same reset has already reloaded.
  if (force && reloaded_in_ != wm_.Resets()) ResetFromFile();
}

void BrowseClass::ResetFromFile() {
  // The highlighted row is copied because Show replaces rows_. The rows themselves stay until
  // then: Load takes the top of the page from the first of them.
  keep_row_ = current_ >= 1;
  if (keep_row_) {
    keep_ = std::make_unique<Image>(rows_[current_ - 1].image);
    keep_id_ = rows_[current_ - 1].id;
  }
  Reload(Target::Here);
}

void BrowseClass::SetSort(int order) {
  if (order < 1 || order > static_cast<int>(orders_.size())) return;
  // Copied before rows_ is cleared below; with no rows left, Load can find the row only through
  // keep_.
  const bool here = current_ >= 1;
  if (here) {
    keep_ = std::make_unique<Image>(rows_[current_ - 1].image);
    keep_id_ = rows_[current_ - 1].id;
  }
  UseOrder(order);
  // In another order the rows above it are others: start the page at the row.
  rows_.clear();
  current_ = 0;
  keep_row_ = here;
  Reload(here ? Target::Here : Target::First);
}

void BrowseClass::Reload(Target t) {
  if (sort_ == 0) UseOrder(SortForTabs());
  view_.set_page_size(PageSize);
  // ResetFromView takes no argument and can be overridden, so the target reaches Load through
  // pending_.
  pending_ = t;
  ApplyFilter();
  ResetFromView();
  loaded_ = true;
  // The next ResetSort compares against this key. It is stored after a failed read too, so an
  // unforced call does not read again while range and order stay the same.
  loaded_key_ = RangeKey();
  reloaded_in_ = wm_.Resets();
  keep_.reset();
  keep_id_.clear();
  keep_row_ = false;
}

void BrowseClass::ResetFromView() {
  Load(pending_);
}

// Tries three places in turn: the page as it stood, the kept row's own place in the order, the
// first page. With an empty parent it shows no rows and reads nothing.
void BrowseClass::Load(Target t) {
  status_ = db::Status{};
  if (ParentEmpty()) {
    at_start_ = at_end_ = true;
    Show({}, 0);
    return;
  }
  if (t == Target::First) {
    LoadFirst();
    return;
  }
  // Keep the page where it was when the row is still on it, else start it at the row.
  const int old_current = current_;
  if (!rows_.empty()) {
    // seek_page takes its place from the buffers, so the old top row goes back into them first. If
    // that row has gone, the page starts at the next one in order.
    Restore(rows_.front().image);
    std::vector<Shown> fwd;
    bool end = false;
    if (!Collect(
            Dir::Forward, [&] { return view_.seek_page(db::View::From::At); }, PageSize, fwd, end))
      return Fail();
    // The kept row is recognised by its identity, since its position and its other values may have
    // changed. If it is not on this page, control falls through to keep_ below.
    if (keep_row_) {
      for (size_t i = 0; i < fwd.size(); ++i)
        if (fwd[i].id == keep_id_) {
          at_end_ = end;
          Show(std::move(fwd), static_cast<int>(i) + 1);
          return;
        }
    } else {
      std::vector<Shown> back;
      bool start = false;
      if (fwd.size() < PageSize) {
        // Collect left the buffers on the last row it read, so the top row must be restored before
        // reading backward from it.
        Restore(fwd.empty() ? rows_.front().image : fwd.front().image);
        if (!Collect(
                Dir::Backward, [&] { return view_.seek_page(db::View::From::Before); },
                PageSize - fwd.size(), back, start))
          return Fail();
      }
      std::reverse(back.begin(), back.end());
      const int moved = static_cast<int>(back.size());
      back.insert(back.end(), std::make_move_iterator(fwd.begin()),
                  std::make_move_iterator(fwd.end()));
      at_end_ = end;
      at_start_ = start;
      // Rows put in front push the highlight down: with 15 rows forward, 5 from before and the old
      // highlight on 12, it lands on 17. Show clamps again to the rows really there.
      Show(std::move(back), std::clamp(old_current + moved, 1, static_cast<int>(PageSize)));
      return;
    }
  }
  // Reached when the kept row has left the page or SetSort emptied the list. If the row no longer
  // exists, LoadAt highlights the first one at or after its place, or the last row when none
  // follows.
  if (keep_) {
    Restore(*keep_);
    LoadAt(kAll, &keep_id_);
    return;
  }
  LoadFirst();
}

// Gathers up to `want` rows that pass ValidateRecord, turning pages as often as rejected rows
// require. `start` positions the view and reads the first page. Backward reading yields the
// nearest row first, so callers reverse the result. False means a failed read, with the reason in
// status_.
bool BrowseClass::Collect(Dir dir, const std::function<bool()>& start, size_t want,
                          std::vector<Shown>& out, bool& hit_end) {
  hit_end = false;
  if (want == 0) return true;
  bool more = start();
  for (;;) {
    // A false `more` can mean the end or a failure, so the status is checked first.
    if (view_.status().code != db::kOk) {
      status_ = view_.status();
      return false;
    }
    if (!more) {
      hit_end = true;
      return true;
    }
    const size_t n = view_.rows();
    for (size_t k = 0; k < n; ++k) {
      // A page is in list order whichever way it was reached, so going backward it is read from
      // its last row to its first.
      view_.fetch(dir == Dir::Forward ? k : n - 1 - k);
      const RecordCheck rc = ValidateRecord();
      if (rc == RecordCheck::OutOfRange) {
        hit_end = true;
        return true;
      }
      if (rc == RecordCheck::Filtered) continue;
      SetQueueRecord();
      // The image and identity are taken while the buffers still hold this row; they let later
      // pages continue from it.
      out.push_back({queue_row_, Capture(), Identity()});
      if (out.size() >= want) {
        // The end is known only if the row taken was the last of a short page. With a page size of
        // 20, the 12th of 12 rows sets hit_end; the 20th of 20 does not, as more may follow.
        hit_end = k + 1 == n && n < view_.page_size();
        return true;
      }
    }
    // A short page is the last one, which saves asking for another.
    if (n < view_.page_size()) {
      hit_end = true;
      return true;
    }
    more = dir == Dir::Forward ? view_.next_page() : view_.previous_page();
  }
}

// The error is recorded without a message box, and the list is emptied so that it does not show
// rows from an earlier read.
void BrowseClass::Fail() {
  if (wm_.Errors)
    wm_.Errors->SetError(status_.code, status_.text, status_.driver, status_.statement);
  at_start_ = at_end_ = true;
  Show({}, 0);
}

void BrowseClass::Show(std::vector<Shown> rows, int current) {
  rows_ = std::move(rows);
  current_ = rows_.empty() ? 0 : std::clamp(current, 1, Records());
  std::vector<ui::Row> list;
  list.reserve(rows_.size());
  for (const Shown& s : rows_) list.push_back(s.row);
  ui::Control& c = ListControl();
  c.set_rows(std::move(list));
  c.set_selected(current_);
  // The total is not counted, so the thumb knows three places: 0 at the start, 100 at the end, 50
  // between. A list that is at both shows 0.
  c.set_thumb(at_start_ ? 0 : at_end_ ? 100 : 50);
  // Reading left another row in the buffers. The highlighted one must be back before the children
  // reset, because their ranges take values from it.
  UpdateViewRecord();
  ResetChildren();
}

void BrowseClass::LoadFirst() {
  std::vector<Shown> rows;
  bool end = false;
  if (!Collect(
          Dir::Forward, [&] { return view_.first_page(); }, PageSize, rows, end))
    return Fail();
  at_start_ = true;
  at_end_ = end;
  Show(std::move(rows), 1);
}

void BrowseClass::LoadLast() {
  std::vector<Shown> rows;
  bool start = false;
  if (!Collect(
          Dir::Backward, [&] { return view_.last_page(); }, PageSize, rows, start))
    return Fail();
  std::reverse(rows.begin(), rows.end());
  at_end_ = true;
  at_start_ = start;
  // Taken before the call, since rows may already be moved from when the other argument is
  // evaluated.
  const int last = static_cast<int>(rows.size());
  Show(std::move(rows), last);
}

// The page from the place now in the buffers (its first `columns` order values), filled up
// from before it when the rows after it do not fill the page.
void BrowseClass::LoadAt(size_t columns, const std::string* keep_id) {
  // The place sought is saved because the forward read overwrites the buffers, and it is needed
  // again when that read finds nothing.
  const Image at = Capture();
  std::vector<Shown> fwd;
  bool end = false;
  if (!Collect(
          Dir::Forward, [&] { return view_.seek_page(db::View::From::At, columns); }, PageSize, fwd,
          end))
    return Fail();
  std::vector<Shown> back;
  bool start = false;
  if (fwd.size() < PageSize) {
    Restore(fwd.empty() ? at : fwd.front().image);
    // With no row forward, the backward read uses the same leading columns as the search;
    // otherwise it starts from the complete order values of the first row found.
    const size_t before = fwd.empty() ? columns : kAll;
    if (!Collect(
            Dir::Backward, [&] { return view_.seek_page(db::View::From::Before, before); },
            PageSize - fwd.size(), back, start))
      return Fail();
  }
  std::reverse(back.begin(), back.end());
  // With 8 rows forward and 12 before them, the highlight is row 13, the first one found. With
  // none forward it is the last row before the place.
  int current = fwd.empty() ? static_cast<int>(back.size()) : static_cast<int>(back.size()) + 1;
  back.insert(back.end(), std::make_move_iterator(fwd.begin()), std::make_move_iterator(fwd.end()));
  // A kept row takes the highlight wherever on the page it landed.
  if (keep_id)
    for (size_t i = 0; i < back.size(); ++i)
      if (back[i].id == *keep_id) current = static_cast<int>(i) + 1;
  at_start_ = start;
  at_end_ = end;
  Show(std::move(back), current);
}

void BrowseClass::LocateOn(size_t columns) {
  // Must precede LoadAt, which reads its place from the buffers, range fields included.
  PrimeRange();
  status_ = db::Status{};
  if (ParentEmpty()) return;
  LoadAt(columns, nullptr);
}

void BrowseClass::First() {
  if (ParentEmpty()) return;
  LoadFirst();
}

void BrowseClass::Last() {
  if (ParentEmpty()) return;
  LoadLast();
}

void BrowseClass::PageDown() {
  if (rows_.empty()) return;
  Restore(rows_.back().image);
  std::vector<Shown> fwd;
  bool end = false;
  if (!Collect(
          Dir::Forward, [&] { return view_.seek_page(db::View::From::After); }, PageSize, fwd, end))
    return Fail();
  if (fwd.empty()) {
    at_end_ = true;
    SelectRow(Records());
    return;
  }
  std::vector<Shown> rows = std::move(rows_);
  rows.insert(rows.end(), std::make_move_iterator(fwd.begin()), std::make_move_iterator(fwd.end()));
  // The page stays full by dropping rows from the top: 20 rows and 7 new ones make 27, so 7 go.
  // The highlight keeps its position on screen, not its row.
  const size_t drop = rows.size() > PageSize ? rows.size() - PageSize : 0;
  rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(drop));
  at_end_ = end;
  at_start_ = at_start_ && drop == 0;
  Show(std::move(rows), current_);
}

void BrowseClass::PageUp() {
  if (rows_.empty()) return;
  Restore(rows_.front().image);
  std::vector<Shown> back;
  bool start = false;
  if (!Collect(
          Dir::Backward, [&] { return view_.seek_page(db::View::From::Before); }, PageSize, back,
          start))
    return Fail();
  if (back.empty()) {
    at_start_ = true;
    SelectRow(1);
    return;
  }
  std::reverse(back.begin(), back.end());
  back.insert(back.end(), std::make_move_iterator(rows_.begin()),
              std::make_move_iterator(rows_.end()));
  const bool dropped = back.size() > PageSize;
  // The rows that no longer fit go from the bottom; the size never grows here.
  back.resize(std::min(back.size(), PageSize));
  at_start_ = start;
  at_end_ = at_end_ && !dropped;
  Show(std::move(back), current_);
}

void BrowseClass::ScrollDown() {
  if (rows_.empty()) return;
  if (current_ < Records()) return SelectRow(current_ + 1);
  Restore(rows_.back().image);
  std::vector<Shown> fwd;
  bool end = false;
  // Only one row is wanted, but the view still reads by its page size, so a page of one row tells
  // that this is the last.
  if (!Collect(
          Dir::Forward, [&] { return view_.seek_page(db::View::From::After); }, 1, fwd, end))
    return Fail();
  if (fwd.empty()) {
    at_end_ = true;
    // Rows rejected by ValidateRecord may have passed through the buffers, so the highlighted row
    // is put back.
    UpdateViewRecord();
    return;
  }
  std::vector<Shown> rows = std::move(rows_);
  if (rows.size() >= PageSize) rows.erase(rows.begin());
  rows.push_back(std::move(fwd.front()));
  at_end_ = end;
  at_start_ = false;
  const int last = static_cast<int>(rows.size());
  Show(std::move(rows), last);
}

void BrowseClass::ScrollUp() {
  if (rows_.empty()) return;
  if (current_ > 1) return SelectRow(current_ - 1);
  Restore(rows_.front().image);
  std::vector<Shown> back;
  bool start = false;
  if (!Collect(
          Dir::Backward, [&] { return view_.seek_page(db::View::From::Before); }, 1, back, start))
    return Fail();
  if (back.empty()) {
    at_start_ = true;
    UpdateViewRecord();
    return;
  }
  std::vector<Shown> rows = std::move(rows_);
  if (rows.size() >= PageSize) rows.pop_back();
  rows.insert(rows.begin(), std::move(back.front()));
  at_start_ = start;
  at_end_ = false;
  Show(std::move(rows), 1);
}

// Uses the filter already on the view, so ApplyFilter must have run. `each` finds the current row
// in the buffers; an empty parent counts as success with no rows.
bool BrowseClass::Walk(const std::function<void()>& each) {
  if (ParentEmpty()) return true;
  ui::WaitCursor wait;
  const size_t page = view_.page_size();
  view_.set_page_size(kWalkPage);
  view_.reset();
  bool ok = true;
  while (view_.next()) {
    const RecordCheck rc = ValidateRecord();
    if (rc == RecordCheck::OutOfRange) break;
    if (rc == RecordCheck::Filtered) continue;
    each();
  }
  const db::Status& st = view_.status();
  // Running out of rows may leave kNoRecord, which is not a failure here.
  if (st.code != db::kOk && st.code != db::kNoRecord) {
    status_ = st;
    ok = false;
  }
  view_.reset();
  // Collect recognises the last page by comparing with this size, so it must be restored before
  // the list reads again.
  view_.set_page_size(page);
  UpdateViewRecord();
  return ok;
}

std::vector<ui::Row> BrowseClass::AllRows() {
  std::vector<ui::Row> out;
  // A loaded list already has its filter on the view. If the read fails, the rows up to that point
  // are returned and Status() holds the reason.
  if (!loaded_) ApplyFilter();
  Walk([&] {
    SetQueueRecord();
    out.push_back(queue_row_);
  });
  return out;
}

}  // namespace fw
