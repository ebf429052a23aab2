/*
 * Carries a window procedure from request to response: Run calls Init, Ask and Kill, and Ask
 * passes each event the window yields to TakeEvent, which picks a virtual handler. The handlers
 * share event_, the event in hand, and offer it to the lists in browses_; accepted and selected
 * events go to the toolbar first. Child procedures get their request and give their answer through
 * GlobalRequest and GlobalResponse. OK and Cancel end the window by posting CloseWindow, which
 * TakeCloseEvent may still refuse.
 */
#include "platform/framework/window_manager.h"

#include <algorithm>

#include "platform/framework/browse.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/resize.h"
#include "platform/framework/toolbar.h"
#include "platform/framework/translator.h"
#include "platform/proc/registry.h"
#include "platform/rt/text.h"
#include "platform/framework/request.h"

namespace fw {
namespace {

// Texts a person reads, for the translator.
bool has_caption(ui::ControlKind k) {
  switch (k) {
    case ui::ControlKind::Button:
    case ui::ControlKind::Prompt:
    case ui::ControlKind::Check:
    case ui::ControlKind::Radio:
    case ui::ControlKind::Tab:
    case ui::ControlKind::Group:
    case ui::ControlKind::String:
      return true;
    default:
      return false;
  }
}

}  // namespace

WindowManager::WindowManager(std::string window_id, std::string caption)
    : window_(std::move(window_id), std::move(caption)) {}

WindowManager::~WindowManager() {
  // The observer captures this and counts into focus_moves_, so it must be gone before the members
  // are destroyed.
  if (observer_) window_.unobserve(observer_);
}

int WindowManager::Run() {
  try {
    if (Init() == Level::Benign) Ask();
  } catch (...) {
    // Closes the window and its relations before the exception goes on to the caller.
    Kill();
    throw;
  }
  Kill();
  // Written again here because a Kill that has already run returns early, and an override need not
  // write it.
  fw::GlobalResponse = Response;
  return Response;
}

int WindowManager::Run(int number, int request) {
  if (Request == ViewRecord) return RequestCancelled;
  auto it = procedures_.find(number);
  // A number may be set with an empty function, and calling that would throw
  // std::bad_function_call.
  if (it == procedures_.end() || !it->second) return RequestCancelled;
  fw::GlobalRequest = request;
  fw::GlobalResponse = RequestCancelled;
  it->second();
  return fw::GlobalResponse;
}

void WindowManager::SetProcedure(int number, std::function<void()> procedure) {
  procedures_[number] = std::move(procedure);
}

void WindowManager::SetProcedure(int number, std::string registered_name) {
  // The name goes to the registry when the number is run, not when it is set.
  procedures_[number] = [name = std::move(registered_name)] { proc::call(name); };
}

Level WindowManager::Init() {
  Request = fw::GlobalRequest;
  // Cleared once taken, so that a procedure started later without a request does not inherit this
  // one.
  fw::GlobalRequest = 0;
  fw::GlobalResponse = 0;
  Response = RequestCancelled;
  killed_ = false;
  return Level::Benign;
}

Level WindowManager::Open() {
  if (window_.is_open()) return Level::Benign;
  if (primary_ && !primed_) {
    // Priming comes before the window is touched, so a form whose row is gone leaves with its
    // captions and controls unchanged.
    if (Level l = PrimeUpdate(); l != Level::Benign) return l;
  }
  if (Translator) {
    window_.set_caption(Translator->TranslateString(window_.caption()));
    for (ui::Control* c : window_.controls())
      if (has_caption(c->kind()) && !c->text().empty())
        c->set_text(Translator->TranslateString(c->text()));
  }
  // Kept without the action text, which Ask adds: "Pedido" with the message "Alta" shows "Pedido -
  // Alta", and a second Ask starts from "Pedido" again instead of adding the message twice.
  base_caption_ = window_.caption();
  // A form that only shows its row takes no typing.
  if (primary_ && (Request == ViewRecord || Request == DeleteRecord)) {
    for (ui::Control* c : window_.controls()) {
      switch (c->kind()) {
        case ui::ControlKind::Entry:
        case ui::ControlKind::Text:
        case ui::ControlKind::Spin:
        case ui::ControlKind::Combo:
          c->set_read_only(true);
          break;
        case ui::ControlKind::DropList:
        case ui::ControlKind::Check:
        case ui::ControlKind::Option:
          c->disable();
          break;
        default:
          break;
      }
    }
  }
  for (BrowseClass* b : browses_) b->Opened();
  // One observer per object: a second one, added on reopening, would count each focus move twice.
  // AcceptAll relies on the count to notice that a handler moved the focus.
  if (!observer_)
    observer_ = window_.observe([this](ui::Window&, const ui::Change& c) {
      if (c.control.empty() && c.prop == ui::Prop::Focus) ++focus_moves_;
    });
  window_.open();
  return Level::Benign;
}

Level WindowManager::Ask() {
  if (!window_.is_open()) {
    if (Level l = Open(); l != Level::Benign) return l;
  }
  if (primary_ && !ActionMessage.empty())
    window_.set_caption(base_caption_.empty() ? ActionMessage
                                              : base_caption_ + " - " + ActionMessage);
  Reset(false);
  while (auto e = window_.accept()) {
    event_ = std::move(*e);
    // The level answered here is not used. The loop ends when accept yields no event, so a handler
    // that wants the window closed posts CloseWindow rather than returning an error level.
    TakeEvent();
  }
  return Level::Benign;
}

Level WindowManager::Kill() {
  if (killed_) return Level::Notify;
  // Set before the closing starts, so a second call made during it, or after it threw, does
  // nothing.
  killed_ = true;
  window_.close();
  // Relations close in the reverse of the order they were opened.
  for (auto it = relations_.rbegin(); it != relations_.rend(); ++it) (*it)->Close();
  relations_.clear();
  // Drops a mark that no insert used, for instance when the form ended before priming.
  ForgetPrimed();
  fw::GlobalResponse = Response;
  return Level::Benign;
}

Level WindowManager::TakeEvent() {
  const ui::Event& e = event_;
  if (e.control.empty()) return TakeWindowEvent();
  if (e.kind == ui::EventKind::AlertKey) {
    // A key alerted for the whole window arrives on the control that had the focus.
    std::vector<int> alerts = window_.alerts();
    if (std::find(alerts.begin(), alerts.end(), e.key) != alerts.end()) return TakeWindowEvent();
  }
  switch (e.kind) {
    case ui::EventKind::Accepted:
      return TakeAccepted();
    case ui::EventKind::Selected:
      return TakeSelected();
    case ui::EventKind::NewSelection:
      return TakeNewSelection();
    default:
      return TakeFieldEvent();
  }
}

Level WindowManager::TakeWindowEvent() {
  switch (event_.kind) {
    case ui::EventKind::CloseWindow:
      if (TakeCloseEvent() != Level::Benign) window_.keep_open();
      break;
    case ui::EventKind::Resized:
      if (Resizer) Resizer->Resize();
      break;
    default:
      break;
  }
  return Level::Benign;
}

Level WindowManager::TakeCloseEvent() {
  return Level::Benign;
}

// The toolbar is asked first, then each list in turn; OK and Cancel are considered only when none
// of them took the event. A list's answer is tested for being present, not for being Benign, so a
// Benign answer also ends the search.
Level WindowManager::TakeAccepted() {
  if (Toolbar && Toolbar->TakeEvent(*this, event_)) return Level::Benign;
  for (BrowseClass* b : browses_)
    if (auto l = b->TakeAccepted(event_)) return *l;
  if (!OkControl.empty() && Is(OkControl)) return TakeOk();
  if (!CancelControl.empty() && Is(CancelControl)) {
    Response = RequestCancelled;
    Post(ui::EventKind::CloseWindow);
  }
  return Level::Benign;
}

Level WindowManager::TakeSelected() {
  // Unlike an accepted event, this one goes on to every list whatever the toolbar answers.
  if (Toolbar) Toolbar->TakeEvent(*this, event_);
  for (BrowseClass* b : browses_) b->TakeSelected(event_);
  return Level::Benign;
}

Level WindowManager::TakeNewSelection() {
  for (BrowseClass* b : browses_) b->TakeNewSelection(event_);
  return Level::Benign;
}

Level WindowManager::TakeFieldEvent() {
  for (BrowseClass* b : browses_)
    if (b->TakeFieldEvent(event_)) break;
  return Level::Benign;
}

bool WindowManager::Is(std::string_view control) const {
  return rt::same_name(event_.control, control);
}

bool WindowManager::Accepted(std::string_view control) const {
  return event_.kind == ui::EventKind::Accepted && Is(control);
}

void WindowManager::Reset(bool force) {
  // Raised before the lists are asked to reload, so that Resets() already names this reset while
  // they do.
  ++resets_;
  for (BrowseClass* b : browses_) b->ResetSort(force);
  window_.display();
}

void WindowManager::Update() {
  window_.update();
  for (BrowseClass* b : browses_) b->UpdateBuffer();
}

void WindowManager::Post(ui::EventKind kind, std::string control) {
  window_.post(kind, std::move(control));
}

void WindowManager::TakeTurn() {
  window_.display();
  // This runs inside a handler, and the events taken below overwrite event_. Without the copy, Is
  // and Field would describe the last of them once the handler goes on.
  ui::Event saved = event_;
  while (auto e = window_.poll()) {
    event_ = std::move(*e);
    TakeEvent();
  }
  event_ = std::move(saved);
}

void WindowManager::OpenRelation(RelationManager& relation, bool related) {
  relation.Open(related);
  // Recorded only after Open has returned, so Kill does not close a relation whose Open threw.
  relations_.push_back(&relation);
}

void WindowManager::AddItem(BrowseClass& browse) {
  // A list held twice would be offered the same event twice; adding it again keeps its first
  // place.
  if (std::find(browses_.begin(), browses_.end(), &browse) == browses_.end())
    browses_.push_back(&browse);
}

void WindowManager::RemoveItem(BrowseClass& browse) {
  browses_.erase(std::remove(browses_.begin(), browses_.end(), &browse), browses_.end());
}

}  // namespace fw
