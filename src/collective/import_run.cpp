/*
 * Imports settlement headers from a fixed-position file into LQE in one transaction, logging the
 * lines it refuses. A run reads the whole file, looks for headers an earlier run left under the
 * same tag of date and file, deletes them with their LQD lines, and then adds one header per
 * accepted line. Each line passes the employee lookup, the dates, the checks against existing
 * settlements and the duplicate test before the shared LQE record is filled and added. A bad line
 * is logged and the run goes on; a failed delete, employee read or add ends it with nothing kept.
 */
#include "collective/import_run.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "collective/import_file.h"
#include "frame/frame.h"
#include "platform/db/transaction.h"
#include "platform/rt/text.h"
#include "shared/header_lines.h"
#include "shared/header_scope.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace collective {
namespace {

constexpr size_t kDeleteChunk = 500;  // headers per statement when an earlier import goes

std::string upper_clip(std::string_view s) {
  return rt::upper(rt::clip(s));
}

// One earlier header found by the tag.
struct Tagged {
  int32_t cns = 0;
  std::string employee, state, financial, indreliq;
};

// One instance serves one run: the counters, the caches and the set of written lines start empty
// and are never reset. import() stops at the first step that returns false, and the message has
// been given by then.
class Importer {
 public:
  Importer(shared::Run& m, const ImportRun& r) : m_(m), ctx_(m.ctx()), r_(r), s_(r.settings) {}

  void run() {
    ctx_.trace = s_.trace;
    GLO.TREG = 0;
    if (m_.desktop()) m_.log().empty();
    m_.log().header(
        {"Para Proceso KllD:WinImpLQE - Importacion de Encabezados de Liquidaciones defintivas " +
             shared::log_date(ctx_.today()),
         shared::user_line(GLO.USUARIO.text(), GLO.COMPANIA.text()),
         "        Fecha " + shared::log_date(r_.date) + " Archivo " + rt::clip(r_.file),
         " Lqe:ValidaOtraLQ " + s_.same_date + " Lqe:ValidaOtraLQ_O " + s_.other,
         " KllD:WinImpLQEoBserv " + rt::clip(s_.observ)});
    import();
    if (errors_ > 0) {
      const std::string text = "Debe revisar el RRU Siguiente, se encontraron errores en el plano ";
      ctx_.notify({text, "Atencion", ui::Icon::Exclamation}, text);
    }
    GLO.TREG = 0;
    GLO.NMBTRB = "";
    show();
    m_.log().end();
  }

 private:
  // Search, question and refusal come before the transaction opens. The deletion and the new
  // headers share it, so the earlier import is lost only if the new one commits.
  void import() {
    // The file first: nothing changes when it cannot be read.
    if (!read_file()) return;
    std::vector<Tagged> earlier;
    // When the file brings its own observations no tag is stored, so there is nothing to find an
    // earlier import by and none is deleted.
    if (!s_.takes_observation()) {
      tag_ = import_tag(r_.date, r_.file);
      if (!find_earlier(earlier) || !may_replace(earlier)) return;
    }
    db::Transaction tx;
    if (!earlier.empty() && !delete_earlier(earlier)) return;
    total_ = static_cast<long long>(lines_.size());
    for (const std::string& text : lines_) {
      if (!import_line(text)) return;  // the transaction rolls back
    }
    // next_ starts at 1 and moves only after a header is added, so 1 means that not one line was
    // written.
    if (next_ == 1) {
      // Nothing new: the earlier import stays as it was.
      tx.rollback();
      const std::string text = "Proceso no generado ";
      ctx_.notify({text, "Revise", ui::Icon::Exclamation}, text);
      ctx_.refuse(text);
      return;
    }
    if (!tx.commit()) {
      const std::string text =
          "No se pudo confirmar la importacion: " + tx.status().text + " " + tx.status().driver;
      ctx_.report({text, " ATENCION ", ui::Icon::Hand}, text);
      ctx_.fail(text);
    }
  }

