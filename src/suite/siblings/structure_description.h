#pragma once
// O_TRAEDST_DTX: the description of a structure value. A value of an index kept per
// company (DTR:IND_CIA 1) is read from DTX for the company in use, any other from DTS.
#include <cstdint>
#include <string_view>

// table (the caller's, not used), value, index name -> 1 when the DTS buffer holds the
// value's row, 0 otherwise (the DTX buffer then holds it, or is cleared when there is none).
uint8_t O_TRAEDST_DTX(std::string_view tabla, std::string_view codigo, std::string_view indice);
