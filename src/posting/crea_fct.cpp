// crea_FCT: the payables invoice of the settlement's net, with its one instalment.
#include <cmath>

#include <fmt/format.h>

#include "platform/rt/text.h"
#include "platform/run/clock_key.h"
#include "posting/financial.h"
#include "posting/run_steps.h"
#include "settlement/native_voucher.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/numbering.h"
#include "suite/tables.h"

namespace posting {
namespace {

std::string para(std::string_view rest) {
  return " PARA LA LIQUIDACION DEL EMPLEADO " + rt::trim(LQE.EMPLEADO.text()) + std::string(rest);
}

}  // namespace

// The order matters here: the number is taken and the counterpart found before the header FCT is
// added, and the instalment FCTI comes last because it carries the key that the add gives the
// header. A refused zero net also returns true, so the caller must read m.made to know whether an
// invoice exists.
bool crea_fct(Run& r, Movement& m, const FinancialLookups::Invoice& inv) {
  const Settings& s = r.settings;
  const std::string net = number_text(m.net);
  r.traced([&] {
    return "crea_FCT NETO$ " + net + " LQE:FECHACTABLE " + log_date(LQE.FECHACTABLE) +
           " LQE:CONTNIIF " + s.CONTNIIF;
  });
  // With CONTNIIF "F" or ContNeg "S" both sign checks are skipped, and a negative or zero net goes
  // on to become an invoice with that amount.
  if (rt::trim(s.CONTNIIF) != "F" && rt::upper(rt::trim(s.ContNeg)) != "S") {
    if (net_sign(m.net) < 0) {
      r.refuse(" FCT No Generado por Negativo " + net, para(" FACTURA NETO NEGATIVO " + net),
               "REVISE");
      return false;
    }
    // Zero to the cent: 0.004 gives 0 cents and stops here, while 0.01 passes. The settlement goes
    // on without an invoice, with m.lines at 1 and m.made untouched.
    if (net_sign(m.net) == 0) {
      r.refuse(" FCT No Generado por Neto cero " + net, para(" FACTURA NETO CERO " + net),
               "REVISE");
      m.lines = 1;
      return true;
    }
  }
  const std::string &tipo = inv.tipo, &transaccion = inv.transaccion, &subtipo = inv.subtipo;
  r.traced([&] {
    return "LOC:ftctipo " + tipo + " LOC:transaccion " + transaccion + " LOC:subtipo " + subtipo;
  });
  r.traced([&] { return "glo:ciausr " + GLO.CIAUSR.text() + " LOC:IMPUTACION " + m.imputation; });

  const std::string company = GLO.CIAUSR.text();
  const rt::Date fecha = LQE.FECHACTABLE;
  // Rounded to whole units, halves away from zero: 1234.50 becomes 1235. Header and instalment
  // both take this one value, so their totals agree.
  const double amount = std::round(m.net);
  const std::string ano = std::to_string(rt::year(fecha));
  const std::string mes = fmt::format("{:02}", rt::month(fecha));
  FCT.clear();
  FCT.COMPANIA = company;
  FCT.CLASE = "P";
  // Must be set before the call below, which takes its prefix from this global. An empty number
  // ends the step before any row is added.
  GLO.PREFIJOCNS = "FCTP";
  FCT.N_FACTURA = rt::cut(OGENGCSS(rt::trim(GLO.PREFIJOCNS.text()), "1", ""), 16);
  if (FCT.N_FACTURA.empty()) {
    r.line(para(" SIN CONSECUTIVO DE FACTURA FCTP"));
    return false;
  }
  r.traced([&] { return " FCT:N_FACTURA " + FCT.N_FACTURA.text(); });
  FCT.IDTERCERO = LQE.EMPLEADO.text();
  FCT.F_FACTURA = fecha;
  FCT.DIAS_CREDITO = inv.dias_credito;
  FCT.DIAS_CUOTA = inv.dias_cuota;
  // With 30 credit days an invoice of 1 March falls due on 31 March; with 0 days it falls due on
  // its own date.
  FCT.F_VENCE = fecha + inv.dias_credito;
  FCT.VR_FACTURA = amount;
  FCT.VR_TOTAL = amount;
  FCT.TRANSACCION = transaccion;
  FCT.TIPO = tipo;
  FCT.SUBTIPO = subtipo;
  FCT.MARCA2 = "1";
  FCT.ANO_F = ano;
  FCT.MES_F = mes;
  FCT.DIA_F = fmt::format("{:02}", rt::day(fecha));
  FCT.MARCA1 = "C";
  FCT.MARCA3 = "C";
  FCT.ANO = ano;
  FCT.MES = mes;
  // Taken from the CPC buffer as it stands, not from the invoice date that gives ANO and MES.
  FCT.PERIODO_CTBLE = rt::trim(CPC.ANO.text()) + rt::trim(CPC.MES.text());
  FCT.USUARIO = GLO.USUARIO.text();
  FCT.GRUPO = GLO.GRUPO.text();
  FCT.CODIGO = "001";
  FCT.ORIGEN = "LQE";
  FCT.TABLA = "LQE";
  FCT.CNSTABLA = LQE.CNS.text();
  // The last entry counts; the empty case is tested first because back() needs at least one.
  FCT.TIPOTER = r.QFCT.empty() ? std::string() : rt::trim(r.QFCT.back().TIPOTER);
  FCT.IDAFILIADO = rt::trim(r.doc.AFILIADO);
  FCT.EMPLEADO = rt::trim(LQE.EMPLEADO.text());
  FCT.NOMINA = LQE.TIPO_NOM.text() + LQE.CLASE_NOM.text();
  std::string counterpart;
  settlement::StepContext& ctx = r;
  VoucherSource src;
  src.tp_nativa = s.TpNativa;
  src.indice_dts = rt::cut(rt::trim(s.ChqIndiceDts), 20);
  src.ccosto = LQE.CCOSTO.text();
  if (!structure_counterpart(ctx, src, counterpart)) return false;
  FCT.TERCERO_ESTR = counterpart;
  // The key is built from the stamp inside the callback, so it is read back into m.key only after
  // the add has succeeded.
  if (!run::add_with_clock_key(FCT, [&](const run::Stamp& st) { FCT.CNSFCT = financial_key(st); }))
    return r.failed_call(FCT, "FCT " + FCT.CNSFCT.text());
  m.key = FCT.CNSFCT.text();
  m.invoice = FCT.N_FACTURA.text();
  m.ano = ano;
  m.mes = mes;
  r.traced([&] { return "ADD FCT FCT:CNSFCT " + m.key; });

  FCTI.clear();
  FCTI.CNSFCT = m.key;
  FCTI.IDTERCERO = LQE.EMPLEADO.text();
  FCTI.N_CUOTA = 1;
  FCTI.DIAS = inv.dias_cuota;
  // The instalment falls due with the header, so its date comes from the credit days, although
  // DIAS holds the instalment days.
  FCTI.F_VENCE = FCT.F_VENCE.value();
  FCTI.IMPUTACION = m.imputation;
  FCTI.DB_CR = m.db_cr;
  FCTI.CLASE = m.clase;
  FCTI.VR_TOTAL = amount;
  FCTI.MARCA1 = "1";
  const IndexValues& v = m.index;  // in kIndexNames order
  // The fields are filled by position, so a change in the order of kIndexNames would move values
  // into the wrong fields. Position 1 is not used here.
  FCTI.UBICACION = v[0];
  FCTI.CCOSTO = v[2];
  FCTI.AREA = v[3];
  FCTI.DPTO = v[4];
  FCTI.GRUPO = v[5];
  FCTI.SUBGRUPO = v[6];
  FCTI.PRODUCTO = v[7];
  FCTI.SECCION = v[8];
  FCTI.SUCURSAL = v[9];
  FCTI.PROYECTO = v[10];
  FCTI.NIVEL = v[11];
  FCTI.MARCA2 = "1";
  FCTI.CXP_CXC = rt::upper(rt::trim(m.ind_aplica)) == "2" ? "1" : "";
  FCTI.MCPCNS = m.key;
  FCTI.PERIODO = ano + mes;
  FCTI.N_FACTURA = FCT.N_FACTURA.text();
  if (!FCTI.add()) return r.failed_call(FCTI, "FCTI " + m.key);
  r.traced([&] {
    return "ADD FCTI FCTI:CNSFCT " + m.key + " FCTI:IDTERCERO " + FCTI.IDTERCERO.text() +
           " FCTI:N_CUOTA 1 IPF:IND_APLICA " + m.ind_aplica + " FCTI:CXP_CXC " +
           FCTI.CXP_CXC.text() + " FCTI:MCPCNS " + FCTI.MCPCNS.text();
  });
  // Set only once both rows are in, so a failure on the instalment never reports a made document.
  m.made = true;
  ++m.lines;
  return true;
}

}  // namespace posting
