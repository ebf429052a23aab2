// OLQDEF: the computation driver. Checks the parameter tables, loads the concept table,
// walks the scope and hands each settlement to the computation library or to the own
// computation, checks the net and records the run in the run log.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "classification/classification.h"
#include "computation/computation.h"
#include "computation/concept_table.h"
#include "computation/own_computation.h"
#include "platform/db/scalar.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "platform/run/request_fields.h"
#include "platform/ui/message.h"
#include "shared/codes.h"
#include "shared/header_scope.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/run.h"
#include "shared/sql_check.h"
#include "settlement/settlement.h"
#include "suite/siblings/concept_variables.h"
#include "suite/siblings/security.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/user_variables.h"
#include "suite/siblings/yearly_values.h"
#include "suite/tables.h"

namespace computation {
namespace {

constexpr const char* kProcedure = "OLQDEF";
constexpr const char* kLibrary = ".\\KLDFN.DLL";

// Scope words and codes are compared in this form, so "global " and "GLOBAL" are the same.
std::string key(std::string_view s) {
  return rt::upper(rt::trim(s));
}

std::string num(double v) {
  return fmt::format("{}", v);
}

// The tables a web run opens for itself, closed however the run ends.
class OwnTables {
 public:
  // Each table is noted once its relation is open, so the destructor closes exactly the ones in
  // the list.
  OwnTables() {
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&LQE), static_cast<db::TableAccess*>(&LQD),
          static_cast<db::TableAccess*>(&ACU), static_cast<db::TableAccess*>(&EMP),
          static_cast<db::TableAccess*>(&CPT), static_cast<db::TableAccess*>(&CAD),
          static_cast<db::TableAccess*>(&FACES), static_cast<db::TableAccess*>(&PRF),
          static_cast<db::TableAccess*>(&PCE), static_cast<db::TableAccess*>(&VLD),
          static_cast<db::TableAccess*>(&VSY), static_cast<db::TableAccess*>(&VSV),
          static_cast<db::TableAccess*>(&WQBS), static_cast<db::TableAccess*>(&ESSO)}) {
      fw::Relate(*t).Open();
      opened_.push_back(t);
    }
  }
  // Closed in the reverse of the opening order.
  ~OwnTables() {
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) fw::Relate(**it).Close();
  }
  // A copy would close the same relations a second time.
  OwnTables(const OwnTables&) = delete;
  OwnTables& operator=(const OwnTables&) = delete;

 private:
  std::vector<db::TableAccess*> opened_;
};

// Run() goes through the stages in a fixed order. Parameters(), LoadConcepts() and Scope() can
// each stop the run, after putting the reason in the context, and they leave in the members what
// the later stages read: the desertion switch must be known before the concepts are filtered, and
// the concept table and working_ before a settlement is computed.
class Driver {
 public:
  Driver(shared::Run& r, std::string_view scope, std::string_view aplaza, int32_t cns)
      : run_(r), ctx_(r.ctx()), scope_(scope), aplaza_(aplaza), cns_(cns) {}

  // TREG holds the percentage that LoadConcepts() counts up; it goes back to 0 however the run
  // ends, also after a refusal.
  ~Driver() { GLO.TREG = 0; }

  void Run() {
    if (!ctx_.web()) run_.log().empty();
    if (!Parameters()) return;
    if (!LoadConcepts()) return;
    if (!Scope()) return;
    // Only the first character of the variable goes to the loader: "2-Definitivas" is passed as
    // "2".
    if (ctx_.web()) {
      O_CARGARCVR(rt::sub(LEERVSV("zef:LqetpCargaCVR", 0,
                                  "Forma de Cargar el CVR en Memoria , 1-Periodicas,2-Definitvas,"
                                  "3_consolidados, Blanco todas",
                                  "Alfanumerica", ""),
                          1, 1));
      O_CARGARCAD();
    }
    Header();
    Settlements();
    Summary();
    run_.log().end();
  }

