/*
 * Writes three fixed-width retirement records and returns the file's path. The folder comes from
 * the settings, or from the output folder when none is set, and is created if absent. Only after
 * the records are safely on disk is a fallback folder saved as the setting, so a failed write
 * leaves the configuration as it was.
 */
#include "app/demo_import.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "app/demo_calendar.h"
#include "frame/frame.h"
#include "platform/rt/date.h"
#include "platform/rt/text.h"
#include "suite/output_folder.h"

namespace app {
namespace {

// Zero-padded without separators: 4 April 2026 gives "04042026".
std::string ddmmyyyy(rt::Date d) {
  return fmt::format("{:02}{:02}{:04}", rt::day(d), rt::month(d), rt::year(d));
}

}  // namespace

std::string write_demo_import_file(std::string* error) {
  fw::INIClass& settings = frame::module_settings();
  std::string folder = rt::clip(settings.Fetch("Importacion", "Carpeta"));
  if (folder.empty()) folder = suite::output_folder() + "/importacion";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string file = folder + "/ENCABEZADOS.TXT";
  const DemoCalendar days(rt::today());
  struct Row {
    const char* employee;
    int day;
    const char* motive;
  };
  // Binary mode keeps "\r\n" from being expanded again on Windows; trunc replaces an earlier file.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const Row& r : {Row{"1003", 24, "01"}, Row{"1010", 27, "02"}, Row{"1044", 30, "01"}}) {
    const rt::Date retired = days.on(4, r.day, 2026);
    const std::string day = ddmmyyyy(retired);
    out << fmt::format("{:<20}{}{}{}{:<8}{}{:<8}{:<16}{:<8}S{}{:<8}{:<255}\r\n", r.employee, day,
                       day, r.motive, days.first_period(), day, days.first_period(), "EFECTIVO", "",
                       day, "", "Importacion de demostracion");
  }
  out.close();
  // Tested after close(), so that a failed final flush counts too.
  if (!out || ec) {
    if (error) *error = "no se pudo escribir " + file;
    return {};
  }
  if (rt::clip(settings.Fetch("Importacion", "Carpeta")).empty() &&
      !settings.Update("Importacion", "Carpeta", folder)) {
    if (error) *error = "no se pudo guardar la carpeta de importacion en " + settings.FileName();
    return {};
  }
  return file;
}

}  // namespace app
