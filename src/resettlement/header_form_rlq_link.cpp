/*
 * Three SQL statements on LQE keep the two-way link through CNS_RELIQ: one sets it, one counts
 * manual rows behind it, one clears it. Each passes its status through one helper, which fills the
 * caller's failure report.
 */
#include "resettlement/header_form_rlq_link.h"

#include <string>

#include "platform/db/scalar.h"
#include "shared/codes.h"
#include "suite/siblings/sql_literal.h"

namespace resettlement {

namespace {

// A null `failure` is accepted and the status is then dropped; on success the caller's status
// stays untouched.
bool ran(const db::Status& s, db::Status* failure) {
  if (s.code == db::kOk) return true;
  if (failure) *failure = s;
  return false;
}

}  // namespace

Linked link_revised(int32_t revised, int32_t resettlement, db::Status* failure) {
  // One statement reads and writes the row, so two registrations of the same settlement
  // cannot both link it.
  const db::Status s =
      db::execute("UPDATE LQE SET CNS_RELIQ = " + std::to_string(resettlement) +
                  " WHERE CNS = " + std::to_string(revised) +
                  " AND COALESCE(CNS_RELIQ, 0) = 0 AND ESTADO = " + FNSQLFMT(shared::kStateClosed));
  if (!ran(s, failure)) return Linked::Failed;
  // No row updated means no header with that number was both closed and unlinked, so AlreadyLinked
  // also covers an open or absent settlement.
  return s.rows == 1 ? Linked::Done : Linked::AlreadyLinked;
}

long long manual_resettlements_of(int32_t automatic, db::Status* failure) {
  db::Status s;
  const double n =
      db::scalar_number("SELECT COUNT(*) FROM LQE WHERE CNS_RELIQ = " + std::to_string(automatic) +
                            " AND INDRELIQ = " + FNSQLFMT(shared::kReliqManual),
                        &s);
  // The -1 keeps a failed count apart from 0, which lets a deletion proceed.
  if (!ran(s, failure)) return -1;
  return static_cast<long long>(n);
}

bool unlink_revised(int32_t revised, int32_t resettlement, db::Status* failure) {
  // Zero rows matched still returns true, since just the status is tested.
  return ran(db::execute("UPDATE LQE SET CNS_RELIQ = 0 WHERE CNS = " + std::to_string(revised) +
                         " AND CNS_RELIQ = " + std::to_string(resettlement)),
             failure);
}

}  // namespace resettlement
