// The layout of KLLD:CptLiqDef: letter, upright; the classification break, inside it the
// employee with his heading and total, a detail per settlement line, and the running grand
// totals at the foot of every page.
#include "payments/cptliqdef_layout_parts.h"
#include "payments/cptliqdef_sheet.h"

namespace payments {

using namespace layout;
using report::Reset;
using V = report::Value;

namespace {

// Columns: concept, description, the dates, hours, earnings, deductions, average salary.
constexpr int kDesc = 600, kLiq = 2400, kRet = 3200, kHoras = 4000, kDev = 4700, kDed = 5800,
              kSal = 6900;
// Leaves a gap of 50 between the amount columns: earnings run from 4700 to 5750 and deductions
// start at 5800.
constexpr int kAmountWidth = 1050;

// The column headings stand on three rows between the header's two rules.
Control heading(int x, int row, int w, const char* text, Align a = Align::Left) {
  // The rows start at 905, 1025 and 1145, just below the header's upper rule at 900.
  constexpr int kTop = 905, kRow = 120;
  Control c = label(x, kTop + row * kRow, w, text, a);
  // The label comes with the height of a full line, 146, which would run into the next row 120
  // further down.
  c.height = kRow;
  return c;
}

}  // namespace

// The layout is built on the first call and kept for the life of the program, so the returned
// reference stays valid and later calls cost nothing. Its value names are the contract with
// cptliqdef_work, which sets them before it prints a detail.
const report::Layout& cptliqdef_layout() {
  static const report::Layout kLayout = [] {
    // The area starts at 2292, below the page header that ends at 990 + 1271 = 2261, and ends at
    // 2292 + 8083 = 10375, above the page footer at 10396. Changing one of these heights means
    // checking the other two.
    report::Layout l{.name = "KLLD:CptLiqDef", .area = {354, 2292, 8063, 8083}};
    l.values = header_values();
    for (const char* t : {"RPMTO", "CAMRPMTO", "DESCPMTO", "EMPLEADO", "NOMBRES", "SUCURSAL",
                          "SUC_DESCRIPCION", "CONCEPTO", "DESCRIPCION"})
      l.values.push_back({V::Text, t});
    // The dates are declared as numbers because the work passes day numbers; the @d6. picture of
    // their fields turns them into dates.
    for (const char* n : {"F_LIQ", "F_ANTIGUEDAD", "F_RETIRO", "DIAS_P_C", "SAL_BAS_MES", "HORAS",
                          "VALOR", "VLR_DED", "SAL_PRO", "NETO"})
      l.values.push_back({V::Number, n});

    // The header has the same x as the area, 354, so a heading and a column given the same offset
    // line up. "Fechas de" spans both date columns, from 2400 to 3950. The date headings and
    // "Dias" belong to the values of the employee's heading, not to the detail.
    l.page_header = page_header(
        {.x = 354,
         .y = 990,
         .width = 8073,
         .height = 1271,
         .reference = "Ref - Klld:CptLiqDef",
         .title = "Planilla de Pago de Liquidación Definitivas",
         .headings = {heading(0, 0, 595, "Concepto"), heading(kDesc, 0, 1200, "Descripcion"),
                      heading(kLiq, 0, 1550, "Fechas de", Align::Centre),
                      heading(kHoras, 0, 650, "Horas", Align::Right),
                      heading(kDev, 0, kAmountWidth, "Devengado", Align::Right),
                      heading(kDed, 0, kAmountWidth, "Deduciones", Align::Right),
                      heading(kSal, 0, 1000, "Salario ", Align::Right),
                      heading(kLiq, 1, 750, "Liquidacion"), heading(kRet, 1, 750, "Retiro"),
                      heading(kDev, 1, kAmountWidth, "Dias", Align::Right),
                      heading(kSal, 1, 1000, "Promedio", Align::Right),
                      heading(kLiq, 2, 750, "Antiguedad")}});

    // The key is the classification value that the work copies from GLO.RPMTO for every detail; a
    // change in it closes the group.
    report::Group breaks{.name = "ruptura", .key = "RPMTO"};
    breaks.header = report::Band{
        .name = "ruptura_cabecera",
        .height = 240,
        .controls = {field(0, 40, 1500, "RPMTO", "@s50"), field(1550, 40, 2500, "CAMRPMTO", "@s50"),
                     field(4100, 40, 3900, "DESCPMTO", "@s50")}};
    // The third sum is the net, though it stands in the column where the details show the average
    // salary: earnings of 1500 and deductions of 300 print 1200 there. The employee's and the
    // page's totals are placed the same way.
    breaks.footer = report::Band{
        .name = "ruptura_pie",
        .height = 208,
        .controls = {label(0, 30, 600, "Total por"), field(650, 30, 3300, "RPMTO", "@s255"),
                     sum(kDev, 30, kAmountWidth, "VALOR", "@n-14"),
                     sum(kDed, 30, kAmountWidth, "VLR_DED", "@n-14"),
                     sum(kSal, 30, kAmountWidth, "NETO", "@n-14")}};

    report::Group employee{.name = "empleado", .key = "EMPLEADO"};
    // Two lines of 146 make the height of 292: the employee, dates, days and basic salary above,
    // the branch and the seniority date below.
    employee.header = report::Band{
        .name = "empleado_cabecera",
        .height = 292,
        .controls = {field(0, 0, 1000, "EMPLEADO", "@s20"), field(1050, 0, 1300, "NOMBRES", "@s30"),
                     field(kLiq, 0, 750, "F_LIQ", "@d6."), field(kRet, 0, 750, "F_RETIRO", "@d6."),
                     field(kDev, 0, kAmountWidth, "DIAS_P_C", "@n6", Align::Right),
                     field(kSal, 0, 1000, "SAL_BAS_MES", "@n10", Align::Right),
                     field(0, kLine, 700, "SUCURSAL", "@s12"),
                     field(750, kLine, 1600, "SUC_DESCRIPCION", "@s25"),
                     field(kLiq, kLine, 750, "F_ANTIGUEDAD", "@d6.")}};
    employee.footer = report::Band{.name = "empleado_pie",
                                   .height = 146,
                                   .controls = {field(0, 0, 2300, "NOMBRES", "@s35"),
                                                label(kLiq, 0, 1550, "Total para empleado"),
                                                sum(kDev, 0, kAmountWidth, "VALOR", "@n14"),
                                                sum(kDed, 0, kAmountWidth, "VLR_DED", "@n14"),
                                                sum(kSal, 0, kAmountWidth, "NETO", "@n14")}};
    // The outer group comes first. The groups are copied in here, so a band changed after this
    // line would not reach the layout.
    l.groups = {breaks, employee};

    // NETO has no visible column in the detail; it is placed as a hidden field, and the footers
    // print its sum.
    l.details = {
        {.name = "detalle",
         .height = 146,
         .controls = {field(0, 0, 400, "CONCEPTO", "@s4"),
                      field(kDesc, 0, 1750, "DESCRIPCION", "@s60"),
                      field(kHoras, 0, 650, "HORAS", "@n6.2", Align::Right),
                      field(kDev, 0, kAmountWidth, "VALOR", "@n-14", Align::Right),
                      field(kDed, 0, kAmountWidth, "VLR_DED", "@n-14", Align::Right),
                      field(kSal, 0, 1000, "SAL_PRO", "@n10", Align::Right), hidden("NETO")}}};

    // Reset::Never carries the sums from page to page: with 1000 on the first page and 500 on the
    // second, the feet show 1000 and 1500, so the last page holds the grand total.
    l.page_footer =
        report::Band{.name = "pie",
                     .height = 260,
                     .controls = {label(0, 50, 2000, "Total General ......."),
                                  sum(kDev, 50, kAmountWidth, "VALOR", "@n-15", Reset::Never),
                                  sum(kDed, 50, kAmountWidth, "VLR_DED", "@n-15", Reset::Never),
                                  sum(kSal, 50, kAmountWidth, "NETO", "@n-15", Reset::Never)},
                     .x = 365,
                     .y = 10396,
                     .width = 8073};
    return l;
  }();
  return kLayout;
}

}  // namespace payments
