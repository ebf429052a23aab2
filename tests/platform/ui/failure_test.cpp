// What the script did not expect fails the test with an account, and nothing waits for ever.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/proc/thread.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"

using namespace std::chrono_literals;
using ui::ControlKind;
using ui::EventKind;

namespace {

// One way for a script and a procedure to disagree. The script drives the window of procedure(),
// on_ok adds what happens behind the button, and account is the text the failure report must
// contain.
struct Case {
  const char* name;
  std::function<void(ui::ScriptDisplay&)> script;
  std::function<void()> on_ok;  // what the procedure does when ?OK is pressed
  const char* account;          // a part of the failure's account
  bool refuse_close = false;    // the procedure answers every close with keep_open()
};

// Runs on its own thread and offers an obstacle for each kind of failure: a disabled entry, an
// entry on a hidden tab and a row in a collapsed tree. It leaves the loop only when accept()
// returns nothing, so a display that gave no end after a failure would hang it.
void procedure(const Case& c) {
  ui::Window w("KLLD052", "Registro Empleado a Liquidaciones Definitivas");
  w.add(ControlKind::Button, "?OK", "Aceptar");
  w.add(ControlKind::Entry, "?LQE:ESTADO").disable();
  w.add(ControlKind::Sheet, "?SHEET1");
  w.add(ControlKind::Tab, "?TAB1", "General").set_parent("?SHEET1");
  w.add(ControlKind::Tab, "?TAB2", "Est. Administrativa").set_parent("?SHEET1").hide();
  // The entry itself is neither disabled nor hidden; only its tab keeps the user from it.
  w.add(ControlKind::Entry, "?LQE:OFICIO").set_parent("?TAB2");
  auto& tree = w.add(ControlKind::Tree, "?LIST1");
  ui::Row root, child;
  // The negative level marks the root as collapsed. The child at level 2 is row 2: it exists, but
  // cannot be picked.
  root.level = -1;
  root.cells.resize(1);
  child.level = 2;
  child.cells.resize(1);
  tree.set_rows({root, child});
  w.open();
  while (auto ev = w.accept()) {
    if (ev->is(EventKind::Accepted, "?OK")) {
      // Many cases leave on_ok null, and calling an empty std::function throws.
      if (c.on_ok) c.on_ok();
      w.close();
    } else if (ev->kind == EventKind::CloseWindow && c.refuse_close) {
      // Undoes each close request, so the procedure never ends by itself and the display has to
      // end it.
      w.keep_open();
    }
  }
}

// Offers Ok and Cancel only, which is why a scripted Yes is reported as not being one of the
// buttons.
void message_box() {
  ui::message("Revise parametros generales - No Existen", "Error Fatal", ui::Icon::Hand,
              ui::Ok | ui::Cancel);
}

}  // namespace

