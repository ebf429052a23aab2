// The printed layout of the special re-settlement receipt: letter paper, upright, the
// difference columns only, the closing band with the receipt text and the signatures.
#include "documents/rptlqerlqesp.h"

namespace documents {
namespace {

using report::Align;
using report::Control;
using report::Value;

// Describes the printed page as data: small helpers make the controls, the band functions place
// them, and rptlqerlqesp_layout joins the bands with their group and the list of values. Nothing
// is read or computed from a settlement here; a field carries only the name of a value and the
// picture that formats it. SpecialReceipts sets many of those values under the same names, so
// renaming one means changing the control, the value list and the code that sets it together.
constexpr int kLine = 180;  // one text line at 8 points
// Width of the report area and right edge of the bands. Several controls reach it through
// literals, such as 6200 + 1644 and 6750 + 1094, so changing this constant alone leaves them
// behind.
constexpr int kWidth = 7844;

Control text(int x, int y, int w, std::string t, Align a = Align::Left) {
  return {.kind = Control::Text,
          .x = x,
          .y = y,
          .width = w,
          .height = kLine,
          .text = std::move(t),
          .align = a};
}
// Here .text holds the name of a value, not words to print; the picture decides how that value is
// shown.
Control field(int x, int y, int w, std::string name, std::string picture, Align a = Align::Left) {
  return {.kind = Control::Field,
          .x = x,
          .y = y,
          .width = w,
          .height = kLine,
          .text = std::move(name),
          .picture = std::move(picture),
          .align = a};
}
Control rule(int x, int y, int w) {
  return {.kind = Control::Rule, .x = x, .y = y, .width = w};
}
// Takes the control by value and returns the changed copy, so it can wrap any helper call. Above 8
// points it also overwrites the height with 230, so a special height has to be set after this
// call.
Control bold(Control c, int points = 8) {
  c.font = report::Font{.points = points, .bold = true};
  if (points > 8) c.height = 230;
  return c;
}

// The line's columns.
constexpr int kHours = 3500, kEarned = 4500, kDeducted = 6100, kNumber = 1500, kShort = 900;

// Placed at 60 and 1075 high, the band ends at 1135, exactly where the report area begins; a
// taller header needs the area moved down as well. Its x of 365 is also the area's, which keeps
// both left edges aligned.
report::Band page_header() {
  report::Band b{.name = "cabecera", .height = 1075, .x = 365, .y = 60};
  b.controls = {
      {.kind = Control::Image, .width = 1000, .height = 560, .text = "TELVAR.JPG", .logo = true},
      bold(field(1100, 0, 5000, "LOC:EMPRESA", "@s100", Align::Centre)),
      bold(text(1100, 200, 5000, "Reliquidacion de Liquidacion Definitiva de Prestaciones Sociales",
                Align::Centre),
           10),
      text(1100, 470, 3000, "Sistema - Corvanex"),
      text(1100, 640, 3000, "Ref - Klld:RptLqeRlqEsp"),
      field(6200, 0, 1100, "GLO:USUARIO", "@s12"),
      {.kind = Control::PageNumber,
       .x = 6200,
       .y = 180,
       .width = 1644,
       .height = kLine,
       .picture = "@pPagina <<<#p",
       .align = Align::Right},
      text(6200, 400, 550, "Fecha :"),
      field(6750, 400, 1094, "GLO:FECHA", "@d6.", Align::Right),
      text(6200, 580, 550, "Hora :"),
      field(6750, 580, 1094, "GLO:HORA", "@t4.", Align::Right),
  };
  return b;
}

// The rows are one kLine apart. The last, 1240, holds "Neto" over the two amount columns; the
// column headings follow at 1420 and the rule at 1640, inside the height of 1780. The cost-centre
// caption is a field because structure_line chooses between project and cost centre, or leaves it
// empty.
report::Band group_header() {
  report::Band b{.name = "recibo", .height = 1780};
  const int row[] = {340, 520, 700, 880, 1060, 1240};
  b.controls = {
      rule(0, 20, kWidth),
      field(0, 60, 2550, "GLO:RPMTO", "@s50"),
      field(2600, 60, 2550, "GLO:CAMRPMTO", "@s50"),
      field(5200, 60, 2644, "GLO:DESCPMTO", "@s50"),
      rule(0, 280, kWidth),
      bold(text(0, row[0], 700, "Nombre :")),
      field(700, row[0], 2600, "LOC:NOMBRES", "@s30"),
      bold(text(3400, row[0], 650, "C. de C.")),
      field(4050, row[0], 1500, "EMP:DOCTO_IDENT", "@s20"),
      bold(text(5650, row[0], 650, "Codigo :")),
      field(6300, row[0], 1544, "LQE:EMPLEADO", "@s20"),
      bold(text(0, row[1], 1750, "Fecha de Liquidacion :")),
      field(1750, row[1], 900, "LOC:HOY", "@d6."),
      bold(text(2800, row[1], 1350, "Fecha de Retiro :")),
      field(4150, row[1], 900, "LQE:F_RETIRO", "@d6."),
      bold(text(5650, row[1], 650, "Ingreso :")),
      field(6300, row[1], 900, "LQE:F_INGRESO", "@d6."),
      bold(text(0, row[2], 1750, "Tiempo a Descontar :")),
      field(1750, row[2], 700, "LQE:TIEMP_DSCTO", "@n7", Align::Right),
      bold(text(2800, row[2], 1600, "Tiempo de Servicio :")),
      field(4400, row[2], 700, "LQE:TIEMP_SERV", "@n7", Align::Right),
      bold(text(5200, row[2], 1800, "Salario Basico del Mes :")),
      field(7000, row[2], 844, "LQE:SAL_BAS_MES", "@n10", Align::Right),
      bold(field(0, row[3], 1500, "LOC:STRINGCC", "@s20")),
      field(1500, row[3], 2900, "LOC:CCOSTO", "@s30"),
      bold(text(4500, row[3], 650, "Oficio :")),
      field(5150, row[3], 2694, "LOC:OFICIO", "@s40"),
      bold(text(0, row[4], 1500, "Motivo de Retiro :")),
      field(1500, row[4], 300, "LQE:MOT_RETIRO", "@s2"),
      field(1850, row[4], 2000, "MTR:MOTIVO", "@s20"),
      bold(text(4500, row[4], 1450, "Tipo de Contrato :")),
      field(5950, row[4], 1894, "CTB:DESCRIPCION", "@s30"),
      bold(text(kEarned, row[5], kDeducted + kNumber - kEarned, "Neto", Align::Centre)),
      bold(text(0, row[5] + kLine, 700, "Concepto")),
      bold(text(700, row[5] + kLine, 2700, "Descripcion")),
      bold(text(kHours, row[5] + kLine, kShort, "Horas", Align::Right)),
      bold(text(kEarned, row[5] + kLine, kNumber, "Devengado", Align::Right)),
      bold(text(kDeducted, row[5] + kLine, kNumber, "Deduciones", Align::Right)),
      rule(0, row[5] + 2 * kLine + 40, kWidth),
  };
  return b;
}

// The pictures with a minus sign matter because these are differences: an earning of 500 against a
// revised value of 520 prints as -20.
report::Band line() {
  report::Band b{.name = "linea", .height = 167};
  b.controls = {
      field(0, 0, 600, "LQD:CONCEPTO", "@s4"),
      field(700, 0, 2700, "CPT:DESCRIPCION", "@s30"),
      field(kHours, 0, kShort, "LOC:HORASNETO", "@n-8.2", Align::Right),
      field(kEarned, 0, kNumber, "LOC:VALORNETO", "@n-18", Align::Right),
      field(kDeducted, 0, kNumber, "LOC:VLR_DEDNETO", "@n-18", Align::Right),
  };
  // Must run after the fields are built, since field gives each one a height of 180, more than the
  // band's 167.
  for (Control& c : b.controls) c.height = 160;  // the band is lower than a text line
  return b;
}

report::Band group_footer() {
  report::Band b{.name = "total", .height = 208};
  b.controls = {rule(kEarned, 0, kDeducted + kNumber - kEarned),
                bold(text(kHours - 1200, 20, 1200, "Total ....."))};
  for (const auto& [x, name] :
       {std::pair{kEarned, "LOC:VALORNETO"}, {kDeducted, "LOC:VLR_DEDNETO"}}) {
    // The totals reuse the names of the line's columns, and the layout does the adding, so no
    // total is set by SpecialReceipts. With earnings of 300 and deductions of 100 here,
    // LOC:NETO_NETO in the closing is 200.
    Control c = bold(field(x, 20, kNumber, name, "@n-18", Align::Right));
    c.total = report::Total::Sum;
    b.controls.push_back(c);
  }
  return b;
}

// The running y places everything below the signatures: six lines from 760, the comma at 1750,
// three lines to 2410, the text box at 2420 and the worker's block from 2780. The last control
// ends at 3300 of 3354, so an added line needs a taller band.
report::Band closing() {
  report::Band b{.name = "cierre", .height = 3354, .outside_groups = true};
  b.controls = {
      bold(text(kEarned - 600, 60, 600, "Total ")),
      bold(field(kEarned, 60, kDeducted + kNumber - kEarned, "LOC:NETO_NETO", "@n-20",
                 Align::Right)),
      rule(300, 500, 2200),
      text(300, 540, 2200, "Elaboró", Align::Centre),
      rule(4500, 500, 2300),
      text(4500, 540, 2300, "Revisó", Align::Centre),
  };
  // The closing lines, a little closer than the text lines elsewhere.
  constexpr int kClose = 165;
  const auto closing_line = [&](int y, const char* name) {
    Control c = field(0, y, kWidth, name, "@s255");
    c.height = kClose;
    return c;
  };
  int y = 760;
  // Same order as the names in close, which sets all nine on each receipt. The bank-account
  // sentence fills at most the first three, and the others are set empty, so no text of an earlier
  // receipt remains.
  for (const char* n :
       {"LOC:STRING", "LOC:STRING0", "LOC:STRING1", "LOC:STRING2", "LOC:STRING3", "LOC:STRING31"}) {
    b.controls.push_back(closing_line(y, n));
    y += kClose;
  }
  Control comma = text(0, y, 200, ", ");
  comma.height = kClose;
  b.controls.push_back(comma);
  y += kClose;
  for (const char* n : {"LOC:STRING4", "LOC:STRING5", "LOC:STRING6"}) {
    b.controls.push_back(closing_line(y, n));
    y += kClose;
  }
  b.controls.push_back({.kind = Control::TextBox,
                        .x = 0,
                        .y = y + 10,
                        .width = 6844,
                        .height = 333,
                        .text = "LOC:AUTORIZA",
                        .picture = "@s255"});
  y += 370;
  b.controls.push_back(text(0, y, 5000, "El trabajador : _______________________________________"));
  b.controls.push_back(field(1300, y + 170, 3300, "LOC:NOMBRES", "@s35"));
  b.controls.push_back(text(0, y + 340, 700, "C.C. No."));
  b.controls.push_back(field(700, y + 340, 3500, "LOC:FIRMAFIN", "@s40"));
  return b;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid and later calls share the same layout.
const report::Layout& rptlqerlqesp_layout() {
  static const report::Layout l = [] {
    report::Layout l{.name = "Klld:RptLqeRlqEsp"};
    l.area = {365, 1135, kWidth, 9427};
    l.page_header = page_header();
    // A new DOCUMENTO value starts another receipt on its own page.
    l.groups = {{.name = "recibo",
                 .key = "DOCUMENTO",
                 .header = group_header(),
                 .footer = group_footer(),
                 .page_before = true}};
    l.details = {line(), closing()};
    // DOCUMENTO is listed although no control prints it, because the group uses it as its key.
    const char* texts[] = {"DOCUMENTO",       "LOC:EMPRESA",  "GLO:USUARIO",     "GLO:RPMTO",
                           "GLO:CAMRPMTO",    "GLO:DESCPMTO", "LOC:NOMBRES",     "EMP:DOCTO_IDENT",
                           "LQE:EMPLEADO",    "LOC:STRINGCC", "LOC:CCOSTO",      "LOC:OFICIO",
                           "LQE:MOT_RETIRO",  "MTR:MOTIVO",   "CTB:DESCRIPCION", "LQD:CONCEPTO",
                           "CPT:DESCRIPCION", "LOC:STRING",   "LOC:STRING0",     "LOC:STRING1",
                           "LOC:STRING2",     "LOC:STRING3",  "LOC:STRING31",    "LOC:STRING4",
                           "LOC:STRING5",     "LOC:STRING6",  "LOC:AUTORIZA",    "LOC:FIRMAFIN"};
    // Dates and times belong with the numbers: LOC:HOY is set as a double, and only the @d and @t
    // pictures turn such values into readable text.
    const char* numbers[] = {"GLO:FECHA",      "GLO:HORA",        "LOC:HOY",
                             "LQE:F_RETIRO",   "LQE:F_INGRESO",   "LQE:TIEMP_DSCTO",
                             "LQE:TIEMP_SERV", "LQE:SAL_BAS_MES", "LOC:HORASNETO",
                             "LOC:VALORNETO",  "LOC:VLR_DEDNETO", "LOC:NETO_NETO"};
    for (const char* t : texts) l.values.push_back({Value::Text, t});
    for (const char* n : numbers) l.values.push_back({Value::Number, n});
    return l;
  }();
  return l;
}

}  // namespace documents
