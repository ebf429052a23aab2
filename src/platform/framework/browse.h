#pragma once
// A list over a view, read a page at a time: sort orders with their locators, a range tied
// to a parent list (a list of lines follows the header under the cursor), an SQL filter set
// each time the filter is applied, rows formatted and skipped in code, insert, change,
// delete and select buttons that run the window's update procedure with the request, a
// popup menu, and every row at once for a total or an export.
//
//   struct Lines : fw::BrowseClass {
//     using BrowseClass::BrowseClass;
//     void ApplyFilter() override {
//       SetFilter("ORDER_NO = " + std::to_string(ORD.NUMBER));
//       BrowseClass::ApplyFilter();
//     }
//     void SetQueueRecord() override {
//       LOC_AMOUNT = ORL.AMOUNT;                     // locals the columns show
//       BrowseClass::SetQueueRecord();
//       if (ORL.STATE == "2") Colours(1).bg = Colours(1).selected_bg = 255;
//     }
//   };
//   Lines lines(window_manager, "?LIST:2", ORL);
//   lines.AddSortOrder(ORL.ORLKEY);
//   lines.AddRange(ORL.CUSTOMER, headers, ORD.CUSTOMER);
//   lines.AddField(ORL.ITEM, {.heading = "Artículo", .width = 21, .picture = "@s4"});
//   lines.InsertControl = "?INSERT:2";  ...  lines.AskProcedure = 2;
//
// The list control holds only the rows on screen (PageSize of them). Each row keeps a copy
// of the record buffers it was read into, so its highlighting puts it back into them; pages
// continue from a row's own place in the order, so rows left out by ValidateRecord never
// leave a hole and the first, the last and any page cost the same whatever the table size.
// A filter the engine refuses shows no rows (Status() tells why).
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/view.h"
#include "platform/framework/level.h"
#include "platform/ui/list.h"
#include "platform/ui/window.h"

namespace fw {

class LocatorClass;
class WindowManager;

class BrowseClass {
 public:
  // list: the use-name of the window's list control (it must exist when the window opens).
  BrowseClass(WindowManager& window, std::string list, db::TableAccess& primary);
  virtual ~BrowseClass();
  BrowseClass(const BrowseClass&) = delete;
  BrowseClass& operator=(const BrowseClass&) = delete;

  WindowManager& Window() const { return wm_; }
  const std::string& List() const { return list_; }
  ui::Control& ListControl() const;
  db::TableAccess& Primary() const { return primary_; }
  db::View& View() { return view_; }
  // A lookup table joined to the view; its buffer is filled with each row (cleared when none).
  BrowseClass& Join(db::TableAccess& lookup, std::initializer_list<db::View::On> on);

  // ---- sort orders ----
  // A key of the primary table, or a column list ("ORD.CUSTOMER, ORD.ORDERED DESC"), used
  // while `tab` is the chosen tab of its sheet (blank: whenever no other order's tab is).
  // Returns the order's number, from 1.
  int AddSortOrder(const db::Key& key, std::string tab = {}, bool descending = false);
  int AddSortOrder(std::string columns, std::string tab = {});
  // A locator of the order added last (the browse does not own it).
  void AddLocator(LocatorClass& locator);
  int SortOrder() const { return sort_; }
  // Another order: the list reloads on the row it was on.
  void SetSort(int order);

  // ---- columns ----
  // A column showing a field of the view's tables, or a variable that SetQueueRecord fills,
  // or a value worked out for each row.
  BrowseClass& AddField(db::Field& field, ui::Column column);
  BrowseClass& AddField(std::string& var, ui::Column column);
  BrowseClass& AddField(double& var, ui::Column column);
  BrowseClass& AddField(std::function<ui::Value()> value, ui::Column column);
  BrowseClass& AddGroup(std::string heading, int first, int last);  // columns from 1

  // ---- which rows ----
  // Rows whose field equals a value now in a buffer; tied to a parent list, the value is
  // read from the parent's highlighted row, the list reloads whenever that row changes, and
  // it shows nothing while the parent has no row. An insert primes the field with it.
  void AddRange(db::Field& field, db::Field& value);
  void AddRange(db::Field& field, BrowseClass& parent, db::Field& value);
  // The condition the framework's ApplyFilter sets on the view, with the range's.
  void SetFilter(std::string condition) { filter_ = std::move(condition); }
  const std::string& Filter() const { return filter_; }