  bool read_file() {
    ImportFile f = read_import_file(r_.file);
    if (!f.error.empty()) {
      const std::string name = rt::clip(r_.file);
      const std::string code = std::to_string(f.code);
      ctx_.notify({"Archivo " + name + " | error " + f.error + " | " + code + " | " + f.error,
                   " ATENCION ", ui::Icon::Hand},
                  "Archivo " + name + " error " + f.error + "  " + code + "  " + f.error);
      ctx_.fail("Archivo " + name + " error " + f.error);
      return false;
    }
    lines_ = std::move(f.lines);
    return true;
  }

  // A statement that failed: the box on the desktop, the line in both modes; the run fails.
  bool failed(const db::Status& st, const std::string& statement) {
    const std::string text = st.text + " " + st.driver + " " + statement;
    ctx_.report({text, "Error", ui::Icon::Hand}, " error " + text);
    ctx_.fail(" error " + text);
    return false;
  }

  bool send(db::TableAccess& t, const std::string& statement) {
    ctx_.set_statement(statement);
    const bool ok = t.sql(statement);
    ctx_.traced(statement);
    return ok;
  }

  bool find_earlier(std::vector<Tagged>& out) {
    const std::string statement =
        "SELECT * FROM LQE  WHERE  LQE.OBSERVACION    = " + FNSQLFMT(tag_);
    db::Table<LQERecord> q;
    if (!send(q, statement)) return failed(q.status(), statement);
    while (q.next())
      out.push_back({q.CNS.value(), q.EMPLEADO.text(), q.ESTADO.text(), q.CNSFINANCIERO.text(),
                     q.INDRELIQ.text()});
    // The loop ends on an error as well as on the last record; only the status tells a short list
    // from a complete one.
    if (q.status().code != db::kOk && q.status().code != db::kNoRecord)
      return failed(q.status(), statement);
    return true;
  }

  // Only pending, unauthorised settlements of the import go; a header that went further
  // keeps the whole earlier import, and the new one, out.
  bool may_replace(const std::vector<Tagged>& earlier) {
    if (earlier.empty()) return true;
    std::vector<const Tagged*> kept;
    for (const Tagged& t : earlier)
      if (!rt::clip(t.state).empty() || !rt::clip(t.financial).empty() ||
          !rt::clip(t.indreliq).empty())
        kept.push_back(&t);
    if (!kept.empty()) {
      for (const Tagged* t : kept)
        ctx_.line("Liquidacion " + std::to_string(t->cns) + " del empleado " +
                  rt::clip(t->employee) + " de la importacion anterior en estado '" +
                  rt::clip(t->state) + "'" + (rt::clip(t->financial).empty() ? "" : " autorizada") +
                  (rt::clip(t->indreliq).empty() ? "" : " reliquidada") + ": no se borra");
      const std::string text =
          "La importacion anterior tiene liquidaciones que ya no estan pendientes: no se borra ni "
          "se importa";
      ctx_.report({text, "Proceso No Realizado", ui::Icon::Hand}, text);
      ctx_.refuse(text);
      return false;
    }
    status("Borrando " + rt::clip(earlier.front().employee), 0);
    // Only the desktop asks; elsewhere the replacement goes ahead without a question. Any answer
    // but Ok counts as a no.
    if (m_.desktop()) {
      const int answer = ctx_.notify({"Borra Importacion - Continua?", "Importacion Existe",
                                      ui::Icon::Question, ui::Ok | ui::No},
                                     "");
      if (answer != ui::Ok) {
        const std::string text = "Importacion Existe y no la Borro";
        ctx_.notify({text, "Proceso No Realizado", ui::Icon::Hand}, text);
        ctx_.refuse(text);
        return false;
      }
    }
    return true;
  }

