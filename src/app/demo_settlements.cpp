/*
 * Lays down payroll novelties and then five settlements in different states, each a header with
 * its lines. The table records are shared buffers: header() loads the employee into EMP and fills
 * LQE, and line() copies from both, so a header has to be built before its lines. Dates are
 * written for a model calendar whose demo month is April 2026, and DemoCalendar shifts them.
 * Employees must already be stored, or the load stops with DemoError; concepts must be too, since
 * the net pay takes its signs from them.
 */
#include "app/demo_settlements.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/db/scalar.h"
#include "platform/rt/date.h"
#include "shared/codes.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "settlement/ldfnw_formulas.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace app {

namespace {

// The structure columns that the employee, the header, the line and the novelty share.
template <class R>
void structure_of_employee(R& r) {
  // Copies from whichever employee EMP holds at the moment, so read_employee() has to run first;
  // otherwise the row gets the previous employee's structure.
  r.DPTO = EMP.DPTO;
  r.CCOSTO = EMP.CCOSTO;
  r.SECCION = EMP.SECCION;
  r.AREA = EMP.AREA;
  r.NIVEL = EMP.NIVEL;
  r.UBICACION = EMP.UBICACION;
  r.GRUPO = EMP.GRUPO;
  r.SUBGRUPO = EMP.SUBGRUPO;
  r.PROYECTO = EMP.PROYECTO;
  r.PRODUCTO = EMP.PRODUCTO;
  r.CDG_CCF = EMP.CDG_CCF;
  r.DIVISION = EMP.DIVISION;
  r.SUBDIVISION = EMP.SUBDIVISION;
  r.REL_LABORAL = EMP.REL_LABORAL;
  r.REL_SINDICAL = EMP.REL_SINDICAL;
  r.TP_CONTR = EMP.TP_CONTR;
  r.OFICIO = EMP.OFICIO;
}

// Leaves the employee in the shared EMP buffer, where the callers pick up its fields.
void read_employee(std::string_view code) {
  EMP.clear();
  EMP.EMPLEADO = code;
  if (!EMP.get(EMP.EMPLLAVE)) throw DemoError("EMP: no está el empleado " + std::string(code));
}

// Novelties of the demo's month, the first open period, in the shipment the distribution
// reads by default ("LX"): for the employees whose settlements are pending, and for 1002, who
// has none yet, to settle from scratch.
void novelties(DemoWriter& w, const DemoCalendar& days) {
  // The 0500 rows of 1005 and the first of 1036 carry the same hours and value as the hand-typed
  // lines of their settlements below.
  struct Novelty {
    const char* employee;
    const char* tipo;
    const char* periodo;
    const char* cpt;
    double hours, value;
  };
  // 1036 is in payroll "02", paid twice a month, so its two rows differ in period as well as in
  // amount.
  for (const Novelty& n : std::initializer_list<Novelty>{{"1002", "01", "01", "0500", 6, 98438},
                                                         {"1002", "01", "01", "0301", 0, 350000},
                                                         {"1005", "01", "01", "0500", 3, 51000},
                                                         {"1036", "02", "01", "0500", 4, 34375},
                                                         {"1036", "02", "02", "0500", 8, 68750}}) {
    read_employee(n.employee);
    NVN.clear();
    NVN.EMPLEADO = n.employee;
    NVN.TIPO_NOM = n.tipo;
    NVN.CLASE_NOM = "01";
    NVN.ANO = fmt::format("{:04}", rt::year(days.month_start()));
    NVN.MES = fmt::format("{:02}", rt::month(days.month_start()));
    NVN.PERIODO = n.periodo;
    NVN.ENVIO = "LX";
    NVN.CONCEPTO = n.cpt;
    NVN.HORAS = n.hours;
    NVN.VALOR = n.value;
    structure_of_employee(NVN);
    // Novelties and settlement lines take SUCURSAL from the employee's SUC_CIA, unlike the header,
    // which copies EMP.SUCURSAL.
    NVN.SUCURSAL = EMP.SUC_CIA;
    w.row(NVN, NVN.NVNLLAVE);
  }
}

struct Line {
  const char* concept_code;
  double value;
  double hours;
  bool typed;             // typed by hand (MANUAL_ '1') rather than computed
  const char* loan = "";  // N_PRESTAMO of a loan deduction
};

// One settlement to write. Its lines are only a view of a braced list, which lives as long as the
// array initialised with it in settlements(); a Settlement copied out of there would point at
// lines that are gone.
struct Settlement {
  const char* employee;
  rt::Date retired;
  rt::Date settled;
  const char* motive;
  std::string_view state;
  bool posted;  // the posting left its voucher and payment reference
  std::initializer_list<Line> lines;
};

// Fills LQE without writing it, and leaves EMP and LQE loaded for line().
void header(const Settlement& s, const DemoCalendar& days) {
  read_employee(s.employee);
  LQE.clear();
  LQE.EMPLEADO = s.employee;
  LQE.F_RETIRO = s.retired;
  LQE.F_LIQ = s.settled;
  LQE.F_INGRESO = EMP.F_ANTIGUEDAD;
  LQE.TIEMP_SERV = kldfn::days360(EMP.F_ANTIGUEDAD, s.retired);  // as the computation counts
  LQE.SAL_BAS_MES = EMP.SALARIO;
  LQE.MOT_RETIRO = s.motive;
  LQE.ESTADO = s.state;
  shared::store_blank_state(LQE);
  const int y = rt::year(s.retired), m = rt::month(s.retired);
  // The month before the retirement, with January going back to December of the year before: a
  // retirement on 15 April 2026 gives "20260301", one on 10 January 2026 gives "20251201".
  LQE.PER_PRO_ULP = fmt::format("{:04}{:02}01", m == 1 ? y - 1 : y, m == 1 ? 12 : m - 1);
  // An open settlement accumulates in the first open payroll period (the demo's month), as the
  // header form proposes; a closed one did so in the month before its retirement.
  LQE.PER_PRO_ACUM = s.state == shared::kStateClosed ? LQE.PER_PRO_ULP.text() : days.first_period();
  // Day 0 is the last day of the previous month, so April 2026 gives 31 March 2026.
  LQE.F_ULP = rt::date(m, 0, y);
  LQE.FORMAPAGO = EMP.FORMAPAGO;
  LQE.BANCO = EMP.BANCO;
  LQE.SUCURSAL = EMP.SUCURSAL;
  LQE.CTA_BCO_G = EMP.CTA_BCO;
  LQE.CTA_BCO = EMP.CTA_BCO;
  LQE.INDAFECTSS = "S";
  LQE.INDRELIQ = shared::kReliqNone;
  structure_of_employee(LQE);
  LQE.SUC_CIA = EMP.SUC_CIA;
  LQE.TIPO_NOM = EMP.TIPO_NOM;
  LQE.CLASE_NOM = EMP.CLASE_NOM;
  LQE.CLASE_EMP = EMP.CLASE_EMP;
  LQE.COMPANIA = EMP.CDGCIA;
  LQE.CDGCIA = EMP.CDGCIA;
  LQE.NROCONTRATO = EMP.NROCONTRATO;
  LQE.CNSHSL = EMP.CNSHSL;
  LQE.USUARIO = "ADMIN";
  LQE.FCH_MDF.date = s.settled;
  LQE.FCH_MDF.time = rt::time_of(9, 0, 0);
  LQE.CNSFINANCIERO = s.posted ? shared::kSinMovimientoBancario : std::string_view(" ");
  LQE.FECHACTABLE = s.settled;  // as the header form proposes
  // Being closed is not enough: 1013 is closed but not posted and gets none of these. Year and
  // month are those of the settlement date, not the retirement: 1048 retires in December 2025 and
  // is settled in January 2026, so in the model calendar it gets "2026" and "01".
  if (s.posted) {
    LQE.CNSMCP = fmt::format("MCP-{}", EMP.CNSHSL.value());
    LQE.DCTO_MCP = "LQD";
    LQE.ANO = std::to_string(rt::year(s.settled));
    LQE.MES = fmt::format("{:02}", rt::month(s.settled));
  }
  // Line values are stored positive and the concept's type gives the sign; a concept that is not
  // found is subtracted. For 1036, earnings of 1563025 less the deductions 0201 and 0202, 13200
  // each, leave 1536625.
  double net = 0;
  for (const Line& l : s.lines) {
    CPT.clear();
    CPT.CONCEPTO = l.concept_code;
    const bool earning = CPT.get(CPT.CPTLLAVE) && CPT.TIPO == shared::kConceptEarning;
    net += earning ? l.value : -l.value;
  }
  LQE.NETO = net;
  LQE.VLR_LIQUIDA = net;
}

// Builds and writes one line under the header now in LQE, taking structure from EMP and payroll,
// company, user and date from LQE, so that both agree.
void line(DemoWriter& w, const Line& l) {
  LQD.clear();
  shared::tie_to_header(LQD, LQE);
  LQD.CONCEPTO = l.concept_code;
  LQD.VALOR = l.value;
  LQD.HORAS = l.hours;
  LQD.SAL_PRO = LQE.SAL_BAS_MES;
  // Eight hours make a day: the 120 hours of 1005, who retires on the 15th, are 15 days. Lines
  // without hours get 0.
  LQD.DIAS_PORC = l.hours / 8;
  LQD.N_PRESTAMO = l.loan;
  shared::store_loan_number(LQD);
  LQD.MANUAL_ = l.typed ? shared::kLineManual : shared::kLineComputed;
  LQD.ESTADO = shared::kLineNormal;
  structure_of_employee(LQD);
  LQD.SUCURSAL = EMP.SUC_CIA;
  LQD.SUC_CIA = EMP.SUC_CIA;
  LQD.TIPO_NOM = LQE.TIPO_NOM;
  LQD.CLASE_NOM = LQE.CLASE_NOM;
  LQD.CLASE_EMP = LQE.CLASE_EMP;
  LQD.MONEDA = "COP";
  LQD.INDRELIQ = shared::kReliqNone;
  LQD.COMPANIA = LQE.COMPANIA;
  LQD.CDGCIA = LQE.CDGCIA;
  LQD.SALMES = LQE.SAL_BAS_MES;
  LQD.USUARIO = LQE.USUARIO;
  LQD.FCH_MDF.date = LQE.FCH_MDF.date.value();
  LQD.FCH_MDF.time = LQE.FCH_MDF.time.value();
  LQD.CNSHSL = LQE.CNSHSL;
  w.add(LQD);
}

// Looks for a settlement of the employee on any date, because the demo's dates move with the
// month: a key holding a date would not recognise one laid in an earlier month.
bool has_settlement(std::string_view employee) {
  return db::scalar_number("SELECT COUNT(*) FROM LQE WHERE EMPLEADO = " + FNSQLFMT(employee)) > 0;
}

void settlements(DemoWriter& w, const DemoCalendar& days) {
  // Pending ones carry the computed lines and the hand-typed ones the distribution replaces.
  const Settlement list[] = {
      {"1005",
       days.on(4, 15, 2026),
       days.on(4, 16, 2026),
       "01",
       shared::kStatePending,
       false,
       {{"0001", 2212500, 120, false},
        {"0002", 124500, 0, false},
        {"0101", 1189219, 0, false},
        {"0102", 46776, 0, false},
        {"0103", 1189219, 0, false},
        {"0104", 1593000, 0, false},
        {"0201", 88500, 0, false},
        {"0202", 88500, 0, false},
        {"0500", 51000, 3, true},
        {"0301", 350000, 0, true, "PR-1005-01"}}},
      {"1036",
       days.on(4, 20, 2026),
       days.on(4, 21, 2026),
       "04",
       shared::kStatePending,
       false,
       {{"0001", 330000, 40, false},
        {"0101", 589000, 0, false},
        {"0102", 20650, 0, false},
        {"0103", 589000, 0, false},
        {"0201", 13200, 0, false},
        {"0202", 13200, 0, false},
        {"0500", 34375, 4, true}}},
      {"1021",
       days.on(3, 31, 2026),
       days.on(4, 2, 2026),
       "05",
       shared::kStateDeferred,
       false,
       {{"0001", 2175000, 240, false},
        {"0101", 2900000, 0, false},
        {"0103", 1087500, 0, false},
        {"0201", 87000, 0, false},
        {"0202", 87000, 0, false}}},
      {"1013",
       days.on(12, 31, 2025),
       days.on(1, 5, 2026),
       "01",
       shared::kStateClosed,
       false,
       {{"0001", 4275000, 240, false},
        {"0101", 4275000, 0, false},
        {"0102", 513000, 0, false},
        {"0104", 2137500, 0, false},
        {"0201", 171000, 0, false},
        {"0202", 171000, 0, false}}},
      {"1048",
       days.on(12, 31, 2025),
       days.on(1, 8, 2026),
       "02",
       shared::kStateClosed,
       true,
       {{"0001", 1725000, 240, false},
        {"0101", 1725000, 0, false},
        {"0102", 207000, 0, false},
        {"0105", 1150000, 0, true},
        {"0201", 69000, 0, false},
        {"0202", 69000, 0, false}}},
  };
  // An employee already settled is skipped whole and counts as one present row, its lines
  // unchecked. Otherwise the header and each line are added separately, and the caller's
  // transaction keeps them together.
  for (const Settlement& s : list) {
    if (has_settlement(s.employee)) {
      ++w.counts.present;
      continue;
    }
    header(s, days);
    w.add(LQE);
    for (const Line& l : s.lines) line(w, l);
  }
}

}  // namespace

// Each step reads its employees again, so neither relies on what the other left in EMP.
void load_demo_settlements(DemoWriter& w, const DemoCalendar& days) {
  novelties(w, days);
  settlements(w, days);
}

}  // namespace app
