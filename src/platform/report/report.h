#pragma once
// The report engine: reads a layout (layout.h), takes the values a report binds by name and
// the details it prints, and fills the page model with the page header and footer, the
// group headers and their lazily printed footers, page breaks and totals.
//
//   std::string error;
//   auto r = report::Report::open(kLayout, {}, &error);   // null: error says why
//   r->set("EMPLEADO", "1005");
//   r->set("VALOR", 1000.0);
//   r->print("linea");
//   report::Document doc = r->finish();
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/report/layout.h"
#include "platform/report/page_writer.h"

namespace report {

// What the opening of a report changes in its layout.
struct Options {
  std::optional<Font> font;  // the font the user chose, on every control
  bool landscape = false;    // the sheet turned
  std::string logo;          // a picture file for the logo images, when it exists
  std::function<std::string(std::string_view)> translate;  // the fixed texts
};

// Empty when the layout can be printed; otherwise the reason in Spanish: a control outside its
// band, a value name the layout does not declare, a picture that cannot be shown, a font
// that is not drawn with the report face.
std::string check(const Layout& layout, const Options& options = {});

class Report {
 public:
  // Null, with check()'s reason in error, when the layout is refused.
  static std::unique_ptr<Report> open(const Layout& layout, const Options& options = {},
                                      std::string* error = nullptr);
  ~Report();

  // False for a name the layout does not declare or a value of the other kind.
  bool set(std::string_view name, double value);
  bool set(std::string_view name, std::string_view text);
  bool set(std::string_view name, const char* text) { return set(name, std::string_view(text)); }

  // The logo images show the file from the next band on; the layout's own image when the file
  // is not there.
  void logo(std::string_view file);

  // Prints the named detail with the values set now; a detail inside the groups first ends
  // the groups whose key changed (their footers, with the values of the detail before) and
  // opens the new ones (their headers).
  // False for a name the layout has no detail of.
  bool print(std::string_view detail);

  // Closes the open groups (their footers show the values of their last detail) and the
  // last page.
  Document finish();

  struct Impl;

 private:
  explicit Report(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace report
