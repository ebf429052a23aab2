/*
 * Builds the controls and the page header from which a layout is put together, as plain values
 * that the caller places in its bands. A sum is a field with a total added, so it shares the
 * field's position, height and picture handling. The page header surrounds the caller's column
 * headings with its own fixed controls, and the values those controls refer to by name are
 * declared separately, so a layout needs both.
 */
#include "payments/cptliqdef_layout_parts.h"

namespace payments::layout {

Control label(int x, int y, int w, const char* text, Align a) {
  return {
      .kind = Control::Text, .x = x, .y = y, .width = w, .height = kLine, .text = text, .align = a};
}

Control field(int x, int y, int w, const char* name, const char* picture, Align a) {
  return {.kind = Control::Field,
          .x = x,
          .y = y,
          .width = w,
          .height = kLine,
          .text = name,
          .picture = picture,
          .align = a};
}

// Position stays at its default, since the control is not shown; the name is what matters.
Control hidden(const char* name) {
  return {.kind = Control::Field, .width = 10, .height = 10, .text = name, .hidden = true};
}

Control sum(int x, int y, int w, const char* name, const char* picture, report::Reset reset) {
  Control c = field(x, y, w, name, picture, Align::Right);
  c.total = report::Total::Sum;
  c.reset = reset;
  return c;
}

report::Band page_header(const PageHeader& h) {
  // The right-hand block takes the last 1800; company and title end at width - 1900, leaving 100
  // between them. With a width of 8073 the block starts at 6273.
  const int right = h.width - 1800;
  std::vector<Control> c = {
      {.kind = Control::Image,
       .x = 0,
       .y = 0,
       .width = 1000,
       .height = 500,
       .text = "TELVAR.JPG",
       .logo = true},
      field(1100, 0, h.width - 3000, "EMPRESA", "@s100"),
      label(1100, 170, 2500, "Sistema - Corvanex"),
      label(1100, 340, 2000, h.reference),
      field(3150, 340, 1200, "USUARIO", "@s12"),
      {.kind = Control::Text,
       .x = 1100,
       .y = 540,
       .width = h.width - 3000,
       .height = 200,
       .text = h.title,
       .align = Align::Centre,
       .font = report::Font{.points = 10, .bold = true}},
      label(right, 0, 700, "Fecha :"),
      field(right + 700, 0, 1100, "FECHA", "@d6.", Align::Right),
      label(right, 170, 700, "Hora :"),
      field(right + 700, 170, 1100, "HORA", "@t4.", Align::Right),
      {.kind = Control::PageNumber,
       .x = right,
       .y = 340,
       .width = 1800,
       .height = kLine,
       .picture = "@pPagina <<<#p",
       .align = Align::Right},
      label(1100, 740, 500, "Del :"),
      field(1600, 740, 1000, "F_D", "@d6."),
      label(2700, 740, 400, "Al :"),
      field(3100, 740, 1000, "F_H", "@d6."),
      {.kind = Control::Rule, .x = 0, .y = 900, .width = h.width},
  };
  c.insert(c.end(), h.headings.begin(), h.headings.end());
  // The closing rule follows the header's height, so a taller header moves it down: 1271 puts it
  // at 1261.
  c.push_back({.kind = Control::Rule, .x = 0, .y = h.height - 10, .width = h.width});
  return {.name = "cabecera",
          .height = h.height,
          .controls = std::move(c),
          .x = h.x,
          .y = h.y,
          .width = h.width};
}

std::vector<report::Value> header_values() {
  using V = report::Value;
  // These names must match the fields in page_header and the values filled by set_page_values.
  return {{V::Text, "EMPRESA"}, {V::Text, "USUARIO"}, {V::Number, "FECHA"},
          {V::Number, "HORA"},  {V::Number, "F_D"},   {V::Number, "F_H"}};
}

}  // namespace payments::layout
