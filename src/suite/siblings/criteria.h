#pragma once
// The structure criteria of a table (GLO:QCL) and the structure index definitions (DTR).
#include <string>
#include <string_view>

#include "platform/queue/queue.h"
#include "suite/globals.h"

// Adds to GLO:QCL one row per structure index defined in DTR whose column exists in the
// table (QCL:ESTRUCTURA 1, QCL:CAMPO "TABLE.COLUMN", QCL:IND_CIA from the definition,
// QCL:PROMPT its description), in QCL:LLAVE order. With GLO:ACTIVAEMPRESTRUC set and a
// structure defined for the user's company (TRC of GLO:CIAUSR), only that structure's
// indexes. Returns the rows added; a table the catalogue does not know adds none.
int O_CREARQCL(std::string_view table);
// The same rows into another queue, for a caller that must leave GLO:QCL as it is.
int O_CREARQCL(std::string_view table, q::Queue<suite::QclEntry>& into);

// The structure code of the index the label names (compared without regard to case), with
// that DTR row left in the calling thread's DTR buffer; blank, and a cleared buffer, when
// no index has that name. The flag is not used.
std::string VERDTR(std::string_view label, int flag = 0);

namespace kllq {

// The column of a table that holds a structure index ("Depto" -> "DPTO", "Sucursal" ->
// "SUC_CIA"; an index with no name of its own -> its name upper-cased).
std::string structure_column(std::string_view index);

}  // namespace kllq
