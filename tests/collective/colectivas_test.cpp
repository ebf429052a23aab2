// The collective programming windows as a user drives them: the required values and the
// warnings, the criteria ranked in the criterion form and the employees they select, the
// observations on the headers found, the contract-expiry option, the direct-contract,
// self-service and company restrictions, and the agreement variant through its processing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "collective/programming_selection.h"
#include "collective_fixture.h"
#include "platform/db/scalar.h"
#include "shared/module_globals.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace collectivetest {
namespace {

struct Criterion {
  const char* label;
  int priority;
  std::string low, high;
};

class Colectivas : public CollectiveTest {
 protected:
  void SetUp() override {
    CollectiveTest::SetUp();
    if (IsSkipped()) return;
    rt::fix_today(rt::date(6, 20, 2024));
    GLO.F_F = 0;
    GLO.F_FD = 0;
    for (const char* p : {"Klld:ColectivasLQE", "Klld:ColectivasLQECNV", "Klld:FrmQCLLQE"})
      grant(p);
    MTR.clear();
    MTR.MOT_RETIRO = "02";
    ASSERT_TRUE(MTR.add()) << MTR.driver_error();
    FPF.clear();
    FPF.FORMAPAGO = "EFECTIVO";
    ASSERT_TRUE(FPF.add()) << FPF.driver_error();
    for (const char* n : {"0101", "0102", "0201"}) {
      NOM.clear();
      NOM.TIPO_NOM = std::string(n).substr(0, 2);
      NOM.CLASE_NOM = std::string(n).substr(2, 2);
      ASSERT_TRUE(NOM.add()) << NOM.driver_error();
    }
    period_row("01", "N", rt::date(6, 15, 2024));
    period_row("02", "D", rt::date(6, 30, 2024));
    SER.clear();
    SER.SERVICIO = "AM";
    SER.TIPO = "R";
    ASSERT_TRUE(SER.add()) << SER.driver_error();
    for (const char* s : {"CENTRO", "NORTE", "SUR"}) {
      SUC.clear();
      SUC.SUCURSAL = s;
      ASSERT_TRUE(SUC.add()) << SUC.driver_error();
    }
  }
  void TearDown() override {
    rt::fix_today(0);
    CollectiveTest::TearDown();
  }

  static void period_row(const char* prd, const char* kind, rt::Date end) {
    CPR.clear();
    CPR.TIPO_NOM = "01";
    CPR.CLASE_NOM = "01";
    CPR.ANO = "2024";
    CPR.MES = "06";
    CPR.PERIODO = prd;
    CPR.TIPOPERIODO = kind;
    CPR.F_FINAL = end;
    ASSERT_TRUE(CPR.add()) << CPR.driver_error();
  }
  static void set(const char* employee, const std::string& assignments) {
    testsupport::exec("UPDATE EMP SET " + assignments + " WHERE EMPLEADO = '" + employee + "'");
  }
  static void affiliate(const char* employee, const char* branch) {
    ESE.clear();
    ESE.EMPLEADO = employee;
    ESE.SERVICIO = "AM";
    ESE.SUCURSAL = branch;
    ASSERT_TRUE(ESE.add()) << ESE.driver_error();
  }

