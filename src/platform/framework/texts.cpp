/*
 * Turns request codes and database statuses into the Spanish messages and captions a form shows.
 * The status code picks the sentence, the request picks the verb, and '|' separates the parts of a
 * message.
 */
#include "platform/framework/texts.h"

#include <fmt/format.h>

#include "platform/framework/level.h"

namespace fw {

std::string RequestText(int request) {
  switch (request) {
    case InsertRecord:
      return "Registro a Adicionar";
    case ChangeRecord:
      return "Registro a Cambiar";
    case DeleteRecord:
      return "Registro a Borrar";
    case ViewRecord:
      return "View Record";
    default:
      return {};
  }
}

std::string WriteFailureText(int request, const db::Status& status) {
  // A status without a table name still gives a full sentence, with "?" in its place.
  std::string table = status.file.empty() ? std::string("?") : status.file;
  std::string out;
  if (status.code == db::kDuplicate) {
    // Duplicates are tested first, so the request makes no difference to their wording.
    out = fmt::format("Ya existe un registro con la misma llave en la tabla {}.", table);
  } else if (status.code == db::kNoRecord && request != InsertRecord) {
    // An insert has no earlier row that could be gone, so it falls through to the general message.
    out = RowGoneText(table);
  } else {
    const char* what = request == InsertRecord   ? "adicionar"
                       : request == DeleteRecord ? "borrar"
                                                 : "cambiar";
    out = fmt::format("No se pudo {} el registro en la tabla {}.|{}", what, table, status.text);
  }
  // The driver's own text comes last, after whichever sentence was chosen.
  if (!status.driver.empty()) out += "|" + status.driver;
  return out;
}

std::string_view WriteFailureCaption(const db::Status& status) {
  return status.code == db::kDuplicate ? kDuplicateCaption : kWriteCaption;
}

std::string RowGoneText(std::string_view table) {
  return fmt::format("El registro ya no existe en la tabla {}.", table);
}

}  // namespace fw
