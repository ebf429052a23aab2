// "E&xportar" of the main browse: every row of the header list, with the list's headings and
// pictures, handed to the export window. The file is proposed in the current folder, which the
// export never changes.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "settlement/brwlqe.h"
#include "suite/siblings/zef55.h"

namespace register_ {
namespace {

struct ExportColumn {
  const char* name;
  const char* picture;
};

// The list's headings and pictures; the second "Empleado" exports with @s20.
constexpr std::array<ExportColumn, 25> kColumns = {{
    {"Empleado", "@s20"},
    {"Nombres y Apellidos", "@s35"},
    {"Fecha de Retiro", "@d6."},
    {"Fecha de Liquidación", "@d6."},
    {"Fecha de Ingreso", "@d6."},
    {"Fecha Antigüedad", "@d6."},
    {"Estado", "@s1"},
    {"Estado", "@s1"},
    {"Forma de Pago", "@s16"},
    {"Salario Basico", "@n12"},
    {"Motivo de Retiro", "@s10"},
    {"Motivo de Retiro", "@s20"},
    {"Relación laboral", "@s20"},
    {"Relación sindical", "@s12"},
    {"Tipo Contrato", "@s2"},
    {"Fecha vencimiento", "@d6."},
    {"Tipo Nomina", "@s2"},
    {"Clase de Nómina", "@s2"},
    {"Fecha retiro empleado", ""},
    {"Afecta Seg social", "@s1"},
    {"Empleado", "@s20"},
    {"Empleado", "@s20"},
    {"Numero de la relacion", "@s20"},
    {"Cns", "@s12"},
    {"Indicador reliquidacion", "@s1"},
}};

}  // namespace

void export_header_list(const HeaderListExport& list) {
  const std::vector<zef55::ExportOption> options = {
      {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,"},
      {";"},
      {"Spanish"},
      {""},
      {"1"},
      {""},
      {"1"},
      {"HTML|EXCEL|WORD|ASCII|XML|PRT|"}};

  std::vector<zef55::ExportColumn> columns;
  for (size_t n = 0; n < list.widths.size() && n < kColumns.size(); ++n)
    columns.push_back({static_cast<int16_t>(n + 1), kColumns[n].name,
                       static_cast<int16_t>(list.widths[n] / 2), kColumns[n].picture});

  std::vector<zef55::ExportRow> rows;
  rows.reserve(list.rows.size());
  for (const std::vector<std::string>& values : list.rows) {
    zef55::ExportRow row;
    row.C.resize(columns.size());
    for (size_t c = 0; c < columns.size() && c < values.size(); ++c) row.C[c] = values[c];
    rows.push_back(std::move(row));
  }

  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  const std::string file = ((ec ? std::filesystem::path(".") : here) / "Wnld_BrwLqe").string();
  ZEF55_WINEXPEXCEL(columns, rows, options, 0, "Exportacion de Encabezados de Liquidacion", 0, 1,
                    file);
}

}  // namespace register_
