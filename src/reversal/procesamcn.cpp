// PROCESAMCN of the reversal: the counter-voucher of the settlement's counter-entries.
//
// The counter-entries' texts become voucher lines (every text a line: the reversal has no
// account relations and makes no payables), checked as the posting checks its own, and then
// go the way the posting's voucher went: a natively posted settlement gets its native
// counter-voucher; an integrated reversal hands the counter-entries to the stored procedure
// and stands only when the procedure made its voucher.
#include "platform/rt/text.h"
#include "reversal/counter_entries.h"
#include "settlement/native_voucher.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace reversal {
namespace {

std::string number(double v) {
  return rt::to_text(v);
}

// The accounts of the counter-voucher are always those of the user's company.
posting::AccountBook account_book(const Run& r) {
  return {rt::upper(rt::trim(GLO.CIAUSR.text())), rt::trim(r.book)};
}

// PasarMCH of the reversal: every text a voucher line.
bool pasarmch(Run& r, settlement::StepContext& ctx, posting::AccountLookups& accounts,
              CounterEntries& c, posting::VoucherLines& lines) {
  r.traced([&] { return std::string(48, ' '); });
  r.traced("----------------PasarMCH---------------------");
  r.traced([&] { return " RECORDS(MCPTXT) " + std::to_string(c.MCPTXT.size()); });
  const posting::AccountBook where = account_book(r);
  for (const auto& [text_key, text] : c.MCPTXT) {
    posting::McptxtKey key = text_key;
    key.TIPO = posting::side_of(key.TIPO);
    if (!posting::add_voucher_line(ctx, accounts, lines, key, text, where)) return false;
  }
  c.MCPTXT.clear();
  return true;
}

posting::VoucherSource voucher_source(Run& r) {
  posting::VoucherSource s;
  s.company = rt::trim(GLO.CIAUSR.text());
  s.tabla = r.doc.TABLA;
  s.cnstabla = r.doc.CNSTABLA;
  s.detalle = r.doc.DETALLEMCP;
  s.cpc_ano = r.CPCANO;
  s.cpc_mes = r.CPCMES;
  s.payroll_type = CPR.TIPO_NOM.text();
  s.payroll_class = CPR.CLASE_NOM.text();
  s.ano = r.ANO;
  s.mes = r.MES;
  // The reversal's summary names the settlement's payroll period.
  s.periodo = r.glo().PRD.text();
  s.chq_por_fecha = rt::upper(rt::trim(r.settings.CHQPorFecha)) == "S";
  s.usuario = GLO.USUARIO.text();
  s.tp_nativa = rt::trim(r.settings.TpNativa);
  s.indice_dts = rt::cut(rt::trim(r.settings.ChqIndiceDts), 20);
  s.employee = LQE.EMPLEADO.text();
  s.ccosto = LQE.CCOSTO.text();
  s.payroll = LQE.TIPO_NOM.text() + LQE.CLASE_NOM.text();
  s.grupo = GLO.GRUPO.text();
  s.retirement_ymd = static_cast<int32_t>(rt::to_number(r.retirement_ymd));
  return s;
}

// The native counter-voucher (the posting's native voucher on the reversal's lines).
bool native(Run& r, settlement::StepContext& ctx, posting::VoucherLines& lines) {
  posting::VoucherPolicy counter;
  counter.period_key = false;
  counter.lines_logged = false;
  std::vector<posting::VoucherMade> made;
  return posting::native_voucher(ctx, lines, {}, voucher_source(r), counter, made);
}

}  // namespace

bool procesamcn(Run& r, CounterEntries& c, posting::AccountLookups& accounts) {
  const Settings& s = r.settings;
  r.traced([&] { return std::string(44, ' '); });
  r.traced([&] {
    return " **PROCESAMCN Kllg:NativaMCH " + number(s.NativaMCH) + " Lqe:DevIntegrada " +
           s.DevIntegrada;
  });
  if (c.voucher == CounterVoucher::None) return true;
  // Nothing was posted to accounting: there is nothing to cancel.
  if (c.entries == 0) {
    r.traced(" PROCESAMCN SIN CONTRAPARTIDAS ");
    return true;
  }
  r.traced([&] { return std::string(44, ' '); });
  r.traced([&] { return " PROCESAMCN CONTABILIZA " + s.CONTABILIZA; });
  settlement::StepContext& ctx = r;
  posting::VoucherLines lines;
  if (!pasarmch(r, ctx, accounts, c, lines)) return false;
  std::string failed;
  if (!posting::validarqmch(ctx, accounts, lines, account_book(r), failed))
    return r.refuse(
        " Exportacion No Generada " + failed,
        " PARA LA LIQUIDACION DEL EMPLEADO " + Run::employee() + " EXPORTACION NO GENERADA ",
        "REVISE");
  r.traced([&] {
    return " VERNATIVA Kllg:NativaMCH " + number(s.NativaMCH) + " Lqe:DevIntegrada " +
           s.DevIntegrada + " CCNIF:StoreMCP " + s.StoreMCP;
  });
  if (c.voucher == CounterVoucher::Native) return native(r, ctx, lines);
  return llama_store(r);
}

}  // namespace reversal
