// The layouts of the employee lists: one page header, the break header and the employee line
// shared by both; liq630r prints the line as the footer of its employee group under a detail
// that shows nothing, liq640 prints it as its detail.
#include "documents/liq630r_liq640.h"

namespace documents {
namespace {

using report::Align;
using report::Control;
using report::Value;

constexpr int kLine = 170;  // a text line of Arial 8

// Positions and sizes are in thousandths of an inch: the letter sheet of liq630r is 8500 by 11000.
Control text(int x, int y, int w, const char* t, Align a = Align::Left) {
  return {
      .kind = Control::Text, .x = x, .y = y, .width = w, .height = kLine, .text = t, .align = a};
}
// Eight points keep the height of a plain line, 170; a larger size gets 230, as the 10-point title
// does.
Control bold(int x, int y, int w, const char* t, int points = 8, Align a = Align::Left) {
  Control c = text(x, y, w, t, a);
  c.font = report::Font{.points = points, .bold = true};
  if (points > 8) c.height = 230;
  return c;
}
// The text of a field is the name of a value, not words to print. It has to be one of values(),
// and the list code supplies it through the report's set().
Control field(int x, int y, int w, const char* name, const char* picture, Align a = Align::Left) {
  return {.kind = Control::Field,
          .x = x,
          .y = y,
          .width = w,
          .height = kLine,
          .text = name,
          .picture = picture,
          .align = a};
}
// Position and size stay at their defaults, as the control is not shown.
Control hidden(const char* name, const char* picture) {
  return {.kind = Control::Field, .text = name, .picture = picture, .hidden = true};
}

// Where the columns of the employee line start, and their widths.
struct Column {
  int x, width;
};
// Each column starts 50 after the end of the one before: kNombre at 0 + 800 + 50 = 850, kIngreso
// at 850 + 2050 + 50 = 2950. Widening one means moving those to its right; heads and fields follow
// together because both use these constants.
constexpr Column kCodigo{0, 800}, kNombre{850, 2050}, kIngreso{2950, 700}, kRetiro{3700, 700},
    kOficio{4450, 700}, kOficioDesc{5200, 1650}, kFondo{6900, 400}, kFondoDesc{7350, 1250},
    kCosto{8650, 500};
// Has no width of its own: the identity document takes what is left of the line, 10523 - 9200 =
// 1323 in liq630r and 10315 - 9200 = 1115 in liq640.
constexpr int kDoctoX = 9200;

// One list serves both layouts, so liq640 also declares CONCEPTO, HORAS and SAL_PRO, which only
// the general list sets. Dates and the hour are numbers that the field's picture turns into text.
const std::vector<Value>& values() {
  static const std::vector<Value> v = {
      {Value::Text, "EMPRESA"},      {Value::Text, "USUARIO"},     {Value::Number, "F_D"},
      {Value::Number, "F_H"},        {Value::Number, "FECHA"},     {Value::Number, "HORA"},
      {Value::Text, "RPMTO"},        {Value::Text, "CAMRPMTO"},    {Value::Text, "DESCPMTO"},
      {Value::Text, "LQD_EMPLEADO"}, {Value::Text, "EMPLEADO"},    {Value::Text, "NOMBRES"},
      {Value::Number, "F_INGRESO"},  {Value::Number, "F_RETIRO"},  {Value::Text, "OFICIO"},
      {Value::Text, "OFIDESC"},      {Value::Text, "FONDO"},       {Value::Text, "FNCDESC"},
      {Value::Text, "CCOSTO"},       {Value::Text, "DOCTO_IDENT"}, {Value::Text, "CONCEPTO"},
      {Value::Number, "HORAS"},      {Value::Number, "SAL_PRO"}};
  return v;
}

// The page header above the report area: the company, the title, the logo, the system and
// reference, the subtitle, user, range, date, time and page, then the column heads.
report::Band page_header(int x, int width, int height, const char* reference, const char* subtitle,
                         bool second_cost_head) {
  report::Band b{.name = "cabecera", .height = height, .x = x, .y = 0, .width = width};
  // Measured up from the bottom of the band, so a taller header only gains blank space above: 1531
  // - 1150 = 381 for liq630r, 2323 - 1150 = 1173 for liq640. The closing rule at top + 1120 leaves
  // 30 below it.
  const int top = height - 1150;  // the heads end just above the report area
  // The right-hand block is 2600 wide and the page number fills it to the edge, since 2150 + 450 =
  // 2600.
  const int right = width - 2600;
  b.controls = {
      {.kind = Control::Image,
       .x = 0,
       .y = top,
       .width = 1200,
       .height = 450,
       .text = "TELVAR.JPG",
       .logo = true},
      field(1300, top, right - 1400, "EMPRESA", "@s100"),
      bold(1300, top + 200, right - 1400, "Liquidacion Definitiva de Prestaciones Sociales", 10),
      bold(1300, top + 450, right - 1400, subtitle),
      text(right, top, 1300, "Sistema - Corvanex"),
      text(right, top + 170, 1600, reference),
      text(right + 1700, top, 450, "Pagina"),
      {.kind = Control::PageNumber,
       .x = right + 2150,
       .y = top,
       .width = 450,
       .height = kLine,
       .picture = "@p<<<#p",
       .align = Align::Right},
      text(0, top + 500, 700, "Usuario :"),
      field(700, top + 500, 900, "USUARIO", "@s12"),
      text(right, top + 340, 450, "Del :"),
      field(right + 450, top + 340, 750, "F_D", "@d6."),
      text(right + 1300, top + 340, 400, "Al :"),
      field(right + 1700, top + 340, 900, "F_H", "@d6."),
      text(right, top + 510, 450, "Fecha :"),
      field(right + 450, top + 510, 750, "FECHA", "@d6."),
      text(right + 1300, top + 510, 400, "Hora :"),
      field(right + 1700, top + 510, 900, "HORA", "@t4."),
      {.kind = Control::Rule, .x = 0, .y = top + 720, .width = width},
      bold(kCodigo.x, top + 860, kCodigo.width, "Codigo"),
      bold(kNombre.x, top + 860, kNombre.width, "Apellido"),
      bold(kIngreso.x, top + 760, kIngreso.width + kRetiro.width + 50, "Fechas de", 8,
           Align::Centre),
      bold(kIngreso.x, top + 930, kIngreso.width, "Ingreso"),
      bold(kRetiro.x, top + 930, kRetiro.width, "Retiro"),
      bold(kOficio.x, top + 860, kOficio.width, "Oficio"),
      bold(kOficioDesc.x, top + 860, kOficioDesc.width, "Descripcion"),
      bold(kFondo.x, top + 860, kFondo.width, "Fondo"),
      bold(kFondoDesc.x, top + 860, kFondoDesc.width, "Descripcion"),
      bold(kCosto.x, top + 760, kCosto.width + 500, "Centro"),
      bold(kCosto.x, top + 930, kCosto.width + 500, "Costo"),
      {.kind = Control::Rule, .x = 0, .y = top + 1120, .width = width},
  };
  if (second_cost_head) b.controls.push_back(bold(kDoctoX, top + 860, 900, "C. de C."));
  return b;
}

// Three fields of 3400 with gaps of 50 end at 10300, inside 10315, the narrower of the two
// layouts.
report::Band break_header() {
  return {
      .name = "estructura",
      .height = 238,
      .controls = {field(0, 30, 3400, "RPMTO", "@s50"), field(3450, 30, 3400, "CAMRPMTO", "@s50"),
                   field(6900, 30, 3400, "DESCPMTO", "@s50")}};
}

// The employee line; its cost centre is the value named.
report::Band employee_line(const char* name, int height, int width, const char* cost) {
  // Serves one layout as a group footer and the other as a detail, so name and height are given.
  // The fields end at 20 + 170 = 190, inside the smaller height of 208.
  return {.name = name,
          .height = height,
          .controls = {field(kCodigo.x, 20, kCodigo.width, "EMPLEADO", "@s20"),
                       field(kNombre.x, 20, kNombre.width, "NOMBRES", "@s30"),
                       field(kIngreso.x, 20, kIngreso.width, "F_INGRESO", "@d6."),
                       field(kRetiro.x, 20, kRetiro.width, "F_RETIRO", "@d6."),
                       field(kOficio.x, 20, kOficio.width, "OFICIO", "@s12"),
                       field(kOficioDesc.x, 20, kOficioDesc.width, "OFIDESC", "@s25"),
                       field(kFondo.x, 20, kFondo.width, "FONDO", "@s2"),
                       field(kFondoDesc.x, 20, kFondoDesc.width, "FNCDESC", "@s20"),
                       field(kCosto.x, 20, kCosto.width, cost, "@s6"),
                       field(kDoctoX, 20, width - kDoctoX, "DOCTO_IDENT", "@s20")}};
}

// The paper is given upright and turned by landscape, so the area has to fit 11000 across and 8500
// down: 208 + 10523 = 10731 and 1531 + 6554 = 8085. The page header repeats the area's x and width
// and takes its top as height; they change together.
report::Layout make_liq630r() {
  report::Layout l{.name = "liq630r",
                   .paper_width = 8500,
                   .paper_height = 11000,
                   .landscape = true,
                   .area = {208, 1531, 10523, 6554},
                   .font = {.typeface = "Arial", .points = 8}};
  l.values = values();
  l.page_header = page_header(208, 10523, 1531, "Ref - Wnld:Liq630", "General", false);
  // The employee group lies inside the break group and closes when LQD_EMPLEADO changes, which
  // row() binds before each print. Three consecutive lines of an employee under one break value
  // make three unseen details and one printed line.
  l.groups = {{.name = "estructura", .key = "RPMTO", .header = break_header()},
              {.name = "empleado",
               .key = "LQD_EMPLEADO",
               .footer = employee_line("empleado", 208, 10523, "CCOSTO")}};
  // Every field hidden: the band takes no room on the page.
  l.details = {{.name = "detalle",
                .height = 146,
                .controls = {hidden("CONCEPTO", "@s4"), hidden("HORAS", "@n-10.2"),
                             hidden("SAL_PRO", "@n-15.2")},
                .x = 8,
                .width = 10508}};
  return l;
}

// The detail is the employee line itself, so each print in EmployeeList::finish puts one employee
// on the page.
report::Layout make_liq640() {
  report::Layout l{.name = "liq640",
                   .paper_width = 11000,
                   .paper_height = 11000,
                   .area = {365, 2323, 10315, 8038},
                   .font = {.typeface = "Arial", .points = 8}};
  l.values = values();
  l.page_header = page_header(365, 10315, 2323, "Ref - Wnld:Liq640", "Confirmadas", true);
  l.groups = {{.name = "estructura", .key = "RPMTO", .header = break_header()},
              {.name = "empleado",
               .key = "LQD_EMPLEADO",
               .footer = report::Band{.name = "pie_empleado", .height = 54}}};
  l.details = {employee_line("detalle", 238, 10315, "CCOSTO")};
  return l;
}

}  // namespace

// Built on the first call and shared afterwards, so the reference stays valid until the program
// ends. C++ runs the initialisation once even when threads arrive together.
const report::Layout& liq630r_layout() {
  static const report::Layout l = make_liq630r();
  return l;
}

const report::Layout& liq640_layout() {
  static const report::Layout l = make_liq640();
  return l;
}

}  // namespace documents