  // The programming window's plan; its messages are answered and asserted on afterwards.
  ui::ScriptDisplay::Plan& programming(bool agreement = false) {
    script().answer("", ui::Ok, 0);
    return script().window(agreement ? "KLLD064" : "KLLD061");
  }
  // Every value the run asks for (retirement on the fixture's date).
  static ui::ScriptDisplay::Plan& required(ui::ScriptDisplay::Plan& p) {
    return p.type("?GLO:F_D", "30.06.2024")
        .type("?LOC:MOTIVO", "02")
        .type("?GLO:F_F", "05.07.2024")
        .type("?LOC:PER_PRO_ULP", "20240601")
        .type("?GLO:F_FD", "16.06.2024")
        .type("?LOC:PER_PRO_ACUM", "20240602")
        .type("?LOC:FORMAPAGO", "EFECTIVO")
        .choose("?LOC:INDAFECTSS", "Siempre");
  }
  // Ranks the criteria in the form, one after the other, tracking where each row stands in
  // the window's list as it sorts them (by priority, highest first, or lowest first for the
  // agreement variant; one priority in the catalogue's order).
  void rank(ui::ScriptDisplay::Plan& p, const std::vector<Criterion>& criteria,
            bool agreement = false) {
    std::vector<std::tuple<std::string, int, int>> rows;  // label, priority, catalogue place
    for (const auto& r : collective::criteria_catalogue(agreement ? collective::Source::Agreements
                                                                  : collective::Source::Employees))
      rows.push_back({r.label, 0, static_cast<int>(rows.size())});
    for (const Criterion& c : criteria) {
      int at = 0;
      while (std::get<0>(rows[at]) != c.label) ++at;
      p.pick("?LIST1", at + 1).press("?INDICAR");
      script()
          .window("FRMQCLLQE")
          .expect("?QCL:CLASIFICA", c.label)
          .type("?QCL:CNS", std::to_string(c.priority))
          .type("?QCL:DESDE", c.low)
          .type("?QCL:HASTA", c.high)
          .press("?Button2");
      std::get<1>(rows[at]) = c.priority;
      std::sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        if (std::get<1>(a) != std::get<1>(b))
          return agreement ? std::get<1>(a) < std::get<1>(b) : std::get<1>(a) > std::get<1>(b);
        return std::get<2>(a) < std::get<2>(b);
      });
    }
  }

  // The window run as the plans say; the list it left, and what GLO:ORDEN held while the
  // processing window was open (empty when it did not open).
  struct Outcome {
    std::vector<QlqeEntry> rows;
    std::string order;
  };
  Outcome run_programming(bool agreement = false, bool process_all = false, bool opens = true) {
    Outcome out;
    if (opens) {
      ui::ScriptDisplay::Plan& processing = window(agreement);
      processing.inspect([&out](ui::Window&) { out.order = GLO.ORDEN.text(); });
      processing.press(process_all ? "?TODOS" : "?SALIR");
    }
    run([agreement] { agreement ? Klld_ColectivasLQECNV() : Klld_ColectivasLQE(); });
    ProgrammingList list;
    collective::take_published(list);
    out.rows = list.entries();
    return out;
  }
  static std::vector<std::string> codes(const std::vector<QlqeEntry>& rows) {
    std::vector<std::string> out;
    for (const QlqeEntry& r : rows) out.push_back(r.EMPLEADO);
    return out;
  }
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const auto& m : script().messages()) out.push_back(m.request.text);
    return out;
  }
  static bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

