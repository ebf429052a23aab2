#pragma once
// What the computation tests share: a user with rights on the window and the driver, the
// parameter rows, a minimum salary, concepts with final-settlement policies, and helpers to
// write employees, headers and lines and to run the driver on the desktop or in web mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "classification/classification.h"
#include "computation/computation.h"
#include "frame/web_mode.h"
#include "platform/db/scalar.h"
#include "platform/proc/thread.h"
#include "platform/ui/script_display.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/sibling_windows.h"
#include "suite/tables.h"
#include "suite/tables/run_log.h"
#include "support/db_fixture.h"
#include "support/run_logs.h"
#include "support/user_settings.h"

namespace comptest {

using testsupport::has_line;
using testsupport::lines_of_file;

// A stored line, as the tests compare it.
struct Line {
  std::string concepto;
  double valor = 0;
  double sal_pro = 0;
  double dias_porc = 0;
  std::string manual;
  bool operator==(const Line&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Line& l) {
  return o << "{" << l.concepto << " " << l.valor << " " << l.sal_pro << " " << l.dias_porc << " '"
           << l.manual << "'}";
}

class ComputationTest : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("klld_computation_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    suite::set_run_log_file((dir_ / "RRU.TXT").string());
    RRU.name(suite::run_log_file());
    ZEF.USUARIO = "ANA";
    ZEF.APLICACION = "KLLD";
    ZEF.PROCESO_WEB = "";
    ZEF.CNFOPCION = "5.1";
    GLO.USUARIO = "ANA";
    GLO.COMPANIA = "CIA1";
    GLO.APLAZA = "0";
    GLO.TIPO_LIQ = "Particular";
    GLO.QCL.free();
    GLO.LQLQE.free();
    GLO.FILTRADO.clear();
    sib::register_all();
    classification::register_procedures();
    computation::register_procedures();
    db::Table<ZUSURecord> u;
    u.USUARIO = "ANA";
    ASSERT_TRUE(u.add());
    for (const char* p : {"PS031d", "OLQDEF", "KLLD:WinClaLQE", "Klld:FrmQCLLQE"}) right(p);
    parameters();
    // The library's concepts: severance (earning) and a deduction it does not compute.
    add_concept("0100", "1", "LDF01", 10);
    add_concept("0200", "2", "DSC", 90);
  }

  void TearDown() override {
    ZEF.PROCESO_WEB = "";
    GLO.QCL.free();
    GLO.LQLQE.free();
  }

  using Values = std::initializer_list<std::pair<const char*, std::string>>;

  // The parameter rows and the minimum salary of 2024, written anew.
  static void parameters() {
    for (const char* t : {"VSY", "VLD", "PCE", "PRF", "ESSO"})
      ASSERT_EQ(db::execute(std::string("DELETE FROM ") + t).code, db::kOk);
    add(VSY, {{"ID", "1"}, {"CPTO_PARM", "9999"}, {"CPTO_BAS", "9998"}});
    add(VLD, {{"ID", "1"}, {"DLL_LIQ", "LDFNW"}});
    add(PCE, {{"ID", "1"}});
    add(PRF, {{"ID", "1"}});
    add(ESSO, {{"ANO", "2024"}, {"CLASE", "SALARIOS"}, {"VALOR", "1300000"}});
  }

  static void add(db::TableAccess& t, Values v) {
    t.buffer().clear();
    for (const auto& [f, x] : v) t.buffer().field(f)->set_text(x);
    ASSERT_TRUE(t.add()) << t.buffer().table() << " " << t.driver_error();
  }

  static void right(const char* procedure) { testsupport::grant("KLLD", procedure, 1, 1, 1, 0); }

  static void add_concept(const std::string& code, const std::string& tipo, const std::string& pol,
                          int prior) {
    add(CPT, {{"CONCEPTO", code},
              {"DESCRIPCION", "Concepto " + code},
              {"TIPO", tipo},
              {"POL_DEF", pol},
              {"PRIOR_DEF", std::to_string(prior)}});
  }
  static void variable(const std::string& concepto, const std::string& name,
                       const std::string& value) {
    add(CVR, {{"CONCEPTO", concepto}, {"VARIABLE", name}, {"VALOR", value}});
  }
  static void grouping(const std::string& agr, const std::string& concepto, double pct) {
    add(CAD, {{"AGRUPACION", agr}, {"CONCEPTO", concepto}, {"Porcent", std::to_string(pct)}});
  }
  static void employee(const std::string& code, rt::Date antiguedad, double salary = 2000000) {
    db::Table<EMPRecord> e;
    e.EMPLEADO = code;
    e.APELLIDO = "Rojas";
    e.NOMBRE = "Ana " + code;
    e.F_ANTIGUEDAD = antiguedad;
    e.SALARIO = salary;
    ASSERT_TRUE(e.add()) << e.driver_error();
  }

