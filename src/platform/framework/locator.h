#pragma once
// Locators of a browse's sort order: the list moves to the first row at or after a value.
// An entry locator takes the value from its entry when the entry is accepted; a step
// locator from a key pressed on the list (its first character). Rows the browse leaves out
// are skipped, as everywhere in the list.
//
//   fw::EntryLocatorClass by_customer(ORD.CUSTOMER, "?ORD:CUSTOMER");
//   headers.AddSortOrder(ORD.ORDKEY1);
//   headers.AddLocator(by_customer);
#include <string>

#include "platform/db/record.h"
#include "platform/ui/event.h"

namespace fw {

class BrowseClass;

class LocatorClass {
 public:
  explicit LocatorClass(db::Field& field) : field_(field) {}
  virtual ~LocatorClass() = default;
  LocatorClass(const LocatorClass&) = delete;
  LocatorClass& operator=(const LocatorClass&) = delete;

  db::Field& Field() const { return field_; }

  // From the browse: its window opens; an accepted control; a key pressed on its list.
  // True when the locator took the event.
  virtual void Opened(BrowseClass&) {}
  virtual bool TakeAccepted(BrowseClass&, const ui::Event&) { return false; }
  virtual bool TakeKey(BrowseClass&, int) { return false; }

 protected:
  // Moves the list to the value now in the field (the order's columns before it keep what
  // the buffers hold: the range, or the row the list was on).
  void Locate(BrowseClass& browse);

 private:
  db::Field& field_;
};

class EntryLocatorClass : public LocatorClass {
 public:
  EntryLocatorClass(db::Field& field, std::string control)
      : LocatorClass(field), control_(std::move(control)) {}
  const std::string& Control() const { return control_; }
  bool TakeAccepted(BrowseClass& browse, const ui::Event& e) override;

 private:
  std::string control_;
};

class StepLocatorClass : public LocatorClass {
 public:
  using LocatorClass::LocatorClass;
  void Opened(BrowseClass& browse) override;  // the list alerts the printable keys
  bool TakeKey(BrowseClass& browse, int key) override;
};

}  // namespace fw
