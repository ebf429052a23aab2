#pragma once
// The demo's import file of settlement headers: a few employees of the demo company retiring
// in the demo's month, written as ENCABEZADOS.TXT into the folder "importacion" of the output
// folder, which becomes the import folder ([Importacion] Carpeta of KLLD.INI) unless one is
// configured already.
#include <string>

namespace app {

// The file written; empty, with the reason in *error, when it could not be.
std::string write_demo_import_file(std::string* error);

}  // namespace app
