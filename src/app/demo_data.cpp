/*
 * Builds the rows of a demo company out of literal lists and arithmetic on an employee counter.
 * The table functions clear a shared table record, fill its fields and pass it with a key to the
 * one writer, whose totals load_demo_data returns. Tables refer to each other only through
 * repeated literal codes, so a code changed in one list has to be changed in the lists and
 * formulas that use it. Dates around April 2026 pass through one calendar made from today's date.
 * No function here commits; the caller supplies the transaction.
 */
#include "app/demo_data.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "app/demo_calendar.h"
#include "app/demo_posting.h"
#include "app/demo_settlements.h"
#include "app/demo_writer.h"
#include "app/module_host.h"
#include "platform/rt/date.h"
#include "shared/period.h"
#include "suite/siblings/demo_security.h"
#include "suite/tables.h"

namespace app {

namespace {

// Goes into the company column of the structure tables and of each employee, and into the security
// set, so the rows of one company stay joined.
constexpr std::string_view kCompania = "CIA01";
constexpr std::string_view kAplicacion = "KLLD";

using Writer = DemoWriter;

// ---------------------------------------------------------------- code tables

void code_tables(Writer& w) {
  struct Code {
    const char* code;
    const char* text;
  };
  // employees() computes bank codes 01 to 04 as 1 + i % 4, so these four rows cover each value it
  // can give.
  for (auto [code, text] : std::initializer_list<Code>{{"01", "Banco Cafetero del Sur"},
                                                       {"02", "Banco Popular Andino"},
                                                       {"03", "Banco Agrario del Valle"},
                                                       {"04", "Banco de la Sabana"}}) {
    // The record is shared and keeps its fields between rows, so it is cleared before each one;
    // otherwise a field that a row doesn't set would carry the previous row's value.
    BCO.clear();
    BCO.BANCO = code;
    BCO.DESCRIPCION = text;
    w.row(BCO, BCO.BCOLLAVE);
  }
  // The branch codes are a place plus 01. employees() forms the same codes from BOG, MED and CAL,
  // and structure() repeats them as the company's branches.
  for (auto [code, text] : std::initializer_list<Code>{
           {"BOG01", "Bogotá Centro"}, {"MED01", "Medellín El Poblado"}, {"CAL01", "Cali Norte"}}) {
    SUC.clear();
    SUC.SUCURSAL = code;
    SUC.DESCRIPCION = text;
    w.row(SUC, SUC.SUCLLAVE);
  }
  // job_of() returns these codes as literals; a job renamed here has to be renamed there too.
  for (auto [code, text] : std::initializer_list<Code>{{"AUX01", "Auxiliar administrativo"},
                                                       {"ANA01", "Analista contable"},
                                                       {"VEN01", "Asesor comercial"},
                                                       {"JEF01", "Jefe de gestión humana"},
                                                       {"OPE01", "Operario de confección"},
                                                       {"SUP01", "Supervisor de planta"},
                                                       {"CON01", "Conductor de reparto"}}) {
    OFI.clear();
    OFI.OFICIO = code;
    OFI.DESCRIPCION = text;
    w.row(OFI, OFI.OFILLAVE);
  }
  // Code 02 is also named in the parameters as the integral-salary relation, and employees() gives
  // it to salaries above 7,000,000.
  for (auto [code, text] : std::initializer_list<Code>{{"01", "Contrato laboral ordinario"},
                                                       {"02", "Salario integral"},
                                                       {"03", "Contrato de aprendizaje"}}) {
    REL.clear();
    REL.REL_LABORAL = code;
    REL.DESCRIPCION = text;
    w.row(REL, REL.RELLLAVE);
  }
  for (auto [code, text] : std::initializer_list<Code>{
           {"00", "No sindicalizado"}, {"01", "Sindicato de trabajadores textiles"}}) {
    RSI.clear();
    RSI.REL_SINDICAL = code;
    RSI.DESCRIPCION = text;
    w.row(RSI, RSI.RSILLAVE);
  }
  for (auto [code, text] :
       std::initializer_list<Code>{{"0001", "Caja de Compensación del Centro"},
                                   {"0002", "Caja de Compensación del Pacífico"}}) {
    CCF.clear();
    CCF.CDG_CCF = code;
    CCF.DESCRIPCION = text;
    w.row(CCF, CCF.CCFLLAVE);
  }
  for (auto [code, text] : std::initializer_list<Code>{
           {"IND", "Término indefinido"}, {"FIJ", "Término fijo"}, {"OBR", "Obra o labor"}}) {
    CTB.clear();
    CTB.TP_CONTR = code;
    CTB.DESCRIPCION = text;
    w.row(CTB, CTB.CTBLLAVE);
  }
  for (auto [code, text] :
       std::initializer_list<Code>{{"A01", "Administrativa"}, {"A02", "Operativa"}}) {
    ARE.clear();
    ARE.AREA = code;
    ARE.DESCRIPCION = text;
    w.row(ARE, ARE.ARELLAVE);
  }
  for (auto [code, text] : std::initializer_list<Code>{{"ADM", "Administración"},
                                                       {"RH", "Gestión humana"},
                                                       {"VEN", "Ventas"},
                                                       {"LOG", "Logística"},
                                                       {"PRO", "Producción"}}) {
    DPT.clear();
    DPT.DPTO = code;
    DPT.DESCRIPCION = text;
    w.row(DPT, DPT.DPTLLAVE);
  }
  for (auto [code, text] : std::initializer_list<Code>{{"1000", "Dirección general"},
                                                       {"2000", "Planta de producción"},
                                                       {"3000", "Comercial"},
                                                       {"4000", "Bodega y despachos"}}) {
    CCO.clear();
    CCO.CCOSTO = code;
    CCO.DESCRIPCION = text;
    w.row(CCO, CCO.CCOLLAVE);
  }
  struct Motive {
    const char* code;
    const char* motive;
    const char* text;
  };
  for (auto [code, motive, text] : std::initializer_list<Motive>{
           {"01", "Renuncia voluntaria", "Retiro por renuncia voluntaria del trabajador"},
           {"02", "Despido sin justa causa", "Terminación unilateral sin justa causa"},
           {"03", "Despido con justa causa", "Terminación con justa causa comprobada"},
           {"04", "Terminación de contrato a término fijo",
            "Vencimiento del plazo pactado en el contrato"},
           {"05", "Mutuo acuerdo", "Terminación del contrato por mutuo acuerdo"},
           {"06", "Reconocimiento de pensión", "Retiro por pensión de vejez"},
           {"07", "Fallecimiento", "Terminación por fallecimiento del trabajador"},
       }) {
    MTR.clear();
    MTR.MOT_RETIRO = code;
    MTR.MOTIVO = motive;
    MTR.DESCRIPCION = text;
    w.row(MTR, MTR.MTRLLAVE);
  }
  struct PaymentForm {
    const char* code;
    const char* text;
    const char* tipo_pago;
    const char* banco;
  };
  for (auto [code, text, tipo, banco] : std::initializer_list<PaymentForm>{
           {"01", "Consignación bancaria", "T", "S"},
           {"02", "Cheque de gerencia", "T", "N"},
           {"03", "Pago con la nómina", "N", "N"},
           {"07", "Transferencia electrónica", "T", "S"},
       }) {
    FPF.clear();
    FPF.FORMAPAGO = code;
    FPF.DESCRIPCION = text;
    FPF.TIPO_PAGO = tipo;
    FPF.IND_BANCO = banco;
    FPF.POL_ACUM = "DACA";
    // Only forms 01 and 07 carry a paying account. Forms 02 and 03 leave these three fields as
    // clear() left them, which is why the clear matters most in this loop.
    if (std::string_view(banco) == "S") {
      FPF.BANCO_C = "01";
      FPF.SUCURSAL_C = "01";
      FPF.CTA_BCO_C = "001-458790-22";
    }
    w.row(FPF, FPF.FPFLLAVE);
  }
  struct Template {
    const char* code;
    const char* kind;
    const char* text;
  };
  // Both codes are named by the settlement parameters: FLQ01 as the format and LDF01 as the detail
  // policy.
  for (auto [code, kind, text] : std::initializer_list<Template>{
           {"FLQ01", "Documento", "Formato de liquidación definitiva"},
           {"LDF01", "Politica", "Liquidación definitiva estándar"},
       }) {
    PLT.clear();
    PLT.CODIGO = code;
    PLT.TIPO = kind;
    PLT.DESCRIPCION = text;
    w.row(PLT, PLT.PLTLLAVE);
  }
}

// ---------------------------------------------------------------- concepts

void concepts(Writer& w) {
  // One concept as the list below spells it. The order goes to both priority fields, and 0 goes
  // with a blank policy; loan and savings are S or N flags.
  struct Concept {
    const char* code;
    const char* text;
    const char* short_text;
    const char* tipo;
    const char* policy;  // blank: not part of a final settlement
    int order;
    const char* loan;
    const char* savings;
  };
  // Other functions refer to these codes: 0001 and 9000 in the general parameters, 0101 and 0102
  // in the severance ones. TIPO is 2 for the contributions, the withholding, the loan and the
  // savings, and 1 for the rest.
  const Concept list[] = {
      {"0001", "Salario básico", "SALARIO", "1", "SAL", 1, "N", "N"},
      {"0002", "Auxilio de transporte", "AUXTRANSP", "1", "AUX", 2, "N", "N"},
      {"0101", "Cesantías", "CESANTIAS", "1", "LDF01", 3, "N", "N"},
      {"0102", "Intereses sobre cesantías", "INTCES", "1", "LDF02", 4, "N", "N"},
      {"0103", "Prima de servicios", "PRIMA", "1", "LDF03", 5, "N", "N"},
      {"0104", "Vacaciones compensadas en dinero", "VACACIONES", "1", "LDF04", 6, "N", "N"},
      {"0105", "Indemnización por despido sin justa causa", "INDEMNIZ", "1", "LDF05", 7, "N", "N"},
      {"0201", "Aporte a salud", "SALUD", "2", "SSA", 10, "N", "N"},
      {"0202", "Aporte a pensión", "PENSION", "2", "SPE", 11, "N", "N"},
      {"0203", "Retención en la fuente", "RETEFTE", "2", "RTF", 12, "N", "N"},
      {"0301", "Préstamo de la empresa", "PRESTAMO", "2", "PRE", 13, "S", "N"},
      {"0302", "Ahorro fondo de empleados", "AHORRO", "2", "AHO", 14, "N", "S"},
      {"0500", "Horas extra diurnas", "HED", "1", "", 0, "N", "N"},
      {"9000", "Concepto de parámetros de la liquidación", "PARAMETROS", "1", "", 0, "N", "N"},
  };
  for (const Concept& c : list) {
    CPT.clear();
    CPT.CONCEPTO = c.code;
    CPT.DESCRIPCION = c.text;
    CPT.DES_CORTA = c.short_text;
    CPT.TIPO = c.tipo;
    CPT.POL_DEF = c.policy;
    CPT.PRIOR_DEF = c.order;
    CPT.PRIORIDAD = c.order;
    // Only the basic salary carries a time, 240; the comparison goes through string_view because
    // c.code is a plain pointer, and == on it would compare addresses.
    CPT.TIEMPO = std::string_view(c.code) == "0001" ? 240.0 : 0.0;
    CPT.MOD_PREST = c.loan;
    CPT.MOD_AHORRO = c.savings;
    CPT.DSCT_PEND = "N";
    CPT.ACUMULA = "S";
    w.row(CPT, CPT.CPTLLAVE);
  }
}

// ---------------------------------------------------------------- payrolls and periods

void payrolls(Writer& w, const DemoCalendar& days) {
  struct Payroll {
    const char* tipo;
    const char* clase;
    const char* text;
    int per_month;
  };
  // The second payroll gets two periods a month, so the loops below write 12 rows for payroll 01
  // and 24 for payroll 02.
  for (auto [tipo, clase, text, per_month] : std::initializer_list<Payroll>{
           {"01", "01", "Nómina mensual administrativa", 1},
           {"02", "01", "Nómina quincenal operativa", 2},
       }) {
    NOM.clear();
    NOM.TIPO_NOM = tipo;
    NOM.CLASE_NOM = clase;
    NOM.DESCRIPCION = text;
    w.row(NOM, NOM.NOMLLAVE);
    // The twelve months from January 2026 as the demo moves them; those before its month are
    // closed.
    for (int model_month = 1; model_month <= 12; ++model_month) {
      const rt::Date first = days.on(model_month, 1, 2026);
      // Year and month are read back from the moved date, because the twelve months can span two
      // years. On a day in February 2025 the shift is -14, so model month 1 becomes November 2024
      // and model month 3 becomes January 2025.
      const int year = rt::year(first), month = rt::month(first);
      for (int p = 1; p <= per_month; ++p) {
        const shared::PeriodParts code = shared::split_period(shared::period_code(year, month, p));
        CPR.clear();
        CPR.TIPO_NOM = tipo;
        CPR.CLASE_NOM = clase;
        CPR.ANO = code.ano;
        CPR.MES = code.mes;
        CPR.PERIODO = code.periodo;
        // Model months 1 to 3 land before the demo's month and are closed; from model month 4 on
        // the state is blank. Both halves of a month share one state, as the test uses the month's
        // first day.
        CPR.ESTADO = first < days.month_start() ? "C" : "";
        CPR.TIPOPERIODO = "N";
        // Day 0 of the next month is the last day of this one; December passes month 13 and relies
        // on rt::date to carry it over.
        const rt::Date last = rt::date(month + 1, 0, year);
        // The periods of a month meet without gap or overlap. In a 28-day February the single
        // monthly period runs from 1 to 28, and the two half-month periods from 1 to 15 and from
        // 16 to 28.
        CPR.F_INICIAL = per_month == 1 || p == 1 ? first : rt::date(month, 16, year);
        CPR.F_FINAL = per_month == 2 && p == 1 ? rt::date(month, 15, year) : last;
        w.row(CPR, CPR.CPRLLAVE);
      }
    }
  }
}

// ---------------------------------------------------------------- parameters

void parameters(Writer& w) {
  // Each parameter table gets one row, with ID 1. The codes in them are keys of rows written by
  // code_tables() and concepts(), so they have to match those lists.
  VSY.clear();
  VSY.ID = 1;
  VSY.CPTO_PARM = "9000";
  VSY.CPTO_BAS = "0001";
  VSY.SAL_MIN_LEGA = 1750905;
  VSY.ENVIO_LIQ = "LD";
  // The same relation code that employees() gives to the highest salaries.
  VSY.REL_LAB_INTEGRAL = "02";
  w.row(VSY, VSY.VSYLLAVE);

  VLD.clear();
  VLD.ID = 1;
  VLD.F_RET_INCL = "N";
  VLD.FMTO_LIQ = "FLQ01";
  VLD.DLL_LIQ = "LDF01";
  VLD.DESCRIPCION = "Parámetros de liquidación definitiva";
  w.row(VLD, VLD.VLDLLAVE);

  PCE.clear();
  PCE.ID = 1;
  PCE.DESCRIPCION = "Parámetros de cesantías";
  PCE.CPTO_CES1 = "0101";  // the severance and its interest, as the posting accumulates them
  PCE.CPTO_INT1 = "0102";
  w.row(PCE, PCE.PCELLAVE);

  VBC.clear();
  VBC.ID = 1;
  VBC.MONEDAP = "COP";
  w.row(VBC, VBC.VBCLLAVE);

  PSS.clear();
  PSS.ID = 1;
  PSS.NOVED_RET = "RET";
  PSS.DESCRIPCION = "Parámetros de seguridad social";
  w.row(PSS, PSS.PSSLLAVE);

  PRF.clear();
  PRF.ID = 1;
  PRF.DESCRIPCION = "Parámetros de retención en la fuente";
  w.row(PRF, PRF.PRFLLAVE);
}

// ---------------------------------------------------------------- structure

void structure(Writer& w) {
  // A dimension that classifies employees. The column is the name of the employee field that holds
  // its code, and per_company tells whether its values belong to one company.
  struct Index {
    const char* name;
    const char* column;
    const char* text;
    int per_company;
  };
  const Index indexes[] = {
      {"Area", "AREA", "Área", 0},
      {"CCosto", "CCOSTO", "Centro de costo", 0},
      {"ClaseEmpleado", "CLASE_EMP", "Clase de empleado", 0},
      {"Depto", "DPTO", "Departamento", 0},
      {"Division", "DIVISION", "División", 0},
      {"Grupo", "GRUPO", "Grupo", 0},
      {"Nivel", "NIVEL", "Nivel", 0},
      {"Producto", "PRODUCTO", "Producto", 0},
      {"Proyecto", "PROYECTO", "Proyecto", 0},
      {"Seccion", "SECCION", "Sección", 0},
      {"Subdivision", "SUBDIVISION", "Subdivisión", 0},
      {"Subgrupo", "SUBGRUPO", "Subgrupo", 0},
      {"Sucursal", "SUC_CIA", "Sucursal de la compañía", 1},
      {"Ubicacion", "UBICACION", "Ubicación", 0},
  };
  for (const Index& i : indexes) {
    DTR.clear();
    DTR.INDICE = i.name;
    DTR.CODIGO = i.column;
    DTR.DESCRIPCION = i.text;
    DTR.IND_CIA = i.per_company;
    w.row(DTR, DTR.DTRLLAVE);
    // Each dimension is written twice: once as a general definition, then once as used by this
    // company.
    TRC.clear();
    TRC.COMPANIA = kCompania;
    TRC.INDICE = i.name;
    TRC.DESCRIPCION = i.text;
    w.row(TRC, TRC.TRCLLAVE);
  }
  struct Value {
    const char* index;
    const char* code;
    const char* text;
  };
  // The codes employees() puts in the matching fields, such as 2000 in CCOSTO or S02 in SECCION. A
  // new code in those formulas needs a row here, or the employee would hold a value without a
  // description.
  const Value values[] = {
      {"Area", "A01", "Administrativa"},
      {"Area", "A02", "Operativa"},
      {"CCosto", "1000", "Dirección general"},
      {"CCosto", "2000", "Planta de producción"},
      {"CCosto", "3000", "Comercial"},
      {"CCosto", "4000", "Bodega y despachos"},
      {"ClaseEmpleado", "ADM", "Administrativo"},
      {"ClaseEmpleado", "OPE", "Operativo"},
      {"Depto", "ADM", "Administración"},
      {"Depto", "RH", "Gestión humana"},
      {"Depto", "VEN", "Ventas"},
      {"Depto", "LOG", "Logística"},
      {"Depto", "PRO", "Producción"},
      {"Division", "TEX", "Textiles"},
      {"Grupo", "G1", "Personal de oficina"},
      {"Grupo", "G2", "Personal de planta"},
      {"Nivel", "N1", "Directivo"},
      {"Nivel", "N2", "Profesional"},
      {"Nivel", "N3", "Operativo"},
      {"Producto", "GEN", "General"},
      {"Producto", "TEJ", "Tejido plano"},
      {"Proyecto", "P001", "Operación corriente"},
      {"Seccion", "S00", "General"},
      {"Seccion", "S01", "Corte"},
      {"Seccion", "S02", "Confección"},
      {"Seccion", "S03", "Empaque"},
      {"Subdivision", "NAC", "Mercado nacional"},
      {"Subgrupo", "SG1", "Nómina regular"},
      {"Ubicacion", "BOG", "Bogotá"},
      {"Ubicacion", "MED", "Medellín"},
      {"Ubicacion", "CAL", "Cali"},
  };
  for (const Value& v : values) {
    DTS.clear();
    DTS.INDICE = v.index;
    DTS.CODIGO = v.code;
    DTS.DESCRIPCION = v.text;
    w.row(DTS, DTS.DTSLLAVE);
  }
  // Sucursal is the one dimension marked per company, so its values go to a table that also holds
  // the company instead of the general value table above.
  for (auto [code, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"BOG01", "Sede Bogotá"}, {"MED01", "Sede Medellín"}, {"CAL01", "Sede Cali"}}) {
    DTX.clear();
    DTX.INDICE = "Sucursal";
    DTX.CODIGO = code;
    DTX.COMPANIA = kCompania;
    DTX.DESCRIPCION = text;
    w.row(DTX, DTX.DTXLLAVE);
  }
  // Sections under a department: production has three, administration only the general one.
  for (auto [dept, section] : std::initializer_list<std::pair<const char*, const char*>>{
           {"PRO", "S01"}, {"PRO", "S02"}, {"PRO", "S03"}, {"ADM", "S00"}}) {
    // Parent and child are each given as a dimension name plus a code, so one row reads as Depto
    // PRO containing Seccion S01.
    DTUP.clear();
    DTUP.COMPANIA = kCompania;
    DTUP.INDICEPAPA = "Depto";
    DTUP.CODIGOPAPA = dept;
    DTUP.INDICE = "Seccion";
    DTUP.CODIGO = section;
    w.row(DTUP, DTUP.DTUPLLAVE);
  }
}

// ---------------------------------------------------------------- social security

void social_security_codes(Writer& w) {
  struct Service {
    const char* code;
    const char* text;
    const char* tipo;
  };
  for (auto [code, text, tipo] : std::initializer_list<Service>{
           {"01", "Salud", "S"}, {"02", "Pensión", "P"}, {"03", "Riesgos laborales", "R"}}) {
    SER.clear();
    SER.SERVICIO = code;
    SER.DESCRIPCION = text;
    SER.TIPO = tipo;
    w.row(SER, SER.SERLLAVE);
  }
  // Reuses Service for the kinds of leave; here the third text is the origin, not a service type.
  // The leaves written at the end of employees() use EG and LM.
  for (auto [code, text, origin] :
       std::initializer_list<Service>{{"EG", "Enfermedad general", "G"},
                                      {"LM", "Licencia de maternidad", "M"},
                                      {"AT", "Accidente de trabajo", "A"}}) {
    INC.clear();
    INC.INCAPC = code;
    INC.DESCRIPCION = text;
    INC.ORIGEN = origin;
    w.row(INC, INC.INCLLAVE);
  }
}

// ---------------------------------------------------------------- employees

constexpr std::array<const char*, 30> kNombres{
    "María Fernanda", "Juan Carlos",      "Luisa",
    "Andrés Felipe",  "Carolina",         "Jorge Enrique",
    "Diana Marcela",  "Santiago",         "Paola Andrea",
    "Camilo",         "Natalia",          "Ricardo",
    "Ana María",      "Luis Eduardo",     "Valentina",
    "Sebastián",      "Gloria Inés",      "Óscar",
    "Laura",          "Hernán",           "Mónica",
    "Felipe",         "Claudia Patricia", "Julián",
    "Adriana",        "Alejandro",        "Sandra Milena",
    "Mauricio",       "Juliana",          "Fabio"};
// First surnames repeat every 20 employees and given names every 30, so the pair repeats only
// after 60. That is exactly the number of employees, and no two of them share a full name.
constexpr std::array<const char*, 20> kApellidos{
    "García",  "Rodríguez", "Martínez", "López",  "Gómez",   "Hernández", "Díaz",
    "Pérez",   "Sánchez",   "Ramírez",  "Torres", "Vargas",  "Rojas",     "Moreno",
    "Jiménez", "Castro",    "Ortiz",    "Muñoz",  "Álvarez", "Quintero"};

// What a position brings to an employee: its code, the base salary before the spread that
// employees() adds, and the level.
struct Job {
  const char* oficio;
  double salary;
  const char* nivel;
};

// Picks the position from the employee's index alone, so the same index gives the same job on each
// load. The tests run in order and the first match wins.
Job job_of(int i, bool office) {
  if (office) {
    // Within the 34 office employees this picks indexes 0 and 17. It has to precede the i % 3
    // choice, which would otherwise make them an assistant and a sales adviser.
    if (i % 17 == 0) return {"JEF01", 9800000, "N1"};
    static constexpr std::array<Job, 3> office_jobs{
        {{"AUX01", 2100000, "N3"}, {"ANA01", 4200000, "N2"}, {"VEN01", 2600000, "N3"}}};
    return office_jobs[i % 3];
  }
  // In the plant the indexes run from 34 to 59: 40, 48 and 56 become supervisors and 35, 45, 50
  // and 55 drivers. Index 40 divides by both 8 and 5, and the order of the tests makes it a
  // supervisor.
  if (i % 8 == 0) return {"SUP01", 3500000, "N2"};
  if (i % 5 == 0) return {"CON01", 1900000, "N3"};
  return {"OPE01", 1650000, "N3"};
}

void employees(Writer& w, const DemoCalendar& days) {
  // report_tables() repeats this count as a literal 60 to give each employee a severance fund, so
  // the two have to change together.
  constexpr int kCount = 60;
  constexpr int kOffice = 34;  // the first ones are in the monthly office payroll
  static constexpr std::array<const char*, 4> office_depts{"ADM", "VEN", "RH", "LOG"};
  static constexpr std::array<const char*, 3> places{"BOG", "MED", "CAL"};
  for (int i = 0; i < kCount; ++i) {
    const bool office = i < kOffice;
    const Job job = job_of(i, office);
    const std::string code = std::to_string(1001 + i);
    // Office staff rotate through four departments. In the plant, indexes 36, 42, 48 and 54 go to
    // logistics and the rest to production.
    const char* dept =
        office ? office_depts[i % office_depts.size()] : (i % 6 == 0 ? "LOG" : "PRO");
    const std::string_view d(dept);
    // The cost centre follows the department; administration and human resources both fall through
    // to 1000.
    const char* ccosto = d == "PRO" ? "2000" : d == "VEN" ? "3000" : d == "LOG" ? "4000" : "1000";
    const char* place = places[i % places.size()];
    // Spreads equal jobs over five salaries, 0 to 300,000 above the base. For index 17 this is
    // 9,800,000 + 2 * 75,000 = 9,950,000.
    const double salary = job.salary + (i % 5) * 75000;

    EMP.clear();
    EMP.EMPLEADO = code;
    // The multipliers 7 and 3 make the two surnames advance at different rates. Index 1 takes
    // entries 7 and 8, and index 2 takes entries 14 and 11.
    const int s1 = (i * 7) % 20, s2 = (i * 3 + 5) % 20 == s1 ? (s1 + 1) % 20 : (i * 3 + 5) % 20;
    EMP.APELLIDO = fmt::format("{} {}", kApellidos[s1], kApellidos[s2]);
    EMP.NOMBRE = kNombres[i % kNombres.size()];
    EMP.DOCTO_IDENT = std::to_string(1010000000LL + i * 102953LL);
    // Index 1 gives June 2019 and index 2 gives November 2012, both before the calendar moves
    // them. The unmoved month and year are kept because the holiday loop below counts in model
    // years.
    const int hired_month = 1 + (i * 5) % 12, hired_year = 2012 + (i * 7) % 14;
    // The day stays between 1 and 28, so it exists in whatever month the date lands in and isn't
    // shortened.
    EMP.F_ANTIGUEDAD = days.on(hired_month, 1 + (i * 11) % 28, hired_year);
    // Employees 1013 and 1048 left four months before the demo's month. Day 31 may be shortened:
    // with the demo in June 2026 the retirement falls on 28 February 2026.
    if (i == 12 || i == 47) {  // already retired
      EMP.ESTADO = "R";
      EMP.F_RETIRO = days.on(12, 31, 2025);
    }
    // Only employee 1021 has a pension date, nearly two years before the demo's month, and remains
    // without the retired state.
    if (i == 20) EMP.F_PENSION = days.on(5, 1, 2024);
    EMP.SALARIO = salary;
    EMP.TIPO_NOM = office ? "01" : "02";
    EMP.CLASE_NOM = "01";
    // Only the two heads, indexes 0 and 17, pass the limit. The next highest salary is an
    // analyst's, at most 4,200,000 plus 300,000.
    EMP.REL_LABORAL = salary > 7000000 ? "02" : "01";
    EMP.REL_SINDICAL = !office && i % 2 == 0 ? "01" : "00";
    if (i % 4 == 3) {
      EMP.TP_CONTR = "FIJ";
      // Fixed-term contracts end two, three or four months after the demo's month, so none has
      // expired when the demo is laid. Day 30 is shortened if the month is February.
      EMP.F_VCMT_CONTR = days.on(6 + i % 3, 30, 2026);
    } else {
      EMP.TP_CONTR = "IND";
    }
    // The cheque test comes first: index 58 satisfies both tests and gets 02. Form 03 exists in
    // the table but is given to no employee.
    EMP.FORMAPAGO = i % 9 == 4 ? "02" : i % 7 == 2 ? "01" : "07";
    // Two characters: the header form shows bank and branch with @s2.
    EMP.BANCO = fmt::format("{:02}", 1 + i % 4);
    // Branches run from 10 to 21, the range report_tables() writes for each bank, so the
    // employee's bank and branch pair has a description.
    EMP.SUCURSAL = fmt::format("{:02}", 10 + i % 12);
    // Index 0 gives 200-314187-00. The product is taken before the remainder and reaches at most
    // 104729 * 62, about 6.5 million, which fits an int.
    EMP.CTA_BCO =
        fmt::format("{:03}-{:06}-{:02}", 200 + i % 37, 104729 * (i + 3) % 1000000, i % 97);
    EMP.DPTO = dept;
    EMP.CCOSTO = ccosto;
    // Only production is divided into sections. The logistics employees of the plant get the
    // general S00 like the office staff.
    EMP.SECCION = d == "PRO" ? (i % 3 == 0 ? "S01" : i % 3 == 1 ? "S02" : "S03") : "S00";
    EMP.AREA = office ? "A01" : "A02";
    EMP.NIVEL = job.nivel;
    EMP.UBICACION = place;
    EMP.GRUPO = office ? "G1" : "G2";
    EMP.SUBGRUPO = "SG1";
    EMP.PROYECTO = "P001";
    EMP.PRODUCTO = office ? "GEN" : "TEJ";
    EMP.CDG_CCF = std::string_view(place) == "CAL" ? "0002" : "0001";
    EMP.DIVISION = "TEX";
    EMP.SUBDIVISION = "NAC";
    // The place plus 01, as in BOG01: the key of the company's branch in structure() and of the
    // row in code_tables().
    EMP.SUC_CIA = fmt::format("{}01", place);
    EMP.CLASE_EMP = office ? "ADM" : "OPE";
    EMP.OFICIO = job.oficio;
    // Uses the moved hiring date, so it must follow that assignment. Index 1, hired in model June
    // 2019, becomes CT-2020-002 when the demo's month is January 2027 and the hiring moves to
    // March 2020.
    EMP.NROCONTRATO = fmt::format("CT-{}-{:03}", rt::year(EMP.F_ANTIGUEDAD), i + 1);
    EMP.CNSHSL = i + 1;
    EMP.CDGCIA = kCompania;
    w.row(EMP, EMP.EMPLLAVE);

    // Affiliations: health, pension and occupational risk (the "Sucursal AMA").
    struct Affiliation {
      const char* service;
      const char* entity;
    };
    // Three rows per employee, one for each service code of social_security_codes(). Only the
    // health entity varies, by odd and even index.
    for (auto [service, entity] : std::initializer_list<Affiliation>{
             {"01", i % 2 ? "EPS02" : "EPS01"}, {"02", "AFP01"}, {"03", "ARL01"}}) {
      ESE.clear();
      ESE.EMPLEADO = code;
      ESE.SERVICIO = service;
      ESE.EMP_SS = entity;
      ESE.SUCURSAL = fmt::format("{}01", place);
      w.row(ESE, ESE.ESELLAVE);
    }
    // The holidays of every completed year of service, taken in the July after it (moved
    // with the demo's months); some left a few days of last year's for later.
    const int first = hired_year + (hired_month > 7 ? 2 : 1);
    // Runs in model years, and only the dates are moved. Someone hired in June 2019 gets 2020 to
    // 2025, six rows. Someone hired in November 2012 completes the first year after July 2013, so
    // the rows begin in 2014.
    for (int year = first; year <= 2025; ++year) {
      VAC.clear();
      VAC.EMPLEADO = code;
      VAC.CNS = 1;
      // The start falls on day 1 to 10 and the return 21 days later, on 22 to 31. Only the return
      // can be shortened, when July moves to a shorter month.
      VAC.F_SAL_P = days.on(7, 1 + i % 10, year);
      VAC.F_REG_P = days.on(7, 22 + i % 10, year);
      // Takes the year after the move, so it agrees with the row's own dates; F_SAL_P has to be
      // set before this line.
      VAC.ANO = rt::year(VAC.F_SAL_P);
      VAC.F_SAL_R = VAC.F_SAL_P;
      VAC.F_REG_R = VAC.F_REG_P;
      VAC.DIAS_P = 15;
      // Fifteen days are due and taken, except in model 2025 for indexes divisible by 4: they take
      // 10 and keep 5 pending.
      VAC.DIAS_T = year == 2025 && i % 4 == 0 ? 10 : 15;
      VAC.ESTADO = "3";
      w.row(VAC, VAC.VACLLAVE);
    }
  }

  // A maternity leave under way and a sick leave long over.
  struct Leave {
    const char* employee;
    const char* kind;
    rt::Date from, to;
  };
  // The first leave begins the month before the demo's month and ends three months after it, so it
  // covers that whole month. The second ends two months before. The employee codes are indexes 5
  // and 30 of the loop above.
  for (const Leave& l :
       std::initializer_list<Leave>{{"1006", "LM", days.on(3, 10, 2026), days.on(7, 13, 2026)},
                                    {"1031", "EG", days.on(2, 2, 2026), days.on(2, 6, 2026)}}) {
    INE.clear();
    INE.EMPLEADO = l.employee;
    INE.INCAPC = l.kind;
    INE.F_INICIO = l.from;
    INE.F_FINAL = l.to;
    w.row(INE, INE.INELLAVE);
  }
}

// ---------------------------------------------------------------- user variables

void user_variables(Writer& w) {
  // A setting as name, description, type, value and the process that reads it. The value is text
  // even where the type is numeric.
  struct Variable {
    const char* name;
    const char* description;
    const char* type;
    const char* value;
    const char* process;
  };
  const Variable list[] = {
      {"Sys:FormatFecha", "Formato Fecha Mssql=@D12 Oracle=@D10", "Alfanumerica", "@D12",
       "Wnld:BrwLqe"},
      {"SYS:MENU", "Menu", "Numerica", "0", "Klldm:TreeApp"},
      {"Lqe:AplicaRet", "Aplica Retiros al Autorizar", "Alfanumerica", "S", "Wnld:BrwLqe"},
      {"Lqe:ValidaOtraLQ", "Validar Otra Liquidacion Realizada En la misma fecha ", "Alfanumerica",
       "S", "Wnld:frmLqe"},
      {"Lqe:ValidaOtraLQ_O", "Validar Otra Liquidacion Realizada En estado 2", "Alfanumerica", "N",
       "Wnld:frmLqe"},
      {"Lqe:CtrolLiq", "Control de la Liquidaciones Definitivas", "Alfanumerica", "N",
       "Wnld:BrwLqe"},
      {"Lqe:MnjSeg", "Maneja seguridad en los botones de las def.", "Alfanumerica", "N",
       "Wnld:BrwLqe"},
      {"Klld:ManjCambioReg", "Manejo de Liquidaciones por Cambio de Regimen", "Alfanumerica", "N",
       "Wnld:frmLqe"},
      {"EmpXCia", "Empleados por Compania", "Numerica", "0", "Wnld:BrwLqe"},
      {"Emp:Foto", "Foto del Empleado", "Alfanumerica", "", "Wnld:BrwLqe"},
      {"zef:LqetpCargaCVR",
       "Forma de Cargar el CVR en Memoria , 1-Periodicas,2-Definitvas,3_consolidados, Blanco "
       "todas",
       "Alfanumerica", "", "Wnld:BrwLqe"},
      {"Lqe:ValidaINE", "Validar Incapacidades para liquidaciones Definitivas ", "Alfanumerica",
       "M", "O_VALIDEINE"},
      {"Lqe:EnvioDistr", "Envios para Distribucion de Liquidaciones Defintivas", "Alfanumerica",
       "LX", "Wnld:BrwLqe"},
      {"DFLQEMTRS", "Motivos de Retiro que Traen la Fecha de retiro", "Alfanumerica", "",
       "Wnld:frmLqe"},
      {"Klld:CtrolPrd", "Control de periodos en definitivas", "Alfanumerica", "N", "Wnld:frmLqe"},
      {"Lqe:BloqSegSoc", "Bloquea el boton de la seg social", "Alfanumerica", "N", "Wnld:frmLqe"},
      {"Klld:CtrolBanco", "Control de forma pago bancos", "Alfanumerica", "N", "Wnld:frmLqe"},
      {"Lqe:MnjFchSS", "Manejo de Liquidaciones por Cambio de Regimen", "Alfanumerica", "S",
       "Wnld:frmLqe"},
      {"Fc025:Mnj_Contrat", "Codigo Centro Costo Directo", "Alfanumerica", "N", "Wnld:frmLqe"},
      {"Fc025:Cod_DP_DI", "Codigo Departamento Directo", "Alfanumerica", "DI", "Wnld:frmLqe"},
      {"DfLQEINDAFECTSS", "Indicador Para afectar la seguridad social", "Alfanumerica", "",
       "Wnld:frmLqe"},
      {"Klld:PagoBancoCheque", "Forma pago por banco", "Alfanumerica", "02", "Wnld:frmLqe"},
      {"Klld:ActualizaDatos", "Actualiza datos de la Definitiva", "Alfanumerica", "S",
       "Wnld:frmLqeEst"},
      // Authorising posts the settlement, under the demo's voucher type.
      {"DACA:CONTABILIZA", "Contabiliza definitva", "Alfanumerica", "S", "KLQD015"},
      {"Cmpbte:Def", "Comprobante", "Alfanumerica", "LQ", "KLLD:CONTABILIZALQE"},
      {"Kllg:NativaMCH", "Nativa", "Numerica", "1", "KLLD:CONTABILIZALQE"},
      // The net is paid by a payment order of the closing, not by a payables document.
      {"LQE:CREARCHQT", "Crear CHQT sin Financiero", "Alfanumerica", "S", "KLLD:CONTABILIZALQE"},
      {"CCNIF:StoreMCP", "Store Crear MCP", "Alfanumerica", "PROC_CONTAB_MCN",
       "KLLD:CONTABILIZALQE"},
      {"CCNOM:RUTA", "RUTA COMPROBANTE CONTABLE", "Alfanumerica", ".\\DATOS\\COMPROBANTE.TXT",
       "KLLD:CONTABILIZALQE"},
      {"lqe:borraAcuRollback", "borrar acu contabilizad lqe procedure return", "Alfanumerica", "N",
       "KLLD:CONTABILIZALQE"},
      {"lqe:borraMcnRollback", "borrar mcn contabilizad lqe procedure return", "Alfanumerica", "N",
       "KLLD:CONTABILIZALQE"},
  };
  // The position in the list becomes the priority, starting at 1, so a variable added in the
  // middle raises the number of those after it.
  int priority = 0;
  for (const Variable& v : list) {
    VSV.clear();
    VSV.IDVARIABLE = v.name;
    VSV.DESCRIPCION = v.description;
    VSV.TP_VARIABLE = v.type;
    VSV.DATO = v.value;
    // The value is written both as the current one and as the default, so the demo starts with the
    // two equal.
    VSV.DATO_DF = v.value;
    VSV.PROCESO = v.process;
    VSV.PRIORIDAD = ++priority;
    w.row(VSV, VSV.VSVLLAVE);
  }
}

// ---------------------------------------------------------------- security and help

// Users, rights and help texts come from the framework library's demo set; here only the
// tables the forms audit.
void audited_tables(Writer& w) {
  struct Audited {
    const char* table;
    const char* name;
  };
  for (auto [table, name] :
       std::initializer_list<Audited>{{"LQE", "LIQUIDACION_DEF"}, {"VLD", "PARAMETROS_LIQ"}}) {
    // Both audited tables get the same three flags, each 0; only the table code and its audit name
    // differ.
    ZSFL.clear();
    ZSFL.TABLA = table;
    ZSFL.AUDITORIA = name;
    ZSFL.SEG_CAMPOS = "0";
    ZSFL.POR_GRUPO = "0";
    ZSFL.CIERRA = "0";
    w.row(ZSFL, ZSFL.ZSFLLLAVE);
  }
}

// What the reports read besides: the trigger row of the report frame, the severance funds
// with each employee's fund, and the branches of the banks the employees are paid through.
void report_tables(Writer& w) {
  // Uses the variables table outside the list of user_variables(), so this row gets no priority,
  // value or process: they stay as clear() leaves them.
  VSV.clear();
  VSV.IDVARIABLE = "Rpt:Logo";
  VSV.DESCRIPCION = "Logo de los reportes (archivo de la carpeta de logos)";
  VSV.TP_VARIABLE = "Alfanumerica";
  w.row(VSV, VSV.VSVLLAVE);
  struct Code {
    const char* code;
    const char* text;
  };
  const Code funds[] = {{"01", "Fondo Cesantías Andino"},
                        {"02", "Fondo Cesantías del Pacífico"},
                        {"03", "Fondo Nacional del Ahorro"}};
  for (auto [code, text] : funds) {
    FNC.clear();
    FNC.FONDO = code;
    FNC.DESCRIPCION = text;
    w.row(FNC, FNC.FNCLLAVE);
  }
  // Four banks by twelve branches, 48 rows, which cover each pair that employees() can form from 1
  // + i % 4 and 10 + i % 12.
  for (int bank = 1; bank <= 4; ++bank)
    for (int branch = 10; branch < 22; ++branch) {
      BCU.clear();
      BCU.BANCO = fmt::format("{:02}", bank);
      BCU.SUCURSAL = fmt::format("{:02}", branch);
      BCU.DESCRIPCION = fmt::format("Oficina {:02}", branch);
      w.row(BCU, BCU.BCULLAVE);
    }
  // The same employees as employees(): codes from 1001, each with a fund since hiring.
  for (int i = 0; i < 60; ++i) {
    FEM.clear();
    FEM.EMPLEADO = std::to_string(1001 + i);
    // Funds rotate by index: 1001 gets fund 01, 1002 fund 02, 1003 fund 03 and 1004 fund 01 again.
    FEM.FONDO = funds[i % 3].code;
    // One fixed date for everybody, not moved with the demo's months; this function receives no
    // calendar.
    FEM.F_INI = rt::date(1, 1, 2012);
    w.row(FEM, FEM.FEMLLAVE);
  }
}

}  // namespace

// Runs the builders in sequence on one writer, so the totals cover the whole load. Codes come
// before the employees that use them, and employees before the settlements and postings.
DemoCounts load_demo_data() {
  Writer w;
  // Today is read once and the calendar is shared, so a load that runs past midnight at a month's
  // end doesn't mix two shifts.
  const DemoCalendar days(rt::today());
  code_tables(w);
  concepts(w);
  payrolls(w, days);
  parameters(w);
  structure(w);
  social_security_codes(w);
  employees(w, days);
  load_demo_settlements(w, days);
  load_demo_posting(w, days);
  user_variables(w);
  audited_tables(w);
  report_tables(w);
  try {
    // The operating-system login that builds the demo becomes an administrator of it.
    const auto sec = sib::load_demo_security(kCompania, kAplicacion, os_login());
    // The security set keeps its own totals and does not go through the writer, so they are added
    // by hand.
    w.counts.added += sec.added;
    w.counts.present += sec.present;
  } catch (const std::runtime_error& e) {
    // Turns a runtime error of the security step into the demo's own error type with its text
    // kept; errors from the builders above lie outside this try and pass as they are.
    throw DemoError(e.what());
  }
  return w.counts;
}

}  // namespace app
