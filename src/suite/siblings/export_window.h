#pragma once
// ZEF55:WINEXPEXCEL: the export window over the columns, rows and options the caller hands
// over. The user picks a format and names the file; the file is written where the name
// says (a relative name from the current folder, which the export never changes).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zef55 {

struct ExportColumn {
  int16_t ID = 0;        // column number
  std::string NOMBRE;    // heading
  int16_t LONGITUD = 0;  // width in characters
  std::string PICT;      // picture of the values ("@d6.", "@n12", "@s20"; blank: as stored)
};
// Values in their stored form: text, numbers as digits, dates as day numbers.
struct ExportRow {
  std::vector<std::string> C;
};
struct ExportOption {
  std::string FIELDPAR;
};

enum class ExportFormat { Html, Excel, Ascii };

// What the options say: option 1 the columns to export by number ("1,2,5,"; blank: all, in
// their order), option 2 the separator of the text format (blank: ','), option 8 the formats
// to offer ("HTML|EXCEL|ASCII|..."; formats this window cannot write are not offered, and
// when none is left it offers all three).
struct ExportOptions {
  std::vector<int> columns;
  char separator = ',';
  std::vector<ExportFormat> formats;
};
ExportOptions read_options(const std::vector<ExportOption>& options);

const char* extension(ExportFormat f);  // ".html", ".xlsx", ".csv"

// The rows of an export read one at a time, for a caller that keeps them its own way (a
// long report keeps them packed); the export then holds no copy of them.
class ExportSource {
 public:
  virtual ~ExportSource() = default;
  virtual size_t size() const = 0;
  // Row i's values from the first column on; the columns after the last value are empty.
  virtual void row(size_t i, std::vector<std::string>& values) const = 0;
};

// The writers behind the window. A value is shown through its column's picture in the text
// formats; the spreadsheet keeps numbers as numbers and dates as dates. False with the
// reason when the file cannot be written.
struct ExportTable {
  std::string title;
  std::vector<ExportColumn> columns;           // those exported, in order
  std::vector<std::vector<std::string>> rows;  // one value per exported column
  // Instead of rows: the source, and where each exported column sits in its rows.
  const ExportSource* source = nullptr;
  std::vector<size_t> at;

  size_t row_count() const { return source ? source->size() : rows.size(); }
  // Row r's value of each exported column; scratch is the caller's, reused row after row.
  const std::vector<std::string>& row(size_t r, std::vector<std::string>& scratch,
                                      std::vector<std::string>& out) const;
};
ExportTable select_columns(std::string_view title, const std::vector<ExportColumn>& columns,
                           const std::vector<ExportRow>& rows, const ExportOptions& options);
ExportTable select_columns(std::string_view title, const std::vector<ExportColumn>& columns,
                           const ExportSource& rows, const ExportOptions& options);
bool write_export(const ExportTable& table, ExportFormat format, char separator,
                  const std::string& file, std::string& why);

struct ExportResult {
  bool written = false;
  std::string file;
  ExportFormat format = ExportFormat::Html;
};

template <class Q>
std::vector<ExportColumn> export_columns(const Q& queue) {
  std::vector<ExportColumn> out;
  for (const auto& e : queue.entries())
    out.push_back({static_cast<int16_t>(e.ID), e.NOMBRE, static_cast<int16_t>(e.LONGITUD), e.PICT});
  return out;
}
template <class Q>
std::vector<ExportOption> export_options(const Q& queue) {
  std::vector<ExportOption> out;
  for (const auto& e : queue.entries()) out.push_back({e.FIELDPAR});
  return out;
}

}  // namespace zef55

// The number and the two flags are not used. file: the proposed file without extension.
zef55::ExportResult ZEF55_WINEXPEXCEL(const std::vector<zef55::ExportColumn>& columns,
                                      const zef55::ExportSource& rows,
                                      const std::vector<zef55::ExportOption>& options,
                                      int16_t number, std::string_view title, uint8_t flag,
                                      uint8_t flag2 = 0, std::string_view file = {});
zef55::ExportResult ZEF55_WINEXPEXCEL(const std::vector<zef55::ExportColumn>& columns,
                                      const std::vector<zef55::ExportRow>& rows,
                                      const std::vector<zef55::ExportOption>& options,
                                      int16_t number, std::string_view title, uint8_t flag,
                                      uint8_t flag2 = 0, std::string_view file = {});
