#pragma once
// Views for browses and processes: a primary table, lookups joined to it (LEFT JOIN, each
// filling its own table's buffer), an SQL filter and an order, read a page at a time.
// Pages continue from the order values of the row before (keyset), with the primary's row
// identity breaking ties, so the first, the next and the last page cost the same whatever
// the size of the table. A filter the engine refuses gives no rows and the engine's
// message in status(), never every row.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/table.h"

namespace db {

struct ViewState;

class View {
 public:
  explicit View(TableAccess& primary);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // lookup.right = left for each pair; left is a field of a table already in the view.
  struct On {
    const Field& left;
    const Field& right;
  };
  // Joins a lookup table; its buffer is filled with each row (cleared when no row matches).
  View& join(TableAccess& lookup, std::initializer_list<On> on);

  // The condition the rows meet, as the module writes it ("ORD.STATE = ' '"); blank: every
  // row. It takes effect at the next read.
  void set_filter(std::string_view condition);
  const std::string& filter() const;

  // The order: a key of the primary table, or a column list "ORD.CUSTOMER, ORD.ORDERED
  // DESC" whose columns are checked against the view's tables (a name from data never
  // reaches the statement unchecked). False, with status(), for an unknown column; the
  // order stays as it was. Without an order the rows come in the primary's identity order.
  bool set_order(const Key& key, bool descending = false);
  bool set_order(std::string_view columns);

  void set_page_size(size_t rows);  // 50 unless set
  size_t page_size() const;

  // Each read replaces the page and returns whether it holds rows. A next or previous page
  // past the end keeps the page as it was.
  bool first_page();
  bool last_page();
  bool next_page();
  bool previous_page();
  // The page starting at the order values now in the buffers (a locator).
  bool seek_page();
  // Pages placed by the order values now in the buffers: the first `columns` of the order
  // (the chosen order, then the primary's identity; all of them name one row exactly, such
  // as a row fetched before or just added), from that place on, after it, or before it
  // (the page before ends next to it). A browse keeps its place across pages this way.
  enum class From { At, After, Before };
  bool seek_page(From where, size_t columns = static_cast<size_t>(-1));
  size_t order_columns() const;  // of the chosen order, without the identity

  size_t rows() const;     // rows in the page
  void fetch(size_t row);  // copies a row of the page (0-based) into the buffers

  // Rows that meet the filter; -1 when the engine refuses it.
  long long count();

  // Every row in order, a page at a time, for processes.
  void reset();
  bool next();  // fills the buffers; false at the end (status tells a failure)

  const Status& status() const;

 private:
  std::unique_ptr<ViewState> s_;
};

}  // namespace db
