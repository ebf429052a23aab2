/*
 * Turns the settlements that a relation's statement selects into printable rows, then sums those
 * rows for the exports. relation_rows first collects the settlement headers, next adds up their
 * lines, then loads employees and code tables into maps, and builds the rows last from memory. The
 * record buffers LQE, LQD and EMP are shared state: walks overwrite them, so whatever is needed
 * later is copied out and put back before the break is worked out. The export functions need only
 * the finished rows and touch no buffer.
 */
#include "payments/relpag_rows.h"

#include <unordered_map>

#include "classification/classification.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace payments {
namespace {

// What is kept of one settlement between the walks. The header is a copy, because LQE holds
// another row as soon as the walk moves on.
struct Taken {
  LQERecord header;
  LQDRecord line;  // the last of its lines read: the break's line columns
  bool has_line = false;
  double lines = 0;
  std::string branch;
};

// Compares without padding or case, so "x " passes as "X". A blank state counts as admitted.
bool admitted_state(const std::string& state) {
  const std::string s = rt::upper(rt::clip(state));
  return s.empty() || s == "1" || s == "2" || s == "X";
}

// Code to description (or type) of a small code table, read in one statement.
template <class F>
std::unordered_map<std::string, std::string> code_map(documents::ReportRun& run,
                                                      db::TableAccess& table, const char* name,
                                                      F pair, RelationResult& r) {
  std::unordered_map<std::string, std::string> m;
  // Testing r.ok first means that an earlier failure skips this read and stays recorded; the map
  // then comes back empty.
  r.ok =
      r.ok &&
      run.walk(table, std::string("SELECT * FROM ") + name,
               {.table = std::string(" ") + name + " ", .with_statement = false, .text = {}}, [&] {
                 // The pair is read from the table's buffer, which holds the current row. For a
                 // repeated code emplace keeps the first row.
                 m.emplace(pair());
                 return true;
               });
  return m;
}

}  // namespace

RelationResult relation_rows(documents::ReportRun& run, const RelationSql& sql,
                             const RelationOptions& options) {
  RelationResult r;
  const bool all = rt::upper(rt::clip(run.scope().state_code)) == "T";
  // The settlements, once each, in the order of their first row.
  std::vector<Taken> taken;
  // Holds positions in taken, not pointers, because the vector may move its elements as it grows.
  std::unordered_map<int32_t, size_t> index;
  r.ok = run.walk(LQE, sql.statement(), {.table = " LQE ", .text = {}}, [&] {
    // With state 'T' the statement has no state condition, so the choice is made here. Returning
    // true only skips the row; the walk goes on.
    if (all && !admitted_state(LQE.ESTADO.text())) return true;
    // The join gives one row per line: a settlement with three lines arrives three times and is
    // taken at the first.
    if (index.contains(LQE.CNS.value())) return true;
    index.emplace(LQE.CNS.value(), taken.size());
    Taken t;
    t.header = LQE;
    taken.push_back(std::move(t));
    return true;
  });
  // With nothing taken the result is empty but still ok, and the remaining statements are not run.
  if (!r.ok || taken.empty()) return r;

  const auto types = code_map(
      run, CPT, "CPT", [] { return std::pair(CPT.CONCEPTO.text(), CPT.TIPO.text()); }, r);
  r.ok = r.ok &&
         run.walk(LQD, sql.lines(), {.table = " LQD ", .with_statement = false, .text = {}}, [&] {
           const auto it = index.find(LQD.CNS_LQE.value());
           // The lines are selected by the statement's condition alone, so with state 'T' lines of
           // settlements turned away above arrive too and are dropped here.
           if (it == index.end()) return true;
           Taken& t = taken[it->second];
           if (!shared::belongs_to(LQD, t.header)) return true;
           // Stored before the tests below, so the break can use a line that adds nothing to the
           // net. As the lines come ordered by LQD.CNS, the last one stored has the highest
           // number.
           t.line = LQD;
           t.has_line = true;
           if (rt::upper(LQD.ESTADO.text()) == "2") return true;  // payment in kind
           const auto type = types.find(LQD.CONCEPTO.text());
           if (type == types.end()) return true;
           // A line with a blank branch leaves the one found earlier in place.
           if (!LQD.SUCURSALAMA.empty()) t.branch = LQD.SUCURSALAMA.text();
           // Only type "1" adds; the other types subtract. A line of 1000 with type "1" and one of
           // 150 with type "2" leave 850.
           t.lines += type->second == "1" ? LQD.VALOR.value() : -LQD.VALOR.value();
           return true;
         });
  if (!r.ok) return r;

  // The employees of the settlements, read at once.
  std::unordered_map<std::string, EMPRecord> employees;
  // Uses the same condition as the settlements. Employees of settlements that were turned away may
  // come along, but no row looks them up.
  const std::string who =
      "SELECT EMP.* FROM EMP WHERE EMP.EMPLEADO IN (SELECT LQE.EMPLEADO FROM LQE, LQD WHERE " +
      sql.where + ")";
  r.ok = run.walk(EMP, who, {.table = " EMP ", .with_statement = false, .text = {}}, [&] {
    employees.emplace(EMP.EMPLEADO.text(), EMP);
    return true;
  });
  const auto branches = code_map(
      run, SUC, "SUC", [] { return std::pair(SUC.SUCURSAL.text(), SUC.DESCRIPCION.text()); }, r);
  const auto banks = code_map(
      run, BCO, "BCO", [] { return std::pair(BCO.BANCO.text(), BCO.DESCRIPCION.text()); }, r);
  if (!r.ok) return r;

  for (Taken& t : taken) {
    // A false tick stops the work with ok false; the rows built so far stay in the result.
    if (!run.tick()) {
      r.ok = false;
      return r;
    }
    RelationRow row;
    const LQERecord& h = t.header;
    row.cns = h.CNS.value();
    row.employee = h.EMPLEADO.text();
    row.retired = h.F_RETIRO.value();
    row.motive = h.MOT_RETIRO.text();
    row.bank = h.BANCO.text();
    row.bank_branch = h.SUCURSAL.text();
    // Lines of 850 with a partial severance of 200 give a net of 650.
    row.net = t.lines - h.VLR_CES_PAR.value();
    row.branch = t.branch;
    if (const auto b = branches.find(t.branch); b != branches.end()) row.branch_name = b->second;
    const auto e = employees.find(row.employee);
    if (e != employees.end()) {
      // Puts the employee back into the shared buffer, where KLLD_DISRMPTO can find it.
      EMP = e->second;
      row.names = rt::clip(EMP.APELLIDO.text()) + " " + rt::clip(EMP.NOMBRE.text());
      row.account = EMP.CTA_BCO.text();
      row.entered = EMP.F_ANTIGUEDAD.value();
    } else {
      // Without this, the previous settlement's employee would still be in the buffer when this
      // break is worked out.
      EMP.clear();
    }
    run.user_string(row.names);
    // Comes after the employee lookup so that the settlement's own date wins, also when the
    // employee was not found.
    if (options.direct_contract) row.entered = h.F_INGRESO.value();
    const auto bank = banks.find(row.bank);
    // The bank exports group by this text, so the cut to 60 is part of the key: texts that differ
    // only beyond it fall together.
    row.bank_text = rt::cut(row.bank + " " + row.bank_branch + " " +
                                (bank == banks.end() ? std::string() : bank->second),
                            60);
    // Called before the net test below, so it also sees settlements that the bank relations leave
    // out; the break fields are still blank at this point.
    if (options.taken) options.taken(row);
    if (options.by_break) {
      // The walks have left other rows in the buffers, so this settlement's header and line are
      // restored before the break is computed. A settlement with no line gets a cleared LQD rather
      // than its predecessor's.
      LQE = h;
      if (t.has_line)
        LQD = t.line;
      else
        LQD.clear();
      KLLD_DISRMPTO();
      row.break_key = GLO.RPMTO.text();
      row.break_text = GLO.DESCPMTO.text();
    } else if (row.net <= 0) {
      continue;
    }
    r.rows.push_back(std::move(row));
  }
  return r;
}

