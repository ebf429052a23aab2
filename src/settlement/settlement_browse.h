#pragma once
// The window skeleton the settlement browses repeat: their tables opened, the update
// procedures opened by registered name and for viewing without rights, the normal road set
// again before an action, the refusal of a guarded button on an authorised settlement, and
// buttons switched by the current header without undoing what the security decided.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "platform/framework/browse.h"

namespace register_ {

// A list whose condition the database refused shows no rows: says why.
void tell_refused_filter(const fw::BrowseClass& list);

class SettlementBrowse : public frame::WindowFrame {
 public:
  using WindowFrame::WindowFrame;

  fw::Level OpenFiles() override;
  // The button states before and after every event.
  fw::Level TakeEvent() override;
  // Without any update right the forms open for viewing.
  int Run(int number, int request) override;
  using WindowFrame::Run;

 protected:
  // The tables the browse and the actions it calls work on.
  virtual std::vector<db::TableAccess*> Tables() const = 0;
  virtual void set_button_states() {}

  // The update procedure by its registered name; the cancelled response when it is not there.
  static void OpenForm(const char* name);
  // GLO:APLAZA '0' and GLO:CODESTADO blank: one copy for the process, which another register
  // may have turned to its own road since this one opened.
  static void NormalRoad();

  // What the per-control security disabled when the window opened stays disabled: call after
  // WindowFrame::Init.
  void RememberSecured(std::initializer_list<const char*> controls);
  // On or off by the current header, never on where the security said off.
  void SetEnabled(const char* control, bool on);

  // The refusal said when the current header is authorised (caption "Advertencia"); true
  // when it refused. Takes the window's fields into their buffers first.
  bool RefusedWhenAuthorised(const std::optional<std::string>& refusal);

 private:
  std::vector<std::string> secured_off_;
};

}  // namespace register_
