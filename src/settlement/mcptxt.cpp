/*
 * Copies the accounting line in the global MCN buffer, with two fields of the settlement in LQE,
 * into a key and an entry for the voucher texts, so both buffers must be loaded first.
 */
#include "settlement/mcptxt.h"

#include "platform/rt/text.h"
#include "shared/lqe.h"
#include "suite/tables.h"

namespace posting {

void merge_mcptxt(Mcptxt& texts) {
  McptxtKey k;
  k.COMPROBANTE = MCN.COMPROBANTE.text();
  k.CUENTA = MCN.COD_CONTABLE.text();
  k.UBICACION = MCN.UBICACION.text();
  k.IDTERCERO = MCN.IDTERCERO.text();
  k.CCOSTO = MCN.CCOSTO.text();
  k.AREA = MCN.AREA.text();
  k.DPTO = MCN.DPTO.text();
  k.GRUPO = MCN.GRUPO.text();
  k.SUBGRUPO = MCN.SUBGRUPO.text();
  k.PRODUCTO = MCN.PRODUCTO.text();
  k.SECCION = MCN.SECCION.text();
  k.SUCURSAL = MCN.SUC_CIA.text();
  k.PROYECTO = MCN.PROYECTO.text();
  // The sign is part of the key, so debits and credits of one account stay in separate entries and
  // never net here.
  k.TIPO = MCN.TIPO.text();
  k.N_CHEQUE = MCN.N_CHEQUE.text();
  McptxtEntry e;
  e.DOCUMENTO = MCN.DOCUMENTO.text();
  e.FECHACTABLE = MCN.FECHACTABLE;
  e.DETALLE = e.DETALLEMCH = rt::cut(MCN.DESCRIPCION.text(), 60);
  e.VALOR = MCN.VALOR;
  e.MONEDA = MCN.MONEDA.text();
  e.TASA = MCN.TASA;
  // Not summed on a merge: lines of 100 and 50 under one key give VALOR 150 but keep the first
  // line's base.
  e.VALORBASE = MCN.BASE;
  e.PORCENTAJE = MCN.PORCENTAJE;
  e.REFERENCIA2MCH = MCN.N_CHEQUE.text();
  e.REFERENCIA1MCH = rt::cut(MCN.DOCTO_REF.text(), 20);
  e.BANCO_G = rt::cut(MCN.BANCO.text(), 2);
  e.SUCURSAL_G = rt::cut(MCN.SUCURSAL.text(), 2);
  e.CTA_BCO_G = rt::cut(MCN.CTA_BCO.text(), 15);
  e.NIVEL = MCN.NIVEL.text();
  e.IDSEDE = MCN.IDSEDE.text();
  e.CNSPUC = MCN.CNSPUC.text();
  e.TIPOTER = MCN.TIPOTER.text();
  e.IND_APLICA = MCN.IND_APLICA.text();
  e.CPTORET = MCN.CONCEPTO.text();
  e.F_RETIRO = LQE.F_RETIRO;
  e.CLIENTE = rt::cut(rt::trim(LQE.CCOSTO.text()), 20);
  texts.merge(k, e);
}

}  // namespace posting
