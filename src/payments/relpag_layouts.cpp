/*
 * Builds the page layouts of the three payment relations from a few control helpers and a shared
 * header, footer and base. make_break serves the relation by classification break; make_bank
 * serves both bank relations, its flag choosing between listed employees and totals only. The
 * controls refer to values by name, and the code that prints must set those same names before each
 * detail. Each public function builds its layout on first use and hands out that one object
 * afterwards.
 */
#include "payments/relpag_layouts.h"

#include <vector>

namespace payments {
namespace {

using report::Align;
using report::Control;
using report::Value;

// Also the length of the header's rules and the area width of the bank layouts; the rightmost
// columns end at 7800, just inside it.
constexpr int kWidth = 7813;

// Without bold the control keeps its default font, so a caller that needs another one sets it on
// the returned control, as page_header does for the title.
Control text(int x, int y, int w, const char* t, Align a = Align::Left, bool bold = false) {
  Control c{
      .kind = Control::Text, .x = x, .y = y, .width = w, .height = 167, .text = t, .align = a};
  if (bold) c.font = report::Font{.bold = true};
  return c;
}
Control field(int x, int y, int w, const char* name, const char* picture, Align a = Align::Left) {
  return {.kind = Control::Field,
          .x = x,
          .y = y,
          .width = w,
          .height = 167,
          .text = name,
          .picture = picture,
          .align = a};
}
// Puts a value in a band without showing it. The details carry NRO this way: it is set to 1 for
// each row, so summing it counts the rows.
Control hidden(const char* name) {
  Control c = field(0, 0, 10, name, "@n5");
  c.hidden = true;
  return c;
}
// By default the sum starts again with each group; Reset::Never makes it run through the whole
// report. With shown false the control stays in the band but is not printed.
Control sum(int x, int y, int w, const char* name, const char* picture,
            report::Reset reset = report::Reset::Group, bool shown = true) {
  Control c = field(x, y, w, name, picture, Align::Right);
  c.total = report::Total::Sum;
  c.reset = reset;
  c.hidden = !shown;
  return c;
}

struct Heading {
  int x, width;
  const char* text;
  Align align = Align::Left;
};

// Company, title, reference and user, the run's date and time, the page number, the range and
// the column headings.
report::Band page_header(const char* title, const char* reference,
                         const std::vector<Heading>& headings) {
  // The header ends at 990 + 1271 = 2261, above the detail area that base starts at 2292. A taller
  // header would need that area moved down.
  report::Band b{.name = "cabecera", .height = 1271, .x = 354, .y = 990, .width = kWidth};
  Control logo{.kind = Control::Image,
               .x = 0,
               .y = 0,
               .width = 1000,
               .height = 500,
               .text = "TELVAR.JPG",
               .logo = true};
  // Company and title end before the run's date and time.
  Control t = text(1100, 260, 4700, title, Align::Centre, true);
  // The helper's height of 167 and plain bold font are replaced here, since the title is set in 10
  // points.
  t.height = 200;
  t.font = report::Font{.points = 10, .bold = true};
  b.controls = {logo,
                field(1100, 20, 4700, "EMPRESA", "@s100", Align::Centre),
                t,
                text(0, 560, 2000, "Sistema - Corvanex"),
                text(0, 740, 2400, reference),
                field(2450, 740, 1200, "USUARIO", "@s12"),
                text(5900, 20, 600, "Fecha :"),
                field(6500, 20, 1300, "FECHA", "@d6.", Align::Right),
                text(5900, 200, 600, "Hora :"),
                field(6500, 200, 1300, "HORA", "@t4.", Align::Right),
                {.kind = Control::PageNumber,
                 .x = 6200,
                 .y = 380,
                 .width = 1600,
                 .height = 167,
                 .picture = "@pPagina <<<#p",
                 .align = Align::Right},
                text(2900, 560, 400, "Del :"),
                field(3300, 560, 900, "F_D", "@d6."),
                text(4300, 560, 400, "Al :"),
                field(4700, 560, 900, "F_H", "@d6."),
                {.kind = Control::Rule, .x = 0, .y = 1000, .width = kWidth}};
  // The headings sit between the two rules: they start at 1050 and end at 1217, with the rules at
  // 1000 and 1250.
  for (const Heading& h : headings)
    b.controls.push_back(text(h.x, 1050, h.width, h.text, h.align, true));
  b.controls.push_back({.kind = Control::Rule, .x = 0, .y = 1250, .width = kWidth});
  return b;
}

// The caller passes the net's picture so that the grand total has the same decimals as the group
// totals above it. Both sums use Reset::Never and so grow from page to page.
report::Band page_footer(const char* net_picture) {
  return {.name = "pie",
          .height = 260,
          .controls = {text(2600, 40, 1800, "Total General ......."),
                       sum(4400, 40, 700, "NRO", "@n5", report::Reset::Never),
                       sum(5800, 40, 2000, "NETO", net_picture, report::Reset::Never)},
          .x = 354,
          .y = 10271,
          .width = 7823};
}

report::Layout base(const char* name, int area_width) {
  return {.name = name, .area = {354, 2292, area_width, 8083}, .font = {.typeface = "Arial"}};
}

report::Layout make_break() {
  report::Layout l = base("KLLD:RelPagLiqDef", 8031);
  // The first six names are set once for the run by page_values, the others for each row by
  // break_relation. A name changed here has to change there and in the controls too.
  l.values = {{Value::Text, "EMPRESA"}, {Value::Text, "USUARIO"},   {Value::Number, "FECHA"},
              {Value::Number, "HORA"},  {Value::Number, "F_D"},     {Value::Number, "F_H"},
              {Value::Text, "RPMTO"},   {Value::Text, "DESCPMTO"},  {Value::Text, "EMPLEADO"},
              {Value::Text, "NOMBRES"}, {Value::Number, "INGRESO"}, {Value::Number, "RETIRO"},
              {Value::Text, "MOTIVO"},  {Value::Text, "CUENTA"},    {Value::Number, "NETO"},
              {Value::Number, "NRO"}};
  // Each heading's position and width is repeated by its field in "detalle" below; move the two
  // together.
  l.page_header =
      page_header("Relaciones de Pago de Liquidacion Definitiva", "Ref - KLLD:RelPagLiqDef",
                  {{0, 1000, "Empleado"},
                   {1050, 2200, "Nombre"},
                   {3300, 800, "Ingreso"},
                   {4150, 800, "Retiro"},
                   {5000, 450, "Notivo"},
                   {5500, 1100, "Cuenta"},
                   {6650, 1150, "Neto", Align::Right}});
  l.page_footer = page_footer("@n18.2");
  report::Group g{.name = "rompimiento", .key = "RPMTO"};
  g.header = report::Band{
      .name = "rompimiento_cabecera",
      .height = 240,
      .controls = {field(0, 40, 3000, "RPMTO", "@s50"), field(3100, 40, 4700, "DESCPMTO", "@s50")}};
  // The group's row count is held in a hidden sum, so the footer shows only the net; the count
  // that is printed is the one in the page footer.
  g.footer =
      report::Band{.name = "rompimiento_pie",
                   .height = 271,
                   .controls = {text(0, 60, 700, "Total por", Align::Left, true),
                                field(700, 60, 2600, "RPMTO", "@s255"),
                                field(3300, 60, 2300, "DESCPMTO", "@s255"),
                                sum(5000, 60, 500, "NRO", "@n5", report::Reset::Group, false),
                                sum(5700, 60, 2100, "NETO", "@n18.2")}};
  l.groups = {g};
  l.details = {
      {.name = "detalle",
       .height = 219,
       .controls = {field(0, 25, 1000, "EMPLEADO", "@s20"),
                    field(1050, 25, 2200, "NOMBRES", "@s30"),
                    field(3300, 25, 800, "INGRESO", "@d6."), field(4150, 25, 800, "RETIRO", "@d6."),
                    field(5000, 25, 450, "MOTIVO", "@s2"), field(5500, 25, 1100, "CUENTA", "@s15"),
                    field(6650, 25, 1150, "NETO", "@n-18.2", Align::Right), hidden("NRO")}}};
  return l;
}

// The two bank relations share values, columns and grouping. The flag changes the name, the
// titles, the net's picture, the footer height and whether the detail is visible.
report::Layout make_bank(bool totals) {
  // Neither picture has decimals, unlike the relation by break; the totals get two more positions
  // for larger sums.
  const char* net = totals ? "@n16" : "@n14";
  report::Layout l = base(totals ? "KLLD:RelPagLiqDefTBan" : "KLLD:RelPagLiqDefBan", kWidth);
  l.values = {{Value::Text, "EMPRESA"}, {Value::Text, "USUARIO"},  {Value::Number, "FECHA"},
              {Value::Number, "HORA"},  {Value::Number, "F_D"},    {Value::Number, "F_H"},
              {Value::Text, "BANCO"},   {Value::Text, "EMPLEADO"}, {Value::Text, "NOMBRES"},
              {Value::Text, "CUENTA"},  {Value::Number, "NETO"},   {Value::Number, "NRO"}};
  l.page_header =
      page_header(totals ? "Relaciones de Pago de Liquidacion Definitiva Total por Banco"
                         : "Relaciones de Pago de Liquidacion Definitiva por Banco",
                  totals ? "Ref - KLLD:RelPagLiqDefTBan" : "Ref - KLLD:RelPagLiqDefBan",
                  {{0, 1100, "Empleado"},
                   {1150, 2800, "Nombre"},
                   {4000, 1500, "Cuenta"},
                   {5600, 2200, "Neto", Align::Right}});
  l.page_footer = page_footer(net);
  report::Group g{.name = "banco", .key = "BANCO"};
  g.header = report::Band{
      .name = "banco_cabecera", .height = 240, .controls = {field(0, 40, 5000, "BANCO", "@s60")}};
  // Beside "Total por" the group's own bank, branch and name.
  g.footer = report::Band{
      .name = "banco_pie",
      .height = totals ? 292 : 271,
      .controls = {text(0, 60, 700, "Total por", Align::Left, true),
                   field(700, 60, 3800, "BANCO", "@s60"), sum(4600, 60, 700, "NRO", "@n5"),
                   sum(5600, 60, 2200, "NETO", net)}};
  l.groups = {g};
  // A listed line needs 208 because its controls start at 20 and are 167 high, ending at 187.
  report::Band detail{.name = "detalle", .height = totals ? 83 : 208};
  detail.controls = {field(0, 20, 1100, "EMPLEADO", "@s20"),
                     field(1150, 20, 2800, "NOMBRES", "@s35"),
                     field(4000, 20, 1500, "CUENTA", "@s15"),
                     field(5600, 20, 2200, "NETO", net, Align::Right), hidden("NRO")};
  // The detail is kept, not removed, because its rows feed the group and page sums. Its controls
  // are moved to the top and cut from 167 to 83 so that they fit the 83 high band.
  if (totals)
    for (Control& c : detail.controls) c.hidden = true, c.y = 0, c.height = 83;
  l.details = {detail};
  return l;
}

}  // namespace

// The local static is built on the first call only, and the reference stays valid until the
// program ends. The same holds for the two bank layouts below.
const report::Layout& break_relation_layout() {
  static const report::Layout l = make_break();
  return l;
}
const report::Layout& bank_relation_layout() {
  static const report::Layout l = make_bank(false);
  return l;
}
const report::Layout& bank_totals_layout() {
  static const report::Layout l = make_bank(true);
  return l;
}

}  // namespace payments
