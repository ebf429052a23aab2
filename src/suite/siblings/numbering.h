#pragma once
// Number series of the suite (table CNS). A number is taken in one statement that adds the
// series at 1 or raises it by one, so two sessions (threads or processes) never get the
// same number; inside a transaction the series stays locked until it ends, and a rollback
// gives the number back.
#include <cstdint>
#include <string>
#include <string_view>

// The next number of the series, also left in the CNS buffer (MODULO, CONSECUTIVO). 0 when
// the database refused it (or the series is blank or not plain text); the buffer is then
// cleared.
int32_t OGENCNS(std::string_view series);

// The next document number of a voucher type in an accounting period (year, or year and
// month) of the company in use, as digits; blank when it could not be taken.
std::string OGENCBT(std::string_view comprobante, std::string_view periodo, std::string_view = {});

// The next payable number of a prefix ("FCTP") of the company in use: the prefix followed by
// the number; blank when it could not be taken.
std::string OGENGCSS(std::string_view prefijo, std::string_view = {}, std::string_view = {});
