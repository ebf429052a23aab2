// The accumulation policy of the closing: the settlement's lines become accumulated payroll
// values of its accumulation period, and the settlement is closed.
#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "platform/rt/text.h"
#include "shared/codes.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "suite/globals.h"
#include "settlement/settlement.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace {

constexpr std::string_view kProceso = "DACA";

struct Period {
  std::string ano, mes, periodo;
};

// LQE:PER_PRO_ACUM (year, month, period); without one, the month of the retirement and
// period "01".
Period period_of(const LQERecord& h) {
  const std::string p = rt::trim(h.PER_PRO_ACUM.text());
  if (p.size() >= 8) return {p.substr(0, 4), p.substr(4, 2), p.substr(6, 2)};
  return {fmt::format("{:04}", rt::year(h.F_RETIRO)), fmt::format("{:02}", rt::month(h.F_RETIRO)),
          "01"};
}

// The columns an accumulation row shares with a line, by name and kind: pairs of field
// positions (ACU, LQD), found once.
const std::vector<std::pair<size_t, size_t>>& shared_columns(const db::Record& acu,
                                                             const db::Record& line) {
  thread_local std::vector<std::pair<size_t, size_t>> pairs;
  thread_local bool found = false;
  if (!found) {
    const std::vector<db::Field*>& from = line.fields();
    for (size_t i = 0; i < acu.fields().size(); ++i) {
      const db::Field* f = acu.fields()[i];
      if (f->autonum()) continue;
      const db::Field* l = line.field(f->name());
      if (!l || l->kind() != f->kind()) continue;
      const size_t j = static_cast<size_t>(std::find(from.begin(), from.end(), l) - from.begin());
      pairs.emplace_back(i, j);
    }
    found = true;
  }
  return pairs;
}

bool fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

}  // namespace

bool DACA(std::string* why) {
  thread_local db::Table<EMPRecord> emp;
  thread_local db::Table<CPTRecord> cpt;
  thread_local db::Table<ACURecord> acu;
  emp.clear();
  emp.EMPLEADO = LQE.EMPLEADO.text();
  if (!emp.get(emp.EMPLLAVE)) return fail(why, "Empleado " + LQE.EMPLEADO.text() + " no existe");
  const Period per = period_of(LQE);
  db::Transaction tx;
  const db::Status del = db::execute("DELETE FROM ACU WHERE ACU.ANO = " + FNSQLFMT(per.ano) +
                                     " AND ACU.MES = " + FNSQLFMT(per.mes) +
                                     " AND ACU.PERIODO = " + FNSQLFMT(per.periodo) +
                                     " AND ACU.EMPLEADO = " + FNSQLFMT(emp.EMPLEADO.text()) +
                                     " AND ACU.PROCESO = " + FNSQLFMT(kProceso));
  if (del.code != db::kOk) return fail(why, del.driver);
  db::Table<LQDRecord> lines;
  if (!lines.sql("SELECT * FROM LQD WHERE LQD.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO.text()) +
                 " AND LQD.CNS_LQE = " + std::to_string(LQE.CNS.value()) + " ORDER BY LQD.CNS"))
    return fail(why, lines.driver_error());
  int count = 0;
  while (lines.next()) {
    if (shared::is_in_kind(lines)) continue;
    cpt.clear();
    cpt.CONCEPTO = lines.CONCEPTO.text();
    if (!cpt.get(cpt.CPTLLAVE)) continue;  // a line without its concept is not accumulated
    acu.clear();
    for (const auto& [to, from] : shared_columns(acu, lines))
      acu.fields()[to]->copy_from(*lines.fields()[from]);
    acu.CONCEPTO = rt::trim(lines.CONCEPTO.text());
    acu.ANO = per.ano;
    acu.MES = per.mes;
    acu.PERIODO = per.periodo;
    acu.TIPO_NOM = emp.TIPO_NOM.text();
    acu.CLASE_NOM = emp.CLASE_NOM.text();
    acu.F_P_DATE = LQE.F_RETIRO;
    // Amounts as the settlement pays them: a re-settlement only its difference, and a
    // deduction as a positive amount (its concept says that it is one).
    acu.VALOR = std::abs(shared::net_value(lines));
    acu.HORAS = shared::net_hours(lines);
    acu.CANTIDAD = acu.HORAS;
    acu.TIPO_CPT = cpt.TIPO.text();
    acu.ESTADO_ESP = lines.ESTADO.text();
    acu.CNSFACES = cpt.CNS_FACES;
    acu.NROCONTRATO = emp.NROCONTRATO.text();
    acu.USUARIO = suite::glo().USUARIO.text();
    acu.PROCESO = kProceso;
    if (!acu.add())
      return fail(why,
                  "ACU " + acu.CONCEPTO.text() + ": " + acu.error() + " " + acu.driver_error());
    ++count;
  }
  if (lines.error_code() != db::kOk && lines.error_code() != db::kNoRecord)
    return fail(why, lines.driver_error());
  if (count == 0) return fail(why, "La liquidacion no tiene lineas para acumular");
  if (!tx.commit()) return fail(why, tx.status().driver);
  LQE.ESTADO = shared::kStateClosed;
  return true;
}