  // Removes the LQD lines in batches, then the headers in one statement. With 1200 headers the
  // batches hold 500, 500 and 200, and the percentages come to 41, 83 and 125, which status() caps
  // at 100.
  bool delete_earlier(const std::vector<Tagged>& earlier) {
    db::Table<LQDRecord> lines;
    for (size_t at = 0; at < earlier.size(); at += kDeleteChunk) {
      std::vector<std::string> employees;
      std::vector<int32_t> numbers;
      std::set<std::string> seen;
      for (size_t i = at; i < std::min(earlier.size(), at + kDeleteChunk); ++i) {
        if (seen.insert(earlier[i].employee).second) employees.push_back(earlier[i].employee);
        numbers.push_back(earlier[i].cns);
      }
      const std::string statement =
          "DELETE FROM LQD WHERE" + shared::lines_of_headers_condition(employees, numbers);
      if (!send(lines, statement)) return failed(lines.status(), statement);
      status(
          "Borrando " + rt::clip(earlier[std::min(earlier.size(), at + kDeleteChunk) - 1].employee),
          static_cast<int>((at + kDeleteChunk) * 100 / earlier.size()));
    }
    // The same condition that found them: a header the tag no longer reaches stays.
    const std::string statement = "DELETE FROM LQE WHERE LQE.OBSERVACION = " + FNSQLFMT(tag_) +
                                  " AND LQE.ESTADO = " + FNSQLFMT(" ") +
                                  " AND LQE.CNSFINANCIERO = " + FNSQLFMT(" ") +
                                  " AND LQE.INDRELIQ = " + FNSQLFMT(" ");
    db::Table<LQERecord> headers;
    if (!send(headers, statement)) return failed(headers.status(), statement);
    // The count must match the headers found earlier: if one was changed in between, the condition
    // above skips it and the numbers differ. The false returned makes import() leave without a
    // commit, which also brings back the LQD lines already deleted.
    if (headers.status().rows != static_cast<long long>(earlier.size())) {
      db::Status st = headers.status();
      st.text = "Se esperaba borrar " + std::to_string(earlier.size()) +
                " liquidaciones de la importacion anterior y se borraron " +
                std::to_string(st.rows);
      return failed(st, statement);
    }
    return true;
  }

  void status(std::string text, int percent) {
    GLO.NMBTRB = rt::cut(text, 45);
    GLO.TREG = std::min(percent, 100);
    show();
  }

  void show() {
    if (r_.refresh) r_.refresh();
  }

  void progress() {
    ++read_;
    // Whole percents only, so the screen is redrawn when the number changes and not for each line:
    // with 1000 lines it moves at the 10th, the 20th and so on. The max keeps a zero total out of
    // the division.
    const int percent = static_cast<int>(read_ * 100 / std::max<long long>(total_, 1));
    if (percent != GLO.TREG.get()) {
      GLO.TREG = percent;
      show();
    }
  }

  // Logs a fault of one line and counts it. It stops nothing by itself; the caller decides whether
  // the line is dropped.
  void error(const std::string& line) {
    ctx_.line(line);
    ++errors_;
  }

  // The date of one field, traced; nullopt (an error of the line, said) when it is no day.
  std::optional<rt::Date> date_of(const std::string& employee, const char* name,
                                  const std::string& field) {
    const std::optional<int> d = field_date(field);
    ctx_.traced([&] {
      return " EMPLEADO " + employee + " formato LOC:FECHA " + std::to_string(d.value_or(0)) +
             " LOC:ARC_FECHA " + field + " LOC:F_FECHA " + std::string(8, ' ') + " LOC:ANO " +
             rt::sub(field, 5, 4) + " LOC:MES " + rt::sub(field, 3, 2) + " LOC:DIA " +
             rt::sub(field, 1, 2);
    });
    if (!d)
      error("EMPLEADO " + employee + " FECHA NO VALIDA EN " + name + " '" + field +
            "' (ddmmaaaa): no se graba");
    return d;
  }

  // The employee of the code, when the user may reach it; nullptr otherwise (told).
  const EMPRecord* employee(const std::string& code, bool& ok) {
    // ok tells the two kinds of nullptr apart: true when the employee is absent, of another
    // company or out of the user's reach, false when a statement failed and the run must stop.
    ok = true;
    // Refused codes are cached too, as null pointers, so a code repeated in the file costs one
    // lookup.
    if (auto it = employees_.find(code); it != employees_.end()) return it->second.get();
    if (!reach_loaded_ && !load_reach()) {
      ok = false;
      return nullptr;
    }
    std::unique_ptr<EMPRecord> found;
    EMP.clear();
    EMP.EMPLEADO = code;
    if (!code.empty() && EMP.get(EMP.EMPLLAVE) &&
        rt::clip(EMP.CDGCIA.text()) == rt::clip(GLO.COMPANIA.text()) &&
        (!reach_ || reach_->count(code))) {
      // A copy is kept because EMP is one shared record that the next lookup overwrites.
      found = std::make_unique<EMPRecord>(EMP);
      // Called with no arguments while EMP still holds this employee. ESE.SUCURSAL is saved at
      // once for fill(), since a cached employee does not come this way again.
      O_BUSCARAMASUC();
      ama_[code] = ESE.SUCURSAL.text();
    } else if (EMP.status().code != db::kOk && EMP.status().code != db::kNotFound) {
      ok = failed(EMP.status(), "EMP " + code);
      return nullptr;
    }
    return (employees_[code] = std::move(found)).get();
  }

