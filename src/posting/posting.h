#pragma once
// The posting of authorised settlements to accounting and treasury: KLLD:CONTABILIZALQE.
//
// The run reads its settings, checks the parameter tables and the voucher type, walks its
// scope and posts each settlement in one database transaction of its own: the checks, the
// accumulation of the lines, the accounting lines, the voucher (or the stored procedure),
// the financial movement, the retirement records and the closing, then the voucher number
// and the retirement validation of that settlement. A settlement that fails is rolled back
// whole; the run log keeps why, and the run stops there. Settlements posted before it stay
// posted with their voucher numbers. The run is a run::Context of its own (inside the
// calling module run, on that run's log) holding the company's turn; its result, refused
// or failed with the reasons, goes back to the caller.
//
// The run calls its steps through Steps, the one seam of the run: each default does nothing,
// PostingSteps (posting_steps.h) calls the posting's procedures, and a test replaces them:
//
//   class MyVoucher : public posting::PostingSteps {
//     bool voucher(posting::Run& r) override {...}
//   };
//   posting::set_steps_factory([] { return std::make_unique<MyVoucher>(); });
//   KLLD_CONTABILIZALQE();
//
// A step works on the calling thread's buffers (LQE: the settlement; LQD and CPT: the line
// at hand; EMP: its employee; CPR, CPC: its periods) and on the Run. It returns false when
// the settlement must not be posted, after writing its reason with Run::line (and, on the
// desktop, Run::box); the posting then rolls the settlement back and ends the run. A
// statement that fails through Run::sql ends the settlement the same way at once.
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"
#include "platform/rt/date.h"
#include "platform/run/run_context.h"
#include "settlement/native_voucher.h"
#include "shared/closing_settings.h"
#include "shared/run.h"
#include "shared/voucher_file.h"

namespace posting {

// The run's settings, read once at its start (user variables; texts as read).
struct Settings : shared::ClosingSettings {
  double NativaMCH = 0;  // Kllg:NativaMCH
  bool debug = false;    // DACA:DEBUG not zero
  std::string MonedaPais, Actces, TpNativa, FNCFONDO, ContaEspecielqd, UsarMultCbtelqd, CbteCCULQE,
      FechaPRD, BuscarPro, RUTA, CHQPorFecha, Motor, CONTABILIZA, CANC_MSP_AXE, SOLOCONT,
      ChqIndiceDts, VerifNvsMes, Cmpbte, FormatFecha, StoreMCP, LIBRO, CntNormal, CntMLQNit;
  std::string AplicaRet;           // Lqe:AplicaRet of the parameter concept (5 characters)
  bool borraAcuRollback = false;   // lqe:borraAcuRollback 'S'
  bool borraMcnRollback = false;   // lqe:borraMcnRollback 'S'
  std::string RotaDias, Agrupcco;  // Wntsi:RotaDias, Cacum:Agrupcco
  std::string CtrolRetX, AgrSalenAplz;
};

// One payroll type, class and period posted in the run (for the stored-procedure posting).
struct QexecEntry {
  std::string TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, DOCTO_REF, DETALLEMCP, DIVISION;
};

// A severance ('C') or interest ('I') concept of the severance parameters.
struct QceEntry {
  std::string CONCEPTO;
  char TIPO = 'C';
};

// The document fields of the settlement at hand.
struct Document {
  std::string STRING;             // the document text
  std::string DOCTO_REF;          // the text trimmed: MCN.DOCTO_REF of its accounting lines
  std::string TABLA;              // "LQE"
  std::string CNSTABLA;           // periods, voucher type, "-" and the text
  std::string AFILIADO;           // the payable affiliate key
  std::string DETALLEMCP;         // "LQE" & CNSTABLA (80)
  std::string ANO, MES, PERIODO;  // the accumulation period
  std::string CPCANO, CPCMES;     // the accounting year and month
  std::string PeridoCtble;        // the accounting-period key of the voucher number
  std::string DIVISION;           // the settlement employee's division
  char division_found = '0';
  int32_t number = 0;  // the document number taken for it
};

// What a caller hands to the posting run: the scope and the settlements to post.
struct Input {
  std::string scope;  // "Particular" (the settlement in the LQE buffer), "Global", "Clasificado"
  bool deferred = false;   // APLAZA '1': a run over deferred headers
  bool deferring = false;  // APLAZAGEN '1': the authorisation's deferral switch (refused)
  // The settlements of a Clasificado scope, in their order; of a Global one only when listed
  // (walked as they are, not selected again): otherwise the run selects the pending headers.
  std::vector<LqlqeEntry> settlements;
  bool listed = false;
  // The caller's record of each settlement posted, written in that settlement's transaction
  // (the settlement in LQE, its employee in EMP): the failure's text, empty when it is done.
  std::function<std::string()> record;
};
// The input that a module run's hand-over values name (TIPO_LIQ, APLAZA, APLAZAGEN, LQLQE):
// what a call by name posts.
Input input_of(const shared::RunValues& values);

class Steps;
class ConceptCache;

// The working values of one posting run, shared by every step.
class Run {
 public:
  // ctx: the run's context (its log, mode and result); in: what it posts.
  Run(run::Context& ctx, shared::VoucherFile& det, Steps& steps, Input in = {});
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  run::Context& ctx() { return ctx_; }
  shared::VoucherFile& det() { return det_; }
  Steps& steps() { return steps_; }
  // The concepts of the run's lines (concept_cache.h).
  ConceptCache& concepts() { return *concepts_; }
  bool web() const { return ctx_.web(); }

