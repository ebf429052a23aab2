#pragma once
// The link between an automatic re-settlement and the settlement it revises (each holds the
// other's number in CNS_RELIQ), written inside the caller's transaction together with the
// re-settlement itself.
#include <cstdint>

#include "platform/db/table.h"

namespace resettlement {

enum class Linked { Done, AlreadyLinked, Failed };

// The revised settlement takes the re-settlement's number, only while it is closed and not
// re-settled yet; AlreadyLinked (nothing written) otherwise, Failed with the engine's status.
Linked link_revised(int32_t revised, int32_t resettlement, db::Status* failure);

// The manual re-settlements that point at the automatic one; -1 with the status on failure.
long long manual_resettlements_of(int32_t automatic, db::Status* failure);

// The revised settlement no longer points at the deleted re-settlement (a settlement linked
// to another one, or gone, is left alone). False with the engine's status.
bool unlink_revised(int32_t revised, int32_t resettlement, db::Status* failure);

}  // namespace resettlement
