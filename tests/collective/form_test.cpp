// The row form: the period lookups on the payroll of the row's own employee with the
// last-payment default, the payment-form and motive lookups, what a cancelled list leaves,
// "Cancelar", and the fields "Aceptar" asks for.
#include <gtest/gtest.h>

#include "collective_fixture.h"
#include "suite/tables.h"
#include "support/statements.h"

namespace collectivetest {
namespace {

class Form : public CollectiveTest {
 protected:
  void SetUp() override {
    CollectiveTest::SetUp();
    if (IsSkipped()) return;
    employee("E1", "PEREZ", "ANA");
    employee("E2", "GOMEZ", "LUIS");
    testsupport::exec("UPDATE EMP SET TIPO_NOM = '02', CLASE_NOM = '02' WHERE EMPLEADO = 'E2'");
    period_row("01", "20240601", rt::date(6, 15, 2024));
    period_row("01", "20240602", rt::date(6, 30, 2024));
    period_row("02", "20240603", rt::date(6, 30, 2024));
    for (const char* f : {"CHEQUE", "EFECTIVO"}) {
      FPF.clear();
      FPF.FORMAPAGO = f;
      ASSERT_TRUE(FPF.add()) << FPF.driver_error();
    }
    for (const char* m : {"02", "07"}) {
      MTR.clear();
      MTR.MOT_RETIRO = m;
      ASSERT_TRUE(MTR.add()) << MTR.driver_error();
    }
  }
  static void period_row(const char* payroll, const char* period, rt::Date end) {
    const std::string p = period;
    CPR.clear();
    CPR.TIPO_NOM = payroll;
    CPR.CLASE_NOM = payroll;
    CPR.ANO = p.substr(0, 4);
    CPR.MES = p.substr(4, 2);
    CPR.PERIODO = p.substr(6, 2);
    CPR.F_FINAL = end;
    ASSERT_TRUE(CPR.add()) << CPR.driver_error();
  }
};

TEST_F(Form, LookupsAndDefaultsOnTheRowsOwnPayroll) {
  ProgrammingList list;
  QlqeEntry e1 = programmed("E1", "PEREZ ANA");
  e1.F_ULP = 0;
  add(list, e1);
  add(list, programmed("E2", "GOMEZ LUIS", "", 0, true));
  // E2's run leaves E2, of another payroll, as the employee read last on the thread.
  window().press("?MARCADOS").pick("?LIST1", 2).press("?CAMBIAR").press("?SALIR");
  script()
      .window("KLLD062")
      .expect("?QLQE:EMPLEADO", "E1")
      .press("?LOOK:PER_PRO_ULP")  // found: no list
      .expect("?QLQE:PER_PRO_ULP", "20240601")
      .expect("?QLQE:F_ULP", "16.06.2024")
      .type("?QLQE:PER_PRO_ULP", "2024061")
      .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?QLQE:PER_PRO_ULP"); })
      .expect("?QLQE:PER_PRO_ULP", "20240601")
      .type("?QLQE:FORMAPAGO", "NOEXISTE")
      .expect("?QLQE:FORMAPAGO", "CHEQUE")
      .type("?QLQE:MOT_RETIRO", "99")
      .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?QLQE:MOT_RETIRO"); })
      .expect("?QLQE:MOT_RETIRO", "02")
      .press("?CANCEL");
  // The period's list offers E1's payroll only (two periods) and is left; the payment form's gives
  // CHEQUE; the motive's is left.
  script()
      .window("NOM:SLCCPRN")
      .inspect([](ui::Window& w) { EXPECT_EQ(w["?List"].row_count(), 2); })
      .press("?Close");
  script().window("QRLC2:BRWFPF_D").pick("?List", 1).press("?Select");
  script().window("CO3:BRWMTR").press("?Close");
  process(list);
  ASSERT_TRUE(script().ok()) << script().report();
  // "Cancelar": the row keeps what it had.
  QlqeEntry got;
  for (const QlqeEntry& e : list.entries())
    if (e.EMPLEADO == "E1") got = e;
  EXPECT_EQ(got.FORMAPAGO, "EFECTIVO");
  EXPECT_EQ(got.F_ULP, 0);
}

TEST_F(Form, AceptarPutsTheRowBack) {
  ProgrammingList list;
  QlqeEntry e1 = programmed("E1", "PEREZ ANA");
  e1.F_ULP = 0;
  add(list, e1);
  window().pick("?LIST1", 1).press("?CAMBIAR").press("?SALIR");
  script()
      .window("KLLD062")
      .press("?LOOK:PER_PRO_ULP")
      .type("?QLQE:FORMAPAGO", "NOEXISTE")
      .type("?QLQE:MOT_RETIRO", "07")
      .type("?QLQE:BANCO", "BOGOTA")
      .press("?OK");
  script().window("QRLC2:BRWFPF_D").pick("?List", 1).press("?Select");
  process(list);
  ASSERT_TRUE(script().ok()) << script().report();
  const QlqeEntry got = list.entries().at(0);
  EXPECT_EQ(got.PER_PRO_ULP, "20240601");
  EXPECT_EQ(got.F_ULP, rt::date(6, 16, 2024));
  EXPECT_EQ(got.FORMAPAGO, "CHEQUE");
  EXPECT_EQ(got.MOT_RETIRO, "07");
  EXPECT_EQ(got.BANCO, "BOGOTA");
  EXPECT_EQ(got.ESTADO, "");  // the observation and the mark are not the form's
  EXPECT_EQ(got.MARCA, 0);
}

// "Aceptar" with a required field empty asks for it and keeps the form open on it;
// "Cancelar" then leaves the row as it was.
TEST_F(Form, AceptarAsksForWhatTheProgrammingNeedsAndCancelarKeepsTheRow) {
  for (const char* field : {"?QLQE:F_LIQ", "?QLQE:MOT_RETIRO", "?QLQE:FORMAPAGO"}) {
    SCOPED_TRACE(field);
    new_script();
    ProgrammingList list;
    add(list, programmed("E1", "PEREZ ANA"));
    window().press("?CAMBIAR").press("?SALIR");
    script()
        .window("KLLD062")
        .type("?QLQE:BANCO", "OTRO")
        .type(field, "")
        .press("?OK")
        .answer("Diligencie campos ", ui::Ok)
        .inspect([field](ui::Window& w) { EXPECT_EQ(w.focus(), field); })
        .press("?CANCEL");
    process(list);
    ASSERT_TRUE(script().ok()) << script().report();
    const QlqeEntry got = list.entries().at(0);
    const QlqeEntry want = programmed("E1", "PEREZ ANA");
    EXPECT_EQ(got.BANCO, want.BANCO);
    EXPECT_EQ(got.F_LIQ, want.F_LIQ);
    EXPECT_EQ(got.MOT_RETIRO, want.MOT_RETIRO);
    EXPECT_EQ(got.FORMAPAGO, want.FORMAPAGO);
  }
}

}  // namespace
}  // namespace collectivetest
