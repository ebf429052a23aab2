#pragma once
// The settlement tables LQE and LQD, and the record of what processes wrote for them.
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/lqemov.h"

namespace shared {

// Links the settlement tables into the program so that the catalogue knows them (the
// schema set-up calls it before it creates the tables).
void register_tables();

}  // namespace shared
