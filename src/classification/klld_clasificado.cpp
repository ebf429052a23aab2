// KLLD:CLASIFICADO: the pending (or deferred) settlements of a classified run, into LQLQE.
// On the desktop the user chooses the criteria and each settlement is tested against them;
// in web mode the caller's criteria rows become the statement's condition.
#include <optional>
#include <string>
#include <vector>

#include "classification/catalogues.h"
#include "classification/classification.h"
#include "platform/framework/level.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "settlement/criteria_sql.h"
#include "shared/header_scope.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/run.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace classification {
namespace {

std::string key(std::string_view s) {
  return rt::upper(rt::clip(s));
}

// A line of the caller's run log (open on this thread; opened for the line when it is not).
void log_line(const std::string& line) {
  RRU.RECORD = line;
  if (RRU.add()) return;
  if (RRU.open() || (RRU.create() && RRU.open())) {
    RRU.RECORD = line;
    RRU.add();
    RRU.close();
  }
}

std::vector<suite::QclEntry> chosen_criteria() {
  std::vector<suite::QclEntry> out;
  for (const suite::QclEntry& e : GLO.QCL.entries())
    if (e.CNS > 0) out.push_back(e);
  return out;
}

// The label and the two bounds joined by "-" (dates as YYYYMMDD), cut to 30.
std::string description_of(const suite::QclEntry& c) {
  const auto bound = [&](const std::string& b) {
    if (!is_date_criterion(c.CLASIFICA)) return rt::clip(b);
    const rt::Date d = static_cast<rt::Date>(rt::to_number(b));
    return d > 0 ? std::to_string(rt::to_yyyymmdd(d)) : std::string();
  };
  return rt::cut(rt::clip(c.CLASIFICA) + "-" + bound(c.DESDE) + "-" + bound(c.HASTA), 30);
}

// The employee's branch of the AMA service: the first service of type 'R'.
class AmaBranches {
 public:
  // False when the services cannot be read (the reason in status()).
  bool Read() {
    const std::string statement =
        " SELECT * FROM SER  WHERE  SER.TIPO = " + FNSQLFMT("R") + " ORDER BY SER.SERVICIO";
    if (!ser_.sql(statement)) return false;
    while (ser_.next()) {
      if (ser_.TIPO == "R") {
        service_ = ser_.SERVICIO.text();
        return true;
      }
    }
    return ser_.error_code() == db::kOk || ser_.error_code() == db::kNoRecord;
  }
  const db::Status& status() const { return ser_.status(); }

  // The branch; nullopt when the employee has no affiliation (or there is no such service).
  std::optional<std::string> Of(const std::string& employee) {
    if (service_.empty()) return std::nullopt;
    ese_.clear();
    ese_.EMPLEADO = employee;
    ese_.SERVICIO = service_;
    if (!ese_.get(ese_.ESELLAVE)) return std::nullopt;
    return ese_.SUCURSAL.text();
  }

