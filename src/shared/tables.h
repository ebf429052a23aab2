#pragma once
// The settlement tables LQE and LQD.
#include "shared/lqd.h"
#include "shared/lqe.h"

namespace shared {

// Links the settlement tables into the program so that the catalogue knows them (the
// schema set-up calls it before it creates the tables).
void register_tables();

}  // namespace shared