 private:
  // ------------------------------------------------------------------ checks and settings
  bool Parameters() {
    // The three tables are all tried before the run is refused, so the log names each one that is
    // missing and not just the first.
    bool missing = false;
    const auto one_row = [&](db::TableAccess& t, const char* text, const char* message) {
      ctx_.set_statement(text);
      const bool sent = t.sql(text);
      shared::sql_check(ctx_, t.status());
      // A refused statement and an empty table count alike. A row that is found stays in the
      // table's buffer, where the rest of the run reads it.
      if (!sent || !t.next()) {
        missing = true;
        ctx_.line(message);
      }
    };
    one_row(VSY, "SELECT * FROM VSY", "Revise parametros generales VSY - No Existen Error Fatal");
    one_row(VLD, "SELECT * FROM VLD", "Revise parametros DE LIQUIDACION - No Existen Error Fatal");
    one_row(PCE, "SELECT * FROM PCE", "Revise parametros DE CESANTIAS - No Existen Error Fatal");
    if (missing) {
      ctx_.line("Revise RRU Parametros NO DEFINIDOS ");
      ctx_.refuse("Parametros de liquidacion no definidos (VSY, VLD o PCE)");
      return false;
    }

    // Needs the VSY row read above, which names the concept that holds the variable.
    const std::string cargar =
        rt::cut(VARCPTGEN(VSY.CPTO_BAS.text(), "No", "No", "Liq:CargarVSV"), 4);
    // A lambda and not a value, so that the second log line counts again after the user variables
    // were loaded.
    const auto loaded = [] { return std::to_string(kllq::loaded_user_variables().size()); };
    ctx_.line(" LIQ:CARGARVSV " + cargar + " VSY:CPTO_BAS " + VSY.CPTO_BAS.text() +
              " RECORDS(MEM:QGLVSV) " + loaded());
    if (key(cargar) == "S") O_CARGARVSV(1);
    ctx_.line(" DESPUES DE O_CargarVSV LIQ:CARGARVSV " + cargar + " VSY:CPTO_BAS " +
              VSY.CPTO_BAS.text() + " RECORDS(MEM:QGLVSV) " + loaded());

    {
      const char* text = "SELECT * FROM PRF";
      ctx_.set_statement(text);
      const bool sent = PRF.sql(text);
      shared::sql_check(ctx_, PRF.status());
      if (!sent || !PRF.next()) {
        // On the desktop only an explicit Ok goes on without withholding parameters; the preset
        // button is No.
        const int b =
            ctx_.notify({"No hay Parámetros de Retención en la Fuente definidos - Continua?", "",
                         ui::Icon::Question, ui::Ok | ui::No, ui::No},
                        "No hay Parámetros de Retención en la Fuente definidos");
        // A web run has nobody to answer the question, so it is refused whatever notify() returns.
        if (ctx_.web() || b != ui::Ok) {
          ctx_.refuse("No hay Parámetros de Retención en la Fuente definidos");
          return false;
        }
      }
    }

    // The constructor's three parameters are used only in this block. The run's copy and the
    // global one get the same scope and flag, so that code reading either sees the same request.
    if (ctx_.web()) {
      run_.glo.TIPO_LIQ = rt::trim(scope_);
      run_.glo.APLAZA = rt::trim(aplaza_);
      GLO.TIPO_LIQ = run_.glo.TIPO_LIQ.get();
      GLO.APLAZA = run_.glo.APLAZA.get();
      if (key(run_.glo.TIPO_LIQ.get()) == "PARTICULAR") {
        // The buffer is cleared so that only the number serves as key. The row found becomes the
        // header that Settlement() works on.
        LQE.clear();
        LQE.CNS = cns_;
        if (!LQE.get(LQE.LQELLAVE0)) {
          const std::string line =
              "Empleado NO ENCONTRADO REVISE in:cnsLQE " + std::to_string(cns_);
          ctx_.line(line);
          ctx_.refuse(line);
          return false;
        }
      }
    }

    // The name is filled in before the notice, which prints it. It changes the buffer only; the
    // parameter row is not written here.
    if (rt::trim(VLD.DLL_LIQ.text()).empty()) {
      VLD.DLL_LIQ = "LDFNW";
      ctx_.notify(
          {"Revise Parametros de Liquidacion Definitva", "Se liquida con " + VLD.DLL_LIQ.text()},
          "Revise Parametros de lIquidacion Definitva Se liquida con " + VLD.DLL_LIQ.text());
    }

    // The picture forms the retirement date in the statement of NetCheck() and is handed to the
    // own computation.
    date_picture_ =
        rt::cut(LEERVSV("Sys:FormatFecha", 0, "Formato Fecha Mssql=loc:FORMATF Oracle=@D10",
                        "Alfanumerica", "@D12"),
                10);
    // A concept without the variable leaves it blank.
    const std::string parm = VSY.CPTO_PARM.text();
    agr_cpts_liq_ = rt::cut(VARCPTGEN(parm, "", "", "Lqe:AgrCptsLiq"), 20);
    agr_cpt_desertar_ = rt::cut(VARCPTGEN(parm, "", "", "Lqe:AgrCptDesertar"), 20);
    retiro_desertar_ = rt::cut(VARCPTGEN(parm, "", "", "Lqe:RetiroDesertar"), 60);
    // Only a capital "S" switches desertion on; unlike the answer for the user variables above,
    // this one does not go through key().
    desertion_ = rt::trim(retiro_desertar_) == "S";
    // The run goes on after this notice: with a blank grouping, LoadConcepts() applies no
    // desertion filter at all.
    if (desertion_ && rt::trim(agr_cpt_desertar_).empty())
      ctx_.notify({"Revise Agrupacion de Conceptos de Deserccion , No existen en la variable",
                   "Lqe:AgrCptDesertar del cocncepto VSY:CPTO_PARM " + VSY.CPTO_PARM.text()},
                  "Revise Agrupacion de Conceptos de Deserccion , No existen en la variable "
                  "Lqe:AgrCptDesertar del cocncepto VSY:CPTO_PARM " +
                      VSY.CPTO_PARM.text());
    return true;
  }

