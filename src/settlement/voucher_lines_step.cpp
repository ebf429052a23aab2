// The voucher's lines step: each voucher line becomes an MCH row under the provisional
// header key of the settlement, which the headers step replaces.
#include <cmath>

#include <fmt/format.h>

#include "platform/rt/text.h"
#include "platform/run/clock_key.h"
#include "settlement/native_voucher.h"
#include "shared/run_log.h"
#include "suite/tables.h"

namespace posting {

using shared::log_date;

namespace {

std::string daca_key(const run::Stamp& s) {
  return "DACA" + s.ymd() + s.clock8();
}

double rounded(double v, int decimals) {
  // Scales, rounds and scales back: 3.14159 with 2 decimals becomes 314.159, then 314, then 3.14.
  // With 0 decimals the factor is 1 and 1500.6 becomes 1501.
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

}  // namespace

std::string stored_posting_key(const VoucherSource& src) {
  // Cut to the capacity of the CNSTABLA column, the form in which the step below writes it to each
  // row. A search for those rows has to use this value and not the longer source text.
  return rt::cut(rt::trim(src.cnstabla), MCH.CNSTABLA.capacity());
}

bool voucher_lines_step(settlement::StepContext& ctx, VoucherLines& lines, const VoucherSource& src,
                        const VoucherPolicy& policy, std::string& key) {
  // Cleared first, so the refusal of an empty set leaves no key behind. After a failed insert, by
  // contrast, key still holds the provisional key of the rows already added.
  key.clear();
  const std::string employee = rt::trim(src.employee);
  if (lines.empty()) {
    const std::string text = " LA LIQUIDACION DEL EMPLEADO " + employee +
                             " NO CREO REGISTROS DE MCH EN LA COLA REVISE 0";
    // The policy decides whether the refusal reaches the log or only the trace. The box follows in
    // both cases, and StepContext::box shows it on the desktop only.
    if (policy.lines_logged)
      ctx.line(text + " REVISE");
    else
      ctx.traced("NO CREO REGISTROS DE MCH EN LA COLA REVISE 0");
    ctx.box(text, "REVISE");
    return false;
  }
  ctx.traced([&] { return "REGISTROS DE MCH EN LA COLA " + std::to_string(lines.size()); });
  // One stamp is taken before the loop, so all the rows carry the same MCPCNS and can be found
  // together as one voucher. NROASIENTO is set row by row further down.
  key = daca_key(run::next_stamp());
  const std::string cnstabla = stored_posting_key(src);
  db::Table<MCHRecord> mch;
  int made = 0;
  for (const auto& [k, line] : lines) {
    ctx.traced([&] {
      return " CREANDO MCH COMBROBANTE " + k.COMPROBANTE + " DOCUMENTO " + line.DOCUMENTO +
             " CUENTA " + k.CUENTA + " VALOR " + cents_text(line.VALOR) + " TIPO " + k.TIPO +
             " QMCHH:FECHACTABLE " + std::to_string(line.FECHACTABLE) + " QMCHH:FECHACTABLE " +
             log_date(line.FECHACTABLE) + " LOC:MCHMCPCNS " + key;
    });
    // The same record serves each line, so it is emptied first. Otherwise a field set only under a
    // condition, such as PERIODO, could keep a value from before.
    mch.clear();
    mch.COMPANIA = src.company;
    mch.ANO = rt::trim(src.cpc_ano);
    mch.MES = rt::trim(src.cpc_mes);
    // Rows normally take the source's year and month. With chq_por_fecha set and a date in another
    // month, they take the date's: source month "03" and a date in April 2024 give ANO "2024" and
    // MES "04". A zero date keeps the source's period. The month is compared as two-digit text,
    // hence the padding.
    if (src.chq_por_fecha && line.FECHACTABLE != 0 &&
        fmt::format("{:02}", rt::month(line.FECHACTABLE)) != rt::trim(src.cpc_mes)) {
      mch.ANO = fmt::format("{:04}", rt::year(line.FECHACTABLE));
      mch.MES = fmt::format("{:02}", rt::month(line.FECHACTABLE));
    }
    mch.UBICACION = k.UBICACION;
    mch.MCPCNS = key;
    mch.COMPROBANTE = k.COMPROBANTE;
    mch.DOCUMENTO = line.DOCUMENTO;
    mch.FECHACTABLE = line.FECHACTABLE;
    mch.CUENTA = k.CUENTA;
    mch.IDTERCERO = k.IDTERCERO;
    mch.DETALLE = line.DETALLE;
    // Amounts leave whole cents only here, after all the merging, so no sum was made in floating
    // point.
    mch.VALOR = from_cents(line.VALOR);
    mch.CANTIDAD = rounded(line.CANTIDAD, 2);
    // With swap_sides the row is written on the opposite side, "DB" as "CR" and the reverse, while
    // the amount keeps its sign and the line in memory is unchanged.
    mch.TIPO = policy.swap_sides ? (k.TIPO == "DB" ? "CR" : "DB") : k.TIPO;
    mch.MONEDA = rt::trim(line.MONEDA);
    mch.TASA = line.TASA;
    // Kept to whole units, unlike the quantity and the percentage, which keep two decimals.
    mch.VALOROTRO = rounded(line.VALOROTRO, 0);
    mch.VALORBASE = from_cents(line.VALORBASE);
    mch.PORCENTAJE = rounded(line.PORCENTAJE, 2);
    mch.CPTORETEN = line.CPTORETEN;
    mch.REFERENCIA2 = line.REFERENCIA2;
    mch.REFERENCIA1 = line.REFERENCIA1;
    mch.CCOSTO = k.CCOSTO;
    mch.AREA = k.AREA;
    mch.DPTO = k.DPTO;
    mch.GRUPO = k.GRUPO;
    mch.SUBGRUPO = k.SUBGRUPO;
    mch.PRODUCTO = k.PRODUCTO;
    mch.SECCION = k.SECCION;
    mch.SUCURSAL = k.SUCURSAL;
    mch.PROYECTO = k.PROYECTO;
    mch.NIVEL = line.NIVEL;
    mch.BANCO_G = rt::trim(line.BANCO_G);
    mch.SUCURSAL_G = rt::trim(line.SUCURSAL_G);
    mch.CUENTA_G = rt::trim(line.CTA_BCO_G);
    mch.N_CHEQUE = k.N_CHEQUE;
    mch.USUARIO = rt::trim(src.usuario);
    mch.FECHA_MDF = rt::today();
    mch.HORA_MDF = rt::clock();
    mch.PROGRAMA = "DACA";
    mch.TABLA = rt::trim(src.tabla);
    mch.CNSTABLA = cnstabla;
    mch.IDSEDE = line.IDSEDE;
    mch.CNSPUC = line.CNSPUC;
    mch.CPTCONVENIO = rt::trim(line.CPTCONVENIO);
    // Must follow the choice of year and month above, because it joins the values the row ended up
    // with: "2024" and "04" give "202404".
    if (policy.period_key) mch.PERIODO = mch.ANO.text() + mch.MES.text();
    // NROASIENTO is filled from the stamp handed to the lambda, not from the one behind key. On
    // failure the step stops at once: earlier rows are not removed here and lines is not emptied,
    // so the caller has to deal with a partly written voucher.
    if (!run::add_with_clock_key(mch, [&](const run::Stamp& s) { mch.NROASIENTO = daca_key(s); }))
      return ctx.failed_call(mch, "MCH " + k.CUENTA);
    ++made;
    // Reads the values back from the record after the insert, so the trace shows the number the
    // row was given and the fields as the record holds them, next to the line's own date.
    ctx.traced([&] {
      return " GRABAR MCH,NRO# " + std::to_string(made) + " MCH:MCPCNS " + mch.MCPCNS.text() +
             " MCH:NroAsiento " + mch.NROASIENTO.text() + " UBICACION " + mch.UBICACION.text() +
             " IDTERCERO " + mch.IDTERCERO.text() + " CCOSTO " + mch.CCOSTO.text() + " AREA " +
             mch.AREA.text() + " DPTO " + mch.DPTO.text() + " GRUPO " + mch.GRUPO.text() +
             " SUBGRUPO " + mch.SUBGRUPO.text() + " PRODUCTO " + mch.PRODUCTO.text() + " SECCION " +
             mch.SECCION.text() + " SUCURSAL " + mch.SUCURSAL.text() + " PROYECTO " +
             mch.PROYECTO.text() + " BANCO_G " + mch.BANCO_G.text() + " SUCURSAL_G " +
             mch.SUCURSAL_G.text() + " CUENTA_G " + mch.CUENTA_G.text() + " N_CHEQUE " +
             mch.N_CHEQUE.text() + " USUARIO " + mch.USUARIO.text() + " TABLA " + mch.TABLA.text() +
             " MCH:FECHACTABLE " + std::to_string(mch.FECHACTABLE.value()) + " " +
             log_date(mch.FECHACTABLE) + " QMCHH:FECHACTABLE " + std::to_string(line.FECHACTABLE) +
             " " + log_date(line.FECHACTABLE);
    });
  }
  // Emptied only once each line has its row. A second call with the same set then takes the empty
  // path above and returns false instead of writing the rows twice.
  lines.clear();
  return true;
}

}  // namespace posting
