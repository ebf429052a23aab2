// A window procedure driven as a person would: typing, choosing, checking, pressing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/db/record.h"
#include "platform/proc/thread.h"
#include "platform/rt/date.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"

using namespace std::chrono_literals;
using ui::ControlKind;
using ui::EventKind;

namespace {

// A small update form: its variables are the "record buffer".
struct Form {
  // These initial values are what the controls show first: the salary of 0 appears as "0.00"
  // through its picture, and "S" appears as its list text, "Siempre".
  std::string employee;
  double salary = 0;
  std::string affects = "S";
  int exact = 0;
  std::string kind = "N";
  std::string state = " ";
  int response = 0;
  std::vector<ui::Change> changes;

  // Builds the window, then handles events until accept() returns none. The response tells how it
  // ended: 1 for OK, 2 for Cancel, and still 0 if the window closes in another way. The controls
  // are bound to this object's own fields, so the object must live as long as the run.
  void run() {
    ui::Window w("KLLD052", "Registro Empleado a Liquidaciones Definitivas");
    w.add(ControlKind::Prompt, "?LQE:EMPLEADO:PROMPT", "Empleado :");
    w.add(ControlKind::Entry, "?LQE:EMPLEADO").set_picture("@s20").use(employee);
    w.add(ControlKind::Entry, "?LQE:SAL_BAS_MES").set_picture("@n12.2").use(salary);
    // Each entry pairs the text shown with the value stored. Choosing "Nunca" puts "N" into
    // affects, and a comparison with the shown text would fail.
    w.add(ControlKind::DropList, "?LQE:INDAFECTSS")
        .set_entries({{"Siempre", "S"}, {"Al Cierre", "A"}, {"Nunca", "N"}, {"Ninguna", "T"}})
        .use(affects);
    w.add(ControlKind::Check, "?LOC:EXACT").set_tip("Buscar Exactamente").use(exact);
    w.add(ControlKind::Option, "?LOC:TIPO").use(kind);
    // The radios write through their parent option: each brings a value and has no variable of its
    // own. Choosing "Taxi" therefore stores "9" in kind, while the screen still reports "Taxi" for
    // the option.
    w.add(ControlKind::Radio, "?LOC:TIPO:RADIO1", "&Normal").set_parent("?LOC:TIPO").set_value("N");
    w.add(ControlKind::Radio, "?LOC:TIPO:RADIO2", "&Taxi").set_parent("?LOC:TIPO").set_value("9");
    w.add(ControlKind::Prompt, "?LQE:ESTADO:PROMPT", "Estado:");
    w.add(ControlKind::Entry, "?LQE:ESTADO").set_picture("@s1").use(state).disable();
    w.add(ControlKind::Button, "?OK", "Aceptar").set_default(true);
    w.add(ControlKind::Button, "?Cancel", "Cancelar");
    // Keeps a copy of every change reported, because hiding a prompt alters no bound variable and
    // could not be checked from the fields afterwards.
    w.observe([this](ui::Window&, const ui::Change& c) { changes.push_back(c); });
    w.open();
    while (auto ev = w.accept()) {
      if (ev->is(EventKind::Accepted, "?LQE:EMPLEADO")) {
        // What code sets is on screen at the next turn of the loop, through the picture.
        employee = rt::upper(employee);
        // Set in the turn that accepts the employee, so this amount is shown before the script
        // types its own. The later "1234.5" then replaces it, and 4550000 must not come back.
        salary = 4550000;
        w["?LQE:ESTADO:PROMPT"].hide();
      } else if (ev->is(EventKind::Accepted, "?OK")) {
        // Brings the controls' contents into the variables before the window goes, so the fields
        // are complete when the run returns.
        w.update();
        response = 1;
        w.close();
      } else if (ev->is(EventKind::Accepted, "?CANCEL")) {
        // Cancel does not close at once: it posts CloseWindow, which comes back through accept()
        // like a close asked for by the user. It does no update() first.
        response = 2;
        w.post(EventKind::CloseWindow);
      }
    }
  }
};

}  // namespace

