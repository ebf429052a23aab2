#pragma once
// Internal: a pass-through statement with "?" markers, prepared once per shape on its
// session and run again with each call's values (TableAccess::sql(text, args)).
#include <string>
#include <vector>

#include <soci/soci.h>

#include "platform/db/arg.h"
#include "platform/db/session.h"
#include "platform/db/value.h"

namespace db {
class Cursor;
}

namespace db::detail {

struct BoundStatement {
  soci::statement st;
  std::vector<Param> params;
  std::vector<Slot> slots;  // the result columns read
  std::vector<std::string> names;
  size_t ncols = 0;  // columns of the result (0: none)
  std::string text;  // as sent: the markers numbered
  // The cursor still reading the last result: it reads the rest into memory before the
  // statement runs again.
  Cursor* reader = nullptr;

  // sql: translated, with its markers; one parameter of each kind; reads at most bind
  // leading columns (-1: all). once: sent with its values in one round trip and not
  // prepared (a statement without result, run once).
  BoundStatement(Session& session, const std::string& sql, const std::vector<CellKind>& kinds,
                 int bind, bool once = false);
  BoundStatement(const BoundStatement&) = delete;
  BoundStatement& operator=(const BoundStatement&) = delete;

  void set(const Args& args);
};

// The bound type of each value (no value keeps the text type).
std::vector<CellKind> kinds_of(const Args& args);

}  // namespace db::detail
