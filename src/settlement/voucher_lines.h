#pragma once
// The voucher lines of one settlement (QMCHH) and how a voucher text becomes one: the
// indices its account requires are kept and the others blanked, texts with the same key
// share a line whose amount is their sum, and the line takes the withholding concept of the
// company's account. Amounts are whole cents, so that sums and the balance are exact.
//
// The posting's PasarMCH routes each text of MCPTXT through its account relations into these
// lines or the payables; a counter-voucher adds every text of its own list:
//
//   VoucherLines lines;
//   AccountLookups accounts;  // the run's (account_lookups.h)
//   const AccountBook where{rt::upper(rt::trim(GLO.CIAUSR.text())), book};
//   for (const auto& [key, text] : counter_texts)
//     if (!add_voucher_line(ctx, accounts, lines, key, text, where)) return false;  // SQL
//   std::string failed;
//   if (!validarqmch(ctx, accounts, lines, where, failed)) ...refuse, logging failed...
//   native_voucher(ctx, lines, {}, source, policy, made);                 // native_voucher.h
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "settlement/account_lookups.h"
#include "settlement/analysis_indices.h"
#include "settlement/mcptxt.h"
#include "settlement/step_context.h"

namespace posting {

// QMCHH:LLAVE: voucher type, account, the eleven key indices, "DB" or "CR" and the cheque.
using VoucherLineKey = McptxtKey;

struct VoucherLine {
  std::string NIVEL;  // the level index (outside the key)
  std::string DOCUMENTO, DETALLE;
  int64_t VALOR = 0;      // cents
  int64_t VALORBASE = 0;  // cents
  double CANTIDAD = 0, TASA = 0, VALOROTRO = 0, PORCENTAJE = 0;
  std::string MONEDA, CPTORETEN, REFERENCIA2, REFERENCIA1, BANCO_G, SUCURSAL_G, CTA_BCO_G;
  std::string IDSEDE, CNSPUC, CPTCONVENIO;
  rt::Date FECHACTABLE = 0;
  std::string INDICES;  // the indices its account requires, joined
};

// In key order.
using VoucherLines = std::map<VoucherLineKey, VoucherLine>;

int64_t to_cents(double amount);
double from_cents(int64_t cents);
// An amount of cents as the log writes amounts.
std::string cents_text(int64_t cents);

// "DB" for 'D', "DB", '+' or '1' (trailing blanks ignored); "CR" for anything else.
std::string side_of(std::string_view tipo);

// The twelve values of a key and its level, in kIndexNames order.
IndexValues index_values(const McptxtKey& key, std::string_view nivel);

// Where the accounts of the lines are looked up (CUE): the company (already trimmed and
// upper-cased) and the accounting book.
struct AccountBook {
  std::string company;
  std::string book;
};

// Adds the voucher text (key, text) to the lines. False when a statement failed.
bool add_voucher_line(settlement::StepContext& ctx, AccountLookups& accounts, VoucherLines& lines,
                      const McptxtKey& key, const McptxtEntry& text, const AccountBook& where);

// ValidarQMCH: every line's account must exist in the book and every index it requires be
// filled. Logs each failing check; false when any failed, with what failed (the account
// lookups and the blank indices, for the refusal line) in failed.
bool validarqmch(settlement::StepContext& ctx, AccountLookups& accounts, const VoucherLines& lines,
                 const AccountBook& where, std::string& failed);

}  // namespace posting