  void line(std::string_view t) {
    last_line_ = t;
    ctx_.line(t);
  }
  void traced(std::string_view t) {
    if (settings.debug) ctx_.line(t);
  }
  // t() builds the line, only while the trace is on.
  template <class F>
  requires std::invocable<F&>
  void traced(F&& t) {
    if (settings.debug) ctx_.line(t());
  }
  // The box on the desktop only.
  void box(std::string_view text, std::string_view caption);
  // A refusal: its log line in both modes, its box on the desktop.
  void refuse(std::string_view log_line, std::string_view box_text, std::string_view caption) {
    line(log_line);
    box(box_text, caption);
  }
  // The run's result for its caller: refused (nothing posted) or failed, with the reason.
  void end_refused(std::string_view reason);
  void end_failed(std::string_view reason);
  bool ended_badly() const { return !ctx_.result().ok(); }
  // The last line written (not traced) or box shown: what a failure said about itself.
  const std::string& last_line() const { return last_line_; }
  // Sends a statement on t with the SQL check of the run (shared/sql_check.h): an error is
  // logged (" error ", text, driver, statement; the stop box on the desktop) and, inside a
  // settlement, ends the settlement as failed. False when the statement failed.
  bool sql(db::TableAccess& t, const std::string& statement);
  // The same with the values bound to the text's "?" markers; the check and the trace show
  // the statement with its values written in.
  bool sql(db::TableAccess& t, std::string_view text, const db::Args& args);
  // The line of a failed table call (the statement, or the table and what was tried).
  bool failed_call(const db::TableAccess& t, std::string_view what);

  Settings settings;
  const Input input;      // what the caller handed in
  std::string scope;      // "PARTICULAR", "CLASIFICADO" or "GLOBAL"
  bool deferred = false;  // APLAZA '1'
  // The settlements a Global or Clasificado run walks: those handed in, or those a Global
  // run selected.
  std::vector<LqlqeEntry> list;
  std::string voucher_type;  // Cmpbte:Def, per settlement the division's
  std::string book;          // CCNIF:LIBRO, per settlement the division's
  int32_t run_number = 0;    // the run's document number (Global, Clasificado)
  bool grouping_filter = false;
  // Per division, its voucher type and book (Cmpbte:Def, CCNIF:LIBRO and the division), read
  // once per run.
  std::map<std::string, std::pair<std::string, std::string>> division_vouchers;

  // The settlement at hand.
  Document doc;
  int32_t QLLQE = 0;  // its number
  double factor = 1;  // the conversion factor of the employee's currency
  rt::Date payroll_start = 0, payroll_end = 0;
  rt::Date retirement_ymd = 0;    // LQE:F_RETIRO as read
  int32_t retirement_digits = 0;  // YYYYMMDD
  double net = 0;                 // the net of the lines taken by the line loop
  int lines = 0;                  // the lines taken
  double line_value = 0;          // the line at hand: the absolute value its steps post
  std::string ModuAXE;            // the line's Daca:ModuAXE
  // Filled by the voucher steps for the settlement: its vouchers, and the last one's
  // document number and key, which go into the settlement.
  std::vector<VoucherMade> vouchers;
  std::string voucher_document, voucher_key;
  // The payment step failed (the failure return names it).
  bool payment_failed = false;

  // Run-wide lists.
  std::vector<QceEntry> QCE;
  std::vector<QexecEntry> QEXEC;   // in key order
  std::vector<std::string> QCPTO;  // concepts without an accounting definition
  // The settlement's voucher texts: emptied when a settlement begins, filled by its
  // accounting lines, read by the voucher steps.
  Mcptxt MCPTXT;
  // The settlement's payables, which the voucher preparation makes of its voucher texts; the
  // native voucher and the financial movement read them.
  Payables QFCT;

