#pragma once
// Settlement line LQD: one row per payroll concept of one settlement. Which lines belong to a
// header is said in shared/header_lines.h.
#include <string>
#include <string_view>

#include "platform/db/table.h"
#include "shared/lqe.h"

KLLD_RECORD_BEGIN(LQD)
KLLD_AUTONUM(CNS)
KLLD_LONG(CNS_LQE)
KLLD_CSTRING(EMPLEADO, 21)
KLLD_DATE(F_RETIRO)
KLLD_CSTRING(CONCEPTO, 5)
KLLD_REAL(VALOR)
KLLD_REAL(HORAS)
KLLD_REAL(SAL_PRO)
KLLD_REAL(DIAS_PORC)
KLLD_CSTRING(N_PRESTAMO, 13)
KLLD_REAL(SALDO)
KLLD_DATE(F_RELIQ)
KLLD_CSTRING(MANUAL_, 2)
KLLD_CSTRING(DPTO, 21)
KLLD_CSTRING(CCOSTO, 21)
KLLD_CSTRING(SECCION, 21)
KLLD_CSTRING(AREA, 21)
KLLD_CSTRING(NIVEL, 21)
KLLD_CSTRING(SUCURSAL, 21)
KLLD_CSTRING(UBICACION, 21)
KLLD_CSTRING(GRUPO, 21)
KLLD_CSTRING(SUBGRUPO, 21)
KLLD_CSTRING(PROYECTO, 21)
KLLD_CSTRING(CDG_CCF, 5)
KLLD_CSTRING(DIVISION, 21)
KLLD_CSTRING(SUBDIVISION, 21)
KLLD_CSTRING(SUC_CIA, 21)
KLLD_CSTRING(REL_LABORAL, 21)
KLLD_CSTRING(REL_SINDICAL, 21)
KLLD_CSTRING(TP_CONTR, 5)
KLLD_CSTRING(MONEDA, 4)
KLLD_REAL(TASA)
KLLD_REAL(BASE)
KLLD_REAL(POR_BASE)
KLLD_CSTRING(SUCURSALAMA, 21)
KLLD_CSTRING(PRODUCTO, 21)
KLLD_CSTRING(TIPO_NOM, 5)
KLLD_CSTRING(CLASE_NOM, 5)
KLLD_CSTRING(CLASE_EMP, 21)
KLLD_CSTRING(OFICIO, 21)
KLLD_REAL(VLRANTERIOR)
KLLD_CSTRING(INDRELIQ, 2)
KLLD_CSTRING(ESTADO, 2)
KLLD_REAL(SALMES)
KLLD_CSTRING(COMPANIA, 21)
KLLD_CSTRING(MCPCNS, 41)
KLLD_CSTRING(NROASIENTO, 41)
KLLD_CSTRING(CONVENIO, 21)
KLLD_CSTRING(CPTCONVENIO, 31)
KLLD_LONG(CNSEMPZ)
KLLD_LONG(CNS_RELIQ)
KLLD_REAL(VALOR_RELIQ)
KLLD_REAL(HORAS_RELIQ)
KLLD_CSTRING(CDGCIA, 21)
KLLD_STAMP(FCH_MDF)
KLLD_CSTRING(USUARIO, 31)
KLLD_STAMP(FECHA_INICIO)
KLLD_STAMP(FECHA_FINAL)
KLLD_REAL(PORC_F_SOLIDARIDAD)
KLLD_REAL(PORC_F_SUBSISTENCIA)
KLLD_REAL(PORCENTAJE)
KLLD_BYTE(TIPO_INCAPACIDAD)
KLLD_REAL(VALOR_F_SOLIDARIDAD)
KLLD_REAL(VALOR_F_SUBSISTENCIA)
KLLD_BYTE(SAL_INT)
KLLD_REAL(DIAS)
KLLD_LONG(CNSFACES)
KLLD_CSTRING(CODIGO_FACES, 21)
KLLD_LONG(CNSKWEB)
KLLD_LONG(CNSHSL)
// Employee first, then the retirement date for the browses' locator.
KLLD_KEY(LQDLLAVE, false, "EMPLEADO", "F_RETIRO", "CNS_LQE", "CONCEPTO", "CNS")
KLLD_KEY(LQDLLAVE2, false, "CNS_LQE")  // the lines of one header
KLLD_RECORD_END(LQD)

KLLD_TABLE_DECLARE(LQD)

namespace shared {

// Under an automatic re-settlement header (INDRELIQ '1') a new line carries '1' and the
// revised settlement's number; under any other header both stay blank and 0.
void tie_to_resettlement(LQDRecord& lqd, const LQERecord& lqe);
// Under a manual re-settlement header (INDRELIQ '2') a new line carries '2' and the revised
// settlement's number; under any other header both stay blank and 0.
void tie_to_manual_resettlement(LQDRecord& lqd, const LQERecord& lqe);

// An empty loan number is stored as one blank, never as an empty text.
void store_loan_number(LQDRecord& lqd);

// True for a line of an automatic re-settlement (INDRELIQ '1').
bool is_resettlement_line(const LQDRecord& lqd);
// VALOR, less VALOR_RELIQ on automatic re-settlement lines.
double net_value(const LQDRecord& lqd);
// HORAS, less HORAS_RELIQ on automatic re-settlement lines.
double net_hours(const LQDRecord& lqd);
// The net value added for an earning concept (cpt_tipo '1') and subtracted otherwise,
// a missing concept (blank type) included.
double signed_value(const LQDRecord& lqd, std::string_view cpt_tipo);
// ESTADO '2': paid in kind; left out of the settlement's total.
bool is_in_kind(const LQDRecord& lqd);

}  // namespace shared