  // ---- what each reload and each row does ----
  // At each reload: sets the view's SQL filter (range and filter).
  virtual void ApplyFilter();
  // Each row read: Ok shows it, Filtered leaves it out, OutOfRange stops the reading.
  virtual RecordCheck ValidateRecord() { return RecordCheck::Ok; }
  // Each row shown: fills QueueRow() from the columns; an override sets its locals first and
  // colours afterwards.
  virtual void SetQueueRecord();
  // At each reload, after ApplyFilter: reads the rows for the list (where the reload asked:
  // the first page, or the row it was on). An override works out its totals first (Walk).
  virtual void ResetFromView();
  ui::Row& QueueRow() { return queue_row_; }
  ui::CellColours& Colours(int column);  // of QueueRow(), from 1

  // ---- buttons ----
  std::string InsertControl;
  std::string ChangeControl;
  std::string DeleteControl;
  std::string ViewControl;
  std::string SelectControl;  // shown only when the window's request is select
  int AskProcedure = 0;       // the window's update procedure the buttons run
  bool PopupMenu = true;      // a right click offers the buttons that can be pressed
  size_t PageSize = 20;

  // Runs the update procedure for the highlighted row (an insert for a new one primed with
  // the range); when the user completed it the list reloads on the row concerned.
  Level Ask(int request);
  // Select mode: the highlighted row into the buffers, the response completed, the window
  // closes.
  Level Select();

  // ---- reading ----
  // Reloads when forced, when the range or the parent's row moved, or when never loaded;
  // a forced reload stays on the row it was on.
  void ResetSort(bool force = false);
  void ResetFromFile();  // a reload on the row it was on
  void First();
  void Last();
  void PageDown();
  void PageUp();
  void ScrollDown();
  void ScrollUp();
  // The first row at or after the first `columns` order values now in the buffers (the
  // range's values are put in first): what a locator does.
  void LocateOn(size_t columns);
  // The place of a field in the order in use (from 0); nullopt when it is not in it.
  std::optional<size_t> OrderColumnOf(const db::Field& field) const;
  // The range's values into the buffers.
  void PrimeRange();

  int Records() const;
  int CurrentRow() const { return current_; }  // from 1; 0 when the list is empty
  void SelectRow(int row);
  // The highlighted row's values into the buffers.
  void UpdateViewRecord();
  // The same, and the primary table positioned on the row (a change or deletion may follow).
  void UpdateBuffer();
  const db::Status& Status() const { return status_; }

  // Every row of the filter in order, through ValidateRecord, with the wait cursor; false
  // when a read failed (the pass stops there). The buffers come back to the highlighted row.
  bool Walk(const std::function<void()>& each);
  // Every row of the filter as the list would show it (for an export).
  std::vector<ui::Row> AllRows();

  // ---- from the window manager ----
  void Opened();
  std::optional<Level> TakeAccepted(const ui::Event& e);
  void TakeSelected(const ui::Event& e);
  void TakeNewSelection(const ui::Event& e);
  bool TakeFieldEvent(const ui::Event& e);

 private:
  struct Image;
  struct Shown;
  struct Order;
  struct Range;
  enum class Dir { Forward, Backward };
  enum class Target { First, Here };

  void Reload(Target t);
  bool Collect(Dir dir, const std::function<bool()>& start, size_t want, std::vector<Shown>& out,
               bool& hit_end);
  void Show(std::vector<Shown> rows, int current);
  void Load(Target t);
  void LoadFirst();
  void LoadLast();
  void LoadAt(size_t columns, const std::string* keep_id);
  void Fail();
  void Restore(const Image& image);
  Image Capture() const;
  std::string Identity() const;
  std::string RangeKey() const;
  bool ParentEmpty() const;
  void ResetChildren();
  int SortForTabs() const;
  void UseOrder(int order);
  bool Usable(const std::string& control) const;
  void Popup();
  void Post(const std::string& control);

  WindowManager& wm_;
  const std::string list_;
  db::TableAccess& primary_;
  db::View view_;
  std::vector<db::TableAccess*> members_;
  std::vector<db::Field*> fields_;  // every field of the view's tables, for the row images
  std::vector<Order> orders_;
  int sort_ = 0;  // in use, from 1; 0 before the first load
  std::vector<ui::Column> columns_;
  std::vector<std::function<ui::Value()>> values_;
  std::vector<ui::ColumnGroup> groups_;
  std::vector<Range> ranges_;
  std::vector<BrowseClass*> children_;
  BrowseClass* parent_ = nullptr;
  std::string filter_;
  ui::Row queue_row_;
  std::vector<Shown> rows_;
  int current_ = 0;
  bool loaded_ = false;
  bool at_start_ = false;
  bool at_end_ = false;
  std::string loaded_key_;
  std::unique_ptr<Image> keep_;  // the row a reload stays on
  std::string keep_id_;
  bool keep_row_ = false;
  Target pending_ = Target::First;
  long reloaded_in_ = -1;  // the window's reset that reloaded the list last
  db::Status status_;
};

}  // namespace fw