  // The user's self-service condition on employees, read once.
  bool load_reach() {
    reach_loaded_ = true;
    const std::string condition = shared::self_service_condition("EMP");
    // Without a condition reach_ stays without a value, which employee() takes as no restriction.
    if (condition.empty()) return true;
    const std::string statement = "SELECT EMP.EMPLEADO FROM EMP WHERE " + condition;
    db::Table<EMPRecord> q;
    if (!send(q, statement)) return failed(q.status(), statement);
    // From here reach_ has a value even if no row follows: an empty set lets nobody through,
    // unlike a missing one.
    reach_.emplace();
    while (q.next()) reach_->insert(rt::clip(q.EMPLEADO.text()));
    return true;
  }

  // A check's search: whether a header matches, and its retirement date; failed when the
  // statement failed (an error of the line, told).
  struct Match {
    bool failed = false;
    bool found = false;
    rt::Date retired = 0;
  };
  Match matching(const std::string& statement) {
    db::Table<LQERecord>& q = check_;
    if (!send(q, statement)) {
      error(" error " + q.status().text + " " + q.status().driver + " " + statement);
      return {.failed = true};
    }
    if (!q.next()) return {};
    return {.found = true, .retired = q.F_RETIRO.value()};
  }

  // Only the leading columns a check reads (number, employee, retirement date), not the whole
  // header: the search runs once a line.
  std::string settlements_of(const std::string& employee) const {
    // The text ends in an open AND, so the caller must append one more condition.
    return " SELECT LQE.CNS, LQE.EMPLEADO, LQE.F_RETIRO FROM LQE  WHERE  LQE.EMPLEADO = " +
           FNSQLFMT(employee) + " AND " + " LQE.INDRELIQ NOT IN(" + FNSQLFMT("1") + "," +
           FNSQLFMT("2") + ")" + " AND ";
  }

  // The same-date and other-settlement checks: false when the line is not written (a
  // refusal, or a search that failed).
  bool checks(const std::string& employee, rt::Date retired, rt::Date hired) {
    // S logs an existing settlement on the same retirement date and lets the line through, R logs
    // it and drops the line; any other value skips the search.
    const std::string same = upper_clip(s_.same_date);
    if (same == "S" || same == "R") {
      const std::string statement = settlements_of(employee) + " LQE.F_RETIRO  = " +
                                    kllq::date_literal(retired, GLO.FORMATFECHA.text());
      ctx_.traced([&] { return " ValidaLQeFecha " + employee + " LOC:FILTRADO " + statement; });
      const Match found = matching(statement);
      if (found.failed) return false;
      if (found.found) {
        ctx_.line("El empleado " + employee + " Ya tiene Liquidacion EN LA FECHA " +
                  shared::log_date(found.retired) + " loc:ValidaLqeFecha " +
                  rt::clip(s_.same_date) + (same == "R" ? " No se graba" : ""));
        if (same == "R") return false;
      }
    }
    // The two letters search for different things. T looks for a settlement whose ESTADO is not 2
    // and only logs it; R looks for one retired after the employee's F_ANTIGUEDAD date and drops
    // the line. With that date in January 2020, a settlement of 2021 refuses the line and one of
    // 2019 does not.
    const std::string other = upper_clip(s_.other);
    if (other == "T" || other == "R") {
      const std::string statement =
          settlements_of(employee) +
          (other == "T" ? " LQE.ESTADO  <> " + FNSQLFMT("2")
                        : " LQE.F_RETIRO  >  " + kllq::date_literal(hired, GLO.FORMATFECHA.text()));
      const Match found = matching(statement);
      if (found.failed) return false;
      if (found.found) {
        ctx_.line("El empleado " + employee + " Ya tiene Liquidacion EN LA FECHA " +
                  shared::log_date(found.retired) + " loc:ValidaOtraLQ " + rt::clip(s_.other) +
                  (other == "R" ? " No se graba" : ""));
        if (other == "R") return false;
      }
    }
    return true;
  }

