// The receipts' layout: the settlement document's page header and employee block on letter
// paper turned, with the receipts' own columns, totals and closing band.
#include <string>

#include "documents/rptlqerlq.h"
#include "documents/settlement_document.h"
#include "documents/settlement_document_draw.h"

namespace documents {
namespace {

using layout::Draw;
using layout::kLine;
using report::Align;
using report::Control;
using report::Value;

// One column group: hours, earnings and deductions.
struct Group {
  const char* heading;
  // Left edges of the three columns; the widths are the constants below.
  int hours, earned, deducted;
  // Names of the report values printed in the columns. The footer sums the earned and deducted
  // ones by the same names.
  const char *hours_value, *earned_value, *deducted_value;
  const char *hours_picture, *line_picture, *total_picture;
};
constexpr int kHoursW = 450, kAmountW = 750;
// These two columns stand right of the last group, which ends at 7850 + 750 = 8600. The base
// column ends at 9250 + 1065 = 10315, the width of the heading rule.
constexpr int kDays = 8650, kBase = 9250;

// Headings, lines and footer all take their positions from this list, which keeps the columns
// aligned. "Liquidado" has the same place in both reports, so the manual one simply leaves the
// space at its sides free.
std::vector<Group> groups(bool manual) {
  const Group liquidated{"Liquidado", 4300,          4800,    5650,    "LQD:HORAS",
                         "LOC:VALOR", "LOC:VLR_DED", "@n6.2", "@n-13", "@n-14"};
  if (manual) return {liquidated};
  return {{"NETO", 2150, 2650, 3450, "LOC:HORASNETO", "LOC:VALORNETO", "LOC:VLR_DEDNETO", "@n-6.2",
           "@n-12", "@n-12"},
          liquidated,
          {"Original", 6550, 7050, 7850, "LQD:HORAS_RELIQ", "LOC:VALORRLQ", "LOC:VLR_DEDRLQ",
           "@n6.2", "@n-12", "@n-12"}};
}

void headings(const Draw& g, report::Band& b, bool manual) {
  const int h1 = layout::kHeadingsTop, h2 = h1 + kLine;
  // Removes the column headings that came with the shared document header. This must precede the
  // additions below, which lie in the same area and would be removed as well.
  std::erase_if(b.controls, [](const Control& c) { return c.y >= layout::kHeadingsTop; });
  const auto bold = [&](int x, int y, int w, const char* t, Align a = Align::Right) {
    b.controls.push_back(g.bold(g.text(x, y, w, t, a)));
  };
  bold(0, h1, 450, "Concep", Align::Left);
  bold(0, h2, 450, "to", Align::Left);
  bold(500, h1, 1600, "Descripcion", Align::Left);
  for (const Group& c : groups(manual)) {
    // The heading is centred over its three columns: for "Liquidado" the width is 5650 + 750 -
    // 4300 = 2100.
    bold(c.hours, h1, c.deducted + kAmountW - c.hours, c.heading, Align::Centre);
    bold(c.hours, h2, kHoursW, "Horas");
    bold(c.earned, h2, kAmountW, "Devengado");
    bold(c.deducted, h2, kAmountW, "Deduciones");
  }
  bold(kDays, h1, 550, "Dias");
  bold(kDays, h2, 550, "%");
  bold(kBase, h1, 1065, "Salario Base");
  bold(kBase, h2, 1065, "Liquidacion");
  b.controls.push_back(g.rule(0, h2 + kLine + 60, 10315));
}

report::Band line(const Draw& g, bool manual) {
  report::Band b{.name = "linea", .height = 169};
  b.controls = {g.field(0, 0, 450, "LQD:CONCEPTO", "@s4"),
                g.field(500, 0, 1600, "CPT:DESCRIPCION", "@s30")};
  for (const Group& c : groups(manual)) {
    b.controls.push_back(
        g.field(c.hours, 0, kHoursW, c.hours_value, c.hours_picture, Align::Right));
    b.controls.push_back(
        g.field(c.earned, 0, kAmountW, c.earned_value, c.line_picture, Align::Right));
    b.controls.push_back(
        g.field(c.deducted, 0, kAmountW, c.deducted_value, c.line_picture, Align::Right));
  }
  b.controls.push_back(g.field(kDays, 0, 550, "LQD:DIAS_PORC", "@n7.2", Align::Right));
  b.controls.push_back(g.field(kBase, 0, 1065, "LQD:SAL_PRO", "@n10", Align::Right));
  // Runs after the last control is added so that all of them get the same height, which fits the
  // band's 169.
  for (Control& c : b.controls) c.height = 165;
  return b;
}

report::Band footer(const Draw& g, bool manual) {
  report::Band b{.name = "total", .height = 208};
  b.controls = {g.bold(g.text(500, 20, 1600, "Total ....."))};
  for (const Group& c : groups(manual)) {
    b.controls.push_back(g.rule(c.earned, 0, c.deducted + kAmountW - c.earned));
    for (const auto& [x, name] :
         {std::pair{c.earned, c.earned_value}, {c.deducted, c.deducted_value}}) {
      Control t = g.bold(g.field(x, 20, kAmountW, name, c.total_picture, Align::Right));
      // The report sums the line values itself, so Receipts sets nothing for this band. Hours have
      // no total here.
      t.total = report::Total::Sum;
      b.controls.push_back(t);
    }
  }
  return b;
}

report::Band closing(const Draw& g, bool manual) {
  report::Band b{.name = "cierre", .height = 3731, .outside_groups = true};
  b.controls = {g.bold(g.text(500, 40, 1600, "Total "))};
  const auto total = [&](int x, const char* name, const char* picture) {
    b.controls.push_back(g.bold(g.field(x, 40, 1600, name, picture, Align::Right)));
  };
  total(4450, "LOC:NETO", "@n-18.2");  // under "Liquidado"
  // A manual receipt has no original or difference columns, so their totals are left out too.
  if (!manual) {
    total(6850, "LOC:NETORLQ", "@n-13");
    total(2350, "LOC:NETO_NETO", "@n-13");
  }
  b.controls.push_back(g.rule(500, 380, 2600));
  b.controls.push_back(g.text(500, 410, 2600, "Elaboró", Align::Centre));
  b.controls.push_back(g.rule(5500, 380, 2700));
  b.controls.push_back(g.text(5500, 410, 2700, "Revisó", Align::Centre));
  for (int i = 1; i <= 16; ++i) {
    Control c = g.field(0, 640 + (i - 1) * 160, 10315, "LOC:CIERRE" + std::to_string(i), "@s255");
    c.height = 160;
    b.controls.push_back(c);
  }
  b.controls.push_back(g.field(0, 3200, 10315, "LOC:AUTORIZA", "@s255"));
  b.controls.push_back(
      g.text(0, 3370, 5000, "El trabajador : _______________________________________"));
  b.controls.push_back(g.field(1300, 3540, 3300, "LOC:NOMBRES", "@s35"));
  b.controls.push_back(g.text(5000, 3540, 800, "C.C. No."));
  b.controls.push_back(g.field(5800, 3540, 1800, "EMP:DOCTO_IDENT", "@s20"));
  b.controls.push_back(g.text(7650, 3540, 2300, "de ______________________"));
  return b;
}

}  // namespace

// Starts from the shared settlement document and replaces its column headings, group footer and
// detail bands. It relies on document_layout returning at least one group with a header, since
// both are used without a check.
report::Layout receipt_layout(bool manual) {
  report::Layout l = document_layout(
      {.name = manual ? "Klld:RptLqeRlqManual" : "Klld:RptLqeRlq",
       .landscape = true,
       .title = manual ? "Reliquidaciones Manuales"
                       : "Reliquidacion de Liquidacion Definitiva de Prestaciones Sociales",
       .retirement_caption = "Fecha de Retiro :",
       .reference = "Ref - Klld:RptLqeRlq",
       .subtitle = "Detalldas",
       .full_cost_centre = true});
  const Draw g{l.area.width};
  headings(g, *l.groups[0].header, manual);
  l.groups[0].footer = footer(g, manual);
  l.details = {line(g, manual), closing(g, manual)};
  // Declared for the manual report as well, because Receipts sets these values in both, even where
  // no column prints them.
  for (const char* n : {"LOC:VALORRLQ", "LOC:VLR_DEDRLQ", "LOC:VALORNETO", "LOC:VLR_DEDNETO",
                        "LOC:HORASNETO", "LQD:HORAS_RELIQ", "LOC:NETORLQ", "LOC:NETO_NETO"})
    l.values.push_back({Value::Number, n});
  // The names and the count must agree with Receipts::close, which sets one value per closing
  // line.
  for (int i = 1; i <= 16; ++i) l.values.push_back({Value::Text, "LOC:CIERRE" + std::to_string(i)});
  return l;
}

}  // namespace documents
