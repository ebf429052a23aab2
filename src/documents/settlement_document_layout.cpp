// The printed layout of a settlement document. The positions are drawn for the 11-inch sheet
// and narrowed in proportion for letter paper.
#include <functional>

#include "documents/settlement_document.h"
#include "documents/settlement_document_draw.h"

namespace documents {
namespace {

using layout::Draw;
using layout::kLine;
using report::Align;
using report::Control;
using report::Value;

// The amount columns of the lines, their footer and their headings.
constexpr int kDays = 3600, kHours = 4500, kEarned = 5400, kDeducted = 7000, kBase = 8600;
// Each amount column ends 100 before the next one starts: 3600 + 800 = 4400 against 4500, 5400 +
// 1500 = 6900 against 7000, 7000 + 1500 = 8500 against 8600. Moving or widening one means checking
// its neighbours.
constexpr int kNumber = 1500, kShort = 800;

// The caller gives x and height so that the band lines up with the print area below it. The page
// number is built by hand, not with a helper of g, and so applies g.sx to its own position and
// width; the image keeps the width written here.
report::Band page_header(const Draw& g, const DocumentLayout& d, int x, int height) {
  report::Band b{.name = "cabecera", .height = height, .x = x, .y = 60};
  b.controls = {
      {.kind = Control::Image, .width = 1000, .height = 560, .text = "TELVAR.JPG", .logo = true},
      g.bold(g.field(1100, 0, 6200, "LOC:EMPRESA", "@s100", Align::Centre)),
      g.bold(g.text(1100, 200, 6200, d.title, Align::Centre), 10),
      g.text(1100, 470, 3000, "Sistema - Corvanex"),
      g.text(1100, 640, 3000, d.reference),
      g.text(4300, 470, 3000, d.subtitle, Align::Centre),
      g.field(7500, 0, 1300, "GLO:USUARIO", "@s12"),
      {.kind = Control::PageNumber,
       .x = g.sx(8800),
       .width = g.sx(1500),
       .height = kLine,
       .picture = "@pPagina <<<#p",
       .align = Align::Right},
      g.text(7500, 200, 500, "Del :"),
      g.field(8000, 200, 900, "GLO:F_D", "@d6."),
      g.text(7500, 380, 500, "Al :"),
      g.field(8000, 380, 900, "GLO:F_H", "@d6."),
      g.text(9000, 200, 550, "Fecha :"),
      g.field(9550, 200, 765, "GLO:FECHA", "@d6.", Align::Right),
      g.text(9000, 380, 550, "Hora :"),
      g.field(9550, 380, 765, "GLO:HORA", "@t4.", Align::Right),
  };
  return b;
}

// No call prints this band by name; it belongs to the group and shows the values set before the
// document's first line. With job_caption the "Oficio :" caption is the field LOC:PROMOFI, which
// the run can blank together with the job title; otherwise it is fixed text.
report::Band group_header(const Draw& g, const DocumentLayout& d) {
  report::Band b{.name = "documento", .height = d.letter ? 2023 : 1992};
  // Captions and values of a row share one top, 200 apart. In the fourth row both cost centre
  // variants must end before "Fondo :" at 6700: the full code takes 1500 to 3200 and its name 3250
  // to 6350, the short code 1500 to 2100 and its name 2150 to 6050.
  const int row[] = {340, 540, 740, 940, 1140};
  b.controls = {
      g.rule(0, 20, 10315),
      g.field(0, 60, 3350, "GLO:RPMTO", "@s50"),
      g.field(3450, 60, 3350, "GLO:CAMRPMTO", "@s50"),
      g.field(6900, 60, 3415, "GLO:DESCPMTO", "@s50"),
      g.rule(0, 280, 10315),
      g.bold(g.text(0, row[0], 800, "Nombre :")),
      g.field(800, row[0], 3100, "LOC:NOMBRES", "@s30"),
      g.bold(g.text(4000, row[0], 700, "C. de C.")),
      g.field(4700, row[0], 1800, "EMP:DOCTO_IDENT", "@s20"),
      g.bold(g.text(6700, row[0], 750, "Codigo :")),
      g.field(7450, row[0], 1800, "LQE:EMPLEADO", "@s20"),
      g.field(9300, row[0], 400, "EMP:REL_SINDICAL", "@s2"),
      g.bold(g.text(0, row[1], 1800, "Fecha de Liquidacion :")),
      g.field(1800, row[1], 1000, "LQE:F_LIQ", "@d6."),
      g.bold(g.text(3300, row[1], 1600, d.retirement_caption)),
      g.field(4900, row[1], 1000, "LQE:F_RETIRO", "@d6."),
      g.bold(g.text(6700, row[1], 750, "Ingreso :")),
      g.field(7450, row[1], 1000, "LQE:F_INGRESO", "@d6."),
      g.bold(g.text(0, row[2], 1800, "Tiempo a Descontar :")),
      g.field(1800, row[2], 700, "LQE:TIEMP_DSCTO", "@n7", Align::Right),
      g.bold(g.text(3300, row[2], 1600, "Tiempo de Servicio :")),
      g.field(4900, row[2], 700, "LQE:TIEMP_SERV", "@n7", Align::Right),
      g.bold(g.text(6700, row[2], 2000, "Salario Basico del Mes :")),
      g.field(8700, row[2], 1000, "LQE:SAL_BAS_MES", "@n10", Align::Right),
      g.bold(g.text(0, row[3], 1500, "Centro de Costo :")),
      g.field(1500, row[3], d.full_cost_centre ? 1700 : 600, "LQE:CCOSTO",
              d.full_cost_centre ? "@s20" : "@s6"),
      g.field(d.full_cost_centre ? 3250 : 2150, row[3], d.full_cost_centre ? 3100 : 3900,
              "CCO:DESCRIPCION", "@s30"),
      g.bold(g.text(6700, row[3], 750, "Fondo :")),
      g.field(7450, row[3], 300, "FEM:FONDO", "@s2"),
      g.field(7800, row[3], 2515, "FNC:DESCRIPCION", "@s30"),
      g.bold(g.text(0, row[4], 1500, "Motivo de Retiro :")),
      g.field(1500, row[4], 300, "LQE:MOT_RETIRO", "@s2"),
      g.field(1850, row[4], 2000, "MTR:MOTIVO", "@s20"),
      d.job_caption ? g.bold(g.field(6700, row[4], 750, "LOC:PROMOFI", "@s12"))
                    : g.bold(g.text(6700, row[4], 750, "Oficio :")),
      g.field(7450, row[4], 1000, "EMP:OFICIO", "@s12"),
      g.field(8500, row[4], 1815, "OFI:DESCRIPCION", "@s30"),
  };
  // The column headings on two lines, and the rule under them.
  const int h1 = layout::kHeadingsTop, h2 = h1 + kLine;
  // The one-line heading is 700 wide and ends where "Descripcion" starts; the other variant breaks
  // the word over both heading lines in a width of 500.
  if (d.concept_one_line) {
    b.controls.push_back(g.bold(g.text(0, h1, 700, "Concepto")));
  } else {
    b.controls.push_back(g.bold(g.text(0, h1, 500, "Concep")));
    b.controls.push_back(g.bold(g.text(0, h2, 500, "to")));
  }
  // These positions are the constants that line() uses, with the same right alignment, so each
  // heading stays over its figures when a column is moved.
  const std::pair<int, const char*> top[] = {{kDays, "Dias"},
                                             {kHours, "Horas"},
                                             {kEarned, "Devengado"},
                                             {kDeducted, "Deduciones"},
                                             {kBase, "Salario Base"}};
  b.controls.push_back(g.bold(g.text(700, h1, 2800, "Descripcion")));
  for (const auto& [x, t] : top) {
    // The width is told from the position: 3600 and 4500 get 800, the other columns 1500. Another
    // short column has to be named here as well as in line().
    const int w = x == kDays || x == kHours ? kShort : kNumber;
    b.controls.push_back(g.bold(g.text(x, h1, w, t, Align::Right)));
  }
  // One field, LQD:DIAS_PORC, fills the first amount column, hence two headings for it, "Dias"
  // above "%".
  b.controls.push_back(g.bold(g.text(kDays, h2, kShort, "%", Align::Right)));
  b.controls.push_back(g.bold(g.text(kBase, h2, kNumber, "Liquidacion", Align::Right)));
  // The headings and this rule hang from kHeadingsTop, while the band's height is a fixed number;
  // lowering them means checking that height too.
  b.controls.push_back(g.rule(0, h2 + kLine + 60, 10315));
  return b;
}

// The run prints this band by its name "linea", once per settlement line. An amount stands in
// either LOC:VALOR or LOC:VLR_DED, and the other is zero. The picture of the base column comes
// from the layout's description, as the documents may differ in it.
report::Band line(const Draw& g, const DocumentLayout& d) {
  return {.name = "linea",
          .height = 215,
          .controls = {
              g.field(0, 15, 600, "LQD:CONCEPTO", "@s4"),
              g.field(700, 15, 2800, "CPT:DESCRIPCION", "@s30"),
              g.field(kDays, 15, kShort, "LQD:DIAS_PORC", "@n7.2", Align::Right),
              g.field(kHours, 15, kShort, "LQD:HORAS", "@n6.2", Align::Right),
              g.field(kEarned, 15, kNumber, "LOC:VALOR", "@n-16", Align::Right),
              g.field(kDeducted, 15, kNumber, "LOC:VLR_DED", "@n-16", Align::Right),
              g.field(kBase, 15, kNumber, "LQD:SAL_PRO", d.base_picture, Align::Right),
          }};
}

report::Band group_footer(const Draw& g) {
  report::Band b{.name = "total", .height = 208};
  // The rule spans just the two summed columns: from 5400, 7000 + 1500 - 5400 = 3100 wide, it ends
  // at 8500, the right edge of the deductions.
  b.controls = {g.rule(kEarned, 0, kDeducted + kNumber - kEarned),
                g.bold(g.text(kDays, 20, 1500, "Total ....."))};
  for (const auto& [x, name] : {std::pair{kEarned, "LOC:VALOR"}, {kDeducted, "LOC:VLR_DED"}}) {
    Control c = g.bold(g.field(x, 20, kNumber, name, "@n-16", Align::Right));
    // The run sets these two names line by line and no total for them, so the adding up is left to
    // the report.
    c.total = report::Total::Sum;
    b.controls.push_back(c);
  }
  return b;
}

report::Band closing(const Draw& g, const DocumentLayout& d) {
  // Printed by its name "cierre" after the last line of a document. It is a detail band like
  // line(), but outside_groups keeps it from counting as part of the group "documento". The
  // greater height makes room for the authorisation text.
  report::Band b{.name = "cierre", .height = d.authorisation ? 3731 : 3154, .outside_groups = true};
  // Captions end at 4800 + 2400 = 7200 and amounts run from 7300 to 8800, which leaves the label
  // of a negative result its place at 8900.
  const int label = 4800, amount = 7300;
  b.controls = {
      g.bold(g.text(label, 120, 2400, "Total Liquidacion :", Align::Right)),
      g.bold(g.field(amount, 120, 1500, "LOC:NETO", "@n-18.2", Align::Right)),
      g.text(label, 320, 2400, "Liquidacion Parcial de Cesantias :", Align::Right),
      g.field(amount, 320, 1500, "SAV:VLR_CES_PAR", "@n18.2", Align::Right),
      g.bold(g.text(label, 520, 2400, "Total a Pagar :", Align::Right)),
      g.bold(g.field(amount, 520, 1500, "LOC:VLR_PAG", "@n-18.2", Align::Right)),
      g.bold(g.field(8900, 520, 1415, "LOC:DSC_LIQ", "@s20")),
      g.rule(500, 1000, 2600),
      g.text(500, 1040, 2600, "Elaboró", Align::Centre),
      g.rule(5500, 1000, 2700),
      g.text(5500, 1040, 2700, "Revisó", Align::Centre),
      g.text(0, 1400, 700, "Recibi de"),
      g.field(700, 1400, 3000, "LOC:EMPRESA", "@s40"),
      g.text(3750, 1400, 800, "la suma de "),
      g.field(4550, 1400, 1500, "LOC:VLR_PAG", "@n$-18.2", Align::Right),
      g.text(6080, 1400, 120, ", "),
      g.field(6200, 1400, 1500, "LOC:MONTO", "@s15"),
      // The second and third lines of the words end with "valor de mis" (LOC:MONTO2).
      g.field(0, 1570, 10315, "LOC:MONTO2", "@s95"),
      g.field(0, 1740, 10315, "LOC:MONTO3", "@s95"),
      g.text(0, 1910, 10315,
             "prestaciones sociales, segun liquidación anterior. Declaro ademas que la Empresa "
             "se encuentra a paz y salvo  "),
      g.text(0, 2080, 10315,
             "conmigo por los conceptos anteriormente descritos al igual que por toda clase de "
             "prestaciones legales y extralegales"),
      g.text(0, 2250, 3000, "hasta la fecha."),
  };
  // Top of the signature block, whose rows are all placed relative to y and so move together. It
  // is 2560 right after the receipt text, or 2800 when the authorisation stands between them at
  // 2450.
  int y = 2560;
  if (d.authorisation) {
    b.controls.push_back(g.field(0, 2450, 10315, "LOC:AUTORIZA", "@s255"));
    y = 2800;
  }
  b.controls.push_back(
      g.text(0, y, 5000, "El trabajador : _______________________________________"));
  b.controls.push_back(g.field(1300, y + kLine, 3300, "LOC:NOMBRES", "@s35"));
  b.controls.push_back(g.text(0, y + 2 * kLine, 800, "C.C. No."));
  b.controls.push_back(g.field(800, y + 2 * kLine, 1800, "EMP:DOCTO_IDENT", "@s20"));
  b.controls.push_back(g.text(2650, y + 2 * kLine, 2300, "de ______________________"));
  return b;
}

}  // namespace

report::Layout document_layout(const DocumentLayout& d) {
  report::Layout l{.name = d.name};
  // Landscape is tested first: with both flags set its area is used, although group_header() still
  // takes its letter height. The area has to be settled before anything is drawn, because Draw is
  // built on its width.
  if (d.landscape) {
    l.landscape = true;
    l.area = {365, 885, 10362, 7200};
  } else if (d.letter) {
    l.area = {262, 1715, 8000, 8708};
  } else {
    l.paper_width = 11000;
    l.area = {365, 885, 10315, 9477};
  }
  const Draw g{l.area.width};
  // The header starts at 60, so this height makes it end exactly where the area begins: 885 - 60 =
  // 825, or 1715 - 60 = 1655 on letter paper.
  l.page_header = page_header(g, d, l.area.x, l.area.y - 60);
  // The run sets the key DOCUMENTO to employee and retirement date before it prints a document's
  // lines. A new key closes the group with its totals and opens the next on a new page; several
  // settlements under one key share a header and a footer.
  l.groups = {{.name = "documento",
               .key = "DOCUMENTO",
               .header = group_header(g, d),
               .footer = group_footer(g),
               .page_before = true}};
  l.details = {line(g, d), closing(g, d)};
  // A field added to a band belongs in one of these two lists, by the kind of value the run sets
  // for it. Dates and times are numbers, turned into text by their pictures. DOCUMENTO is drawn
  // nowhere but is needed as the group key.
  const char* texts[] = {
      "DOCUMENTO",       "LOC:EMPRESA",      "GLO:USUARIO",     "GLO:RPMTO",
      "GLO:CAMRPMTO",    "GLO:DESCPMTO",     "LOC:NOMBRES",     "EMP:DOCTO_IDENT",
      "LQE:EMPLEADO",    "EMP:REL_SINDICAL", "LQE:CCOSTO",      "CCO:DESCRIPCION",
      "FEM:FONDO",       "FNC:DESCRIPCION",  "LQE:MOT_RETIRO",  "MTR:MOTIVO",
      "LOC:PROMOFI",     "EMP:OFICIO",       "OFI:DESCRIPCION", "LQD:CONCEPTO",
      "CPT:DESCRIPCION", "LOC:DSC_LIQ",      "LOC:MONTO",       "LOC:MONTO2",
      "LOC:MONTO3",      "LOC:AUTORIZA"};
  const char* numbers[] = {"GLO:F_D",         "GLO:F_H",         "GLO:FECHA",     "GLO:HORA",
                           "LQE:F_LIQ",       "LQE:F_RETIRO",    "LQE:F_INGRESO", "LQE:TIEMP_DSCTO",
                           "LQE:TIEMP_SERV",  "LQE:SAL_BAS_MES", "LQD:DIAS_PORC", "LQD:HORAS",
                           "LOC:VALOR",       "LOC:VLR_DED",     "LQD:SAL_PRO",   "LOC:NETO",
                           "SAV:VLR_CES_PAR", "LOC:VLR_PAG"};
  for (const char* t : texts) l.values.push_back({Value::Text, t});
  for (const char* n : numbers) l.values.push_back({Value::Number, n});
  return l;
}

// Splits an amount in words over a first line of 15 characters, a second of 80 and an unlimited
// rest. "UN MILLON DOSCIENTOS MIL PESOS" gives "UN MILLON", then "DOSCIENTOS MIL PESOS" and an
// empty rest. Empty or blank input gives three empty parts.
WordLines word_lines(std::string_view words) {
  // The longest run of whole words from `from` that fits in `width` characters.
  const auto take = [](std::string_view s, size_t width) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    if (s.size() <= width) return s.size();
    // The search starts at index `width` itself, so a word that ends exactly at the limit still
    // fits. Without a blank to break at, the word is cut at the width, which also keeps the count
    // above zero.
    const size_t blank = s.rfind(' ', width);
    return blank == std::string_view::npos || blank == 0 ? width : blank;
  };
  const auto trimmed = [](std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
  };
  WordLines out;
  std::string_view rest = words;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  // The count leaves out leading blanks, which take() strips from its own copy only. `rest` must
  // therefore have lost them already, or the cut would fall too early.
  size_t n = take(rest, 15);
  out.first = trimmed(rest.substr(0, n));
  rest.remove_prefix(n);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  // With 80 characters here the run can still add " valor de mis", 13 more, and stay within the 95
  // of the field LOC:MONTO2.
  n = take(rest, 80);
  out.second = trimmed(rest.substr(0, n));
  rest.remove_prefix(n);
  out.rest = trimmed(rest);
  return out;
}

}  // namespace documents
