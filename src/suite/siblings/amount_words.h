#pragma once
// O_LETRAS and MONTOESC: an amount of pesos in words, in capitals without accents, for the
// receipts of the settlement documents ("MIL DOSCIENTOS TREINTA Y CUATRO PESOS").
#include <cstdint>
#include <string>
#include <string_view>

namespace kllq {

// The whole amount in words followed by its currency: "UN PESO", "VEINTIUN MIL PESOS",
// "UN MILLON DE PESOS"; "MENOS " before a negative amount.
std::string amount_in_words(int64_t amount);

// The amount truncated toward zero, kept inside the range of a whole amount.
int64_t whole_amount(double amount);

}  // namespace kllq

// The whole amount in words & " M/C": "CIEN PESOS M/C".
std::string O_LETRAS(int64_t amount);

// The amount in words with its cents when it has any, rounded to the cent:
// "MIL DOSCIENTOS TREINTA Y CUATRO PESOS CON 50 CTVS". The callers pass an empty text as the
// second argument; the wording is always the peso's.
std::string MONTOESC(double amount, std::string_view currency);
