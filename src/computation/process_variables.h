#pragma once
// The "Tabla de Variables" of the run windows: the user variables of the processes a window
// runs, trace switches and "visualizar" ones first, then by name.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/ui/list.h"

namespace computation {

// The list's columns: "Cambio", "Variable", "Relacion", "Argumento", "Descripcion", "Tipo",
// "Dato", "Default", "Proceso".
ui::ListFormat process_variables_format();
// Fills GLO:QVSV for each process (O_LLENACOLAVSV) and gives the rows whose process,
// upper-cased, contains one of the names (given upper-cased).
std::vector<ui::Row> process_variable_rows(std::initializer_list<std::string_view> fill,
                                           std::initializer_list<std::string_view> names);

}  // namespace computation
