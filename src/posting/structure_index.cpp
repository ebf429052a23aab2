/*
 * Turns the name of a structure index into fields of the employee, settlement and accounting
 * buffers. A caller finds the row by name, then asks it for the employee's code, the line's code
 * or the MCN column to fill. The rows hold only field names, so the answers follow the records
 * loaded at the moment of the call.
 */
#include "posting/structure_index.h"

#include "platform/rt/text.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "suite/tables.h"

namespace posting::lines {
namespace {

// The name in a definition can differ from the field: "Depto" stands for DPTO. The rows marked
// true take the line's code from the settlement header.
const StructureIndex kIndexes[] = {
    {"AREA", "AREA", false, "AREA", "AREA"},
    {"CCOSTO", "CCOSTO", false, "CCOSTO", "CCOSTO"},
    {"Depto", "DPTO", false, "DPTO", "DPTO"},
    {"GRUPO", "GRUPO", false, "GRUPO", "GRUPO"},
    {"SUBGRUPO", "SUBGRUPO", false, "SUBGRUPO", "SUBGRUPO"},
    {"SECCION", "SECCION", false, "SECCION", "SECCION"},
    {"UBICACION", "UBICACION", false, "UBICACION", "UBICACION"},
    {"Nivel", "NIVEL", false, "NIVEL", "NIVEL"},
    {"Division", "DIVISION", false, "DIVISION", "DIVISION"},
    {"Subdivision", "SUBDIVISION", false, "SUBDIVISION", "SUBDIVISION"},
    {"Proyecto", "PROYECTO", false, "PROYECTO", "PROYECTO"},
    {"OFICIO", "OFICIO", true, "OFICIO", "OFICIO"},
    {"Sucursal", "SUC_CIA", false, "SUC_CIA", "SUC_CIA"},
    {"TipoNomina", "TIPO_NOM", true, "TIPO_NOM", "TIPO_NOM"},
    {"ClaseNomina", "CLASE_NOM", true, "CLASE_NOM", "CLASE_NOM"},
    {"RelacionSindical", "REL_SINDICAL", false, "REL_SINDICAL", "REL_SINDICAL"},
    {"RelacionLaboral", "REL_LABORAL", false, "REL_LABORAL", "REL_LABORAL"},
    {"ClaseEmpleado", "CLASE_EMP", true, "CLASE_EMP", "CLASE_EMP"},
    {"ContratoTrabajo", "TP_CONTR", false, "TP_CONTR", "TP_CONTR"},
};

}  // namespace

std::string StructureIndex::employee_code() const {
  return EMP.field(employee)->text();
}

// "OFICIO" reads LQE's field, "AREA" reads LQD's; the matching record must be loaded first.
std::string StructureIndex::line_code() const {
  return from_header ? LQE.field(line)->text() : LQD.field(line)->text();
}

// A reference into the MCN buffer: assigning to it changes the accounting line being built.
db::Field& StructureIndex::mcn_column() const {
  return *MCN.field(column);
}

// " depto " becomes "DEPTO" and matches the row "Depto". The pointer leads into the static table,
// so it stays valid and is not the caller's to delete.
const StructureIndex* find_structure_index(std::string_view name) {
  const std::string wanted = rt::upper(rt::trim(name));
  for (const StructureIndex& ix : kIndexes)
    if (rt::upper(ix.name) == wanted) return &ix;
  return nullptr;
}

}  // namespace posting::lines
