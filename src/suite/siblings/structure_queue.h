#pragma once
// The suite's structure-dependency queue GLO:QDTUP, as the shared data library fills it when
// it starts.

namespace sib {

// Empties GLO:QDTUP and fills it with the dependencies DTUP of the user's company
// (GLO:CIAUSR), one row per DTUP row: parent index, parent value, child index, child value,
// in the order of DTUP:DTUPLLAVE (so the first child value of a parent is the lowest code).
// Reads on the calling thread's session; without a database the queue stays empty.
void load_qdtup();

}  // namespace sib
