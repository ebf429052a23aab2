#pragma once
// The removal of the payables the posting made: invoices (FCT) with their instalments (FCTI)
// of the accounting period in the CPC buffer (its year and month).
#include <string_view>

#include "reversal/undo_steps.h"

namespace reversal {

// BORRAR_FCT by number: the invoice whose number is the header's LQE:CNSFINANCIERO.
bool borrar_fct(Run& r);
// BORRAR_FCT by affiliate: every invoice whose FCT.IDAFILIADO is affiliate.
bool borrar_fct(Run& r, std::string_view affiliate);
// BORRAR FCTI: the instalments of invoice cnsfct.
bool borrar_fcti(Run& r, std::string_view cnsfct);

}  // namespace reversal
