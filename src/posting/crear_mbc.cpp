// CREAR_MBC: the bank movement of the settlement's net from the company's account of the
// bank payment form, with its debit and credit lines.
#include <cmath>

#include <fmt/format.h>

#include "platform/rt/text.h"
#include "platform/run/clock_key.h"
#include "posting/financial.h"
#include "posting/run_steps.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace posting {
namespace {

std::string para(std::string_view rest) {
  return " PARA LA LIQUIDACION DEL EMPLEADO " + rt::trim(LQE.EMPLEADO.text()) + std::string(rest);
}

// One line of the movement in MBC, the next item after the highest (the movement is new).
bool add_line(Run& r, const Movement& m, int item, const std::string& imputation,
              const char* dbcr) {
  // The line copies its amount, employee and most indices from the MBC buffer, so the header must
  // have been filled and added, with its key, before this is called.
  MBCD.clear();
  MBCD.CNSMBC = MBC.CNSMBC.text();
  // Padded to four digits: item 1 is stored as "0001".
  MBCD.ITEM = fmt::format("{:04}", item);
  MBCD.IMPUTACION = imputation;
  MBCD.VALOR = MBC.VALOR.value();
  MBCD.DBCR = dbcr;
  MBCD.EMPLEADO = MBC.EMPLEADO.text();
  MBCD.UBICACION = MBC.UBICACION.text();
  MBCD.AREA = MBC.AREA.text();
  MBCD.DPTO = MBC.DPTO.text();
  MBCD.SECCION = MBC.SECCION.text();
  MBCD.CCOSTO = MBC.CCOSTO.text();
  MBCD.PRODUCTO = MBC.PRODUCTO.text();
  MBCD.GRUPO = MBC.GRUPO.text();
  MBCD.SUBGRUPO = MBC.SUBGRUPO.text();
  MBCD.PROYECTO = MBC.PROYECTO.text();
  MBCD.NIVEL = m.index[11];
  MBCD.MARCA1 = "1";
  // Compared as a string_view because == on two char pointers would compare addresses, not text.
  MBCD.MARCA2 = std::string_view(dbcr) == "DB" ? "1" : "";
  const rt::Date liq = LQE.F_LIQ;
  MBCD.DESCRIPCION = "Liquidacion defintiva " +
                     fmt::format("{:02}.{:02}.{:04}", rt::day(liq), rt::month(liq), rt::year(liq));
  MBCD.MARCA3 = "N";
  if (!MBCD.add()) {
    // The driver's own message is preferred; the record's error is used when the driver left none.
    r.line("ERROR AL CREAR MIVIMIENTO BANCARIO (MBCD) " +
           rt::trim(MBCD.driver_error().empty() ? MBCD.error() : MBCD.driver_error()));
    return false;
  }
  return true;
}

}  // namespace

