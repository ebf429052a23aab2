#pragma once
// O_CNSHSL: the current salary-history row of the employee in the EMP buffer (the row the
// employee names, else the one that started last) into the HSL buffer. 0 when found; 1, with
// the buffer cleared, when the employee has none.
#include <cstdint>

uint8_t O_CNSHSL();
