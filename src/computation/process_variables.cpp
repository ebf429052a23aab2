/*
 * Builds the columns and the rows of a list of user variables. The rows start from the shared
 * queue glo().QVSV, which O_LLENACOLAVSV is called to fill before it is read; matching entries are
 * copied, ranked, sorted and turned into cells. Cells and columns are tied by position alone, so a
 * column added in process_variables_format needs its cell at the same place in
 * process_variable_rows.
 */
#include "computation/process_variables.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "platform/rt/text.h"
#include "suite/globals.h"
#include "suite/siblings/user_variables.h"

namespace computation {
namespace {

// A row of the variables list (LQVSV).
struct Variable {
  uint8_t CHG = 0;
  std::string IDVARIABLE, RELACION, ARGUMENTO, DESCRIPCION, TP_VARIABLE, DATO, DATO_DF, PROCESO;
  // Last in the struct, so the braces that copy a queue entry can leave it out and get 9, the
  // ordinary rank.
  int32_t PRIORIDAD = 9;
};

ui::Cell cell(ui::Value v) {
  ui::Cell c;
  c.value = std::move(v);
  return c;
}

}  // namespace

ui::ListFormat process_variables_format() {
  ui::ListFormat f;
  for (auto [heading, width, picture] : {std::tuple{"Cambio", 20, "@n3"},
                                         {"Variable", 120, "@s50"},
                                         {"Relacion", 30, "@s2"},
                                         {"Argumento", 60, "@s20"},
                                         {"Descripcion", 160, "@s254"},
                                         {"Tipo", 50, "@s12"},
                                         {"Dato", 80, "@s254"},
                                         {"Default", 80, "@s254"},
                                         {"Proceso", 60, "@s50"}})
    f.columns.push_back({heading, width, picture});
  return f;
}

std::vector<ui::Row> process_variable_rows(std::initializer_list<std::string_view> fill,
                                           std::initializer_list<std::string_view> names) {
  for (std::string_view p : fill) O_LLENACOLAVSV(p);
  std::vector<Variable> vars;
  for (const suite::QvsvEntry& e : suite::glo().QVSV.entries()) {
    const std::string proceso = rt::upper(e.PROCESO);
    // A name may occur anywhere in the process, so "LDFNW" also keeps "XLDFNW2". With no names at
    // all, no entry is kept.
    if (std::none_of(names.begin(), names.end(),
                     [&](std::string_view n) { return proceso.find(n) != std::string::npos; }))
      continue;
    Variable v{e.CHG,
               rt::trim(e.IDVARIABLE),
               rt::trim(e.RELACION),
               rt::trim(e.ARGUMENTO),
               rt::trim(e.DESCRIPCION),
               rt::trim(e.TP_VARIABLE),
               rt::trim(e.DATO),
               rt::trim(e.DATO_DF),
               rt::trim(e.PROCESO)};
    // Tested on upper-cased copies, so the text shown keeps its own case.
    if (rt::upper(v.IDVARIABLE).find("DEBUG") != std::string::npos ||
        rt::upper(v.DESCRIPCION).find("VISUALIZAR") != std::string::npos)
      v.PRIORIDAD = 0;
    vars.push_back(std::move(v));
  }
  // Rank 0 goes before 9, then names compare byte by byte, capitals before small letters. The
  // stable sort leaves entries of equal rank and name in queue order.
  std::stable_sort(vars.begin(), vars.end(), [](const Variable& a, const Variable& b) {
    return std::tie(a.PRIORIDAD, a.IDVARIABLE) < std::tie(b.PRIORIDAD, b.IDVARIABLE);
  });
  std::vector<ui::Row> rows;
  for (const Variable& v : vars) {
    ui::Row r;
    r.cells = {cell(static_cast<double>(v.CHG)),
               cell(v.IDVARIABLE),
               cell(v.RELACION),
               cell(v.ARGUMENTO),
               cell(v.DESCRIPCION),
               cell(v.TP_VARIABLE),
               cell(v.DATO),
               cell(v.DATO_DF),
               cell(v.PROCESO)};
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace computation
