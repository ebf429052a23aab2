// Adding a voucher text to the voucher lines: the account's indices, the pruning, the merge
// by key and the withholding concept.
#include <cmath>

#include "platform/rt/text.h"
#include "settlement/voucher_lines.h"
#include "shared/module_globals.h"

namespace posting {

int64_t to_cents(double amount) {
  // Rounding matters because 0.29 * 100 is 28.999999999999996 in a double: llround gives 29 where
  // a plain cast would give 28. Halves round away from zero, so debits and credits of equal size
  // stay equal.
  return std::llround(amount * 100);
}

double from_cents(int64_t cents) {
  // The cast comes before the division; dividing as integers would turn 1234 cents into 12 instead
  // of 12.34.
  return static_cast<double>(cents) / 100;
}

std::string cents_text(int64_t cents) {
  return rt::to_text(from_cents(cents));
}

std::string side_of(std::string_view tipo) {
  const std::string t = rt::clip(tipo);
  // The comparison is exact and case-sensitive, so "d" or an empty text gives "CR".
  return t == "D" || t == "DB" || t == "+" || t == "1" ? "DB" : "CR";
}

IndexValues index_values(const McptxtKey& k, std::string_view nivel) {
  return {k.UBICACION, k.IDTERCERO, k.CCOSTO,  k.AREA,     k.DPTO,     k.GRUPO,
          k.SUBGRUPO,  k.PRODUCTO,  k.SECCION, k.SUCURSAL, k.PROYECTO, std::string(nivel)};
}

namespace {

std::string key_text(std::string_view s) {
  return rt::upper(rt::trim(s));
}

// The withholding concept of the line's account in the book, else the text's own.
void withholding(AccountLookups& accounts, VoucherLine& line, const VoucherLineKey& key,
                 const McptxtEntry& text, const AccountBook& where) {
  const AccountLookups::BookAccount& a = accounts.in_book(where.company, key.CUENTA, where.book);
  // The account's concept is taken only when its withholding mark is 1. If that concept is blank,
  // the text's own still fills the field.
  if (a.found && a.withholding == 1) line.CPTORETEN = a.cptoreten;
  if (rt::trim(line.CPTORETEN).empty()) line.CPTORETEN = rt::trim(text.CPTORETEN);
}

}  // namespace

bool add_voucher_line(settlement::StepContext& ctx, AccountLookups& accounts, VoucherLines& lines,
                      const McptxtKey& from, const McptxtEntry& text, const AccountBook& where) {
  IndexValues v = index_values(from, text.NIVEL);
  std::string indices;
  // A failed lookup returns before lines is touched, so the set stays as it was.
  if (!accounts.indices(ctx, rt::trim(GLO.CIAUSR.text()), from.CUENTA, indices)) return false;
  // Pruning comes before the key is built: two texts that differ only in an index the account does
  // not require then get the same key and share a line.
  prune(v, indices);

  VoucherLineKey key;
  key.COMPROBANTE = key_text(from.COMPROBANTE);
  key.CUENTA = key_text(from.CUENTA);
  // The order must follow index_values, since v[i] is copied into fields[i]. The twelfth value,
  // the level, is not part of the key and goes to line.NIVEL below.
  std::string* const fields[] = {&key.UBICACION, &key.IDTERCERO, &key.CCOSTO,   &key.AREA,
                                 &key.DPTO,      &key.GRUPO,     &key.SUBGRUPO, &key.PRODUCTO,
                                 &key.SECCION,   &key.SUCURSAL,  &key.PROYECTO};
  for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = key_text(v[i]);
  // The side is in the key, so a debit and a credit on the same account stay two lines and are not
  // netted.
  key.TIPO = side_of(from.TIPO);
  key.N_CHEQUE = key_text(from.N_CHEQUE);

  const auto [at, added] = lines.try_emplace(key);
  VoucherLine& line = at->second;
  // Runs for new and existing lines alike, a new one starting at zero: texts of 100.25 and 50.50
  // give 10025 + 5050 = 15075 cents.
  line.VALOR += to_cents(text.VALOR);
  line.VALORBASE += to_cents(text.VALORBASE);
  // A merged text adds only its two amounts. Detail, document, dates, quantity and the rest stay
  // those of the first text that made the line.
  if (!added) return true;
  line.NIVEL = key_text(v[11]);
  line.DOCUMENTO = key_text(text.DOCUMENTO);
  line.DETALLE = rt::trim(text.DETALLEMCH);
  line.CANTIDAD = text.CANTIDAD;
  line.MONEDA = text.MONEDA;
  line.TASA = text.TASA;
  line.VALOROTRO = text.VALOROTRO;
  line.PORCENTAJE = text.PORCENTAJE;
  withholding(accounts, line, key, text, where);
  line.REFERENCIA2 = rt::trim(text.REFERENCIA2MCH);
  line.REFERENCIA1 = rt::trim(text.REFERENCIA1MCH);
  line.BANCO_G = text.BANCO_G;
  line.SUCURSAL_G = text.SUCURSAL_G;
  line.CTA_BCO_G = text.CTA_BCO_G;
  line.IDSEDE = rt::trim(text.IDSEDE);
  line.CNSPUC = rt::trim(text.CNSPUC);
  line.FECHACTABLE = text.FECHACTABLE;
  line.INDICES = rt::trim(indices);
  return true;
}

}  // namespace posting