 private:
  db::Table<SERRecord> ser_;
  db::Table<ESERecord> ese_;
  std::string service_;
};

bool is_ama(const suite::QclEntry& c) {
  return key(c.CLASIFICA) == "SUCURSAL AMA";
}

// The settlement's value for a criterion, compared as text; nullopt: the label restricts
// nothing. Dates are compared as numbers by the caller.
std::optional<std::string> text_value(const LQERecord& s, const std::string& label) {
  static const std::pair<const char*, const char*> kColumns[] = {
      {"FORMA PAGO", "FORMAPAGO"},
      {"CCOSTO", "CCOSTO"},
      {"DEPTO", "DPTO"},
      {"SECCION", "SECCION"},
      {"AREA", "AREA"},
      {"NIVEL", "NIVEL"},
      {"UBICACION", "UBICACION"},
      {"GRUPO", "GRUPO"},
      {"SUBGRUPO", "SUBGRUPO"},
      {"DIVISION", "DIVISION"},
      {"SUBDIVISION", "SUBDIVISION"},
      {"RELACION LABORAL", "REL_LABORAL"},
      {"RELACION SINDICAL", "REL_SINDICAL"},
      {"TIPO CONTRATO", "TP_CONTR"},
      {"OFICIO", "OFICIO"},
      {"PERIODOACUM", "PER_PRO_ACUM"},
  };
  for (const auto& [name, column] : kColumns)
    if (label == name) return s.field(column)->text();
  return std::nullopt;
}

// Whether a criterion lets the settlement through (bounds included).
bool lets_through(const LQERecord& s, const suite::QclEntry& c, AmaBranches& ama) {
  const std::string label = key(c.CLASIFICA);
  const std::string low = rt::clip(c.DESDE);
  const std::string high = rt::clip(c.HASTA);
  if (is_date_criterion(label)) {
    const double d = label == "FECHA DE RETIRO"  ? s.F_RETIRO.value()
                     : label == "FECHA CONTABLE" ? s.FECHACTABLE.value()
                                                 : s.F_LIQ.value();
    return d >= rt::to_number(low) && d <= rt::to_number(high);
  }
  if (label == "SUCURSAL AMA") {
    const auto branch = ama.Of(s.EMPLEADO.text());
    return !branch || (*branch >= low && *branch <= high);
  }
  if (label == "NOMINA") {
    // The payroll's type against characters 1-2 of the bounds, its class against 3-4.
    const std::pair<std::string, std::string> v{rt::clip(s.TIPO_NOM.text()),
                                                rt::clip(s.CLASE_NOM.text())};
    const std::pair<std::string, std::string> lo{rt::clip(rt::sub(low, 1, 2)),
                                                 rt::clip(rt::sub(low, 3, 2))};
    const std::pair<std::string, std::string> hi{rt::clip(rt::sub(high, 1, 2)),
                                                 rt::clip(rt::sub(high, 3, 2))};
    return v >= lo && v <= hi;
  }
  const auto v = text_value(s, label);
  return !v || (rt::clip(*v) >= low && rt::clip(*v) <= high);
}

class Selection {
 public:
  Outcome Run() {
    list().free();
    GLO.ORDEN.clear();
    GLO.DESCCLASIF.clear();
    web_ = ZEF.web_mode();
    if (!web_) {
      GLO.FILTRADO.clear();
      if (KLLD_WinClaLQE() != fw::RequestCompleted) {
        GLO.QCL.free();
        ui::message("Proceso No Continuado", "Atencion", ui::Icon::Hand, ui::Ok);
        return Outcome::Cancelled;
      }
    }
    criteria_ = chosen_criteria();
    std::string condition;
    if (web_ && !web_condition(condition)) return Outcome::Refused;
    if (!criteria_.empty()) GLO.DESCCLASIF = description_of(criteria_.front());

    if (!ama_.Read()) return Failed(ama_.status(), " SER ");
    std::string statement =
        "Select * FROM LQE  WHERE  LQE.ESTADO = " + FNSQLFMT(deferred() ? "X" : " ");
    // The same headers the settlement lists show the user.
    statement += shared::header_restrictions();
    if (!condition.empty()) statement += " AND " + condition;

    db::Table<LQERecord> walk;
    if (!walk.sql(statement)) return Failed(walk.status(), " ");
    while (walk.next()) {
      if (!passes(walk)) continue;
      list().buf.EMPLEADO = walk.EMPLEADO.text();
      list().buf.F_RETIRO = walk.F_RETIRO.value();
      list().buf.CNS = walk.CNS.value();
      list().add();
    }
    if (walk.error_code() != db::kOk && walk.error_code() != db::kNoRecord)
      return Failed(walk.status(), " ");
    return Outcome::Selected;
  }

 private:
  // The caller's criteria as the statement's condition; a free SQL text, no criterion or a
  // label the settlement catalogue does not know is refused with a run-log line.
  bool web_condition(std::string& condition) {
    if (!GLO.FILTRADO.empty()) {
      log_line(
          "Clasificacion rechazada: el proceso Kweb debe indicar los criterios de clasificacion, "
          "no una condicion SQL");
      return false;
    }
    if (criteria_.empty()) {
      log_line("Indico para el proceso Kweb, clasificacion y no la indico");
      return false;
    }
    std::vector<suite::QclEntry> in_sql;
    for (suite::QclEntry c : criteria_) {
      const std::string column = settlement_column(c.CLASIFICA);
      if (column.empty()) {
        log_line("Clasificacion rechazada: " + rt::clip(c.CLASIFICA) +
                 " no es una clasificacion de liquidaciones");
        return false;
      }
      if (is_ama(c)) continue;  // the affiliation's branch is tested per settlement
      c.CAMPO = column;
      in_sql.push_back(c);
    }
    const CriteriaSql s =
        build_criteria_sql(in_sql, {.tables = {"LQE"}, .dates = true, .joiner = " AND "});
    if (!s.ok) {
      log_line("Clasificacion rechazada: " + s.error);
      return false;
    }
    condition = s.condition;
    return true;
  }

  bool passes(const LQERecord& s) {
    if (web_) {
      for (const suite::QclEntry& c : criteria_)
        if (is_ama(c) && !lets_through(s, c, ama_)) return false;
      return true;
    }
    if (criteria_.empty()) return false;
    bool pass = true;
    for (const suite::QclEntry& c : criteria_) pass = lets_through(s, c, ama_) && pass;
    return pass;
  }

  Outcome Failed(const db::Status& st, const std::string& what) {
    list().free();
    const std::string text = std::to_string(st.code) + what + st.driver;
    if (web_)
      log_line("Error al seleccionar las liquidaciones: " + text + " " + st.statement);
    else
      ui::stop(text, st.statement);
    return Outcome::Failed;
  }

  // Inside a long run the selection is the run's own, with the run's scope: another thread's
  // window cannot change them under it.
  static q::Queue<LqlqeEntry>& list() {
    shared::Run* r = shared::current_run();
    return r ? r->glo.LQLQE : GLO.LQLQE;
  }
  static bool deferred() {
    shared::Run* r = shared::current_run();
    return r ? r->glo.APLAZA == "1" : GLO.APLAZA == "1";
  }

  bool web_ = false;
  std::vector<suite::QclEntry> criteria_;
  AmaBranches ama_;
};

}  // namespace
}  // namespace classification

classification::Outcome KLLD_CLASIFICADO() {
  return classification::Selection().Run();
}
