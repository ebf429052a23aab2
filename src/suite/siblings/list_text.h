#pragma once
// Text helpers of the settlement library: splitting a list into GLO:QTX and rewriting the
// separator of column names.
#include <string>
#include <string_view>

// Empties GLO:QTX and adds one row per item of the list: the text without the parentheses
// around it, split at every ',', each item without the blanks around it (an empty list
// gives no row). At most max_items rows. Returns the list without its parentheses.
std::string O_BUSCAGR(std::string_view list, int max_items = 99);

// The text with every `from` replaced by `to` ("LQD.DPTO" with "." and ":" -> "LQD:DPTO").
std::string OCHGCAMPO(std::string_view text, std::string_view from, std::string_view to);
