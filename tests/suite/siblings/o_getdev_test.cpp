// O_GETDEV, the output dialog: the choices it leaves in the ZEF: globals, the printer chosen as
// the destination, what "Cancelar" leaves, and the names, copies and devices it refuses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/framework/request.h"
#include "platform/report/printer.h"
#include "platform/ui/script_display.h"
#include "platform/ui/window.h"
#include "suite/globals.h"
#include "suite/output_folder.h"
#include "suite/siblings/zef55.h"

namespace {

namespace fs = std::filesystem;

// Each test queues a person's steps at the dialog in script, lets run() open O_GETDEV against
// them, and afterwards reads the ZEF globals, fw::GlobalRequest or the printer's device. The steps
// have to be queued before run(), which fails the test when the script reports a mismatch.
// Globals, printer and output folder outlive a test, so SetUp gives them known values and TearDown
// puts the printer and the folder back.
class OutputDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place with a unique suffix, so it needs the string's own
    // writable buffer and not a literal.
    std::string pattern = (fs::temp_directory_path() / "klld-salida-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    suite::set_output_folder(folder);
    report::printer().configure_from_environment();
    // Named after the environment is read, so the lists show these two devices whatever printers
    // the machine has.
    report::printer().set_devices({"Oficina", "Contabilidad 2"});
    ZEF.PROCESO = "wnld:Lqd645r";
    ZEF.DESTINO.clear();
    // With no file name left from before, the dialog offers one made from PROCESO, its colon
    // turned into an underscore: wnld:Lqd645r gives wnld_Lqd645r.
    ZEF.TMPFILE.clear();
    ZEF.GENPRINT.clear();
    ZEF.NCOPIAS = 1;
    ZEF.SLCFONT = 0;
    ZEF.LANDSCAPE = 0;
    fw::GlobalRequest = 0;
  }
  void TearDown() override {
    report::printer().configure_from_environment();
    suite::set_output_folder({});
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void run() {
    ui::ScopedDisplay on(script);
    O_GETDEV();
    EXPECT_TRUE(script.ok()) << script.report();
  }
  std::string folder;
  ui::ScriptDisplay script;
};

TEST_F(OutputDialog, AceptarLeavesTheChoiceInTheGlobals) {
  std::vector<std::string> offered;
  script.window("O_GETDEV")
      .inspect([&](ui::Window& w) {
        for (const ui::Entry& e : w["?ZEF:DESTINO"].entries()) offered.push_back(e.text);
      })
      .expect("?ZEF:TMPFILE", "wnld_Lqd645r")  // the procedure's name, offered
      .choose("?ZEF:DESTINO", "Disco")
      .choose("?ZEF:GENPRINT", "Contabilidad 2")
      .type("?ZEF:TMPFILE", "liquidacion_enero")
      .type("?ZEF:NCOPIAS", "3")
      .check("?ZEF:LANDSCAPE")
      .check("?ZEF:SLCFONT")
      .choose("?ZEF:TYPEFACE", "Liberation Sans")
      .type("?ZEF:FONTSIZE", "10")
      .choose("?ZEF:FONTCOLOR", "Azul")
      .choose("?ZEF:FONTSTYLE", "Negrita cursiva")
      .press("?OK");
  run();
  // The configured devices come first, in the order given to set_devices, and the four fixed
  // destinations follow.
  EXPECT_EQ(offered, (std::vector<std::string>{"Oficina", "Contabilidad 2", "Disco", "Archivo",
                                               "MetaFile", "Email"}));
  EXPECT_EQ(ZEF.DESTINO.text(), "Disco");
  // A bare name goes in and a full path comes out: the output folder is put before it. The next
  // opening leaves the folder off again and shows just the name.
  EXPECT_EQ(ZEF.TMPFILE.text(), (fs::path(folder) / "liquidacion_enero").string());
  EXPECT_EQ(ZEF.GENPRINT.text(), "Contabilidad 2");
  EXPECT_EQ(ZEF.NCOPIAS.get(), 3);
  EXPECT_EQ(ZEF.LANDSCAPE.get(), 1);
  EXPECT_EQ(ZEF.SLCFONT.get(), 1);
  EXPECT_EQ(ZEF.TYPEFACE.text(), "Liberation Sans");
  EXPECT_EQ(ZEF.FONTSIZE.get(), 10);
  EXPECT_EQ(ZEF.FONTCOLOR.get(), 0xFF0000);  // blue, as 0x00BBGGRR
  EXPECT_EQ(ZEF.FONTSTYLE.get(), zef55::kFontBold + zef55::kFontItalic);
  EXPECT_EQ(ZEF.PROCESO.text(), "wnld:Lqd645r");
  EXPECT_EQ(fw::GlobalRequest, 0);
  // The next opening offers the same choice.
  script.window("O_GETDEV")
      .expect("?ZEF:DESTINO", "Disco")
      .expect("?ZEF:TMPFILE", "liquidacion_enero")
      .expect("?ZEF:NCOPIAS", "3")
      .press("?OK");
  run();
}

TEST_F(OutputDialog, APrinterChosenAsTheDestinationBecomesTheCurrentDevice) {
  script.window("O_GETDEV").choose("?ZEF:DESTINO", "Contabilidad 2").press("?OK");
  run();
  EXPECT_EQ(ZEF.DESTINO.text(), "Contabilidad 2");
  EXPECT_EQ(report::printer().device(), "Contabilidad 2");
}

TEST_F(OutputDialog, CancelarOrClosingLeavesRequestTwoAndABlankProcedure) {
  // The first pass presses Cancel and the second closes the window. Both must end alike, so the
  // globals are set anew in each pass; the first leaves PROCESO blank and the request at 2.
  for (bool close : {false, true}) {
    SCOPED_TRACE(close);
    ZEF.PROCESO = "liq630r";
    ZEF.DESTINO = "Archivo";
    ZEF.NCOPIAS = 2;
    fw::GlobalRequest = 0;
    auto& plan =
        script.window("O_GETDEV").choose("?ZEF:DESTINO", "Email").type("?ZEF:NCOPIAS", "7");
    if (close)
      plan.close();
    else
      plan.press("?Cancel");
    run();
    EXPECT_EQ(fw::GlobalRequest, 2);
    EXPECT_TRUE(ZEF.PROCESO.empty());
    EXPECT_EQ(ZEF.DESTINO.text(), "Archivo");  // nothing else changed
    EXPECT_EQ(ZEF.NCOPIAS.get(), 2);
  }
}

TEST_F(OutputDialog, BadNamesAreRefusedWithTheFocusBackOnTheName) {
  // The control-character name is written as two literals because a hex escape takes as many hex
  // digits as follow: in "\x01enero" it would swallow the e and give 0x1E.
  const struct {
    std::string name;
    const char* says;
  } bad[] = {
      {"enero/liq", "no puede llevar '/', '\\' ni '..'"},
      {"enero\\liq", "no puede llevar '/', '\\' ni '..'"},
      {"..", "no puede llevar '/', '\\' ni '..'"},
      {"liq..enero", "no puede llevar '/', '\\' ni '..'"},
      {"liq\x01"
       "enero",
       "caracteres de control"},
      {std::string(61, 'x'), "más de 60 caracteres"},
      {"   ", "Indique el nombre del archivo"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    std::string focus;
    script.window("O_GETDEV")
        .type("?ZEF:TMPFILE", b.name)
        .press("?OK")
        .answer(b.says, ui::Ok)
        .inspect([&](ui::Window& w) { focus = w.focus(); })
        .press("?Cancel");
    run();
    EXPECT_EQ(focus, "?ZEF:TMPFILE");
    EXPECT_EQ(script.messages().back().request.text.find(b.says) != std::string::npos, true)
        << script.messages().back().request.text;
  }
  // Sixty characters are a name, accented ones too.
  std::string sixty;
  // Each ñ takes two bytes in UTF-8, so this name is 120 bytes long. It passes while 61 plain
  // letters are refused: the limit counts characters, not bytes.
  for (int i = 0; i < 60; ++i) sixty += "ñ";
  script.window("O_GETDEV").type("?ZEF:TMPFILE", sixty).press("?OK");
  run();
  EXPECT_EQ(ZEF.TMPFILE.text(), (fs::path(folder) / sixty).string());
}

TEST_F(OutputDialog, CopiesOutsideOneToNinetyNineAreRefused) {
  for (const char* copies : {"0", "100"}) {
    SCOPED_TRACE(copies);
    std::string focus;
    script.window("O_GETDEV")
        .type("?ZEF:NCOPIAS", copies)
        .press("?OK")
        .answer("El número de copias debe estar entre 1 y 99", ui::Ok)
        .inspect([&](ui::Window& w) { focus = w.focus(); })
        .type("?ZEF:NCOPIAS", "99")
        .press("?OK");
    run();
    EXPECT_EQ(focus, "?ZEF:NCOPIAS");
    EXPECT_EQ(ZEF.NCOPIAS.get(), 99);
  }
}

TEST_F(OutputDialog, APrintFileDeviceNotConfiguredIsRefused) {
  // Fantasma is not one of the two devices from SetUp, so it is put straight into the global. With
  // Disco as the destination the dialog checks it on OK.
  ZEF.DESTINO = "Disco";
  ZEF.GENPRINT = "Fantasma";  // left by an earlier configuration
  std::string focus;
  script.window("O_GETDEV")
      .press("?OK")
      .answer("La impresora \"Fantasma\" no está configurada", ui::Ok)
      .inspect([&](ui::Window& w) { focus = w.focus(); })
      .choose("?ZEF:GENPRINT", "Oficina")
      .press("?OK");
  run();
  EXPECT_EQ(focus, "?ZEF:GENPRINT");
  EXPECT_EQ(ZEF.GENPRINT.text(), "Oficina");
}

}  // namespace
