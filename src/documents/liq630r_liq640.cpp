/*
 * Builds two employee lists from the settlement lines of one SQL statement. Each line leads from
 * the LQD buffer to its header, and from there to the employee, fund and job, which are read again
 * only when their keys change. The buffers then give an entry, kept once per key in a map that
 * later supplies the file lines and export rows. The general list prints while the rows arrive,
 * the confirmed one from the map after the last row. The heading values have to be set before the
 * first print.
 */
#include "documents/liq630r_liq640.h"

#include "documents/report_frame.h"

#include <string>

#include "classification/classification.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace documents {
namespace {

std::string upper_clip(std::string_view s) {
  return rt::upper(rt::clip(s));
}

std::string day_text(rt::Date d) {
  return rt::format(static_cast<double>(d), "@d6.");
}

// The export carries a date as its plain day number; the picture of the export column gives it its
// form.
std::string day_number(rt::Date d) {
  return std::to_string(d);
}

}  // namespace

// Case and trailing blanks do not count: "l " gives LQE.F_LIQ. A blank or unknown kind falls to
// the retirement date, and the caller's text itself does not enter the statement.
std::string list_date_column(std::string_view date_kind) {
  const std::string k = upper_clip(date_kind);
  if (k == "L") return "LQE.F_LIQ";
  if (k == "C") return "LQE.FECHACTABLE";
  return "LQE.F_RETIRO";
}

std::string list_statement(ListKind kind, const ListScope& scope) {
  const std::string column = list_date_column(scope.date_kind);
  const auto date = [&scope](rt::Date d) {
    return scope.date_picture.empty() ? kllq::date_literal(d)
                                      : kllq::date_literal(d, scope.date_picture);
  };
  std::string s =
      "SELECT LQD.* FROM LQD,LQE WHERE LQD.EMPLEADO  =  LQE.EMPLEADO  AND LQD.F_RETIRO  =  "
      "LQE.F_RETIRO  AND LQD.CNS_LQE   =  LQE.CNS  AND  LQE.INDRELIQ NOT IN(" +
      FNSQLFMT("1") + "," + FNSQLFMT("2") + ")" + " AND " + column + "  BETWEEN " +
      date(scope.from) + " AND " + date(scope.to);
  if (kind == ListKind::Confirmed) s += " AND LQE.ESTADO  = " + FNSQLFMT("2");
  if (const std::string f = rt::clip(scope.filter); !rt::trim(f).empty()) s += " AND " + f;
  if (const std::string self = rt::clip(scope.self_service); !rt::trim(self).empty())
    s += " AND " + self;
  // The fixed columns close the ordering, so an employee's lines stay together within each value
  // of the order asked for. With order "LQE.CCOSTO" and kind R the tail is " ORDER BY LQE.CCOSTO,
  // LQE.EMPLEADO,LQE.F_RETIRO"; with a blank order the clip drops the space after BY and the
  // literal brings its own.
  std::string order = " ORDER BY ";
  if (!rt::trim(scope.order).empty()) order += rt::clip(scope.order) + ",";
  return rt::clip(s) + rt::clip(order) + " LQE.EMPLEADO," + column;
}

// Eleven names, one for each field syt_lines gives the general list, in the same order.
const std::vector<std::string>& liq630r_syt_header() {
  static const std::vector<std::string> h = {
      " Estructura",      " Empleado",        " Apellidos y Nombres",   " Fecha de Ingreso",
      " Fecha de Retiro", " Oficio",          " Descripcion",           " Fondo",
      " Descripcion",     " Centro de Costo", " Documento de Identidad"};
  return h;
}

EmployeeList::EmployeeList(ListKind kind, report::Report& report,
                           std::function<void(std::string_view)> progress)
    : kind_(kind), report_(report), progress_(std::move(progress)) {}

// Lines of one header come together: the header is read again only when the number changes.
void EmployeeList::read_header() {
  const int32_t cns = LQD.CNS_LQE.value();
  // The count guards the first row: last_header_ starts at 0, so a first line numbered 0 would
  // otherwise pass as already read. A missing header is not looked up again for the same number,
  // since header_found_ keeps the answer.
  if (cns == last_header_ && reads_.headers > 0) return;
  last_header_ = cns;
  ++reads_.headers;
  LQE.clear();
  LQE.CNS = cns;
  header_found_ = LQE.get(LQE.LQELLAVE0);
  if (!header_found_) LQE.clear();
}