  bool stop = false;  // loc:ProcedureReturn
  int posted = 0;
  // A check refused the settlement at hand (already posted, a closed period, ...): the run
  // ends refused, not failed.
  bool settlement_refused = false;

 private:
  run::Context& ctx_;
  shared::VoucherFile& det_;
  Steps& steps_;
  std::unique_ptr<ConceptCache> concepts_;
  std::string last_line_;
};

// The steps of the run, in the order it calls them. Each default does nothing and succeeds.
class Steps {
 public:
  virtual ~Steps() = default;
  // The run's start, after the settings and parameter checks (caches of the run).
  virtual bool start(Run&) { return true; }
  // A settlement begins (its checks passed, its document number taken).
  virtual void begin_settlement(Run&) {}
  // The check of the month's retirement novelties (Lqe:VerifNvsMes 'S').
  virtual bool verify_month_novelties(Run&) { return true; }
  // Before the lines: the employee's accumulation rows of the period (process 'DACA1') and
  // accounting lines of the period and document are removed.
  virtual bool clear_previous(Run&) { return true; }
  // Per line (LQD, CPT hold it; Run::line_value its absolute value), in this order:
  virtual bool accumulate_line(Run&) { return true; }     // the line's accumulation
  virtual bool transfer_novelties(Run&) { return true; }  // payroll novelties of agreements
  virtual bool loan_or_savings(Run&) { return true; }     // loan or savings line with a number
  virtual bool allowance(Run&) { return true; }           // Daca:ModuAXE 'A' with a number
  virtual bool historics(Run&) { return true; }        // cost-centre historics, then cancellations
  virtual bool line_accounting(Run&) { return true; }  // the line's accounting lines (MCN)
  // After the lines: the severance consolidation.
  virtual bool severance(Run&) { return true; }
  // The voucher preparation and the voucher (native or stored procedure): leaves what it
  // made in Run::vouchers, voucher_document and voucher_key.
  virtual bool voucher(Run&) { return true; }
  // The stored-procedure posting of the settlement's vouchers, which the voucher step calls
  // when they go that way.
  virtual bool stored_procedure(Run&) { return true; }
  // The payables invoice or the bank movement.
  virtual bool financial(Run&) { return true; }
  // The retirement records, work clothing, payment order, INDAFECTSS and the
  // social-security novelty, in that order; net: the settlement's net.
  virtual bool retirement(Run&, double /*net*/) { return true; }
  // The closing's retirement of the employee record (state '2' is in the buffer).
  virtual bool retire_employee(Run&) { return true; }
};

// The posting's run as the voucher code's context.
using RunVoucherContext = RunContext<Run>;

// The steps a run uses: what the factory makes (until one is set, PostingSteps of
// posting_steps.h).
void set_steps_factory(std::function<std::unique_ptr<Steps>()> make);
std::unique_ptr<Steps> make_steps();

// The posting of what in names, with the steps make_steps() gives. Inside a module run (the
// authorisation) it writes to that run's log; otherwise it is a run of its own, whose log is
// shown at the end on the desktop. Returns the run's result: completed when every settlement
// of the scope was posted, refused when a check ended it before any was (or the user has no
// right to post), failed when a settlement failed. Call it outside a transaction: each
// settlement then commits on its own (inside one it joins the caller's, and a failed
// settlement rolls the caller's transaction back with it).
run::Result post(const Input& in);
// KLLD:CONTABILIZALQE, the registered procedure: post() of the scope in TIPO_LIQ, APLAZA,
// APLAZAGEN and LQLQE of the calling module run (of the process globals when there is none).
// A caller by name gets the same result with run::call (platform/run/call.h).
run::Result KLLD_CONTABILIZALQE();
// The run on a given context, input and steps; the voucher file is the run's own. Returns
// whether every settlement of the scope was posted; the context's result says why not.
bool run_posting(run::Context& ctx, const Input& in, Steps& steps);
// The same with the input of values (null: of the process globals).
bool run_posting(run::Context& ctx, shared::RunValues* values, Steps& steps);

// Names under which a posted settlement's keys are stored in LQEMOV (PROCESO kProcess,
// CLASE 'K', TABLA the name, LLAVE the value): the reversal finds what to undo by them.
inline constexpr const char* kProcess = "KLLD:CONTABILIZALQE";
inline constexpr const char* kKeyDocument = "DOCTO_REF";
inline constexpr const char* kKeyDetail = "DETALLEMCP";
inline constexpr const char* kKeyAffiliate = "IDAFILIADO";
inline constexpr const char* kKeyVoucher = "MCP";  // LLAVE: type, "|", number, "|", key

void register_procedures();

}  // namespace posting
