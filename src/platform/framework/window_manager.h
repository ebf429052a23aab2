#pragma once
// The window manager: the life of a window procedure (set-up, event loop, shut-down), its
// numbered update and select procedures, and, for an update form, the record it edits.
//
// A procedure derives a local class and overrides the operations it needs, calling the
// framework's own where it wants the framework's work done:
//
//   struct Form : fw::WindowManager {
//     Form() : WindowManager("ORD010", "Pedido") {
//       Window().add(ui::ControlKind::Entry, "?ORD:CUSTOMER").use(ui::bind(ORD.CUSTOMER));
//       Window().add(ui::ControlKind::Button, "?OK", "Aceptar").set_default(true);
//       Window().add(ui::ControlKind::Button, "?Cancel", "Cancelar");
//     }
//     fw::Level Init() override {
//       if (auto l = WindowManager::Init(); l != fw::Level::Benign) return l;
//       AddUpdateFile(ORD);
//       OkControl = "?OK";
//       CancelControl = "?Cancel";
//       return Open();                      // primes an insert, reads a change again
//     }
//     void PrimeFields() override { ORD.STATE = " "; }
//     fw::Level TakeCompleted() override {
//       if (ORD.CUSTOMER.empty()) return fw::Level::Fatal;   // stays open, writes nothing
//       return WindowManager::TakeCompleted();              // adds, changes or deletes
//     }
//   };
//   void Ord_frmOrd() { Form().Run(); }   // GlobalRequest in, GlobalResponse out
//
// Events reach TakeEvent, which hands them on: window events (and window-wide alert keys)
// to TakeWindowEvent, then by kind to TakeAccepted, TakeSelected, TakeNewSelection and
// TakeFieldEvent. The lists of the window (BrowseClass) take their own events inside the
// framework's versions of these, so an override that does its work first and returns
// before calling the framework's keeps the event from the lists.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"
#include "platform/framework/level.h"
#include "platform/ui/window.h"

namespace fw {

class BrowseClass;
class ErrorClass;
class FileManager;
class RelationManager;
class ToolbarClass;
class TranslatorClass;
class WindowResizeClass;

class WindowManager {
 public:
  explicit WindowManager(std::string window_id, std::string caption = {});
  virtual ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  ui::Window& Window() { return window_; }

  // The whole procedure: Init; when it answers Benign, Ask; then Kill. Returns the response,
  // which GlobalResponse holds afterwards too.
  int Run();
  // Runs update or select procedure `number` with the request on this thread and returns
  // its response. A window opened for viewing opens nothing (cancelled), nor does a number
  // without a procedure. GlobalRequest carries the request; the procedure answers in
  // GlobalResponse (cancelled when it does not).
  virtual int Run(int number, int request);
  void SetProcedure(int number, std::function<void()> procedure);
  void SetProcedure(int number, std::string registered_name);  // through the registry

  // Set-up: takes the request from GlobalRequest and clears GlobalRequest and
  // GlobalResponse; the response starts cancelled. Anything but Benign: the window does not
  // run (Kill still follows).
  virtual Level Init();
  // Opens the window (an update form's record is primed first, when that is not done).
  Level Open();
  // The event loop, until the window closes. Opens the window first when Init did not, shows
  // the action text of an update form in the caption, and loads the lists not loaded yet.
  virtual Level Ask();
  // Shut-down: closes the window and the relations opened through OpenRelation; the response
  // goes to GlobalResponse. A second Kill answers Notify and does nothing.
  virtual Level Kill();

  virtual Level TakeEvent();
  virtual Level TakeWindowEvent();
  virtual Level TakeAccepted();
  virtual Level TakeSelected();
  virtual Level TakeNewSelection();
  virtual Level TakeFieldEvent();
  // The window is about to close; anything but Benign keeps it open.
  virtual Level TakeCloseEvent();

  // The event being handled, and its control (blank for a window event).
  const ui::Event& Event() const { return event_; }
  const std::string& Field() const { return event_.control; }
  bool Is(std::string_view control) const;  // the event is on that control (any case)
  bool Accepted(std::string_view control) const;

  // Every list reloads when forced, or when its range or its parent's row moved, or when it
  // was never loaded; then the window shows its variables again.
  void Reset(bool force = false);
  // The screen's values into their variables, and each list's highlighted row into the
  // record buffers (its table positioned on it, so that a change or deletion may follow).
  void Update();
  void Post(ui::EventKind kind, std::string control = {});
  // A turn for a long process running inside an event: the window shows its variables, and
  // events waiting for it (another thread's, a display's) are handled now.
  void TakeTurn();

  // Opens a relation for the life of the window: Kill closes it.
  void OpenRelation(RelationManager& relation, bool related = false);

  // ---- the update form ----
  // The record the form edits; the request decides what completion does with it.
  void AddUpdateFile(db::TableAccess& table);
  FileManager* Primary() const { return primary_; }
  // The framework's update set-up: an insert clears the record (unless the caller primed
  // it, as a list does with its range) and runs PrimeFields; a change or deletion reads the
  // row again (gone: a message and Fatal, the form does not open); a view shows the buffer.
  Level PrimeUpdate();
  virtual void PrimeFields() {}
  // Before completion: every field of the window, in window order, as though the user
  // accepted it; its TakeAccepted may refuse (anything but Benign) or move the focus, and
  // either stops the pass (Notify) with the form open. A required field left blank stops it
  // too, with a message.
  Level AcceptAll();
  // The completed form: adds, changes or deletes the record (a deletion asks first), then
  // the response is completed and the window closes. A failed write shows why and the form
  // stays open (Notify). A window without an update file just completes.
  virtual Level TakeCompleted();

  int Request = 0;
  int Response = RequestCancelled;
  std::string OkControl;      // completes the form
  std::string CancelControl;  // closes with the response cancelled
  std::string ActionMessage;  // what the form is doing; starts as RequestText(Request)
  bool ConfirmDelete = true;

  ErrorClass* Errors = nullptr;
  ToolbarClass* Toolbar = nullptr;
  TranslatorClass* Translator = nullptr;
  WindowResizeClass* Resizer = nullptr;

  // The lists of the window, in the order they were made (parents before their children).
  void AddItem(BrowseClass& browse);
  void RemoveItem(BrowseClass& browse);
  const std::vector<BrowseClass*>& Browses() const { return browses_; }
  // Counts the window's resets, so a list that a reset already reloaded (as the child of a
  // list reloaded before it) is not read twice in it.
  long Resets() const { return resets_; }

 private:
  Level TakeOk();

  ui::Window window_;
  ui::Event event_;
  std::map<int, std::function<void()>> procedures_;
  std::vector<BrowseClass*> browses_;
  std::vector<RelationManager*> relations_;
  FileManager* primary_ = nullptr;
  bool primed_ = false;
  bool killed_ = false;
  std::string base_caption_;
  long focus_moves_ = 0;
  long resets_ = 0;
  int observer_ = 0;
};

// The caller has primed this record for an insert (a list puts its range values into it):
// the form's insert set-up keeps what is in it instead of clearing it. For the calling
// thread's next insert set-up of that record only.
void PrimedByCaller(const db::Record& record);
void ForgetPrimed();

}  // namespace fw
