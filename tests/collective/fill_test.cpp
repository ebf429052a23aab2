// The header fill: a new header takes the row's programming and the employee's structure,
// "Sucursal AMA", contract and history numbers; a refreshed header keeps what it had filled;
// the agreement variant keeps a refreshed header's employee, dates and re-settlement mark;
// an employee gone from the master gives blank defaults and a log line.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "collective_fixture.h"
#include "shared/header_lines.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/run_logs.h"
#include "support/statements.h"

namespace collectivetest {
namespace {

using testsupport::has_line;

class Fill : public CollectiveTest {
 protected:
  void SetUp() override {
    CollectiveTest::SetUp();
    if (IsSkipped()) return;
    employee("E1", "PEREZ", "ANA");
    testsupport::exec(
        "UPDATE EMP SET SECCION = 'S7', OFICIO = 'OF3', NROCONTRATO = 'K-12', CNSHSL = 44, "
        "TP_CONTR = 'IND', SUC_CIA = 'NORTE' WHERE EMPLEADO = 'E1'");
    SER.clear();
    SER.SERVICIO = "01";
    SER.TIPO = "R";
    ASSERT_TRUE(SER.add()) << SER.driver_error();
    ESE.clear();
    ESE.EMPLEADO = "E1";
    ESE.SERVICIO = "01";
    ESE.SUCURSAL = "AMA-SUR";
    ASSERT_TRUE(ESE.add()) << ESE.driver_error();
    GLO.USUARIO = "ANA";
  }
};

TEST_F(Fill, ANewHeaderTakesTheRowAndTheEmployee) {
  ProgrammingList list;
  add(list, programmed("E1", "PEREZ ANA"));
  window().press("?TODOS");
  process(list);
  ASSERT_TRUE(script().ok()) << script().report();
  const int cns = list.entries().at(0).CNS;
  ASSERT_TRUE(read_header(cns));
  const QlqeEntry row = programmed("E1", "PEREZ ANA");
  struct Field {
    const char* name;
    std::string got, want;
  };
  const Field fields[] = {
      {"EMPLEADO", LQE.EMPLEADO.text(), "E1"},
      {"F_RETIRO", std::to_string(LQE.F_RETIRO.value()), std::to_string(row.F_RETIRO)},
      {"F_INGRESO", std::to_string(LQE.F_INGRESO.value()), std::to_string(row.F_INGRESO)},
      {"F_LIQ", std::to_string(LQE.F_LIQ.value()), std::to_string(row.F_LIQ)},
      {"MOT_RETIRO", LQE.MOT_RETIRO.text(), "02"},
      {"PER_PRO_ULP", LQE.PER_PRO_ULP.text(), "20240601"},
      {"F_ULP", std::to_string(LQE.F_ULP.value()), std::to_string(row.F_ULP)},
      {"PER_PRO_ACUM", LQE.PER_PRO_ACUM.text(), "20240602"},
      {"FORMAPAGO", LQE.FORMAPAGO.text(), "EFECTIVO"},
      {"INDAFECTSS", LQE.INDAFECTSS.text(), "S"},
      {"F_RET_ANT", std::to_string(LQE.F_RET_ANT.value()), std::to_string(row.F_RET_ANT)},
      {"FECHACTABLE", std::to_string(LQE.FECHACTABLE.value()), std::to_string(row.FECHACTABLE)},
      {"BANCO", LQE.BANCO.text(), "BANC"},  // cut to the header's four characters
      {"SUCURSAL", LQE.SUCURSAL.text(), "CENTRO"},
      {"CTA_BCO", LQE.CTA_BCO.text(), "123-456"},
      {"DPTO", LQE.DPTO.text(), "D1"},
      {"SECCION", LQE.SECCION.text(), "S7"},
      {"OFICIO", LQE.OFICIO.text(), "OF3"},
      {"TP_CONTR", LQE.TP_CONTR.text(), "IND"},
      {"SUC_CIA", LQE.SUC_CIA.text(), "NORTE"},
      {"TIPO_NOM", LQE.TIPO_NOM.text(), "01"},
      {"CLASE_EMP", LQE.CLASE_EMP.text(), "ADM"},
      {"SUCURSALAMA", LQE.SUCURSALAMA.text(), "AMA-SUR"},
      {"INDRELIQ", LQE.INDRELIQ.text(), ""},
      {"NROCONTRATO", LQE.NROCONTRATO.text(), "K-12"},
      {"USUARIO", LQE.USUARIO.text(), "ANA"},
      {"CNSHSL", std::to_string(LQE.CNSHSL.value()), "44"},
      {"ESTADO", LQE.ESTADO.text(), ""},
      {"FCH_MDF", std::to_string(LQE.FCH_MDF_DATE.value()), std::to_string(rt::today())},
  };
  for (const Field& f : fields) EXPECT_EQ(f.got, f.want) << f.name;
  EXPECT_EQ(count("LQE", "ESTADO = ' ' AND INDRELIQ = ' '"), 1);
}

// A refresh overwrites the programming and fills only the structure columns still blank; the
// agreement variant keeps the stored employee, retirement and entry dates and re-settlement
// mark, and reads that employee.
TEST_F(Fill, ARefreshKeepsWhatTheHeaderHad) {
  for (const bool agreement : {false, true}) {
    SCOPED_TRACE(agreement ? "convenio" : "programacion");
    testsupport::exec("DELETE FROM LQD");
    testsupport::exec("DELETE FROM LQE");
    new_script();
    const int h = header({.employee = "E1", .indreliq = "1"});
    testsupport::exec(
        fmt::format("UPDATE LQE SET DPTO = 'D9', SUCURSALAMA = 'AMA-OLD' WHERE CNS = {}", h));
    line(h, "E1", "0020", 5, " ", "2");  // in kind: it follows the header
    ProgrammingList list;
    QlqeEntry row = programmed("E1", "PEREZ ANA", "Existe LQE", h, true);
    row.F_RETIRO = rt::date(8, 31, 2024);
    row.MOT_RETIRO = "07";
    add(list, row);
    window(agreement).press("?MARCADOS").press("?SALIR");
    process(list, agreement);
    ASSERT_TRUE(script().ok()) << script().report();
    ASSERT_TRUE(read_header(h));
    EXPECT_EQ(LQE.MOT_RETIRO.text(), "07");
    EXPECT_EQ(LQE.DPTO.text(), "D9");
    EXPECT_EQ(LQE.SECCION.text(), "S7");
    EXPECT_EQ(LQE.SUCURSALAMA.text(), "AMA-OLD");
    EXPECT_EQ(LQE.F_RETIRO.value(), agreement ? browsetest::retired_on() : row.F_RETIRO);
    EXPECT_EQ(LQE.F_INGRESO.value(), agreement ? 0 : row.F_INGRESO);
    EXPECT_EQ(LQE.INDRELIQ.text(), agreement ? "1" : "");
    EXPECT_EQ(count("LQE"), 1);
    EXPECT_EQ(shared::held_lines(LQE), 1);
    EXPECT_EQ(count("LQD"), 1);
  }
}

// An employee gone from the master: the header with blank structure, contract and numbers,
// and a line in the log.
TEST_F(Fill, AnEmployeeGoneFromTheMaster) {
  ProgrammingList list;
  add(list, programmed("E9", "NADIE NN"));
  window().press("?TODOS");
  const auto logs = process(list);
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_TRUE(read_header(list.entries().at(0).CNS));
  EXPECT_EQ(LQE.EMPLEADO.text(), "E9");
  EXPECT_EQ(LQE.DPTO.text(), "");
  EXPECT_EQ(LQE.NROCONTRATO.text(), "");
  EXPECT_EQ(LQE.CNSHSL.value(), 0);
  EXPECT_EQ(LQE.SUCURSALAMA.text(), "");
  EXPECT_EQ(LQE.MOT_RETIRO.text(), "02");
  EXPECT_TRUE(has_line(all_lines(logs), "Empleado E9 NADIE NN No existe en Empleados"));
}

// The agreement variant: its button reads "Todos", and after a run the rows stand in name
// order whatever their observations.
TEST_F(Fill, TheAgreementVariantSortsByName) {
  employee("E2", "ALVAREZ", "LUIS");
  const int h = header({.employee = "E1"});
  ProgrammingList list;
  add(list, programmed("E1", "PEREZ ANA", "Existe LQE", h));
  add(list, programmed("E2", "ALVAREZ LUIS"));
  window(true)
      .inspect([](ui::Window& w) { EXPECT_EQ(w["?TODOS"].text(), "Todos"); })
      .press("?MARCADOS")
      .inspect([](ui::Window& w) {
        EXPECT_EQ(w["?LIST1"].cell_text(1, 3), "ALVAREZ LUIS");
        EXPECT_EQ(w["?LIST1"].cell_text(2, 3), "PEREZ ANA");
      })
      .press("?SALIR");
  process(list, true);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(list.entries().at(0).NOMBRE, "ALVAREZ LUIS");
}

}  // namespace
}  // namespace collectivetest
