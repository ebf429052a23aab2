#pragma once
// The posting's voucher step PROCESAMCN and its preparation PasarMCH, on the run's state.
#include "posting/posting.h"
#include "settlement/native_voucher.h"
#include "settlement/payables.h"
#include "settlement/voucher_lines.h"

namespace posting {

// What PasarMCH makes of the settlement's voucher texts.
struct Preparation {
  VoucherLines lines;             // QMCHH
  int64_t debit = 0, credit = 0;  // cents, of the voucher lines made
};

// PasarMCH: routes every text of Run::MCPTXT through its account's relations (PUCR) into the
// voucher lines or the payables (Run::QFCT, made anew), and empties the texts. False when a
// statement failed.
bool pasarmch(Run& r, settlement::StepContext& ctx, AccountLookups& accounts, Preparation& p);

// PROCESAMCN: PasarMCH, the balance check, ValidarQMCH, then the native voucher or the
// stored-procedure posting (LQE:CONTNIIF 'S' or 'F'). Leaves what it made in Run::vouchers,
// voucher_document and voucher_key.
bool procesamcn(Run& r, AccountLookups& accounts);

// Where the posting looks up the accounts of its lines: the user's company, or the
// settlement's division when the companies are divisions (GLO:TRCINDICECIA "DIVISION").
AccountBook account_book(const Run& r);
// The settlement's voucher as the posting makes it (no document number handed in).
VoucherSource voucher_source(const Run& r);

}  // namespace posting
