// The voucher's payables step: consecutive payables of the same counterpart and imputation
// share one invoice FCT; each adds its instalment FCTI and the invoice's amounts are counted
// again from its instalments.
#include <cstdlib>

#include <fmt/format.h>

#include "platform/rt/text.h"
#include "platform/run/clock_key.h"
#include "settlement/native_voucher.h"
#include "shared/module_globals.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace posting {
namespace {

// Making an invoice for the payable (its imputation in ipf).
bool make_invoice(settlement::StepContext& ctx, const VoucherSource& src, const Payable& p,
                  const IPFRecord& ipf, db::Table<FCTRecord>& fct) {
  // Counted before the invoice number is taken, so an attempt that fails further down has raised
  // it too.
  GLO.TREG = GLO.TREG + 1;
  fct.clear();
  fct.COMPANIA = src.company;
  fct.CLASE = "P";
  GLO.PREFIJOCNS = "FCTP";
  // An empty number ends the whole step, because the caller returns false with it. The prefix
  // stays in GLO.PREFIJOCNS, from where the message below reads it.
  const std::string number = OGENGCSS(rt::trim(GLO.PREFIJOCNS.text()), "1", "");
  ctx.traced([&] { return " FCT:N_FACTURA " + number; });
  if (number.empty()) {
    ctx.line(" No se pudo tomar el numero de la cuenta por pagar " + GLO.PREFIJOCNS.text());
    return false;
  }
  fct.N_FACTURA = number;
  fct.IDTERCERO = p.NIT;
  fct.F_FACTURA = p.F_FACTURA;

  db::Table<CUTPRecord> cutp;
  const std::string statement =
      "Select * from CUTP  WHERE CUTP.COMPANIA = " + FNSQLFMT(src.company) + " AND " +
      "CUTP.POLCONTABLE = " + FNSQLFMT(ipf.POLCONTABLE.text()) + " AND " +
      "CUTP.TPASIENTO = " + FNSQLFMT("CXP");
  if (!ctx.sql(cutp, statement)) return false;
  // Only a refused statement stops the invoice. Without a CUTP row the cleared record gives a
  // blank TRANSACCION and SUBTIPO, and the invoice is still made.
  if (!cutp.next()) cutp.clear();
  db::Table<TRFRecord> trf;
  trf.clear();
  trf.COMPANIA = src.company;
  trf.TRANSACCION = cutp.TRANSACCION.text();
  trf.get_or_clear(trf.TRFLLAVE);
  fct.DIAS_CREDITO = trf.DIAS_CREDITO.value();
  fct.DIAS_CUOTA = trf.DIAS_CUOTA.value();
  // Dates count in days: with a DIAS_CREDITO of 30 the invoice falls due 30 days after F_FACTURA.
  fct.F_VENCE = p.F_FACTURA + trf.DIAS_CREDITO.value();

  // Opening amounts only: add_instalment replaces both as soon as the first instalment is stored.
  // VR_FACTURA keeps the payable's sign until then, VR_TOTAL does not.
  fct.VR_FACTURA = static_cast<double>(p.VALOR);
  fct.VR_TOTAL = static_cast<double>(std::llabs(p.VALOR));
  fct.ACUM_PAG = 0;
  fct.TRANSACCION = cutp.TRANSACCION.text();
  fct.TIPO = p.COMPROBANTE;
  fct.SUBTIPO = cutp.SUBTIPO.text();
  fct.MARCA1 = "C";
  fct.CODIGO = "001";
  fct.ORIGEN = "LQE";
  fct.TIPOTER = rt::trim(p.TIPOTER);
  fct.IDAFILIADO = rt::trim(src.afiliado);
  fct.EMPLEADO = rt::trim(src.employee);
  fct.DESCRIPCION = "LQE " + rt::trim(src.employee) + "-" + std::to_string(src.retirement_ymd);
  fct.MARCA2 = "1";
  fct.ANO_F = fmt::format("{:04}", rt::year(p.F_FACTURA));
  fct.MES_F = fmt::format("{:02}", rt::month(p.F_FACTURA));
  fct.DIA_F = fmt::format("{:02}", rt::day(p.F_FACTURA));
  fct.MARCA3 = "C";
  fct.USUARIO = rt::trim(src.usuario);
  fct.GRUPO = rt::trim(src.grupo);
  fct.NOMINA = src.payroll;

  std::string tercero;
  // Done before the row is added, so a missing DTS record leaves no FCT behind, though the invoice
  // number has already been taken.
  if (!structure_counterpart(ctx, src, tercero)) return false;
  fct.TERCERO_ESTR = tercero;
  fct.ANO = rt::trim(src.cpc_ano);
  fct.MES = rt::trim(src.cpc_mes);
  fct.PERIODO_CTBLE = rt::trim(src.cpc_ano) + rt::trim(src.cpc_mes);
  // The key puts the clock between the month and the day: ymd 20240315 and clock8 12345678 give
  // 2024031234567815. The instalments are tied to the invoice by this key, so the row must be
  // added before add_instalment runs.
  if (!run::add_with_clock_key(fct, [&](const run::Stamp& s) {
        const std::string ymd = s.ymd();
        fct.CNSFCT = ymd.substr(0, 6) + s.clock8() + ymd.substr(6, 2);
      }))
    return ctx.failed_call(fct, "FCT " + p.NIT);
  ctx.traced([&] {
    return "Crea FCT FCT:N_FACTURA " + rt::trim(fct.N_FACTURA.text()) + " QFCT:NIT " +
           rt::trim(p.NIT) + " fct:vr_factura " + fct.VR_FACTURA.text() + " FCT:CNSFCT " +
           rt::trim(fct.CNSFCT.text());
  });
  return true;
}

// The payable's instalment in the invoice, and the invoice's amounts counted again.
bool add_instalment(settlement::StepContext& ctx, const VoucherSource& src, const Payable& p,
                    const IPFRecord& ipf, db::Table<FCTRecord>& fct) {
  db::Table<FCTIRecord> fcti;
  const std::string statement =
      "SELECT * FROM FCTI  WHERE FCTI.CNSFCT = " + FNSQLFMT(fct.CNSFCT.text()) +
      " ORDER BY FCTI.CNSFCT,FCTI.N_CUOTA";
  if (!ctx.sql(fcti, statement)) return false;
  // The rows come ordered by N_CUOTA, so the last one read holds the highest number. An invoice
  // without instalments leaves 0, and its first instalment becomes 1.
  int highest = 0;
  int64_t total = 0, balance = 0;  // cents
  // Debits add and everything else subtracts, in whole cents so that sums of doubles don't drift.
  // A DB of 100.00 and a CR of 30.00 give 10000 - 3000 = 7000. The balance leaves out what
  // VR_PAGADO already covers.
  const auto count = [&](const FCTIRecord& i) {
    const int side = i.DB_CR.text() == "DB" ? 1 : -1;
    total += side * to_cents(i.VR_TOTAL.value());
    balance += side * to_cents(i.VR_TOTAL.value() - i.VR_PAGADO.value());
  };
  while (fcti.next()) {
    highest = fcti.N_CUOTA.value();
    count(fcti);
  }

  // The instalment takes these codes from v after index_rule has run, not from the payable. The
  // positions must match the indexes read below; slot 1 goes in blank and is not read back.
  IndexValues v = {p.UBICACION, "",         p.CCOSTO,  p.AREA,     p.DPTO,     p.GRUPO,
                   p.SUBGRUPO,  p.PRODUCTO, p.SECCION, p.SUCURSAL, p.PROYECTO, p.NIVEL};
  if (!index_rule(ctx, src.tp_nativa, src.company, ipf.IMPUTACION.text(), v)) return false;

  // The record still holds the last instalment read. Without clearing it, fields not assigned
  // below, such as VR_PAGADO, would pass into the new row.
  fcti.clear();
  fcti.CNSFCT = fct.CNSFCT.text();
  fcti.IDTERCERO = fct.IDTERCERO.text();
  fcti.N_CUOTA = highest + 1;
  // Days grow with the instalment number: the third one, with a DIAS_CUOTA of 30, gets 90.
  fcti.DIAS = (highest + 1) * fct.DIAS_CUOTA.value();
  fcti.F_VENCE = fct.F_VENCE.value();
  fcti.IMPUTACION = ipf.IMPUTACION.text();
  fcti.DB_CR = ipf.DB_CR.text();
  fcti.CLASE = ipf.CLASE.text();
  // Stored without sign; the side is carried by DB_CR alone, which is what count reads.
  fcti.VR_TOTAL = static_cast<double>(std::llabs(p.VALOR));
  fcti.MARCA1 = "1";
  fcti.UBICACION = v[0];
  fcti.CCOSTO = v[2];
  fcti.AREA = v[3];
  fcti.DPTO = v[4];
  fcti.GRUPO = v[5];
  fcti.SUBGRUPO = v[6];
  fcti.PRODUCTO = v[7];
  fcti.SECCION = v[8];
  fcti.SUCURSAL = v[9];
  fcti.PROYECTO = v[10];
  fcti.NIVEL = v[11];
  fcti.IDSEDE = p.IDSEDE;
  fcti.MARCA2 = "1";
  fcti.CXP_CXC = rt::upper(rt::trim(ipf.IND_APLICA.text())) == "2" ? "1" : " ";
  fcti.CPTORETEN = rt::cut(p.CPTORET, 4);
  fcti.CPTCONVENIO = p.CPTCONVENIO;
  fcti.MCPCNS = fct.CNSFCT.text();
  fcti.PERIODO = fct.ANO.text() + fct.MES.text();
  if (!fcti.add()) return ctx.failed_call(fcti, "FCTI " + fct.CNSFCT.text());
  ctx.traced([&] {
    return "* Crea FCTi fcti:N_CUOTA " + fcti.N_CUOTA.text() + " fcti:IMPUTACION " +
           rt::trim(fcti.IMPUTACION.text()) + " fcti:vr_total " + fcti.VR_TOTAL.text() +
           " fcti:cnsfct " + rt::trim(fcti.CNSFCT.text()) + " fcti:db_cr " + fcti.DB_CR.text() +
           " QFCT:IND_APLICA = " + p.IND_APLICA + " FCTI:CXP_CXC = " + fcti.CXP_CXC.text();
  });
  // The loop ran before the row was added, so the new instalment is counted here, once, from the
  // record itself. Its VR_PAGADO was cleared, so its full amount enters the balance.
  count(fcti);

  // An invoice of credits adds up to a negative sum, hence the absolute values. A CR of 300.00
  // with 100.00 paid and a new CR of 200.00 give a total of -50000 and a balance of -40000 cents:
  // VR_FACTURA 500.00 and VR_TOTAL 400.00.
  fct.VR_FACTURA = from_cents(std::llabs(total));
  fct.VR_TOTAL = from_cents(std::llabs(balance));
  if (!fct.put()) return ctx.failed_call(fct, "FCT " + fct.CNSFCT.text());
  ctx.traced([&] {
    return "actualiza FCT FCT:N_FACTURA " + rt::trim(fct.N_FACTURA.text()) + " QFCT:NIT " +
           rt::trim(p.NIT) + " FCT:VR_FACTURA " + fct.VR_FACTURA.text() + " FCT:VR_TOTAL " +
           fct.VR_TOTAL.text();
  });
  return true;
}

}  // namespace

