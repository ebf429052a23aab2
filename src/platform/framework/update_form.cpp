// The update-form part of the window manager: priming, the pass over every field before
// completion, and the write of the record.
#include "platform/framework/controls.h"
#include "platform/framework/file_manager.h"
#include "platform/framework/texts.h"
#include "platform/framework/window_manager.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"

namespace fw {
namespace {

// This address is only compared, never read through. An insert's PrimeUpdate uses it up and
// WindowManager::Kill drops it.
thread_local const db::Record* t_primed = nullptr;

// Buttons stay out: replaying an accepted event on the OK control would start TakeOk again from
// inside its own pass.
bool field_kind(ui::ControlKind k) {
  switch (k) {
    case ui::ControlKind::Entry:
    case ui::ControlKind::Text:
    case ui::ControlKind::Spin:
    case ui::ControlKind::Combo:
    case ui::ControlKind::DropList:
    case ui::ControlKind::Check:
    case ui::ControlKind::Option:
      return true;
    default:
      return false;
  }
}

// Text made only of blanks and the number 0 both count as blank, so a required numeric field
// refuses 0. The control must have a binding, and a value that is not a string must be a double,
// or std::get throws.
bool blank(const ui::Control& c) {
  const ui::Value v = c.binding()->get();
  if (const auto* s = std::get_if<std::string>(&v)) return rt::clip(*s).empty();
  return std::get<double>(v) == 0;
}

}  // namespace

void PrimedByCaller(const db::Record& record) {
  t_primed = &record;
}

void ForgetPrimed() {
  t_primed = nullptr;
}

void WindowManager::AddUpdateFile(db::TableAccess& table) {
  primary_ = &Access(table);
  primed_ = false;
  // The text is derived from Request once, so Init must have taken the request before this runs. A
  // message set earlier is kept.
  if (ActionMessage.empty()) ActionMessage = RequestText(Request);
}

Level WindowManager::PrimeUpdate() {
  // Set at once, so that Open does not prime again after a procedure has called this itself; a
  // second insert set-up would clear the values filled in since.
  primed_ = true;
  if (!primary_) return Level::Benign;
  switch (Request) {
    case InsertRecord:
      if (t_primed != &primary_->Buffer()) primary_->Buffer().clear();
      // The mark serves one insert. Left in place, it would make the next insert on this buffer
      // keep the previous record's values.
      t_primed = nullptr;
      PrimeFields();
      return Level::Benign;
    case ChangeRecord:
    case DeleteRecord:
      // A table without a row identity relies on the caller's own positioning.
      if (!primary_->Buffer().identity().empty() && !primary_->FetchCurrent()) {
        ui::message(RowGoneText(primary_->Name()), kReviseCaption, ui::Icon::Exclamation);
        return Level::Fatal;
      }
      return Level::Benign;
    default:
      return Level::Benign;
  }
}

Level WindowManager::AcceptAll() {
  // The pass puts its own events into event_ so that TakeAccepted sees them, and each return below
  // puts back the event that was being handled.
  ui::Event saved = event_;
  for (ui::Control* c : window_.controls()) {
    if (!field_kind(c->kind()) || !c->binding() || !Reachable(window_, *c)) continue;
    // A handler may move the focus and still answer Benign, so the counter kept by Open's observer
    // is compared too. If it goes from 7 to 8, the pass stops and the focus stays where the
    // handler sent it.
    const long moves = focus_moves_;
    event_ = ui::Event(ui::EventKind::Accepted, c->use());
    const Level l = TakeAccepted();
    if (l != Level::Benign || focus_moves_ != moves) {
      // A field its check refused, without sending the focus elsewhere, takes it.
      if (focus_moves_ == moves) window_.select(c->use());
      event_ = std::move(saved);
      return Level::Notify;
    }
    // Tested after TakeAccepted, so a handler may still fill in the field.
    if (c->required() && blank(*c)) {
      window_.select(c->use());
      ui::message(kRequiredText, kReviseCaption, ui::Icon::Exclamation);
      event_ = std::move(saved);
      return Level::Notify;
    }
  }
  event_ = std::move(saved);
  return Level::Benign;
}

Level WindowManager::TakeOk() {
  if (Request == ViewRecord) {
    Response = RequestCancelled;
    Post(ui::EventKind::CloseWindow);
    return Level::Benign;
  }
  window_.update();
  // Nothing is saved while a field holds text that cannot go into its variable.
  for (ui::Control* c : window_.controls()) {
    if (!Reachable(window_, *c)) continue;
    if (auto problem = c->screen_problem()) {
      window_.select(c->use());
      ui::message(*problem, kReviseCaption, ui::Icon::Exclamation);
      return Level::Notify;
    }
  }
  // A deletion skips the field checks, so a row with a blank required field can still be deleted.
  if (primary_ && Request != DeleteRecord) {
    if (Level l = AcceptAll(); l != Level::Benign) return l;
  }
  return TakeCompleted();
}

Level WindowManager::TakeCompleted() {
  Level l = Level::Benign;
  if (primary_) {
    switch (Request) {
      case InsertRecord:
        l = primary_->Insert();
        break;
      case ChangeRecord:
        l = primary_->Update();
        break;
      case DeleteRecord:
        // Any answer but Yes returns before Response is set and the close is posted, so the row is
        // kept and the form stays open.
        if (ConfirmDelete && ui::message(kDeleteQuestion, kDeleteCaption, ui::Icon::Question,
                                         ui::Yes | ui::No, ui::No) != ui::Yes)
          return Level::Notify;
        l = primary_->Delete();
        break;
      case ViewRecord:
        Response = RequestCancelled;
        Post(ui::EventKind::CloseWindow);
        return Level::Benign;
      default:
        break;
    }
  }
  if (l != Level::Benign) return l;
  Response = RequestCompleted;
  Post(ui::EventKind::CloseWindow);
  return Level::Benign;
}

}  // namespace fw
