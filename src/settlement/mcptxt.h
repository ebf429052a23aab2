#pragma once
// MCPTXT: the voucher texts of the settlement at hand, its accounting lines summed by
// voucher type, account, analysis indices, sign and cheque. The accounting lines of each
// settlement line fill it; the voucher preparation turns it into the voucher and empties it.
//
//   r.MCPTXT.merge(key, entry);           // a new key is added, a known one grows by VALOR
//   for (const auto& [key, e] : r.MCPTXT) // in key order
#include <compare>
#include <map>
#include <string>

#include "platform/rt/date.h"

namespace posting {

// MCPTXT:LLAVE, in this order (20 characters each, TIPO 2).
struct McptxtKey {
  std::string COMPROBANTE, CUENTA, UBICACION, IDTERCERO, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO,
      PRODUCTO, SECCION, SUCURSAL, PROYECTO;
  std::string TIPO;  // 'DB' or 'CR'
  std::string N_CHEQUE;
  auto operator<=>(const McptxtKey&) const = default;
};

// The entry's other fields (widths in characters as the voucher lines take them).
struct McptxtEntry {
  std::string DOCUMENTO;            // 20
  std::string DETALLE, DETALLEMCH;  // 60 each
  double VALOR = 0, CANTIDAD = 0;
  std::string MONEDA;  // 3
  double TASA = 0, VALOROTRO = 0, VALORBASE = 0, PORCENTAJE = 0;
  std::string CPTORETEN;            // 4
  std::string BANCO_G, SUCURSAL_G;  // 2 each
  std::string CTA_BCO_G;            // 15
  std::string AUXILIAR;             // 130, filled by the voucher preparation
  std::string NIVEL;                // 20
  std::string IDSEDE;               // 5
  std::string CNSPUC;               // 30
  std::string CPTCONVENIO;          // 30, filled by the voucher preparation
  rt::Date FECHACTABLE = 0;
  std::string REFERENCIA2MCH, REFERENCIA1MCH;  // 20 each
  std::string TIPOTER;                         // 4
  std::string IND_APLICA;                      // 1
  std::string CPTORET;                         // 20: the concept of the line
  rt::Date F_RETIRO = 0;
  std::string CLIENTE;  // 20
};

class Mcptxt {
 public:
  using Map = std::map<McptxtKey, McptxtEntry>;

  // A key not yet there is added with e; a known key's VALOR grows by e.VALOR and the rest
  // of its entry stays as the first line left it.
  void merge(const McptxtKey& key, const McptxtEntry& e) {
    auto [it, added] = map_.try_emplace(key, e);
    if (!added) it->second.VALOR += e.VALOR;
  }
  const McptxtEntry* find(const McptxtKey& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }
  void clear() { map_.clear(); }
  bool empty() const { return map_.empty(); }
  size_t size() const { return map_.size(); }
  Map::iterator begin() { return map_.begin(); }
  Map::iterator end() { return map_.end(); }
  Map::const_iterator begin() const { return map_.begin(); }
  Map::const_iterator end() const { return map_.end(); }

 private:
  Map map_;
};

// The accounting line in the MCN buffer into the voucher texts (the settlement in LQE): the
// posting's accounting lines and the reversal's counter-entries are merged alike.
void merge_mcptxt(Mcptxt& texts);

}  // namespace posting