// The window's own checks: the values it asks for, the calendar that fills the accounting
// date, the month warnings, the lookups, and a run without criteria over every active employee.
TEST_F(Colectivas, ChecksWarningsAndARunWithoutCriteria) {
  employee("E2", "GOMEZ", "LUIS");
  employee("E1", "PEREZ", "ANA");
  employee("E9", "RUIZ", "OLGA");
  set("E9", "ESTADO = 'R'");
  // A structure index of a criterion's name lends the criterion its description.
  DTR.clear();
  DTR.INDICE = "Seccion";
  DTR.CODIGO = "SEC";
  DTR.DESCRIPCION = "Seccion de planta";
  ASSERT_TRUE(DTR.add()) << DTR.driver_error();
  ui::ScriptDisplay::Plan& p = programming();
  p.inspect([](ui::Window& w) {
     const std::vector<std::string> prompts = browsetest::column_of(w, "?LIST1", 2);
     ASSERT_EQ(prompts.size(), 20u);
     EXPECT_EQ(prompts[0], "Seccion de planta");
     EXPECT_EQ(prompts[18], "Sucursal AMA");
     EXPECT_EQ(browsetest::column_of(w, "?LIST1", 5)[2], "EMP.TIPO_NOM,EMP.CLASE_NOM");
   })
      .expect("?GLO:F_D", "20.06.2024")
      .press("?CONTINUAR")
      .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?GLO:F_D"); })
      .press("?CAL:F_D")
      .expect("?GLO:F_D", "25.06.2024")
      .expect("?LOC:FECHACTABLE", "25.06.2024")
      .type("?GLO:F_D", "30.06.2024")
      .expect("?LOC:FECHACTABLE", "25.06.2024")
      .type("?LOC:MOTIVO", "99")
      .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?LOC:MOTIVO"); })
      .type("?LOC:MOTIVO", "02")
      .type("?GLO:F_F", "31.05.2024")
      .press("?LOOK:PER_PRO_ULP")
      .expect("?LOC:PER_PRO_ULP", "20240601")
      .expect("?GLO:F_FD", "16.06.2024")
      .press("?LOOK:PER_PRO_ACUM")
      .expect("?LOC:PER_PRO_ACUM", "20240602")
      .type("?LOC:PER_PRO_ACUM", "20240501")
      .press("?LOOK:PER_PRO_ACUM")
      .expect("?LOC:PER_PRO_ACUM", "20240501")
      .type("?LOC:FORMAPAGO", "EFECTIVO")
      .choose("?LOC:INDAFECTSS", "Siempre")
      .press("?CONTINUAR")
      .press("?CANCELAR");
  script().window("O_CALENDAR").press("?DIA25");
  script().window("CO3:BRWMTR").press("?Close");
  script().window("NOM:SLCCPR_NOM").pick("?List", 1).press("?Select");
  // Klld:CtrolPrd "S": the settlement periods only; the list left keeps the typed period.
  script()
      .window("NOM:SLCCPR_NOMD")
      .inspect([](ui::Window& w) { EXPECT_EQ(w["?List"].row_count(), 1); })
      .pick("?List", 1)
      .press("?Select");
  script().window("NOM:SLCCPR_NOMD").press("?Close");
  const Outcome got = run_programming();
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "Diligencie campos ",
                            "Fecha de liquidación no puede ser menor al mes actual",
                            "Periodo de Acumulacion menor al mes actual ",
                            "No Indico Clasificacion",
                        }));
  EXPECT_EQ(got.order, "EMP.EMPLEADO");
  ASSERT_EQ(codes(got.rows), (std::vector<std::string>{"E2", "E1"}));  // by name
  const QlqeEntry& r = got.rows[1];
  EXPECT_EQ(r.NOMBRE, "PEREZ ANA");
  EXPECT_EQ(r.F_RETIRO, rt::date(6, 30, 2024));
  EXPECT_EQ(r.F_LIQ, rt::date(5, 31, 2024));  // the warning only warns
  EXPECT_EQ(r.MOT_RETIRO, "02");
  EXPECT_EQ(r.PER_PRO_ULP, "20240601");
  EXPECT_EQ(r.F_ULP, rt::date(6, 16, 2024));
  EXPECT_EQ(r.PER_PRO_ACUM, "20240501");
  EXPECT_EQ(r.FORMAPAGO, "EFECTIVO");
  EXPECT_EQ(r.INDAFECTSS, "S");
  EXPECT_EQ(r.FECHACTABLE, rt::date(6, 25, 2024));
  EXPECT_EQ(r.ESTADO, "");
  EXPECT_EQ(r.CNS, 0);
  // The dates the next programming of the process opens with.
  EXPECT_EQ(GLO.F_F.get(), rt::date(5, 31, 2024));
  EXPECT_EQ(GLO.F_FD.get(), rt::date(6, 16, 2024));
}

TEST_F(Colectivas, NoEmployeeSaysSoAndOpensNothing) {
  employee("E1", "PEREZ", "ANA");
  set("E1", "PRODUCTO = 'P1'");
  ui::ScriptDisplay::Plan& p = programming();
  required(p);
  rank(p, {{"Producto", 1, "P2", "P1"}});  // a lower bound above the upper
  p.press("?CONTINUAR").expect("?GLO:F_D", "30.06.2024").press("?CANCELAR");
  run([] { Klld_ColectivasLQE(); });
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(messages(), std::vector<std::string>{"No hay Registros Para Programacion Colectiva"});
  for (const auto& w : script().windows()) EXPECT_NE(w.id, "KLLD063");
}

