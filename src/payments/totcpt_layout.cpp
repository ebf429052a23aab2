// The layout of KLLD:TotCptLiqDef: letter, upright; the classification group, inside it the
// concept, whose footer is the printed line; the details only feed the sums.
#include "payments/cptliqdef_layout_parts.h"
#include "payments/cptliqdef_sheet.h"

namespace payments {

using namespace layout;
using report::Reset;
using V = report::Value;

namespace {

// Columns: concept, description, hours, earnings, deductions, net.
constexpr int kDesc = 600, kHoras = 2900, kDev = 4000, kDed = 5250, kNeto = 6500;
// Shared by headings and sums, so that right-aligned amounts end under their titles. The starts
// leave a gap of 50: 4000 + 1200 ends at 5200, before 5250, and 5250 + 1200 ends at 6450, before
// 6500. A wider column means moving those that follow.
constexpr int kAmountWidth = 1200;

}  // namespace

// Built once, on the first call; later calls return a reference to the same object, which lives
// until the program ends.
const report::Layout& totcpt_layout() {
  static const report::Layout kLayout = [] {
    report::Layout l{.name = "KLLD:TotCptLiqDef", .area = {354, 2292, 7813, 8083}};
    // This assignment replaces the whole list, so it has to come before the values added below.
    l.values = header_values();
    for (const char* t : {"RPMTO", "CAMRPMTO", "DESCPMTO", "CONCEPTO", "DESCRIPCION"})
      l.values.push_back({V::Text, t});
    // These names, like the text ones above, are the ones totcpt_work sets before it prints
    // "detalle". A name changed on one side must be changed on the other, and in the fields and
    // sums below.
    for (const char* n : {"HORAS", "VALOR", "VLR_DED", "NETO"}) l.values.push_back({V::Number, n});

    l.page_header = page_header(
        {.x = 354,
         .y = 990,
         .width = 7813,
         .height = 1271,
         .reference = "Ref - KLLD:TotCptLiqDef",
         .title = "Total de Conceptos de Liquidacion Definitiva",
         .headings = {label(0, 1050, 595, "Concepto"), label(kDesc, 1050, 1200, "Descripcion"),
                      label(kHoras, 1050, 1000, "Horas", Align::Right),
                      label(kDev, 1050, kAmountWidth, "Devengado", Align::Right),
                      label(kDed, 1050, kAmountWidth, "Deduciones", Align::Right)}});

    // Keyed on the break's value, so a concept that occurs under two breaks gets a line and a
    // subtotal in each.
    report::Group group{.name = "ruptura", .key = "RPMTO"};
    group.header = report::Band{
        .name = "ruptura_cabecera",
        .height = 281,
        .controls = {field(0, 60, 1500, "RPMTO", "@s50"), field(1550, 60, 2500, "CAMRPMTO", "@s50"),
                     field(4100, 60, 3650, "DESCPMTO", "@s50")}};
    // Built apart from the footer so that it can be marked hidden: the hours are shown per concept
    // but not in the group's total.
    Control hours = sum(kHoras, 60, 1000, "HORAS", "@n12.2");
    hours.hidden = true;
    group.footer = report::Band{
        .name = "ruptura_pie",
        .height = 313,
        .controls = {label(0, 60, 600, "Total por"), field(650, 60, 3300, "RPMTO", "@s255"), hours,
                     sum(kDev, 60, kAmountWidth, "VALOR", "@n-18"),
                     sum(kDed, 60, kAmountWidth, "VLR_DED", "@n-18"),
                     sum(kNeto, 60, kAmountWidth, "NETO", "@n-18")}};

    // Has no header band, so a concept takes up just the one line, printed once its details have
    // been summed.
    report::Group per_concept{.name = "concepto", .key = "CONCEPTO"};
    per_concept.footer = report::Band{.name = "concepto_pie",
                                      .height = 219,
                                      .controls = {field(0, 40, 400, "CONCEPTO", "@s4"),
                                                   field(kDesc, 40, 2250, "DESCRIPCION", "@s60"),
                                                   sum(kHoras, 40, 1000, "HORAS", "@n12.2"),
                                                   sum(kDev, 40, kAmountWidth, "VALOR", "@n-18"),
                                                   sum(kDed, 40, kAmountWidth, "VLR_DED", "@n-18"),
                                                   sum(kNeto, 40, kAmountWidth, "NETO", "@n-18")}};
    // The order sets the nesting, outer group first. Reversed, the concepts would enclose the
    // breaks.
    l.groups = {group, per_concept};

    // Hidden only: the engine gives it no height, so the concepts' lines follow each other.
    l.details = {
        {.name = "detalle",
         .height = 104,
         .controls = {hidden("VALOR"), hidden("HORAS"), hidden("VLR_DED"), hidden("NETO")}}};

    // These sums never reset, unlike those of the groups, so each page shows the total up to that
    // point: if page one adds up to 500 and page two adds 300, the footers read 500 and 800. Only
    // the last page carries the full total.
    l.page_footer =
        report::Band{.name = "pie",
                     .height = 260,
                     .controls = {label(0, 50, 2000, "Total General ......."),
                                  sum(kDev, 50, kAmountWidth, "VALOR", "@n-18", Reset::Never),
                                  sum(kDed, 50, kAmountWidth, "VLR_DED", "@n-18", Reset::Never),
                                  sum(kNeto, 50, kAmountWidth, "NETO", "@n-18", Reset::Never)},
                     .x = 354,
                     .y = 10271,
                     .width = 7823};
    return l;
  }();
  return kLayout;
}

}  // namespace payments
