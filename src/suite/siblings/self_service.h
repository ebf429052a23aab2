#pragma once
// O_VERSELFSV: the self-service restrictions of the user ZEF:USUARIO (table ZSSV).
#include <cstdint>
#include <string>

namespace kllq {

struct SelfServiceAnswer {
  uint8_t answer = 1;     // 0: the concept may not be shown
  std::string condition;  // the table's condition; blank: no restriction
  operator uint8_t() const { return answer; }
};

}  // namespace kllq

// With a table code in ZEF:SELFSV.ARCHIVO: the user's condition for that table, left in
// GLO:FILTRO_SELF as well as returned (blank when the user has none); the answer is 1.
// Otherwise, with a concept in ZEF:SELFSV.CONCEPTO: 1 when the user may see the concept (a
// user without concept rows sees every concept), 0 otherwise; GLO:FILTRO_SELF is untouched.
// The condition is the administrator's SQL text and goes into statements as it stands. The
// flags are not used.
kllq::SelfServiceAnswer O_VERSELFSV(int flag1 = 0, int flag2 = 0);
