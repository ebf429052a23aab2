/*
 * Turns one list of control descriptions into a working form and keeps that list to answer the
 * form's events. Declare builds the window and stores the list; Audit, Control and TakeAccepted
 * read it later, so Declare has to come first. An accepted entry goes through LookUp, or
 * ListButton for its "..." button, before its own handler runs. Both exchange the value with the
 * list procedure through the code column in the lookup table's buffer.
 */
#include "frame/form_frame.h"

#include <stdexcept>

#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"

namespace frame {

namespace {

using ui::ControlKind;

bool securable(ControlKind kind) {
  return kind != ControlKind::Sheet && kind != ControlKind::Tab && kind != ControlKind::Prompt &&
         kind != ControlKind::List;
}

}  // namespace

void FormFrame::Declare(std::vector<FormControl> controls) {
  controls_ = std::move(controls);
  ui::Window& w = Window();
  std::string sheet, tab;
  SecuredControls.clear();
  for (const FormControl& c : controls_) {
    // A null parent means the default, while "" is a real value that leaves the control on the
    // window. A sheet takes the last tab as its parent, so one declared after a tab nests in it
    // unless it says "".
    std::string parent = c.parent ? c.parent : (c.kind == ControlKind::Tab ? sheet : tab);
    if (c.kind == ControlKind::Sheet) {
      sheet = c.use;
      // Until the new sheet has a tab of its own, controls without a parent go on the window and
      // not on a tab of the sheet before.
      tab.clear();
    }
    if (c.kind == ControlKind::Tab) tab = c.use;
    // A field, not the kind, makes an entry: its prompt becomes a separate control, whereas
    // without a field the prompt is the control's own text.
    const bool entry = c.field != nullptr;
    if (entry && !c.prompt.empty())
      w.add(ControlKind::Prompt, c.use + ":PROMPT", c.prompt).set_parent(parent);
    ui::Control& made = w.add(c.kind, c.use, entry ? std::string() : c.prompt);
    if (!parent.empty()) made.set_parent(parent);
    if (entry) made.use(ui::bind(*c.field));
    if (!c.picture.empty()) made.set_picture(c.picture);
    if (!c.tip.empty()) made.set_tip(c.tip);
    if (!c.msg.empty()) made.set_msg(c.msg);
    if (c.shape) c.shape(made);
    if (c.secured && securable(c.kind)) SecuredControls.push_back(c.use);
    if (!c.list_button.empty()) {
      w.add(ControlKind::Button, c.list_button, "...").set_parent(parent);
      if (c.secured) SecuredControls.push_back(c.list_button);
    }
    if (c.lookup.list) SetProcedure(c.lookup.list, std::string(c.lookup.procedure));
    if (rt::same_name(c.use, "?OK")) {
      made.set_default(true);
      OkControl = c.use;
    }
    if (rt::same_name(c.use, "?Cancel")) CancelControl = c.use;
  }
}

void FormFrame::Audit(db::TableAccess& table, std::string code) {
  std::vector<SecuredField> fields;
  for (const FormControl& c : controls_)
    if (c.field && c.audited) fields.push_back({c.use, ""});
  WindowFrame::Audit(table, std::move(code), std::move(fields));
}

const FormControl& FormFrame::Control(const std::string& use) const {
  for (const FormControl& c : controls_)
    if (rt::same_name(c.use, use) || (!c.list_button.empty() && rt::same_name(c.list_button, use)))
      return c;
  // An unknown name is a programming error in the form, so it throws instead of returning an empty
  // control.
  throw std::logic_error("control not declared: " + use);
}

fw::Level FormFrame::TakeAccepted() {
  if (!OkControl.empty() && Is(OkControl)) {
    // While this call runs, the accepted events it raises for other controls come back into this
    // method and stop at the passing_ test below. An `accepted` declared on the OK button itself
    // is not reached.
    passing_ = true;
    const fw::Level l = WindowFrame::TakeAccepted();
    passing_ = false;
    return l;
  }
  if (passing_) return fw::Level::Benign;
  for (const FormControl& c : controls_) {
    if (!c.list_button.empty() && Is(c.list_button)) return ListButton(c);
    if (!Is(c.use)) continue;
    if (c.lookup.list && c.field) {
      // A refused lookup ends the event here, so `accepted` runs only after LookUp ends well.
      if (fw::Level l = LookUp(c); l != fw::Level::Benign || !c.accepted) return l;
      return c.accepted();
    }
    if (c.accepted) return c.accepted();
    break;
  }
  return WindowFrame::TakeAccepted();
}

fw::Level FormFrame::Shown() {
  Window().display();
  return fw::Level::Benign;
}

fw::Level FormFrame::Refocus(const std::string& use) {
  Window().select(use);
  Window().display();
  return fw::Level::Notify;
}

fw::Level FormFrame::LookUp(const FormControl& entry) {
  db::Field& field = *entry.field;
  const Lookup& l = entry.lookup;
  // An empty optional entry passes without a read; an empty required one is looked up like any
  // other value. If "X9" is not in the table the list opens: picking "A1" puts "A1" in the field,
  // and cancelling leaves "X9" there with the focus on it.
  if (!rt::clip(field.text()).empty() || Window()[entry.use].required()) {
    l.code->set_text(field.text());
    if (!l.table->get(*l.key)) {
      if (Run(l.list, fw::SelectRecord) != fw::RequestCompleted) return Refocus(entry.use);
      field.set_text(l.code->text());
    }
  }
  return Shown();
}

bool FormFrame::ListOn(const FormControl& entry) {
  // Text typed but not yet accepted has to reach the field first, since the list opens on the
  // field's value.
  Update();
  entry.lookup.code->set_text(entry.field->text());
  const bool picked = Run(entry.lookup.list, fw::SelectRecord) == fw::RequestCompleted;
  if (picked) entry.field->set_text(entry.lookup.code->text());
  Window().display();
  return picked;
}

fw::Level FormFrame::ListButton(const FormControl& entry) {
  if (!entry.lookup.list) return WindowFrame::TakeAccepted();
  const bool picked = ListOn(entry);
  if (!entry.accepted) return fw::Level::Benign;
  // Unlike in LookUp, a cancelled list does not end the event. The table's buffer is read again by
  // its key, or cleared, and `accepted` still runs.
  if (!picked) entry.lookup.table->get_or_clear(*entry.lookup.key);
  return entry.accepted();
}

}  // namespace frame
