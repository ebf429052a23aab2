/*
 * Prepares a database for the tests of the line forms and runs one form the way a browse would.
 * SetUp fixes the day, resets the globals, registers the procedures and adds a user, rights,
 * concepts and employee E1. The helpers then add what a test needs; a header comes before its
 * lines, because a line is tied to the stored header. line_form loads both records on a new
 * thread, calls the form by name and hands back its response, while the script plays the user and
 * keeps the messages.
 */
#include "resettlement/line_form_fixture.h"

#include <chrono>

#include "classification/classification.h"
#include "frame/frame.h"
#include "platform/framework/request.h"
#include "platform/proc/registry.h"
#include "platform/proc/thread.h"
#include "platform/rt/date.h"
#include "platform/ui/message.h"
#include "resettlement/resettlement.h"
#include "shared/header_lines.h"
#include "shared/module_globals.h"
#include "suite/siblings/sibling_windows.h"
#include "suite/tables.h"
#include "support/statements.h"
#include "support/user_settings.h"
#include "variants/variants.h"

namespace linetest {

void LineFormTest::SetUp() {
  DbTest::SetUp();
  if (IsSkipped()) return;
  // rt::date takes the month first: this is 15 July 2024, and add_header's dates are 30 June and 1
  // July.
  rt::fix_today(rt::date(7, 15, 2024));
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";
  ZEF.GRUPO = "NOMINA";
  ZEF.PROCESO_WEB = "";
  GLO.USUARIO = "ANA";
  GLO.CIAUSR = "C1";
  // Globals outlive a test within the process, so the company, the structure flag and both queues
  // are cleared before anything is built from them.
  GLO.CIA_TRC = "";
  GLO.TRCINDICECIA = "";
  GLO.ACTIVAEMPRESTRUC = 0;
  GLO.QCL.free();
  GLO.QDTUP.free();
  frame::build_lqdtup();
  // line_form finds a form by its name, so the procedures must be registered before the first
  // call.
  sib::register_all();
  classification::register_procedures();
  resettlement::register_procedures();
  variants::register_procedures();

  ZUSU.clear();
  ZUSU.USUARIO = "ANA";
  ZUSU.NOMBRE = "Ana";
  ZUSU.GRUPO = "NOMINA";
  ASSERT_TRUE(ZUSU.add()) << ZUSU.driver_error();
  for (const char* p : {kAutomatic, kManual, kAgreement, "klld:FrmQTRC"})
    testsupport::grant("KLLD", p);

  // 001 and 003 share a type and 002 has the other, so a test can change the concept with or
  // without changing its type.
  for (auto [code, type] : {std::pair{"001", "1"}, std::pair{"002", "2"}, std::pair{"003", "1"}}) {
    db::Table<CPTRecord> cpt;
    cpt.CONCEPTO = code;
    cpt.DESCRIPCION = std::string("Concepto ") + code;
    cpt.TIPO = type;
    ASSERT_TRUE(cpt.add());
  }
  db::Table<SERRecord> ser;
  ser.SERVICIO = "AM";
  ser.TIPO = "R";
  ASSERT_TRUE(ser.add());
  db::Table<ESERecord> ese;
  ese.EMPLEADO = "E1";
  ese.SERVICIO = "AM";
  ese.SUCURSAL = "AMA1";
  ASSERT_TRUE(ese.add());
  db::Table<EMPRecord> e;
  e.EMPLEADO = "E1";
  e.APELLIDO = "Perez";
  e.NOMBRE = "Ana";
  e.TIPO_NOM = "01";
  e.CLASE_NOM = "01";
  e.SUCURSAL = "S1";  // bank branch
  e.DPTO = "D10";
  e.CCOSTO = "C20";
  e.SECCION = "S30";
  e.OFICIO = "OF1";
  e.SUC_CIA = "SC1";
  ASSERT_TRUE(e.add()) << e.driver_error();
}

void LineFormTest::TearDown() {
  rt::fix_today(0);
}

void LineFormTest::concept_variable(const std::string& concept_code, const std::string& variable,
                                    const std::string& value) {
  db::Table<CVRRecord> t;
  t.CONCEPTO = concept_code;
  t.VARIABLE = variable;
  t.VALOR = value;
  ASSERT_TRUE(t.add()) << t.driver_error();
}

// The tweak runs last and can override the defaults. Failures use EXPECT because ASSERT works only
// in functions that return nothing; the helpers that return void use ASSERT, which ends the helper
// but not the test calling it.
int LineFormTest::add_header(const std::function<void(LQERecord&)>& tweak) {
  db::Table<LQERecord> h;
  h.EMPLEADO = "E1";
  h.F_RETIRO = rt::date(6, 30, 2024);
  h.F_LIQ = rt::date(7, 1, 2024);
  h.ESTADO = " ";
  if (tweak) tweak(h);
  EXPECT_TRUE(h.add()) << h.driver_error();
  return h.CNS;
}

int LineFormTest::add_line(int header_cns, const std::function<void(LQDRecord&)>& tweak) {
  // Read back from the table, so the line is tied to the header as stored, with whatever the
  // test's tweak gave it.
  db::Table<LQERecord> h;
  h.CNS = header_cns;
  EXPECT_TRUE(h.get(h.LQELLAVE0));
  db::Table<LQDRecord> l;
  shared::tie_to_header(l, h);
  l.CONCEPTO = "001";
  l.VALOR = 1000;
  if (tweak) tweak(l);
  EXPECT_TRUE(l.add()) << l.driver_error();
  return l.CNS;
}

void LineFormTest::structure_index(const std::string& index, int per_company) {
  db::Table<DTRRecord> t;
  t.INDICE = index;
  t.DESCRIPCION = index;
  t.IND_CIA = per_company;
  ASSERT_TRUE(t.add()) << t.driver_error();
}

void LineFormTest::structure_value(const std::string& index, const std::string& code,
                                   const std::string& description, const std::string& company) {
  // Without a company the value goes to DTS, shared by all; with one it goes to DTX under that
  // company.
  if (company.empty()) {
    db::Table<DTSRecord> t;
    t.INDICE = index;
    t.CODIGO = code;
    t.DESCRIPCION = description;
    ASSERT_TRUE(t.add()) << t.driver_error();
    return;
  }
  db::Table<DTXRecord> t;
  t.INDICE = index;
  t.CODIGO = code;
  t.COMPANIA = company;
  t.DESCRIPCION = description;
  ASSERT_TRUE(t.add()) << t.driver_error();
}

void LineFormTest::company_index(const std::string& company, const std::string& index) {
  db::Table<TRCRecord> t;
  t.COMPANIA = company;
  t.INDICE = index;
  ASSERT_TRUE(t.add()) << t.driver_error();
}

void LineFormTest::dependency(const std::string& parent, const std::string& parent_code,
                              const std::string& child, const std::string& child_code,
                              const std::string& company) {
  db::Table<DTUPRecord> t;
  t.COMPANIA = company;
  t.INDICEPAPA = parent;
  t.CODIGOPAPA = parent_code;
  t.INDICE = child;
  t.CODIGO = child_code;
  ASSERT_TRUE(t.add()) << t.driver_error();
}

LQDRecord LineFormTest::line(int cns) {
  db::Table<LQDRecord> l;
  // A line that doesn't exist comes back as a cleared record, so a test can check a deletion by
  // its CNS of 0.
  if (!l.sql("SELECT * FROM LQD WHERE CNS = " + std::to_string(cns)) || !l.next()) l.clear();
  return l;
}

int LineFormTest::count(const std::string& table, const std::string& where) {
  return static_cast<int>(testsupport::count_rows(table, where));
}

int LineFormTest::line_form(const std::string& name, int request, int header_cns, int line_cns) {
  int response = -1;
  ui::ScopedDisplay on(script());
  // LQE and LQD are loaded on the thread that runs the form, before the call, as a browse leaves
  // them. With line_cns 0, LQD stays cleared, as an insert needs.
  const int t = proc::start([&] {
    LQE.clear();
    LQE.CNS = header_cns;
    LQE.get(LQE.LQELLAVE0);
    LQD.clear();
    if (line_cns) {
      LQD.sql("SELECT * FROM LQD WHERE CNS = " + std::to_string(line_cns));
      LQD.next();
    }
    fw::GlobalRequest = request;
    EXPECT_TRUE(proc::call(name)) << name;
    response = fw::GlobalResponse;
  });
  EXPECT_NE(t, 0);
  // The wait is limited, so a form left waiting for a step the script lacks fails the test with
  // the script's report.
  EXPECT_TRUE(proc::join(t, std::chrono::seconds(60))) << script().report();
  return response;
}

// Each message as icon|caption|text, in the order shown, so a test can compare all three parts as
// one string.
std::vector<std::string> LineFormTest::messages() const {
  std::vector<std::string> out;
  for (const auto& m : script_->messages())
    out.push_back(std::string(ui::icon_name(m.request.icon)) + "|" + m.request.caption + "|" +
                  m.request.text);
  return out;
}

}  // namespace linetest
