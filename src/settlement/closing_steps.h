#pragma once
// The steps that close a settlement outside the settlement itself: the accumulation of its
// lines (ACUMULA, DESACUMULAR ACU, BORRA_MCN_EMP), the retirement of the employee
// (APLICARET, UPDATEEMP, CANCELA_DTE, CREA_EMR, RETIRA_EMPV, CREA_MEFT, CREAR_CHQT) and the
// social-security retirement novelty (BUSCAR_PERIODO_CAT, VERIF_NVS_MES, SEG_SOC, CREA_NVS,
// BORRA_NVS, PERIODO_ADIC, VERIFICA_ALIAS).
//
// The authorisation (closing without posting, and the "TAXI" closing) and the posting call
// the same steps; a Profile says where they differ. Each settlement is one transaction of
// the caller (run::Context::item): the steps open none and commit nothing.
//
// Usage, one ClosingSteps per run (it keeps the run's caches and the period found), on the
// run's step context (settlement/step_context.h: its lines, trace, boxes, SQL check and the
// settlement's failure mark):
//
//   computation::ClosingSteps steps(computation::kPosting, settings, run);
//   ...LQE, EMP buffers hold the settlement and its employee...
//   if (!steps.desacumular(period) || !steps.borra_mcn_emp(...)) return false;
//
// Buffers: every step works on the calling thread's LQE (the settlement), EMP (its
// employee, as the caller read it), and the parameter rows VSY and PSS that the caller read
// at its start; ACUMULA also on LQD (the line) and CPT (its concept).
//
// Failure: a step that fails writes its log line, marks the settlement failed on the context
// (so that the caller rolls its transaction back) and returns false; failed() then stays
// true until begin_settlement(). A step that decides
// to do nothing returns true. The checks (BUSCAR_PERIODO_CAT in the authorisation,
// VERIF_NVS_MES there) return false as the verification's refusal without calling fail.
//
// Record of changes: every row these steps add, change or delete is written to LQEMOV for
// the settlement (LQE:CNS) and the profile's process, so that a reversal restores exactly
// that: 'A' with the added row's key, 'M' with the changed fields as they were, 'B' with the
// whole deleted row (shared::RowJournal).
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/table.h"
#include "platform/rt/date.h"
#include "settlement/step_context.h"
#include "shared/closing_settings.h"
#include "shared/row_journal.h"
#include "suite/tables/concepts.h"