  // Uses a table object of its own, so the shared CAD buffer keeps its row. Only the first four
  // characters of the grouping count.
  bool InGrouping(const std::string& grouping, const std::string& concepto) {
    db::Table<CADRecord> cad;
    cad.AGRUPACION = rt::cut(rt::trim(grouping), 4);
    cad.CONCEPTO = concepto;
    return cad.get(cad.CADLLAVE);
  }

  // A concept enters the table when it has a policy and passes the groupings that are set; each
  // one a grouping leaves out gets a log line.
  bool LoadConcepts() {
    GLO.TREG = 0;
    tab_c_.clear();
    const double total = db::scalar_number("SELECT COUNT(*) FROM CPT");
    // The order matters: rows are added as they come, so the library's list follows PRIOR_DEF as
    // well.
    const std::string text =
        " SELECT * FROM CPT WHERE  CPT.POL_DEF > " + FNSQLFMT(" ") + " ORDER BY CPT.PRIOR_DEF";
    db::Table<CPTRecord> cpt;
    ctx_.set_statement(text);
    cpt.sql(text);
    shared::sql_check(ctx_, cpt.status());
    int count = 0;
    db::Table<FACESRecord> faces;
    while (cpt.next()) {
      ++count;
      // The total counts the whole of CPT and not just the rows with a policy: 50 rows read of 200
      // show 25, and the bar may end below 100. The test keeps an empty table from dividing by
      // zero.
      if (total > 0) GLO.TREG = static_cast<int32_t>(count * 100 / total);
      // Catches a policy that passed the statement's comparison but is blank once trimmed.
      if (rt::trim(cpt.POL_DEF.text()).empty()) continue;
      const std::string c = cpt.CONCEPTO.text();
      const std::string tail = " cpt:pol_def " + cpt.POL_DEF.text();
      // A blank grouping lets every concept through; otherwise only its members are loaded.
      if (!rt::trim(agr_cpts_liq_).empty() && !InGrouping(agr_cpts_liq_, c)) {
        ctx_.line("en cargar cpt NO CARGADO CAMBIO DE REGIMEN CPT:CONCEPTO " + c + tail +
                  " Lqe:AgrCptsLiq " + agr_cpts_liq_);
        continue;
      }
      // With a desertion grouping set, the two kinds of run load opposite halves: if concept A
      // belongs to it and B does not, a desertion run loads A and leaves out B, and any other run
      // loads B and leaves out A.
      if (!rt::trim(agr_cpt_desertar_).empty()) {
        const bool in = InGrouping(agr_cpt_desertar_, c);
        if (desertion_ && !in) {
          ctx_.line("en cargar cpt NO CARGADO DESERCION CPT:CONCEPTO " + c + tail +
                    " Lqe:AgrCptDesertar " + agr_cpt_desertar_);
          continue;
        }
        if (!desertion_ && in) {
          ctx_.line("en cargar cpt NO CARGADO POR AGRUPACION DE DESERCION CPT:CONCEPTO " + c +
                    tail + " Lqe:AgrCptDesertar " + agr_cpt_desertar_);
          continue;
        }
      }
      // The object is used again for each concept; clearing it keeps the code and value of the
      // previous concept's FACES row out of this one.
      faces.clear();
      faces.CNSFACES = cpt.CNS_FACES.value();
      faces.get_or_clear(faces.FACESLLAVE0);
      TabCEntry e;
      e.TIPO = rt::cut(cpt.TIPO.text(), 1);
      e.PRIORIDAD = cpt.PRIOR_DEF;
      e.CONCEPTO = rt::cut(c, 4);
      e.DESCRIPCION = rt::cut(cpt.DESCRIPCION.text(), 30);
      e.MOD_PREST = rt::cut(cpt.MOD_PREST.text(), 1);
      e.POL_DEF = rt::cut(cpt.POL_DEF.text(), 5);
      e.CNS_FACES = cpt.CNS_FACES;
      e.FACES_CODIGO = faces.CODIGO.text();
      e.FACES_VALOR = faces.VALOR;
      tab_c_.add(e);
    }
    // Also reached when policies exist but the groupings left out every concept.
    if (tab_c_.empty()) {
      ctx_.notify({"No existen politicas definitivas definidas", "Revise Conceptos"},
                  "No existen politicas definitivas definidas Revise Conceptos");
      ctx_.refuse("No existen politicas definitivas definidas");
      return false;
    }
    return true;
  }

