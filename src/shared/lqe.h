#pragma once
// Settlement header LQE: one row per settlement of one employee on one retirement date.
// The field order and sizes make the 1,676-byte record image whose first 1,500 bytes the
// audit keeps, so nothing may be inserted, removed or resized here.
#include <string>

#include "platform/db/table.h"
#include "suite/global.h"

// The header's fields, shared by LQE and its process-wide copy BCKLQE.
#define KLLD_LQE_FIELDS               \
  KLLD_AUTONUM(CNS)                   \
  KLLD_CSTRING(EMPLEADO, 21)          \
  KLLD_DATE(F_RETIRO)                 \
  KLLD_DATE(F_LIQ)                    \
  KLLD_DATE(F_INGRESO)                \
  KLLD_REAL(TIEMP_SERV)               \
  KLLD_REAL(TIEMP_DSCTO)              \
  KLLD_REAL(SAL_BAS_MES)              \
  KLLD_REAL(CES_CON)                  \
  KLLD_REAL(VLR_CES_PAR)              \
  KLLD_LONG(DIAS_P_C)                 \
  KLLD_DATE(F_ANTG_C)                 \
  KLLD_DATE(F_ULT_P_C)                \
  KLLD_REAL(POR_INT)                  \
  KLLD_REAL(CES_PAGAR)                \
  KLLD_REAL(INT_PAGAR)                \
  KLLD_REAL(VLR_LIQUIDA)              \
  KLLD_CSTRING(ESTADO, 2)             \
  KLLD_CSTRING(MOT_RETIRO, 3)         \
  KLLD_CSTRING(PER_PRO_ULP, 9)        \
  KLLD_DATE(F_ULP)                    \
  KLLD_CSTRING(PER_PRO_ACUM, 9)       \
  KLLD_CSTRING(FORMAPAGO, 17)         \
  KLLD_CSTRING(N_CHEQUE, 9)           \
  KLLD_CSTRING(BANCO, 5)              \
  KLLD_CSTRING(SUCURSAL, 21)          \
  KLLD_CSTRING(CTA_BCO_G, 21)         \
  KLLD_REAL(NETO)                     \
  KLLD_CSTRING(NRO_REL, 13)           \
  KLLD_CSTRING(INDAFECTSS, 2)         \
  KLLD_CSTRING(INDRELIQ, 2)           \
  KLLD_DATE(F_RET_ANT)                \
  KLLD_DATE(F_RELIQUIDA)              \
  KLLD_CSTRING(DPTO, 21)              \
  KLLD_CSTRING(CCOSTO, 21)            \
  KLLD_CSTRING(SECCION, 21)           \
  KLLD_CSTRING(AREA, 21)              \
  KLLD_CSTRING(NIVEL, 21)             \
  KLLD_CSTRING(UBICACION, 21)         \
  KLLD_CSTRING(GRUPO, 21)             \
  KLLD_CSTRING(SUBGRUPO, 21)          \
  KLLD_CSTRING(PROYECTO, 21)          \
  KLLD_CSTRING(CDG_CCF, 5)            \
  KLLD_CSTRING(DIVISION, 21)          \
  KLLD_CSTRING(SUBDIVISION, 21)       \
  KLLD_CSTRING(REL_LABORAL, 21)       \
  KLLD_CSTRING(REL_SINDICAL, 21)      \
  KLLD_CSTRING(TP_CONTR, 5)           \
  KLLD_CSTRING(SUCURSALAMA, 21)       \
  KLLD_CSTRING(PRODUCTO, 21)          \
  KLLD_CSTRING(TIPO_NOM, 5)           \
  KLLD_CSTRING(CLASE_NOM, 5)          \
  KLLD_CSTRING(CLASE_EMP, 21)         \
  KLLD_CSTRING(OFICIO, 21)            \
  KLLD_CSTRING(COMPANIA, 21)          \
  KLLD_CSTRING(CNSFINANCIERO, 41)     \
  KLLD_CSTRING(DESTINOFINANCIERO, 21) \
  KLLD_CSTRING(DOCUMENTO, 21)         \
  KLLD_CSTRING(ANO, 5)                \
  KLLD_CSTRING(MES, 3)                \
  KLLD_DATE(FECHACTABLE)              \
  KLLD_DATE(F_SUSTITUCION)            \
  KLLD_CSTRING(DELACIA, 21)           \
  KLLD_CSTRING(ALACIA, 21)            \
  KLLD_CSTRING(CTA_BCO, 21)           \
  KLLD_STAMP(FCH_RETAUTO)             \
  KLLD_CSTRING(CONVENIO, 21)          \
  KLLD_CSTRING(CPTCONVENIO, 31)       \
  KLLD_LONG(CNSEMPZ)                  \
  KLLD_CSTRING(OBSERVACION, 256)      \
  KLLD_CSTRING(CNSMCP, 41)            \
  KLLD_CSTRING(DCTO_MCP, 21)          \
  KLLD_LONG(CNS_RELIQ)                \
  KLLD_CSTRING(CNSFCTTER, 41)         \
  KLLD_CSTRING(NROCONTRATO, 21)       \
  KLLD_CSTRING(CDGCIA, 21)            \
  KLLD_CSTRING(MOT_RETIRO_2, 3)       \
  KLLD_CSTRING(TIPO_COTIZANTE, 21)    \
  KLLD_CSTRING(COL_EXT, 2)            \
  KLLD_CSTRING(EXTRANJERO, 2)         \
  KLLD_CSTRING(SUC_CIA, 21)           \
  KLLD_STAMP(FCH_MDF)                 \
  KLLD_CSTRING(USUARIO, 31)           \
  KLLD_CSTRING(MCPCNS, 41)            \
  KLLD_LONG(CNSHSL)                   \
  KLLD_CSTRING(DETALLEMCP, 256)       \
  KLLD_LONG(CNSKWEB)

