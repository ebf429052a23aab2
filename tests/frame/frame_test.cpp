// The window-procedure frame around a small window: access, the rights its update and select
// procedures get, per-control and per-field security, help, the security definition and the
// procedure name while it runs.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "frame/frame.h"
#include "frame_fixture.h"
#include "platform/db/scalar.h"
#include "platform/framework/request.h"

namespace {

using frametest::FrameTest;
using ui::ControlKind;

// Exercises the window frame through a small Probe whose buttons run procedure 1, which only logs
// the request that reaches it. A test writes the rights or security rows it needs, queues the
// user's steps on the script display, and then runs a Probe on its own thread. What the frame did
// is read from the Probe's log, from the controls while the window is open, or from the script's
// record of windows and messages. Rows must exist before the run, and values held by the Probe
// must be copied out before its lambda ends.
constexpr const char* kProc = "Klld:Prueba";

// A window that opens procedure 1 with each request from its buttons.
struct Probe : frame::WindowFrame {
  // With audited set, the form also takes part in the field security kept for table VLD; the other
  // tests leave it off, so only rights and control security act on the window.
  explicit Probe(bool audited = false) : WindowFrame(kProc, "PRUEBA", "Ventana de Prueba") {
    ui::Window& w = Window();
    w.add(ControlKind::Prompt, "?VLD:FMTO_LIQ:PROMPT", "Liquidación :");
    w.add(ControlKind::Entry, "?VLD:FMTO_LIQ").use(code);
    w.add(ControlKind::Prompt, "?VLD:DLL_LIQ:PROMPT", "Proceso :");
    w.add(ControlKind::Entry, "?VLD:DLL_LIQ").use(code2);
    // b + 1 steps over the leading question mark, so the button ?Insert gets the caption "Insert".
    for (const char* b : {"?Insert", "?Change", "?Delete", "?Select", "?Close"})
      w.add(ControlKind::Button, b, b + 1);
    // ?VLD:DLL_LIQ and ?Close are left out on purpose of the checks below: these five names, in
    // this order, are the rows the Alt+F12 window has to show.
    SecuredControls = {"?VLD:FMTO_LIQ", "?Insert", "?Change", "?Delete", "?Select"};
    if (audited) Audit(VLD, "VLD", {{"?VLD:FMTO_LIQ", ""}, {"?VLD:DLL_LIQ", ""}});
    SetProcedure(1, [this] {
      // Logged as it arrives, after the frame has applied the rights, so it can differ from the
      // request the button passed to Run.
      requests.push_back(fw::GlobalRequest);
      fw::GlobalResponse = fw::kRequestCompleted;
    });
  }
  fw::Level TakeAccepted() override {
    // ?Close and the entries give 0, which keeps procedure 1 from running for them.
    const int request = Is("?Insert")   ? fw::kInsertRecord
                        : Is("?Change") ? fw::kChangeRecord
                        : Is("?Delete") ? fw::kDeleteRecord
                        : Is("?Select") ? fw::kSelectRecord
                                        : 0;
    if (request) Run(1, request);
    if (Is("?Close")) Post(ui::EventKind::CloseWindow);
    // The base handler still gets the event after the Probe's own work, for the buttons as well as
    // for the entries.
    return WindowFrame::TakeAccepted();
  }
  std::string code, code2;
  std::vector<int> requests;
};

class Frame : public FrameTest {
 protected:
  // Opens the window with the request, presses the four buttons and closes it.
  std::vector<int> requests_seen(int request = 0) {
    script()
        .window("PRUEBA")
        .press("?Insert")
        .press("?Change")
        .press("?Delete")
        .press("?Select")
        .press("?Close");
    // Copied inside the lambda because the Probe and its log are gone once the thread ends; run
    // waits for that, so returning it here is sound.
    std::vector<int> seen;
    run([&] {
      fw::GlobalRequest = request;
      Probe p;
      p.Run();
      seen = p.requests;
    });
    return seen;
  }
  // The row is for NOMINA, the group the fixture gives to ANA. Clearing the record first keeps
  // values of an earlier row out of this one.
  static void control_answer(const char* control, const char* answer) {
    ZSCC.clear();
    ZSCC.APLICACION = frametest::kApp;
    ZSCC.PROCEDIMIENTO = kProc;
    ZSCC.CONTROL = control;
    ZSCC.GRUPO = "NOMINA";
    ZSCC.RESPUESTA = answer;
    ASSERT_TRUE(ZSCC.add()) << ZSCC.driver_error();
  }
  // Switches control security for the whole procedure: "1" applies the rows of control_answer, "0"
  // leaves them without effect.
  static void control_security(const char* on) {
    ZSPR.clear();
    ZSPR.APLICACION = frametest::kApp;
    ZSPR.PROCEDIMIENTO = kProc;
    ZSPR.SEGURIDAD = on;
    ASSERT_TRUE(ZSPR.add()) << ZSPR.driver_error();
  }
};

TEST_F(Frame, EachRequestNeedsItsOwnRight) {
  // A refused request reaches the procedure as 6. Select is the exception to one right per
  // request: with only adi set it still arrives as 4, and it turns into 6 only when all four
  // rights are 0.
  struct Case {
    int adi, mod, bor, ver;
    std::vector<int> seen;  // insert, change, delete, select as the procedure got them
  } cases[] = {
      {1, 1, 1, 1, {1, 2, 3, 4}},
      {0, 0, 0, 1, {6, 6, 6, 4}},  // may only view: no update, but
                                   // still picks
      {1, 0, 0, 0, {1, 6, 6, 4}},
      {0, 1, 0, 0, {6, 2, 6, 4}},
      {0, 0, 1, 0, {6, 6, 3, 4}},
      {0, 0, 0, 0, {6, 6, 6, 6}},
  };
  for (const Case& c : cases) {
    // Each case needs its own single rights row, so the previous one goes first; a new script
    // likewise drops the steps and windows already recorded.
    db::execute("DELETE FROM ZDER");
    grant(kProc, c.adi, c.mod, c.bor, c.ver);
    new_script();
    EXPECT_EQ(requests_seen(), c.seen) << c.adi << c.mod << c.bor << c.ver;
    ASSERT_TRUE(script().ok()) << script().report();
  }
}

TEST_F(Frame, TheRightsOfTheWindowsOwnCheckCount) {
  grant(kProc, 0, 0, 0, 1);
  script()
      .window("PRUEBA")
      .inspect([](ui::Window&) {  // another thread's check, after this window's own
        // These globals now say that updates are allowed, yet ?Insert must still arrive as 6: the
        // window goes by the rights found when it opened, not by the current values.
        ZEF.A_ADI = 1;
        ZEF.A_MOD = 1;
        ZEF.A_BOR = 1;
      })
      .press("?Insert")
      .press("?Close");
  std::vector<int> seen;
  run([&] {
    Probe p;
    p.Run();
    seen = p.requests;
  });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(seen, std::vector<int>{6});
}

TEST_F(Frame, RefusedAccessOpensNothingAndSaysNothing) {
  int response = 0;
  std::string after;
  run([&] {
    // Stands for the caller's name. No rights were granted, so Run has to put this name back even
    // though the window never opens; it is read while p still exists, so the destructor cannot be
    // what restores it.
    frame::error_reporter()->SetProcedureName("Klldm:TreeApp");
    fw::GlobalRequest = fw::kChangeRecord;
    Probe p;
    response = p.Run();
    after = frame::error_reporter()->GetProcedureName();
  });
  EXPECT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(script().windows().empty());
  EXPECT_TRUE(script().messages().empty());
  EXPECT_EQ(response, fw::kRequestCancelled);
  // The global still names the refused procedure, unlike the reporter's name, which goes back to
  // the caller's.
  EXPECT_EQ(ZEF.PROCESO.text(), kProc);
  EXPECT_EQ(after, "Klldm:TreeApp");  // the caller's name again
}

TEST_F(Frame, PerControlSecurityForTheUsersGroup) {
  grant(kProc);
  control_security("1");
  // The names are stored in capitals but apply to ?Insert and the others. "1D" and "1d" both
  // disable, "1" and "1X" hide, and "2X" disables the entry on a change while leaving it enabled
  // on an insert.
  control_answer("?INSERT", "1D");
  control_answer("?CHANGE", "1d");
  control_answer("?DELETE", "1");
  control_answer("?SELECT", "1X");
  control_answer("?VLD:FMTO_LIQ", "2X");

  struct Seen {
    bool hidden = false, disabled = false;
  };
  // Opens a fresh window for one request and returns the state of the five controls. It checks
  // with EXPECT because the ASSERT macros need a function that returns void.
  auto look = [&](int request) {
    std::map<std::string, Seen> seen;
    new_script();
    script()
        .window("PRUEBA")
        .inspect([&](ui::Window& w) {
          for (const char* c : {"?Insert", "?Change", "?Delete", "?Select", "?VLD:FMTO_LIQ"})
            seen[c] = {w[c].hidden(), w[c].disabled()};
        })
        .press("?Close");
    run([&] {
      fw::GlobalRequest = request;
      Probe p;
      p.Run();
    });
    EXPECT_TRUE(script().ok()) << script().report();
    return seen;
  };
  auto insert = look(fw::kInsertRecord);
  EXPECT_TRUE(insert["?Insert"].disabled && !insert["?Insert"].hidden);
  EXPECT_TRUE(insert["?Change"].disabled && !insert["?Change"].hidden);
  EXPECT_TRUE(insert["?Delete"].hidden);
  EXPECT_TRUE(insert["?Select"].hidden);
  EXPECT_FALSE(insert["?VLD:FMTO_LIQ"].disabled);  // '2' only on a change
  auto change = look(fw::kChangeRecord);
  EXPECT_TRUE(change["?VLD:FMTO_LIQ"].disabled);

  // Without per-control security for the procedure nothing changes, but Alt+F12 still gets
  // the control list.
  db::execute("DELETE FROM ZSPR");
  // The control_answer rows are still in place, so this switch alone accounts for the controls
  // being free again.
  control_security("0");
  auto off = look(fw::kChangeRecord);
  for (auto& [control, s] : off) EXPECT_FALSE(s.hidden || s.disabled) << control;
}

TEST_F(Frame, FieldSecurityOfAnAuditedForm) {
  grant(kProc);
  ZSFL.clear();
  ZSFL.TABLA = "VLD";
  ZSFL.AUDITORIA = "PARAMETROS_LIQ";
  ZSFL.SEG_CAMPOS = "1";
  ZSFL.POR_GRUPO = "1";
  ZSFL.CIERRA = "0";
  ASSERT_TRUE(ZSFL.add());
  // flags must hold five characters, one per column in the order assigned below: "00010" sets only
  // OCULTA, and "11000" sets DESHABILITA and NO_REQUERIDO.
  auto field = [](const char* use, const char* group, const char* prompt, const char* flags) {
    ZSFC.clear();
    ZSFC.TABLA = "VLD";
    ZSFC.CAMPO = use;
    ZSFC.GRUPO = group;
    ZSFC.PROMPT = prompt;
    ZSFC.DESHABILITA = std::string(1, flags[0]);
    ZSFC.NO_REQUERIDO = std::string(1, flags[1]);
    ZSFC.REQUERIDO = std::string(1, flags[2]);
    ZSFC.OCULTA = std::string(1, flags[3]);
    ZSFC.DESHABILITA_CAMBIO = std::string(1, flags[4]);
    ASSERT_TRUE(ZSFC.add()) << ZSFC.driver_error();
  };
  field("?VLD:FMTO_LIQ", "NOMINA", "Formato :", "00010");  // new prompt, hidden
  field("?VLD:DLL_LIQ", "NOMINA", "", "11000");            // disabled, required untouched
  field("?VLD:DLL_LIQ", "", "Para todos", "00010");        // another group's row: not used

  std::map<std::string, std::string> seen;
  script()
      .window("PRUEBA")
      .inspect([&](ui::Window& w) {
        seen["prompt"] = w["?VLD:FMTO_LIQ:PROMPT"].text();
        seen["fmto"] = w["?VLD:FMTO_LIQ"].hidden() ? "hidden" : "shown";
        seen["dll"] = w["?VLD:DLL_LIQ"].disabled() ? "disabled" : "enabled";
        seen["dll hidden"] = w["?VLD:DLL_LIQ"].hidden() ? "hidden" : "shown";
        seen["dll prompt"] = w["?VLD:DLL_LIQ:PROMPT"].text();
      })
      .press("?Close");
  bool required = false;
  run([&] {
    Probe p(true);
    // Set before Run so that the later check can tell that the field's row, with NO_REQUERIDO at
    // 1, did not take the mark away.
    p.Window()["?VLD:DLL_LIQ"].set_required(true);
    p.Run();
    required = p.Window()["?VLD:DLL_LIQ"].required();
  });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(seen["prompt"], "Formato :");
  EXPECT_EQ(seen["fmto"], "hidden");
  EXPECT_EQ(seen["dll"], "disabled");
  EXPECT_EQ(seen["dll hidden"], "shown");
  EXPECT_EQ(seen["dll prompt"], "Proceso :");
  EXPECT_TRUE(required);

  // Position 21 of the table's answer: the form closes at once, without a word.
  db::execute("UPDATE ZSFL SET CIERRA = '1'");
  new_script();
  // No steps follow the window because the form has to close itself; it still counts as opened,
  // with a cancelled response.
  script().window("PRUEBA");
  int response = 0;
  run([&] {
    Probe p(true);
    response = p.Run();
  });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(response, fw::kRequestCancelled);
  EXPECT_TRUE(script().messages().empty());
  ASSERT_EQ(script().windows().size(), 1u);
  EXPECT_TRUE(script().windows()[0].closed);
}

TEST_F(Frame, AltF11ShowsTheProceduresHelp) {
  grant(kProc);
  ZAYU.clear();
  ZAYU.APLICACION = frametest::kApp;
  ZAYU.MODULO = "KLLD";
  ZAYU.PROCEDIMIENTO = "Klld_Prueba";  // found by the help name, ':' as '_'
  ZAYU.TITULO = "Prueba";
  ZAYU.TEXTO = "Texto de ayuda";
  ASSERT_TRUE(ZAYU.add());
  // The script names both windows: the key opens the help over the Probe's window, and each one is
  // closed by its own ?Close.
  script().window("PRUEBA").key(ui::key::AltF11).press("?Close");
  script().window("O_TRAERTF").expect("?TEXTO", "Texto de ayuda").press("?Close");
  run([&] { Probe().Run(); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(script().windows().size(), 2u);
}

TEST_F(Frame, AltF12OpensTheSecurityDefinitionForAUserAllowedIt) {
  grant(kProc);
  // The definition window needs a right of its own besides the Probe's; the next test leaves it
  // out and gets no second window.
  grant("ZEF045");
  script()
      .window("PRUEBA")
      .key(ui::key::AltF12)
      .answer("Define Seguridad en KLLD", ui::Yes)
      .press("?Close");
  script().window("ZEF045").press("?Cancel");
  run([&] { Probe().Run(); });
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_EQ(script().messages().size(), 1u);
  const ui::MessageRequest m = script().messages()[0].request;
  EXPECT_EQ(m.text, "Define Seguridad en KLLD| para el Procedimiento :| ? Klld:Prueba");
  EXPECT_EQ(m.caption, "KLLD VERSION 5.1");
  EXPECT_EQ(m.icon, ui::Icon::Exclamation);
  EXPECT_EQ(m.buttons, ui::Yes | ui::Cancel);
  EXPECT_EQ(m.default_button, ui::Cancel);
  // Checked after ZEF045 has closed: the global must name the Probe's procedure, not the
  // definition window's.
  EXPECT_EQ(ZEF.PROCESO.text(), kProc);
  const auto rows = script().rows_shown("ZEF045", "?CONTROLES");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0][0], "?VLD:FMTO_LIQ");
}

TEST_F(Frame, AltF12DoesNothingWithoutTheRightOrOnCancel) {
  grant(kProc);
  // The first answer is Yes but ZEF045 is not granted; the second is Cancel. The question appears
  // both times, so two messages and a single window are expected.
  script()
      .window("PRUEBA")
      .key(ui::key::AltF12)
      .answer("Define Seguridad", ui::Yes)
      .key(ui::key::AltF12)
      .answer("Define Seguridad", ui::Cancel)
      .press("?Close");
  run([&] { Probe().Run(); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(script().windows().size(), 1u);
  EXPECT_EQ(script().messages().size(), 2u);
}

TEST_F(Frame, TheProcedureNameIsTheWindowsWhileItRuns) {
  grant(kProc);
  std::string inside, after;
  script()
      .window("PRUEBA")
      .inspect([&](ui::Window&) { inside = frame::error_reporter()->GetProcedureName(); })
      .press("?Close");
  run([&] {
    // Set on the same thread before the Probe exists, so that there is a caller's name to return
    // to once it has finished.
    frame::error_reporter()->SetProcedureName("Wnld:BrwLqe");
    Probe().Run();
    after = frame::error_reporter()->GetProcedureName();
  });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(inside, kProc);
  EXPECT_EQ(after, "Wnld:BrwLqe");
}

}  // namespace
