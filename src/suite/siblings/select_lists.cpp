// The select lists that the module's windows open, by procedure name.
#include "platform/rt/text.h"
#include "suite/globals.h"
#include "suite/siblings/select_list.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace sib {
namespace {

// " AND "-joined conditions; a blank value adds none.
struct Where {
  // Stays empty until a condition is added, and an empty text means all rows.
  std::string text;
  // The column name goes into the text as written; only the value is made a literal. With
  // CPR.TIPO_NOM blank and CPR.CLASE_NOM filled, the result holds the second condition alone,
  // without a leading AND.
  Where& eq(const char* column, const std::string& value) {
    if (rt::clip(value).empty()) return *this;
    if (!text.empty()) text += " AND ";
    text += std::string(column) + " = " + FNSQLFMT(value);
    return *this;
  }
  // Takes a finished condition, so its values must be literals already. The parentheses keep an OR
  // inside it from reaching past the conditions joined around it.
  Where& raw(const std::string& condition) {
    if (rt::clip(condition).empty()) return *this;
    if (!text.empty()) text += " AND ";
    text += "(" + rt::clip(condition) + ")";
    return *this;
  }
};

// Limits the periods to the payroll type and class in the CPR buffer, which the caller primes.
// With one blank the other still applies; with both blank the text is empty and all periods are
// listed.
std::string periods_of_payroll() {
  return Where{}
      .eq("CPR.TIPO_NOM", CPR.TIPO_NOM.text())
      .eq("CPR.CLASE_NOM", CPR.CLASE_NOM.text())
      .text;
}

// Shared by the five lists over CPR, so a column added here shows in all of them.
const std::vector<ListColumn> kPeriods = {{"TIPO_NOM", "Tipo"},
                                          {"CLASE_NOM", "Clase"},
                                          {"ANO", "Año"},
                                          {"MES", "Mes"},
                                          {"PERIODO", "Periodo"},
                                          {"ESTADO", "Estado"},
                                          {"F_INICIAL", "Fecha Inicial"},
                                          {"F_FINAL", "Fecha Final"}};
// Shared by the two concept lists, which differ in name and caption only.
const std::vector<ListColumn> kConcepts = {
    {"CONCEPTO", "Concepto"}, {"DESCRIPCION", "Descripción"}, {"TIPO", "Tipo"}};

// Registers the lists in the order in which find_select_list searches them. The table and filter
// functions are stored, not called: they run when a list opens, so they see the table object of
// the thread that opens it and the values of that moment. Reading a global here instead would fix
// its value for the whole run.
std::vector<SelectList> build() {
  std::vector<SelectList> l;
  // Without a filter argument the function is left empty; run_select_list tests for that and shows
  // all rows.
  auto add = [&](std::string name, std::string caption, std::function<db::TableAccess&()> table,
                 std::vector<ListColumn> columns, std::function<std::string()> filter = {}) {
    l.push_back({std::move(name), std::move(caption), std::move(table), std::move(columns),
                 std::move(filter)});
  };
  // Unfiltered: employees are listed whatever their ESTADO, which has a column of its own.
  add("CO2:SLCEMP", "Selección de Empleados", []() -> db::TableAccess& { return EMP; },
      {{"EMPLEADO", "Empleado"},
       {"APELLIDO", "Apellidos"},
       {"NOMBRE", "Nombres"},
       {"DOCTO_IDENT", "Documento"},
       {"ESTADO", "Estado"}});
  add(
      "CO2:SLCCPT", "Selección de Conceptos", []() -> db::TableAccess& { return CPT; }, kConcepts);
  add(
      "CO3:BRWCPT", "Conceptos", []() -> db::TableAccess& { return CPT; }, kConcepts);
  add("CO3:BRWMTR", "Motivos de Retiro", []() -> db::TableAccess& { return MTR; },
      {{"MOT_RETIRO", "Motivo"}, {"MOTIVO", "Descripción"}});
  add("QRLC2:BRWFPF_D", "Formas de Pago", []() -> db::TableAccess& { return FPF; },
      {{"FORMAPAGO", "Forma de Pago"}, {"DESCRIPCION", "Descripción"}, {"IND_BANCO", "Banco"}});
  add("QRLC2:BRWBCO", "Bancos", []() -> db::TableAccess& { return BCO; },
      {{"BANCO", "Banco"}, {"DESCRIPCION", "Descripción"}});
  add("COMUN:BRWOFI", "Oficios", []() -> db::TableAccess& { return OFI; },
      {{"OFICIO", "Oficio"}, {"DESCRIPCION", "Descripción"}});
  add("COMUN:BRWREL", "Relaciones Laborales", []() -> db::TableAccess& { return REL; },
      {{"REL_LABORAL", "Relación"}, {"DESCRIPCION", "Descripción"}});
  add("COMUN:BRWRSI", "Relaciones Sindicales", []() -> db::TableAccess& { return RSI; },
      {{"REL_SINDICAL", "Relación"}, {"DESCRIPCION", "Descripción"}});
  add("COMUN:BRWCCF", "Cajas de Compensación", []() -> db::TableAccess& { return CCF; },
      {{"CDG_CCF", "Caja"}, {"DESCRIPCION", "Descripción"}});
  add("KLCOMUN:SLCSUC", "Sucursales", []() -> db::TableAccess& { return SUC; },
      {{"SUCURSAL", "Sucursal"}, {"DESCRIPCION", "Descripción"}});
  add("WDOC:BRWCTB", "Tipos de Contrato", []() -> db::TableAccess& { return CTB; },
      {{"TP_CONTR", "Tipo"}, {"DESCRIPCION", "Descripción"}});
  // Shows the templates of the type in the global TIPOPLT, or all of them when it is blank.
  add(
      "WPOL:BRWPLT", "Plantillas", []() -> db::TableAccess& { return PLT; },
      {{"CODIGO", "Código"}, {"TIPO", "Tipo"}, {"DESCRIPCION", "Descripción"}},
      [] { return Where{}.eq("PLT.TIPO", suite::glo().TIPOPLT.text()).text; });
  add("NOM:SLCNOM", "Nóminas", []() -> db::TableAccess& { return NOM; },
      {{"TIPO_NOM", "Tipo"}, {"CLASE_NOM", "Clase"}, {"DESCRIPCION", "Descripción"}});
  // Three registered names for one and the same list; each gets its own entry.
  for (const char* name : {"NOM:SLCCPR", "NOM:SLCCPRN", "NOM:SLCCPR_NOM"})
    add(
        name, "Periodos de Nómina", []() -> db::TableAccess& { return CPR; }, kPeriods,
        periods_of_payroll);
  // Adds TIPOPERIODO "D" to the payroll's own condition. With both the type and the class primed,
  // the payroll part stands in parentheses before the AND; with neither, raw() adds nothing and
  // TIPOPERIODO is the whole condition.
  add(
      "NOM:SLCCPRND", "Periodos de Liquidaciones Definitivas",
      []() -> db::TableAccess& { return CPR; }, kPeriods,
      [] { return Where{}.raw(periods_of_payroll()).eq("CPR.TIPOPERIODO", "D").text; });
  add(
      "QRLC0:BRWDTX", "Valores de Estructura por Compañía",
      []() -> db::TableAccess& { return DTX; },
      {{"INDICE", "Indice"},
       {"CODIGO", "Código"},
       {"COMPANIA", "Compañía"},
       {"DESCRIPCION", "Descripción"}},
      [] {
        // The index comes from the globals but the company from the DTX buffer, so the caller
        // primes COMPANIA there before opening the list. Left blank, the values of all companies
        // are shown.
        return Where{}
            .eq("DTX.INDICE", suite::glo().INDICE.text())
            .eq("DTX.COMPANIA", DTX.COMPANIA.text())
            .text;
      });
  // Like the list above but over DTS and without a company: the global INDICE alone narrows it.
  add(
      "QRLC0:BRWDTS", "Valores de Estructura", []() -> db::TableAccess& { return DTS; },
      {{"INDICE", "Indice"}, {"CODIGO", "Código"}, {"DESCRIPCION", "Descripción"}},
      [] { return Where{}.eq("DTS.INDICE", suite::glo().INDICE.text()).text; });
  // The caller hands its condition over in GLO:FILTRO_OTRO (values already literals).
  add(
      "QRLC0:BRWDTUP", "Dependencias de Estructura", []() -> db::TableAccess& { return DTUP; },
      {{"INDICEPAPA", "Indice Padre"},
       {"CODIGOPAPA", "Código Padre"},
       {"INDICE", "Indice"},
       {"CODIGO", "Código"}},
      [] {
        // The user's company and the caller's condition must both hold. Since raw() adds
        // parentheses, an OR in the caller's text cannot bring in rows of another company. When
        // CIAUSR is blank, the caller's condition stands alone.
        return Where{}
            .eq("DTUP.COMPANIA", suite::glo().CIAUSR.text())
            .raw(suite::glo().FILTRO_OTRO.text())
            .text;
      });
  add(
      "WNNV:BRWNVN", "Novedades de Nómina", []() -> db::TableAccess& { return NVN; },
      {{"EMPLEADO", "Empleado"},
       {"CONCEPTO", "Concepto"},
       {"HORAS", "Horas"},
       {"VALOR", "Valor"},
       {"ENVIO", "Envío"}},
      [] {
        // The employee comes from the EMP buffer and the rest from the globals, where the period
        // is called PRD. Each blank value drops its condition: without ENVIO the entries of every
        // ENVIO are listed, and with no employee in the buffer those of all employees in the
        // period.
        const suite::Globals& g = suite::glo();
        return Where{}
            .eq("NVN.EMPLEADO", EMP.EMPLEADO.text())
            .eq("NVN.TIPO_NOM", g.TIPO_NOM.text())
            .eq("NVN.CLASE_NOM", g.CLASE_NOM.text())
            .eq("NVN.ANO", g.ANO.text())
            .eq("NVN.MES", g.MES.text())
            .eq("NVN.PERIODO", g.PRD.text())
            .eq("NVN.ENVIO", g.ENVIO.text())
            .text;
      });
  // The collective programming's accumulation periods: those of final settlements.
  add(
      "NOM:SLCCPR_NOMD", "Periodos de Liquidaciones Definitivas",
      []() -> db::TableAccess& { return CPR; }, kPeriods,
      [] { return Where{}.raw(periods_of_payroll()).eq("CPR.TIPOPERIODO", "D").text; });
  // An employee's agreement rows and contracts: the caller primes the employee (and, for the
  // contracts, the agreement) in the table's buffer.
  add(
      "KL1CV:BRWEMPVEMPZ", "Convenios del Empleado", []() -> db::TableAccess& { return EMPV; },
      {{"EMPLEADO", "Empleado"},
       {"CONVENIO", "Convenio"},
       {"ESTADO", "Estado"},
       {"F_INI", "Fecha Inicial"},
       {"F_RETIRO", "Fecha Retiro"}},
      [] { return Where{}.eq("EMPV.EMPLEADO", EMPV.EMPLEADO.text()).text; });
  // The agreement is optional: with just the employee primed in EMPZ, the contracts under all of
  // that employee's agreements are listed.
  add(
      "KL1CV:BRWEMPZ", "Contratos por Convenio", []() -> db::TableAccess& { return EMPZ; },
      {{"CNSEMPZ", "Consecutivo"},
       {"EMPLEADO", "Empleado"},
       {"CONVENIO", "Convenio"},
       {"ESTADO", "Estado"},
       {"F_INICIO", "Fecha Inicial"},
       {"F_RETIRO", "Fecha Retiro"}},
      [] {
        // Both values are read from the buffer of the table being listed. This works because
        // run_select_list builds the filter before its first page read.
        return Where{}
            .eq("EMPZ.EMPLEADO", EMPZ.EMPLEADO.text())
            .eq("EMPZ.CONVENIO", EMPZ.CONVENIO.text())
            .text;
      });
  // The branches of the bank primed in BCU: a payment relation's bank bound with its branch.
  add(
      "QRLC2:BRWBCU", "Sucursales Bancarias", []() -> db::TableAccess& { return BCU; },
      {{"BANCO", "Banco"}, {"SUCURSAL", "Sucursal"}, {"DESCRIPCION", "Descripción"}},
      [] { return Where{}.eq("BCU.BANCO", BCU.BANCO.text()).text; });
  return l;
}

}  // namespace

// The lists are built on the first call and never changed afterwards, so the pointers that
// find_select_list returns stay valid. C++ runs the initialisation of a local static once, even
// when several threads make the first call together.
const std::vector<SelectList>& select_lists() {
  static const std::vector<SelectList> lists = build();
  return lists;
}

}  // namespace sib
