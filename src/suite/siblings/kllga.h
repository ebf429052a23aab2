#pragma once
// The accounting library's look-ups that the posting and the reversal call: the account to
// use for a concept's accounting definition and the third party of a definition. This
// stand-in substitutes nothing: the account and the third party are the ones given.
#include <string>
#include <string_view>

#include "platform/rt/date.h"

// concept, account, structure value, flag, two texts, integral-salary flag, flag, source
// ("LQD"), debug switch, retirement date -> the account (20 characters; blank = none).
std::string O_VERCPSRT(std::string_view concepto, std::string_view cuenta,
                       std::string_view estructura, int = 0, std::string_view = {},
                       std::string_view = {}, int sal_integral = 0, int = 0,
                       std::string_view fuente = {}, int debug = 0, rt::Date f_retiro = 0);

// The third party's code of an accounting definition (CCU:NIT) and the setting
// Wnlg:CntMLQNit -> the third party's identifier (20 characters).
std::string O_BUSCARTERCERO(std::string_view nit, std::string_view setting = {});