  // Codes the header takes as they come; one no table knows is said.
  template <class T, class Set>
  void known(T& table, const db::Key& key, const std::string& cache_key, Set&& set,
             const std::string& employee, const std::string& what, const std::string& code) {
    if (rt::clip(code).empty()) return;
    // The result is cached for each kind and key, but the message below is repeated for every line
    // with the unknown code. The 0x1f byte keeps joined parts apart, so that ab + c and a + bc
    // stay different keys.
    auto [it, added] = known_.try_emplace(what + '\x1f' + cache_key, false);
    if (added) {
      table.clear();
      set(table);
      it->second = table.get(key);
    }
    if (!it->second)
      ctx_.line("EMPLEADO " + employee + " " + what + " " + rt::clip(code) +
                " no existe: se graba como viene");
  }

  // Works from the codes in the LQE record, so it must run after fill(). An unknown code is only
  // logged and does not count in errors_.
  void warn_unknown_codes(const std::string& employee, const EMPRecord& emp) {
    const std::string motive = LQE.MOT_RETIRO.text();
    known(
        MTR, MTR.MTRLLAVE, motive, [&](auto& t) { t.MOT_RETIRO = motive; }, employee,
        "MOTIVO DE RETIRO", motive);
    const std::string form = LQE.FORMAPAGO.text();
    known(
        FPF, FPF.FPFLLAVE, form, [&](auto& t) { t.FORMAPAGO = form; }, employee, "FORMA DE PAGO",
        form);
    for (const auto& [what, period] :
         {std::pair<std::string, std::string>{"PERIODO DE ULTIMO PAGO", LQE.PER_PRO_ULP.text()},
          {"PERIODO DE ACUMULACION", LQE.PER_PRO_ACUM.text()}}) {
      const std::string tipo = emp.TIPO_NOM.text(), clase = emp.CLASE_NOM.text();
      known(
          CPR, CPR.CPRLLAVE, tipo + '\x1f' + clase + '\x1f' + period,
          [&](auto& t) {
            // The period is looked up within the employee's own TIPO_NOM and CLASE_NOM, and its
            // text is cut by position: 20240302 gives ANO 2024, MES 03 and PERIODO 02.
            t.TIPO_NOM = tipo;
            t.CLASE_NOM = clase;
            t.ANO = rt::sub(period, 1, 4);
            t.MES = rt::sub(period, 5, 2);
            t.PERIODO = rt::sub(period, 7, 2);
          },
          employee, what, period);
    }
  }