  struct Header {
    std::string employee{};
    rt::Date retiro = rt::date(6, 30, 2024);
    std::string indreliq = " ";
    std::string convenio{};
    double tiemp_serv = 360;
    double sal_bas_mes = 0;
    std::string estado = " ";
  };
  // Adds the header and leaves it in the thread's LQE buffer; returns its number.
  static int32_t header(const Header& h) {
    LQE.clear();
    LQE.EMPLEADO = h.employee;
    LQE.F_RETIRO = h.retiro;
    LQE.F_INGRESO = rt::date(1, 1, 2023);
    LQE.INDRELIQ = h.indreliq;
    LQE.CONVENIO = h.convenio;
    LQE.TIEMP_SERV = h.tiemp_serv;
    LQE.SAL_BAS_MES = h.sal_bas_mes;
    LQE.ESTADO = h.estado;
    EXPECT_TRUE(LQE.add()) << LQE.driver_error();
    return LQE.CNS.value();
  }
  static void line(int32_t cns, const std::string& concepto, double valor,
                   const std::string& manual = "1", const std::string& estado = " ") {
    db::Table<LQERecord> h;
    h.CNS = cns;
    ASSERT_TRUE(h.get(h.LQELLAVE0));
    db::Table<LQDRecord> l;
    l.CNS_LQE = cns;
    l.EMPLEADO = h.EMPLEADO.text();
    l.F_RETIRO = h.F_RETIRO;
    l.CONCEPTO = concepto;
    l.VALOR = valor;
    l.MANUAL_ = manual;
    l.ESTADO = estado;
    ASSERT_TRUE(l.add()) << l.driver_error();
  }
  // The header's lines in concept order, then manual mark.
  static std::vector<Line> lines(int32_t cns) {
    db::Table<LQDRecord> l;
    EXPECT_TRUE(l.sql("SELECT * FROM LQD WHERE LQD.CNS_LQE = " + std::to_string(cns) +
                      " ORDER BY LQD.CONCEPTO, LQD.MANUAL_"));
    std::vector<Line> out;
    while (l.next())
      out.push_back({l.CONCEPTO.text(), l.VALOR, l.SAL_PRO, l.DIAS_PORC, l.MANUAL_.text()});
    return out;
  }
  static void load(int32_t cns) {
    LQE.clear();
    LQE.CNS = cns;
    ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
  }

  // A web request; the run log's lines and the host's answer.
  struct Web {
    int code = -1;
    std::vector<std::string> log;
  };
  Web web(const std::string& request) {
    const std::string file = (dir_ / "web.txt").string();
    std::filesystem::remove(file);
    Web w;
    w.code = frame::run_web("OLQDEF", request, file);
    w.log = lines_of_file(file);
    ZEF.PROCESO_WEB = "";
    return w;
  }
  static std::string request(const std::string& scope, const std::string& flag, int32_t cns) {
    std::string r = scope;
    r.resize(12, ' ');
    return r + flag + std::to_string(cns);
  }

  // A desktop run of fn on a thread of its own under the script; the lines of the run log
  // it showed (none when it showed none).
  std::vector<std::string> desktop(ui::ScriptDisplay& script, const std::function<void()>& fn) {
    return testsupport::run_on_desktop(script, fn);
  }
  // The desktop run of the header cns with the scope.
  std::vector<std::string> compute(ui::ScriptDisplay& script, int32_t cns, const std::string& scope,
                                   run::Result* result = nullptr) {
    return desktop(script, [&] {
      if (cns) load(cns);
      GLO.TIPO_LIQ = scope;
      const run::Result r = OLQDEF("", "", 0);
      if (result) *result = r;
    });
  }

  std::filesystem::path dir_;
};

}  // namespace comptest