// Criteria and the employees they select. Payrolls: E1 01/01, E2 01/02, E3 02/01, E4 02/01.
// Products: P1, P2, P1, blank. "Sucursal AMA": NORTE, SUR, none, CENTRO.
TEST_F(Colectivas, CriteriaSelectTheirEmployees) {
  struct Case {
    std::vector<Criterion> criteria;
    std::vector<std::string> employees;  // in code order
  };
  const Case cases[] = {
      {{{"Producto", 1, "P1", "P1"}}, {"E1", "E3"}},
      {{{"Producto", 1, "", ""}}, {"E4"}},  // blank bounds: the blank column
      {{{"Nomina", 1, "0101", "0102"}}, {"E1", "E2"}},
      {{{"Nomina", 1, "0102", "0201"}}, {"E2", "E3", "E4"}},
      {{{"Sucursal AMA", 1, "NORTE", "SUR"}}, {"E1", "E2"}},
      {{{"Sucursal AMA", 1, "CENTRO", "SUR"}, {"Producto", 2, "P1", "P1"}}, {"E1"}},
      {{{"Empleado", 1, "E2", "E3"}}, {"E2", "E3"}},
      {{{"Nomina", 1, "0101", "0201"}, {"Empleado", 2, "E1", "E3"}, {"Producto", 3, "P1", "P2"}},
       {"E1", "E2", "E3"}},
  };
  employee("E1", "A", "UNO");
  employee("E2", "B", "DOS");
  employee("E3", "C", "TRES");
  employee("E4", "D", "CUATRO");
  set("E1", "PRODUCTO = 'P1'");
  set("E2", "PRODUCTO = 'P2', CLASE_NOM = '02'");
  set("E3", "PRODUCTO = 'P1', TIPO_NOM = '02'");
  set("E4", "TIPO_NOM = '02'");
  affiliate("E1", "NORTE");
  affiliate("E2", "SUR");
  affiliate("E4", "CENTRO");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.criteria.front().label + std::string(" ") + c.criteria.front().low);
    new_script();
    ui::ScriptDisplay::Plan& p = programming();
    required(p);
    rank(p, c.criteria);
    p.press("?CONTINUAR").press("?CANCELAR");
    std::vector<std::string> got = codes(run_programming().rows);
    ASSERT_TRUE(script().ok()) << script().report();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.employees);
  }
}

// The statement orders by the criteria, highest priority first, then by the employee; criteria
// of one priority in the catalogue's order, whichever was ranked first; "Empleado" keeps its
// place.
TEST_F(Colectivas, TheOrderFollowsThePriorities) {
  employee("E1", "A", "UNO");
  set("E1", "PRODUCTO = 'P1'");
  const std::pair<std::vector<Criterion>, std::string> cases[] = {
      {{{"Producto", 1, "P1", "P1"}, {"Nomina", 2, "0101", "0101"}},
       "EMP.TIPO_NOM,EMP.CLASE_NOM,EMP.PRODUCTO,EMP.EMPLEADO"},
      {{{"Producto", 1, "P1", "P1"}, {"Nomina", 1, "0101", "0101"}},
       "EMP.TIPO_NOM,EMP.CLASE_NOM,EMP.PRODUCTO,EMP.EMPLEADO"},
      {{{"Nomina", 1, "0101", "0101"}, {"Producto", 1, "P1", "P1"}},
       "EMP.TIPO_NOM,EMP.CLASE_NOM,EMP.PRODUCTO,EMP.EMPLEADO"},
      {{{"Producto", 1, "P1", "P1"}, {"Empleado", 2, "E1", "E1"}}, "EMP.EMPLEADO,EMP.PRODUCTO"},
  };
  for (const auto& [criteria, order] : cases) {
    new_script();
    ui::ScriptDisplay::Plan& p = programming();
    required(p);
    rank(p, criteria);
    p.press("?CONTINUAR").press("?CANCELAR");
    EXPECT_EQ(run_programming().order, order);
    ASSERT_TRUE(script().ok()) << script().report();
  }
}