TEST(Form, TypedChosenAndCheckedValuesReachTheVariables) {
  ui::ScriptDisplay script;
  // The steps depend on their order. "E1" and the salary can be expected only after "e1" is
  // accepted, since the loop sets both in that turn, and OK comes last because it ends the loop.
  script.window("KLLD052")
      .expect("?LQE:INDAFECTSS", "Siempre")
      .type("?LQE:EMPLEADO", "e1")
      .expect("?LQE:EMPLEADO", "E1")
      .expect("?LQE:SAL_BAS_MES", "4,550,000.00")
      .type("?LQE:SAL_BAS_MES", "1234.5")
      .expect("?LQE:SAL_BAS_MES", "1,234.50")
      .choose("?LQE:INDAFECTSS", "Nunca")
      .check("?LOC:EXACT")
      .choose("?LOC:TIPO", "Taxi")
      .expect("?LOC:TIPO", "Taxi")
      .press("?OK");
  // In place before the procedure starts, because the window opens on whatever display is current
  // at that moment.
  ui::ScopedDisplay on(script);

  Form form;
  // The procedure runs on its own thread and writes to form by reference. The join must succeed
  // before the fields are read below.
  int t = proc::start([&] { form.run(); });
  ASSERT_TRUE(proc::join(t, 10s));
  ASSERT_TRUE(script.ok()) << script.report();

  EXPECT_EQ(form.response, 1);
  EXPECT_EQ(form.employee, "E1");
  EXPECT_DOUBLE_EQ(form.salary, 1234.5);
  EXPECT_EQ(form.affects, "N");
  EXPECT_EQ(form.exact, 1);
  EXPECT_EQ(form.kind, "9");
  EXPECT_EQ(form.state, " ");  // disabled and untouched

  auto windows = script.windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].caption, "Registro Empleado a Liquidaciones Definitivas");
  EXPECT_EQ(windows[0].thread, t);
  EXPECT_TRUE(windows[0].closed);
  // The history holds each text in turn: empty at opening, "e1" as typed, "E1" after the loop's
  // upper(). The control is found here by a name in lower case.
  EXPECT_EQ(script.shown("KLLD052", "?lqe:empleado"), (std::vector<std::string>{"", "e1", "E1"}));
  // The window can also be named by part of its caption. The salary appears as typed, "1234.5",
  // before its picture turns it into "1,234.50".
  EXPECT_EQ(script.shown("Registro Empleado", "?LQE:SAL_BAS_MES"),
            (std::vector<std::string>{"0.00", "4,550,000.00", "1234.5", "1,234.50"}));

  bool hidden_seen = false;
  for (const auto& c : form.changes)
    hidden_seen |= c.control == "?LQE:ESTADO:PROMPT" && c.prop == ui::Prop::Hidden;
  EXPECT_TRUE(hidden_seen);
}

// Four keys, four entries in got. AltF12 is alerted by the window, Insert is the hot key of its
// button, Enter in the entry goes on to the default button, and Esc closes the window. The entry
// gives no Accepted of its own, since nothing was typed there.
TEST(Form, KeysReachAlertsHotKeysAndTheDefaultButton) {
  std::vector<std::string> got;
  auto procedure = [&] {
    ui::Window w("KLLD051", "Liquidación Definitiva VERSION ");
    w.alert(ui::key::AltF12);
    w.add(ControlKind::Entry, "?LQE:EMPLEADO");
    w.add(ControlKind::Button, "?INSERT", "&Insertar").set_key(ui::key::Insert);
    w.add(ControlKind::Button, "?OK", "Aceptar").set_default(true);
    w.open();
    // No branch closes the window, so the loop ends only because Esc brings CloseWindow.
    while (auto ev = w.accept()) {
      if (ev->kind == EventKind::AlertKey) got.push_back("alert " + ui::key::name(ev->key));
      if (ev->kind == EventKind::Accepted) got.push_back("accepted " + ev->control);
      if (ev->kind == EventKind::CloseWindow) got.push_back("close");
    }
  };
  ui::ScriptDisplay script;
  script.window("KLLD051")
      .key(ui::key::AltF12)
      .key(ui::key::Insert)
      .key(ui::key::Enter, "?LQE:EMPLEADO")
      .key(ui::key::Esc);
  ui::ScopedDisplay on(script);
  ASSERT_TRUE(proc::join(proc::start(procedure), 10s));
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(got, (std::vector<std::string>{"alert Alt+F12", "accepted ?INSERT", "accepted ?OK",
                                           "close"}));
}

namespace {

KLLD_RECORD_BEGIN(TLQ)
KLLD_CSTRING(EMPLEADO, 21)
KLLD_DATE(F_RETIRO)
KLLD_REAL(VALOR)
KLLD_RECORD_END(TLQ)

}  // namespace

