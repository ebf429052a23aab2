// What the demo company needs to compute, authorise, post and reverse its settlements: the
// concepts' accounting definitions over a small chart of accounts, voucher types, accounting
// and self-assessment periods, hours per day of each payroll, the motives that call for an
// indemnity, the minimum legal salaries, a loan and an allowance.
#include "app/demo_posting.h"

#include <initializer_list>
#include <string>

#include <fmt/format.h>

#include "platform/db/scalar.h"
#include "platform/rt/date.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace app {
namespace {

constexpr const char* kCompania = "CIA01";
constexpr const char* kVoucherType = "LQ";

void accounts(DemoWriter& w) {
  struct Account {
    const char* code;
    const char* text;
  };
  for (auto [code, text] : std::initializer_list<Account>{
           {"510506", "Sueldos"},
           {"510515", "Horas extras y recargos"},
           {"510527", "Auxilio de transporte"},
           {"510530", "Cesantías"},
           {"510533", "Intereses sobre cesantías"},
           {"510536", "Prima de servicios"},
           {"510539", "Vacaciones"},
           {"510560", "Indemnizaciones laborales"},
           {"1365", "Préstamos a trabajadores"},
           {"2365", "Retención en la fuente por pagar"},
           {"2370", "Aportes a seguridad social por pagar"},
           {"2380", "Acreedores: fondo de empleados"},
           {"2505", "Salarios por pagar"},
       }) {
    PUC.clear();
    PUC.CUENTA = code;
    PUC.DESCRIPCION = text;
    PUC.CNSPUC = code;
    w.row(PUC, PUC.PUCLLAVE);
    // Every account is kept in the payroll book of the company.
    CUE.clear();
    CUE.COMPANIA = kCompania;
    CUE.CUENTA = code;
    CUE.LIBRO = "LN";
    w.row(CUE, CUE.CUELLAVE);
  }
  // Each concept of a settlement debits one account and credits another: an earning its
  // expense against the salaries payable, a deduction the salaries payable against what is
  // owed to its creditor.
  struct Definition {
    const char* concept_code;
    const char* debit;
    const char* credit;
  };
  for (auto [code, debit, credit] : std::initializer_list<Definition>{
           {"0001", "510506", "2505"},
           {"0002", "510527", "2505"},
           {"0101", "510530", "2505"},
           {"0102", "510533", "2505"},
           {"0103", "510536", "2505"},
           {"0104", "510539", "2505"},
           {"0105", "510560", "2505"},
           {"0500", "510515", "2505"},
           {"0201", "2505", "2370"},
           {"0202", "2505", "2370"},
           {"0203", "2505", "2365"},
           {"0301", "2505", "1365"},
           {"0302", "2505", "2380"},
       }) {
    for (const bool is_debit : {true, false}) {
      CCU.clear();
      CCU.TP_FTE = "L";
      CCU.IDF_PRV = "L";
      CCU.CONCEPTO = code;
      CCU.COMPROBANTE = kVoucherType;
      CCU.CUENTA = is_debit ? debit : credit;
      CCU.TIPO = is_debit ? "D" : "C";
      CCU.IND_TERCERO = "E";
      CCU.FUENTE_ESTR = "Empleado";
      CCU.INDICE_ESTR = "CCosto";
      // One row per concept, source and account side: the key does not tell them apart.
      if (db::scalar_number("SELECT COUNT(*) FROM CCU WHERE TP_FTE = 'L' AND IDF_PRV = 'L' AND "
                            "CONCEPTO = " +
                            FNSQLFMT(code) + " AND TIPO = " + FNSQLFMT(CCU.TIPO.text())) > 0) {
        ++w.counts.present;
        continue;
      }
      w.add(CCU);
    }
  }
}

void voucher_types(DemoWriter& w) {
  struct Type {
    const char* code;
    const char* text;
  };
  for (auto [code, text] : std::initializer_list<Type>{
           {kVoucherType, "Liquidaciones definitivas"},
           {"DLQ", "Devolución de liquidaciones definitivas"},
       }) {
    CBT.clear();
    CBT.COMPANIA = kCompania;
    CBT.COMPROBANTE = code;
    CBT.DESCRIPCION = text;
    CBT.OBLIGATORIO = "S";
    CBT.PERIODOCTBLE = 1;  // numbered per year and month
    w.row(CBT, CBT.CBTLLAVE);
  }
}

// Accounting and self-assessment periods of the payroll periods' twelve months; those before
// the demo's month are closed, as the payroll periods are.
void periods(DemoWriter& w, const DemoCalendar& days) {
  for (int model_month = 1; model_month <= 12; ++model_month) {
    const rt::Date first = days.on(model_month, 1, 2026);
    const int year = rt::year(first), month = rt::month(first);
    const std::string ano = fmt::format("{:04}", year), mes = fmt::format("{:02}", month);
    const rt::Date last = rt::date(month + 1, 0, year);
    CPC.clear();
    CPC.COMPANIA = kCompania;
    CPC.ANO = ano;
    CPC.MES = mes;
    CPC.F_INICIAL = first;
    CPC.F_FINAL = last;
    CPC.ESTADO = first < days.month_start() ? 1 : 0;
    w.row(CPC, CPC.CPCLLAVE);
    CAT.clear();
    CAT.ANO = ano;
    CAT.MES = mes;
    CAT.F_INI = first;
    CAT.TIPO_PLANILLA = "I";
    if (CAT.get(CAT.CATLLAVE)) {
      ++w.counts.present;
      continue;
    }
    CAT.F_FIN = last;
    w.add(CAT);
  }
  struct Payroll {
    const char* tipo;
    const char* text;
  };
  for (auto [tipo, text] : std::initializer_list<Payroll>{{"01", "Nómina mensual administrativa"},
                                                          {"02", "Nómina quincenal operativa"}}) {
    TNM.clear();
    TNM.TIPO_NOM = tipo;
    TNM.DESCRIPCION = text;
    TNM.HORS_POR_MES = 240;
    TNM.HRS_DIA = 8;
    TNM.DIAS_P = 30;
    w.row(TNM, TNM.TNMLLAVE);
  }
}

// The minimum legal salaries and transport allowances of the settlements' years (the demo's
// and the one before) and the country's currency.
void reference_values(DemoWriter& w, const DemoCalendar& days) {
  const int year = rt::year(days.month_start());
  struct Yearly {
    int ano;
    const char* clase;
    double valor;
  };
  for (const Yearly& y : {Yearly{year - 1, "SALARIOS", 1423500},
                          {year, "SALARIOS", 1750905},
                          {year - 1, "AUXTRANSPORTE", 200000},
                          {year, "AUXTRANSPORTE", 249095}}) {
    ESSO.clear();
    ESSO.ANO = y.ano;
    ESSO.CLASE = y.clase;
    ESSO.VALOR = y.valor;
    w.row(ESSO, ESSO.ESSOLLAVE);
  }
  MND.clear();
  MND.MONEDA = "COP";
  MND.DESCRIPCION = "Peso colombiano";
  MND.FACTOR = 1;
  w.row(MND, MND.MNDLLAVE);
}

// A dismissal without just cause ("02") is paid its indemnity.
void settlement_variables(DemoWriter& w) {
  CVR.clear();
  CVR.CONCEPTO = "0105";
  CVR.VARIABLE = "Ldf:MotivosIndemniza";
  CVR.VALOR = "02";
  CVR.TIPO_CARGA = "2";
  w.row(CVR, CVR.CVRLLAVE);
}

void loan_and_allowance(DemoWriter& w, const DemoCalendar& days) {
  CMP.clear();
  CMP.CLASE_PRE = "01";
  CMP.DESCRIPCION = "Préstamo de libre inversión";
  w.row(CMP, CMP.CMPLLAVE);
  MSP.clear();
  MSP.N_PRESTAMO = "PR-1002-01";
  MSP.EMPLEADO = "1002";
  MSP.CLASE_PRE = "01";
  MSP.MONTO_T = 2400000;
  MSP.ACUM_PAG = 1650000;
  MSP.VALOR_CUOTA = 150000;
  MSP.F_PRESTAMO = days.on(6, 1, 2025);
  MSP.F_ULT_PAGO = days.on(3, 31, 2026);
  w.row(MSP, MSP.MSPLLAVE);
  AXT.clear();
  AXT.TP_AUXILIO = "EDU";
  AXT.DESCRIPCION = "Auxilio educativo";
  w.row(AXT, AXT.AXTLLAVE);
  AXE.clear();
  AXE.N_AUXILIO = "AX-1005-01";
  AXE.EMPLEADO = "1005";
  AXE.TP_AUXILIO = "EDU";
  AXE.MONTO = 1200000;
  AXE.ACUMULADO = 400000;
  AXE.F_AUXILIO = days.on(2, 1, 2026);
  w.row(AXE, AXE.AXELLAVE);
}

}  // namespace

void load_demo_posting(DemoWriter& w, const DemoCalendar& days) {
  accounts(w);
  voucher_types(w);
  periods(w, days);
  reference_values(w, days);
  settlement_variables(w);
  loan_and_allowance(w, days);
}

}  // namespace app
