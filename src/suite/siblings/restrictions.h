#pragma once
// O_LISTARST: restriction lists (LRST) switched on by a user variable.
#include <string>
#include <string_view>

// The user variable (variable, flag, description, type, default as LEERVSV takes them)
// says how a listed code is treated: 'S' refused, 'M' warned, anything else not checked.
// The answer is "2" when a listed code is refused, "1" when it is warned (the listed text
// is shown first), "0" otherwise. The codes are looked up in the list of the kind in turn;
// blank codes are skipped.
std::string O_LISTARST(std::string_view kind, std::string_view code1, std::string_view code2,
                       std::string_view variable, int flag, std::string_view description,
                       std::string_view type, std::string_view def);
