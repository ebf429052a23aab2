/*
 * Reads the export options, selects the columns and writes the table as CSV, HTML or a
 * spreadsheet. select_columns builds an ExportTable that either owns its rows or points to an
 * ExportSource; the writers see no difference, because both are read through row_count() and
 * ExportTable::row. Each writer goes through the rows once, in order, with two vectors reused from
 * row to row. A column's picture decides how its values are treated: the text formats print
 * through it, and the spreadsheet uses it to choose between a number, a date and text.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fmt/format.h>
#include <xlsxwriter.h>

#include "platform/rt/date.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "suite/siblings/export_window.h"

namespace zef55 {
namespace {

enum class Kind { Text, Number, Date };

// Only the letter after an optional '@' counts, in either case: "@n12" is a number, "@d6." a date,
// "@s20" and a blank picture are text.
Kind kind_of(const std::string& picture) {
  std::string p = rt::upper(rt::trim(picture));
  if (!p.empty() && p[0] == '@') p.erase(0, 1);
  if (p.empty()) return Kind::Text;
  if (p[0] == 'D') return Kind::Date;
  if (p[0] == 'N') return Kind::Number;
  return Kind::Text;
}

// The whole trimmed text has to be a number: "12.5" is accepted, "12a" and a blank are not. v has
// a meaning only when the result is true.
bool read_number(const std::string& s, double& v) {
  const std::string t = rt::trim(s);
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  return end && *end == '\0';
}

// The value as the text formats show it.
std::string shown(const std::string& value, const ExportColumn& c) {
  if (rt::trim(c.PICT).empty()) return rt::trim(value);
  const Kind k = kind_of(c.PICT);
  double v = 0;
  if (k != Kind::Text) {
    // A value that is no number under a number or date picture is shown as stored rather than
    // lost.
    if (!read_number(value, v)) return rt::trim(value);
    return rt::trim(rt::format(v, c.PICT));
  }
  return rt::trim(rt::format(value, c.PICT));
}

// Places of a number picture ("@n-15.2" -> 2), for the spreadsheet's number format.
int places(const std::string& picture) {
  // The search starts at the first digit, so punctuation ahead of the width is passed over.
  // Without a digit or a decimal mark after it, there are no places.
  const size_t dot = picture.find_first_of(".`", picture.find_first_of("0123456789"));
  if (dot == std::string::npos) return 0;
  return std::atoi(picture.c_str() + dot + 1);
}

// A text that a spreadsheet would take for a formula (its first character after any blanks
// and tabs is =, +, - or @) starts with an apostrophe, which makes it read as text; numbers
// (a leading minus) stay numbers.
std::string as_text(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos ||
      std::string_view("=+-@").find(s[first]) == std::string_view::npos)
    return s;
  // Grouping commas and blanks are dropped only for this test: "-1,234.50" is tried as "-1234.50",
  // is a number and is returned unchanged, while "-abc" becomes "'-abc".
  std::string digits;
  for (char c : s.substr(first))
    if (c != ',' && c != ' ') digits += c;
  double v = 0;
  if (read_number(digits, v)) return s;
  return "'" + s;
}

// The apostrophe is added before the quoting, so it ends up inside the quotes. Quotes are used
// only if the field holds the separator, a quote or a line break, and a quote inside is doubled:
// a"b becomes "a""b".
std::string csv_field(const std::string& in, char sep) {
  const std::string s = as_text(in);
  if (s.find_first_of(std::string{sep, '"', '\n', '\r'}) == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string html(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Writes through a stream, a row at a time.
class TextFile {
 public:
  // Binary mode keeps the line ends as the writers put them, and an existing file is replaced.
  explicit TextFile(const std::string& file) : out_(file, std::ios::binary | std::ios::trunc) {}
  void put(const std::string& s) {
    if (out_) out_ << s;
  }
  // After a failed write, put() does nothing more, so the writers need no check per row; the
  // failure comes out here. Closing flushes what is still buffered, so success is known only after
  // it.
  bool close(std::string& why) {
    if (out_) out_.close();
    if (!out_) {
      why = std::strerror(errno ? errno : EIO);
      return false;
    }
    return true;
  }

 private:
  std::ofstream out_;
};

bool write_csv(const ExportTable& t, char sep, const std::string& file, std::string& why) {
  TextFile f(file);
  std::string s;
  for (size_t i = 0; i < t.columns.size(); ++i)
    s += (i ? std::string(1, sep) : "") + csv_field(rt::trim(t.columns[i].NOMBRE), sep);
  s += "\r\n";
  f.put(s);
  std::vector<std::string> scratch, values;
  for (size_t r = 0; r < t.row_count(); ++r) {
    // The result may refer to values, which the next row overwrites, so it is used up within the
    // turn.
    const auto& row = t.row(r, scratch, values);
    s.clear();
    for (size_t i = 0; i < t.columns.size(); ++i)
      s += (i ? std::string(1, sep) : "") + csv_field(shown(row[i], t.columns[i]), sep);
    s += "\r\n";
    f.put(s);
  }
  return f.close(why);
}

bool write_html(const ExportTable& t, const std::string& file, std::string& why) {
  TextFile f(file);
  std::string s = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + html(t.title) +
                  "</title></head>\n<body>\n<h1>" + html(t.title) +
                  "</h1>\n<table border=\"1\">\n<tr>";
  for (const ExportColumn& c : t.columns) s += "<th>" + html(rt::trim(c.NOMBRE)) + "</th>";
  s += "</tr>\n";
  f.put(s);
  std::vector<std::string> scratch, values;
  for (size_t r = 0; r < t.row_count(); ++r) {
    const auto& row = t.row(r, scratch, values);
    s = "<tr>";
    for (size_t i = 0; i < t.columns.size(); ++i) {
      // Numbers are aligned right by their column's picture, even when a single value turns out to
      // be text.
      const bool right = kind_of(t.columns[i].PICT) == Kind::Number;
      s += right ? "<td align=\"right\">" : "<td>";
      s += html(shown(row[i], t.columns[i])) + "</td>";
    }
    s += "</tr>\n";
    f.put(s);
  }
  f.put("</table>\n</body></html>\n");
  return f.close(why);
}

bool write_xlsx(const ExportTable& t, const std::string& file, std::string& why) {
  // Rows go to the file as they are written, so the sheet is not kept in memory.
  lxw_workbook_options opts{};
  // In this mode the library needs cells in row order: the headings go to row 0 first, then the
  // data from row 1 downwards.
  opts.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(file.c_str(), &opts);
  if (!book) {
    why = "no se pudo crear el libro";
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Hoja1");
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "dd/mm/yyyy");
  // One entry per column, null for those that are not numbers, so that it can be indexed like
  // t.columns.
  std::vector<lxw_format*> numbers;
  for (size_t i = 0; i < t.columns.size(); ++i) {
    const ExportColumn& c = t.columns[i];
    lxw_format* f = nullptr;
    if (kind_of(c.PICT) == Kind::Number && !rt::trim(c.PICT).empty()) {
      f = workbook_add_format(book);
      const int p = places(c.PICT);
      // "@n-15.2" has two places and gives "#,##0.00"; a picture without places gives "#,##0".
      format_set_num_format(f, p > 0 ? ("#,##0." + std::string(p, '0')).c_str() : "#,##0");
    }
    numbers.push_back(f);
    const auto col = static_cast<lxw_col_t>(i);
    // A column without a positive width gets 12 characters.
    worksheet_set_column(sheet, col, col, c.LONGITUD > 0 ? c.LONGITUD : 12, nullptr);
    worksheet_write_string(sheet, 0, col, rt::trim(c.NOMBRE).c_str(), bold);
  }
  std::vector<std::string> scratch, values;
  for (size_t r = 0; r < t.row_count(); ++r) {
    const auto row = static_cast<lxw_row_t>(r + 1);
    const auto& cells = t.row(r, scratch, values);
    for (size_t i = 0; i < t.columns.size(); ++i) {
      const auto col = static_cast<lxw_col_t>(i);
      const std::string& v = cells[i];
      const Kind k = rt::trim(t.columns[i].PICT).empty() ? Kind::Text : kind_of(t.columns[i].PICT);
      double n = 0;
      if (k == Kind::Date && read_number(v, n)) {
        const auto d = static_cast<rt::Date>(n);
        // A day number of zero or less stands for no date, and its cell stays empty. A date value
        // that is no number goes on to the text branch below.
        if (d > 0) {
          lxw_datetime dt{rt::year(d),
                          static_cast<uint8_t>(rt::month(d)),
                          static_cast<uint8_t>(rt::day(d)),
                          0,
                          0,
                          0.0};
          worksheet_write_datetime(sheet, row, col, &dt, date);
        }
      } else if (k == Kind::Number && read_number(v, n)) {
        worksheet_write_number(sheet, row, col, n, numbers[i]);
      } else if (!rt::trim(v).empty()) {
        // Reached by text columns and by values that failed to read as a number or date. Blank
        // values write no cell.
        worksheet_write_string(sheet, row, col, shown(v, t.columns[i]).c_str(), nullptr);
      }
    }
  }
  // Closing completes the file and releases the book with its sheet and formats, so none of them
  // may be used afterwards, whatever the result.
  const lxw_error err = workbook_close(book);
  if (err != LXW_NO_ERROR) {
    why = lxw_strerror(err);
    return false;
  }
  return true;
}

}  // namespace

ExportOptions read_options(const std::vector<ExportOption>& options) {
  ExportOptions o;
  // Counts from zero, so option 1 is option(0) and option 8 is option(7). A list that is too short
  // gives blanks, and with them the defaults.
  auto option = [&](size_t i) { return i < options.size() ? rt::trim(options[i].FIELDPAR) : ""; };
  const std::string cols = option(0);
  for (size_t start = 0; start < cols.size();) {
    size_t comma = cols.find(',', start);
    // The last item needs no comma after it: "1,2,5" and "1,2,5," both give 1, 2 and 5. Empty
    // items, and those that do not start with a positive number, are skipped.
    if (comma == std::string::npos) comma = cols.size();
    const std::string item = rt::trim(cols.substr(start, comma - start));
    if (!item.empty()) {
      const int n = std::atoi(item.c_str());
      if (n > 0) o.columns.push_back(n);
    }
    start = comma + 1;
  }
  const std::string sep = option(1);
  // Only a single character replaces the default; anything longer leaves the comma.
  if (sep.size() == 1) o.separator = sep[0];
  // The bars at both ends let each name be found whole: "html|pdf" becomes "|HTML|PDF|", which
  // offers HTML alone. The order of the offer is fixed here, not taken from the option.
  const std::string formats = "|" + rt::upper(option(7)) + "|";
  if (formats.find("|HTML|") != std::string::npos) o.formats.push_back(ExportFormat::Html);
  if (formats.find("|EXCEL|") != std::string::npos) o.formats.push_back(ExportFormat::Excel);
  if (formats.find("|ASCII|") != std::string::npos) o.formats.push_back(ExportFormat::Ascii);
  if (o.formats.empty()) o.formats = {ExportFormat::Html, ExportFormat::Excel, ExportFormat::Ascii};
  return o;
}

const char* extension(ExportFormat f) {
  switch (f) {
    case ExportFormat::Excel:
      return ".xlsx";
    case ExportFormat::Ascii:
      return ".csv";
    default:
      return ".html";
  }
}

namespace {

// Where each exported column's value sits in a row: its position among the columns.
ExportTable exported_columns(std::string_view title, const std::vector<ExportColumn>& columns,
                             const ExportOptions& options) {
  // Fills at and columns side by side, so that entry k of both describes the same exported column;
  // the writers rely on their equal length.
  ExportTable t;
  t.title = rt::trim(title);
  std::vector<size_t>& at = t.at;
  if (options.columns.empty()) {
    for (size_t i = 0; i < columns.size(); ++i) at.push_back(i);
  } else {
    // The order of the option is the order of the export: "5,2" puts column 5 first. A number that
    // no column has is left out, and where two columns share a number the first one counts.
    for (int id : options.columns)
      for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].ID == id) {
          at.push_back(i);
          break;
        }
  }
  for (size_t i : at) t.columns.push_back(columns[i]);
  return t;
}

}  // namespace

const std::vector<std::string>& ExportTable::row(size_t r, std::vector<std::string>& scratch,
                                                 std::vector<std::string>& out) const {
  // Rows the table owns were already reduced to the exported columns, so they are returned
  // directly and neither vector is touched.
  if (!source) return rows[r];
  scratch.clear();
  source->row(r, scratch);
  out.resize(at.size());
  for (size_t k = 0; k < at.size(); ++k) {
    if (at[k] < scratch.size())
      out[k].swap(scratch[at[k]]);
    else
      out[k].clear();
  }
  return out;
}

ExportTable select_columns(std::string_view title, const std::vector<ExportColumn>& columns,
                           const ExportSource& rows, const ExportOptions& options) {
  ExportTable t = exported_columns(title, columns, options);
  // Only the address is kept, so the source must outlive the table and its rows are read at the
  // time of writing.
  t.source = &rows;
  return t;
}

ExportTable select_columns(std::string_view title, const std::vector<ExportColumn>& columns,
                           const std::vector<ExportRow>& rows, const ExportOptions& options) {
  ExportTable t = exported_columns(title, columns, options);
  for (const ExportRow& r : rows) {
    std::vector<std::string> values;
    // A row shorter than the column list is filled with blanks, which gives each stored row one
    // value per exported column.
    for (size_t i : t.at) values.push_back(i < r.C.size() ? r.C[i] : std::string());
    t.rows.push_back(std::move(values));
  }
  return t;
}

bool write_export(const ExportTable& table, ExportFormat format, char separator,
                  const std::string& file, std::string& why) {
  switch (format) {
    case ExportFormat::Excel:
      return write_xlsx(table, file, why);
    case ExportFormat::Ascii:
      return write_csv(table, separator, file, why);
    default:
      return write_html(table, file, why);
  }
}

}  // namespace zef55
