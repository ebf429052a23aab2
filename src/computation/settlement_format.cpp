// The print format built into the module: the settlement document of each selected header
// (its employee and dates, its lines with their signed values, the totals and the net) as a
// PDF, opened with the file opener on the desktop and named in the run log in web mode.
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include <fmt/format.h>

#include "computation/format_printing.h"
#include "frame/frame.h"
#include "platform/db/table.h"
#include "platform/report/report.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "shared/module_globals.h"
#include "shared/value_pictures.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace computation {
namespace {

using report::Align;
using report::Control;
using report::Document;
using report::Value;

// The text must be in the record buffer before add() is called on it.
void log_line(const std::string& text) {
  RRU.RECORD = text;
  RRU.add();
}

// The pictures of the document's values.
constexpr const char* kAmount = shared::kAmountPicture;
constexpr const char* kDay = "@d6.";

// Only a bold label carries a font of its own; the others leave it to the layout. The height of
// 180 is also that of the fields, so a label and its value line up.
Control text(int x, int y, int w, const char* t, Align a = Align::Left, bool bold = false) {
  Control c{
      .kind = Control::Text, .x = x, .y = y, .width = w, .height = 180, .text = t, .align = a};
  if (bold) c.font = report::Font{.points = 9, .bold = true};
  return c;
}
Control field(int x, int y, int w, const char* name, const char* picture, Align a = Align::Left) {
  return {.kind = Control::Field,
          .x = x,
          .y = y,
          .width = w,
          .height = 180,
          .text = name,
          .picture = picture,
          .align = a};
}
// Carries a value into a detail without showing it, so that the sums in the group's footer have
// something to add; that is why it needs no place or size.
Control hidden(const char* name) {
  return {.kind = Control::Field, .text = name, .picture = kAmount, .hidden = true};
}
// Refers to a value by name, so it totals only what the details carry under that name. The big
// form is for the net.
Control sum(int x, int y, const char* name, bool big = false) {
  Control c = field(x, y, 1600, name, kAmount, Align::Right);
  c.total = report::Total::Sum;
  if (big) c.height = 200, c.font = report::Font{.points = 10, .bold = true};
  return c;
}

// The vertical 0 of the fields below is replaced when the columns are laid out. Across, the left
// values end at 1800 + 2800 = 4600, short of the right labels at 4700, and the right values end at
// 7200, inside the frame's 7300.
report::Band header_box() {
  report::Band b{.name = "encabezado", .height = 2600};
  b.controls.push_back({.kind = Control::Frame, .x = 0, .y = 100, .width = 7300, .height = 2050});
  const std::pair<const char*, Control> left[] = {
      {"Empleado:", field(1800, 0, 2800, "EMPLEADO", "@s48")},
      {"Documento:", field(1800, 0, 2800, "DOCUMENTO", "@s48")},
      {"Motivo de Retiro:", field(1800, 0, 2800, "MOTIVO", "@s48")},
      {"Forma de Pago:", field(1800, 0, 2800, "FORMAPAGO", "@s48")},
      {"Salario Básico Mensual:", field(1800, 0, 2800, "SALARIO", kAmount)}};
  const std::pair<const char*, Control> right[] = {
      {"Fecha de Ingreso:", field(6100, 0, 1100, "F_INGRESO", kDay, Align::Right)},
      {"Fecha de Retiro:", field(6100, 0, 1100, "F_RETIRO", kDay, Align::Right)},
      {"Fecha de Liquidación:", field(6100, 0, 1100, "F_LIQ", kDay, Align::Right)},
      {"Estado:", field(6100, 0, 1100, "ESTADO", "@s20", Align::Right)},
      {"Cesantías Parciales:", field(5700, 0, 1500, "CESANTIAS", kAmount, Align::Right)}};
  // A column of labels with their values, one row every 360 from the top.
  const auto column = [&b](const auto& rows, int x, int label_width) {
    // Five rows start at 335, 695, 1055, 1415 and 1775; the last ends at 1955, inside the frame,
    // whose bottom is at 100 + 2050 = 2150. A sixth row would start at 2135 and cross it, so the
    // frame and the band would have to grow too.
    int y = 335;
    for (const auto& [label, value] : rows) {
      b.controls.push_back(text(x, y, label_width, label, Align::Left, true));
      Control v = value;
      v.y = y;
      b.controls.push_back(v);
      y += 360;
    }
  };
  column(left, 100, 1700);
  column(right, 4700, 1400);
  return b;
}

// The settlement document: a page header with the company and the settlement's number, per
// settlement its header box, the lines under a heading repeated on every page they fill, and
// the totals with the signatures.
report::Layout make_layout() {
  report::Layout l{
      .name = kSettlementFormat, .area = {600, 1300, 7300, 8500}, .font = {.points = 9}};
  // Every name set in bind_header, print_lines and settlement_document is declared here, so a new
  // value needs an entry as well as its control. Dates are declared as numbers and become readable
  // through their picture.
  l.values = {
      {Value::Text, "EMPRESA"},     {Value::Text, "LIQUIDACION"}, {Value::Text, "IMPRESO"},
      {Value::Number, "CNS"},       {Value::Text, "EMPLEADO"},    {Value::Text, "DOCUMENTO"},
      {Value::Text, "MOTIVO"},      {Value::Text, "FORMAPAGO"},   {Value::Number, "SALARIO"},
      {Value::Number, "F_INGRESO"}, {Value::Number, "F_RETIRO"},  {Value::Number, "F_LIQ"},
      {Value::Text, "ESTADO"},      {Value::Number, "CESANTIAS"}, {Value::Text, "CONCEPTO"},
      {Value::Text, "DESCRIPCION"}, {Value::Number, "DIAS"},      {Value::Number, "HORAS"},
      {Value::Number, "VALOR"},     {Value::Number, "DEVENGO"},   {Value::Number, "DEDUCCION"},
      {Value::Number, "NETO"}};
  Control title = text(0, 610, 7300, "Liquidación Definitiva", Align::Centre);
  title.height = 260;
  title.font = report::Font{.points = 15, .bold = true};
  // The height of 1300 equals the top of the layout's area, so the body begins where this band
  // ends, just below the rule at 1250.
  l.page_header = report::Band{
      .name = "cabecera",
      .height = 1300,
      .controls = {title,
                   field(0, 1035, 4000, "EMPRESA", "@s80"),
                   field(4000, 1035, 3300, "LIQUIDACION", "@s40", Align::Right),
                   {.kind = Control::Rule, .x = 0, .y = 1250, .width = 7300, .thickness = 15}},
      .x = 600};
  Control page = {.kind = Control::PageNumber,
                  .x = 4000,
                  .y = 50,
                  .width = 3300,
                  .height = 150,
                  .picture = "@pPágina <<<#p",
                  .align = Align::Right,
                  .font = report::Font{.points = 8}};
  Control printed = field(0, 50, 4000, "IMPRESO", "@s80");
  printed.height = 150;
  printed.font = report::Font{.points = 8};
  // The body's area ends at 1300 + 8500 = 9800, so a footer placed at 10350 stays clear of it.
  l.page_footer =
      report::Band{.name = "pie", .height = 250, .controls = {printed, page}, .x = 600, .y = 10350};

  report::Band heading{.name = "titulos", .height = 345, .every_page = true};
  // These headings repeat the positions and widths of the fields in the "linea" detail, for
  // instance 5650 and 1600 for the value; move both together or the columns no longer line up.
  heading.controls = {{.kind = Control::Shade, .width = 7300, .height = 260, .thickness = 850},
                      text(50, 70, 640, "Concepto", Align::Left, true),
                      text(700, 70, 3000, "Descripción", Align::Left, true),
                      text(3700, 70, 700, "Días %", Align::Right, true),
                      text(4600, 70, 700, "Horas", Align::Right, true),
                      text(5650, 70, 1600, "Valor", Align::Right, true)};
  report::Band totals{.name = "totales", .height = 2050};
  totals.controls = {{.kind = Control::Rule, .x = 0, .y = 80, .width = 7300},
                     text(3300, 235, 2000, "Total Devengos", Align::Right),
                     sum(5650, 235, "DEVENGO"),
                     text(3300, 475, 2000, "Total Deducciones", Align::Right),
                     sum(5650, 475, "DEDUCCION"),
                     text(3300, 715, 2000, "Neto a Pagar", Align::Right, true),
                     sum(5650, 715, "NETO", true),
                     {.kind = Control::Rule, .x = 0, .y = 1770, .width = 2800},
                     text(0, 1835, 2800, "Firma del Empleado"),
                     {.kind = Control::Rule, .x = 4000, .y = 1770, .width = 2800},
                     text(4000, 1835, 2800, "Elaboró")};
  // Index 5 is the label "Neto a Pagar", counting the first rule as 0. It gets the size and height
  // of the big sum beside it. A control inserted earlier in the list shifts the index.
  totals.controls[5].font = report::Font{.points = 10, .bold = true};
  totals.controls[5].height = 200;
  // Both groups break on the settlement's number. The outer one starts a page and holds the box
  // and the totals; the inner one exists for its heading, which can then repeat on each page
  // without the box repeating too.
  l.groups = {{.name = "liquidacion",
               .key = "CNS",
               .header = header_box(),
               .footer = totals,
               .page_before = true},
              {.name = "conceptos", .key = "CNS", .header = heading}};
  // print_lines picks the detail by name. Only "linea" carries the three hidden values that the
  // totals add up.
  l.details = {{.name = "linea",
                .height = 200,
                .controls = {field(50, 0, 640, "CONCEPTO", "@s20"),
                             field(700, 0, 3000, "DESCRIPCION", "@s45"),
                             field(3700, 0, 700, "DIAS", "@n-10.4B", Align::Right),
                             field(4600, 0, 700, "HORAS", "@n-15.2B", Align::Right),
                             field(5650, 0, 1600, "VALOR", kAmount, Align::Right),
                             hidden("DEVENGO"), hidden("DEDUCCION"), hidden("NETO")}},
               {.name = "sin_conceptos",
                .height = 200,
                .controls = {text(50, 0, 7000, "La liquidación no tiene conceptos")}}};
  return l;
}

// Binds the header's values.
void bind_header(report::Report& r, const LQERecord& h) {
  // Stays blank when the employee is not found, so the document still prints, with the code from
  // the header and no name or document number.
  EMPRecord emp;
  {
    db::Table<EMPRecord> e;
    e.EMPLEADO = h.EMPLEADO.text();
    if (e.get(e.EMPLLAVE)) emp = e;
  }
  db::Table<MTRRecord> mtr;
  mtr.MOT_RETIRO = h.MOT_RETIRO.text();
  // A failed read leaves the buffer cleared, so the reason prints as the header's code without a
  // description.
  if (!mtr.get(mtr.MTRLLAVE)) mtr.clear();
  const std::string name =
      rt::trim(rt::clip(emp.APELLIDO.text()) + " " + rt::clip(emp.NOMBRE.text()));
  // Set for each header because both groups break on it: a new number closes the previous
  // settlement's totals and begins a new page.
  r.set("CNS", static_cast<double>(h.CNS.value()));
  r.set("EMPRESA", "Empresa: " + rt::trim(GLO.COMPANIA.text()));
  r.set("LIQUIDACION", "Liquidación No. " + std::to_string(h.CNS.value()));
  r.set("EMPLEADO", rt::trim(h.EMPLEADO.text()) + "  " + name);
  r.set("DOCUMENTO", rt::trim(emp.DOCTO_IDENT.text()));
  r.set("MOTIVO", rt::trim(h.MOT_RETIRO.text()) + "  " + rt::trim(mtr.MOTIVO.text()));
  r.set("FORMAPAGO", rt::trim(h.FORMAPAGO.text()));
  r.set("SALARIO", h.SAL_BAS_MES.value());
  r.set("F_INGRESO", static_cast<double>(h.F_INGRESO));
  r.set("F_RETIRO", static_cast<double>(h.F_RETIRO));
  r.set("F_LIQ", static_cast<double>(h.F_LIQ));
  // A header with a blank state is shown as pending, so the box does not print an empty field.
  r.set("ESTADO", rt::trim(h.ESTADO.text()).empty() ? "Pendiente" : rt::trim(h.ESTADO.text()));
  r.set("CESANTIAS", h.VLR_CES_PAR.value());
}

// Prints the header's lines; when they cannot be read the run log says why and the
// settlement is left out.
void print_lines(report::Report& r, const LQERecord& header) {
  db::Table<LQDRecord> lqd;
  const std::string sql =
      shared::lines_of_header_sql(header, kllq::date_picture()) + " ORDER BY LQD.CONCEPTO";
  // Nothing has been printed for this header yet, so returning here leaves no partial list of
  // lines, and the caller goes on with the next header.
  if (!lqd.sql(sql)) {
    log_line("Formato " + std::string(kSettlementFormat) + ": " + lqd.error() + " " +
             lqd.driver_error() + " " + sql);
    return;
  }
  db::Table<CPTRecord> cpt;
  bool any = false;
  while (lqd.next()) {
    // Each row is checked again against the header after the query. A rejected row does not count
    // as printed, so a header with only such rows gets the "sin_conceptos" detail.
    if (!shared::belongs_to(lqd, header)) continue;
    // One buffer serves all the lines; clearing it keeps the previous concept's type and
    // description out of this lookup.
    cpt.clear();
    cpt.CONCEPTO = lqd.CONCEPTO.text();
    const bool known = cpt.get(cpt.CPTLLAVE);
    std::string description = known ? rt::trim(cpt.DESCRIPCION.text()) : "No encontrado";
    // Without its concept a line's sign is unknown: shown as stored, out of the totals.
    const bool earning = known && rt::equal_clipped(cpt.TIPO.text(), "1");
    const double value =
        known ? shared::signed_value(lqd, cpt.TIPO.text()) : shared::net_value(lqd);
    // A line in kind still shows its value but adds nothing to the totals, as does a line whose
    // concept is unknown.
    const bool counted = known && !shared::is_in_kind(lqd);
    if (shared::is_in_kind(lqd)) description += " (en especie)";
    r.set("CONCEPTO", rt::trim(lqd.CONCEPTO.text()));
    r.set("DESCRIPCION", description);
    r.set("DIAS", lqd.DIAS_PORC.value());
    r.set("HORAS", shared::net_hours(lqd));
    r.set("VALOR", value);
    // All three are set on each line, zeros included, because a value left from the line before
    // would be added again. If signed_value gives 100 for an earning and -40 for a deduction, the
    // totals read 100, -40 and a net of 60.
    r.set("DEVENGO", counted && earning ? value : 0.0);
    r.set("DEDUCCION", counted && !earning ? value : 0.0);
    r.set("NETO", counted ? value : 0.0);
    r.print("linea");
    any = true;
  }
  if (!any) r.print("sin_conceptos");
}

std::string output_file() {
  // Process number and counter together make the name: the first file of process 812 is
  // "Liquidacion-812-1.pdf" and the next ends in 2. The counter is atomic, so two threads printing
  // at once get different numbers. The folder is that of the run log.
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path log = suite::run_log_file();
  return (log.parent_path() / fmt::format("Liquidacion-{}-{}.pdf", ::getpid(), ++serial)).string();
}

}  // namespace

