/*
 * Defines GLO, whose constructor makes it the process's suite::glo().
 */
#include "shared/module_globals.h"

ModuleGlobals::ModuleGlobals() {
  suite::bind_glo(this);
}

ModuleGlobals GLO;