  // After a classified selection working_ becomes "Particular", since each chosen header is then
  // computed by itself. The run's TIPO_LIQ stays "Clasificado", and it is the one Settlements()
  // branches on, so the two must not be merged.
  bool Scope() {
    working_ = rt::trim(run_.glo.TIPO_LIQ.get());
    if (key(working_) == "CLASIFICADO") {
      KLLD_CLASIFICADO();
      working_ = "Particular";
      if (run_.glo.LQLQE.records() == 0) {
        ctx_.notify({"No hay empleados para esa Clasificacion", "Atencion"},
                    "No hay empleados para esa Clasificacion Atencion");
        ctx_.refuse("No hay empleados para esa Clasificacion");
        return false;
      }
    }
    return true;
  }

  // Comes after the concepts are loaded and the scope is settled, as it prints the number of
  // concepts and the desertion switch.
  void Header() {
    const std::string lines[] = {
        "   Para la Politica " + rt::trim(VLD.DLL_LIQ.text()) + "- Liquidacion definitiva " +
            shared::log_date(ctx_.today()),
        shared::user_line(GLO.USUARIO.get(), GLO.COMPANIA.text(), 9),
        "Tipo de Liquidacion " + rt::trim(run_.glo.TIPO_LIQ.get()) + " ZEF:PROCESO_WEB " +
            ZEF.PROCESO_WEB.get() + " glo:N_CPT " + std::to_string(tab_c_.size()) +
            " LQE:INDRELIQ " + LQE.INDRELIQ.text(),
        "Loc:Ind_deSERSION " + std::string(desertion_ ? "1" : "0") + " VSY:CPTO_PARM " +
            VSY.CPTO_PARM.text() + " Lqe:RetiroDesertar " + rt::trim(retiro_desertar_),
        "     VERSION " + rt::trim(ZEF.CNFOPCION.text()) + " EJECUTADA DESDE APP - KLDFN "};
    run_.log().header({lines[0], lines[1], lines[2], lines[3], lines[4]});
  }