TEST(ScriptFailures, EndCleanlyWithAnAccount) {
  const Case cases[] = {
      {"unexpected message", [](auto& s) { s.window("KLLD052").press("?OK"); }, message_box,
       "unexpected message \"Revise parametros generales - No Existen\" caption \"Error Fatal\" "
       "icon hand buttons Ok|Cancel on thread"},
      {"answer that is not a button",
       [](auto& s) { s.window("KLLD052").press("?OK").answer("Revise parametros", ui::Yes); },
       message_box, "the script answers Yes"},
      {"unexpected window", [](auto& s) { s.window("KLLD052").press("?OK"); },
       [] {
         // The script knows nothing of this second window. Its loop must be ended too, or control
         // never gets back to the first window.
         ui::Window other("KPS035A", "Detalles de Liquidación");
         other.open();
         while (other.accept()) {
         }
       },
       "window KPS035A \"Detalles de Liquidación\" opened on thread"},
      {"unexpected stop box", [](auto& s) { s.window("KLLD052").press("?OK"); },
       [] { ui::stop("Error de SQL", "SELECT * FROM VSY"); },
       "unexpected stop box \"Error de SQL\""},
      {"disabled control", [](auto& s) { s.window("KLLD052").type("?LQE:ESTADO", "2"); }, nullptr,
       "cannot type ?LQE:ESTADO \"2\": ?LQE:ESTADO is disabled"},
      {"control on a hidden tab", [](auto& s) { s.window("KLLD052").type("?LQE:OFICIO", "X"); },
       nullptr, "?LQE:OFICIO sits on ?TAB2, which is hidden"},
      {"missing control", [](auto& s) { s.window("KLLD052").press("?BUTTON99"); }, nullptr,
       "has no control ?BUTTON99"},
      {"row inside a collapsed node", [](auto& s) { s.window("KLLD052").pick("?LIST1", 2); },
       nullptr, "row 2 of ?LIST1 is inside a collapsed node"},
      {"key that does nothing", [](auto& s) { s.window("KLLD052").key(ui::key::F5); }, nullptr,
       "the key F5 does nothing"},
      {"window waits after the last step", [](auto& s) { s.window("KLLD052"); }, nullptr,
       "waits for input after the script's last step"},
      {"procedure that refuses to close", [](auto& s) { s.window("KLLD052").close(); }, nullptr,
       "waits for input after the script's last step", true},
      {"event that never comes", [](auto& s) { s.window("KLLD052").wait_user(99999).press("?OK"); },
       nullptr, "waited 200 ms at \"wait for user event 99999\""},
      {"window answered in the wrong order",
       [](auto& s) { s.window("KLLD052").answer("Revise", ui::Ok).press("?OK"); }, message_box,
       "waits for input, but the script expects first: answer Ok"},
      {"message that never appears",
       [](auto& s) {
         // on_ok is null here, so ?OK just closes the window and the awaited message has no
         // source.
         s.window("KLLD052").press("?OK");
         s.answer("Proceso terminado", ui::Ok);
       },
       nullptr, "the message with \"Proceso terminado\" never appeared"},
      {"window that never opens",
       [](auto& s) {
         s.window("KLLD052").press("?OK");
         s.window("KLLD011");
       },
       nullptr, "window \"KLLD011\" never opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new display for each case, so a failure recorded by one cannot satisfy the next.
    ui::ScriptDisplay script;
    // Keeps the cases that wait short. The account "waited 200 ms" quotes this value, so the two
    // change together.
    script.timeout(200ms);
    c.script(script);
    // Declared after the script, so it is destroyed first and the display is no longer installed
    // when the script goes away.
    ui::ScopedDisplay on(script);
    auto begin = std::chrono::steady_clock::now();
    // A separate thread lets the join below give up after 5 seconds and report a hang instead of
    // blocking the whole test program.
    int t = proc::start([&] { procedure(c); });
    ASSERT_TRUE(proc::join(t, 5s)) << "the procedure hangs";
    // Stricter than the join: the procedure must end soon after the failure, not just before the 5
    // seconds are over.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 2s);
    EXPECT_FALSE(script.ok());
    EXPECT_NE(script.report().find(c.account), std::string::npos) << script.report();
  }
}

TEST(ScriptFailures, AnUnexpectedMessageGetsTheMostCautiousButton) {
  int answer = 0;
  ui::ScriptDisplay script;
  ui::ScopedDisplay on(script);
  // The script has no steps at all, so the question arrives unexpected.
  int t = proc::start([&] {
    answer = ui::message("Desea borrar la liquidación?", "Atencion", ui::Icon::Question,
                         ui::Yes | ui::No, ui::Yes);
  });
  ASSERT_TRUE(proc::join(t, 5s));
  // Yes is the default button, but the display picks No: an unforeseen question must not confirm a
  // deletion.
  EXPECT_EQ(answer, ui::No);
  // The cautious answer only lets the thread finish; the script still counts as failed.
  EXPECT_FALSE(script.ok());
}
