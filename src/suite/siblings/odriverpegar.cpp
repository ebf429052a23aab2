/*
 * Stores the engine's concatenation operator in a global and returns the stored text.
 */
#include "platform/db/connection.h"
#include "suite/globals.h"
#include "suite/siblings/user_variables.h"

std::string ODRIVERPEGAR(std::string_view) {
  suite::glo().DRIVERPEGAR = db::concat_operator();
  return suite::glo().DRIVERPEGAR.text();
}
