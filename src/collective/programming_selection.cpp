/*
 * Turns the ranked criteria of a window into one SQL statement and each row it returns into an
 * entry of the programming list. The path runs from fill_criteria and sort_criteria to
 * selection_sql, which separates what SQL can test from the branch bounds that it cannot;
 * selection_statement then builds the query and select_employees sends it and fills the list. The
 * QSELEMP record takes the result column by column, so its fields and the SELECT list must change
 * together and in the same order. The same Source must be passed at each step, since it decides
 * the table prefix, the catalogue and the sort direction.
 */
#include "collective/programming_selection.h"

#include <algorithm>

#include "frame/frame.h"
#include "platform/db/table.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "settlement/criteria_sql.h"
#include "shared/header_scope.h"
#include "suite/siblings/criteria.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/text_fit.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace collective {
namespace {

// One row of the selection's statement, column by column.
KLLD_RECORD_BEGIN(QSELEMP)
KLLD_CSTRING(EMPLEADO, 21)
KLLD_CSTRING(APELLIDO, 41)
KLLD_CSTRING(NOMBRE, 41)
KLLD_DATE(F_VCMT_CONTR)
KLLD_DATE(F_ANTIGUEDAD)
KLLD_CSTRING(BANCO, 21)
KLLD_CSTRING(SUCURSAL, 21)
KLLD_CSTRING(CTA_BCO, 21)
KLLD_CSTRING(CONVENIO, 21)
KLLD_LONG(AFILIADO)  // 1: the employee has the "Sucursal AMA" affiliation
KLLD_CSTRING(SUCURSALAMA, 21)
KLLD_LONG(CNS)  // the ordinary header at the programmed date; 0 none
KLLD_CSTRING(ESTADO, 2)
KLLD_CSTRING(CNSFINANCIERO, 41)
KLLD_LONG(LIQUIDADA)    // 1: the header has a line not in kind
KLLD_LONG(INCAPACIDAD)  // 1: a disability counts at the programmed date
KLLD_RECORD_END(QSELEMP)

const std::vector<CriterionRow> kEmployees = {
    {"Seccion", "EMP.SECCION"},
    {"Sucursal", "EMP.SUC_CIA"},
    {"Nomina", "EMP.TIPO_NOM,EMP.CLASE_NOM"},
    {"Empleado", "EMP.EMPLEADO"},
    {"Area", "EMP.AREA"},
    {"Depto", "EMP.DPTO"},
    {"CCosto", "EMP.CCOSTO"},
    {"Oficio", "EMP.OFICIO"},
    {"Ubicacion", "EMP.UBICACION"},
    {"Grupo", "EMP.GRUPO"},
    {"Subgrupo", "EMP.SUBGRUPO"},
    {"Tipo Contrato", "EMP.TP_CONTR"},
    {"Nivel", "EMP.NIVEL"},
    {"ClaseEmpleado", "EMP.CLASE_EMP"},
    {"Division", "EMP.DIVISION"},
    {"SubDivision", "EMP.SUBDIVISION"},
    {"Proyecto", "EMP.PROYECTO"},
    {"Producto", "EMP.PRODUCTO"},
    {"Sucursal AMA", "ESS.SUCURSAL"},
    {"Caja", "EMP.CDG_CCF"},
};

// Labels double as keys: sort_criteria finds a row's place by exact label, so "Departamento" here
// and "Depto" above are not interchangeable.
const std::vector<CriterionRow> kAgreements = {
    {"Seccion", "EMPV.SECCION"},
    {"Sucursal", "EMPV.SUC_CIA"},
    {"Nomina", "EMPV.TIPO_NOM,EMPV.CLASE_NOM"},
    {"Empleado", "EMPV.EMPLEADO"},
    {"Area", "EMPV.AREA"},
    {"Departamento", "EMPV.DPTO"},
    {"Centro Costo", "EMPV.CCOSTO"},
    {"Oficio", "EMPV.OFICIO"},
    {"Ubicacion", "EMPV.UBICACION"},
    {"Grupo", "EMPV.GRUPO"},
    {"Subgrupo", "EMPV.SUBGRUPO"},
    {"Tipo Contrato", "EMPV.TP_CONTR"},
    {"Nivel", "EMPV.NIVEL"},
    {"ClaseEmpleado", "EMPV.CLASE_EMP"},
    {"Division", "EMPV.DIVISION"},
    {"SubDivision", "EMPV.SUBDIVISION"},
    {"Proyecto", "EMPV.PROYECTO"},
};

// Must equal the column of "Sucursal AMA" in kEmployees, in upper case, because selection_sql
// upper-cases CAMPO before comparing.
constexpr const char* kAmaColumn = "ESS.SUCURSAL";

const char* table_of(Source source) {
  return source == Source::Agreements ? "EMPV" : "EMP";
}

// "emp:seccion" as EMP.SECCION, each column of a criterion; the builder has checked them.
std::vector<std::string> columns_of(std::string_view written) {
  // For "emp:tipo_nom,emp:clase_nom" the first pass cuts at position 12 and stores EMP.TIPO_NOM;
  // the second finds no comma, takes the rest as EMP.CLASE_NOM and returns. Empty pieces are
  // dropped.
  std::vector<std::string> out;
  while (true) {
    const size_t comma = written.find(',');
    std::string c = rt::upper(rt::trim(written.substr(0, comma)));
    std::replace(c.begin(), c.end(), ':', '.');
    if (!c.empty()) out.push_back(c);
    if (comma == std::string_view::npos) return out;
    written.remove_prefix(comma + 1);
  }
}

}  // namespace