// Everything that can be refused is checked before the first write. Then the header is added, a
// debit line to the imputation and a credit line to the bank's ledger account. m takes the key,
// year and month only after both lines are in, so on false m.made and m.key stay as they were,
// though m.lines may already count the debit.
bool crear_mbc(Run& r, Movement& m, const FinancialLookups::BankForm& b) {
  const std::string& form = b.form;
  const std::string net = number_text(m.net);
  const std::string company = GLO.CIAUSR.text();
  r.traced([&] {
    return " CREAR_MBC NETO$ " + net + " FORMA PAGO " + form + " LQE:FECHACTABLE " +
           log_date(LQE.FECHACTABLE);
  });
  // Unlike in crea_fct, no setting lifts the checks on a negative or zero net.
  if (net_sign(m.net) < 0) {
    r.refuse(" CREAR MBC SIN NETO NEGATIVO ", para(" BANCOS CON NETO NEGATIVO " + net), "REVISE");
    return false;
  }
  // The reason is written but the result is true: the settlement goes on without a bank movement,
  // and m.made stays as it was.
  if (net_sign(m.net) == 0) {
    r.refuse(" CREAR MBC SIN NETO CERO ", para(" BANCOS CON NETO CERO " + net), "REVISE");
    m.lines = 1;
    return true;
  }
  // Tested before b.bct, because the account is looked up only through a found FPF row: without
  // one both flags are false, and this message names the real cause. The flag is also false when
  // the form is blank or its payments switch is not "S".
  if (!b.fpf) {
    r.refuse(" Para la compañia " + company + " La Forma de Pago " + form +
                 " No definida en la Tabla FPF , Revise",
             "PARA LA LIQUIDACION DEL EMPLEADO " + rt::trim(LQE.EMPLEADO.text()) +
                 " LA FOMAR DE PAGO " + form + " NO DEFINIDA",
             "REVISE");
    return false;
  }
  const std::string &bank = b.bank, &branch = b.branch, &account = b.account;
  if (!b.bct) {
    r.refuse(
        " Para la compañia " + company + " Banco " + bank + " Sucursal " + branch + " Cuenta " +
            account + " No definida en la Tabla BCT o FPF , Revise",
        para(" BANCO SUCURSAL CUENTA " + bank + " - " + branch + " - " + account + " NO DEFINIDA"),
        "REVISE");
    return false;
  }
  // A credit line without the bank's ledger account would leave the movement unbalanced.
  const std::string& ledger = b.ledger;
  if (ledger.empty()) {
    r.line(" Para la compañia " + company + " La cuenta Contable BCT:COD_CONTABLE " +
           " No existe , esta mal definida en la Tabla BCT , Revise " + " FPF:BANCO_C " + bank +
           " FFD:SUCURSAL_C " + branch + " FPF:CTA_BCO_C " + account);
    return false;
  }

  const rt::Date fecha = LQE.FECHACTABLE;
  // Both lines copy this rounded value through MBC.VALOR, so debit and credit are equal: a net of
  // 1500.40 gives 1500 on each side.
  const double amount = std::round(m.net);
  const IndexValues& v = m.index;
  MBC.clear();
  MBC.COMPANIA = company;
  MBC.ANO = std::to_string(rt::year(fecha));
  MBC.MES = fmt::format("{:02}", rt::month(fecha));
  MBC.DIA = fmt::format("{:02}", rt::day(fecha));
  MBC.FECHA = fecha;
  MBC.BANCO_C = bank;
  MBC.SUCURSAL_C = branch;
  MBC.CTA_BCO_C = account;
  // The fields ending in _C hold the company's account from the payment form; these three hold the
  // employee's account from the EMP buffer.
  MBC.BANCO = EMP.BANCO.text();
  MBC.SUCURSAL = EMP.SUCURSAL.text();
  MBC.CTA_BCO = EMP.CTA_BCO.text();
  const rt::Date ret = LQE.F_RETIRO;
  // Day and month are not padded here, so 5 March 2024 reads "5/3/2024", while MES and DIA above
  // are stored as "03" and "05".
  MBC.DESCRIPCION = "Liquidacion de Prestaciones sociales - " +
                    fmt::format("{}/{}/{}", rt::day(ret), rt::month(ret), rt::year(ret));
  MBC.EMPLEADO = LQE.EMPLEADO.text();
  MBC.TIPO = "CR";
  MBC.DSC_FORMAPAGO = b.description;
  MBC.VALOR = amount;
  MBC.VALOR2 = amount;
  MBC.MONEDA = VBC.MONEDAP.text();
  MBC.ORIGEN = "LQE";
  MBC.REFERENCIA = " ";
  MBC.USUARIO = GLO.USUARIO.text();
  MBC.GRUPO_USR = GLO.GRUPO.text();
  MBC.FORMAPAGO = form;
  MBC.MARCA1 = "1";
  MBC.MARCA2 = "0";
  MBC.MARCA3 = "0";
  MBC.MARCA4 = "N";
  MBC.NOMBRE = rt::trim(rt::trim(EMP.NOMBRE.text()) + " " + rt::trim(EMP.APELLIDO.text()));
  // Filled by position in kIndexNames order. Position 9, the SUCURSAL of an invoice instalment, is
  // left out: MBC.SUCURSAL already holds the employee's bank branch and would be overwritten.
  MBC.UBICACION = v[0];
  MBC.CCOSTO = v[2];
  MBC.AREA = v[3];
  MBC.DPTO = v[4];
  MBC.GRUPO = v[5];
  MBC.SUBGRUPO = v[6];
  MBC.PRODUCTO = v[7];
  MBC.SECCION = v[8];
  MBC.PROYECTO = v[10];
  MBC.NIVEL = v[11];
  MBC.DIVISION = m.division;
  MBC.SUBDIVISION = m.subdivision;
  MBC.NOMINA = m.payroll;
  MBC.DETALLE = rt::cut(rt::trim(r.doc.DETALLEMCP), 20);
  // The callback sets the key from the stamp. The lines below copy CNSMBC from the buffer, so they
  // can only follow this add.
  if (!run::add_with_clock_key(MBC, [&](const run::Stamp& st) { MBC.CNSMBC = financial_key(st); }))
    return r.failed_call(MBC, "MBC " + MBC.CNSMBC.text());
  r.traced([&] { return "ADD FCT MBC:CNSMBC " + MBC.CNSMBC.text(); });
  // Each line is counted as soon as it is added, so a complete movement raises m.lines by 2.
  if (!add_line(r, m, 1, m.imputation, "DB")) return false;
  ++m.lines;
  r.traced([&] { return " Grabando para BCT:COD_CONTABLE " + ledger; });
  if (!add_line(r, m, 2, ledger, "CR")) return false;
  ++m.lines;
  m.made = true;
  m.key = MBC.CNSMBC.text();
  m.ano = MBC.ANO.text();
  m.mes = MBC.MES.text();
  return true;
}

}  // namespace posting