// The employee, the fund and the job: all of them the employee's, read when it changes. The
// descriptions of a fund and a job are read once per code.
void EmployeeList::read_employee() {
  const std::string employee = LQE.EMPLEADO.text();
  ++reads_.employees;
  EMP.clear();
  EMP.EMPLEADO = employee;
  EMP.get_or_clear(EMP.EMPLLAVE);
  // Without an employee row the name is blank, not a lone blank.
  nombres_ =
      rt::clip(rt::cut(rt::clip(EMP.APELLIDO.text()) + " " + rt::clip(EMP.NOMBRE.text()), 35));
  last_employee_ = employee;

  ++reads_.funds;
  const std::string statement = "SELECT * FROM FEM  WHERE FEM.EMPLEADO =  " + FNSQLFMT(employee);
  if (!FEM.sql(statement)) ui::stop(FEM.error() + " " + FEM.driver_error(), statement);
  if (!FEM.next()) FEM.clear();
  const std::string fondo = FEM.FONDO.text();
  auto f = fund_names_.find(fondo);
  if (f == fund_names_.end()) {
    ++reads_.fund_names;
    FNC.clear();
    FNC.FONDO = fondo;
    FNC.get_or_clear(FNC.FNCLLAVE);
    f = fund_names_.emplace(fondo, FNC.DESCRIPCION.text()).first;
  }
  // A cached code skips the read of FNC, which would leave the buffer on the fund last read. Only
  // the code and description are restored here; the other FNC fields may still belong to another
  // fund.
  FNC.FONDO = fondo;
  FNC.DESCRIPCION = f->second;

  const std::string oficio = EMP.OFICIO.text();
  auto j = job_names_.find(oficio);
  if (j == job_names_.end()) {
    ++reads_.jobs;
    OFI.clear();
    OFI.OFICIO = oficio;
    OFI.get_or_clear(OFI.OFILLAVE);
    j = job_names_.emplace(oficio, OFI.DESCRIPCION.text()).first;
  }
  // Restored for the same reason as the fund: current() takes the job description from this
  // buffer, cached or not.
  OFI.OFICIO = oficio;
  OFI.DESCRIPCION = j->second;
}

// Copies the values out of the buffers, which later rows overwrite. It runs after KLLD_DISRMPTO in
// row() because it takes the break values from GLO.
ListEntry EmployeeList::current() const {
  return {.rpmto = GLO.RPMTO.text(),
          .camrpmto = GLO.CAMRPMTO.text(),
          .descpmto = GLO.DESCPMTO.text(),
          .empleado = LQE.EMPLEADO.text(),
          .nombre = nombres_,
          .f_ingreso = LQE.F_INGRESO.value(),
          .f_retiro = LQE.F_RETIRO.value(),
          .oficio = EMP.OFICIO.text(),
          .oficio_descripcion = OFI.DESCRIPCION.text(),
          .fondo = FEM.FONDO.text(),
          .fondo_descripcion = FNC.DESCRIPCION.text(),
          .ccosto = EMP.CCOSTO.text(),
          .docto_ident = EMP.DOCTO_IDENT.text()};
}

// The cost centre comes separately because the general page shows that of the settlement header,
// while the entry holds the employee's. The names set here have to be among the values of the
// layouts.
void EmployeeList::bind_line(const ListEntry& e, std::string_view ccosto) {
  report_.set("RPMTO", e.rpmto);
  report_.set("CAMRPMTO", e.camrpmto);
  report_.set("DESCPMTO", e.descpmto);
  report_.set("EMPLEADO", e.empleado);
  report_.set("NOMBRES", e.nombre);
  report_.set("F_INGRESO", static_cast<double>(e.f_ingreso));
  report_.set("F_RETIRO", static_cast<double>(e.f_retiro));
  report_.set("OFICIO", e.oficio);
  report_.set("OFIDESC", e.oficio_descripcion);
  report_.set("FONDO", e.fondo);
  report_.set("FNCDESC", e.fondo_descripcion);
  report_.set("CCOSTO", ccosto);
  report_.set("DOCTO_IDENT", e.docto_ident);
}