  // What the run did, always the log's last line: a desktop log that ends at its header is
  // never left empty.
  void Summary() {
    ctx_.line(fmt::format(" Liquidaciones calculadas {} Lineas {} Errores {}", settlements_, lines_,
                          ctx_.result().reasons.size()));
  }

  // ------------------------------------------------------------------ the settlements
  std::string PendingState() const { return rt::trim(run_.glo.APLAZA.get()) == "1" ? "X" : " "; }

  void Settlements() {
    const std::string scope = key(run_.glo.TIPO_LIQ.get());
    if (scope == "CLASIFICADO") {
      for (const LqlqeEntry& s : run_.glo.LQLQE.entries()) {
        // Reads the entry's header into the LQE buffer, where Settlement() expects it; an entry
        // that cannot be read is passed over and the rest go on.
        if (!shared::read_header(s.CNS)) continue;
        ctx_.line(" **********ENTRA A LIQUIDAR EMPLEADO " + rt::trim(LQE.EMPLEADO.text()) +
                  " CCOSTO " + rt::trim(LQE.CCOSTO.text()));
        Settlement();
      }
      return;
    }
    if (scope == "GLOBAL") {
      Global();
      return;
    }
    // A scope that is neither of the two above means the single header already in the LQE buffer.
    Settlement();
  }

  bool OwnKind() const {
    const std::string k = key(LQE.INDRELIQ.text());
    return k == shared::kReliqManual || k == shared::kReliqTaxi;
  }

  // The minimum legal salary of the header's retirement year into VSY:SAL_MIN_LEGA; false,
  // with its log line, when the year has none.
  bool MinimumSalary() {
    // The year is that of the retirement and not of the run: a retirement in 2023 computed in 2024
    // takes the 2023 salary. The value stays in the shared VSY buffer, so it has to be set again
    // for each header.
    const int y = rt::year(LQE.F_RETIRO);
    VSY.SAL_MIN_LEGA = LEERESSO_P(y, "SALARIOS");
    // Zero or less counts as a year without a salary, and the settlement is not computed.
    if (VSY.SAL_MIN_LEGA > 0) return true;
    const std::string line =
        "Tabla ESSO SAL_MIN_LEGA = 0  Atencion YEAR(LQE:F_RETIRO) " + std::to_string(y);
    ctx_.line(line);
    ctx_.refuse(line);
    return false;
  }

  // A settlement authorised, posted or closed keeps its lines: its voucher and payment
  // document were made of them. True, with its log line, when the header is one.
  bool Closed() {
    if (!shared::is_closed(LQE)) return false;
    // An authorised header is explained by its payment document, any other closed one by its
    // state.
    const std::string why = shared::is_authorised(LQE)
                                ? "documento de pago " + rt::trim(LQE.CNSFINANCIERO.text())
                                : "estado '" + rt::trim(LQE.ESTADO.text()) + "'";
    const std::string line = fmt::format(
        "La liquidacion {} del empleado {} esta autorizada, contabilizada o cerrada ({}): no se "
        "vuelve a liquidar",
        LQE.CNS.value(), rt::trim(LQE.EMPLEADO.text()), why);
    ctx_.line(line);
    ctx_.refuse(line);
    return true;
  }