// Appends to out and returns false only when the query fails, which is already logged here. True
// with nothing added means that no header matched.
bool selected_headers(std::vector<LQERecord>& out) {
  const std::string hand_over = GLO.STRING.get();
  // The hand-over text has fixed places: twelve characters of scope, then one of code. "GLOBAL"
  // followed by six blanks and "T" gives the scope "GLOBAL" and the code 'T'. A shorter text gives
  // a blank code.
  const std::string scope =
      rt::upper(rt::trim(hand_over.substr(0, std::min<size_t>(12, hand_over.size()))));
  const char code = hand_over.size() > 12 ? hand_over[12] : ' ';
  if (scope == "PARTICULAR" || code == '1') {
    // A single settlement comes from the LQE buffer, not from a query, so the caller must have it
    // loaded. With neither a number nor an employee the buffer counts as empty and adds nothing.
    if (LQE.CNS.value() != 0 || !LQE.EMPLEADO.empty()) out.push_back(LQE);
    return true;
  }
  std::string sql = " SELECT * FROM LQE  WHERE ";
  std::string where;
  // The code 'T' sets no condition on the state; any other code, the blank included, must equal
  // it.
  if (code != 'T') where = " LQE.ESTADO = " + FNSQLFMT(std::string(1, code));
  const std::string filter = rt::trim(GLO.FILTRADO.text());
  if (!filter.empty()) where += (where.empty() ? "" : " AND ") + filter;
  // Keeps the WHERE clause complete when neither a state nor a filter applies.
  if (where.empty()) where = " 1 = 1";
  const std::string order = rt::trim(GLO.ORDEN.text());
  // The chosen order comes first and employee and retirement date break its ties: "LQE.CNS" gives
  // "LQE.CNS,LQE.EMPLEADO,LQE.F_RETIRO". The comma is added only when there is an order, since a
  // leading one would break the query.
  sql += where + " ORDER BY " + (order.empty() ? "" : order + ",") + "LQE.EMPLEADO,LQE.F_RETIRO";
  db::Table<LQERecord> t;
  if (!t.sql(sql)) {
    log_line("Formato " + std::string(kSettlementFormat) + ": " + t.error() + " " +
             t.driver_error() + " " + sql);
    return false;
  }
  while (t.next()) out.push_back(t);
  return true;
}

