// wnld:SlcLQE: the settlement headers of a kind of date in a range, paid by one payment form,
// from which the host picks one; the four globals are the caller's to set.
#include "platform/rt/text.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"
#include "variants/header_pick.h"
#include "variants/variants.h"

namespace variants {
namespace {

void columns(HeaderRows& l) {
  auto col = [](const char* heading, int width, const char* picture) {
    return ui::Column{
        .heading = heading, .width = width, .picture = picture, .align = ui::Align::Right};
  };
  l.AddField(LQE.EMPLEADO, {.heading = "Empleado", .width = 48, .picture = "@s12"});
  l.AddField(l.nombre, {.heading = "Apellidos         Nombre", .width = 120, .picture = "@s35"});
  l.AddField(LQE.F_RETIRO, col("Retiro", 40, "@d6."));
  l.AddField(LQE.F_LIQ, col("Liquidación", 40, "@d6."));
  l.AddField(LQE.F_INGRESO, col("Ingreso", 40, "@d6."));
  l.AddField(LQE.TIEMP_SERV, col("Tiempo de Servicio", 40, "@n7"));
  l.AddField(LQE.FORMAPAGO, col("Forma de Pago", 64, "@s20"));
  l.AddField(LQE.TIEMP_DSCTO, col("Dias de Ausencia", 40, "@n7"));
  l.AddField(LQE.SAL_BAS_MES, col("Salario Básico Mensual", 52, "@n10"));
  l.AddField(LQE.CES_CON, col("Valor Cesantías Consolidadas", 56, "@n11"));
  l.AddField(LQE.VLR_CES_PAR, col("Valor Cesantías Parciales", 56, "@n11"));
  l.AddField(LQE.FECHACTABLE, col("Fecha Ctable", 40, "@d6."));
  l.AddField(LQE.COMPANIA, col("Compañía", 24, "@s2"));
  l.AddField(LQE.CNSFINANCIERO, col("Consecutivo", 80, "@s40"));
  l.AddField(LQE.DESTINOFINANCIERO, col("Destino financiero", 64, "@s20"));
  l.AddField(LQE.DOCUMENTO, col("Documento", 64, "@s20"));
  l.AddField(LQE.ANO, col("Año Contable", 24, "@s4"));
  l.AddField(LQE.MES, col("Mes Contable", 24, "@s2"));
  l.AddGroup("Fechas de", 3, 5);
}

// The date column by the kind (any other letter, blank included: the retirement date), the
// range, and the payment form always (a blank one lists the headers without one).
std::string condition() {
  const std::string kind = rt::upper(rt::clip(GLO.FCH.text()));
  const char* first = "F_RETIRO  >= ";
  const char* last = "F_RETIRO <= ";
  if (kind == "L") {
    first = " F_LIQ  >= ";
    last = " F_LIQ <= ";
  } else if (kind == "C") {
    first = "FECHACTABLE  >= ";
    last = "FECHACTABLE <= ";
  }
  return first + range_date(GLO.F_D) + " AND " + last + range_date(GLO.F_H) + " AND " +
         " FORMAPAGO = " + FNSQLFMT(GLO.FORMAPAGO.text());
}

constexpr HeaderPickKind kSelection{"wnld:SlcLQE", "KLLD077", columns, condition};

}  // namespace
}  // namespace variants

int wnld_SlcLQE() {
  return variants::run_header_pick(variants::kSelection);
}
