// The structure codes of a settlement line, company-list variant: the indexes of the user's
// company (TRC) that have a line column, and the dependants of a stored code read from DTUP.
#include <string>
#include <string_view>

#include "classification/classification.h"
#include "platform/framework/level.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "suite/siblings/criteria.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace register_ {
namespace {

// The code and description of (index, code) into the entry, as the value tables have them:
// DTS for a common index, DTX of the company for a per-company one. A code they do not know
// leaves the entry's code blank; the line's column keeps its value.
void look_up_value(QtrcEntry& e, std::string_view index, std::string_view code,
                   const std::string& company) {
  if (rt::clip(index).empty() || rt::clip(code).empty()) return;
  DTR.clear();
  DTR.INDICE = rt::clip(index);
  if (!DTR.get(DTR.DTRLLAVE)) return;
  const int flag = static_cast<int>(DTR.IND_CIA.value());
  if (flag != 1) {
    DTS.clear();
    DTS.INDICE = DTR.INDICE.text();
    DTS.CODIGO = rt::clip(code);
    if (!DTS.get(DTS.DTSLLAVE)) return;
    e.CODIGO = rt::cut(rt::upper(rt::clip(code)), 20);
    e.DESCRIPCION = rt::cut(rt::upper(rt::clip(DTS.DESCRIPCION.text())), 45);
    e.IND_CIA = static_cast<uint8_t>(flag);
    return;
  }
  DTX.clear();
  DTX.INDICE = DTR.INDICE.text();
  DTX.CODIGO = rt::clip(code);
  DTX.COMPANIA = company;
  if (!DTX.get(DTX.DTXLLAVE)) return;
  e.CODIGO = rt::cut(code, 20);
  e.DESCRIPCION = rt::cut(DTX.DESCRIPCION.text(), 45);
  e.IND_CIA = 1;
}

// Position of the entry of that index (compared in capitals), 0 when none.
int find_entry(q::Queue<QtrcEntry>& list, const std::string& index) {
  const std::string want = rt::upper(rt::clip(index));
  const std::vector<QtrcEntry> all = list.entries();
  for (size_t i = 0; i < all.size(); ++i)
    if (rt::upper(rt::clip(all[i].INDICE)) == want) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace

void LineStructure::build_from_company() {
  Entries.free();
  const std::string company = GLO.CIAUSR.text();
  const std::string statement = "SELECT * FROM TRC WHERE TRC.COMPANIA = " + FNSQLFMT(company);
  db::Table<TRCRecord> trc;
  if (!trc.sql(statement)) {
    ui::message(trc.driver_error() + " " + statement);
    return;
  }
  while (trc.next()) {
    const std::string index = trc.INDICE.text();
    const char* column = structure_line_column(index);
    if (!column) continue;
    QtrcEntry& e = Entries.buf;
    e = QtrcEntry{};
    // The list shows the name in capitals (Rows); the entry keeps it as the company's list
    // writes it, since the value tables and DTUP compare index names as stored.
    e.INDICE = rt::cut(rt::clip(index), 20);
    look_up_value(e, index, LQD.field(column)->text(), trc.COMPANIA.text());
    Entries.add();
  }
}

int LineStructure::edit_company(int row, const std::function<void()>& redisplay) {
  if (Entries.records() == 0) return fw::RequestCancelled;
  if (row < 1 || row > Entries.records()) row = 1;
  Entries.get(row);
  // The entry window checks per-company codes against GLO:CIA_TRC: the company the list was
  // read with, not whichever one the process set last.
  const std::string company = GLO.CIAUSR.text();
  GLO.CIA_TRC = company;
  const int response = klld_FrmQTRC(Entries);
  if (response == fw::RequestCompleted) {
    const std::string statement =
        "SELECT * FROM DTUP WHERE DTUP.COMPANIA = " + FNSQLFMT(rt::clip(company)) + " AND " +
        "DTUP.INDICEPAPA = " + FNSQLFMT(rt::clip(Entries.buf.INDICE)) + " AND " +
        "DTUP.CODIGOPAPA = " + FNSQLFMT(rt::clip(Entries.buf.CODIGO));
    // Our DTUP names the child index and code INDICE and CODIGO.
    db::Table<DTUPRecord> dtup;
    if (!dtup.sql(statement)) {
      ui::message(dtup.driver_error());
      ui::set_clipboard(statement);
      ui::message(statement);
    } else {
      while (dtup.next()) {
        const std::string child = rt::clip(dtup.INDICE.text());
        GLO.INDICE = child;
        if (rt::clip(VERDTR(child)).empty()) continue;
        const int at = find_entry(Entries, child);
        if (!at || !Entries.get(at)) continue;
        Entries.buf.CODIGO = rt::cut(rt::upper(rt::clip(dtup.CODIGO.text())), 20);
        look_up_value(Entries.buf, dtup.INDICE.text(), dtup.CODIGO.text(), company);
        Entries.put();
      }
    }
  }
  if (redisplay) redisplay();
  return response;
}

}  // namespace register_
