#pragma once
// The procedures of the counter-entry area, one file each, and what they share for the
// settlement at hand. They work on the thread's buffers (LQE the settlement, EMP its
// employee) and the reversal run; each returns false when the settlement must not be
// reversed, after writing why.
#include "reversal/undo_steps.h"
#include "settlement/account_lookups.h"
#include "settlement/mcptxt.h"

namespace reversal {

// How the reversal posts the counter-voucher of the settlement at hand.
enum class CounterVoucher {
  None,        // no counter-entries: nothing to post, or the posting's voucher is removed
  Integrated,  // through the stored procedure
  Native,      // the native voucher, as the posting made it
};

struct CounterEntries {
  CounterVoucher voucher = CounterVoucher::None;
  // The counter-entries' voucher texts, as the posting's accounting lines fill its own.
  posting::Mcptxt MCPTXT;
  int entries = 0;  // counter-entries written
};

// A settlement whose voucher the posting made natively is reversed natively; otherwise the
// reversal is integrated when its settings say so (Kllg:NativaMCH 1, Lqe:DevIntegrada 'S').
// Nothing is counter-posted without the native voucher switch, nor when the posting's
// voucher is removed instead (Daca:BorraMCP 'S' in an integrated reversal of a settlement
// with a financial document, VALIDA_CONTA).
CounterVoucher counter_voucher(Run& r);

// CREAR_CONTABILIDAD: one counter-entry for each accounting line the posting wrote for the
// settlement, with debit and credit exchanged, into MCN and the voucher texts.
bool crear_contabilidad(Run& r, CounterEntries& c);

// VER_DESacumular: the undo of the per-line side effects of the posting, the settlement's
// accumulation rows removed (queued negated in Run::LQACU when configured), every line
// counted in Run::lines; then VERCES and VER_MLQE through Run::steps().
bool ver_desacumular(Run& r);
// The cost-centre historics the posting added to, taken back by their own difference.
bool undo_historics(Run& r);

// PROCESAMCN of the reversal: the counter-entries' texts into voucher lines, checked, then
// the native counter-voucher or the stored-procedure posting (LLAMA_STORE). accounts: the
// run's account parameters, read once.
bool procesamcn(Run& r, CounterEntries& c, posting::AccountLookups& accounts);
// LLAMA_STORE of the reversal: the procedure called for the settlement's period with the
// reversal's keys; false unless it made the voucher.
bool llama_store(Run& r);

}  // namespace reversal
