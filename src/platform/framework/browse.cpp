/*
 * Runs a list control over a db::View: turns window events into scrolling, record requests and
 * order changes, and keeps the table buffers in step with the highlighted row. The Join and Add
 * calls come first, then Opened() prepares the list, and events arrive through the Take methods.
 * current_ is the highlighted row counted from 1, with 0 for none, and rows_ keeps an image of the
 * buffers for each loaded row. On a row change the buffers are restored before the child browses
 * are reset, because their ranges may read those buffers.
 */
#include "platform/framework/browse.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/db/value.h"
#include "platform/framework/browse_internal.h"
#include "platform/framework/controls.h"
#include "platform/framework/file_manager.h"
#include "platform/framework/locator.h"
#include "platform/framework/popup.h"
#include "platform/framework/window_manager.h"
#include "platform/rt/text.h"
#include "platform/ui/keys.h"

namespace fw {
namespace {

std::string trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

// No date (0) is blank in lists and exports, whatever the column's picture.
ui::Value value_of(const db::Field& f) {
  if (f.is_text()) return f.text();
  if (f.kind() == db::Kind::Date && f.number() == 0) return std::string();
  return f.number();
}

}  // namespace

BrowseClass::BrowseClass(WindowManager& window, std::string list, db::TableAccess& primary)
    : wm_(window), list_(std::move(list)), primary_(primary), view_(primary) {
  members_.push_back(&primary);
  // Capture() and Restore() match values to fields by position in this list, primary first and
  // then each lookup in join order.
  for (db::Field* f : primary.buffer().fields()) fields_.push_back(f);
  wm_.AddItem(*this);
}

// Unlinks both ways, so a parent and its child browses may be destroyed in either order. The
// window manager must still exist at this point.
BrowseClass::~BrowseClass() {
  wm_.RemoveItem(*this);
  if (parent_)
    parent_->children_.erase(
        std::remove(parent_->children_.begin(), parent_->children_.end(), this),
        parent_->children_.end());
  for (BrowseClass* c : children_) c->parent_ = nullptr;
}

ui::Control& BrowseClass::ListControl() const {
  return wm_.Window()[list_];
}

BrowseClass& BrowseClass::Join(db::TableAccess& lookup, std::initializer_list<db::View::On> on) {
  view_.join(lookup, on);
  members_.push_back(&lookup);
  for (db::Field* f : lookup.buffer().fields()) fields_.push_back(f);
  return *this;
}

// ---- sort orders ----

int BrowseClass::AddSortOrder(const db::Key& key, std::string tab, bool descending) {
  // The key is kept by pointer and must outlive the browse. The number returned counts from 1, as
  // UseOrder() and sort_ expect.
  Order o;
  o.key = &key;
  o.descending = descending;
  o.tab = std::move(tab);
  for (const char* name : key.field_names()) o.fields.push_back(primary_.buffer().field(name));
  orders_.push_back(std::move(o));
  return static_cast<int>(orders_.size());
}

int BrowseClass::AddSortOrder(std::string columns, std::string tab) {
  Order o;
  o.tab = std::move(tab);
  size_t start = 0;
  while (start <= columns.size()) {
    size_t comma = columns.find(',', start);
    if (comma == std::string::npos) comma = columns.size();
    std::string item = trim(std::string_view(columns).substr(start, comma - start));
    start = comma + 1;
    if (item.empty()) continue;
    // Only the name is needed here, to resolve the field; the direction is read by the view, which
    // gets the whole column text in UseOrder().
    const std::string name = item.substr(0, item.find_first_of(" \t"));
    const db::Field* found = nullptr;
    const size_t sep = name.find_first_of(":.");
    for (db::TableAccess* m : members_) {
      if (sep != std::string::npos && !rt::same_name(name.substr(0, sep), m->buffer().table()))
        continue;
      if (sep == std::string::npos && m != &primary_) continue;
      if ((found = m->buffer().field(name))) break;
    }
    // Pushed even when nothing was found, so that index i stays the i-th column of the order.
    o.fields.push_back(found);
  }
  o.columns = std::move(columns);
  orders_.push_back(std::move(o));
  return static_cast<int>(orders_.size());
}

void BrowseClass::AddLocator(LocatorClass& locator) {
  // A locator attaches to the order added last, so each AddSortOrder() is followed by its own
  // locators. They are kept by pointer, not owned.
  if (orders_.empty()) throw std::logic_error("a locator needs a sort order first");
  orders_.back().locators.push_back(&locator);
}

void BrowseClass::UseOrder(int order) {
  // Numbers outside 1 to the count of orders are ignored. A valid one changes only the view's
  // order; no rows are read here.
  if (order < 1 || order > static_cast<int>(orders_.size())) return;
  const Order& o = orders_[order - 1];
  if (o.key)
    view_.set_order(*o.key, o.descending);
  else
    view_.set_order(o.columns);
  sort_ = order;
}

// Gives the number of the order to use, not of the tab. If the second tab of a sheet is selected
// and order 3 names that tab, the result is 3. Failing a match it is the first order without a
// tab, then order 1; 0 means there are no orders.
int BrowseClass::SortForTabs() const {
  if (orders_.empty()) return 0;
  const ui::Window& w = wm_.Window();
  for (size_t i = 0; i < orders_.size(); ++i) {
    const std::string& tab = orders_[i].tab;
    if (tab.empty()) continue;
    const ui::Control* t = w.find(tab);
    if (!t) continue;
    const ui::Control* sheet = w.find(t->parent());
    if (!sheet) continue;
    int n = 0;
    for (const ui::Control* c : w.children(sheet->use())) {
      if (c->kind() != ui::ControlKind::Tab) continue;
      // Only Tab controls are counted, so other controls on the sheet do not upset the match with
      // its selected number.
      ++n;
      if (c == t && sheet->selected() == n) return static_cast<int>(i) + 1;
    }
  }
  for (size_t i = 0; i < orders_.size(); ++i)
    if (orders_[i].tab.empty()) return static_cast<int>(i) + 1;
  return 1;
}

// Fields are compared by address, so the argument must be the field in the table's own buffer. The
// result counts from 0.
std::optional<size_t> BrowseClass::OrderColumnOf(const db::Field& field) const {
  if (sort_ < 1) return std::nullopt;
  const Order& o = orders_[sort_ - 1];
  for (size_t i = 0; i < o.fields.size(); ++i)
    if (o.fields[i] == &field) return i;
  return std::nullopt;
}

// ---- columns ----

BrowseClass& BrowseClass::AddField(db::Field& field, ui::Column column) {
  // Captures a reference, as the two variable overloads do: the source must outlive the browse,
  // and its value is read each time a row is built.
  return AddField([&field] { return value_of(field); }, std::move(column));
}

BrowseClass& BrowseClass::AddField(std::string& var, ui::Column column) {
  return AddField([&var]() -> ui::Value { return var; }, std::move(column));
}

BrowseClass& BrowseClass::AddField(double& var, ui::Column column) {
  return AddField([&var]() -> ui::Value { return var; }, std::move(column));
}

BrowseClass& BrowseClass::AddField(std::function<ui::Value()> value, ui::Column column) {
  // values_ and columns_ grow together, so list column i shows what values_[i] returns.
  values_.push_back(std::move(value));
  columns_.push_back(std::move(column));
  return *this;
}

BrowseClass& BrowseClass::AddGroup(std::string heading, int first, int last) {
  groups_.push_back({std::move(heading), first, last});
  return *this;
}

void BrowseClass::SetQueueRecord() {
  // Assigning fresh cells also drops the colours of the row built before, so Colours() has to be
  // called after this for each row.
  queue_row_.cells.assign(values_.size(), ui::Cell{});
  queue_row_.level = 1;
  for (size_t i = 0; i < values_.size(); ++i) queue_row_.cells[i].value = values_[i]();
}

ui::CellColours& BrowseClass::Colours(int column) {
  if (column < 1) throw std::out_of_range("list columns count from 1");
  // Growing the cells may move them, so a reference from an earlier call must not be kept across
  // this one.
  if (static_cast<size_t>(column) > queue_row_.cells.size()) queue_row_.cells.resize(column);
  return queue_row_.cells[column - 1].colours;
}

// ---- ranges and filters ----

void BrowseClass::AddRange(db::Field& field, db::Field& value) {
  // Both fields are held by pointer, so a range follows later changes of the value.
  ranges_.push_back({&field, &value});
}

void BrowseClass::AddRange(db::Field& field, BrowseClass& parent, db::Field& value) {
  ranges_.push_back({&field, &value});
  // A range over two fields calls this twice with the same parent; the check keeps the child from
  // being listed, and reset, twice.
  if (parent_ != &parent) {
    parent_ = &parent;
    parent.children_.push_back(this);
  }
}

// Overwrites the range fields in the primary's buffer. The range field's own kind decides whether
// text or a number is copied, so both fields should be of matching kinds.
void BrowseClass::PrimeRange() {
  for (const Range& r : ranges_) {
    if (r.field->is_text() || r.field->kind() == db::Kind::Stamp)
      r.field->set_text(r.value->text());
    else
      r.field->set_number(r.value->number());
  }
}

void BrowseClass::ApplyFilter() {
  std::string cond;
  PrimeRange();
  const std::string table = primary_.buffer().table();
  for (const Range& r : ranges_) {
    // The literal comes from the range field just primed, not from the value, so it is clipped and
    // formatted the way the column stores it.
    const std::string lit = db::detail::literal(*r.field);
    const std::string col = table + "." + r.field->name();
    if (!cond.empty()) cond += " AND ";
    // "= NULL" matches no row in SQL, so a range on an empty date needs IS NULL.
    cond += lit == "NULL" ? col + " IS NULL" : col + " = " + lit;
  }
  // A range CUSTOMER = 7 with the filter "A OR B" gives "ORD.CUSTOMER = 7 AND (A OR B)"; without
  // the parentheses, rows of B would come in for other customers.
  if (!filter_.empty()) cond = cond.empty() ? filter_ : cond + " AND (" + filter_ + ")";
  view_.set_filter(cond);
}

// ---- buttons ----

bool BrowseClass::Usable(const std::string& control) const {
  return Reachable(wm_.Window(), control);
}

void BrowseClass::Post(const std::string& control) {
  wm_.Post(ui::EventKind::Accepted, control);
}

Level BrowseClass::Ask(int request) {
  if (AskProcedure == 0) return Level::Notify;
  // Nothing to act on; and a line needs its header.
  if (request == InsertRecord ? ParentEmpty() : current_ == 0) return Level::Notify;
  if (request == InsertRecord) {
    // Clearing comes before priming, or the range values would be wiped and the new record would
    // fall outside the list.
    primary_.buffer().clear();
    PrimeRange();
    PrimedByCaller(primary_.buffer());
  } else {
    UpdateBuffer();
  }
  const int response = wm_.Run(AskProcedure, request);
  ForgetPrimed();
  if (response != RequestCompleted) {
    // The form or the priming above may have changed the buffers, so they go back to the
    // highlighted row.
    UpdateViewRecord();
    return Level::Benign;
  }
  // Stay on the row the form wrote (or, after a deletion, where it was).
  keep_row_ = request != DeleteRecord;
  if (keep_row_) {
    // Taken while the buffers still hold the record as the form left it.
    keep_ = std::make_unique<Image>(Capture());
    keep_id_ = Identity();
  } else {
    keep_.reset();
    keep_id_.clear();
  }
  Reload(Target::Here);
  return Level::Benign;
}

Level BrowseClass::Select() {
  // Works only in a window opened to select, and with a row highlighted. The buffers are refreshed
  // before the window is asked to close.
  if (wm_.Request != SelectRecord || current_ == 0) return Level::Notify;
  UpdateBuffer();
  wm_.Response = RequestCompleted;
  wm_.Post(ui::EventKind::CloseWindow);
  return Level::Benign;
}

void BrowseClass::Popup() {
  if (!PopupMenu) return;
  const ui::Window& w = wm_.Window();
  PopupClass menu;
  for (const std::string* c :
       {&InsertControl, &ChangeControl, &DeleteControl, &ViewControl, &SelectControl}) {
    if (c->empty()) continue;
    // Compares addresses, not names, so this tests for the SelectControl entry itself.
    if (c == &SelectControl && wm_.Request != SelectRecord) continue;
    const ui::Control* b = w.find(*c);
    // Hidden buttons are left off the menu, while visible ones that cannot be used are shown
    // disabled.
    if (!b || b->hidden()) continue;
    menu.AddItem(b->text(), *c);
    if (!Usable(*c)) menu.SetItemEnable(*c, false);
  }
  if (menu.Items() == 0) return;
  const std::string chosen = menu.Ask();
  // The choice is posted as if its button had been pressed, so menu and button share the path
  // through TakeAccepted().
  if (!chosen.empty()) Post(chosen);
}

// ---- events ----

void BrowseClass::Opened() {
  ui::Control& c = ListControl();
  if (!columns_.empty()) {
    ui::ListFormat f;
    f.columns = columns_;
    f.groups = groups_;
    c.set_format(std::move(f));
  }
  // Alerted keys come back as AlertKey events, which TakeFieldEvent() handles.
  for (int k : {ui::key::Up, ui::key::Down, ui::key::PgUp, ui::key::PgDn, ui::key::Home,
                ui::key::End, ui::key::MouseRight})
    c.alert(k);
  if (!SelectControl.empty())
    if (ui::Control* s = wm_.Window().find(SelectControl))
      s->set_hidden(wm_.Request != SelectRecord);
  view_.set_page_size(PageSize);
  for (Order& o : orders_)
    for (LocatorClass* l : o.locators) l->Opened(*this);
}

std::optional<Level> BrowseClass::TakeAccepted(const ui::Event& e) {
  if (e.on(list_)) {
    if (wm_.Request == SelectRecord) return Select();
    // Outside selection, accepting a row means Change, or View when Change cannot be used. Posting
    // the button's event leads back here and into Ask().
    if (Usable(ChangeControl))
      Post(ChangeControl);
    else if (Usable(ViewControl))
      Post(ViewControl);
    return Level::Benign;
  }
  const std::pair<const std::string*, int> buttons[] = {{&InsertControl, InsertRecord},
                                                        {&ChangeControl, ChangeRecord},
                                                        {&DeleteControl, DeleteRecord},
                                                        {&ViewControl, ViewRecord}};
  for (const auto& [control, request] : buttons)
    if (!control->empty() && e.on(*control)) return Ask(request);
  if (!SelectControl.empty() && e.on(SelectControl)) return Select();
  if (sort_ >= 1)
    for (LocatorClass* l : orders_[sort_ - 1].locators)
      if (l->TakeAccepted(*this, e)) return Level::Benign;
  return std::nullopt;
}

void BrowseClass::TakeSelected(const ui::Event&) {}

void BrowseClass::TakeNewSelection(const ui::Event& e) {
  if (e.on(list_)) {
    const int sel = ListControl().selected();
    // The same row selected again is ignored, which spares the children a reset.
    if (sel >= 1 && sel <= Records() && sel != current_) {
      current_ = sel;
      UpdateViewRecord();
      ResetChildren();
    }
    return;
  }
  // A sheet that chooses the order by its tab.
  if (!loaded_) return;
  const int want = SortForTabs();
  if (want && want != sort_) SetSort(want);
}

bool BrowseClass::TakeFieldEvent(const ui::Event& e) {
  if (!e.on(list_)) return false;
  using K = ui::EventKind;
  switch (e.kind) {
    case K::ScrollUp:
      ScrollUp();
      return true;
    case K::ScrollDown:
      ScrollDown();
      return true;
    case K::PageUp:
      PageUp();
      return true;
    case K::PageDown:
      PageDown();
      return true;
    case K::ScrollTop:
      First();
      return true;
    case K::ScrollBottom:
      Last();
      return true;
    case K::ScrollDrag:
      // The thumb's position is not mapped to a row: the ends jump to the first or last page, and
      // anything between moves one page. With the thumb at 40, a drop at 70 pages down and one at
      // 20 pages up.
      if (e.param <= 0)
        First();
      else if (e.param >= 100)
        Last();
      else if (e.param > ListControl().state().thumb)
        PageDown();
      else
        PageUp();
      return true;
    case K::AlertKey:
      switch (e.key) {
        case ui::key::Up:
          ScrollUp();
          return true;
        case ui::key::Down:
          ScrollDown();
          return true;
        case ui::key::PgUp:
          PageUp();
          return true;
        case ui::key::PgDn:
          PageDown();
          return true;
        case ui::key::Home:
          First();
          return true;
        case ui::key::End:
          Last();
          return true;
        case ui::key::MouseRight:
          Popup();
          return true;
        default:
          // Other keys go to the locators of the current order, and the first that takes the key
          // ends the search.
          if (sort_ >= 1)
            for (LocatorClass* l : orders_[sort_ - 1].locators)
              if (l->TakeKey(*this, e.key)) return true;
          return false;
      }
    default:
      return false;
  }
}

// ---- rows and buffers ----

BrowseClass::Image BrowseClass::Capture() const {
  Image im;
  // Both arrays cover every field, but only one of them is filled for each, chosen by the same
  // test that Restore() uses.
  im.n.resize(fields_.size());
  im.s.resize(fields_.size());
  for (size_t i = 0; i < fields_.size(); ++i) {
    const db::Field& f = *fields_[i];
    if (f.is_text() || f.kind() == db::Kind::Stamp)
      im.s[i] = f.text();
    else
      im.n[i] = f.number();
  }
  return im;
}

void BrowseClass::Restore(const Image& im) {
  // The second bound allows for an image taken when the browse had fewer fields.
  for (size_t i = 0; i < fields_.size() && i < im.n.size(); ++i) {
    db::Field& f = *fields_[i];
    if (f.is_text() || f.kind() == db::Kind::Stamp)
      f.set_text(im.s[i]);
    else
      f.set_number(im.n[i]);
  }
}

std::string BrowseClass::Identity() const {
  std::string id;
  for (const db::Field* f : primary_.buffer().identity()) {
    id += f->text();
    // The separator keeps the parts apart: identities "1","23" and "12","3" would otherwise both
    // read "123".
    id += '\x1f';
  }
  return id;
}

// Counts the rows loaded in the list, not those in the table.
int BrowseClass::Records() const {
  return static_cast<int>(rows_.size());
}

void BrowseClass::UpdateViewRecord() {
  if (current_ >= 1 && current_ <= Records()) {
    Restore(rows_[current_ - 1].image);
    return;
  }
  // No row: blank buffers, so nothing looks highlighted.
  for (db::TableAccess* m : members_) m->buffer().clear();
}

void BrowseClass::UpdateBuffer() {
  UpdateViewRecord();
  // The row's image goes in first and the primary is then fetched again; with no row the buffers
  // stay blank and nothing is fetched.
  if (current_ >= 1) Access(primary_).FetchCurrent();
}

void BrowseClass::SelectRow(int row) {
  if (row < 1 || row > Records()) return;
  // current_ is set first, because UpdateViewRecord() and the children's range checks read it.
  current_ = row;
  ListControl().set_selected(row);
  UpdateViewRecord();
  ResetChildren();
}

bool BrowseClass::ParentEmpty() const {
  return parent_ && parent_->current_ == 0;
}

std::string BrowseClass::RangeKey() const {
  std::string key;
  // A parent without a row gets a marker of its own, so its key differs from that of a row with an
  // empty id. The key changes with the parent row's id or with a range value.
  if (parent_) key = parent_->current_ >= 1 ? parent_->rows_[parent_->current_ - 1].id : "\x1e";
  for (const Range& r : ranges_) {
    key += r.value->text();
    key += '\x1f';
  }
  return key;
}

void BrowseClass::ResetChildren() {
  for (BrowseClass* c : children_) c->ResetSort(false);
}

}  // namespace fw
