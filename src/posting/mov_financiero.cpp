// MOV_FINANCIERO: the financial document that pays the settlement's net, and what the
// header says of it (financial_steps.h).
#include "platform/rt/text.h"
#include "posting/financial.h"
#include "posting/run_steps.h"
#include "posting/voucher_context.h"
#include "shared/codes.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace posting {
namespace {

std::string text(const std::string& key, std::string_view description, std::string_view def,
                 size_t width) {
  return rt::cut(LEERVSV(key, 0, description, "Alfanumerica", def), width);
}

// The header's financial fields; nothing of a document made for another settlement.
bool write_header(Run& r, const Movement& m, bool bank) {
  LQE.COMPANIA = GLO.CIAUSR.text();
  LQE.DESTINOFINANCIERO = bank ? shared::kDestinoMovimientoBancario : shared::kDestinoFactura;
  if (m.made) {
    LQE.CNSFINANCIERO = m.key;
    if (!bank) LQE.DOCUMENTO = rt::trim(m.invoice);
    LQE.ANO = m.ano;
    LQE.MES = m.mes;
  } else {
    LQE.CNSFINANCIERO = bank ? shared::kSinMovimientoBancario : shared::kSinFactura;
    if (!bank) LQE.DOCUMENTO = "";
    LQE.ANO = "";
    LQE.MES = "";
  }
  if (!LQE.put()) return r.failed_call(LQE, "LQE " + LQE.CNS.text());
  r.traced(" FIN MOV_FINANCIERO LQE:FECHACTABLE " + log_date(LQE.FECHACTABLE));
  return true;
}

}  // namespace

bool mov_financiero(Run& r) {
  const Settings& s = r.settings;
  const std::string tp = rt::upper(rt::trim(s.TpNativa));
  r.traced(" NETO$ PARA MOV_FINANCIERO " + number_text(r.net) + " Kllg:NativaMCH " +
           number_text(s.NativaMCH) + " LQE:CONTNIIF " + s.CONTNIIF + " LQE:FECHACTABLE " +
           log_date(LQE.FECHACTABLE) + " Daca:TpNativa " + s.TpNativa);
  if (s.NativaMCH == 0 || rt::trim(s.CONTNIIF) == "S" || rt::trim(s.CREARCHQT) == "S" || tp == "B")
    return true;

  Movement m;
  m.net = r.net;
  m.imputation =
      rt::trim(rt::cut(LEERVSV("Daca:Imputacion", 1, "Imputacion", "Alfanumerica", ""), 30));
  if (m.imputation.empty()) {
    r.refuse(" Daca:Imputacion No definida en Variables de Usuario",
             " Daca:Imputacion " + m.imputation + " NO DEFINIDA ", "REVISE");
    return false;
  }
  db::Table<IPFRecord> ipf;
  ipf.clear();
  ipf.COMPANIA = GLO.CIAUSR.text();
  ipf.IMPUTACION = m.imputation;
  ipf.MODULO = "Contabilidad";
  if (!ipf.get(ipf.IPFLLAVE)) {
    r.refuse(" Para la compañia " + GLO.CIAUSR.text() + " La imputacion " + m.imputation +
                 " No definida en la Tabla IPF , Revise",
             " LA IMPUTACION " + m.imputation + " PARA LA COMPAÑIA " + GLO.CIAUSR.text() +
                 " NO DEFINIDA",
             "REVISE");
    return false;
  }
  m.db_cr = ipf.DB_CR.text();
  m.clase = ipf.CLASE.text();
  m.ind_aplica = ipf.IND_APLICA.text();
  // The header's organisational columns in the indices' order; Tercero stays blank.
  m.index = {LQE.UBICACION.text(), "",
             LQE.CCOSTO.text(),    LQE.AREA.text(),
             LQE.DPTO.text(),      LQE.GRUPO.text(),
             LQE.SUBGRUPO.text(),  LQE.PRODUCTO.text(),
             LQE.SECCION.text(),   LQE.SUCURSAL.text(),
             LQE.PROYECTO.text(),  LQE.NIVEL.text()};
  m.division = LQE.DIVISION.text();
  m.subdivision = LQE.SUBDIVISION.text();
  m.payroll = LQE.TIPO_NOM.text() + LQE.CLASE_NOM.text();
  r.traced("IR A VERREF ");
  RunVoucherContext ctx(r);
  if (!index_rule(ctx, s.TpNativa, GLO.CIAUSR.text(), m.imputation, m.index)) return false;
  r.traced("loc:tpNativa " + s.TpNativa);

  const bool bank = tp == "G" || tp == "X";
  bool paid_by_bank = true;
  if (!bank) {
    if (!crea_fct(r, m)) return false;
  } else {
    const std::string fp = rt::trim(LQE.FORMAPAGO.text());
    const std::string form =
        rt::trim(text("Daca:FormaPago" + fp, "Forma de de Pago para Bancos - MBC", "", 16));
    const std::string pagos = text("Daca:Pagos" + fp, "No genera pagos para Bancos - MBC", "S", 20);
    paid_by_bank = rt::trim(pagos) == "S";
    if (paid_by_bank) {
      if (form.empty()) {
        const std::string t =
            " Daca:FormaPago" + fp + " No definida en Variables de Usuario Proceso No generado";
        r.refuse(t, t, "REVISE");
        return false;
      }
      if (!crear_mbc(r, m, form)) return false;
    }
  }
  if (!bank || paid_by_bank) {
    r.traced(" CREMVOFIN# " + std::to_string(m.lines) + " LQE:FECHACTABLE " +
             log_date(LQE.FECHACTABLE));
    if (m.lines == 0) {
      r.refuse(" MOVIMIENTO FINANCIERO  NO GENERADO POR NATIVA " + rt::trim(s.TpNativa),
               " PARA LA LIQUIDACION DEL EMPLEADO " + rt::trim(LQE.EMPLEADO.text()) +
                   " MOVIMIENTO FINANCIERO  NO GENERADO POR NATIVA " + rt::trim(s.TpNativa),
               "REVISE");
      return false;
    }
  }
  return write_header(r, m, bank);
}

}  // namespace posting