namespace computation {

enum class Caller { Authorisation, Posting };

// Where the two callers' copies of the steps differ.
struct Profile {
  Caller caller;
  const char* process;      // LQEMOV:PROCESO of what the steps write
  const char* acu_process;  // ACU:PROCESO: 'TAXI' (the authorisation's "TAXI" closing), 'DACA1'
  const char* acu_step;     // trace labels of ACUMULA: " 2." / " 3."
  bool acu_absolute_value;  // ACU:VALOR the absolute value of LQD:VALOR (else as stored)
  bool acu_currency;        // ACU:HORASMND and ACU:VALORMND set
  bool acu_branch_ama;      // ACU:SUCURSALAMA from O_BUSCARAMASUC
  // Retirement.
  bool stop_on_aplicaret_n;       // UPDATEEMP, CANCELA_DTE, CREA_EMR, SEG_SOC stop on 'N'
  bool stop_on_aplicaret_e;       // UPDATEEMP stops on 'E' too
  bool resettlement_stops_steps;  // UPDATEEMP, CREA_EMR, SEG_SOC stop on INDRELIQ '1'/'2'
  bool dte_in_updateemp;          // deliveries cancelled inside UPDATEEMP with Klld:Canc_DTE
  bool afectss_in_updateemp;      // INDAFECTSS '1'->'S', '0'->'A' inside UPDATEEMP
  bool reread_employee;           // UPDATEEMP reads EMP again by key
  bool agreement_log_always;      // the agreement step logs without the trace switch
  bool emr_gate_agreement_n;      // CREA_EMR skipped in agreement mode with INDAFECTSS 'N'
  bool empv_only_deferring;       // RETIRA_EMPV only when deferring with Lqe:RetCNVApl 'S'
  const char* ss_skip_codes;      // INDAFECTSS values that skip SEG_SOC: "AN" / "NT"
  // Social security.
  bool period_in_seg_soc;          // SEG_SOC looks the period up itself (posting)
  bool nvs_month_deferred_pass;    // VERIF_NVS_MES passes a deferred ('X') settlement
  bool nvs_month_names_empleado;   // its message names EMP:EMPLEADO (else EMP:DOCTO_IDENT)
  bool ss_contract_rule_not_taxi;  // the contract rule is skipped for INDRELIQ '9'
  bool ss_ordered_alias;           // affiliations ordered, already-retired line, alias check
  bool nvs_exists_with_cat;        // the existing-novelty test includes NVS.CNSCAT
  bool desertion_removes;          // a desertion removes the month's novelties, adds none
  bool additional_periods;         // PERIODO_ADIC
  bool services_warning;           // " Solo se autorizaron " when not exactly 3
};

inline constexpr Profile kAuthorisation{.caller = Caller::Authorisation,
                                        .process = "KLQD015",
                                        .acu_process = "TAXI",
                                        .acu_step = " 2.",
                                        .acu_absolute_value = false,
                                        .acu_currency = false,
                                        .acu_branch_ama = false,
                                        .stop_on_aplicaret_n = false,
                                        .stop_on_aplicaret_e = true,
                                        .resettlement_stops_steps = false,
                                        .dte_in_updateemp = true,
                                        .afectss_in_updateemp = true,
                                        .reread_employee = true,
                                        .agreement_log_always = false,
                                        .emr_gate_agreement_n = true,
                                        .empv_only_deferring = true,
                                        .ss_skip_codes = "AN",
                                        .period_in_seg_soc = false,
                                        .nvs_month_deferred_pass = false,
                                        .nvs_month_names_empleado = false,
                                        .ss_contract_rule_not_taxi = true,
                                        .ss_ordered_alias = false,
                                        .nvs_exists_with_cat = true,
                                        .desertion_removes = true,
                                        .additional_periods = false,
                                        .services_warning = true};

inline constexpr Profile kPosting{.caller = Caller::Posting,
                                  .process = "DACA1",
                                  .acu_process = "DACA1",
                                  .acu_step = " 3.",
                                  .acu_absolute_value = true,
                                  .acu_currency = true,
                                  .acu_branch_ama = true,
                                  .stop_on_aplicaret_n = true,
                                  .stop_on_aplicaret_e = false,
                                  .resettlement_stops_steps = true,
                                  .dte_in_updateemp = false,
                                  .afectss_in_updateemp = false,
                                  .reread_employee = false,
                                  .agreement_log_always = true,
                                  .emr_gate_agreement_n = false,
                                  .empv_only_deferring = false,
                                  .ss_skip_codes = "NT",
                                  .period_in_seg_soc = true,
                                  .nvs_month_deferred_pass = true,
                                  .nvs_month_names_empleado = true,
                                  .ss_contract_rule_not_taxi = false,
                                  .ss_ordered_alias = true,
                                  .nvs_exists_with_cat = false,
                                  .desertion_removes = false,
                                  .additional_periods = true,
                                  .services_warning = false};

// The settings the caller read at its start (working values, after its overrides).
struct Settings : shared::ClosingSettings {
  std::string AplicaRet = "S";  // Lqe:AplicaRet (posting: the concept variable, default "No")
  std::string Canc_DTE = "N";   // Klld:Canc_DTE (authorisation)
  std::string RetCNVApl = "N";
  bool desertion = false;       // the authorisation's Loc:Ind_deSERSION
  bool agreement_mode = false;  // GLO:IND_CONVENIO not 0
  bool deferring = false;       // GLO:APLAZAGEN 1
};

// The settlement's payment order, which leaves 'CHQT' and its number in
// LQE:DESTINOFINANCIERO and LQE:CNSFINANCIERO of the buffer.
using PaymentOrder = std::function<void(int32_t cns, bool trace)>;

// An accumulation period: year (4), month (2), period (2).
struct AccPeriod {
  std::string ANO, MES, PERIODO;
};
// Of LQE:PER_PRO_ACUM (characters 1-4, 5-6, 7-8).
AccPeriod period_of(std::string_view per_pro_acum);
// Of a retirement date: its year and month, period "01" (the "TAXI" closing).
AccPeriod period_of_retirement(rt::Date f_retiro);

// The self-assessment period found for a settlement.
struct CatPeriod {
  int32_t CNSCAT = 0;
  std::string ANO, MES, TIPO_PLANILLA;
  rt::Date F_INI = 0, F_FIN = 0;
};

// Additional periods of an affiliation beyond this many are not written.
inline constexpr int kMaxAdditionalPeriods = 12;

class ClosingSteps {
 public:
  // ctx: the caller's step context; a new closing starts with no failure marked on it.
  ClosingSteps(const Profile& profile, Settings settings, settlement::StepContext& ctx);

  const Profile& profile() const { return profile_; }
  Settings& settings() { return settings_; }
  // The routine of the payment order; O_GENCHQT until one is set (a test's stand-in).
  void set_payment_order(PaymentOrder p) { payment_order_ = std::move(p); }
  // Starts a settlement: clears the failure mark and the payment-failure flag.
  void begin_settlement();
  bool failed() const { return ctx_.settlement_failed(); }