// Built on the first call and shared from then on; the language guarantees a single initialisation
// even when threads call it together.
const report::Layout& settlement_layout() {
  static const report::Layout layout = make_layout();
  return layout;
}

// When the report cannot be opened the result is an empty document, so a caller that has to tell
// failure from success must pass error and look at it.
Document settlement_document(const std::vector<LQERecord>& headers, std::string* error) {
  auto r = report::Report::open(settlement_layout(), {}, error);
  if (!r) return Document();
  // Set once before the loop, since the footer reads the same for all the settlements.
  r->set("IMPRESO", "Impreso el " + rt::format(static_cast<double>(rt::today()), kDay) + " por " +
                        GLO.USUARIO.text());
  for (const LQERecord& h : headers) {
    bind_header(*r, h);
    print_lines(*r, h);
  }
  return r->finish();
}

bool write_settlement_pdf(const std::vector<LQERecord>& headers, const std::string& path,
                          std::string* error) {
  // A local text takes the reason, so a failure is noticed even when the caller passes no error
  // pointer; the pointer is filled only if given.
  std::string why;
  const Document doc = settlement_document(headers, &why);
  if (!why.empty()) {
    if (error) *error = why;
    return false;
  }
  if (doc.write_pdf(path, &why)) return true;
  if (error) *error = "No se pudo escribir el archivo " + path + ": " + why;
  return false;
}

// Returns nothing, so every early end is told through the run log: a failed query by
// selected_headers, an empty selection and a failed write here. The file is opened or named only
// after it has been written.
void print_settlement_format() {
  std::vector<LQERecord> headers;
  if (!selected_headers(headers)) return;
  if (headers.empty()) {
    log_line("No hay liquidaciones para imprimir con la seleccion indicada");
    return;
  }
  const std::string file = output_file();
  std::string error;
  if (!write_settlement_pdf(headers, file, &error)) {
    log_line(error);
    return;
  }
  if (ZEF.web_mode())
    log_line("Formato de liquidacion en " + file);
  else
    O_ABRIRARCHIVO(file);
}

}  // namespace computation
