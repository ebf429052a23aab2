// The settlement parameters form: insert into an empty table, change of the one row, the
// template lookups, and the audit images.
#include <gtest/gtest.h>

#include <vector>

#include "frame/frame.h"
#include "frame_fixture.h"
#include "platform/rt/date.h"
#include "suite/siblings/audit_log.h"
#include "shared/module_globals.h"

namespace {

using frametest::FrameTest;

// Holds one log row as its action code and its decoded image, so a test can compare the image byte
// for byte with what VLD.image() gives.
struct Audit {
  int action;
  std::string image;
};

class FrmVld : public FrameTest {
 protected:
  // Prepares what the form reads: the user's rights, the ZSFL row that ties table VLD to the audit
  // name PARAMETROS_LIQ, and three templates. FLQ01 is a Documento for FMTO_LIQ; LDF01 and LDF02
  // are Politica for DLL_LIQ, so picking entry 2 of that type gives LDF02.
  void SetUp() override {
    FrameTest::SetUp();
    // A skip raised in the base set-up ends only that function, so this one has to leave by itself
    // before it touches the tables.
    if (IsSkipped()) return;
    grant("Wnld:frmVLD");
    grant("WPOL:BRWPLT");
    ZSFL.clear();
    ZSFL.TABLA = "VLD";
    ZSFL.AUDITORIA = "PARAMETROS_LIQ";
    ZSFL.SEG_CAMPOS = "0";
    ZSFL.POR_GRUPO = "0";
    ZSFL.CIERRA = "0";
    ASSERT_TRUE(ZSFL.add());
    for (auto [code, type] : {std::pair{"FLQ01", "Documento"}, std::pair{"LDF01", "Politica"},
                              std::pair{"LDF02", "Politica"}}) {
      PLT.clear();
      PLT.CODIGO = code;
      PLT.TIPO = type;
      ASSERT_TRUE(PLT.add()) << PLT.driver_error();
    }
  }
  void TearDown() override {
    rt::fix_today(0);
    rt::fix_clock(0);
  }
  static void parameters() {
    VLD.clear();
    VLD.ID = 1;
    VLD.F_RET_INCL = "S";
    VLD.FMTO_LIQ = "FLQ01";
    VLD.DLL_LIQ = "LDF01";
    ASSERT_TRUE(VLD.add()) << VLD.driver_error();
  }
  // Reads the log in CNSLOG order, which puts the before image at index 0 and the after image at
  // index 1. Table, audit name and user are checked here for each row, so callers compare only
  // action and image.
  static std::vector<Audit> audits() {
    std::vector<Audit> out;
    EXPECT_TRUE(ZLOG.sql("SELECT * FROM ZLOG ORDER BY CNSLOG"));
    while (ZLOG.next()) {
      EXPECT_EQ(ZLOG.AUDITORIA.text(), "PARAMETROS_LIQ");
      EXPECT_EQ(ZLOG.TABLA.text(), "VLD");
      EXPECT_EQ(ZLOG.USUARIO.text(), "ANA");
      out.push_back({ZLOG.ACCION, zef55::audit_image_bytes(ZLOG.IMAGEN.text())});
    }
    return out;
  }
  // Clears the buffer and reads the first row back from the table, so the image shows what was
  // stored. The row stays in VLD, and callers read its fields afterwards.
  static std::string row_image() {
    VLD.clear();
    VLD.set();
    EXPECT_TRUE(VLD.next());
    return VLD.image();
  }
  // The script must be complete before this call, since its result is checked here. The comma
  // expression runs the form first and then yields the response it left.
  int open_form() {
    int response = 0;
    run([&] { response = (Wnld_frmVLD(), fw::GlobalResponse); });
    EXPECT_TRUE(script().ok()) << script().report();
    return response;
  }
};

TEST_F(FrmVld, EmptyTableAddsTheRowWithABlankBeforeImage) {
  // The new row's ID joins both fixed values: 20261227 followed by 4512345 gives 202612274512345.
  rt::fix_today(rt::date(12, 27, 2026));
  rt::fix_clock(4512345);
  script()
      .window("Parámetros de Liquidación Definitiva")
      .expect("?VLD:F_RET_INCL", "No")
      .press("?OK");
  EXPECT_EQ(open_form(), fw::kRequestCompleted);

  // This call has to come first: it loads the stored row into VLD, and the field checks and the
  // last image comparison below rely on it.
  EXPECT_EQ(row_image().size(), 69u);
  EXPECT_EQ(VLD.ID.value(), 202612274512345.0);  // more than 32 bits hold
  EXPECT_EQ(VLD.F_RET_INCL.text(), "N");
  EXPECT_EQ(VLD.FMTO_LIQ.text(), "");  // blank and not required: no lookup
  const auto a = audits();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].action, kAuditBefore);
  EXPECT_EQ(a[0].image, std::string(69, ' '));
  EXPECT_EQ(a[1].action, kAuditInserted);
  EXPECT_EQ(a[1].image, VLD.image());
}

TEST_F(FrmVld, ChangeThroughTheTemplateListIsAudited) {
  parameters();
  // Taken before the form opens, because the change overwrites the row and the audit must show its
  // old content.
  const std::string before = row_image();
  script()
      .window("Parámetros de Liquidación Definitiva")
      .expect("?VLD:F_RET_INCL", "Si")
      .type("?VLD:DLL_LIQ", "LDF0")  // not a template: the list opens on it
      .expect("?VLD:DLL_LIQ", "LDF02")
      .press("?OK");
  script().window("WPOL:BRWPLT").pick("?List", 2).press("?Select");
  EXPECT_EQ(open_form(), fw::kRequestCompleted);

  EXPECT_EQ(GLO.TIPOPLT.text(), "Politica");
  const std::string after = row_image();
  EXPECT_EQ(VLD.DLL_LIQ.text(), "LDF02");
  const auto a = audits();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].action, kAuditBefore);
  EXPECT_EQ(a[0].image, before);
  EXPECT_EQ(a[1].action, kAuditChanged);
  EXPECT_EQ(a[1].image, after);
}

TEST_F(FrmVld, NothingChangedOrACancelledLookupWritesNoAudit) {
  parameters();
  script().window("Parámetros de Liquidación Definitiva").press("?OK");
  EXPECT_EQ(open_form(), fw::kRequestCompleted);
  EXPECT_TRUE(audits().empty());

  // The first run has used up its plan; the second half starts with a fresh one.
  new_script();
  script()
      .window("Parámetros de Liquidación Definitiva")
      .type("?VLD:FMTO_LIQ", "XX")
      .expect("?VLD:FMTO_LIQ", "XX")  // the cancelled list leaves the typed code
      .press("?CallLookup")           // the button opens the list on the code typed
      .press("?Cancel");
  // Two plans for the same window serve its two openings in turn: the typed code XX opens the list
  // and it is closed, then the button opens it again and entry 1 is picked.
  script().window("WPOL:BRWPLT").press("?Close");
  script().window("WPOL:BRWPLT").pick("?List", 1).press("?Select");
  EXPECT_EQ(open_form(), fw::kRequestCancelled);
  EXPECT_EQ(GLO.TIPOPLT.text(), "Documento");
  EXPECT_TRUE(audits().empty());
  // Loads the row again, as the buffer may still hold what was entered in the cancelled form.
  row_image();
  EXPECT_EQ(VLD.FMTO_LIQ.text(), "FLQ01");
}

}  // namespace
