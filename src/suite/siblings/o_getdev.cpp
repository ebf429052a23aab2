/*
 * Lets the user choose where and how a report comes out, starting from the ZEF globals and storing
 * the choice only when it is accepted. from_globals fills one local Choice, the window's controls
 * are bound to its fields, and to_globals writes it back once valid has passed it. The controls
 * must be updated into the fields before valid runs, since it judges the fields. Cancelling keeps
 * the stored settings but clears ZEF.PROCESO and sets GlobalRequest to cancelled.
 */
#include "suite/siblings/o_getdev.h"

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/framework/request.h"
#include "platform/report/printer.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "suite/globals.h"
#include "suite/output_folder.h"

namespace {

using ui::ControlKind;

// Offered after the installed printers. The code compares with "Disco" by its text, so that word
// must stay the same here and in O_GETDEV.
const char* const kDestinations[] = {"Disco", "Archivo", "MetaFile", "Email"};

// Colours as the window model's colour references (0x00BBGGRR).
const std::vector<ui::Entry> kColours = {{"Negro", "0"},
                                         {"Azul", std::to_string(0xFF0000)},
                                         {"Rojo", std::to_string(0x0000FF)},
                                         {"Verde", std::to_string(0x008000)},
                                         {"Gris", std::to_string(0x808080)}};

// Why a base file name cannot be used; empty when it can.
std::string name_problem(const std::string& name) {
  if (name.empty()) return "Indique el nombre del archivo";
  if (rt::length(name) > zef55::kMaxBaseName)
    return fmt::format("El nombre del archivo no puede tener más de {} caracteres",
                       zef55::kMaxBaseName);
  // Read as unsigned, the bytes of accented UTF-8 letters are 0x80 or more and pass; as signed
  // values they would be negative and count as control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return "El nombre del archivo no puede tener caracteres de control";
  // The name is later joined to the output folder, so it must not carry a path of its own. The
  // dots are sought anywhere, which also refuses "a..b".
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos)
    return "El nombre del archivo no puede llevar '/', '\\' ni '..': es un nombre simple, que "
           "se guarda en la carpeta de salida";
  return {};
}

// The window's working copy of the ZEF settings. Colour and style are text because the drop lists
// hold text values; to_globals turns them back into numbers.
struct Choice {
  std::string destination;
  std::string name;
  std::string device;
  int copies = 1;
  bool font = false;
  std::string typeface;
  int size = 8;
  std::string colour = "0";
  std::string style;
  bool landscape = false;
};

Choice from_globals() {
  Choice c;
  c.destination = rt::clip(ZEF.DESTINO.get());
  const std::string file = rt::clip(ZEF.TMPFILE.get());
  // Only the last part of a stored path is shown: "/out/nomina.pdf" gives "nomina.pdf", and
  // to_globals puts the folder back in front.
  c.name = file.empty() ? std::string() : std::filesystem::path(file).filename().string();
  // Also reached when the stored path ends in a separator and so has no file name. The process
  // name then stands in, with "A:B" becoming "A_B".
  if (c.name.empty()) {
    c.name = rt::clip(ZEF.PROCESO.get());
    for (char& ch : c.name)
      if (ch == ':') ch = '_';
  }
  c.device = rt::clip(ZEF.GENPRINT.get());
  c.copies = ZEF.NCOPIAS.get();
  c.font = ZEF.SLCFONT.get() != 0;
  c.typeface = ZEF.TYPEFACE.empty() ? "Arial" : rt::clip(ZEF.TYPEFACE.get());
  c.size = ZEF.FONTSIZE.get();
  c.colour = std::to_string(ZEF.FONTCOLOR.get());
  c.style = std::to_string(ZEF.FONTSTYLE.get());
  c.landscape = ZEF.LANDSCAPE.get() != 0;
  return c;
}

// Expects a choice that valid has passed: the name goes into the path as it is, and the copies are
// narrowed to 16 bits.
void to_globals(const Choice& c) {
  ZEF.DESTINO = c.destination;
  ZEF.TMPFILE = (std::filesystem::path(suite::output_folder()) / c.name).string();
  ZEF.GENPRINT = c.device;
  ZEF.NCOPIAS = static_cast<int16_t>(c.copies);
  ZEF.SLCFONT = static_cast<uint8_t>(c.font ? 1 : 0);
  ZEF.TYPEFACE = c.typeface;
  ZEF.FONTSIZE = c.size;
  ZEF.FONTCOLOR = std::atoi(c.colour.c_str());
  ZEF.FONTSTYLE = std::atoi(c.style.c_str());
  ZEF.LANDSCAPE = static_cast<uint8_t>(c.landscape ? 1 : 0);
}

