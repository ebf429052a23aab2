#pragma once
// What the classification tests share: a user with rights on the classification windows, the
// code tables the criterion forms look bounds up in, and a procedure run on a thread of its
// own under a script display.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "classification/classification.h"
#include "platform/proc/thread.h"
#include "platform/ui/script_display.h"
#include "shared/module_globals.h"
#include "suite/siblings/sibling_windows.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/user_settings.h"

namespace clstest {

using Values = std::initializer_list<std::pair<const char*, const char*>>;

inline void add_row(db::TableAccess& t, Values v) {
  t.buffer().clear();
  for (auto [f, x] : v) t.buffer().field(f)->set_text(x);
  ASSERT_TRUE(t.add()) << t.buffer().table() << " " << t.driver_error();
}

class ClassificationTest : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    ZEF.USUARIO = "ANA";
    ZEF.APLICACION = "KLLD";
    ZEF.PROCESO_WEB = "";
    GLO.CIAUSR = "SC1";
    GLO.COMPANIA = "SC1";
    GLO.APLAZA = "0";
    GLO.TPCLASIF = "D";
    GLO.QCL.free();
    GLO.LQLQE.free();
    GLO.FILTRADO.clear();
    GLO.ORDEN.clear();
    sib::register_all();
    classification::register_procedures();
    db::Table<ZUSURecord> u;
    u.USUARIO = "ANA";
    ASSERT_TRUE(u.add());
    for (const char* p :
         {"KLLD:WinCla", "KLLD:FrmQCL", "KLLD:WinClaLQE", "Klld:FrmQCLLQE", "Wnld:BrwCptos"})
      testsupport::grant("KLLD", p, 1, 1, 1, 0);
    add_row(FPF, {{"FORMAPAGO", "BAN"}, {"DESCRIPCION", "Banco"}});
    add_row(NOM, {{"TIPO_NOM", "01"}, {"CLASE_NOM", "M1"}, {"DESCRIPCION", "Mensual"}});
    add_row(CPR, {{"TIPO_NOM", "01"},
                  {"CLASE_NOM", "M1"},
                  {"ANO", "2024"},
                  {"MES", "06"},
                  {"PERIODO", "01"}});
    add_row(RSI, {{"REL_SINDICAL", "SIN"}});
    add_row(REL, {{"REL_LABORAL", "ORD"}});
    add_row(CTB, {{"TP_CONTR", "IND"}});
    add_row(OFI, {{"OFICIO", "OF1"}});
    add_row(EMP, {{"EMPLEADO", "E1"}, {"APELLIDO", "Rojas"}, {"NOMBRE", "Ana"}, {"CDGCIA", "SC1"}});
    add_row(SUC, {{"SUCURSAL", "AMA1"}, {"DESCRIPCION", "Norte"}});
    add_row(CCF, {{"CDG_CCF", "F1"}});
    add_row(CPT, {{"CONCEPTO", "001"}, {"DESCRIPCION", "Sueldo"}, {"POL_DEF", "SUE"}});
    add_row(MTR, {{"MOT_RETIRO", "01"}, {"MOTIVO", "Renuncia"}});
    add_row(BCO, {{"BANCO", "07"}});
    add_row(DTR, {{"INDICE", "Depto"}, {"CODIGO", "DPTO"}});
    add_row(DTR, {{"INDICE", "CCosto"}, {"CODIGO", "CCOSTO"}, {"IND_CIA", "1"}});
    add_row(DTS, {{"INDICE", "Depto"}, {"CODIGO", "D10"}, {"DESCRIPCION", "Ventas"}});
    add_row(DTS, {{"INDICE", "Depto"}, {"CODIGO", "D20"}, {"DESCRIPCION", "Compras"}});
    add_row(DTX, {{"INDICE", "CCosto"}, {"CODIGO", "C20"}, {"COMPANIA", "SC1"}});
    add_row(DTX, {{"INDICE", "CCosto"}, {"CODIGO", "C30"}, {"COMPANIA", "SC2"}});
  }

  void TearDown() override {
    GLO.QCL.free();
    GLO.LQLQE.free();
    ZEF.PROCESO_WEB = "";
  }

  // Runs fn on a thread of its own under the script, and waits for it.
  static void run(ui::ScriptDisplay& script, const std::function<void()>& fn) {
    ui::ScopedDisplay on(script);
    const int t = proc::start(fn);
    EXPECT_TRUE(proc::join(t, std::chrono::seconds(30)));
  }

  // The row of GLO:QCL with the label (1-based; 0 when none).
  static int row_of(const std::string& label) {
    const auto rows = GLO.QCL.entries();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rt::clip(rows[i].CLASIFICA) == label) return static_cast<int>(i) + 1;
    return 0;
  }

  // Chooses the criterion of GLO:QCL with the label: priority and bounds, in key order.
  static void choose(const std::string& label, int cns, const std::string& low,
                     const std::string& high) {
    ASSERT_TRUE(GLO.QCL.get(row_of(label))) << label;
    GLO.QCL.buf.CNS = GLO.QCL.buf.CNS1 = cns;
    GLO.QCL.buf.DESDE = low;
    GLO.QCL.buf.HASTA = high;
    GLO.QCL.put(suite::qcl_llave());
  }
};

}  // namespace clstest
