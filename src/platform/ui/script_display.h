#pragma once
// The display of tests. A script says, per window (by id, or a part of its caption), what the
// user does when that window waits for input, and which messages and stop boxes get which
// answer; the display records every window opened, every message and stop box, every value
// shown. Whatever the script did not expect is a failure with a clear account, and nothing
// waits for ever: after the first failure every window closes by force, messages get their
// most cautious button (Cancel, No ...) and stop boxes end the run.
//
//   ui::ScriptDisplay script;
//   script.window("ORD010")
//       .type("?ORD:CUSTOMER", "C1")
//       .answer("Ya tiene otro", ui::Ok)   // shown while ORD010 is its thread's top window
//       .press("?OK");
//   script.answer("Proceso terminado", ui::Ok);  // on any thread, in any window
//   ui::set_display(&script);
//   ... run the procedure, join its thread ...
//   EXPECT_TRUE(script.ok()) << script.report();
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/display.h"

namespace ui {

class ScriptDisplay : public Display {
 public:
  // What the user does in one opening of a window, step by step. Input steps are taken when
  // the window waits for input; answer, stop_answer, popup and file are taken when the window
  // is its thread's top window and that box appears; wait steps hold the user back until an
  // event from another thread has reached the window; expect and inspect look at the window.
  class Plan {
   public:
    Plan& type(std::string control, std::string text);
    Plan& choose(std::string control, std::string entry);  // drop list, combo, radio, tab
    Plan& choose(std::string control, int number);
    Plan& check(std::string control, bool on = true);
    Plan& press(std::string control);
    Plan& pick(std::string list, int row);
    Plan& double_click(std::string list, int row);
    Plan& mark(std::string list, int row, bool on = true);  // a marking list's row
    Plan& expand(std::string tree, int row, bool open = true);
    Plan& key(int key, std::string control = {});
    Plan& resize(int w, int h);
    Plan& scroll(std::string list, EventKind how, int thumb = 0);
    Plan& close();
    Plan& answer(std::string part, int button);
    Plan& stop_answer(std::string part, StopChoice choice);
    Plan& popup(std::string item);
    Plan& file(std::string path);  // blank cancels the file selection
    Plan& wait_user(int code);     // a user event with that number (posted from another thread)
    Plan& wait_notify(int code);   // a notification with that code
    // Control::shown() must be this (blanks around either are not compared).
    Plan& expect(std::string control, std::string shown);
    Plan& inspect(std::function<void(Window&)> fn);  // runs on the window's thread

   private:
    friend class ScriptDisplay;
    struct Step {
      enum class Kind {
        Input,
        Answer,
        StopAnswer,
        Popup,
        File,
        WaitUser,
        WaitNotify,
        Expect,
        Inspect
      };
      Kind kind = Kind::Input;
      Input input;
      std::string text;  // Answer/StopAnswer: part; Popup: item; File: path; Expect: shown
      std::string control;
      int number = 0;  // Answer: button; Wait: code
      StopChoice choice = StopChoice::GoOn;
      std::function<void(Window&)> fn;
      std::string describe() const;
    };
    explicit Plan(std::string match) : match_(std::move(match)) {}
    Plan& add(Step s);
    Plan& add_input(Input in);

    std::string match_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    std::uint64_t window_ = 0;  // the window it was bound to when it opened
    std::string window_id_;
    std::multiset<std::pair<int, int>> arrived_;  // (kind, code) that came before their wait
  };

  struct WindowSeen {
    std::string id;
    std::string caption;       // when it opened
    std::string last_caption;  // when it closed (or now)
    int thread = 0;
    bool closed = false;
    // Every value each control showed, in order (Control::shown()), from the opening on.
    // Values and cells are kept as a person reads them: without the blanks that align them.
    std::map<std::string, std::vector<std::string>> values;
    // The rows each list showed last, as cell texts.
    std::map<std::string, std::vector<std::vector<std::string>>> rows;
  };
  struct MessageSeen {
    MessageRequest request;
    int answer = 0;
  };
  struct StopSeen {
    StopRequest request;
    StopChoice choice = StopChoice::GoOn;
  };

  ScriptDisplay() = default;

  // A plan for the next opening of the window whose id is this (in any case) or whose caption
  // contains it. Each opening takes the first plan not yet used that matches.
  Plan& window(std::string id_or_caption);
  // Answers for messages and stop boxes wherever they appear, tried after the top window's
  // plan; each answers `times` boxes (0: any number).
  ScriptDisplay& answer(std::string part, int button, int times = 1);
  ScriptDisplay& stop_answer(std::string part, StopChoice choice, int times = 1);
  // How long a wait step waits (and so the longest a window waits for anything). Default 5 s.
  ScriptDisplay& timeout(std::chrono::milliseconds t);

  // What happened.
  std::vector<WindowSeen> windows() const;
  std::vector<MessageSeen> messages() const;
  std::vector<StopSeen> stops() const;
  std::vector<std::string> clipboard_history() const;
  // Files the program had opened with their associated program, in order. The display starts
  // nothing itself: a test binds the process's opener to file_opened (support/script_opener.h).
  std::vector<std::string> files_opened() const;
  void file_opened(const std::string& file);
  // Text files shown in a window of the program's own (show_text_file), in order.
  std::vector<TextRequest> texts_shown() const;
  // The values a control of a window showed, in order: the last opening of the window whose
  // id is window (in any case) or whose caption contains it. Empty when nothing matches.
  std::vector<std::string> shown(std::string_view window, std::string_view control) const;
  std::string last_shown(std::string_view window, std::string_view control) const;
  std::vector<std::vector<std::string>> rows_shown(std::string_view window,
                                                   std::string_view list) const;
  // Failures so far, and also what the script expected and never happened.
  std::vector<std::string> failures() const;
  bool ok() const;
  std::string report() const;  // the failures and everything that happened

  // Display.
  void window_opened(Window& w) override;
  void window_closed(Window& w) override;
  void changed(Window& w, const Change& c) override;
  std::optional<Input> next_input(Window& w) override;
  void rejected(Window& w, const Input& in, const std::string& why) override;
  void delivered(Window& w, const Event& e) override;
  std::chrono::milliseconds idle_timeout() const override;
  bool idle(Window& w) override;
  int message(const MessageRequest& m) override;
  StopChoice stop_box(const StopRequest& s) override;
  int popup(const PopupRequest& p) override;
  bool select_file(FileRequest& f) override;
  bool show_text(const TextRequest& t) override;
  void set_clipboard(const std::string& text) override;

 private:
  struct Rule {
    std::string part;
    int button = 0;
    StopChoice choice = StopChoice::GoOn;
    int times = 1;  // left; 0 = any number
    int used = 0;
  };
  Plan* plan_of(std::uint64_t window);
  WindowSeen* seen_of(std::uint64_t window);
  const WindowSeen* find_seen(std::string_view window) const;
  void fail(std::string what);
  void log(int thread, std::string line);
  std::vector<std::string> unfinished() const;

  mutable std::mutex mu_;
  std::deque<Plan> plans_;
  std::vector<Rule> answers_;
  std::vector<Rule> stop_answers_;
  std::chrono::milliseconds timeout_{5000};
  bool aborting_ = false;
  std::vector<std::string> failures_;
  std::vector<std::string> log_;
  std::vector<std::pair<std::uint64_t, WindowSeen>> windows_;
  std::vector<MessageSeen> messages_;
  std::vector<StopSeen> stops_;
  std::vector<std::string> clipboard_history_;
  std::vector<std::string> files_opened_;
  std::vector<TextRequest> texts_shown_;
};

}  // namespace ui
