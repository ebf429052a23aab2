// The posting run's settings: user variables read once, in this order, at the run's start.
#include "platform/rt/text.h"
#include "posting/run_steps.h"
#include "shared/module_globals.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace posting {
namespace {

std::string text(std::string_view key, std::string_view description, std::string_view def) {
  return LEERVSV(key, 0, description, "Alfanumerica", def);
}

bool first_is_s(std::string_view v) {
  return !v.empty() && rt::upper(rt::sub(v, 1, 1)) == "S";
}

}  // namespace

void read_settings(Run& r) {
  Settings& s = r.settings;
  s.NativaMCH = rt::to_number(LEERVSV("Kllg:NativaMCH", 0, "Nativa", "Numerica", ""));
  s.debug = rt::to_number(LEERVSV("DACA:DEBUG", 0, "Visualizar Daca", "Numerica", "0")) != 0;
  s.MnjAlias = rt::sub(text("liq:MnjAlias", "Manejo de Alias", ""), 1, 1);
  s.MonedaPais = text("Kllg:MonedaPais", "Codigo de la Moneda del Pais", "");
  s.Actces = text("DACA:Actces", "Actualizar el CES", "N");
  s.TpNativa =
      rt::trim(text("Daca:TpNativa", "Tipo de Nativa - G Genera Mbc - Otro - Genera FCT", ""));
  s.FNCFONDO = text("CES:FNCFONDO", "Fondo para pagos Parciales", "XX");
  s.ContaEspecielqd =
      text("Kllg:ContaEspecielqd", "Contabilizar en Defintivas Conceptos en Especie /S/B", "");
  s.UsarMultCbtelqd = text("Kllg:UsarMultCbtelqd", "Usar Multiples Comprobantes", "N");
  s.CbteCCULQE = text("Wnlg:CbteCCULQE", "Remplazar el comprobate Indicado por el del CCU", "N");
  s.FechaPRD = text("Kllg:FechaPRD", "Poner el dia de la fecha Hasta en Periodo_n", "N");
  s.BuscarPro = text("Kllg:BuscarPro", "Buscar Tercero en Pucr S/N", "N");
  s.RUTA =
      rt::cut(text("CCNOM:RUTA", "RUTA COMPROBANTE CONTABLE", ".\\DATOS\\COMPROBANTE.TXT"), 255);
  s.CHQPorFecha =
      rt::sub(text("Kllg:CHQPorFecha", "Contabilizar por Fecha de Aplicacion", "N"), 1, 1);
  s.Motor = text("Kllg:Motor", "Motor de Base de datos Utilizado", "MSSQL");
  s.CONTABILIZA = text("DACA:CONTABILIZA", "Contabiliza definitva", "N");
  s.CANC_MSP_AXE = text("DACA:CANC_MSP_AXE", "Cancela Prestamos y Auxilio", "N");
  s.SOLOCONT = text("DACA:SOLOCONT", "SOLO CONTABILIZA", "N");
  s.ChqIndiceDts =
      rt::trim(text("Kllg:ChqIndiceDts", "Indice para buscar el tercero del CHQ/CHQT ", "Ccosto"));
  s.VerifNvsMes = text("Lqe:VerifNvsMes", "Verificar Novedades Retiro del Mes", "N");
  s.Cmpbte = rt::cut(text("Cmpbte:Def", "Comprobante Definitivas", ""), 12);
  s.FormatFecha = GLO.FORMATFECHA.empty()
                      ? text("Sys:FormatFecha", "Formato Fecha Mssql=@D12 Oracle=@D10", "@D12")
                      : rt::trim(GLO.FORMATFECHA.text());
  s.Asociacion = text("CH033:Asociacion", "Asociacion Pago Personal", "");
  s.ConceptoASE = text("CH033:ConceptoASE", "Concepto Pago Personal", "");
  s.MnjAPV = text("Meft:MnjAPV", "Maneja APV al crear MEFT", "N");
  s.MnjAFC = text("Meft:MnjAFC", "Maneja AFC al crear MEFT", "N");
  s.BENEF_PPG = text("Meft:BENEF_PPG", "Maneja BENEF_PPG al crear MEFT", "N");
  s.BENEF_PAI = text("Meft:BENEF_PAI", "Maneja BENEF_PAI al crear MEFT", "N");
  s.LiquidaCont = text("Liq:LiquidaCont", "Liquida Contrato", "N");
  s.StoreMCP = text("CCNIF:StoreMCP", "Store Crear MCP", "PROC_CONTAB_MCN");
  s.LIBRO = text("CCNIF:LIBRO", "Libro Nomina", "LN");
  s.CONTNIIF = text("LQE:CONTNIIF", "Contabiliza LQE NIIF", "N");
  s.CREARCHQT = text("LQE:CREARCHQT", "Crear CHQT sin Financiero", "N");
  s.CntNormal = text("CntNormal:Def", "Activar Prametrizacion de Nomina Normal", "N");
  s.CntMLQNit = text("Wnlg:CntMLQNit", "Tomar Codigo del Servicio para SS", "");
  s.ContNeg = text("Lqe:ContNeg", "Contabiliza Negativos", "N");
  r.stop = false;
  s.AplicaRet = rt::cut(VARCPTGEN(VSY.CPTO_PARM.text(), "No", "No", "Lqe:AplicaRet"), 5);
  s.borraAcuRollback =
      first_is_s(text("lqe:borraAcuRollback", "borrar acu contabilizad lqe procedure return", "N"));
  s.borraMcnRollback =
      first_is_s(text("lqe:borraMcnRollback", "borrar mcn contabilizad lqe procedure return", "N"));
  r.voucher_type = s.Cmpbte;
  r.book = s.LIBRO;
}

void read_rotation_settings(Run& r) {
  Settings& s = r.settings;
  s.RotaDias = LEERVSV("Wntsi:RotaDias", 0, "", "", "");
  s.Agrupcco = rt::upper(s.RotaDias) == "S" ? LEERVSV("Cacum:Agrupcco", 0, "", "", "") : "";
}

void read_grouping_settings(Run& r) {
  Settings& s = r.settings;
  s.CtrolRetX = text("liq:CtrolRetX", "Control de Retirados sin LQE", "X");
  s.AgrSalenAplz.clear();
  if (rt::upper(rt::trim(s.CtrolRetX)) == "X")
    s.AgrSalenAplz =
        text("Lqe:AgrSalenAplz", "Agrupacion de conceptos para pasar cuando esten aplazados", "");
  r.grouping_filter = !rt::trim(s.AgrSalenAplz).empty();
}

}  // namespace posting