KLLD_RECORD_BEGIN(LQE)
KLLD_LQE_FIELDS
KLLD_KEY(LQELLAVE0, true, "CNS")
// Not unique: a re-settlement shares its settlement's employee and retirement date.
KLLD_KEY(LQELLAVE, false, "EMPLEADO", "F_RETIRO")
KLLD_KEY(LQELLAVE1, false, "EMPLEADO", "F_RETIRO", "CNS")
KLLD_KEY(LQELLAVE2, false, "ESTADO")  // the runs over pending or deferred headers
KLLD_KEY(LQELLAVE3, false, "OBSERVACION")  // the headers of one import, by its tag
KLLD_RECORD_END(LQE)

KLLD_TABLE_DECLARE(LQE)

// The re-settlement registers keep the settlement chosen for re-settlement here.
KLLD_RECORD_BEGIN(BCKLQE)
KLLD_LQE_FIELDS
explicit BCKLQERecord(const ::db::Record& o) : BCKLQERecord() {
  assign(o);
}
BCKLQERecord& operator=(const ::db::Record& o) {
  assign(o);
  return *this;
}
KLLD_RECORD_END(BCKLQE)

// One copy for the process.
extern suite::Global<BCKLQERecord> BCKLQE;

namespace shared {

inline constexpr int kLqeImageSize = 1676;

// A blank state is stored as one space so that SQL conditions on ESTADO see it.
void store_blank_state(LQERecord& lqe);

// Not blank CNSFINANCIERO: the posting left its payment document, the settlement is closed
// to changes in the registers.
bool is_authorised(const LQERecord& lqe);

// Authorised, or in a state only the processes leave ('1' paid with the payroll, '2' closed,
// 'D' reversed): the register changes neither the header nor its lines.
bool is_closed(const LQERecord& lqe);

// INDRELIQ '1' or '2'.
bool is_resettlement(const LQERecord& lqe);

// Whether the motive is one of the items of a comma-separated list (each item and the motive
// compared clipped and upper-cased; blank items never match).
bool motive_in_list(std::string_view list, std::string_view motive);

}  // namespace shared