// Only the kinds E and X look up a counterpart, by DTS index and cost centre. For any other kind
// an empty tercero with true is a valid answer, so callers must test the result and not the text.
// False comes after the user has been told.
bool structure_counterpart(settlement::StepContext& ctx, const VoucherSource& src,
                           std::string& tercero) {
  tercero.clear();
  const std::string kind = rt::upper(rt::trim(src.tp_nativa));
  if (kind != "E" && kind != "X") return true;
  db::Table<DTSRecord> dts;
  dts.clear();
  dts.INDICE = rt::trim(src.indice_dts);
  dts.CODIGO = rt::trim(src.ccosto);
  if (!dts.get(dts.DTSLLAVE)) {
    const std::string t = " NO ENCONTRO DTS PARA LOC:INDICEDTS " + rt::trim(src.indice_dts) +
                          " LQE:CCOSTO " + rt::trim(src.ccosto);
    ctx.line(t);
    ctx.box(t, "REVISE");
    return false;
  }
  tercero = rt::trim(dts.TERCERO.text());
  return true;
}

// Walks the payables in the order given and stops at the first failure, without undoing here what
// earlier rounds wrote. Only neighbours are grouped, so the list's order decides the number of
// invoices: with one imputation, counterparts A, A, B, A make three invoices, the first with two
// instalments. An empty list returns true.
bool voucher_payables_step(settlement::StepContext& ctx, const Payables& payables,
                           const VoucherSource& src) {
  std::string nit, imputation;
  db::Table<FCTRecord> fct;
  db::Table<IPFRecord> ipf;
  for (const Payable& p : payables) {
    ctx.traced([&] {
      return "* Generando cxp QFCT:IMPUTACION " + p.IMPUTACION + " QFCT:NIT " + p.NIT +
             " QFCT:VALOR " + std::to_string(p.VALOR) + " QFCT:DBCR " + p.DBCR + " QFCT:NC " +
             p.NC + " LOC:NIT = " + nit + " QFCT:INDMODULO = " + p.INDMODULO;
    });
    bool fresh = rt::trim(p.NIT) != rt::trim(nit);
    ipf.clear();
    ipf.COMPANIA = src.company;
    ipf.IMPUTACION = p.IMPUTACION;
    ipf.MODULO = "Contabilidad";
    // A payable whose imputation has no IPF record is passed over without an error. nit and
    // imputation keep their values, so a following payable of the earlier pair still joins the
    // open invoice.
    if (!ipf.get(ipf.IPFLLAVE)) continue;
    fresh = fresh || rt::trim(p.IMPUTACION) != rt::trim(imputation);
    // fct lives outside the loop and holds the open invoice from one round to the next. The pair
    // is remembered only once its invoice exists.
    if (fresh) {
      if (!make_invoice(ctx, src, p, ipf, fct)) return false;
      nit = p.NIT;
      imputation = p.IMPUTACION;
    }
    if (!add_instalment(ctx, src, p, ipf, fct)) return false;
  }
  return true;
}

}  // namespace posting