  // One line of the file; false when the run cannot go on (it failed).
  bool import_line(const std::string& text) {
    // Counted before the blank test, since total_ includes blank lines and the percentage would
    // otherwise stop short of 100.
    progress();
    if (rt::clip(text).empty()) return true;
    const ImportLine arc = cut_line(text);
    const std::string code = rt::clip(arc.EMPLEADO);
    ctx_.traced(" ");
    ctx_.traced([&] {
      return "inicia KEYFIELD# " + std::to_string(next_) + "  IMPORTANDO EMPLEADO " + code +
             " arc:OBSERVACION " + rt::clip(arc.OBSERVACION);
    });
    bool ok = true;
    const EMPRecord* emp = employee(code, ok);
    if (!ok) return false;
    if (!emp) {
      error("EMPLEADO " + code + " NO EXISTE");
      return true;
    }
    // Logged and counted, but there is no return: the line goes on to the dates and the checks.
    if (!emp->ESTADO.empty()) error("EMPLEADO " + code + " RETIRADO");

    struct DateField {
      const char* name;
      const std::string& field;
      rt::Date value = 0;
    };
    // The order matters: the values are handed on by index below, with F_RETIRO at 0.
    DateField dates[] = {{"F_RETIRO", arc.F_RETIRO},
                         {"F_LIQ", arc.F_LIQ},
                         {"F_ULP", arc.F_ULP},
                         {"F_RET_ANT", arc.F_RET_ANT},
                         {"FECHACTABLE", arc.FECHACTABLE},
                         {"FCH_RETAUTO_DATE", arc.FCH_RETAUTO_DATE}};
    for (DateField& d : dates) {
      const auto v = date_of(code, d.name, d.field);
      // The first bad date drops the line, so its later date fields are not examined; true lets
      // the run go on to the next line.
      if (!v) return true;
      d.value = *v;
    }
    const rt::Date retired = dates[0].value;

    // LQE is shared and may still hold the line before; clearing it keeps old values out of fields
    // that fill() does not set.
    LQE.clear();
    LQE.EMPLEADO = emp->EMPLEADO.text();
    LQE.F_RETIRO = retired;
    if (!checks(code, retired, emp->F_ANTIGUEDAD.value())) return true;
    // insert reports false when the pair of code and retirement date was already taken in this
    // file. It comes after the checks, so a line they refused does not block a later one with the
    // same pair.
    if (!written_.insert({code, retired}).second) {
      error(" ERROR AL GRABAR EMPLEADO " + code + " Posiblemente Duplicado en el Plano");
      return true;
    }
    fill(arc, *emp, dates[1].value, dates[2].value, dates[3].value, dates[4].value, dates[5].value);
    warn_unknown_codes(code, *emp);
    // A failed add ends the whole run, unlike a bad date or a duplicate: returning false makes
    // import() leave the transaction uncommitted, so the headers added before it go as well.
    if (!LQE.add()) {
      db::Status st = LQE.status();
      ctx_.line(" ERROR AL GRABAR EMPLEADO " + code + " " + st.text + " " + st.driver);
      ++errors_;
      return failed(st, "LQE " + code);
    }
    ++next_;
    ctx_.traced([&] {
      return " GRABA EMPLEADO " + code + " LQE:OBSERVACION " + LQE.OBSERVACION.text() +
             "arc:OBSERVACION " + rt::clip(arc.OBSERVACION);
    });
    ctx_.traced([&] {
      return " LQE:INDAFECTSS " + LQE.INDAFECTSS.text() + " arc:INDAFECTSS " + arc.INDAFECTSS;
    });
    ctx_.traced([&] {
      return " LQE:FORMAPAGO " + LQE.FORMAPAGO.text() + " arc:FORMAPAGO " + rt::clip(arc.FORMAPAGO);
    });
    return true;
  }

  // Expects LQE cleared, with EMPLEADO and F_RETIRO set by import_line. The file gives the dates,
  // the codes and the observation; the fields from TIPO_NOM to NROCONTRATO are copied from the
  // cached employee record.
  void fill(const ImportLine& arc, const EMPRecord& emp, rt::Date liq, rt::Date ulp,
            rt::Date ret_ant, rt::Date contable, rt::Date retauto) {
    LQE.F_LIQ = liq;
    LQE.MOT_RETIRO = rt::clip(arc.MOT_RETIRO);
    LQE.PER_PRO_ULP = rt::clip(arc.PER_PRO_ULP);
    LQE.F_ULP = ulp;
    LQE.PER_PRO_ACUM = rt::clip(arc.PER_PRO_ACUM);
    LQE.FORMAPAGO = rt::clip(arc.FORMAPAGO);
    // A blank F_RET_ANT (0) takes this line's F_RETIRO, which import_line has already set.
    LQE.F_RET_ANT = ret_ant > 0 ? ret_ant : LQE.F_RETIRO.value();
    LQE.TIPO_NOM = emp.TIPO_NOM.text();
    LQE.CLASE_NOM = emp.CLASE_NOM.text();
    LQE.REL_LABORAL = emp.REL_LABORAL.text();
    LQE.REL_SINDICAL = emp.REL_SINDICAL.text();
    LQE.GRUPO = emp.GRUPO.text();
    LQE.SUBGRUPO = emp.SUBGRUPO.text();
    LQE.DPTO = emp.DPTO.text();
    LQE.CCOSTO = emp.CCOSTO.text();
    LQE.OFICIO = emp.OFICIO.text();
    LQE.AREA = emp.AREA.text();
    LQE.UBICACION = emp.UBICACION.text();
    LQE.NIVEL = emp.NIVEL.text();
    LQE.SECCION = emp.SECCION.text();
    LQE.PROYECTO = emp.PROYECTO.text();
    LQE.DIVISION = emp.DIVISION.text();
    LQE.SUBDIVISION = emp.SUBDIVISION.text();
    LQE.PRODUCTO = emp.PRODUCTO.text();
    LQE.TP_CONTR = emp.TP_CONTR.text();
    LQE.CDG_CCF = emp.CDG_CCF.text();
    LQE.CLASE_EMP = emp.CLASE_EMP.text();
    LQE.BANCO = emp.BANCO.text();
    LQE.SUCURSAL = emp.SUCURSAL.text();
    LQE.CTA_BCO = emp.CTA_BCO.text();
    LQE.NROCONTRATO = emp.NROCONTRATO.text();
    LQE.SUCURSALAMA = ama_[rt::clip(emp.EMPLEADO.text())];
    // The tag stored here is what find_earlier and delete_earlier search by, so both sides must
    // use the same text from import_tag.
    LQE.OBSERVACION = s_.takes_observation() ? rt::clip(arc.OBSERVACION) : tag_;
    LQE.INDAFECTSS = rt::clip(arc.INDAFECTSS);
    LQE.F_INGRESO = emp.F_ANTIGUEDAD.value();
    LQE.FECHACTABLE = contable;
    LQE.FCH_RETAUTO_DATE = retauto;
    LQE.FCH_RETAUTO_TIME = 0;
    LQE.FCH_MDF_DATE = ctx_.today();
    LQE.FCH_MDF_TIME = ctx_.clock();
    LQE.USUARIO = rt::clip(GLO.USUARIO.text());
    LQE.CNSHSL = emp.CNSHSL.value();
    shared::store_blank_state(LQE);
  }

