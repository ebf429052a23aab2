// The posting run's settings: user variables read once, in this order, at the run's start.
#include "platform/rt/text.h"
#include "posting/run_steps.h"
#include "shared/module_globals.h"
#include "shared/shared_settings.h"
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
  s.NativaMCH = rt::to_number(shared::setting(shared::kNativaMCH));
  s.debug = rt::to_number(LEERVSV("DACA:DEBUG", 0, "Visualizar Daca", "Numerica", "0")) != 0;
  s.MnjAlias = rt::sub(shared::setting(shared::kMnjAlias), 1, 1);
  s.MonedaPais = text("Kllg:MonedaPais", "Codigo de la Moneda del Pais", "");
  s.Actces = shared::setting(shared::kActces);
  s.TpNativa = rt::trim(shared::setting(shared::kTpNativa));
  s.FNCFONDO = text("CES:FNCFONDO", "Fondo para pagos Parciales", "XX");
  s.ContaEspecielqd = shared::setting(shared::kContaEspecielqd);
  s.UsarMultCbtelqd = shared::setting(shared::kUsarMultCbtelqd);
  s.CbteCCULQE = shared::setting(shared::kCbteCCULQE);
  s.FechaPRD = text("Kllg:FechaPRD", "Poner el dia de la fecha Hasta en Periodo_n", "N");
  s.BuscarPro = shared::setting(shared::kBuscarPro);
  s.RUTA = rt::cut(shared::setting(shared::kRUTA), 255);
  s.CHQPorFecha = rt::sub(shared::setting(shared::kCHQPorFecha), 1, 1);
  s.Motor = shared::setting(shared::kMotor);
  s.CONTABILIZA = shared::setting(shared::kCONTABILIZA);
  s.CANC_MSP_AXE = text("DACA:CANC_MSP_AXE", "Cancela Prestamos y Auxilio", "N");
  s.SOLOCONT = text("DACA:SOLOCONT", "SOLO CONTABILIZA", "N");
  s.ChqIndiceDts = rt::trim(shared::setting(shared::kChqIndiceDts));
  s.VerifNvsMes = text("Lqe:VerifNvsMes", "Verificar Novedades Retiro del Mes", "N");
  s.Cmpbte = rt::cut(text("Cmpbte:Def", "Comprobante Definitivas", ""), 12);
  s.FormatFecha = GLO.FORMATFECHA.empty() ? shared::setting(shared::kFormatFecha)
                                          : rt::trim(GLO.FORMATFECHA.text());
  s.Asociacion = shared::setting(shared::kAsociacion);
  s.ConceptoASE = shared::setting(shared::kConceptoASE);
  s.MnjAPV = shared::setting(shared::kMnjAPV);
  s.MnjAFC = shared::setting(shared::kMnjAFC);
  s.BENEF_PPG = shared::setting(shared::kBENEF_PPG);
  s.BENEF_PAI = shared::setting(shared::kBENEF_PAI);
  s.LiquidaCont = shared::setting(shared::kLiquidaCont);
  s.StoreMCP = shared::setting(shared::kStoreMCP);
  s.LIBRO = shared::setting(shared::kLIBRO);
  s.CONTNIIF = shared::setting(shared::kCONTNIIF);
  s.CREARCHQT = text("LQE:CREARCHQT", "Crear CHQT sin Financiero", "N");
  s.CntNormal = text("CntNormal:Def", "Activar Prametrizacion de Nomina Normal", "N");
  s.CntMLQNit = shared::setting(shared::kCntMLQNit);
  s.ContNeg = shared::setting(shared::kContNeg);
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
