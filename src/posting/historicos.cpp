// The cost-centre historics of the line at hand: HCC by payroll period and HCM by month, on
// the employee's cost centre or, through the distribution rows OGR of the run's grouping,
// shared out over other cost centres.
#include <vector>

#include "platform/rt/text.h"
#include "posting/line_procedures.h"
#include "posting/run_steps.h"
#include "shared/lqd.h"
#include "shared/row_journal.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace posting::lines {
namespace {

struct Charge {
  std::string ccosto;
  double hours = 0, value = 0;
};

// The share as the journal keeps it: the reversal takes back this settlement's own share,
// whatever other settlements added to the row since.
std::string kept_share(std::string image, const Charge& c) {
  return shared::with_added(shared::with_added(std::move(image), "HORAS", c.hours), "VALOR",
                            c.value);
}

// The row as the journal keeps it before this line's share was added: its summed amounts,
// the only ones the sum changes, less the share (as they were, without reading the row
// first), and the share.
std::string before_share(db::Record& row, const Charge& c) {
  db::Field& hours = *row.field("HORAS");
  db::Field& value = *row.field("VALOR");
  const double after_hours = hours.number(), after_value = value.number();
  hours.set_number(after_hours - c.hours);
  value.set_number(after_value - c.value);
  std::string image = shared::row_image(row, {"HORAS", "VALOR"});
  hours.set_number(after_hours);
  value.set_number(after_value);
  return kept_share(std::move(image), c);
}

// One statement: the row is added with the share or the share is added to it.
template <class T>
bool charge(Run& r, T& t, const db::Key& key, const Charge& c, std::string_view table) {
  t.HORAS = c.hours;
  t.VALOR = c.value;
  bool added = false;
  if (!t.add_or_sum(key, {"HORAS", "VALOR"}, added)) return write_failed(r, t, table);
  return added ? journal_added(r, t, kept_share({}, c)) : journal_changed(r, t, before_share(t, c));
}

bool hcc(Run& r, const Charge& c) {
  HCC.clear();
  HCC.ANO = r.doc.ANO;
  HCC.MES = r.doc.MES;
  HCC.PERIODO = r.doc.PERIODO;
  HCC.CCOSTO = c.ccosto;
  HCC.CONCEPTO = LQD.CONCEPTO.text();
  HCC.F_INICIAL = r.payroll_start;
  HCC.F_FINAL = r.payroll_end;
  HCC.MONTO = 0;
  return charge(r, HCC, HCC.HCCLLAVE, c, "HCC");
}

bool hcm(Run& r, const Charge& c) {
  HCM.clear();
  HCM.ANO = std::to_string(rt::year(r.payroll_end));
  HCM.MES = hcm_month(rt::month(r.payroll_end), r.doc.MES);
  HCM.CCOSTO = c.ccosto;
  HCM.CONCEPTO = LQD.CONCEPTO.text();
  HCM.MONTO = 0;
  return charge(r, HCM, HCM.HCMLLAVE, c, "HCM");
}

Charge share(const std::string& ccosto, double percent) {
  return {ccosto, LQD.HORAS * percent / 100, LQD.VALOR * percent / 100};
}

// The shares of the distribution, in the order of its rows, the remainder to the employee's
// own cost centre last. A negative share or a total over 100 refuses the settlement: the
// line would be charged other than it is.
bool distribution(Run& r, const std::string& grouping, const std::string& own,
                  std::vector<Charge>& charges) {
  db::Table<OGRRecord> ogr;
  const std::string statement = "SELECT * FROM OGR  WHERE  OGR.AGRUPACION = ? AND  OGR.DATO = ?";
  const db::Args args = {grouping, own};
  if (!r.sql(ogr, statement, args)) return false;
  const std::string head =
      " DISTRIBUCION DE CENTROS DE COSTO AGRUPACION " + grouping + " CCOSTO " + own;
  double total = 0;
  while (ogr.next()) {
    if (ogr.CCOSTO_DST.empty() || rt::upper(rt::trim(ogr.MARCA.text())) != "Q") continue;
    const double percent = ogr.PORCENTAJE;
    const std::string dst = ogr.CCOSTO_DST.text();
    if (percent < 0) {
      const std::string t =
          head + " DESTINO " + dst + " CON PORCENTAJE NEGATIVO " + number_text(percent) + " REVISE";
      r.refuse(t, t, "REVISE");
      return false;
    }
    total += percent;
    if (total > 100) {
      const std::string t = head + " SUMA " + number_text(total) + " MAS DEL 100 POR CIENTO REVISE";
      r.refuse(t, t, "REVISE");
      return false;
    }
    charges.push_back(share(rt::trim(dst.substr(0, dst.find('%'))), percent));
  }
  if (ogr.error_code() != db::kOk && ogr.error_code() != db::kNoRecord)
    return r.failed_call(ogr, db::with_values(statement, args));
  if (!charges.empty() && total < 100) charges.push_back(share(own, 100 - total));
  return true;
}

}  // namespace

std::string hcm_month(int month, std::string_view mes) {
  const std::string plain = std::to_string(month);
  if (mes.empty() || mes[0] == ' ') return rt::right(plain, 2);
  if (mes.size() >= 2 && mes[1] != ' ') return month < 10 ? "0" + plain : plain;
  return plain;
}

bool historicos(Run& r) {
  const std::string own = EMP.CCOSTO.text();
  const std::string grouping = rt::trim(r.settings.Agrupcco);
  std::vector<Charge> charges;
  if (!grouping.empty()) {
    AGD.clear();
    AGD.AGRUPACION = grouping;
    AGD.CCOSTO = own;
    if (AGD.get(AGD.AGDLLAVE) && !distribution(r, grouping, own, charges)) return false;
  }
  if (charges.empty()) charges.push_back({own, LQD.HORAS, LQD.VALOR});
  for (const Charge& c : charges)
    if (!hcc(r, c) || !hcm(r, c)) return false;
  return true;
}

}  // namespace posting::lines
