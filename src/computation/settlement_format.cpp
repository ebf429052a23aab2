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
#include "platform/report/page_writer.h"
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
using report::Document;

constexpr int kLeft = 600;
constexpr int kRight = 7900;
constexpr int kRow = 200;
constexpr int kLastRow = 9700;  // below it the page's foot

void log_line(const std::string& text) {
  RRU.RECORD = text;
  RRU.add();
}

std::string amount(double v) {
  return rt::trim(rt::format(v, shared::kAmountPicture));
}
std::string rate(double v) {
  return rt::trim(rt::format(v, shared::kRatePicture));
}
std::string day(rt::Date d) {
  return d ? rt::format(static_cast<double>(d), "@d6.") : std::string();
}

struct Line {
  std::string concept_code, description, days, hours, value;
  bool counted = true;  // in the totals (not paid in kind, concept known)
  bool earning = false;
  double signed_value = 0;
};

std::vector<Line> lines_of(const LQERecord& header) {
  std::vector<Line> out;
  db::Table<LQDRecord> lqd;
  const std::string sql =
      shared::lines_of_header_sql(header, kllq::date_picture()) + " ORDER BY LQD.CONCEPTO";
  if (!lqd.sql(sql)) {
    log_line("Formato " + std::string(kSettlementFormat) + ": " + lqd.error() + " " +
             lqd.driver_error() + " " + sql);
    return out;
  }
  db::Table<CPTRecord> cpt;
  while (lqd.next()) {
    if (!shared::belongs_to(lqd, header)) continue;
    cpt.clear();
    cpt.CONCEPTO = lqd.CONCEPTO.text();
    const bool known = cpt.get(cpt.CPTLLAVE);
    Line l;
    l.concept_code = rt::trim(lqd.CONCEPTO.text());
    l.description = known ? rt::trim(cpt.DESCRIPCION.text()) : "No encontrado";
    // Without its concept a line's sign is unknown: shown as stored, out of the totals.
    l.earning = known && rt::equal_clipped(cpt.TIPO.text(), "1");
    l.signed_value = known ? shared::signed_value(lqd, cpt.TIPO.text()) : shared::net_value(lqd);
    l.counted = known && !shared::is_in_kind(lqd);
    if (shared::is_in_kind(lqd)) l.description += " (en especie)";
    l.days = lqd.DIAS_PORC.value() ? rate(lqd.DIAS_PORC.value()) : "";
    l.hours = shared::net_hours(lqd) ? amount(shared::net_hours(lqd)) : "";
    l.value = amount(l.signed_value);
    out.push_back(std::move(l));
  }
  return out;
}

class SettlementPages {
 public:
  explicit SettlementPages(Document& doc) : doc_(doc) {}

  void print(const LQERecord& h) {
    if (started_) doc_.new_page();
    started_ = true;
    Title(h);
    HeaderBox(h);
    const std::vector<Line> lines = lines_of(h);
    int y = LinesHeading(3900);
    double earnings = 0, deductions = 0;
    for (const Line& l : lines) {
      if (y > kLastRow) {
        Foot();
        doc_.new_page();
        Title(h);
        y = LinesHeading(1500);
      }
      doc_.text({kLeft + 50, y}, l.concept_code);
      doc_.text({kLeft + 700, y}, rt::cut(l.description, 45));
      doc_.text({5000, y}, l.days, {.align = Align::Right});
      doc_.text({5900, y}, l.hours, {.align = Align::Right});
      doc_.text({kRight - 50, y}, l.value, {.align = Align::Right});
      if (l.counted) (l.earning ? earnings : deductions) += l.signed_value;
      y += kRow;
    }
    if (lines.empty()) {
      doc_.text({kLeft + 50, y}, "La liquidación no tiene conceptos");
      y += kRow;
    }
    doc_.line({kLeft, y - 120}, {kRight, y - 120});
    y += 150;
    const std::pair<const char*, double> totals[] = {{"Total Devengos", earnings},
                                                     {"Total Deducciones", deductions},
                                                     {"Neto a Pagar", earnings + deductions}};
    for (const auto& [label, value] : totals) {
      const bool net = std::string_view(label) == "Neto a Pagar";
      doc_.text({5900, y}, label, {.points = net ? 10.0 : 9.0, .bold = net, .align = Align::Right});
      doc_.text({kRight - 50, y}, amount(value),
                {.points = net ? 10.0 : 9.0, .bold = net, .align = Align::Right});
      y += kRow + 40;
    }
    y = std::max(y + 700, 9000);
    if (y < 10000) {
      for (const auto& [x, label] : {std::pair{kLeft, "Firma del Empleado"}, {4600, "Elaboró"}}) {
        doc_.line({x, y}, {x + 2800, y});
        doc_.text({x, y + 180}, label);
      }
    }
    Foot();
  }

 private:
  void Title(const LQERecord& h) {
    doc_.text({doc_.page_width() / 2, 800}, "Liquidación Definitiva",
              {.points = 15, .bold = true, .align = Align::Centre});
    doc_.text({kLeft, 1150}, "Empresa: " + rt::trim(GLO.COMPANIA.text()));
    doc_.text({kRight, 1150}, "Liquidación No. " + std::to_string(h.CNS.value()),
              {.align = Align::Right});
    doc_.line({kLeft, 1250}, {kRight, 1250}, 15);
  }

