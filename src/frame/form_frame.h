#pragma once
// The frame of an update form whose controls are declared once. Each control says what it is
// (use, prompt, picture, field, lookup, whether its security and audit cover it) and what its
// accepted event does; the frame derives from that list the window, the secured controls, the
// audited fields, the lists' procedures and the dispatch of accepted events.
//
//   enum List : int { kCustomers = 1 };
//   struct Form : frame::FormFrame {
//     Form() : FormFrame("Ord:frmOrd", "ORD010", "Pedido") {
//       Declare({
//           {.kind = ui::ControlKind::Sheet, .use = "?Sheet"},
//           {.kind = ui::ControlKind::Tab, .use = "?Tab:1", .prompt = "General"},
//           {.use = "?ORD:CUSTOMER", .prompt = "Cliente :", .picture = "@s20",
//            .field = &ORD.CUSTOMER,
//            .lookup = {kCustomers, "CUS:BRWCUS", &CUS, &CUS.CUSKEY, &CUS.CUSTOMER},
//            .list_button = "?CallLookup"},
//           {.use = "?ORD:NOTE", .prompt = "Nota :", .field = &ORD.NOTE, .audited = false},
//           {.kind = ui::ControlKind::Button, .use = "?Print", .prompt = "Imprimir",
//            .accepted = [this] { return Print(); }},
//           {.kind = ui::ControlKind::Button, .use = "?OK", .prompt = "Aceptar", .parent = ""},
//           {.kind = ui::ControlKind::Button, .use = "?Cancel", .prompt = "Cancelar",
//            .parent = ""},
//       });
//       Audit(ORD, "ORD");  // the audited fields are the declared ones
//     }
//   };
//
// The declaration is in window order. A control sits on the tab declared last before it (a
// tab on the sheet declared last) unless `parent` names another one; "" puts it on the window.
// The window's OK and Cancel buttons are the form's OkControl and CancelControl.
#include <functional>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "platform/db/table.h"
#include "platform/framework/level.h"
#include "platform/ui/window.h"

namespace frame {

// A list of codes behind an entry: the form's update procedure `list`, registered by the name
// `procedure`, over `table`, whose `code` column the entry's value is looked up by with `key`.
struct Lookup {
  int list = 0;  // 0: no list
  const char* procedure = "";
  db::TableAccess* table = nullptr;
  const db::Key* key = nullptr;
  db::TextField* code = nullptr;
};

// One control of a form.
struct FormControl {
  ui::ControlKind kind = ui::ControlKind::Entry;
  std::string use{};      // "?ORD:CUSTOMER"
  std::string prompt{};   // an entry's prompt (the control use + ":PROMPT" before it); the text
                          // of a button or tab
  std::string picture{};  // blank: none
  db::Field* field = nullptr;    // what the entry edits
  const char* parent = nullptr;  // nullptr: the tab (or, for a tab, the sheet) declared last
  // A typed code is looked up in the list's table: a miss opens the list, whose pick replaces
  // it, and a cancelled list keeps the focus on the entry. `list_button` ("...") opens the
  // list on the entry's value. Then `accepted` runs, the table's buffer on the code's row
  // (cleared when there is none).
  Lookup lookup{};
  std::string list_button{};
  bool secured = true;  // its security is read per control (entries and buttons only)
  bool audited = true;  // an entry of an audited form: its field's security and audit
  std::function<fw::Level()> accepted{};  // its accepted event; empty: the framework's
  std::string tip{};
  std::string msg{};
  std::function<void(ui::Control&)> shape{};  // anything else the control needs
};

class FormFrame : public WindowFrame {
 public:
  using WindowFrame::WindowFrame;

  // Builds the window from the declaration and derives the secured controls (in window
  // order) and the procedures of the declared lists; call once, in the constructor.
  void Declare(std::vector<FormControl> controls);
  // An audited form over `table` (code `code`): its audited fields are the declared entries
  // with a field and `audited`.
  void Audit(db::TableAccess& table, std::string code);

  // The declared control's accepted event, a lookup's, or the framework's. The pass over the
  // fields that OK makes before completion runs none of them: the completion checks the
  // values itself, without repeating warnings, defaults and lists.
  fw::Level TakeAccepted() override;

 protected:
  // Shows the window as the buffers now hold it; the event ends well.
  fw::Level Shown();
  // The focus back on `use`, the window shown; the event ends refused.
  fw::Level Refocus(const std::string& use);
  // A declared control (an entry by its use, or by its list button).
  const FormControl& Control(const std::string& use) const;

  // The typed code of a lookup entry, as described at FormControl::lookup.
  fw::Level LookUp(const FormControl& entry);
  // The entry's list on its value; a pick replaces it. True when a row was picked.
  bool ListOn(const FormControl& entry);

 private:
  fw::Level ListButton(const FormControl& entry);

  std::vector<FormControl> controls_;
  bool passing_ = false;
};

}  // namespace frame
