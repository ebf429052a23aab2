/*
 * Adds one settlement line to LQD from the concept and amounts of the caller, working on the
 * global LQD and LQE buffers. LQE must already hold the settlement's header, since the line's tie,
 * its shared columns and its monthly salary are taken from there. The result is that of the add.
 */
#include "platform/rt/text.h"
#include "shared/codes.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "suite/globals.h"
#include "settlement/settlement.h"

bool GRABARLQD(std::string_view concepto, double sal_pro, double valor, double horas,
               double dias_porc, std::string_view manual) {
  shared::tie_to_header(LQD, LQE);
  // The columns a line shares with its header, by name.
  for (const char* name :
       {"DPTO",        "CCOSTO",   "SECCION",     "AREA",         "NIVEL",    "SUCURSAL",
        "UBICACION",   "GRUPO",    "SUBGRUPO",    "PROYECTO",     "CDG_CCF",  "DIVISION",
        "SUBDIVISION", "SUC_CIA",  "REL_LABORAL", "REL_SINDICAL", "TP_CONTR", "SUCURSALAMA",
        "PRODUCTO",    "TIPO_NOM", "CLASE_NOM",   "CLASE_EMP",    "OFICIO",   "COMPANIA",
        "CONVENIO",    "CNSEMPZ",  "CDGCIA",      "CNSHSL"})
    LQD.field(name)->copy_from(*LQE.field(name));
  LQD.CONCEPTO = rt::trim(concepto);
  LQD.SAL_PRO = sal_pro;
  LQD.VALOR = valor;
  LQD.HORAS = horas;
  LQD.DIAS_PORC = dias_porc;
  LQD.SALMES = LQE.SAL_BAS_MES;
  // A blank `manual` marks the line as computed.
  LQD.MANUAL_ = rt::clip(manual).empty() ? shared::kLineComputed : rt::clip(manual);
  // A state already in the LQD buffer is kept; only a blank one becomes normal.
  if (LQD.ESTADO.empty()) LQD.ESTADO = shared::kLineNormal;
  shared::tie_to_resettlement(LQD, LQE);
  shared::store_loan_number(LQD);
  LQD.USUARIO = suite::glo().USUARIO.text();
  LQD.FCH_MDF_DATE = rt::today();
  LQD.FCH_MDF_TIME = rt::clock();
  return LQD.add();
}
