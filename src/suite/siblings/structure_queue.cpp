/*
 * Copies one company's DTUP rows into GLO:QDTUP: it positions on the company in key order and
 * reads forward, stopping at the first row of another company.
 */
#include "suite/siblings/structure_queue.h"

#include "platform/rt/text.h"
#include "suite/globals.h"
#include "suite/tables/structure.h"

namespace sib {

void load_qdtup() {
  suite::Globals& g = suite::glo();
  g.QDTUP.free();
  const std::string company = rt::clip(g.CIAUSR.text());
  DTUP.clear();
  DTUP.COMPANIA = company;
  DTUP.set(DTUP.DTUPLLAVE);
  while (DTUP.next() && rt::equal_clipped(DTUP.COMPANIA.text(), company)) {
    g.QDTUP.buf = {DTUP.INDICEPAPA.text(), DTUP.CODIGOPAPA.text(), DTUP.INDICE.text(),
                   DTUP.CODIGO.text()};
    g.QDTUP.add();
  }
}

}  // namespace sib
