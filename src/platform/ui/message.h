#pragma once
// Message boxes, the stop box, popup menus, file selection, the clipboard and the wait cursor.
// Each goes to the calling thread's display (display.h).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/proc/thread.h"

namespace ui {

// Buttons of a message box; a set of buttons is their sum (Yes | No).
enum Button : int {
  Ok = 1,
  Yes = 2,
  No = 4,
  Abort = 8,
  Retry = 16,
  Ignore = 32,
  Cancel = 64,
  Help = 128,
};

enum class Icon { None, Information, Question, Exclamation, Hand };  // Hand: the stop sign

std::string_view icon_name(Icon icon);
std::string button_names(int buttons);  // "Yes|No"

struct MessageRequest {
  std::string text;  // as given: '|' breaks the line
  std::string caption;
  Icon icon = Icon::None;
  int buttons = Ok;
  int default_button = Ok;   // always one of buttons
  int thread = 0;            // the thread that asks
  std::uint64_t window = 0;  // the serial of that thread's top window, 0 when it has none
  std::string window_id;

  std::string lines() const;  // the text with each '|' turned into a line break
};

// Shows the message and returns the button pressed. buttons 0 means Ok; a default that is not
// one of the buttons becomes the first of them (in the order of the Button values).
int message(std::string_view text, std::string_view caption = {}, Icon icon = Icon::None,
            int buttons = Ok, int default_button = 0);

// The stop box, for fatal data and SQL errors: the error text and the statement.
enum class StopChoice {
  GoOn,        // the user goes on: stop() returns
  EndProgram,  // the user ends the program: orderly shut-down, then this procedure ends
  EndRun,      // headless or web: the run log has it and the current run ends as failed
};

struct StopRequest {
  std::string text;
  std::string statement;
  int thread = 0;
  std::uint64_t window = 0;
  std::string window_id;
};

// Thrown by stop() when the procedure must not go on. It unwinds the procedure's thread (a
// thread that proc::start() created ends quietly); a host that calls a procedure itself
// catches it to end the run as failed.
class Stopped : public proc::Stop {
 public:
  Stopped(StopChoice choice, std::string text);
  StopChoice choice() const { return choice_; }

 private:
  StopChoice choice_;
};

// Shows the stop box; returns when the user goes on, throws Stopped otherwise. Before it
// throws for EndProgram it runs the host's end-of-program hook (once per process). Inside an
// item of a long run (proc/run_item.h) going on ends the item: it throws proc::ItemStopped
// with the box's text and statement, for EndRun too.
void stop(std::string_view text, std::string_view statement = {});
void set_end_program(std::function<void()> hook);

// A popup menu: items separated by '|', "-" a separator, a leading '~' a disabled item.
// Returns the number of the item chosen, counting the items but not the separators; 0 when none.
struct PopupRequest {
  std::vector<std::string> items;  // as given, separators included
  int thread = 0;
  std::uint64_t window = 0;
};
int popup(std::string_view items);

// File selection. True with the file chosen; false when the user cancelled.
struct FileRequest {
  std::string title;
  std::string file;      // the proposed file; the chosen one on return
  std::string patterns;  // "Texto|*.txt|Todos|*.*"
  bool save = false;
  int thread = 0;
  std::uint64_t window = 0;
};
bool select_file(std::string_view title, std::string& file, std::string_view patterns = {},
                 bool save = false);

// A text file shown in a read-only window of its own (a run's log): monospaced, at its end,
// with a copy the user may save. The caller goes on at once; the window stays until the user
// closes it.
struct TextRequest {
  std::string title;
  std::string file;  // the file's name, as shown
  std::string text;  // what it held when it was shown
  int thread = 0;
  std::uint64_t window = 0;
};
// False when the file cannot be read or the display shows no such window (web, headless).
bool show_text_file(std::string_view title, std::string_view file);

void set_clipboard(std::string_view text);
std::string clipboard();

// The wait cursor over the calling thread's windows while the object lives.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace ui
