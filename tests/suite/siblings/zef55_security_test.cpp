// Rights, per-control and per-field security answers, audit entries.
#include <gtest/gtest.h>

#include "platform/db/scalar.h"
#include "suite/siblings/zef55.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "support/db_fixture.h"

namespace {

// Rows go in through the shared ZUSU and ZDER records, so each helper clears its record first and
// no field of an earlier row carries over. The helpers return void because ASSERT_TRUE needs that;
// a failed assertion leaves only the helper, not the test that called it.
class Security : public dbtest::DbTest {
 protected:
  static void user(const char* code, const char* state = "") {
    ZUSU.clear();
    ZUSU.USUARIO = code;
    ZUSU.ESTADO = state;
    ASSERT_TRUE(ZUSU.add()) << ZUSU.driver_error();
  }
  static void rights(const char* code, const char* procedure, int add, int change, int del,
                     int view) {
    ZDER.clear();
    ZDER.USUARIO = code;
    ZDER.APLICACION = "KLLD";
    ZDER.PROCEDIMIENTO = procedure;
    ZDER.A_ADI = add;
    ZDER.A_MOD = change;
    ZDER.A_BOR = del;
    ZDER.A_VERONLY = view;
    ASSERT_TRUE(ZDER.add()) << ZDER.driver_error();
  }
};

TEST_F(Security, VerifiDecidesFromTheRightsRows) {
  if (IsSkipped()) return;
  user("ADMIN");
  user("AUX");
  // BAJA also gets all four rights below, so only its state "I" can explain the refusal expected
  // for it.
  user("BAJA", "I");
  rights("ADMIN", "Wnld:BrwLqe", 1, 1, 1, 1);
  rights("AUX", "Wnld:BrwLqe", 1, 1, 0, 0);
  rights("BAJA", "Wnld:BrwLqe", 1, 1, 1, 1);
  struct Case {
    const char* user;
    const char* app;
    const char* procedure;
    bool allowed;
    int sum;
  };
  // The last three cases hold quotes that must be compared as plain text. Pasted into a SQL
  // literal, a name such as x' OR '1'='1 would make the condition true for rows it does not name,
  // and AUX would no longer get the expected sum of 0.
  const Case cases[] = {
      {"ADMIN", "KLLD", "Wnld:BrwLqe", true, 4},
      {"ADMIN", "klld", "WNLD:BRWLQE", true, 4},  // names without regard to case
      {"AUX", "KLLD", "Wnld:BrwLqe", true, 2},
      {"AUX", "KLLD", "Wnld:frmLqe", false, 0},   // no row for the procedure
      {"BAJA", "KLLD", "Wnld:BrwLqe", false, 0},  // inactive user
      {"NADIE", "KLLD", "Wnld:BrwLqe", false, 0},
      {"", "KLLD", "Wnld:BrwLqe", false, 0},
      {"AUX", "KLLD", "x' OR '1'='1", false, 0},
      {"AUX' OR '1'='1", "KLLD", "Wnld:BrwLqe", false, 0},
      {"AUX", "KLLD", "Wnld:BrwLqe' OR PROCEDIMIENTO > ' ", false, 0},
  };
  for (const Case& c : cases) {
    // The sums expected below never exceed 4, so a 7 that survives the call shows up at once, also
    // in the refused cases, where the shared fields must come back to 0.
    ZEF.A_ADI = 7;  // whatever an earlier call left
    const zef55::Rights r = O_VERIFI(c.user, c.app, c.procedure);
    EXPECT_EQ(r.allowed, c.allowed) << c.user << " " << c.procedure;
    EXPECT_EQ(r.sum(), c.sum) << c.user << " " << c.procedure;
    EXPECT_EQ(ZEF.rights_sum(), c.sum) << c.user << " " << c.procedure;
  }
  // The sum of 2 does not tell which two rights were granted, so each flag is checked by itself
  // here.
  const zef55::Rights aux = O_VERIFI("AUX", "KLLD", "Wnld:BrwLqe");
  EXPECT_EQ(aux.A_ADI, 1);
  EXPECT_EQ(aux.A_MOD, 1);
  EXPECT_EQ(aux.A_BOR, 0);
  EXPECT_EQ(ZEF.A_BOR.get(), 0);
  O_VERIFI("ADMIN", "KLLD", "Wnld:BrwLqe");  // another caller after ours
  EXPECT_EQ(aux.A_BOR, 0);                   // ours are still ours
}

// Each answer is a fixed-width string read by position, and a missing row gives blanks of the same
// width: 1 for LEERSPR, 2 for LEERSCC, 21 for LEERSFL and 25 for LEERSFC.
TEST_F(Security, AnswersHaveTheirPositions) {
  if (IsSkipped()) return;
  ZSPR.clear();
  ZSPR.APLICACION = "KLLD";
  ZSPR.PROCEDIMIENTO = "Wnld:BrwLqe";
  ZSPR.SEGURIDAD = "1";
  ASSERT_TRUE(ZSPR.add());
  ZSCC.clear();
  ZSCC.APLICACION = "KLLD";
  ZSCC.PROCEDIMIENTO = "Wnld:BrwLqe";
  ZSCC.CONTROL = "?BUTTON7";
  ZSCC.GRUPO = "CAJA";
  ZSCC.RESPUESTA = "1D";
  ASSERT_TRUE(ZSCC.add());
  // The record is not cleared, so this second row keeps the application, procedure and group of
  // the first. Its one-character answer must come back padded to two, as "1 ".
  ZSCC.CONTROL = "?DELETE";
  ZSCC.RESPUESTA = "1";
  ASSERT_TRUE(ZSCC.add());
  ZSFL.clear();
  ZSFL.TABLA = "LQE";
  ZSFL.AUDITORIA = "LIQUIDACION_DEF";
  // The three flags differ so that a swap would show: the 15-character AUDITORIA is padded to 18,
  // then 1, 2 and 0 fill positions 19 to 21.
  ZSFL.SEG_CAMPOS = "1";
  ZSFL.POR_GRUPO = "2";
  ZSFL.CIERRA = "0";
  ASSERT_TRUE(ZSFL.add());
  ZSFC.clear();
  ZSFC.TABLA = "LQE";
  ZSFC.CAMPO = "?LQE:F_RETIRO";
  ZSFC.GRUPO = "CAJA";
  ZSFC.PROMPT = "Fecha Salida Año:";  // characters, not bytes
  ZSFC.OCULTA = "1";
  ZSFC.DESHABILITA_CAMBIO = "1";
  ASSERT_TRUE(ZSFC.add());

  EXPECT_EQ(LEERSPR("KLLD", "Wnld:BrwLqe"), "1");
  EXPECT_EQ(LEERSPR("KLLD", "Wnld:frmLqe"), " ");
  EXPECT_EQ(LEERSCC("KLLD", "Wnld:BrwLqe", "?Button7", "CAJA"), "1D");
  EXPECT_EQ(LEERSCC("KLLD", "Wnld:BrwLqe", "?Delete", "CAJA"), "1 ");
  EXPECT_EQ(LEERSCC("KLLD", "Wnld:BrwLqe", "?Button7", "OTRO"), "  ");
  EXPECT_EQ(LEERSCC("KLLD", "Wnld:BrwLqe", "?Button7' OR '1'='1", "CAJA"), "  ");
  EXPECT_EQ(LEERSFL("lqe"), "LIQUIDACION_DEF   120");
  EXPECT_EQ(LEERSFL("VLD"), std::string(21, ' '));
  const std::string fc = LEERSFC("LQE", "?lqe:f_retiro", "CAJA");
  // The prompt has 17 characters but 18 bytes in UTF-8, because of the ñ. Padded by characters it
  // takes positions 1 to 20, and five flag positions follow, of which only the last two are set
  // here.
  EXPECT_EQ(rt::length(fc), 25u);
  EXPECT_EQ(rt::sub(fc, 1, 20), "Fecha Salida Año:   ");
  EXPECT_EQ(rt::sub(fc, 21, 5), "   11");
  EXPECT_EQ(LEERSFC("LQE", "?LQE:F_RETIRO", ""), std::string(25, ' '));
}

TEST_F(Security, MakelogWritesTheImagesOfAChange) {
  if (IsSkipped()) return;
  std::string before(1600, 'a');
  // A zero byte and 0xFF, which is not valid UTF-8, check that an image survives being stored as
  // text. With 1600 bytes it is also longer than the 1500 that are kept, so the last 100 must be
  // missing when it is read back.
  before[0] = '\0';
  before[1] = '\xFF';
  const std::string after = "after";
  ASSERT_TRUE(MAKELOG("LIQUIDACION_DEF", "LQE", before, 9, "ADMIN", rt::date(3, 5, 2026),
                      rt::time_of(10, 30, 0)));
  ASSERT_TRUE(MAKELOG("LIQUIDACION_DEF", "LQE", after, 2, "ADMIN", rt::date(3, 5, 2026),
                      rt::time_of(10, 30, 1)));
  // This refused call must leave no row behind, which the final next() confirms by finding nothing
  // after the first two.
  EXPECT_FALSE(MAKELOG("LIQUIDACION_DEF", "LQE", after, 5, "ADMIN", 0, 0));
  ZLOG.clear();
  ZLOG.set(ZLOG.ZLOGLLAVE);
  ASSERT_TRUE(ZLOG.next());
  EXPECT_EQ(ZLOG.ACCION.value(), 9);
  EXPECT_EQ(ZLOG.AUDITORIA.text(), "LIQUIDACION_DEF");
  EXPECT_EQ(ZLOG.USUARIO.text(), "ADMIN");
  EXPECT_EQ(ZLOG.FECHA.value(), rt::date(3, 5, 2026));
  EXPECT_EQ(zef55::audit_image_bytes(ZLOG.IMAGEN.text()), before.substr(0, 1500));
  ASSERT_TRUE(ZLOG.next());
  EXPECT_EQ(ZLOG.ACCION.value(), 2);
  EXPECT_EQ(zef55::audit_image_bytes(ZLOG.IMAGEN.text()), after);
  EXPECT_FALSE(ZLOG.next());
}

}  // namespace
