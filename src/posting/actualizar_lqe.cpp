// ACTUALIZAR_LQE: with LQE:CONTNIIF 'S' the settlement header names the procedure's voucher
// and the payment order to come ("CHQT"). Written from the buffer, so that the closing's
// write of the header keeps it.
#include "platform/rt/text.h"
#include "posting/financial.h"
#include "shared/codes.h"
#include "shared/lqe.h"

namespace posting {

bool actualizar_lqe(Run& r, const std::string& documento, const std::string& ano,
                    const std::string& mes) {
  if (rt::upper(rt::trim(r.settings.CONTNIIF)) != "S") return true;
  LQE.DESTINOFINANCIERO = shared::kDestinoOrdenPago;
  LQE.DOCUMENTO = documento;
  LQE.ANO = ano;
  LQE.MES = mes;
  r.traced([&] { return " ACTUALIZAR_LQE LQE.CNS = " + LQE.CNS.text(); });
  if (!LQE.put()) return r.failed_call(LQE, "LQE " + LQE.CNS.text());
  return true;
}

}  // namespace posting