  void HeaderBox(const LQERecord& h) {
    EMPRecord emp;
    {
      db::Table<EMPRecord> e;
      e.EMPLEADO = h.EMPLEADO.text();
      if (e.get(e.EMPLLAVE)) emp = e;
    }
    db::Table<MTRRecord> mtr;
    mtr.MOT_RETIRO = h.MOT_RETIRO.text();
    if (!mtr.get(mtr.MTRLLAVE)) mtr.clear();
    doc_.box({kLeft, 1400, kRight - kLeft, 2050});
    const std::string name =
        rt::trim(rt::clip(emp.APELLIDO.text()) + " " + rt::clip(emp.NOMBRE.text()));
    const std::pair<std::string, std::string> left[] = {
        {"Empleado", rt::trim(h.EMPLEADO.text()) + "  " + name},
        {"Documento", rt::trim(emp.DOCTO_IDENT.text())},
        {"Motivo de Retiro", rt::trim(h.MOT_RETIRO.text()) + "  " + rt::trim(mtr.MOTIVO.text())},
        {"Forma de Pago", rt::trim(h.FORMAPAGO.text())},
        {"Salario Básico Mensual", amount(h.SAL_BAS_MES.value())}};
    const std::pair<std::string, std::string> right[] = {
        {"Fecha de Ingreso", day(h.F_INGRESO)},
        {"Fecha de Retiro", day(h.F_RETIRO)},
        {"Fecha de Liquidación", day(h.F_LIQ)},
        {"Estado", rt::trim(h.ESTADO.text()).empty() ? "Pendiente" : rt::trim(h.ESTADO.text())},
        {"Cesantías Parciales", amount(h.VLR_CES_PAR.value())}};
    int y = 1750;
    for (const auto& [label, value] : left) {
      doc_.text({kLeft + 100, y}, label + ":", {.bold = true});
      doc_.text({kLeft + 1800, y}, rt::cut(value, 48));
      y += 360;
    }
    y = 1750;
    for (const auto& [label, value] : right) {
      doc_.text({5300, y}, label + ":", {.bold = true});
      doc_.text({kRight - 100, y}, value, {.align = Align::Right});
      y += 360;
    }
  }

  // The heading of the lines' table from y; the first row's base line.
  int LinesHeading(int y) {
    doc_.shade({kLeft, y, kRight - kLeft, 260}, 0.85);
    const int base = y + 185;
    doc_.text({kLeft + 50, base}, "Concepto", {.bold = true});
    doc_.text({kLeft + 700, base}, "Descripción", {.bold = true});
    doc_.text({5000, base}, "Días %", {.bold = true, .align = Align::Right});
    doc_.text({5900, base}, "Horas", {.bold = true, .align = Align::Right});
    doc_.text({kRight - 50, base}, "Valor", {.bold = true, .align = Align::Right});
    return y + 260 + kRow;
  }

  void Foot() {
    doc_.text({kRight, 10500}, "Página " + std::to_string(doc_.page_count()),
              {.points = 8, .align = Align::Right});
    doc_.text({kLeft, 10500}, "Impreso el " + day(rt::today()) + " por " + GLO.USUARIO.text(),
              {.points = 8});
  }

  Document& doc_;
  bool started_ = false;
};

std::string output_file() {
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path log = suite::run_log_file();
  return (log.parent_path() / fmt::format("Liquidacion-{}-{}.pdf", ::getpid(), ++serial)).string();
}

}  // namespace

bool selected_headers(std::vector<LQERecord>& out) {
  const std::string hand_over = GLO.STRING.get();
  const std::string scope =
      rt::upper(rt::trim(hand_over.substr(0, std::min<size_t>(12, hand_over.size()))));
  const char code = hand_over.size() > 12 ? hand_over[12] : ' ';
  if (scope == "PARTICULAR" || code == '1') {
    if (LQE.CNS.value() != 0 || !LQE.EMPLEADO.empty()) out.push_back(LQE);
    return true;
  }
  std::string sql = " SELECT * FROM LQE  WHERE ";
  std::string where;
  if (code != 'T') where = " LQE.ESTADO = " + FNSQLFMT(std::string(1, code));
  const std::string filter = rt::trim(GLO.FILTRADO.text());
  if (!filter.empty()) where += (where.empty() ? "" : " AND ") + filter;
  if (where.empty()) where = " 1 = 1";
  const std::string order = rt::trim(GLO.ORDEN.text());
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

Document settlement_document(const std::vector<LQERecord>& headers) {
  Document doc;
  SettlementPages pages(doc);
  for (const LQERecord& h : headers) pages.print(h);
  return doc;
}

bool write_settlement_pdf(const std::vector<LQERecord>& headers, const std::string& path,
                          std::string* error) {
  const Document doc = settlement_document(headers);
  std::string why;
  if (doc.write_pdf(path, &why)) return true;
  if (error) *error = "No se pudo escribir el archivo " + path + ": " + why;
  return false;
}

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