// The map's key order becomes the order of the output. The first row of a key fills the
// descriptive fields; later ones only add to the net.
std::vector<BreakExport> break_export(const std::vector<RelationRow>& rows) {
  std::map<std::tuple<std::string, std::string, std::string>, BreakExport> m;
  for (const RelationRow& r : rows) {
    auto [it, added] = m.try_emplace({r.employee, r.branch, r.account});
    if (added)
      it->second = {.employee = r.employee,
                    .names = r.names,
                    .branch = r.branch,
                    .branch_name = r.branch_name,
                    .entered = r.entered,
                    .retired = r.retired,
                    .motive = r.motive,
                    .account = r.account};
    it->second.net += r.net;
  }
  std::vector<BreakExport> out;
  for (auto& [k, v] : m) out.push_back(std::move(v));
  return out;
}

std::vector<BankExport> bank_export(const std::vector<RelationRow>& rows) {
  std::map<std::tuple<std::string, std::string, std::string>, BankExport> m;
  for (const RelationRow& r : rows) {
    auto [it, added] = m.try_emplace({r.bank_text, r.employee, r.account});
    // Count and net are not named here and start at 0, so the two steps below treat the first row
    // like the others.
    if (added)
      it->second = {
          .bank_text = r.bank_text, .employee = r.employee, .names = r.names, .account = r.account};
    ++it->second.count;
    it->second.net += r.net;
  }
  std::vector<BankExport> out;
  for (auto& [k, v] : m) out.push_back(std::move(v));
  return out;
}

// Employee, names and account stay blank, as a total spans many of them. Two rows of one bank with
// nets 300 and 450 give a count of 2 and a net of 750.
std::vector<BankExport> bank_totals_export(const std::vector<RelationRow>& rows) {
  std::map<std::string, BankExport> m;
  for (const RelationRow& r : rows) {
    BankExport& e = m[r.bank_text];
    e.bank_text = r.bank_text;
    ++e.count;
    e.net += r.net;
  }
  std::vector<BankExport> out;
  for (auto& [k, v] : m) out.push_back(std::move(v));
  return out;
}

std::vector<std::string> csv_header() {
  return {"Rompimiento", "Descripción Rompimiento", "Empleado",     "Nombres",
          "Sucursal",    "Descripción Sucursal",    "Cuenta Banco", "Neto",
          "Nro"};
}

// The fields must keep the order of csv_header. The last one is a constant 1, so adding up that
// column counts settlements.
std::vector<std::string> csv_fields(const RelationRow& r) {
  return {r.break_key,
          r.break_text,
          r.employee,
          r.names,
          r.branch,
          r.branch_name,
          r.account,
          rt::format(r.net, "@n015.2"),
          rt::format(1.0, "@n015")};
}

}  // namespace payments