const std::vector<CriterionRow>& criteria_catalogue(Source source) {
  return source == Source::Agreements ? kAgreements : kEmployees;
}

void fill_criteria(CriteriaList& list, Source source) {
  // Refilling discards the priorities and bounds the user had entered.
  list.free();
  for (const CriterionRow& r : criteria_catalogue(source)) {
    suite::QclEntry e;
    e.CLASIFICA = r.label;
    e.CAMPO = r.column;
    e.CLA2 = sib::fit(r.label, 20);
    std::string prompt = r.label;
    // The lookup leaves its answer in the shared DTR buffer, so the description has to be read
    // before the next label is looked up. A blank description keeps the label.
    VERDTR(rt::clip(r.label));
    if (!rt::clip(DTR.DESCRIPCION.text()).empty()) prompt = rt::clip(DTR.DESCRIPCION.text());
    e.PROMPT = sib::fit(prompt, 40);
    list.buf = e;
    list.add();
  }
}

void sort_criteria(CriteriaList& list, Source source) {
  const std::vector<CriterionRow>& catalogue = criteria_catalogue(source);
  // A label missing from the catalogue gets the position after the last one, so it sorts behind
  // the known criteria of its priority.
  auto place = [&](const suite::QclEntry& e) {
    for (size_t i = 0; i < catalogue.size(); ++i)
      if (rt::clip(e.CLASIFICA) == catalogue[i].label) return i;
    return catalogue.size();
  };
  // A copy is needed because the queue is emptied before it is filled again from these rows.
  std::vector<suite::QclEntry> rows = list.entries();
  std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
    // CNS1 values 0, 2, 1 become 2, 1, 0 for employees and 0, 1, 2 for agreements. The catalogue
    // position decides only between equal values.
    if (a.CNS1 != b.CNS1) return source == Source::Agreements ? a.CNS1 < b.CNS1 : a.CNS1 > b.CNS1;
    return place(a) < place(b);
  });
  list.free();
  for (const suite::QclEntry& e : rows) {
    list.buf = e;
    list.add();
  }
}

// Applies the same CNS > 0 test as selection_sql. True does not promise a SQL condition: the
// chosen row may be "Sucursal AMA", which is tested after reading.
bool any_chosen(const CriteriaList& list) {
  for (const suite::QclEntry& e : list.entries())
    if (e.CNS > 0) return true;
  return false;
}

SelectionSql selection_sql(const std::vector<suite::QclEntry>& criteria, Source source) {
  SelectionSql out;
  const std::string table = table_of(source);
  std::vector<suite::QclEntry> chosen;
  for (const suite::QclEntry& e : criteria) {
    if (e.CNS <= 0) continue;
    // ESS is not joined by the statement, so this criterion must never reach the builder. Its
    // bounds travel separately and select_employees applies them row by row.
    if (source == Source::Employees && rt::upper(rt::clip(e.CAMPO)) == kAmaColumn) {
      out.ama = true;
      out.ama_low = rt::upper(rt::clip(e.DESDE));
      out.ama_high = rt::upper(rt::clip(e.HASTA));
      continue;
    }
    if (rt::clip(e.CAMPO).empty()) continue;
    chosen.push_back(e);
  }
  // Only the selection's own table is offered to the builder. On failure the result goes back with
  // condition and order still empty, so callers must look at ok first.
  const classification::CriteriaSql built =
      classification::build_criteria_sql(chosen, {.tables = {table}});
  if (!built.ok) {
    out.ok = false;
    out.error = built.error;
    return out;
  }
  // The state test always opens the condition, which is why WHERE has something to stand on even
  // when no criterion was chosen. Agreements need both the agreement row and its employee in that
  // state.
  out.condition = table + ".ESTADO = " + FNSQLFMT(" ");
  if (source == Source::Agreements) out.condition += " And EMP.ESTADO = " + FNSQLFMT(" ");
  if (!built.condition.empty()) out.condition += " And " + built.condition;

  // The builder leaves "Empleado" out of its order; here it keeps its place among the others.
  std::vector<std::string> order;
  // The ORDER BY follows the order of the criteria passed in, and a repeated column keeps its
  // first place. "Nomina" followed by "Empleado" gives EMP.TIPO_NOM,EMP.CLASE_NOM,EMP.EMPLEADO.
  for (const suite::QclEntry& e : chosen)
    for (const std::string& c : columns_of(e.CAMPO))
      if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
  // The closing columns order the rows that the criteria leave equal; one already present is not
  // added twice.
  for (const std::string& last : source == Source::Agreements
                                     ? std::vector<std::string>{"EMPV.EMPLEADO", "EMPV.CONVENIO"}
                                     : std::vector<std::string>{"EMP.EMPLEADO"})
    if (std::find(order.begin(), order.end(), last) == order.end()) order.push_back(last);
  for (const std::string& c : order) out.order += (out.order.empty() ? "" : ",") + c;
  return out;
}

