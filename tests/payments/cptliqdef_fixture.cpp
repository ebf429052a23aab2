/*
 * Sets up the database rows, globals and scripted display that the sheet and totals tests run
 * against, and turns captured pages into strings they can compare. SetUp() fills the user, the
 * rights and the globals; the row builders then clear a shared table object, set its fields and
 * add one row. A line reads its header back, so the header must be added first, and company()
 * keeps to that order. scope() leaves the report's choices in GLO before run_report() plays the
 * report, and the text functions at the end work on the dumps alone.
 */
#include "cptliqdef_fixture.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <sstream>

#include "classification/classification.h"
#include "frame/frame.h"
#include "platform/proc/thread.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "support/user_settings.h"

namespace sheettest {

void SheetTest::SetUp() {
  DbTest::SetUp();
  // A skip raised in the base SetUp() returns only from that function, so without this check the
  // code below would go on to add rows.
  if (IsSkipped()) return;
  static std::once_flag once;
  std::call_once(once, [] {
    frame::register_procedures();
    classification::register_procedures();
  });
  // The user and group must agree with the ZUSU row, the grants below and the rows of
  // self_service().
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "NOMINA";
  ZEF.GRUPO = "NOMINA";
  ZEF.PROCESO = "";
  ZEF.PROCESO_WEB = "";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = "CIA1";
  // These globals outlive a test, so a filter or order left by one would change what the next one
  // selects.
  GLO.FILTRO_SELF = "";
  GLO.FILTRADO = "";
  GLO.ORDEN = "";
  GLO.QCL.free();
  ZUSU.clear();
  ZUSU.USUARIO = "ANA";
  ZUSU.NOMBRE = "ANA";
  ZUSU.GRUPO = "NOMINA";
  ASSERT_TRUE(ZUSU.add()) << ZUSU.driver_error();
  for (const char* p : {"wnld:WinCptLqe", "Klld:WinCptLqe", "Klld:WinTotCptLqe", "KLLD:CptLiqDef",
                        "KLLD:CptLiqRes", "KLLD:TotCptLiqDef", "KLLD:WinCla", "Wnld:BrwCptos"})
    testsupport::grant("NOMINA", p);
}

// A failed ASSERT here leaves only this function and the caller goes on. The same holds for the
// other builders that return void.
void SheetTest::employee(const char* code, const char* apellido, const char* nombre,
                         rt::Date antiguedad) {
  EMP.clear();
  EMP.EMPLEADO = code;
  EMP.APELLIDO = apellido;
  EMP.NOMBRE = nombre;
  EMP.ESTADO = "R";
  EMP.CDGCIA = "CIA1";
  // A zero date counts as not given, so E3 in company() gets 1 January 2020.
  EMP.F_ANTIGUEDAD = antiguedad ? antiguedad : day(1, 1, 2020);
  ASSERT_TRUE(EMP.add()) << EMP.driver_error();
}

void SheetTest::concept_row(const char* code, const char* description, const char* tipo) {
  CPT.clear();
  CPT.CONCEPTO = code;
  CPT.DESCRIPCION = description;
  CPT.TIPO = tipo;
  CPT.POL_DEF = "1";
  ASSERT_TRUE(CPT.add()) << CPT.driver_error();
}

void SheetTest::branch(const char* code, const char* description) {
  SUC.clear();
  SUC.SUCURSAL = code;
  SUC.DESCRIPCION = description;
  ASSERT_TRUE(SUC.add()) << SUC.driver_error();
}

int SheetTest::header(const Header& h) {
  LQE.clear();
  LQE.EMPLEADO = h.employee;
  LQE.F_RETIRO = h.retired;
  LQE.F_LIQ = h.liq ? h.liq : h.retired;
  LQE.F_INGRESO = h.ingreso ? h.ingreso : day(1, 3, 2021);
  LQE.ESTADO = h.estado;
  LQE.INDRELIQ = h.indreliq;
  LQE.SAL_BAS_MES = h.salary;
  LQE.DIAS_P_C = h.days;
  LQE.DPTO = h.dpto;
  // EXPECT is used because ASSERT needs a void function. CNS is not set above: it is read after
  // add(), which has to fill it.
  EXPECT_TRUE(LQE.add()) << LQE.driver_error();
  return LQE.CNS;
}

void SheetTest::line(int cns, const Line& l) {
  // The header is read into a table object of its own, so the row held in LQE stays as it was.
  // Copying its employee and retirement date makes the line meet the join on EMPLEADO, F_RETIRO
  // and CNS.
  db::Table<LQERecord> h;
  h.CNS = cns;
  ASSERT_TRUE(h.get(h.LQELLAVE0));
  LQD.clear();
  LQD.CNS_LQE = cns;
  LQD.EMPLEADO = h.EMPLEADO.text();
  LQD.F_RETIRO = h.F_RETIRO.value();
  LQD.CONCEPTO = l.code;
  LQD.VALOR = l.valor;
  LQD.HORAS = l.horas;
  LQD.SAL_PRO = l.sal_pro;
  LQD.ESTADO = l.estado;
  LQD.MANUAL_ = " ";
  LQD.SUCURSALAMA = l.branch;
  LQD.DPTO = l.dpto;
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();
}

void SheetTest::contract(const char* employee, rt::Date retired, const char* branch) {
  SMR.clear();
  SMR.CODIGOEMP = employee;
  SMR.FCH_RET = retired;
  SMR.SUCURSALAMA = branch;
  ASSERT_TRUE(SMR.add()) << SMR.driver_error();
}

void SheetTest::self_service(const char* condition) {
  ZSSV.clear();
  ZSSV.USUARIO = "ANA";
  ZSSV.TABLA = "LQE";
  ZSSV.CONDICION = condition;
  ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();
}

SheetTest::Company SheetTest::company() {
  Company c;
  employee("E1", "PEREZ", "ANA", day(1, 2, 2019));
  employee("E2", "GOMEZ", "LUIS", day(1, 5, 2018));
  employee("E3", "RUIZ", "EVA");
  concept_row("0010", "Sueldo", "1");
  concept_row("0020", "Descuento", "2");
  concept_row("0030", "Prima", "1");
  branch("S1", "Centro");
  branch("S2", "Norte");
  c.first = header({.employee = "E1"});
  line(c.first, {.code = "0010", .valor = 1000, .horas = 8, .sal_pro = 900});
  line(c.first, {.code = "0020", .valor = 300});
  // State "2" marks the line in kind. Its 70 stays out of the expected earnings total of 1,021.
  line(c.first, {.code = "0030", .valor = 70, .estado = "2"});
  c.second = header({.employee = "E1", .retired = day(20), .liq = day(22), .days = 20});
  // Two equal lines show where rounding happens: each prints as 11, but the total is 1000 + 10.60
  // + 10.60 = 1,021.20, printed 1,021 and not 1,022. The export joins them into one row of 21.20.
  line(c.second, {.code = "0010", .valor = 10.60, .branch = "S2", .dpto = "D2"});
  line(c.second, {.code = "0010", .valor = 10.60, .branch = "S2", .dpto = "D2"});
  // INDRELIQ "1" is shut out by the statements, and 999 is large enough to show in a total if it
  // got in.
  line(header({.employee = "E1", .indreliq = "1"}), {.code = "0010", .valor = 999});
  c.deferred = header({.employee = "E2", .estado = "X"});
  line(c.deferred, {.code = "0010", .valor = 5});
  line(c.deferred, {.code = "0020", .valor = 50});
  line(header({.employee = "E3", .estado = "D"}), {.code = "0010", .valor = 7});
  line(header({.employee = "E9"}), {.code = "0010", .valor = 9});
  return c;
}

void SheetTest::scope(const char* state, const char* concept_range, const char* from,
                      const char* to) {
  GLO.FCH = "R";
  GLO.F_D = day(1);
  GLO.F_H = day(30);
  GLO.CODESTADO = state;
  GLO.RANGO_CPT = concept_range;
  GLO.DESDE_CPT = from;
  GLO.HASTA_CPT = to;
}

documents::testing::Capture SheetTest::run_report(const documents::ReportDefinition& d,
                                                  const documents::ReportWork& work,
                                                  const char* destination) {
  documents::testing::expect_windows(*script_);
  // The binaries of both engines run at once, in the same output folder: a name of this
  // process's own.
  static int runs = 0;
  documents::testing::OutputChoice choice;
  choice.destination = destination;
  // The counter separates the runs within one process, as the process id separates the processes.
  choice.name = "planilla" + std::to_string(getpid()) + "_" + std::to_string(++runs);
  return documents::testing::run(d, work, choice, *script_);
}

void SheetTest::run(const std::function<void()>& fn) {
  // The display is set for this scope only, so the thread has to be joined before the function
  // returns. The time limit turns a script that never ends into a failure.
  ui::ScopedDisplay on(*script_);
  const int t = proc::start(fn);
  ASSERT_NE(t, 0);
  ASSERT_TRUE(proc::join(t, std::chrono::seconds(60)));
}

std::vector<std::string> texts(const std::string& page, int from_y) {
  std::vector<std::string> out;
  std::istringstream in(page);
  for (std::string l; std::getline(in, l);) {
    if (l.empty() || l[0] != 'T') continue;
    int x = 0, y = 0;
    if (std::sscanf(l.c_str(), "T %d %d", &x, &y) != 2 || y < from_y) continue;
    const size_t q = l.find('"');
    // The closing quote must be the last character. For "E2" in quotes, four characters remain
    // from q, and taking two off leaves the text without its quotes.
    out.push_back(q == std::string::npos ? l : l.substr(q + 1, l.size() - q - 2));
  }
  return out;
}

std::string dump_from(const std::string& page, int from_y) {
  std::string out;
  std::istringstream in(page);
  for (std::string l; std::getline(in, l);) {
    int x = 0, y = 0;
    // The item letter is read but not counted, so 2 means both coordinates were found, whatever
    // the kind of item. getline() drops the line end, which is put back here.
    if (std::sscanf(l.c_str(), "%*c %d %d", &x, &y) == 2 && y >= from_y) out += l + "\n";
  }
  return out;
}

std::string joined_texts(const std::vector<std::string>& pages, int from_y) {
  std::string out;
  for (const std::string& p : pages)
    for (const std::string& t : texts(p, from_y)) out += t + "|";
  return out;
}

}  // namespace sheettest