  // The per-settlement step on the header in the LQE buffer (Particular and Clasificado).
  void Settlement() {
    // Asked before anything else, so that a closed settlement does not even change the minimum
    // salary in the VSY buffer.
    if (Closed()) return;
    if (!MinimumSalary()) return;
    if (OwnKind()) {
      Own();
      return;
    }
    // Here working_ names a single settlement even in a classified run, so the library gets one
    // header at a time and not the whole selection.
    Library(working_);
    // The net is checked only after the library's computation, and not in a desertion run.
    if (!desertion_) NetCheck();
  }

  // Global: the library computes the pending settlements it computes; each manual
  // re-settlement and "TAXI" settlement is routed by its own indicator, with the minimum
  // salary of its own year.
  void Global() {
    // The library takes its whole selection in one call; the own kinds follow one by one, and the
    // nets are checked last, when the lines have been computed.
    Library("Global");
    // The headers the user may reach, as the library's own Global selection takes them.
    const std::string reach = shared::header_restrictions();
    const std::string text =
        "SELECT LQE.CNS FROM LQE WHERE LQE.ESTADO = " + FNSQLFMT(PendingState()) +
        " AND LQE.INDRELIQ IN (" + FNSQLFMT(shared::kReliqManual) + "," +
        FNSQLFMT(shared::kReliqTaxi) + ")" + reach + " ORDER BY LQE.CNS";
    // Each read_header() below overwrites the LQE buffer, so the header that was there is kept and
    // put back.
    const LQERecord kept = LQE;
    // A header that cannot be read, or whose year has no minimum salary, is left out alone; the
    // loop goes on with the next.
    for (const int32_t n : Headers(text))
      if (shared::read_header(n) && MinimumSalary()) Own();
    // Put back here as well as at the end, because a desertion run leaves on the next line.
    LQE = kept;
    if (desertion_) return;
    // The same state and the same reach as the selection above, with the two own kinds excluded
    // instead of chosen, so no net of an own computation is checked here.
    const std::string pending =
        "Select LQE.CNS FROM LQE  WHERE  LQE.ESTADO = " + FNSQLFMT(PendingState()) +
        " AND LQE.INDRELIQ NOT IN (" + FNSQLFMT(shared::kReliqManual) + "," +
        FNSQLFMT(shared::kReliqTaxi) + ")" + reach;
    for (const int32_t n : Headers(pending))
      if (shared::read_header(n)) NetCheck();
    LQE = kept;
  }

  // The numbers of the headers a statement returns, all taken before any of them is
  // computed; each header is read when its turn comes.
  std::vector<int32_t> Headers(const std::string& text) {
    std::vector<int32_t> out;
    ctx_.set_statement(text);
    shared::sql_check(ctx_, shared::header_numbers(text, out));
    return out;
  }

  void Own() {
    // The members are filled by position, so their order must follow the declaration of OwnInput.
    // Only the first character of the deferred flag is passed.
    const OwnInput in{
        tab_c_,   VSY.CPTO_PARM.text(), rt::sub(rt::trim(run_.glo.APLAZA.get()), 1, 1),
        working_, date_picture_,        VSY.SAL_MIN_LEGA};
    if (own_computation(ctx_, in)) {
      ++settlements_;
      // The own computation reports only whether it succeeded, so its lines are counted in the
      // table afterwards, by settlement number.
      lines_ += static_cast<int>(db::scalar_number("SELECT COUNT(*) FROM LQD WHERE CNS_LQE = " +
                                                   std::to_string(LQE.CNS.value())));
    } else
      ctx_.refuse(fmt::format("Liquidacion {} del empleado {} no calculada", LQE.CNS.value(),
                              rt::trim(LQE.EMPLEADO.text())));
  }