// Disabling leaves the four values in the Choice, so they are stored again even when the font box
// is off.
void font_controls(ui::Window& w, bool on) {
  for (const char* use : {"?ZEF:TYPEFACE", "?ZEF:FONTSIZE", "?ZEF:FONTCOLOR", "?ZEF:FONTSTYLE"})
    w[use].set_disabled(!on);
}

}  // namespace

void O_GETDEV() {
  report::Printer& printer = report::printer();
  const std::vector<std::string> devices = printer.devices();
  Choice c = from_globals();

  std::vector<ui::Entry> destinations, printers;
  for (const std::string& d : devices) {
    destinations.push_back({d, d});
    printers.push_back({d, d});
  }
  for (const char* d : kDestinations) destinations.push_back({d, d});
  // A stored destination that is no longer in the list, such as a removed printer, gives way to
  // the first printer, or to "Disco" when there is none.
  bool offered = false;
  for (const ui::Entry& e : destinations) offered = offered || e.value == c.destination;
  if (!offered) c.destination = devices.empty() ? "Disco" : devices.front();

  ui::Window w("O_GETDEV", "Salida del Reporte");
  w.at({}, {}, 250, 176);
  w.add(ControlKind::Prompt, "?ZEF:DESTINO:PROMPT", "&Destino :").at(8, 10, 70, 10);
  w.add(ControlKind::DropList, "?ZEF:DESTINO")
      .at(82, 8, 160, 14)
      .set_entries(destinations)
      .use(c.destination);
  w.add(ControlKind::Prompt, "?ZEF:TMPFILE:PROMPT", "&Archivo :").at(8, 28, 70, 10);
  w.add(ControlKind::Entry, "?ZEF:TMPFILE")
      .at(82, 26, 160, 12)
      .set_picture("@s255")
      .set_tip(fmt::format("Nombre simple, de {} caracteres a lo más; se guarda en {}",
                           zef55::kMaxBaseName, suite::output_folder()))
      .use(c.name);
  w.add(ControlKind::Prompt, "?ZEF:GENPRINT:PROMPT", "&Impresora del archivo :").at(8, 44, 74, 10);
  w.add(ControlKind::DropList, "?ZEF:GENPRINT")
      .at(82, 42, 160, 14)
      .set_entries(printers)
      .use(c.device);
  w.add(ControlKind::Prompt, "?ZEF:NCOPIAS:PROMPT", "&Copias :").at(8, 62, 70, 10);
  w.add(ControlKind::Spin, "?ZEF:NCOPIAS")
      .at(82, 60, 40, 12)
      .set_picture("@n3")
      .set_range(1, report::kMaxCopies)
      .use(c.copies);
  w.add(ControlKind::Check, "?ZEF:LANDSCAPE", "&Horizontal").at(140, 60, 100, 12).use(c.landscape);
  w.add(ControlKind::Group, "?FUENTE", "Fuente").at(6, 78, 238, 72);
  w.add(ControlKind::Check, "?ZEF:SLCFONT", "Cambiar la &fuente del reporte")
      .at(12, 88, 200, 12)
      .use(c.font);
  w.add(ControlKind::Prompt, "?ZEF:TYPEFACE:PROMPT", "&Tipo :").at(12, 104, 40, 10);
  w.add(ControlKind::DropList, "?ZEF:TYPEFACE")
      .at(54, 102, 80, 14)
      .set_entries({{"Arial", "Arial"}, {"Liberation Sans", "Liberation Sans"}})
      .use(c.typeface);
  w.add(ControlKind::Prompt, "?ZEF:FONTSIZE:PROMPT", "T&amaño :").at(140, 104, 40, 10);
  w.add(ControlKind::Spin, "?ZEF:FONTSIZE")
      .at(182, 102, 40, 12)
      .set_picture("@n2")
      .set_range(6, 36)
      .use(c.size);
  w.add(ControlKind::Prompt, "?ZEF:FONTCOLOR:PROMPT", "C&olor :").at(12, 122, 40, 10);
  w.add(ControlKind::DropList, "?ZEF:FONTCOLOR")
      .at(54, 120, 80, 14)
      .set_entries(kColours)
      .use(c.colour);
  w.add(ControlKind::Prompt, "?ZEF:FONTSTYLE:PROMPT", "&Estilo :").at(140, 122, 40, 10);
  // Each value is a weight plus, for the two italic entries, the italic flag, so one number
  // carries both.
  w.add(ControlKind::DropList, "?ZEF:FONTSTYLE")
      .at(182, 120, 60, 14)
      .set_entries({{"Normal", std::to_string(zef55::kFontRegular)},
                    {"Negrita", std::to_string(zef55::kFontBold)},
                    {"Cursiva", std::to_string(zef55::kFontRegular + zef55::kFontItalic)},
                    {"Negrita cursiva", std::to_string(zef55::kFontBold + zef55::kFontItalic)}})
      .use(c.style);
  w.add(ControlKind::Button, "?OK", "&Aceptar").at(136, 156, 50, 14).set_default(true);
  w.add(ControlKind::Button, "?Cancel", "&Cancelar").at(192, 156, 50, 14);
  // Sets the same enabled states that the event loop keeps up later, so the window opens in step
  // with the stored choice.
  font_controls(w, c.font);
  w["?ZEF:GENPRINT"].set_disabled(c.destination != "Disco");

  // Refuses the choice with a message, the focus on the control to mend.
  auto refuse = [&](const char* control, const std::string& text) {
    ui::message(text, "Salida del Reporte", ui::Icon::Exclamation);
    w.select(control);
    return false;
  };
  // Stops at the first problem, so the user sees one message at a time. It also changes the
  // choice, as the name loses its trailing blanks here.
  auto valid = [&]() {
    if (w["?ZEF:TMPFILE"].screen_problem())
      return refuse("?ZEF:TMPFILE", *w["?ZEF:TMPFILE"].screen_problem());
    c.name = rt::clip(c.name);
    if (std::string why = name_problem(c.name); !why.empty()) return refuse("?ZEF:TMPFILE", why);
    // The file's printer counts only for "Disco", and a blank one is accepted; a name stored
    // earlier may no longer be configured.
    if (c.destination == "Disco" && !c.device.empty() && !printer.known(c.device))
      return refuse("?ZEF:GENPRINT",
                    fmt::format("La impresora \"{}\" no está configurada", c.device));
    // The limits are tested again here because the stored count can be outside them before the
    // user touches the control.
    if (w["?ZEF:NCOPIAS"].screen_problem() || c.copies < 1 || c.copies > report::kMaxCopies)
      return refuse("?ZEF:NCOPIAS",
                    fmt::format("El número de copias debe estar entre 1 y {}", report::kMaxCopies));
    // The size is tested only when the font is to change, so a stored size of 0 does not hold up a
    // user who leaves the box off.
    if (c.font && (w["?ZEF:FONTSIZE"].screen_problem() || c.size < 6 || c.size > 36))
      return refuse("?ZEF:FONTSIZE", "El tamaño de la fuente debe estar entre 6 y 36");
    return true;
  };

  bool accepted = false;
  w.open();
  while (auto ev = w.accept()) {
    // Only these two kinds of event carry a choice; the rest go straight back to accept.
    if (ev->kind != ui::EventKind::Accepted && ev->kind != ui::EventKind::NewSelection) continue;
    if (ev->on("?ZEF:SLCFONT")) {
      // The update must come first, since font_controls reads c.font and not the control.
      w.update("?ZEF:SLCFONT");
      font_controls(w, c.font);
    } else if (ev->on("?ZEF:DESTINO")) {
      // Brings the new destination into c before it is compared; the printer list is enabled for
      // "Disco" alone.
      w.update("?ZEF:DESTINO");
      w["?ZEF:GENPRINT"].set_disabled(c.destination != "Disco");
    } else if (ev->is(ui::EventKind::Accepted, "?OK")) {
      // Without a name, update takes in all the controls, including those that raised no event of
      // their own.
      w.update();
      // The window stays open after a refusal, with the user's entries kept.
      if (!valid()) continue;
      accepted = true;
      w.close();
    } else if (ev->is(ui::EventKind::Accepted, "?Cancel")) {
      w.close();
    }
  }
  // accepted is set only by a valid OK, so closing the window in another way counts as cancelling.
  if (!accepted) {
    fw::GlobalRequest = fw::kRequestCancelled;
    ZEF.PROCESO.clear();
    return;
  }
  to_globals(c);
  // "Archivo" and the other fixed destinations are no printers, so unless one is configured under
  // that name the current device stays as it was.
  if (printer.known(c.destination)) printer.set_device(c.destination);
}