  // --- Accumulation ---
  // ACUMULA: at most one ACU row for the line in LQD (concept in CPT), carrying LQE:CNS.
  // factor: the currency factor of the employee's currency (O_FACTOR).
  bool acumula(const AccPeriod& period, double factor);
  // DESACUMULAR ACU: deletes the rows of this settlement, employee, period and process.
  bool desacumular(const AccPeriod& period);
  // BORRA_MCN_EMP (posting): deletes the accounting lines of this settlement and employee in
  // the payroll period (GLO:ANO, GLO:MES, GLO:PRD) and the accounting year and month under
  // the posting's document (MCN:DOCTO_REF).
  bool borra_mcn_emp(const AccPeriod& payroll, std::string_view cpc_ano, std::string_view cpc_mes,
                     std::string_view docto_ref);

  // --- Retirement ---
  bool aplicaret();  // authorisation: UPDATEEMP, CREA_EMR, SEG_SOC
  bool updateemp();  // both copies (the posting's after state '2')
  bool cancela_dte();
  bool crea_emr();  // then RETIRA_EMPV and CREA_MEFT
  bool retira_empv();
  bool crea_meft();
  // CREAR_CHQT (posting): net is the settlement's net (for Lqe:ContNeg 'I').
  bool crear_chqt(double net);
  // The posting's retirement of one employee, in its order: CREA_EMR, CANCELA_DTE,
  // CREAR_CHQT, LQE:INDAFECTSS '1'->'S' and '0'->'A', then SEG_SOC unless it is 'N' or 'T'.
  // UPDATEEMP comes later, when the driver sets state '2'.
  bool posting_retirement(double net);
  // 1 by LQE:CONTNIIF, 2 by LQE:CREARCHQT, 0 none; and the payment-failure flag that the
  // posting's failure return reads.
  int payment_order_kind() const { return chqt_kind_; }
  bool payment_failed() const { return chqt_failed_; }

  // --- Social security ---
  // The novelty date of the settlement in LQE.
  static rt::Date novelty_date();
  // BUSCAR_PERIODO_CAT: the 'I' period holding the novelty date, kept for this settlement
  // and left in the CAT buffer. Authorisation: a refusal (false) with its line. Posting: the
  // message and the failure routine.
  bool buscar_periodo_cat();
  const std::optional<CatPeriod>& period() const { return cat_; }
  // VERIF_NVS_MES: false refuses (authorisation) or has failed the settlement (posting).
  bool verif_nvs_mes();
  // SEG_SOC: closes the affiliations and adds their novelties. Without the period of this
  // settlement it looks it up first; none refuses the settlement.
  bool seg_soc();

 private:
  void log(std::string_view t) { ctx_.line(t); }
  void traced(std::string_view t) {
    if (ctx_.tracing()) log(t);
  }
  // t() builds the line, only while the trace is on.
  template <class F>
  requires std::invocable<F&>
  void traced(F&& t) {
    if (ctx_.tracing()) log(t());
  }
  bool fail(std::string_view line);
  bool sql(db::TableAccess& t, const std::string& statement);
  // The same with values bound to the text's "?" markers.
  bool sql(db::TableAccess& t, std::string_view text, const db::Args& args);
  // The record of what the steps change, for the settlement in LQE; a failure to record
  // fails the settlement.
  bool added(const db::Record& r) { return journal_.added(r) || fail(journal_.error()); }
  bool changed(const db::Record& r, std::string_view before) {
    return journal_.changed(r, before) || fail(journal_.error());
  }
  // Deletes the rows of the statement's WHERE text, each recorded as 'B' first.
  bool delete_recorded(db::TableAccess& t, const std::string& where);
  bool has_period_for_settlement() const;
  bool resettlement() const;
  bool contract_rule() const;  // Liq:LiquidaCont 'S' and a retirement before the seniority
  bool agreement_step();
  bool crea_nvs(const CatPeriod& cat, rt::Date start);
  bool borra_nvs(const CatPeriod& cat);
  bool periodo_adic(const CatPeriod& cat);
  bool verifica_alias(bool& active);
  double hours_per_day();
  // Looked up once per run (concepts and their codes) or per settlement (the employee's
  // branch), not once per line.
  const std::string& graba_cero(const std::string& concept_code);
  const std::string& branch_ama();
  bool faces(int32_t cns_faces);

  const Profile& profile_;
  Settings settings_;
  settlement::StepContext& ctx_;
  PaymentOrder payment_order_;
  shared::RowJournal journal_;
  int chqt_kind_ = 0;
  bool chqt_failed_ = false;
  std::optional<CatPeriod> cat_;
  int32_t cat_settlement_ = 0;
  std::string tnm_type_;
  double tnm_hrs_dia_ = 0;
  std::map<std::string, std::string> graba_cero_;
  std::map<int32_t, std::pair<FACESRecord, bool>> faces_;
  int32_t branch_settlement_ = 0;
  std::string branch_employee_, branch_ama_;
};

}  // namespace computation