  // Runs the library for one scope and carries its outcome into the log, the totals and the run's
  // result.
  void Library(const std::string& scope) {
    const std::string group =
        kldfn::make_group(scope, rt::sub(rt::trim(run_.glo.APLAZA.get()), 1, 1));
    // Scope and flag joined by "&": a global run over deferred headers leaves "Global&1".
    run_.glo.STRING = rt::trim(scope) + "&" + rt::trim(run_.glo.APLAZA.get());
    if (ctx_.web())
      ctx_.line("Antes de LLamar " + std::string(kLibrary) + " con LDFNW_grupo " + rt::trim(group));
    const kldfn::Outcome out = LDFNW(group, tab_c_.for_library());
    // Notes are only logged; refusals and failures are logged and also enter the run's result,
    // each by its own call.
    for (const std::string& n : out.notes) ctx_.line(n);
    for (const std::string& r : out.refusals) {
      ctx_.line(r);
      ctx_.refuse(r);
    }
    // Added even when the outcome holds failures, so the summary counts the settlements that did
    // get computed.
    settlements_ += out.settlements;
    lines_ += out.lines;
    for (const std::string& f : out.failures) {
      ctx_.line(f);
      ctx_.fail(f);
    }
  }

  // The concept type for the net: the concept table's, else the concept row's; a concept
  // that does not exist counts as a deduction.
  std::optional<std::string> ConceptType(const std::string& concepto) {
    // The answers from the concept rows are kept in types_, the missing ones too, so a concept
    // that many settlements share is looked up once in the database.
    if (const TabCEntry* c = tab_c_.find(concepto)) return c->TIPO;
    if (auto it = types_.find(concepto); it != types_.end()) return it->second;
    db::Table<CPTRecord> cpt;
    cpt.CONCEPTO = concepto;
    std::optional<std::string> t;
    if (cpt.get(cpt.CPTLLAVE)) t = cpt.TIPO.text();
    return types_[concepto] = t;
  }

  // Adds up the stored lines of the header in the LQE buffer and reports a negative net; it
  // changes neither the lines nor the run's result. Earnings of 1000 against deductions of 1200
  // give -200 and are reported.
  void NetCheck() {
    double earnings = 0, deductions = 0;
    const std::string employee = rt::trim(LQE.EMPLEADO.text());
    // The lines must match the header in employee, retirement date and settlement number together.
    const std::string text =
        " SELECT * FROM LQD WHERE  LQD.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO.text()) + " AND " +
        " LQD.F_RETIRO = " + kllq::date_literal(LQE.F_RETIRO, date_picture_) + " AND " +
        " LQD.CNS_LQE  = " + std::to_string(LQE.CNS.value());
    db::Table<LQDRecord> lines;
    ctx_.set_statement(text);
    lines.sql(text);
    shared::sql_check(ctx_, lines.status());
    // The lines are all read before the first concept is looked up, so no other query runs in the
    // middle of reading them. Lines in kind are left out, as they take no part in the net.
    std::vector<std::pair<std::string, double>> read;
    while (lines.next())
      if (key(lines.ESTADO.text()) != shared::kLineInKind)
        read.emplace_back(lines.CONCEPTO.text(), lines.VALOR.value());
    for (const auto& [concepto, valor] : read) {
      const auto type = ConceptType(concepto);
      // A concept without a type is logged and its value still goes to the deductions, which
      // lowers the net.
      if (!type)
        ctx_.line("Para el empleado " + employee + " El concepto " + concepto +
                  " No encontrado Revise " + " loc:filtrado " + rt::trim(text));
      if (type && is_earning(*type))
        earnings += valor;
      else
        deductions += valor;
    }
    const double net = earnings - deductions;
    // A net of 0 pays nothing and owes nothing: only a negative one is reported.
    if (net >= 0) return;
    // The box is for a single settlement on the desktop; a longer run would stop at each employee,
    // so there the log line has to do.
    if (ctx_.desktop() && key(run_.glo.TIPO_LIQ.get()) == "PARTICULAR")
      ui::message("Para el empleado " + employee + " Revise lIquidacion Definitva",
                  " Valor del Neto es negativa ");
    ctx_.line("Para el empleado " + employee + " Revise lIquidacion Definitva" +
              " Valor del Neto es negativa " + num(net) + " Devengados " + num(earnings) +
              " Deduciones " + num(deductions) + " loc:filtrado " + rt::trim(text));
  }

