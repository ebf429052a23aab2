// CONTABILIZA LQD: the accounting lines of the line at hand, one per accounting definition
// (CCU) of its concept; a line that yields none lists its concept in QCPTO.
#include <algorithm>
#include <vector>

#include "platform/rt/text.h"
#include "posting/line_procedures.h"
#include "posting/run_steps.h"
#include "posting/structure_index.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/kllga.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace posting::lines {
namespace {

// The setting is trimmed and put in upper case but v is compared as given, so callers must pass v
// in upper case.
bool is(std::string_view setting, std::string_view v) {
  return rt::upper(rt::trim(setting)) == v;
}

// CARGAR_CPTO: in concept order; a concept stands once per line without accounting lines.
void cargar_cpto(Run& r, bool used) {
  const std::string c = rt::upper(rt::trim(LQD.CONCEPTO.text()));
  r.traced([&] {
    return " INICIA CARGAR_CPTO LQD:CONCEPTO  " + c + " ENCONTROCCU# " + (used ? "1" : "0");
  });
  // Inserting at upper_bound keeps the list sorted and puts a repeated concept after its equals:
  // "010" added to "010", "030" gives "010", "010", "030". One entry is enough for procesogen to
  // refuse the settlement.
  r.QCPTO.insert(std::upper_bound(r.QCPTO.begin(), r.QCPTO.end(), c), c);
  r.traced([&] {
    return " FIN CARGAR_CPTO LQD:CONCEPTO  " + c + " RECORDS(QCPTO) " +
           std::to_string(r.QCPTO.size());
  });
}

// The in-kind rule: whether the line is posted. A line that the concept's in-kind mark
// keeps out although it is an ordinary line is listed, so that the user sees it.
bool in_kind_rule(Run& r, std::string_view especie) {
  // State and mark decide together. Without a mark, all but state "2" is posted; with "B", state
  // "2" alone; with any other mark, state "1" alone. In that last case state "2" is left out
  // silently, while a blank or "0" state is listed as well.
  const std::string estado = rt::upper(rt::trim(LQD.ESTADO.text()));
  const std::string mark = rt::upper(rt::trim(especie));
  if (mark.empty()) return estado != "2";
  if (mark == "B") return estado == "2";
  if (estado == "1") return true;
  if (estado != "2") cargar_cpto(r, false);
  return false;
}

std::string source_code(const Run& r) {
  return is(r.settings.CntNormal, "S") ? "N" : "L";
}

// FUENTE_ESTR names where the value comes from: nowhere, the employee, the line, or the fixed
// value of the definition. Any other source, blank included, falls back to the line's cost centre.
std::string structure_value(const std::string& emp_code, const std::string& line_code) {
  const std::string source = rt::lower(rt::trim(CCU.FUENTE_ESTR.text()));
  if (source == "no") return "";
  if (source == "empleado") return emp_code;
  if (source == "movimiento") return line_code;
  if (source == "particular") return CCU.VALOR_ESTR.text();
  return LQD.CCOSTO.text();
}

// PAR_SUST: the account to use for the definition.
std::string par_sust(Run& r, const std::string& account, const std::string& structure) {
  r.traced([&] {
    return "INI - PAR_SUST, CONCEPTO  " + rt::cut(CCU.CONCEPTO.text(), 4) + " CUENTA " + account +
           " CCOSTO " + structure + " loc:fuente LQD";
  });
  // Tells the lookup whether the employee's labour relation equals the one VSY holds as integral.
  const int integral =
      rt::equal_clipped(EMP.REL_LABORAL.text(), VSY.REL_LAB_INTEGRAL.text()) ? 1 : 0;
  // The concept goes in with its first 4 characters and the account comes back cut to 20. A blank
  // answer makes contabiliza_lqd pass over this definition.
  const std::string sust =
      rt::cut(O_VERCPSRT(rt::cut(CCU.CONCEPTO.text(), 4), account, structure, 0, "", "", integral,
                         0, "LQD", r.settings.debug ? 1 : 0, LQD.F_RETIRO),
              20);
  r.traced([&] { return " DESPUES DE O_VERCpsRT, CUENTA  " + sust; });
  return sust;
}

}  // namespace

