/*
 * Prepares the database, settings file, session globals and fixed day that a header import runs
 * against, then runs it and collects what it logged. A test usually writes a file into the folder,
 * passes it to the web entry or runs the import on a desktop thread, and checks the log lines and
 * the stored headers. The settings, the day, the web file name and the global records are shared
 * by the whole process, so SetUp gives them known values and TearDown resets those that would
 * disturb other tests.
 */
#include "import_fixture.h"

#include <unistd.h>

#include <fstream>
#include <mutex>

#include "collective/collective.h"
#include "frame/frame.h"
#include "frame/web_mode.h"
#include "platform/rt/text.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "shared/module_globals.h"
#include "shared/run_log.h"
#include "suite/globals.h"
#include "suite/siblings/sibling_windows.h"
#include "suite/tables.h"
#include "suite/tables/run_log.h"
#include "support/run_logs.h"

namespace importtest {

// The order and widths are the file's layout and have to agree with the positions
// collective::cut_line reads. The retauto date starts at 95 and the observation at 103, so
// changing one width shifts every field after it.
std::string Line::text() const {
  return rt::left(employee, 20) + rt::left(retired, 8) + rt::left(settled, 8) +
         rt::left(motive, 2) + rt::left(last_period, 8) + rt::left(last_paid, 8) +
         rt::left(acum_period, 8) + rt::left(payment, 16) + rt::left(paid_to, 8) +
         rt::left(indafectss, 1) + rt::left(accounting, 8) + rt::left(retauto, 8) +
         rt::left(observation, 255);
}

void ImportTest::SetUp() {
  DbTest::SetUp();
  // A skip in the base SetUp returns only from that function, so it is checked again here before
  // the tables are touched.
  if (IsSkipped()) return;
  static std::once_flag once;
  // SetUp runs for each test, but the procedures are registered once per process.
  std::call_once(once, [] {
    sib::register_all();
    collective::register_import_procedures();
  });
  folder =
      std::filesystem::path(testing::TempDir()) / ("klld_import_" + std::to_string(::getpid()));
  // The folder name is the same for all tests of a process, so it is emptied to keep one test's
  // files and logs from reaching the next.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "out");
  suite::set_run_log_file((folder / "out" / "RRU.TXT").string());
  RRU.name(suite::run_log_file());
  fw::INIClass& settings = *frame::settings_manager();
  // The name is kept before Init points the shared settings manager at the test's own file;
  // TearDown needs it to go back.
  before_settings = settings.FileName();
  settings.Init((folder / "out" / "KLLD.INI").string());
  ASSERT_TRUE(settings.Update("Importacion", "Carpeta", folder.string()));
  // Today is three days after the default import_day, 17 March, so the two dates can be told apart
  // in results.
  rt::fix_today(rt::date(3, 20, 2026));
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";
  ZEF.PROCESO_WEB = "";
  GLO.USUARIO = "ANA";
  GLO.COMPANIA = "CIA1";
  GLO.F_D = 0;
  GLO.ARHC = "";
  db::Table<ZUSURecord> u;
  u.USUARIO = "ANA";
  ASSERT_TRUE(u.add());
  testsupport::grant("KLLD", "KllD:WinImpLQE", 1, 1, 1, 0);
  // E1 has a blank state and the session's company, E2 has state R, and E9 belongs to CIA2 while
  // the session is in CIA1. Of the three, only E1 gets an ESE row.
  employee("E1");
  employee("E2", "R");
  employee("E9", " ", "CIA2");
  exec("INSERT INTO SER (SERVICIO, DESCRIPCION, TIPO) VALUES ('01', 'Salud', 'R')");
  exec("INSERT INTO ESE (EMPLEADO, SERVICIO, SUCURSAL) VALUES ('E1', '01', 'AMA-NORTE')");
  exec("INSERT INTO MTR (MOT_RETIRO, MOTIVO) VALUES ('01', 'Renuncia')");
  exec("INSERT INTO FPF (FORMAPAGO, DESCRIPCION) VALUES ('EFECTIVO', 'Efectivo')");
  // These are periods 20260301 and 20260302 of payroll 01, the ones a default Line names and the
  // payroll employee() assigns.
  for (const char* p : {"01", "02"})
    exec(std::string("INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO) VALUES "
                     "('01', '01', '2026', '03', '") +
         p + "')");
}

// GoogleTest calls this even when SetUp returned early, so before_settings may still be empty
// here.
void ImportTest::TearDown() {
  if (!before_settings.empty() || frame::settings_manager())
    frame::settings_manager()->Init(before_settings);
  frame::set_web_import_file("");
  ZEF.PROCESO_WEB = "";
  rt::fix_today(0);
}

// The ending follows each line, the last one included, and no lines give an empty file. The stream
// closes on return, before the caller can use the path.
std::string ImportTest::write(const std::string& name, const std::vector<std::string>& lines,
                              const std::string& ending) {
  std::ofstream out(folder / name, std::ios::binary);
  for (const std::string& l : lines) out << l << ending;
  return (folder / name).string();
}

std::string ImportTest::write(const std::string& name, const std::vector<Line>& lines) {
  std::vector<std::string> texts;
  for (const Line& l : lines) texts.push_back(l.text());
  return write(name, texts);
}

bool ImportTest::Web::has(const std::string& part) const {
  return testsupport::has_line(log, part);
}

std::string ImportTest::Web::all() const {
  std::string s;
  for (const std::string& l : log) s += l + "\n";
  return s;
}

ImportTest::Web ImportTest::web(const std::string& request, const std::string& file) {
  // The old log is removed first, so the lines returned come from this run alone. The file name
  // has to be set before run_web and stays set until the next call or TearDown.
  const std::string log = (folder / "out" / "web.txt").string();
  std::filesystem::remove(log);
  frame::set_web_import_file(file);
  Web w;
  w.code = frame::run_web("KllD:WinImpLQE", request, log);
  w.log = testsupport::lines_of_file(log);
  ZEF.PROCESO_WEB = "";
  return w;
}

std::string ImportTest::request(rt::Date d) {
  char buf[16];
  // Zeros fill the number on the left: day 82000 gives "00082000,". The buffer has room for the
  // eight digits, the comma and the terminator.
  std::snprintf(buf, sizeof buf, "%08d,", d);
  return buf;
}

std::vector<std::string> ImportTest::desktop(ui::ScriptDisplay& script,
                                             const std::function<void()>& fn) {
  return testsupport::run_on_desktop(script, fn);
}

std::string ImportTest::tag(const std::string& file, rt::Date d) {
  return shared::log_date(d) + file;
}

std::vector<LQERecord> ImportTest::headers(const std::string& employee) {
  db::Table<LQERecord> q;
  // The code is pasted into the statement, so it must not contain a quote. An empty code selects
  // the headers of all employees.
  std::string text = "SELECT * FROM LQE";
  if (!employee.empty()) text += " WHERE LQE.EMPLEADO = '" + employee + "'";
  EXPECT_TRUE(q.sql(text + " ORDER BY LQE.CNS")) << q.driver_error();
  std::vector<LQERecord> out;
  while (q.next()) out.push_back(q);
  return out;
}

void ImportTest::employee(const std::string& code, const std::string& state,
                          const std::string& company) {
  // EMP is a shared record, so it is cleared to keep the previous employee's values out of this
  // one. A failed add ends only this function; the caller carries on with the failure recorded.
  EMP.clear();
  EMP.EMPLEADO = code;
  EMP.APELLIDO = "APELLIDO";
  EMP.NOMBRE = "NOMBRE";
  EMP.ESTADO = state;
  EMP.TIPO_NOM = "01";
  EMP.CLASE_NOM = "01";
  EMP.CLASE_EMP = "ADM";
  EMP.DPTO = "D1";
  EMP.CCOSTO = "C1";
  EMP.BANCO = "07";
  EMP.CTA_BCO = "12345";
  EMP.NROCONTRATO = "K-" + code;
  EMP.CNSHSL = 7;
  EMP.F_ANTIGUEDAD = rt::date(1, 10, 2020);
  EMP.CDGCIA = company;
  ASSERT_TRUE(EMP.add()) << EMP.driver_error();
}

int ImportTest::tagged(const std::string& employee, const std::string& tag,
                       const std::string& state, const std::string& financial) {
  // The header is stored before its line, because tie_to_header works from the current LQE record.
  // CNS is not assigned here and is read only after add(). The checks are EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  LQE.clear();
  LQE.EMPLEADO = employee;
  LQE.F_RETIRO = rt::date(2, 1, 2026);
  LQE.ESTADO = state;
  LQE.CNSFINANCIERO = financial;
  LQE.OBSERVACION = tag;
  shared::store_blank_state(LQE);
  EXPECT_TRUE(LQE.add()) << LQE.driver_error();
  db::Table<LQDRecord> t;
  shared::tie_to_header(t, LQE);
  t.CONCEPTO = "0001";
  t.VALOR = 100;
  EXPECT_TRUE(t.add()) << t.driver_error();
  return LQE.CNS;
}

}  // namespace importtest
