/*
 * Builds a small payroll in the database, runs the register's forms against it and reads the
 * outcome back. SetUp fixes the date and clock, logs in ANA and writes the base rows; the add,
 * change and structure helpers put a test's own rows on top. header_form and line_form load the
 * record buffers and the request inside on_thread, call the form there and hand back its response,
 * while the script display gives the user's answers. header and line then read rows through
 * buffers of their own.
 */
#include "register/register_fixture.h"

#include "classification/classification.h"
#include "frame/frame.h"
#include "platform/db/scalar.h"
#include "platform/framework/request.h"
#include "platform/proc/thread.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "suite/siblings/sibling_windows.h"

namespace regtest {

void RegisterTest::SetUp() {
  DbTest::SetUp();
  // A skip raised in the base SetUp ends only that function, so it has to be tested here before
  // any row is written.
  if (IsSkipped()) return;
  rt::fix_today(test_day());
  rt::fix_clock(rt::time_of(10, 30, 0));
  ZEF.USUARIO = "ANA";
  ZEF.APLICACION = "KLLD";
  ZEF.GRUPO = "NOMINA";
  ZEF.PROCESO_WEB = "";
  GLO.USUARIO = "ANA";
  GLO.CIAUSR = "C1";
  GLO.TRCINDICECIA = "";
  GLO.FORMATFECHA = "@D12";
  GLO.ACTIVAEMPRESTRUC = 0;
  GLO.QCL.free();
  GLO.QDTUP.free();
  frame::build_lqdtup();
  sib::register_all();
  classification::register_procedures();
  register_::register_procedures();

  ZUSU.clear();
  ZUSU.USUARIO = "ANA";
  ZUSU.NOMBRE = "Ana";
  ZUSU.GRUPO = "NOMINA";
  ASSERT_TRUE(ZUSU.add()) << ZUSU.driver_error();
  for (const char* p : {"Wnld:frmLqe", "Wnld:FrmLQD", "klld:FrmQTRC"}) grant(p);

  db::Table<NOMRecord> nom;
  nom.TIPO_NOM = "01";
  nom.CLASE_NOM = "01";
  nom.DESCRIPCION = "Quincenal";
  ASSERT_TRUE(nom.add());
  // May and June are closed with C and July is open. On the test day, 15/07/2024, the last closed
  // period is therefore 20240601 and the first open one 20240701.
  add_period("2024", "05", "01", "C", dmy(31, 5, 2024));
  add_period("2024", "06", "01", "C", dmy(30, 6, 2024));
  add_period("2024", "07", "01", "", dmy(31, 7, 2024));

  db::Table<VSYRecord> vsy;
  vsy.ID = 1;
  vsy.CPTO_PARM = "P01";
  vsy.REL_LAB_INTEGRAL = "INT";
  ASSERT_TRUE(vsy.add());

  // Code 1 is a prefix of 10 and 11 and differs from 01 only by the zero, so a lookup that
  // compares loosely would find the wrong motive.
  for (auto [code, motive, text] :
       {std::tuple{"01", "Renuncia", "Renuncia voluntaria"}, std::tuple{"1", "Uno", "Motivo uno"},
        std::tuple{"10", "Diez", "Motivo diez"}, std::tuple{"11", "Once", "Motivo once"}}) {
    db::Table<MTRRecord> mtr;
    mtr.MOT_RETIRO = code;
    mtr.MOTIVO = motive;
    mtr.DESCRIPCION = text;
    ASSERT_TRUE(mtr.add());
  }
  for (auto [code, bank] :
       {std::pair{"BAN", "S"}, std::pair{"CHE", "N"}, std::pair{"02", "N"}, std::pair{"07", "S"}}) {
    db::Table<FPFRecord> fpf;
    fpf.FORMAPAGO = code;
    fpf.IND_BANCO = bank;
    ASSERT_TRUE(fpf.add());
  }
  db::Table<OFIRecord> ofi;
  ofi.OFICIO = "OF1";
  ofi.DESCRIPCION = "Operario";
  ASSERT_TRUE(ofi.add());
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
  // E1 gets a branch for service AM and E2 gets none. A header primed from E1 takes AMA1 into
  // SUCURSALAMA.
  db::Table<ESERecord> ese;
  ese.EMPLEADO = "E1";
  ese.SERVICIO = "AM";
  ese.SUCURSAL = "AMA1";
  ASSERT_TRUE(ese.add());
  add_employee("E1");
  add_employee("E2");
}

// Runs even when SetUp left early on a skip, so it relies on nothing that SetUp did.
void RegisterTest::TearDown() {
  rt::fix_today(0);
  rt::fix_clock(0);
}

void RegisterTest::concept_variable(const std::string& concept_code, const std::string& variable,
                                    const std::string& value) {
  db::Table<CVRRecord> t;
  t.CONCEPTO = concept_code;
  t.VARIABLE = variable;
  t.VALOR = value;
  ASSERT_TRUE(t.add()) << t.driver_error();
}

// The right must exist, or the read by key fails the test. To lower a right rather than remove it,
// revoke it and then grant it again with other flags.
void RegisterTest::revoke(const std::string& procedure) {
  db::Table<ZDERRecord> t;
  t.USUARIO = "ANA";
  t.APLICACION = "KLLD";
  t.PROCEDIMIENTO = procedure;
  ASSERT_TRUE(t.get(t.ZDERLLAVE));
  ASSERT_TRUE(t.del()) << t.driver_error();
}

// The tweak runs after the defaults and before the insert, so it can override any field. Values
// built from the code are already set by then: E3 gets DOC-E3 and K-E3, and they stay so even if
// the tweak changes EMPLEADO.
void RegisterTest::add_employee(const std::string& code,
                                const std::function<void(EMPRecord&)>& tweak) {
  db::Table<EMPRecord> e;
  e.EMPLEADO = code;
  e.APELLIDO = "Perez";
  e.NOMBRE = "Ana";
  e.DOCTO_IDENT = "DOC-" + code;
  e.F_ANTIGUEDAD = dmy(1, 2, 2020);
  e.F_VCMT_CONTR = dmy(31, 7, 2024);
  e.TIPO_NOM = "01";
  e.CLASE_NOM = "01";
  e.REL_LABORAL = "ORD";
  e.FORMAPAGO = "BAN";
  e.BANCO = "07";
  e.SUCURSAL = "S1";
  e.CTA_BCO = "123-4";
  e.DPTO = "D10";
  e.CCOSTO = "C20";
  e.SECCION = "S30";
  e.OFICIO = "OF1";
  e.SUC_CIA = "SC1";
  e.NROCONTRATO = "K-" + code;
  e.CNSHSL = 7;
  if (tweak) tweak(e);
  ASSERT_TRUE(e.add()) << e.driver_error();
}

void RegisterTest::change_employee(const std::string& code,
                                   const std::function<void(EMPRecord&)>& f) {
  db::Table<EMPRecord> e;
  e.EMPLEADO = code;
  ASSERT_TRUE(e.get(e.EMPLLAVE));
  f(e);
  ASSERT_TRUE(e.put()) << e.driver_error();
}

// Uses EXPECT because ASSERT cannot leave a function that returns a value; after a failed insert
// the caller still gets a number. CNS is read after add, which is when the new header has it.
int RegisterTest::add_header(const std::function<void(LQERecord&)>& tweak) {
  db::Table<LQERecord> h;
  h.EMPLEADO = "E1";
  h.F_RETIRO = dmy(30, 6, 2024);
  h.F_LIQ = dmy(1, 7, 2024);
  h.MOT_RETIRO = "01";
  // The pending state is one space, not empty, as the state filters compare with a space.
  h.ESTADO = " ";
  h.INDAFECTSS = "S";
  if (tweak) tweak(h);
  EXPECT_TRUE(h.add()) << h.driver_error();
  return h.CNS;
}

// Reads the header back to tie the line to it, so the header must be stored first. An unknown
// number gives a cleared header and a line tied to blanks.
int RegisterTest::add_line(int header_cns, const std::function<void(LQDRecord&)>& tweak) {
  const LQERecord h = header(header_cns);
  db::Table<LQDRecord> l;
  shared::tie_to_header(l, h);
  l.CONCEPTO = "001";
  l.VALOR = 1000;
  if (tweak) tweak(l);
  EXPECT_TRUE(l.add()) << l.driver_error();
  return l.CNS;
}

void RegisterTest::add_period(const std::string& ano, const std::string& mes,
                              const std::string& prd, const std::string& estado, rt::Date end,
                              const std::string& tipo, const std::string& tipo_nom) {
  db::Table<CPRRecord> c;
  c.TIPO_NOM = tipo_nom;
  c.CLASE_NOM = "01";
  c.ANO = ano;
  c.MES = mes;
  c.PERIODO = prd;
  c.ESTADO = estado;
  c.TIPOPERIODO = tipo;
  // The start is the first day of the month of the end date, not of ano and mes: an end of
  // 31/07/2024 gives 01/07/2024. Callers must keep the three in agreement.
  c.F_INICIAL = rt::date(rt::month(end), 1, rt::year(end));
  c.F_FINAL = end;
  ASSERT_TRUE(c.add()) << c.driver_error();
}

void RegisterTest::structure_index(const std::string& index, int per_company,
                                   const std::string& description) {
  db::Table<DTRRecord> t;
  t.INDICE = index;
  t.DESCRIPCION = description.empty() ? index : description;
  t.IND_CIA = per_company;
  ASSERT_TRUE(t.add()) << t.driver_error();
}

void RegisterTest::structure_value(const std::string& index, const std::string& code,
                                   const std::string& description, const std::string& company) {
  // A value without a company goes to DTS; one with a company goes to DTX, which also stores
  // COMPANIA.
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

std::function<void(ui::Window&)> RegisterTest::deleted_meanwhile(int cns) {
  // The number is captured by value because the step runs long after this call has returned. The
  // deletion uses its own buffer, so the form's LQE keeps the record it opened.
  return [cns](ui::Window&) {
    db::Table<LQERecord> h;
    h.CNS = cns;
    ASSERT_TRUE(h.get(h.LQELLAVE0));
    ASSERT_TRUE(h.del());
  };
}

LQERecord RegisterTest::header(int cns) {
  db::Table<LQERecord> h;
  h.CNS = cns;
  // A missing row comes back as a cleared record, number included, and not as a failure, so tests
  // must compare fields.
  if (!h.get(h.LQELLAVE0)) h.clear();
  return h;
}

LQDRecord RegisterTest::line(int cns) {
  db::Table<LQDRecord> l;
  if (!l.sql("SELECT * FROM LQD WHERE CNS = " + std::to_string(cns)) || !l.next()) l.clear();
  return l;
}

void RegisterTest::on_thread(const std::function<void()>& fn) {
  // The display is put in place before the thread starts and stays until the join, so the form
  // meets the script from its first window. The script report is printed if the form is still
  // waiting after 60 seconds.
  ui::ScopedDisplay on(script);
  const int t = proc::start(fn);
  ASSERT_NE(t, 0);
  ASSERT_TRUE(proc::join(t, std::chrono::seconds(60))) << script.report();
}

int RegisterTest::header_form(int request, int cns, void (*form)()) {
  // Stays -1 if the form never returns, which tells that case from a response the form gave.
  int response = -1;
  on_thread([&] {
    // The buffers are filled on the form's own thread, as a browse would leave them. With cns 0
    // LQE stays cleared, ready for an insert.
    VSY.clear();
    VSY.set();
    VSY.next();
    LQE.clear();
    if (cns) {
      LQE.CNS = cns;
      LQE.get(LQE.LQELLAVE0);
    }
    fw::GlobalRequest = request;
    (form ? form : Wnld_frmLqe)();
    response = fw::GlobalResponse;
  });
  return response;
}

int RegisterTest::line_form(int request, int header_cns, int line_cns) {
  int response = -1;
  on_thread([&] {
    LQE.clear();
    LQE.CNS = header_cns;
    LQE.get(LQE.LQELLAVE0);
    LQD.clear();
    // Without a line number LQD stays cleared for an insert, while the header is loaded in both
    // cases because the line belongs to it.
    if (line_cns) {
      LQD.sql("SELECT * FROM LQD WHERE CNS = " + std::to_string(line_cns));
      LQD.next();
    }
    fw::GlobalRequest = request;
    Wnld_FrmLQD();
    response = fw::GlobalResponse;
  });
  return response;
}

// Messages pile up over the forms a test runs, so a test with several runs must skip those it has
// already seen. One entry reads "hand|Revise - ! FATAL|Nomina de Empleado no encontrada".
std::vector<std::string> RegisterTest::messages() const {
  std::vector<std::string> out;
  for (const auto& m : script.messages())
    out.push_back(std::string(ui::icon_name(m.request.icon)) + "|" + m.request.caption + "|" +
                  m.request.text);
  return out;
}

}  // namespace regtest