  shared::Run& run_;
  run::Context& ctx_;
  std::string scope_, aplaza_;
  int32_t cns_;
  std::string date_picture_;
  std::string agr_cpts_liq_, agr_cpt_desertar_, retiro_desertar_;
  bool desertion_ = false;
  int settlements_ = 0, lines_ = 0;  // computed in this run
  // The scope as handed to the computations, set by Scope(); it differs from the run's TIPO_LIQ in
  // a classified run.
  std::string working_;
  ConceptTable tab_c_;
  // An empty value marks a concept that was looked up and not found.
  std::map<std::string, std::optional<std::string>> types_;
};

}  // namespace
}  // namespace computation

// The right is checked before the company's turn is taken, so a user without it does not hold up
// another run. The tables are opened only once both are granted.
run::Result OLQDEF(std::string_view scope, std::string_view aplaza, int32_t cns) {
  using namespace computation;
  shared::Run r(kProcedure);
  run::Context& ctx = r.ctx();
  // Tells the user and also marks the result, so that a caller who sees no message can still read
  // the reason.
  const auto refuse = [&](const std::string& m) {
    ctx.notify({m, "Atencion"}, m);
    ctx.refuse(m);
    return ctx.result();
  };
  if (!O_VERIFI(ZEF.USUARIO.text(), ZEF.APLICACION.text(), kProcedure).allowed)
    return refuse("El usuario " + ZEF.USUARIO.text() + " no tiene derecho a ejecutar " +
                  kProcedure);
  // One computation of the company's settlements at a time: the selection and the scope
  // belong to the run, the settlements to whoever computes them.
  if (!r.take_turn(GLO.COMPANIA.text())) return ctx.result();
  // Declared after the run and so closed before it ends; on the desktop it stays empty and nothing
  // is opened or closed here.
  std::optional<OwnTables> tables;
  if (r.web()) tables.emplace();
  // The driver is a temporary: it is gone, and the progress reset, before the result is returned
  // and the tables are closed.
  Driver(r, scope, aplaza, cns).Run();
  return ctx.result();
}

namespace computation {

// For example, "Particular" padded to 12, then "0" and "0000000042", calls OLQDEF with that scope,
// the flag "0" and settlement number 42.
void OLQDEF_request(const std::string& request) {
  static const run::Field kFields[] = {
      {"IN:TIPO_LIQ", 1, 12, run::Field::Text, {"Particular", "Global", "Clasificado"}},
      {"IN:APLAZA", 13, 1},
      // Ten digits hold more than a settlement number: a larger one is no settlement.
      {"IN:CNSLQE", 14, 10, run::Field::Number, {}, INT32_MAX}};
  const run::Request in(request, kFields);
  // A blank flag means "0". The field has no list of values, so other characters are caught by the
  // test below, which words its own message.
  std::string flag = rt::trim(in.text("IN:APLAZA"));
  if (flag.empty()) flag = "0";
  if (!in.ok() || (flag != "0" && flag != "1")) {
    // OLQDEF() is not called for a malformed request, so a run is made here just to log and record
    // the refusal.
    shared::Run r(kProcedure);
    const std::string m =
        "Solicitud de OLQDEF rechazada: " +
        (in.ok() ? "el indicador de aplazadas (posicion 13) debe ser 0 o 1, no '" + flag + "'"
                 : in.error());
    r.ctx().notify({m, "Atencion"}, m);
    r.ctx().refuse(m);
    return;
  }
  // The cast cannot overflow, as the field's upper limit has already turned away numbers above
  // INT32_MAX.
  OLQDEF(in.text("IN:TIPO_LIQ"), flag, static_cast<int32_t>(in.number("IN:CNSLQE")));
}

}  // namespace computation