// A line stopped by either early return leaves nothing behind, neither print nor entry. The
// employee is compared after the header is read, since the code comes from LQE.
void EmployeeList::row() {
  if (upper_clip(LQD.ESTADO.text()) == "2") return;  // a payment in kind
  read_header();
  if (!header_found_) return;
  // employee_read_ covers a first employee with a blank code, which would equal the initial
  // last_employee_.
  if (!employee_read_ || LQE.EMPLEADO.text() != last_employee_) {
    read_employee();
    employee_read_ = true;
  }
  if (progress_) progress_(nombres_);
  KLLD_DISRMPTO();
  ListEntry e = current();
  if (kind_ == ListKind::General) {
    bind_line(e, LQE.CCOSTO.text());
    report_.set("LQD_EMPLEADO", LQD.EMPLEADO.text());
    report_.set("CONCEPTO", LQD.CONCEPTO.text());
    report_.set("HORAS", LQD.HORAS.value());
    report_.set("SAL_PRO", LQD.SAL_PRO.value());
    report_.print("detalle");
    // The entry's widths are those of its list.
    e.empleado = LQD.EMPLEADO.text();
    // The cuts follow the print, so they shape the entry and not the page. rpmto is cut before it
    // becomes part of the key: two break values alike in their first 100 characters share one
    // entry. The name needs no cut, as read_employee holds it to 35.
    e.rpmto = rt::cut(e.rpmto, 100);
    e.camrpmto = rt::cut(e.camrpmto, 100);
    e.descpmto = rt::cut(e.descpmto, 100);
    e.oficio = rt::cut(e.oficio, 12);
    e.oficio_descripcion = rt::cut(e.oficio_descripcion, 150);
    e.fondo = rt::cut(e.fondo, 2);
    e.fondo_descripcion = rt::cut(e.fondo_descripcion, 30);
    // The key is copied before e is moved, because std::move passes only a reference until the
    // entry is built. When the key is already present, try_emplace keeps the first entry.
    entries_.try_emplace({e.empleado, e.rpmto}, std::move(e));
  } else {
    // One entry per employee, with the values of its first row.
    entries_.try_emplace({e.empleado, std::string()}, std::move(e));
  }
}

// The general list has printed in row() and returns at once. The map yields employees in string
// order, so "10" comes before "9".
void EmployeeList::finish() {
  if (kind_ != ListKind::Confirmed) return;
  for (const auto& [key, e] : entries_) {
    bind_line(e, e.ccosto);
    report_.print("detalle");
  }
}

std::vector<ListEntry> EmployeeList::entries() const {
  std::vector<ListEntry> out;
  out.reserve(entries_.size());
  for (const auto& [key, e] : entries_) out.push_back(e);
  return out;
}

// Eleven fields for the general list, which writes only the first of the three break values, and
// thirteen for the confirmed one.
std::vector<std::vector<std::string>> EmployeeList::syt_lines() const {
  std::vector<std::vector<std::string>> out;
  out.reserve(entries_.size());
  for (const auto& [key, e] : entries_) {
    std::vector<std::string> l;
    if (kind_ == ListKind::General)
      l = {e.rpmto};
    else
      l = {e.rpmto, e.camrpmto, e.descpmto};
    for (std::string v :
         {e.empleado, e.nombre, day_text(e.f_ingreso), day_text(e.f_retiro), e.oficio,
          e.oficio_descripcion, e.fondo, e.fondo_descripcion, e.ccosto, e.docto_ident})
      l.push_back(std::move(v));
    out.push_back(std::move(l));
  }
  return out;
}

std::vector<std::vector<std::string>> EmployeeList::export_rows() const {
  std::vector<std::vector<std::string>> out;
  out.reserve(entries_.size());
  for (const auto& [key, e] : entries_)
    out.push_back({e.rpmto, e.camrpmto, e.descpmto, e.empleado, e.nombre, day_number(e.f_ingreso),
                   day_number(e.f_retiro), e.oficio, e.oficio_descripcion, e.fondo,
                   e.fondo_descripcion, e.ccosto, e.docto_ident});
  return out;
}

void employee_list_work(ListKind kind, ReportRun& run) {
  const ReportScope& scope = run.scope();
  report::Report& r = run.report();
  r.set("EMPRESA", scope.company);
  r.set("USUARIO", scope.user);
  r.set("F_D", static_cast<double>(scope.from));
  r.set("F_H", static_cast<double>(scope.to));
  r.set("FECHA", static_cast<double>(scope.today));
  r.set("HORA", static_cast<double>(scope.now));
  if (kind == ListKind::General && !run.syt(liq630r_syt_header())) return;

  const ListScope list_scope{.date_kind = std::string(1, scope.date_kind),
                             .from = scope.from,
                             .to = scope.to,
                             .filter = scope.filter,
                             .order = scope.order,
                             .self_service = scope.self_service,
                             .date_picture = scope.date_picture};
  EmployeeList list(kind, r, [&run](std::string_view name) { run.user_string(name); });
  // The callback returns true even for a line that row() left out, so a skipped line does not end
  // the walk. When walk itself gives false, nothing more is printed, written or exported.
  if (!run.walk(LQD, list_statement(kind, list_scope), {}, [&list] {
        list.row();
        return true;
      }))
    return;
  list.finish();
  // A false from tick or syt ends the work here, before the export rows are handed over.
  for (const std::vector<std::string>& fields : list.syt_lines())
    if (!run.tick() || !run.syt(fields)) return;
  for (const std::vector<std::string>& row : list.export_rows()) run.export_row(row);
}

}  // namespace documents
