#include "platform/framework/locator.h"

#include "platform/db/literal.h"
#include "platform/framework/browse.h"
#include "platform/framework/texts.h"
#include "platform/framework/window_manager.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

namespace fw {
namespace {

bool printable(int key) {
  return key >= 0x21 && key < 0x7F;
}

}  // namespace

void LocatorClass::Locate(BrowseClass& browse) {
  const auto column = browse.OrderColumnOf(field_);
  if (!column) return;  // the order in use does not hold the field
  // The range first, then the value: the range may share the field's table.
  const std::string value = field_.text();
  const double number = field_.number();
  browse.PrimeRange();
  if (field_.is_text() || field_.kind() == db::Kind::Stamp)
    field_.set_text(value);
  else
    field_.set_number(number);
  browse.LocateOn(*column + 1);
}

bool EntryLocatorClass::TakeAccepted(BrowseClass& browse, const ui::Event& e) {
  if (!e.on(control_)) return false;
  // The entry may show the field itself or a variable of its own.
  if (const ui::Control* c = browse.Window().Window().find(control_); c && c->binding()) {
    const ui::Value v = c->binding()->get();
    if (Field().is_text()) {
      // A value no statement can hold is refused here: the list stays as it was.
      const std::string text = ui::text_of(v);
      if (auto problem = db::text_problem(text, "El valor buscado")) {
        ui::message(*problem, kReviseCaption, ui::Icon::Exclamation);
        return true;
      }
      Field().set_text(text);
    } else {
      Field().set_number(ui::number_of(v));
    }
  }
  Locate(browse);
  return true;
}

void StepLocatorClass::Opened(BrowseClass& browse) {
  ui::Control& list = browse.ListControl();
  for (int k = 0x21; k < 0x7F; ++k) list.alert(k);
}

bool StepLocatorClass::TakeKey(BrowseClass& browse, int key) {
  if (!printable(key)) return false;
  const char c = static_cast<char>(key);
  if (Field().is_text()) {
    Field().set_text(std::string(1, c));
  } else if (c >= '0' && c <= '9') {
    Field().set_number(c - '0');
  } else {
    return true;
  }
  Locate(browse);
  return true;
}

}  // namespace fw
