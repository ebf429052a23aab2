#pragma once
// Values the settlement library reads from the suite's reference tables.
#include <string_view>

// LEERESSO_P: the yearly value of a kind ("SALARIOS": the minimum legal salary) of the
// social-security table ESSO; 0 when the year has none.
double LEERESSO_P(int ano, std::string_view clase);

// O_FACTOR: the conversion factor of a currency (MND); 1 for a blank or unknown currency
// and for one without a factor above 0, so that amounts stay as they are.
double O_FACTOR(std::string_view moneda);
