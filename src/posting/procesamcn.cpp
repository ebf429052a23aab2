// PROCESAMCN: the settlement's voucher, prepared, balanced and checked, then made natively or
// handed to the stored-procedure posting.
#include "platform/rt/text.h"
#include "posting/run_steps.h"
#include "posting/voucher_preparation.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace posting {

// Company and division are compared trimmed and in upper case. With GLO:TRCINDICECIA " division "
// and the settlement's division "n2" the accounts are looked up under "N2"; with a blank division
// the user's company stays.
AccountBook account_book(const Run& r) {
  std::string company = rt::upper(rt::trim(GLO.CIAUSR.text()));
  const std::string division = rt::upper(rt::trim(r.doc.DIVISION));
  if (rt::upper(rt::trim(GLO.TRCINDICECIA.text())) == "DIVISION" && !division.empty())
    company = division;
  return {company, r.book};
}

// Reads GLO, CPC, CPR and LQE as they stand at the call, so these buffers must still hold this
// settlement and its period. payroll_type and payroll_class come from CPR, while payroll comes
// from LQE.
VoucherSource voucher_source(const Run& r) {
  VoucherSource s;
  s.company = rt::trim(GLO.CIAUSR.text());
  s.tabla = r.doc.TABLA;
  s.cnstabla = r.doc.CNSTABLA;
  s.detalle = r.doc.DETALLEMCP;
  s.cpc_ano = CPC.ANO.text();
  s.cpc_mes = CPC.MES.text();
  s.payroll_type = CPR.TIPO_NOM.text();
  s.payroll_class = CPR.CLASE_NOM.text();
  s.ano = r.doc.ANO;
  s.mes = r.doc.MES;
  s.periodo = GLO.PERIODO.text();
  s.chq_por_fecha = rt::upper(rt::trim(r.settings.CHQPorFecha)) == "S";
  s.usuario = GLO.USUARIO.text();
  s.tp_nativa = rt::trim(r.settings.TpNativa);
  s.indice_dts = rt::cut(rt::trim(r.settings.ChqIndiceDts), 20);
  s.afiliado = r.doc.AFILIADO;
  s.employee = LQE.EMPLEADO.text();
  s.ccosto = LQE.CCOSTO.text();
  s.payroll = LQE.TIPO_NOM.text() + LQE.CLASE_NOM.text();
  s.grupo = GLO.GRUPO.text();
  s.retirement_ymd = r.retirement_digits;
  return s;
}

bool procesamcn(Run& r, AccountLookups& accounts) {
  r.traced([&] { return std::string(44, ' '); });
  r.traced([&] {
    return " PROCESAMCN CONTABILIZA " + r.settings.CONTABILIZA + " LQE:FECHACTABLE " +
           log_date(LQE.FECHACTABLE) + " Kllg:NativaMCH " + number_text(r.settings.NativaMCH);
  });
  // With the setting at zero the step succeeds without a voucher: nothing is prepared and the
  // texts of the run stay as they are.
  if (r.settings.NativaMCH == 0) return true;
  settlement::StepContext& ctx = r;
  Preparation p;
  if (!pasarmch(r, ctx, accounts, p)) return false;
  const std::string employee = rt::trim(LQE.EMPLEADO.text());
  // Both sums are whole cents, so the test is exact: 100001 against 100000, one cent apart,
  // refuses the voucher.
  if (p.debit != p.credit) {
    const std::string t = " Exportacion con diferencia entre debitos y Cretidos, Debitos " +
                          cents_text(p.debit) + " Creditos " + cents_text(p.credit);
    r.refuse(t, t + " EXPORTACION NO GENERADA ", "REVISE");
    return false;
  }
  const AccountBook where = account_book(r);
  std::string failed;
  if (!validarqmch(ctx, accounts, p.lines, where, failed)) {
    r.refuse(" Exportacion No Generada " + failed,
             " PARA LA LIQUIDACION DEL EMPLEADO " + employee + " EXPORTACION NO GENERADA ",
             "REVISE");
    return false;
  }
  const std::string niif = rt::upper(rt::trim(r.settings.CONTNIIF));
  r.traced([&] {
    return " ANTES DE CREAR MCP EMPLEADO " + employee + " LQE:CONTNIIF " + r.settings.CONTNIIF +
           " LQE:FECHACTABLE " + log_date(LQE.FECHACTABLE);
  });
  // The stored procedure is given only the run, not p.lines; the lines made here have served the
  // balance and account checks by then.
  if (niif == "S" || niif == "F") return r.steps().stored_procedure(r);
  std::vector<VoucherMade> made;
  if (!native_voucher(ctx, p.lines, r.QFCT, voucher_source(r), {}, made)) return false;
  // Each voucher is appended, but document and key keep just the last one: after 101 and 102
  // voucher_document is 102. If none was made, both keep their earlier values.
  for (const VoucherMade& v : made) {
    r.vouchers.push_back(v);
    r.voucher_document = v.number;
    r.voucher_key = v.key;
  }
  return true;
}

}  // namespace posting
