// MOV_FINANCIERO: the financial document that pays the settlement's net, and what the
// header says of it (financial.h).
#include <fmt/format.h>

#include "platform/rt/text.h"
#include "posting/financial.h"
#include "posting/run_steps.h"
#include "settlement/analysis_indices.h"
#include "shared/codes.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace posting {

// Company "01", site "02" and 5 March 2024 give "01#02###2024#03#05#" followed by the clock text.
// Month and day are padded to two digits; the three marks after the site are fixed.
std::string financial_key(const run::Stamp& st) {
  return rt::trim(GLO.CIAUSR.text()) + "#" + rt::trim(GLO.IDSEDE.text()) + "#" + "##" +
         std::to_string(rt::year(st.day)) +
         fmt::format("#{:02}#{:02}#", rt::month(st.day), rt::day(st.day)) + st.clock();
}

// Reads back what write_header left in LQE. The two placeholder texts for "no document" become a
// blank key, so callers need only test for empty.
FinancialDocument financial_document() {
  FinancialDocument d;
  d.kind = rt::trim(LQE.DESTINOFINANCIERO.text());
  d.key = rt::trim(LQE.CNSFINANCIERO.text());
  if (d.key == shared::kSinFactura || d.key == shared::kSinMovimientoBancario) d.key.clear();
  return d;
}

namespace {

// The header's financial fields; nothing of a document made for another settlement.
bool write_header(Run& r, const Movement& m, bool bank) {
  LQE.COMPANIA = GLO.CIAUSR.text();
  LQE.DESTINOFINANCIERO = bank ? shared::kDestinoMovimientoBancario : shared::kDestinoFactura;
  // A document that was made lends the header its key, year and month. Otherwise the placeholder
  // of its kind goes in and year and month are blanked, so values from an earlier attempt cannot
  // remain. DOCUMENTO is touched only for an invoice; a bank movement leaves it as it was.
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
  r.traced([&] { return " FIN MOV_FINANCIERO LQE:FECHACTABLE " + log_date(LQE.FECHACTABLE); });
  return true;
}

}  // namespace

bool mov_financiero(Run& r, FinancialLookups& look) {
  const Settings& s = r.settings;
  const std::string tp = rt::upper(rt::trim(s.TpNativa));
  r.traced([&] {
    return " NETO$ PARA MOV_FINANCIERO " + number_text(r.net) + " Kllg:NativaMCH " +
           number_text(s.NativaMCH) + " LQE:CONTNIIF " + s.CONTNIIF + " LQE:FECHACTABLE " +
           log_date(LQE.FECHACTABLE) + " Daca:TpNativa " + s.TpNativa;
  });
  // Any one of these conditions means no document is due. It is a success, and it leaves before
  // the header is touched, so LQE keeps its financial fields. Only TpNativa is compared without
  // regard to case.
  if (s.NativaMCH == 0 || rt::trim(s.CONTNIIF) == "S" || rt::trim(s.CREARCHQT) == "S" || tp == "B")
    return true;

  Movement m;
  m.net = r.net;
  // Held by reference because indices_of receives this same object further down, and prune then
  // reads its indices.
  FinancialLookups::Imputation& imp = look.imputation_of();
  m.imputation = imp.code;
  // Tested before imp.found so that an undefined variable and a code absent from the company's
  // table get different messages.
  if (m.imputation.empty()) {
    r.refuse(" Daca:Imputacion No definida en Variables de Usuario",
             " Daca:Imputacion " + m.imputation + " NO DEFINIDA ", "REVISE");
    return false;
  }
  if (!imp.found) {
    r.refuse(" Para la compañia " + GLO.CIAUSR.text() + " La imputacion " + m.imputation +
                 " No definida en la Tabla IPF , Revise",
             " LA IMPUTACION " + m.imputation + " PARA LA COMPAÑIA " + GLO.CIAUSR.text() +
                 " NO DEFINIDA",
             "REVISE");
    return false;
  }
  m.db_cr = imp.db_cr;
  m.clase = imp.clase;
  m.ind_aplica = imp.ind_aplica;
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
  // G and X lead to a bank movement; the other values that get this far lead to an invoice.
  const bool bank = tp == "G" || tp == "X";
  if (!bank) {  // the index rule: a bank movement keeps every index
    if (!look.indices_of(r, imp)) return false;
    prune(m.index, imp.indices);
  }
  r.traced([&] { return "loc:tpNativa " + s.TpNativa; });

  // Stays true for an invoice; only the settlement's form of payment can turn it off.
  bool paid_by_bank = true;
  if (!bank) {
    if (!crea_fct(r, m, look.invoice_of())) return false;
  } else {
    const std::string fp = rt::trim(LQE.FORMAPAGO.text());
    const FinancialLookups::BankForm& b = look.bank_form_of(fp);
    // With a form of payment whose pagos is not "S", no movement is created and the line count is
    // not tested, but the header is still written below.
    paid_by_bank = rt::trim(b.pagos) == "S";
    if (paid_by_bank) {
      // The missing form matters only when the bank pays, so it is checked inside this branch and
      // before crear_mbc.
      if (b.form.empty()) {
        const std::string t =
            " Daca:FormaPago" + fp + " No definida en Variables de Usuario Proceso No generado";
        r.refuse(t, t, "REVISE");
        return false;
      }
      if (!crear_mbc(r, m, b)) return false;
    }
  }
  if (!bank || paid_by_bank) {
    r.traced([&] {
      return " CREMVOFIN# " + std::to_string(m.lines) + " LQE:FECHACTABLE " +
             log_date(LQE.FECHACTABLE);
    });
    // The creating call can succeed without producing a line. That is refused here, before
    // write_header can record a document for the settlement.
    if (m.lines == 0) {
      r.refuse(" MOVIMIENTO FINANCIERO  NO GENERADO POR NATIVA " + rt::trim(s.TpNativa),
               " PARA LA LIQUIDACION DEL EMPLEADO " + rt::trim(LQE.EMPLEADO.text()) +
                   " MOVIMIENTO FINANCIERO  NO GENERADO POR NATIVA " + rt::trim(s.TpNativa),
               "REVISE");
      return false;
    }
  }
  // Comes last so that the header is written only after the document's steps have succeeded.
  return write_header(r, m, bank);
}

}  // namespace posting
