#pragma once
// Users' rights and per-control and per-field security, from the tables ZUSU, ZDER, ZSPR,
// ZSCC, ZSFL and ZSFC. Control, field and table names are kept upper-cased.
#include <cstdint>
#include <string>
#include <string_view>

namespace zef55 {

struct Rights {
  bool allowed = false;
  uint8_t A_ADI = 0;
  uint8_t A_MOD = 0;
  uint8_t A_BOR = 0;
  uint8_t A_VERONLY = 0;
  int sum() const { return A_ADI + A_MOD + A_BOR + A_VERONLY; }
  explicit operator bool() const { return allowed; }
};

}  // namespace zef55

// The user may run the procedure when the user exists, is active and has a rights row for
// the application and procedure (names compared without regard to case). The rights are
// returned and also left in ZEF:A_ADI, ZEF:A_MOD, ZEF:A_BOR and ZEF:A_VERONLY (all 0 when
// refused); the caller should use the returned ones, which no other thread can change.
zef55::Rights O_VERIFI(std::string_view user, std::string_view application,
                       std::string_view procedure);

// 1 character: '1' when per-control security is defined for the procedure.
std::string LEERSPR(std::string_view application, std::string_view procedure);
// 2 characters: the control's answer for the group (blanks when none).
std::string LEERSCC(std::string_view application, std::string_view procedure,
                    std::string_view control, std::string_view group, int flag = 0);
// 21 characters: the table's audit name (1-18), per-field security (19), per group (20),
// close at once (21); blanks when the table has no row.
std::string LEERSFL(std::string_view table, int flag = 0);
// 25 characters: new prompt (1-20), disable (21), not required (22), required (23), hide
// (24), disable on change (25); blanks when the field has no row for the group.
std::string LEERSFC(std::string_view table, std::string_view field, std::string_view group = {},
                    int flag = 0);
