// The layout of KLLD:CptLiqRes: letter in landscape; the classification break, inside it the
// employee, whose footer is the printed line; the details only feed the sums.
#include "payments/cptliqdef_layout_parts.h"
#include "payments/cptliqdef_sheet.h"

namespace payments {

using namespace layout;
using report::Reset;
using V = report::Value;

namespace {

// Columns: employee, name, the two dates, salary, branch, earnings, deductions, net.
constexpr int kNombre = 950, kRetiro = 3100, kAntig = 3850, kSalario = 4600, kSuc = 5550,
              kSucDesc = 6100, kDev = 7100, kDed = 8250, kNeto = 9350;
// Shared by the three amount columns, so widening it needs new positions too: the deductions start
// at 8250 and end at 9350, exactly where the net begins, and the net ends at 10450 inside the
// 10500 wide header.
constexpr int kAmountWidth = 1100;

}  // namespace

// The lambda fills the layout once, on the first call; later calls return the same object, so the
// reference stays valid for the rest of the run.
const report::Layout& cptliqres_layout() {
  static const report::Layout kLayout = [] {
    report::Layout l{.name = "KLLD:CptLiqRes", .landscape = true, .area = {250, 1531, 10490, 6479}};
    l.values = header_values();
    // These names have to match the ones cptliqres_work passes to r.set before it prints
    // "detalle"; the controls below refer to them by the same text.
    for (const char* t :
         {"RPMTO", "CAMRPMTO", "DESCPMTO", "EMPLEADO", "NOMBRES", "SUCURSAL", "SUC_DESCRIPCION"})
      l.values.push_back({V::Text, t});
    for (const char* n : {"F_RETIRO", "F_ANTIGUEDAD", "SAL_BAS_MES", "VALOR", "VLR_DED", "NETO"})
      l.values.push_back({V::Number, n});

    // The headings stand on two rows. "Fechas de" at 950 runs from 3100 to 4550 and so spans both
    // "Retiro" and "Antiguedad" at 1090, the latter ending at 3850 + 700 = 4550.
    l.page_header = page_header(
        {.x = 240,
         .y = 240,
         .width = 10500,
         .height = 1313,
         .reference = "Ref - Klld:CptLiqDef",
         .title = "Planilla de Pago de Liquidación Definitivas Resumida",
         .headings = {label(0, 950, 900, "Empleado"), label(kNombre, 950, 1200, "Nombre"),
                      label(kRetiro, 950, 1450, "Fechas de", Align::Centre),
                      label(kSalario, 950, 850, "Salario Mes", Align::Right),
                      label(kSuc, 950, 1000, "Sucursal"),
                      label(kDev, 950, kAmountWidth, "Devengado", Align::Right),
                      label(kDed, 950, kAmountWidth, "Deduciones", Align::Right),
                      label(kNeto, 950, kAmountWidth, "Neto", Align::Right),
                      label(kRetiro, 1090, 700, "Retiro"),
                      label(kAntig, 1090, 700, "Antiguedad")}});

    report::Group breaks{.name = "ruptura", .key = "RPMTO"};
    breaks.header = report::Band{
        .name = "ruptura_cabecera",
        .height = 240,
        .controls = {field(0, 40, 2000, "RPMTO", "@s50"), field(2100, 40, 3500, "CAMRPMTO", "@s50"),
                     field(5700, 40, 4700, "DESCPMTO", "@s50")}};
    // The break's name may take up to 255 characters, but its field ends at 650 + 6300 = 6950,
    // short of the first sum at 7100.
    breaks.footer = report::Band{
        .name = "ruptura_pie",
        .height = 208,
        .controls = {label(0, 30, 600, "Total por"), field(650, 30, 6300, "RPMTO", "@s255"),
                     sum(kDev, 30, kAmountWidth, "VALOR", "@n-16"),
                     sum(kDed, 30, kAmountWidth, "VLR_DED", "@n-16"),
                     sum(kNeto, 30, kAmountWidth, "NETO", "@n-16")}};

    // The key is the employee alone, without the retirement date. Two settlements of one employee
    // within a break therefore share one printed line with their amounts added, while the export
    // rows of cptliqres_work stay separate for each date.
    report::Group employee{.name = "empleado", .key = "EMPLEADO"};
    employee.footer =
        report::Band{.name = "empleado_pie",
                     .height = 146,
                     .controls = {field(0, 0, 900, "EMPLEADO", "@s15"),
                                  field(kNombre, 0, 2100, "NOMBRES", "@s30"),
                                  field(kRetiro, 0, 700, "F_RETIRO", "@d6."),
                                  field(kAntig, 0, 700, "F_ANTIGUEDAD", "@d6."),
                                  field(kSalario, 0, 850, "SAL_BAS_MES", "@n10", Align::Right),
                                  field(kSuc, 0, 500, "SUCURSAL", "@s12"),
                                  field(kSucDesc, 0, 950, "SUC_DESCRIPCION", "@s25"),
                                  sum(kDev, 0, kAmountWidth, "VALOR", "@n-16"),
                                  sum(kDed, 0, kAmountWidth, "VLR_DED", "@n-16"),
                                  sum(kNeto, 0, kAmountWidth, "NETO", "@n-16")}};
    // The outer group comes first: employees are totalled inside their classification break.
    l.groups = {breaks, employee};

    // Hidden only: the engine gives it no height, so the employees' lines follow each other.
    l.details = {{.name = "detalle",
                  .height = 83,
                  .controls = {hidden("VALOR"), hidden("VLR_DED"), hidden("NETO")}}};

    // Reset::Never lets these sums run on across breaks and pages, so each page shows the total so
    // far and the last one the grand total. The band starts at 8021, just under the detail area,
    // which ends at 1531 + 6479 = 8010.
    l.page_footer =
        report::Band{.name = "pie",
                     .height = 260,
                     .controls = {label(0, 50, 2000, "Total General ......."),
                                  sum(kDev, 50, kAmountWidth, "VALOR", "@n-16", Reset::Never),
                                  sum(kDed, 50, kAmountWidth, "VLR_DED", "@n-16", Reset::Never),
                                  sum(kNeto, 50, kAmountWidth, "NETO", "@n-16", Reset::Never)},
                     .x = 240,
                     .y = 8021,
                     .width = 10510};
    return l;
  }();
  return kLayout;
}

}  // namespace payments
