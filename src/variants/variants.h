#pragma once
// Register variants: what other subsystems call.

// ---------------------------------------------------------------- line forms

// Wnld:FrmLQDCNV, the line form of a settlement by collective agreement: the organisational
// columns of a new line come from the header, the structure tab lists the user's company's
// indexes, and no re-settlement link is primed. The header in the thread's LQE buffer and,
// for 2, 3 and 6, the line in LQD; GlobalRequest 1 insert, 2 change, 3 delete, 6 view;
// GlobalResponse 1 when the user completed it.
void Wnld_FrmLQDCNV();

namespace variants {

// Registers the agreement line form by name.
void register_line_form();

}  // namespace variants