TEST(Form, FieldsOfARecordBufferAreShownAndReadThroughTheirPictures) {
  TLQRecord buffer;
  // The arguments are month, day, year, while the picture @d6. shows the day first: (6, 30, 2024)
  // appears as "30.06.2024".
  buffer.F_RETIRO = rt::date(6, 30, 2024);
  auto procedure = [&] {
    ui::Window w("KLLD052", "Registro");
    // The fields of a record have types of their own, so bind() stands between them and the
    // control. What is typed lands in buffer itself, which must outlive the window.
    w.add(ControlKind::Entry, "?TLQ:EMPLEADO").set_picture("@s20").use(ui::bind(buffer.EMPLEADO));
    w.add(ControlKind::Entry, "?TLQ:F_RETIRO").set_picture("@d6.").use(ui::bind(buffer.F_RETIRO));
    w.add(ControlKind::Entry, "?TLQ:VALOR").set_picture("@n-15.2").use(ui::bind(buffer.VALOR));
    w.add(ControlKind::Button, "?OK", "Aceptar");
    w.open();
    while (auto ev = w.accept())
      if (ev->is(EventKind::Accepted, "?OK")) w.close();
  };
  ui::ScriptDisplay script;
  script.window("KLLD052")
      .expect("?TLQ:F_RETIRO", "30.06.2024")
      .type("?TLQ:EMPLEADO", "E123456789012345678901234")  // longer than the field
      .type("?TLQ:F_RETIRO", "31.12.2024")
      .type("?TLQ:VALOR", "-2,347.25")
      .expect("?TLQ:EMPLEADO", "E1234567890123456789")
      .press("?OK");
  ui::ScopedDisplay on(script);
  ASSERT_TRUE(proc::join(proc::start(procedure), 10s));
  ASSERT_TRUE(script.ok()) << script.report();
  // 25 characters were typed and the first 20 are kept, which is what the @s20 picture can show.
  // The date and the amount come back as values, with the separators of their pictures gone.
  EXPECT_EQ(buffer.EMPLEADO.text(), "E1234567890123456789");
  EXPECT_EQ(buffer.F_RETIRO.value(), rt::date(12, 31, 2024));
  EXPECT_DOUBLE_EQ(buffer.VALOR.value(), -2347.25);
}

TEST(Form, TheTimerTicksWhileTheUserWaits) {
  int ticks = 0;
  auto procedure = [&] {
    ui::Window w("KLQD015", "Autorizar Liquidación");
    w.set_timer(2);
    w.open();
    // The kind is tested first, so other events leave ticks alone. Comparing with == posts 1024
    // once, at the third tick. The script waits for that event before it closes the window, which
    // is what ends this loop.
    while (auto ev = w.accept())
      if (ev->kind == EventKind::Timer && ++ticks == 3) w.post_user(1024);  // the run is done
  };
  ui::ScriptDisplay script;
  script.window("KLQD015").wait_user(1024).close();
  ui::ScopedDisplay on(script);
  ASSERT_TRUE(proc::join(proc::start(procedure), 10s));
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(ticks, 3);
}

namespace {

// A display that draws on a thread of its own, as a GUI does: it answers nothing itself and
// hands the user's inputs over with ui::deliver().
class GuiLikeDisplay : public ui::Display {
 public:
  // Destroying a std::thread that is still joinable ends the program, so it is joined here. It is
  // not joinable if no window was ever opened.
  ~GuiLikeDisplay() override {
    if (gui_.joinable()) gui_.join();
  }
  // Returns at once and leaves the inputs to the new thread, so they arrive while the procedure is
  // in its own loop. Their order matters: the text must be there before OK is pressed, because
  // OK's handler collects it.
  void window_opened(ui::Window& w) override {
    gui_ = std::thread([&w] {
      ui::deliver(w, ui::Input::type("?LQE:EMPLEADO", "E7", false));  // still being edited
      ui::deliver(w, ui::Input::press("?OK"));
    });
  }
  void window_closed(ui::Window&) override {}
  // With nothing to give when asked, this display makes the loop depend on what deliver() brings
  // from the other thread.
  std::optional<ui::Input> next_input(ui::Window&) override { return std::nullopt; }
  std::chrono::milliseconds idle_timeout() const override { return 5s; }
  bool idle(ui::Window&) override { return false; }
  int message(const ui::MessageRequest& m) override { return m.default_button; }
  ui::StopChoice stop_box(const ui::StopRequest&) override { return ui::StopChoice::EndRun; }
  int popup(const ui::PopupRequest&) override { return 0; }
  bool select_file(ui::FileRequest&) override { return false; }

 private:
  std::thread gui_;
};

}  // namespace

// "E7" is delivered as unfinished typing, so it can reach employee only through the update() in
// OK's branch. Closing without it would leave the string empty.
TEST(Form, InputsDeliveredFromAnotherThreadReachTheLoop) {
  std::string employee;
  GuiLikeDisplay gui;
  ui::ScopedDisplay on(gui);
  int t = proc::start([&] {
    ui::Window w("KLLD052", "Registro");
    w.add(ControlKind::Entry, "?LQE:EMPLEADO").use(employee);
    w.add(ControlKind::Button, "?OK", "Aceptar");
    w.open();
    while (auto ev = w.accept())
      if (ev->is(EventKind::Accepted, "?OK")) {
        w.update();  // takes the text still being edited
        w.close();
      }
  });
  ASSERT_TRUE(proc::join(t, 10s));
  EXPECT_EQ(employee, "E7");
}
