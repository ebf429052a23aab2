#pragma once
// The payables of one settlement (QFCT): its voucher texts whose accounts relate to payables,
// one entry per imputation and counterpart, amounts in whole units (debits negative).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rt/date.h"
#include "settlement/mcptxt.h"

namespace posting {

struct Payable {
  std::string IMPUTACION, NIT;  // the key
  rt::Date F_FACTURA = 0;
  int64_t VALOR = 0;
  std::string UBICACION, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, PRODUCTO, SECCION, SUCURSAL, PROYECTO,
      NIVEL, IDSEDE;
  std::string DBCR, TP_IMPT, TIPOTER, COMPROBANTE, CPTORET, IND_APLICA;
  std::string NC, INDMODULO, CPTCONVENIO;  // always blank here
  rt::Date F_RETIRO = 0;
  std::string CLIENTE;
};

// In key order (imputation, counterpart); the payables step reads it in the order it holds.
using Payables = std::vector<Payable>;

// What a relation of the text's account says about its payable.
struct PayableRelation {
  std::string imputation;       // blank: the text's account
  std::string imputation_type;  // blank: '6'
  rt::Date invoice_date = 0;    // the end of the accounting period
};

// Adds the voucher text to the payables: a new entry, or its amount to the entry of the same
// imputation and counterpart (whose side turns over when the total changes sign).
void add_payable(Payables& payables, const McptxtKey& key, const McptxtEntry& text,
                 const PayableRelation& relation);

}  // namespace posting
