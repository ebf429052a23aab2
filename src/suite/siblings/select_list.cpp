/*
 * Runs a paged list window over one table and leaves the picked row in that table's buffer. The
 * columns, filter and table come from a SelectList, and the rows from a view in the order of the
 * table's first key. The buffer serves three ends: the caller primes it to set the starting row,
 * each fetch passes through it, and the pick is returned in it. A saved copy is therefore put back
 * after every page and on cancelling.
 */
#include "suite/siblings/select_list.h"

#include <algorithm>

#include "platform/db/catalogue.h"
#include "platform/db/view.h"
#include "platform/rt/text.h"
#include "platform/framework/request.h"
#include "platform/ui/window.h"

namespace sib {
namespace {

using ui::ControlKind;
using ui::EventKind;

const char* picture_of(const db::Field& f) {
  switch (f.kind()) {
    case db::Kind::Date:
      return "@d6.";
    case db::Kind::Real:
      return "@n-15.2";
    case db::Kind::Long:
    case db::Kind::Short:
    case db::Kind::Byte:
      return "@n-12";
    default:
      return "";
  }
}

ui::Value value_of(const db::Field& f) {
  if (f.is_text()) return f.text();
  return f.number();
}

// One filled key field is enough. Blank text and the number 0 count as not primed.
bool primed(const db::Record& r, const db::Key& key) {
  for (const char* name : key.field_names()) {
    const db::Field* f = r.field(name);
    if (f && (f->is_text() ? !f->text().empty() : f->number() != 0)) return true;
  }
  return false;
}

}  // namespace

int run_select_list(const SelectList& def) {
  // Taken and cleared at once, so that a procedure run later does not find this request.
  const int request = fw::GlobalRequest;
  fw::GlobalRequest = 0;
  const bool selecting = request == fw::kSelectRecord;

  db::TableAccess& table = def.table();
  db::Record& buffer = table.buffer();
  std::unique_ptr<db::Record> saved = db::make_record(buffer.table());
  if (saved) saved->assign(buffer);
  const db::Key* key = buffer.keys().empty() ? nullptr : buffer.keys().front();

  std::vector<const db::Field*> fields;
  ui::ListFormat format;
  for (const ListColumn& c : def.columns) {
    const db::Field* f = buffer.field(c.field);
    // A column whose field the table lacks is dropped along with its heading, which keeps the
    // cells and the columns in step.
    if (!f) continue;
    fields.push_back(f);
    // Four units of width per character: a text field of 60 bytes is held to 40 and gets 160, a
    // number gets 48.
    const int chars = f->is_text() ? std::min(f->bytes(), 40) : 12;
    format.columns.push_back({.heading = c.heading,
                              .width = chars * 4,
                              .picture = picture_of(*f),
                              .align = f->is_text() ? ui::Align::Left : ui::Align::Right});
  }

  db::View view(table);
  if (key) view.set_order(*key);
  view.set_page_size(kSelectPageSize);
  // The filter may read the key values primed in the buffer, so it is built before a page is read.
  view.set_filter(def.filter ? def.filter() : std::string());
  const bool positioned = key && primed(buffer, *key);
  // A seek that finds nothing without an error means the primed key lies past the last row, so the
  // last page is shown. After an error the list stays empty.
  if (!(positioned ? view.seek_page() : view.first_page()) && positioned &&
      view.status().code == db::kOk)
    view.last_page();

  int selected = 0;
  ui::Window w(def.name, def.caption);
  auto& list = w.add(ControlKind::List, "?List").set_format(format).use(selected);
  w.add(ControlKind::Button, "?Select", "&Seleccionar").set_default(true).set_hidden(!selecting);
  w.add(ControlKind::Button, "?Close", selecting ? "Cancelar" : "&Cerrar");

  auto show_page = [&] {
    std::vector<ui::Row> rows;
    for (size_t i = 0; i < view.rows(); ++i) {
      view.fetch(i);
      ui::Row r;
      for (const db::Field* f : fields) r.cells.push_back({value_of(*f), {}, 0});
      rows.push_back(std::move(r));
    }
    if (saved) buffer.assign(*saved);  // reading the page is no pick
    list.set_rows(std::move(rows));
    selected = view.rows() ? 1 : 0;
    list.set_selected(selected);
  };
  show_page();

  int response = fw::kRequestCancelled;
  w.open();
  while (auto ev = w.accept()) {
    if (ev->control.empty() || !(ev->on("?List") || ev->on("?Select") || ev->on("?Close")))
      continue;
    switch (ev->kind) {
      case EventKind::ScrollDown:
      case EventKind::PageDown:
        // At the end of the rows the move fails and the current page stays.
        if (view.next_page()) show_page();
        break;
      case EventKind::ScrollUp:
      case EventKind::PageUp:
        if (view.previous_page()) show_page();
        break;
      case EventKind::ScrollTop:
        if (view.first_page()) show_page();
        break;
      case EventKind::ScrollBottom:
        if (view.last_page()) show_page();
        break;
      case EventKind::Accepted:
        if (ev->on("?Close")) {
          w.close();
        } else if (selecting && selected >= 1 && static_cast<size_t>(selected) <= view.rows()) {
          // Fetched again because show_page put the caller's buffer back. Row 3 of the list is
          // index 2 of the view.
          view.fetch(static_cast<size_t>(selected - 1));
          response = fw::kRequestCompleted;
          w.close();
        }
        break;
      default:
        break;
    }
  }
  if (response != fw::kRequestCompleted && saved) buffer.assign(*saved);
  fw::GlobalResponse = response;
  return response;
}

// The pointer stays valid, as the lists are built once and kept.
const SelectList* find_select_list(std::string_view name) {
  for (const SelectList& l : select_lists())
    if (rt::same_name(l.name, name)) return &l;
  return nullptr;
}

}  // namespace sib