  shared::Run& m_;
  run::Context& ctx_;
  const ImportRun& r_;
  const ImportSettings& s_;
  std::vector<std::string> lines_;
  db::Table<LQERecord> check_;  // the checks' searches, one buffer for the run
  std::string tag_;
  long long total_ = 0, read_ = 0;
  // Counts messages, not lines: a retired employee with a bad date adds two.
  size_t errors_ = 0;
  int next_ = 1;  // KEYFIELD#
  std::unordered_map<std::string, std::unique_ptr<EMPRecord>> employees_;
  std::unordered_map<std::string, std::string> ama_;
  std::unordered_map<std::string, bool> known_;
  bool reach_loaded_ = false;
  std::optional<std::unordered_set<std::string>> reach_;
  std::set<std::pair<std::string, rt::Date>> written_;
};

}  // namespace

bool ImportSettings::takes_observation() const {
  return upper_clip(observ) == "S";
}

ImportSettings read_import_settings() {
  ImportSettings s;
  s.trace =
      rt::to_number(LEERVSV(kImportProcedure, 0,
                            "Visualizar Importacion de Encanezados de Liquidaciones Defintivas",
                            "Numerica", "")) != 0;
  s.same_date =
      LEERVSV("Lqe:ValidaOtraLQ", 0, "Validar Otra Liquidacion Realizada En la misma fecha ",
              "Alfanumerica", "S");
  s.other = LEERVSV("Lqe:ValidaOtraLQ_O", 0, "Validar Otra Liquidacion Realizada En estado 2",
                    "Alfanumerica", "N");
  s.observ =
      LEERVSV("KllD:WinImpLQEoBserv", 0, "Incluye Observacion en el Plano ", "Alfanumerica", "N");
  // Overrides the value just read. An import with observations has no tag, so a repeat of the same
  // file cannot replace the first; refusing same-date settlements keeps it from adding the headers
  // twice.
  if (s.takes_observation()) s.same_date = "R";
  return s;
}

// The tag identifies an import by date and file name together, so the same file under another date
// counts as a separate import. It is cut to 255, the width OBSERVACION has in the file layout;
// names that differ only past the cut give the same tag.
std::string import_tag(rt::Date date, std::string_view file) {
  return rt::cut(shared::log_date(date) + rt::clip(file), 255);
}

void run_import(shared::Run& m, const ImportRun& r) {
  Importer(m, r).run();
}

}  // namespace collective