// Expects the result of a selection_sql call that succeeded: an empty condition or order would
// leave WHERE or ORDER BY with nothing after it.
std::string selection_statement(const Programming& values, const SelectionSql& sql, Source source,
                                const std::optional<std::string>& ama_service) {
  const bool agreements = source == Source::Agreements;
  const std::string retired = kllq::date_literal(values.retirement);
  // The contract's expiry, when there is one, takes the place of the retirement date.
  const std::string programmed =
      values.contract_expiry == 1 ? "COALESCE(EMP.F_VCMT_CONTR, " + retired + ")" : retired;
  // With the criterion chosen but no service found, the affiliation columns become the constants 0
  // and ''. select_employees still tests sql.ama, so it then drops every row.
  const bool ama = sql.ama && ama_service.has_value();
  const frame::DisabilityRule disability = frame::disability_rule();

  std::string s =
      "SELECT EMP.EMPLEADO, EMP.APELLIDO, EMP.NOMBRE, EMP.F_VCMT_CONTR, EMP.F_ANTIGUEDAD, "
      "EMP.BANCO, EMP.SUCURSAL, EMP.CTA_BCO, ";
  // Literals stand in for columns a source does not have, so that the later ones keep their
  // position in QSELEMP.
  s += agreements ? "EMPV.CONVENIO, " : "'', ";
  s += ama ? "CASE WHEN ESE.EMPLEADO IS NULL THEN 0 ELSE 1 END, ESE.SUCURSAL, " : "0, '', ";
  s += "LQE.CNS, LQE.ESTADO, LQE.CNSFINANCIERO, CASE WHEN LQE.CNS IS NOT NULL AND EXISTS "
       "(SELECT 1 FROM LQD WHERE LQD.CNS_LQE = LQE.CNS AND LQD.EMPLEADO = LQE.EMPLEADO AND "
       "LQD.F_RETIRO = LQE.F_RETIRO AND LQD.ESTADO <> " +
       FNSQLFMT("2") + ") THEN 1 ELSE 0 END, CASE WHEN" +
       disability.current_condition("EMP.EMPLEADO", programmed) + " THEN 1 ELSE 0 END";
  // An employee with three agreement rows that meet the condition yields three list rows.
  s += agreements ? " FROM EMPV INNER JOIN EMP ON EMP.EMPLEADO = EMPV.EMPLEADO" : " FROM EMP";
  // The outer join keeps employees without the affiliation in the result; they are counted as read
  // and dropped afterwards.
  if (ama)
    s += " LEFT JOIN ESE ON ESE.EMPLEADO = EMP.EMPLEADO AND ESE.SERVICIO = " +
         FNSQLFMT(*ama_service);
  // Choosing one number in the subquery keeps one row per employee. A plain join on employee and
  // date would repeat the employee for each header. The date is the programmed expression, so with
  // contract expiry each employee is matched on their own date.
  s += " LEFT JOIN LQE ON LQE.CNS = (SELECT MIN(H.CNS) FROM LQE H WHERE H.EMPLEADO = "
       "EMP.EMPLEADO AND H.F_RETIRO = " +
       programmed + " AND H.INDRELIQ NOT IN (" + FNSQLFMT("1") + "," + FNSQLFMT("2") + "))";
  s += " WHERE " + sql.condition;

  const std::string direct =
      rt::clip(LEERVSV("Fc025:Cod_DP_DI", 0, "Codigo Departamento Directo", "Alfanumerica", "DI"));
  const std::string managed = rt::upper(rt::clip(
      LEERVSV("Fc025:Mnj_Contrat", 0, "Maneja contratos directos Directo", "Alfanumerica", "N")));
  // The exclusion needs both a department code and an "S"; either one missing leaves the
  // department in.
  if (!direct.empty() && managed == "S") s += " AND  EMP.DPTO <> " + FNSQLFMT(direct);
  // The user's own restrictions name the employee's columns unqualified: they are read
  // where EMP is the only table.
  std::string reach;
  if (const std::string self = shared::self_service_condition("EMP"); !self.empty())
    reach = " WHERE " + self;
  // Whichever restriction comes first opens the WHERE and the second continues with AND. With
  // neither, reach stays empty and no subquery is added.
  if (shared::company_restricted())
    reach += (reach.empty() ? " WHERE " : " AND ") + shared::company_condition("EMP.EMPLEADO");
  if (!reach.empty()) s += " AND EMP.EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP" + reach + ")";
  s += " ORDER BY " + sql.order;
  return s;
}

