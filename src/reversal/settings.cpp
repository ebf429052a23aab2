// The reversal's settings: user variables read at the start of every run, in this order, and
// the few read once the reversal date was accepted.
#include "platform/rt/text.h"
#include "reversal/run_steps.h"
#include "shared/shared_settings.h"
#include "suite/siblings/user_variables.h"

namespace reversal {
namespace {

std::string text(std::string_view key, std::string_view description, std::string_view def) {
  return LEERVSV(key, 0, description, "Alfanumerica", def);
}

}  // namespace

void read_settings(Run& r) {
  Settings& s = r.settings;
  s.NativaMCH = rt::to_number(shared::setting(shared::kNativaMCH));
  s.debug = rt::to_number(LEERVSV("DACD:DEBUG", 0, "Visualizar DACD", "Numerica", "0")) != 0;
  s.MnjAlias = rt::sub(shared::setting(shared::kMnjAlias), 1, 1);
  s.Actces = shared::setting(shared::kActces);
  s.TpNativa = rt::trim(shared::setting(shared::kTpNativa));
  s.ContaEspecielqd = shared::setting(shared::kContaEspecielqd);
  s.UsarMultCbtelqd = shared::setting(shared::kUsarMultCbtelqd);
  s.CbteCCULQE = shared::setting(shared::kCbteCCULQE);
  s.BuscarPro = shared::setting(shared::kBuscarPro);
  s.RUTA = rt::cut(shared::setting(shared::kRUTA), 255);
  s.CHQPorFecha = rt::sub(shared::setting(shared::kCHQPorFecha), 1, 1);
  s.Motor = shared::setting(shared::kMotor);
  s.CONTABILIZA = shared::setting(shared::kCONTABILIZA);
  s.ChqIndiceDts = rt::trim(shared::setting(shared::kChqIndiceDts));
  s.Cmpbte = rt::cut(text("Cmpbte:Def", "Comprobante", ""), 12);
  s.FormatFecha = shared::setting(shared::kFormatFecha);
  s.DevIntegrada = text("Lqe:DevIntegrada", "Realiza devolucion integrada corvanex", "S");
  s.StoreMCP = shared::setting(shared::kStoreMCP);
  s.CntMLQNit = shared::setting(shared::kCntMLQNit);
  s.BorraMCP = text("Daca:BorraMCP", "Borrar MCP en la devolución", "N");
  s.CONTNIIF = shared::setting(shared::kCONTNIIF);
  s.Integ_Dev = text("Klld:Integ_Dev", "Contabiliza Integración Devoluciones", "S");
  r.voucher_type = s.Cmpbte;
}

void read_date_settings(Run& r) {
  Settings& s = r.settings;
  s.LIBRO = shared::setting(shared::kLIBRO);
  r.book = rt::cut(s.LIBRO, 16);
  r.voucher_type = rt::cut(text("Cmpbte:Def", "Comprobante", ""), 12);
  s.ReversarAcu = text("Klld:ReversarAcu", "Reversar los acumulados en definitivas", "");
  s.RotaDias = LEERVSV("Wntsi:RotaDias", 0, "", "", "");
  s.Agrupcco = rt::upper(s.RotaDias) == "S" ? LEERVSV("Cacum:Agrupcco", 0, "", "", "") : "";
  // Without the rotation the cost histories are grouped by nothing, as the posting does.
  r.grouping = s.Agrupcco;
}

}  // namespace reversal