// Bounds are literals, whatever they hold; a bound that would end the statement reaches no
// employee and changes nothing.
TEST_F(Colectivas, BoundsAreLiteralsOnly) {
  const std::pair<const char*, const char*> products[] = {
      {"E1", "A,B"}, {"E2", "50%"}, {"E3", "O'BRIEN"}, {"E4", "X;Y"}, {"E5", "A+B"}};
  for (const auto& [code, product] : products) {
    employee(code, code, "X");
    EMP.PRODUCTO = product;
    ASSERT_TRUE(EMP.put()) << EMP.driver_error();
  }
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"A,B", {"E1"}},
      {"50%", {"E2"}},
      {"O'BRIEN", {"E3"}},
      {"X;Y", {"E4"}},
      {"A+B", {"E5"}},
      {"' OR '1'='1", {}},
      {"x'; DELETE FROM EMP; --", {}},
  };
  for (const auto& [bound, employees] : cases) {
    SCOPED_TRACE(bound);
    new_script();
    ui::ScriptDisplay::Plan& p = programming();
    required(p);
    rank(p, {{"Producto", 1, bound, bound}});
    p.press("?CONTINUAR").press("?CANCELAR");
    EXPECT_EQ(codes(run_programming(false, false, !employees.empty()).rows), employees);
    ASSERT_TRUE(script().ok()) << script().report();
  }
  EXPECT_EQ(count("EMP"), 5);
}

