// The debug switch of the concept variables: every concept that takes part in a final
// settlement with its value of one variable, which the user turns on ('S') or off ('N').
#include <string>
#include <vector>

#include "platform/framework/request.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "suite/siblings/concept_debug.h"
#include "suite/siblings/concept_variables.h"
#include "suite/tables/concept_variables.h"
#include "suite/tables/concepts.h"

namespace {

// One line of the list, kept as text; valor is what VARCPTGEN gave when the rows were read.
struct Row {
  std::string concepto, descripcion, valor;
};

// Makes one VARCPTGEN call per concept, and gives an empty list when the query fails.
std::vector<Row> read_rows(const std::string& variable) {
  std::vector<Row> rows;
  db::Table<CPTRecord> cpt;
  // A concept whose POL_DEF is null or blank fails this comparison and is left out.
  if (!cpt.sql("SELECT * FROM CPT WHERE CPT.POL_DEF > ' ' ORDER BY CPT.CONCEPTO")) return rows;
  while (cpt.next())
    rows.push_back({cpt.CONCEPTO.text(), cpt.DESCRIPCION.text(),
                    VARCPTGEN(cpt.CONCEPTO.text(), "N", "", variable)});
  return rows;
}

// 'S' becomes 'N', anything else 'S'; the concept's row of the variable is made when it has
// none.
bool toggle(const std::string& concepto, const std::string& variable, const std::string& now) {
  db::Table<CVRRecord> cvr;
  cvr.clear();
  cvr.CONCEPTO = concepto;
  cvr.VARIABLE = variable;
  // The read must come before VALOR is set, since a row it finds fills the buffer with the stored
  // value.
  const bool found = cvr.get(cvr.CVRLLAVE);
  cvr.VALOR = rt::upper(rt::trim(now)) == "S" ? "N" : "S";
  // found chooses between rewriting the row just read and adding one under the key set above.
  return found ? cvr.put() : cvr.add();
}

}  // namespace

void KLCO3_WINCPTDEBUG(std::string_view variable_in) {
  fw::GlobalRequest = 0;
  const std::string variable = rt::trim(variable_in);
  std::vector<Row> rows = read_rows(variable);
  // Positions count from 1, and 0 means that no row is selected.
  int selected = rows.empty() ? 0 : 1;
  ui::ListFormat format;
  format.columns = {{.heading = "Concepto", .width = 24, .picture = "@s4"},
                    {.heading = "Descripcion", .width = 160, .picture = "@s40"},
                    {.heading = variable, .width = 40, .picture = "@s1"}};
  ui::Window w("KLCO3:WINCPTDEBUG", "Manejo del Debug por Concepto - " + variable);
  auto& list = w.add(ui::ControlKind::List, "?List").set_format(format).use(selected);
  // Captures by reference, so the same call serves the first fill and the reload after a change.
  auto show = [&] {
    std::vector<ui::Row> out;
    for (const Row& r : rows)
      out.push_back({.cells = {{r.concepto, {}, 0}, {r.descripcion, {}, 0}, {r.valor, {}, 0}}});
    list.set_rows(std::move(out));
    list.set_selected(selected);
  };
  show();
  w.add(ui::ControlKind::Button, "?Cambiar", "&Cambiar");
  w.add(ui::ControlKind::Button, "?Close", "&Cerrar").set_default(true);
  w.open();
  while (auto ev = w.accept()) {
    if (ev->is(ui::EventKind::Accepted, "?Close")) {
      w.close();
    } else if (ev->is(ui::EventKind::Accepted, "?Cambiar") && !variable.empty() && selected >= 1 &&
               static_cast<size_t>(selected) <= rows.size()) {
      // r refers into rows, so the reload below has to wait until after its last use.
      const Row& r = rows[static_cast<size_t>(selected) - 1];
      if (!toggle(r.concepto, variable, r.valor))
        ui::message("No se pudo cambiar la variable " + variable + " del concepto " + r.concepto,
                    "Atencion");
      // Read again even after a failed change, so the list shows the values as they now stand. The
      // order by concept keeps the selected position on the same concept.
      rows = read_rows(variable);
      show();
    }
  }
  // The response does not tell whether a value changed; toggle writes at once, not on closing.
  fw::GlobalResponse = fw::kRequestCancelled;
}
