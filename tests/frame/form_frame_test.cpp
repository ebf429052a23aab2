// A form declared once: the window, its secured controls, audited fields and lists come from
// the declaration, and accepted events go to the declared control (none in OK's pass).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/form_frame.h"
#include "frame_fixture.h"
#include "platform/framework/request.h"

namespace {

using frametest::FrameTest;
using ui::ControlKind;

// Checks that one list passed to Declare yields a working form: Probe's constructor declares the
// controls and registers procedure 1 as the list, and Prepare opens the form. Each test first
// queues steps on the script display, then runs a Probe on a thread of its own, where those steps
// act as the user. The Probe lives only inside that lambda, so its lists and its log are copied to
// locals there and checked after the join.
constexpr const char* kProc = "Klld:Prueba";

struct Probe : frame::FormFrame {
  Probe() : FormFrame(kProc, "PRUEBA", "Ventana de Prueba") {
    // Order matters: an entry without .parent lands on the latest tab before it, so ?Print goes to
    // ?Tab:2, while a tab goes to the sheet. An empty .parent, as on ?OK, keeps a button outside
    // both.
    Declare({
        {.kind = ControlKind::Sheet, .use = "?Sheet"},
        {.kind = ControlKind::Tab, .use = "?Tab:1", .prompt = "General"},
        {.use = "?VLD:FMTO_LIQ",
         .prompt = "Formato :",
         .picture = "@s4",
         .field = &VLD.FMTO_LIQ,
         .lookup = {1, "Nadie:Lista", &MTR, &MTR.MTRLLAVE, &MTR.MOT_RETIRO},
         .list_button = "?CallLookup",
         .accepted = [this] { return Count("despues de la lista"); }},
        {.use = "?VLD:DLL_LIQ",
         .prompt = "Proceso :",
         .field = &VLD.DLL_LIQ,
         .secured = false,
         .audited = false},
        {.kind = ControlKind::Tab, .use = "?Tab:2", .prompt = "Otros"},
        {.kind = ControlKind::Button,
         .use = "?Print",
         .prompt = "Imprimir",
         .accepted = [this] { return Count("imprimir"); }},
        {.kind = ControlKind::Button, .use = "?OK", .prompt = "Aceptar", .parent = ""},
        {.kind = ControlKind::Button, .use = "?Cancel", .prompt = "Cancelar", .parent = ""},
    });
    Audit(VLD, "VLD");
    // The list: picks motive "01".
    SetProcedure(1, [this] {
      seen.push_back("lista");
      // MOT_RETIRO is the last field named in .lookup; the form's own field is expected to end up
      // with this value.
      MTR.MOT_RETIRO = "01";
      fw::GlobalResponse = fw::kRequestCompleted;
    });
  }
  fw::Level Prepare() override {
    AddUpdateFile(VLD);
    return Open();
  }
  fw::Level Count(const char* what) {
    seen.push_back(what);
    return Shown();
  }
  std::vector<std::string> seen;
};

class Form : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it is tested here before grant
    // writes to the database.
    if (IsSkipped()) return;
    grant(kProc);
  }
};

TEST_F(Form, TheWindowSecurityAndAuditComeFromTheDeclaration) {
  std::vector<std::string> parents;
  std::string prompt, picture;
  bool ok_default = false;
  // The inspect lambda runs later, on the form's thread, and fills these locals by reference; run
  // joins that thread before they are read.
  script()
      .window("PRUEBA")
      .inspect([&](ui::Window& w) {
        for (const char* c :
             {"?Tab:1", "?VLD:FMTO_LIQ:PROMPT", "?VLD:FMTO_LIQ", "?CallLookup", "?Print", "?OK"})
          parents.push_back(w[c].parent());
        prompt = w["?VLD:FMTO_LIQ:PROMPT"].text();
        picture = w["?VLD:FMTO_LIQ"].picture();
        ok_default = w["?OK"].is_default();
      })
      .press("?Cancel");
  std::vector<std::string> secured, audited, fields;
  run([&] {
    fw::GlobalRequest = fw::kInsertRecord;
    Probe p;
    p.Run();
    secured = p.SecuredControls;
    for (const frame::ControlItem& c : p.ControlList.entries()) fields.push_back(c.NOMBRECONTROL);
    for (const frame::FieldItem& f : p.FieldList.entries()) audited.push_back(f.NOMBRECAMPO);
  });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(parents,
            (std::vector<std::string>{"?Sheet", "?Tab:1", "?Tab:1", "?Tab:1", "?Tab:2", ""}));
  EXPECT_EQ(prompt, "Formato :");
  EXPECT_EQ(picture, "@s4");
  EXPECT_TRUE(ok_default);
  // ?VLD:DLL_LIQ is absent because of .secured = false; ?CallLookup, made from .list_button, comes
  // right after its entry.
  const std::vector<std::string> in_window_order = {"?VLD:FMTO_LIQ", "?CallLookup", "?Print", "?OK",
                                                    "?Cancel"};
  EXPECT_EQ(secured, in_window_order);
  EXPECT_EQ(fields, in_window_order);
  EXPECT_EQ(audited, std::vector<std::string>{"?VLD:FMTO_LIQ"});
  EXPECT_EQ(script().windows().size(), 1u);  // Cancel closed it
}

TEST_F(Form, AcceptedEventsGoToTheDeclaredControlButNotInTheOkPass) {
  script()
      .window("PRUEBA")
      .type("?VLD:FMTO_LIQ", "ZZ")  // no such motive: the list picks one
      .expect("?VLD:FMTO_LIQ", "01")
      .press("?CallLookup")
      .press("?Print")
      .press("?OK");
  std::vector<std::string> seen;
  run([&] {
    fw::GlobalRequest = fw::kInsertRecord;
    Probe p;
    p.Run();
    seen = p.seen;
  });
  ASSERT_TRUE(script().ok()) << script().report();
  // Typing ZZ gives the first pair, ?CallLookup the second and ?Print the last entry; ?OK adds
  // nothing.
  EXPECT_EQ(seen, (std::vector<std::string>{"lista", "despues de la lista", "lista",
                                            "despues de la lista", "imprimir"}));
}

}  // namespace
