#pragma once
// Internal: what a browse keeps per row and per order.
#include <string>
#include <vector>

#include "platform/framework/browse.h"

namespace fw {

class LocatorClass;

// The values of every field of the view's tables, as one row left them.
struct BrowseClass::Image {
  std::vector<double> n;
  std::vector<std::string> s;
};

struct BrowseClass::Shown {
  ui::Row row;
  Image image;
  std::string id;  // the primary's row identity
};

struct BrowseClass::Order {
  const db::Key* key = nullptr;
  std::string columns;  // when not a key
  bool descending = false;
  std::string tab;
  std::vector<const db::Field*> fields;  // null where a column names no field
  std::vector<LocatorClass*> locators;
};

struct BrowseClass::Range {
  db::Field* field;
  db::Field* value;
};

}  // namespace fw