// What the list says of each employee's header at the programmed retirement date.
TEST_F(Colectivas, ObservationsOnTheHeadersFound) {
  const rt::Date earlier = rt::date(1, 31, 2024);
  struct Row {
    const char* code;
    std::string observation;
    bool with_header;
  };
  for (const char* e : {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8"}) employee(e, e, "X");
  const int e1 = header({.employee = "E1"});
  const int e2 = header({.employee = "E2"});
  line(e2, "E2", "0010", 500);
  line(e2, "E2", "0020", 50, " ", "2");
  const int e3 = header({.employee = "E3", .estado = "1"});
  const int e4 = header({.employee = "E4", .financiero = "CTB-9"});
  header({.employee = "E5", .retired = earlier});  // an earlier header is no longer the one read
  const int e5 = header({.employee = "E5"});
  line(e5, "E5", "0020", 50, " ", "2");            // lines in kind only
  line(e5, "E5", "0010", 500, " ", " ", earlier);  // a line of another date
  header({.employee = "E6", .indreliq = "1"});     // a re-settlement is not the ordinary header
  const int e7 = header({.employee = "E7"});
  line(e7, "E7", "0010", 500);
  INC.clear();
  INC.INCAPC = "MAT";
  INC.ORIGEN = "M";
  ASSERT_TRUE(INC.add()) << INC.driver_error();
  for (const char* e : {"E7", "E8"}) {
    INE.clear();
    INE.EMPLEADO = e;
    INE.INCAPC = "MAT";
    INE.F_INICIO = rt::date(6, 1, 2024);
    INE.F_FINAL = rt::date(6, 30, 2024);
    ASSERT_TRUE(INE.add()) << INE.driver_error();
  }
  const std::map<std::string, std::pair<std::string, int>> expected = {
      {"E1", {"Existe LQE", e1}},
      {"E2", {"Existe con Liquidacion", e2}},
      {"E3", {"Existe Autorizado", e3}},
      {"E4", {"Existe Autorizado", e4}},
      {"E5", {"Existe LQE", e5}},
      {"E6", {"", 0}},
      {"E7", {"Existe con Liquidacion Incapacidad de Maternidad", e7}},
      {"E8", {" Incapacidad de Maternidad", 0}},
  };
  ui::ScriptDisplay::Plan& p = programming();
  required(p).press("?CONTINUAR").press("?CANCELAR");
  const Outcome got = run_programming();
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_EQ(got.rows.size(), expected.size());
  for (const QlqeEntry& r : got.rows) {
    SCOPED_TRACE(r.EMPLEADO);
    EXPECT_EQ(r.ESTADO, expected.at(r.EMPLEADO).first);
    EXPECT_EQ(r.CNS, expected.at(r.EMPLEADO).second);
  }
  // Headers first, the observation descending, then the name.
  EXPECT_EQ(codes(got.rows),
            (std::vector<std::string>{"E7", "E2", "E1", "E5", "E3", "E4", "E8", "E6"}));
}

// With the contract-expiry option an employee with an expiry date is programmed, and compared
// with its headers, at that date; one without keeps the window's date.
TEST_F(Colectivas, ContractExpiryOption) {
  employee("E1", "A", "UNO");
  employee("E2", "B", "DOS");
  const rt::Date expiry = rt::date(7, 15, 2024);
  testsupport::exec("UPDATE EMP SET F_VCMT_CONTR = " + kllq::date_literal(expiry) +
                    " WHERE EMPLEADO = 'E1'");
  const int at_expiry = header({.employee = "E1", .retired = expiry});
  header({.employee = "E2", .retired = expiry});
  for (bool option : {true, false}) {
    SCOPED_TRACE(option);
    new_script();
    ui::ScriptDisplay::Plan& p = programming();
    required(p);
    if (option) p.check("?LOC:RPTAFCT");
    p.press("?CONTINUAR").press("?CANCELAR");
    const Outcome got = run_programming();
    ASSERT_TRUE(script().ok()) << script().report();
    std::map<std::string, QlqeEntry> by;
    for (const QlqeEntry& r : got.rows) by[r.EMPLEADO] = r;
    EXPECT_EQ(by["E1"].F_RETIRO, option ? expiry : browsetest::retired_on());
    EXPECT_EQ(by["E1"].CNS, option ? at_expiry : 0);
    EXPECT_EQ(by["E1"].RPTAFCT, option ? 1 : 0);
    EXPECT_EQ(by["E2"].F_RETIRO, browsetest::retired_on());
    EXPECT_EQ(by["E2"].CNS, 0);
  }
}

// The employees the user may reach: the direct-contract department left out when
// Fc025:Mnj_Contrat says so (in any case), the user's
// self-service condition (written on the employee's own columns) and the company.
TEST_F(Colectivas, DirectContractSelfServiceAndCompany) {
  employee("E1", "A", "UNO");
  employee("E2", "B", "DOS");
  employee("E3", "C", "TRES", "CIA2");
  set("E2", "DPTO = 'DI'");
  set("E1", "SECCION = 'S1'");
  set("E2", "SECCION = 'S1'");
  struct Case {
    const char* switch_;
    const char* department;
    bool company;
    const char* self;
    std::vector<std::string> employees;
  };
  const Case cases[] = {
      {"N", "DI", false, "", {"E1", "E2", "E3"}},  {"s", "DI", false, "", {"E1", "E3"}},
      {"N", "DI", true, "", {"E1", "E2"}},         {"N", "DI", false, "DPTO = 'D1'", {"E1", "E3"}},
      {"S", "DI", true, "SECCION = 'S1'", {"E1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.switch_) + c.department + c.self + (c.company ? " cia" : ""));
    testsupport::variable("Fc025:Mnj_Contrat", c.switch_);
    testsupport::variable("Fc025:Cod_DP_DI", c.department);
    testsupport::variable("EmpXCia", c.company ? "1" : "0", "Numerica");
    testsupport::exec("DELETE FROM ZSSV");
    if (*c.self) {
      ZSSV.clear();
      ZSSV.USUARIO = "ANA";
      ZSSV.TABLA = "EMP";
      ZSSV.CONDICION = c.self;
      ASSERT_TRUE(ZSSV.add()) << ZSSV.driver_error();
    }
    new_script();
    ui::ScriptDisplay::Plan& p = programming();
    required(p).press("?CONTINUAR").press("?CANCELAR");
    std::vector<std::string> got = codes(run_programming().rows);
    ASSERT_TRUE(script().ok()) << script().report();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.employees);
  }
}

// The window keeps its own criteria and values: what another window leaves in GLO:QCL and
// GLO:F_D meanwhile (here a criterion whose column is SQL text) changes nothing of its run.
TEST_F(Colectivas, TheWindowKeepsItsOwnCriteria) {
  employee("E1", "A", "UNO");
  employee("E2", "B", "DOS");
  set("E1", "PRODUCTO = 'P1'");
  ui::ScriptDisplay::Plan& p = programming();
  required(p);
  rank(p, {{"Producto", 1, "P1", "P1"}});
  p.inspect([](ui::Window&) {
     GLO.QCL.free();
     GLO.QCL.buf = suite::QclEntry{};
     GLO.QCL.buf.CNS = 5;
     GLO.QCL.buf.CLASIFICA = "Empleado";
     GLO.QCL.buf.CAMPO = "EMP.EMPLEADO) OR (1=1";
     GLO.QCL.add();
     GLO.F_D = rt::date(1, 1, 2020);
   })
      .press("?CONTINUAR")
      .press("?CANCELAR");
  const Outcome got = run_programming();
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_EQ(codes(got.rows), std::vector<std::string>{"E1"});
  EXPECT_EQ(got.rows[0].F_RETIRO, browsetest::retired_on());
  // The mirror is the window's list, as the run used it.
  bool product = false;
  for (const suite::QclEntry& e : GLO.QCL.entries())
    product = product || (rt::clip(e.CLASIFICA) == "Producto" && e.CNS == 1);
  EXPECT_TRUE(product);
}

// The agreement variant: its catalogue over EMPV, the unchosen criteria first, no month
// warnings, the active agreement rows of active employees, and the processing window that
// stores each row's agreement in the header it adds.
TEST_F(Colectivas, AgreementVariantSelectsAgreementRowsAndProcessesThem) {
  employee("E1", "A", "UNO");
  employee("E2", "B", "DOS");
  employee("E3", "C", "TRES");
  set("E3", "ESTADO = 'R'");
  const std::tuple<const char*, const char*, const char*, const char*> rows[] = {
      {"E1", "CNV1", " ", "D1"},
      {"E1", "CNV2", "R", "D1"},
      {"E2", "CNV1", " ", "D2"},
      {"E3", "CNV1", " ", "D1"}};
  for (const auto& [e, cnv, estado, dpto] : rows) {
    EMPV.clear();
    EMPV.EMPLEADO = e;
    EMPV.CONVENIO = cnv;
    EMPV.ESTADO = estado;
    EMPV.DPTO = dpto;
    ASSERT_TRUE(EMPV.add()) << EMPV.driver_error();
  }
  ui::ScriptDisplay::Plan& p = programming(true);
  p.inspect([](ui::Window& w) { ASSERT_EQ(w["?LIST1"].row_count(), 17); });
  required(p).type("?GLO:F_F", "01.01.2024");
  rank(p, {{"Departamento", 2, "D1", "D1"}, {"Seccion", 1, "", ""}}, true);
  p.inspect([](ui::Window& w) {
     const std::vector<std::string> labels = browsetest::column_of(w, "?LIST1", 6);
     EXPECT_EQ(labels.at(15), "Seccion");
     EXPECT_EQ(labels.at(16), "Departamento");
     EXPECT_EQ(browsetest::column_of(w, "?LIST1", 2).at(4), "Centro Costo");
   })
      .press("?LOOK:PER_PRO_ACUM")
      .press("?CONTINUAR")
      .press("?CANCELAR");
  script().window("NOM:SLCCPR_NOM").press("?Close");
  const Outcome got = run_programming(true, true);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_TRUE(messages().empty()) << messages().front();
  EXPECT_EQ(got.order, "EMPV.SECCION,EMPV.DPTO,EMPV.EMPLEADO,EMPV.CONVENIO");
  ASSERT_EQ(codes(got.rows), std::vector<std::string>{"E1"});
  EXPECT_EQ(got.rows[0].CONVENIO, "CNV1");
  EXPECT_EQ(db::scalar("SELECT CONVENIO FROM LQE WHERE EMPLEADO = 'E1'").value_or(""), "CNV1");
}

}  // namespace
}  // namespace collectivetest
