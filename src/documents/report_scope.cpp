// The report scope copied at the start of a run, the statements built over it, and the
// document list of the per-employee reports.
#include <algorithm>

#include "documents/report_frame_state.h"
#include "platform/report/printer.h"
#include "platform/rt/text.h"
#include "shared/module_globals.h"
#include "suite/siblings/kllq.h"

namespace documents {

// Freezes the report globals into one ReportScope, builds SQL text over it and gathers the
// distinct documents that a walk's rows bring. copy_scope passes the filter and the order through
// column_dots first, so Statement can append them as they stand. Statement keeps only a reference
// to its scope, which must outlive it, and each of its calls appends at the end, so the calls must
// follow the order of the SQL.
std::string column_dots(std::string_view sql) {
  std::string out(sql);
  bool quoted = false;
  for (char& c : out) {
    // Each apostrophe flips the state: LQE:TIPO = 'A:B' becomes LQE.TIPO = 'A:B'.
    if (c == '\'')
      quoted = !quoted;  // a doubled quote closes and opens again: still inside
    else if (c == ':' && !quoted)
      c = '.';
  }
  return out;
}

// self_service, date_picture and logo keep their blank defaults here. While they are blank,
// conditions() adds no self-service condition and date() falls back to kllq's picture.
ReportScope copy_scope() {
  ReportScope s;
  const std::string kind = GLO.FCH.text();
  // The whole text must match, so kind[0] is read only when there is a character to read.
  s.date_kind = kind == "L" || kind == "C" ? kind[0] : 'R';
  s.from = GLO.F_D.get();
  s.to = GLO.F_H.get();
  s.filter = rt::clip(column_dots(GLO.FILTRADO.get()));
  s.order = rt::clip(column_dots(GLO.ORDEN.get()));
  // Writing the turned text back is harmless to a later run: with no ':' left outside quotes,
  // column_dots changes nothing.
  GLO.FILTRADO = s.filter;
  GLO.ORDEN = s.order;
  s.classification = GLO.TPCLASIF.text();
  s.resettlement_state = GLO.LQEESTADO.text();
  s.state_text = GLO.ESTADOLQE.text();
  s.state_code = GLO.CODESTADO.text();
  s.concept_range = GLO.RANGO_CPT.text();
  s.concept_from = GLO.DESDE_CPT.text();
  s.concept_to = GLO.HASTA_CPT.text();
  s.payment_form = GLO.FORMAPAGO.text();
  s.grouping = GLO.CLA_REL.text();
  s.branch = GLO.TOMA_SUC.get() != 0;
  s.bank_from = GLO.DESDE.text();
  s.bank_to = GLO.HASTA.text();
  s.company = GLO.COMPANIA.text();
  s.user = GLO.USUARIO.text();
  s.destination = rt::clip(ZEF.DESTINO.get());
  s.printer = report::printer().device();
  s.today = GLO.FECHA.get();
  s.now = GLO.HORA.get();
  return s;
}

// The column carries the LQE prefix, so the statement must have LQE in its FROM.
std::string ReportScope::date_column() const {
  switch (date_kind) {
    case 'L':
      return "LQE.F_LIQ";
    case 'C':
      return "LQE.FECHACTABLE";
    default:
      return "LQE.F_RETIRO";
  }
}

std::string ReportScope::date(rt::Date d) const {
  return kllq::date_literal(d, date_picture.empty() ? kllq::date_picture() : date_picture);
}

Statement& Statement::add(std::string_view text) {
  text_ += text;
  return *this;
}

Statement& Statement::literal(std::string_view value) {
  text_ += FNSQLFMT(value);
  return *this;
}

Statement& Statement::value(db::Arg v) {
  // Marker and value are added together, so the nth "?" belongs to the nth entry of values_; a
  // bare "?" passed through add() would shift that pairing.
  text_ += '?';
  values_.push_back(std::move(v));
  return *this;
}

Statement& Statement::date(rt::Date d) {
  text_ += scope_.date(d);
  return *this;
}

Statement& Statement::between() {
  return add(" BETWEEN ").date(scope_.from).add(" AND ").date(scope_.to);
}

// Each part starts with " AND ", so a condition must already stand in the WHERE.
Statement& Statement::conditions(bool self_service) {
  and_(scope_.filter);
  if (self_service) and_(scope_.self_service);
  return *this;
}

Statement& Statement::and_(std::string_view condition) {
  if (!rt::trim(condition).empty()) text_ += " AND " + rt::clip(condition);
  return *this;
}

Statement& Statement::order(std::string_view tail) {
  text_ += " ORDER BY ";
  // Order "LQE.SUCURSAL" with tail "LQD.EMPLEADO" gives " ORDER BY LQE.SUCURSAL,LQD.EMPLEADO". One
  // of the two must be filled, or the clause names no column.
  if (!scope_.order.empty()) text_ += scope_.order + (tail.empty() ? "" : ",");
  text_ += tail;
  return *this;
}

// EMPLEADO and F_RETIRO are not written: the line keeps its own.
void DocumentEntry::to_line(LQDRecord& l) const {
  l.DPTO = DPTO;
  l.CCOSTO = CCOSTO;
  l.SECCION = SECCION;
  l.AREA = AREA;
  l.NIVEL = NIVEL;
  l.SUCURSAL = SUCURSAL;
  l.UBICACION = UBICACION;
  l.GRUPO = GRUPO;
  l.SUBGRUPO = SUBGRUPO;
  l.PROYECTO = PROYECTO;
  l.CDG_CCF = CDG_CCF;
  l.DIVISION = DIVISION;
  l.SUBDIVISION = SUBDIVISION;
  l.SUC_CIA = SUC_CIA;
  l.REL_LABORAL = REL_LABORAL;
  l.REL_SINDICAL = REL_SINDICAL;
  l.TP_CONTR = TP_CONTR;
  l.SUCURSALAMA = SUCURSALAMA;
  l.TIPO_NOM = TIPO_NOM;
  l.CLASE_NOM = CLASE_NOM;
}

bool DocumentList::add(const LQDRecord& l) {
  // The key is cut to 20 characters just as the stored EMPLEADO is, so no two entries can look
  // alike. A repeated document leaves here, and its first line's values stand.
  if (!keys_.emplace(rt::cut(rt::clip(l.EMPLEADO.text()), 20), l.F_RETIRO).second) return false;
  DocumentEntry e;
  // Cut to the entry's widths.
  const auto w = [](const auto& field, size_t chars) {
    return rt::cut(rt::clip(field.text()), chars);
  };
  e.EMPLEADO = w(l.EMPLEADO, 20);
  e.F_RETIRO = l.F_RETIRO;
  e.DPTO = w(l.DPTO, 20);
  e.CCOSTO = w(l.CCOSTO, 20);
  e.SECCION = w(l.SECCION, 20);
  e.AREA = w(l.AREA, 20);
  e.NIVEL = w(l.NIVEL, 20);
  e.SUCURSAL = w(l.SUCURSAL, 20);
  e.UBICACION = w(l.UBICACION, 20);
  e.GRUPO = w(l.GRUPO, 20);
  e.SUBGRUPO = w(l.SUBGRUPO, 20);
  e.PROYECTO = w(l.PROYECTO, 20);
  e.CDG_CCF = w(l.CDG_CCF, 2);
  e.DIVISION = w(l.DIVISION, 20);
  e.SUBDIVISION = w(l.SUBDIVISION, 20);
  e.SUC_CIA = w(l.SUC_CIA, 16);
  e.REL_LABORAL = w(l.REL_LABORAL, 12);
  e.REL_SINDICAL = w(l.REL_SINDICAL, 12);
  e.TP_CONTR = w(l.TP_CONTR, 2);
  e.SUCURSALAMA = w(l.SUCURSALAMA, 20);
  e.TIPO_NOM = w(l.TIPO_NOM, 4);
  e.CLASE_NOM = w(l.CLASE_NOM, 4);
  // Taken before the push, so the first entry gets 1 and an entry sits at index PUNTERO - 1.
  e.PUNTERO = static_cast<int32_t>(entries_.size() + 1);
  entries_.push_back(std::move(e));
  return true;
}

// Both go together: keys left behind would make add() refuse documents no longer listed.
void DocumentList::clear() {
  entries_.clear();
  keys_.clear();
}

}  // namespace documents