void select_employees(const Programming& values, const SelectionSql& sql, Source source,
                      const std::optional<std::string>& ama_service, ProgrammingList& list,
                      const SelectionProgress& progress) {
  // Emptied before the statement is sent, so a refused statement leaves an empty list, not the
  // previous selection.
  list.free();
  const std::string statement = selection_statement(values, sql, source, ama_service);
  // Counts the whole table, without the condition, so the number read can end well below it.
  const long long total = source == Source::Agreements ? EMPV.records() : EMP.records();
  const char* disability = frame::disability_rule().text();
  db::Table<QSELEMPRecord> t;
  if (!t.sql(statement)) {
    ui::stop(t.error() + " EMP " + t.driver_error() + " " + statement, statement);
    return;
  }
  int read = 0;
  while (t.next()) {
    ++read;
    const std::string name = rt::clip(t.APELLIDO.text()) + " " + rt::clip(t.NOMBRE.text());
    if (progress) progress(read, total, name);
    if (sql.ama) {
      // Rows dropped here have already been counted and reported as progress.
      if (t.AFILIADO.value() != 1) continue;
      const std::string branch = rt::upper(rt::clip(t.SUCURSALAMA.text()));
      // Both bounds are inclusive and compared as text, not as numbers: bounds "1" and "5" admit
      // "10", while "01" and "05" reject "1".
      if (branch < sql.ama_low || branch > sql.ama_high) continue;
    }
    QlqeEntry r;
    r.EMPLEADO = t.EMPLEADO.text();
    r.NOMBRE = rt::cut(name, 40);
    // Repeats the choice made by the COALESCE in the statement. The two must agree, or the header
    // number stored below would belong to another retirement date than the row's.
    r.F_RETIRO = values.contract_expiry == 1 && t.F_VCMT_CONTR.value() > 0 ? t.F_VCMT_CONTR.value()
                                                                           : values.retirement;
    r.F_LIQ = values.settlement;
    r.F_INGRESO = t.F_ANTIGUEDAD.value();
    // Zero means the outer join found no header; the row then keeps its default number and
    // observation.
    if (t.CNS.value() != 0) {
      const bool authorised =
          !rt::clip(t.ESTADO.text()).empty() || !rt::clip(t.CNSFINANCIERO.text()).empty();
      // Authorised outranks settled, and settled outranks merely existing: a header with both
      // state and financial number blank but with a line not in kind gets kExisteConLiquidacion.
      r.ESTADO = authorised                 ? kExisteAutorizado
                 : t.LIQUIDADA.value() == 1 ? kExisteConLiquidacion
                                            : kExisteLqe;
      r.CNS = t.CNS.value();
    }
    // Added after any header observation, so ESTADO may no longer equal one of the kExiste
    // constants. Without a header the text stands alone after a space.
    if (t.INCAPACIDAD.value() == 1)
      r.ESTADO = rt::cut(rt::clip(r.ESTADO) + " " + rt::clip(disability), 60);
    r.MOT_RETIRO = rt::cut(values.motive, 2);
    r.PER_PRO_ULP = values.last_payment_period;
    r.F_ULP = values.last_payment;
    r.PER_PRO_ACUM = values.accumulation_period;
    r.FORMAPAGO = rt::cut(values.payment_form, 16);
    r.INDAFECTSS = values.social_security;
    r.RPTAFCT = values.contract_expiry;
    r.F_RET_ANT = values.final_payments;
    r.FECHACTABLE = values.accounting;
    r.BANCO = t.BANCO.text();
    r.SUCURSAL = t.SUCURSAL.text();
    r.CTA_BCO = t.CTA_BCO.text();
    r.CONVENIO = t.CONVENIO.text();
    list.buf = r;
    list.add();
  }
  // The loop ends in the same way after the last row and after a read error; only the code tells
  // them apart. Rows added before an error stay in the list.
  if (t.error_code() != db::kNoRecord)
    ui::stop(t.error() + " EMP " + t.driver_error() + " " + statement, statement);
}

}  // namespace collective
