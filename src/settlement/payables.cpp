/*
 * Nets voucher texts into a sorted list of payables, credits positive and debits negative. Each
 * text is rounded, signed by its side, then added to the entry with its key or inserted where the
 * order requires.
 */
#include "settlement/payables.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/rt/text.h"
#include "settlement/voucher_lines.h"

namespace posting {
namespace {

// Zero counts as positive, so a debit entry brought exactly to zero turns to CR.
int sign_of(int64_t v) {
  return v < 0 ? -1 : 1;
}

}  // namespace

void add_payable(Payables& payables, const McptxtKey& key, const McptxtEntry& text,
                 const PayableRelation& relation) {
  const std::string side = side_of(key.TIPO);
  // Rounding comes before summing: two texts of 100.5 make 202, not 201.
  int64_t amount = std::llround(text.VALOR);
  if (side == "DB") amount = -amount;
  Payable p;
  p.IMPUTACION = rt::trim(relation.imputation).empty() ? key.CUENTA : relation.imputation;
  p.NIT = key.IDTERCERO;
  const auto order = [](const Payable& a, const Payable& b) {
    return std::tie(a.IMPUTACION, a.NIT) < std::tie(b.IMPUTACION, b.NIT);
  };
  // The binary search relies on the list being sorted by this same order; inserting at the
  // position found keeps it so.
  auto at = std::lower_bound(payables.begin(), payables.end(), p, order);
  if (at != payables.end() && at->IMPUTACION == p.IMPUTACION && at->NIT == p.NIT) {
    const int before = sign_of(at->VALOR);
    at->VALOR += amount;
    // A CR entry of 100 that takes a debit of 150 becomes -50 and turns to DB.
    if (sign_of(at->VALOR) != before) at->DBCR = at->DBCR == "DB" ? "CR" : "DB";
    return;
  }
  p.F_FACTURA = relation.invoice_date;
  p.VALOR = amount;
  p.UBICACION = key.UBICACION;
  p.CCOSTO = key.CCOSTO;
  p.AREA = key.AREA;
  p.DPTO = key.DPTO;
  p.GRUPO = key.GRUPO;
  p.SUBGRUPO = key.SUBGRUPO;
  p.PRODUCTO = key.PRODUCTO;
  p.SECCION = key.SECCION;
  p.SUCURSAL = key.SUCURSAL;
  p.PROYECTO = key.PROYECTO;
  p.NIVEL = text.NIVEL;
  p.IDSEDE = text.IDSEDE;
  p.DBCR = side;
  p.TP_IMPT = rt::trim(relation.imputation_type).empty() ? "6" : rt::trim(relation.imputation_type);
  p.TIPOTER = text.TIPOTER;
  p.COMPROBANTE = key.COMPROBANTE;
  p.CPTORET = rt::trim(text.CPTORETEN).empty() ? text.CPTORET : text.CPTORETEN;
  p.IND_APLICA = text.IND_APLICA;
  p.F_RETIRO = text.F_RETIRO;
  p.CLIENTE = text.CLIENTE;
  payables.insert(at, std::move(p));
}

}  // namespace posting
