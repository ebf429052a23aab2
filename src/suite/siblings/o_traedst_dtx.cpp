/*
 * Looks a code up in the shared record DTS and returns 1 when found; for an index marked per
 * company, or a code missing there, it tries DTX for the user's company and returns 0, found or
 * not.
 */
#include "platform/rt/text.h"
#include "suite/globals.h"
#include "suite/siblings/structure_description.h"
#include "suite/tables/structure.h"

uint8_t O_TRAEDST_DTX(std::string_view, std::string_view codigo, std::string_view indice) {
  thread_local db::Table<DTRRecord> dtr;
  dtr.clear();
  dtr.INDICE = rt::trim(indice);
  const bool per_company = dtr.get(dtr.DTRLLAVE) && dtr.IND_CIA == 1;
  DTS.clear();
  DTX.clear();
  if (!per_company) {
    DTS.INDICE = rt::trim(indice);
    DTS.CODIGO = rt::trim(codigo);
    if (DTS.get(DTS.DTSLLAVE)) return 1;
    DTS.clear();
  }
  DTX.INDICE = rt::trim(indice);
  DTX.CODIGO = rt::trim(codigo);
  DTX.COMPANIA = suite::glo().CIAUSR.text();
  if (!DTX.get(DTX.DTXLLAVE)) DTX.clear();
  return 0;
}