// The statement text is the key, so lines that share concept, source and voucher filter share one
// read. An empty list is a valid answer and is kept too; nullptr is reserved for a failed read,
// which is not kept.
const std::vector<CCURecord>* RunCache::definitions(Run& r, const std::string& statement) {
  auto it = definitions_.find(statement);
  if (it != definitions_.end()) return &it->second;
  std::vector<CCURecord> rows;
  db::Table<CCURecord> ccu;
  if (!r.sql(ccu, statement)) return nullptr;
  while (ccu.next()) rows.push_back(ccu);
  // Checked before the rows are stored, or a read that broke off would leave a short list serving
  // the rest of the run.
  if (ccu.error_code() != db::kOk && ccu.error_code() != db::kNoRecord) {
    r.failed_call(ccu, statement);
    return nullptr;
  }
  return &definitions_.emplace(statement, std::move(rows)).first->second;
}

// Returns true also when the line is deliberately not posted. A concept without a usable
// definition is no failure here: it goes to QCPTO, and procesogen refuses the settlement once all
// lines have been seen.
bool contabiliza_lqd(Run& r, const ConceptSettings& c, RunCache& cache) {
  const Settings& s = r.settings;
  std::string especie;
  r.traced([&] {
    return " CONTABILIZA LQD " + s.CONTABILIZA + " LQE:FECHACTABLE " + log_date(LQE.FECHACTABLE) +
           " Kllg:NativaMCH " + number_text(s.NativaMCH) + " Kllg:ContaEspecielqd " +
           s.ContaEspecielqd + " LQD:ESTADO " + LQD.ESTADO.text() + " loc:especie " + especie;
  });
  if (s.NativaMCH == 0) return true;
  // The concept's in-kind mark counts just when the setting is "S" or "B"; otherwise it stays
  // blank and in_kind_rule treats the line as unmarked.
  if (is(s.ContaEspecielqd, "S") || is(s.ContaEspecielqd, "B")) especie = c.Especie;
  if (!in_kind_rule(r, especie)) return true;

  std::string statement = "SELECT * FROM CCU  WHERE  CCU.TP_FTE = " + FNSQLFMT("L") + " AND " +
                          " CCU.IDF_PRV = " + FNSQLFMT(source_code(r)) + " AND " +
                          " CCU.CONCEPTO = " + FNSQLFMT(LQD.CONCEPTO.text());
  // Limits the definitions to the run's voucher type, unless the voucher is to come from the
  // definition itself, where such a filter would discard the others.
  if (is(s.UsarMultCbtelqd, "S") && !is(s.CbteCCULQE, "S"))
    statement += " AND  CCU.COMPROBANTE = " + FNSQLFMT(r.voucher_type);
  statement += " ORDER BY CCU.CONCEPTO,CCU.IDF_PRV";
  r.traced([&] { return " filtro del CCU " + statement; });
  const std::vector<CCURecord>* definitions = cache.definitions(r, statement);
  if (!definitions) return false;

  std::string emp_code, line_code;  // an unknown index keeps the previous row's codes
  bool used = false;
  for (const CCURecord& row : *definitions) {
    // The row is copied into the shared CCU buffer because structure_value, par_sust and
    // crea_cpbte read the definition from there.
    CCU = row;
    r.traced([&] {
      return " Mirando ccu:concepto " + rt::trim(CCU.CONCEPTO.text()) + " ccu:cuenta " +
             rt::trim(CCU.CUENTA.text()) + " CCU:IDF_PRV " + rt::trim(CCU.IDF_PRV.text());
    });
    r.traced([&] {
      return " ESTADO " + LQE.ESTADO.text() + " FECHA LIQUIDACION " + log_date(LQE.F_LIQ) +
             " FECHA DESDE " + log_date(LQE.FECHACTABLE) + " FECHA HASTA " + log_date(0);
    });
    if (const StructureIndex* ix = find_structure_index(CCU.INDICE_ESTR.text())) {
      emp_code = rt::cut(rt::trim(ix->employee_code()), 20);
      line_code = rt::cut(rt::trim(ix->line_code()), 20);
    }
    Definition d;
    d.structure = structure_value(emp_code, line_code);
    d.account = par_sust(r, rt::cut(CCU.CUENTA.text(), 20), d.structure);
    // A definition without an account yields no line and does not set used. If this happens to all
    // of them, the concept is listed as undefined.
    if (rt::trim(d.account).empty()) continue;
    d.CPTORET = c.CPTORET;
    d.value = LQD.VALOR;
    d.hours = LQD.HORAS;
    used = true;
    if (!crea_cpbte(r, d, cache)) return false;
  }
  if (!used) cargar_cpto(r, used);
  return true;
}

}  // namespace posting::lines
