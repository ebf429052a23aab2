#pragma once
// The reversal of a posted settlement, KLLD:DEVDEF: its run state and the steps that undo
// what the posting wrote.
//
// The driver reads the settings, checks the parameter tables and the settlement, and then
// reverses the settlement in one database transaction: the undo steps in their fixed order,
// the header back to pending, the employee's reinstatement, the posting's voucher removed
// when configured and the reversal's own posting. A step that fails rolls the whole
// settlement back, so that it stays as posted and a second run starts from a clean state.
// The posting's keys (LQEMOV, class 'K') are read into Run::posted first and are spent by a
// completed reversal, so that a later posting of the settlement stores its own.
//
// The steps are ReversalSteps (reversal_steps.h), each calling its procedure; a test replaces
// them:
//
//   class Recorder : public reversal::UndoSteps {
//     bool crear_contabilidad(reversal::Run& r) override {...}
//   };
//   reversal::set_steps_factory([] { return std::make_unique<Recorder>(); });
//
// A step works on the calling thread's buffers (LQE: the settlement; EMP: its employee; CPR:
// its accumulation period; CPC: the accounting period of the reversal date when the native
// voucher is on) and on the Run. It returns false when the settlement must not be reversed,
// after writing its reason with Run::refuse or Run::line; the driver then calls the stop
// step and rolls the settlement back.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"
#include "platform/rt/date.h"
#include "platform/run/run_context.h"
#include "settlement/step_context.h"
#include "shared/run.h"
#include "shared/voucher_file.h"
#include "suite/tables/employees.h"
#include "suite/tables/payroll.h"

namespace reversal {

// The run's settings (user variables; texts as read unless said).
struct Settings {
  double NativaMCH = 0;  // Kllg:NativaMCH
  bool debug = false;    // DACD:DEBUG not zero
  std::string MnjAlias;  // liq:MnjAlias, 1 character
  std::string Actces;    // DACA:Actces
  std::string TpNativa;  // Daca:TpNativa, trimmed
  std::string ContaEspecielqd, UsarMultCbtelqd, CbteCCULQE, BuscarPro;
  std::string RUTA;          // CCNOM:RUTA
  std::string CHQPorFecha;   // Kllg:CHQPorFecha, 1 character
  std::string Motor;         // Kllg:Motor
  std::string CONTABILIZA;   // DACA:CONTABILIZA
  std::string ChqIndiceDts;  // Kllg:ChqIndiceDts, trimmed
  std::string Cmpbte;        // Cmpbte:Def
  std::string FormatFecha;   // Sys:FormatFecha
  std::string DevIntegrada;  // Lqe:DevIntegrada
  std::string StoreMCP;      // CCNIF:StoreMCP
  std::string CntMLQNit;     // Wnlg:CntMLQNit
  std::string BorraMCP;      // Daca:BorraMCP
  std::string CONTNIIF;      // LQE:CONTNIIF
  std::string Integ_Dev;     // Klld:Integ_Dev
  // Read once the reversal date was accepted.
  std::string LIBRO;        // CCNIF:LIBRO
  std::string ReversarAcu;  // Klld:ReversarAcu
  std::string RotaDias;     // Wntsi:RotaDias
  std::string Agrupcco;     // Cacum:Agrupcco (read only when RotaDias is 'S')

  // Kllg:NativaMCH 1 and Lqe:DevIntegrada 'S': the reversal makes its own voucher.
  bool integrated() const;
  // Klld:ReversarAcu 'S': reversed accumulations go into the next open payroll period.
  bool reverse_accumulations() const;
};

// The reversal's own document (CONSECUTIVO; blank unless the reversal is integrated).
struct Document {
  std::string TABLA;                    // "LQE"
  std::string STRING, STRING2;          // "DP"/"DR"/"DRM" texts
  std::string DOCTO_REF, DOCTO_REF2;    // the texts trimmed
  std::string CNSTABLA, CNSTABLA2;      // periods, voucher type, "-" and the text
  std::string IDAFILIADO, IDAFILIADO2;  // company, periods, "-" and the text
  std::string DETALLEMCP, DETALLEMCP2;  // "DACD" & TABLA & CNSTABLA
  std::string PeridoCtble;              // year (and month) of LQE:FECHACTABLE
  int32_t number = 0;                   // OGENCNS of "DEVLQE"
};

// A voucher the posting made for the settlement.
struct PostedVoucher {
  std::string type, number, key;  // voucher type, document number, MCP key
};

// What the posting stored for the settlement (LQEMOV, class 'K'): the reversal finds the
// posting's accounting lines, vouchers and payables by these, never by rebuilding them.
struct Posted {
  std::string DOCTO_REF;   // MCN.DOCTO_REF of its accounting lines
  std::string DETALLEMCP;  // MCP.DETALLE of its vouchers, FCT.IDAFILIADO of its payables
  std::string IDAFILIADO;  // the payable affiliate key
  std::vector<PostedVoucher> vouchers;
  bool found = false;  // any key stored
};

// The state of the settlement at hand, apart from the run's settings: set anew when a
// settlement begins (Run::reset_settlement).
struct SettlementState {
  int32_t cns = 0;
  std::string ANO, MES, PERIODO;                // its accumulation period (LQE:PER_PRO_ACUM)
  rt::Date payroll_start = 0, payroll_end = 0;  // of that payroll period (CPR)
  std::string ANOC, MESC;                       // the reversal month (GLO:FECHA)
  std::string ANOV, MESV;                       // the current month
  std::string retirement_ymd;                   // LQE:F_RETIRO as YYYYMMDD
  std::string ANOSGT, MESSGT, PERSGT;           // the next open payroll period (buscar_prdsgte)
  std::string CPCANO, CPCMES;                   // the accounting period of the reversal date
  std::string state_found;                      // loc:lqeestado
  std::string financial_found;                  // LQE:CNSFINANCIERO as found (40)
  std::string destination_found;                // LQE:DESTINOFINANCIERO as found
  EMPRecord employee_copy;                      // the employee as read by the settlement checks
  Document doc;                                 // the reversal's document
  Posted posted;                                // the keys the posting stored

  bool paid = false;  // VALIDA_PAGOS
  int lines = 0;      // the settlement lines walked by the undo of the per-line side effects
  // Negated accumulation rows for the next period: filled by the per-line undo, written by
  // registro_reversa_acu.
  std::vector<ACURecord> LQACU;
};

class UndoSteps;

// The working values of one reversal run, shared by the driver and every step; the run is
// its steps' context (settlement/step_context.h) on the module run's context, with the
// reversal's SQL check, and a refusal refuses the run with its log line.
class Run : public settlement::StepContext, public SettlementState {
 public:
  Run(shared::Run& module, shared::VoucherFile& det, UndoSteps& steps)
      : StepContext(module.ctx(), settlement::kReversalRules, &det),
        module_(module),
        steps_(steps) {}

  shared::Run& module() { return module_; }
  shared::RunValues& glo() { return module_.glo; }
  UndoSteps& steps() { return steps_; }
  // The trace switch: DACD:DEBUG.
  bool tracing() const override { return settings.debug; }

  // Sends a statement on t with the reversal's SQL check (shared::sql_check_reversal), from
  // the step context: bool sql(db::TableAccess& t, const std::string& statement). An
  // overload here leaves it visible.
  using StepContext::sql;
  // The stop step: " FINALIZA PROCESO PROCEDURE RETURN ", the failure flag, the finish step.
  void stop_step();
  // The finish step: GLO:TREG 0 and the voucher file's lines on disk.
  void finish();

  // A settlement begins: its state as new.
  void reset_settlement() { static_cast<SettlementState&>(*this) = SettlementState{}; }

  // The settlement's E: LQE:EMPLEADO trimmed.
  static std::string employee();

  Settings settings;
  bool stop = false;  // loc:PROCEDUREReturn

  std::string voucher_type;  // LOC:COMPROBANTE (12), per settlement the division's
  std::string book;          // CCNIF:LIBRO (16), per settlement the division's
  std::string DIVISION;      // LOC:DIVISION: the settlement employee's division
  char division_found = '0';
  std::string join;   // GLO:DRIVERPEGAR trimmed
  rt::Date date = 0;  // GLO:FECHA: the reversal date

  std::string grouping;  // the cost-history grouping code ("" unless RotaDias 'S')
  bool pss_found = false, pmp_found = false;

 private:
  shared::Run& module_;
  UndoSteps& steps_;
};

// The steps other files provide, in the order the driver calls them for one settlement.
// Each default does nothing and succeeds; false stops the settlement (rolled back).
class UndoSteps {
 public:
  virtual ~UndoSteps() = default;
  // The run's start, after the settings and start checks (caches of the run).
  virtual bool start(Run&) { return true; }
  // A settlement begins: its checks passed, its document number and keys are in the Run.
  virtual void begin_settlement(Run&) {}
  // CREAR_CONTABILIDAD: the counter-entry accounting lines of the posting's lines.
  virtual bool crear_contabilidad(Run&) { return true; }
  // VER_DESacumular: the undo of each line's side effects; counts Run::lines and calls
  // ver_mlqe and verces through Run::steps().
  virtual bool ver_desacumular(Run&) { return true; }
  virtual bool ver_mlqe(Run&) { return true; }
  virtual bool verces(Run&) { return true; }
  // BUSCAR MOV FINANCIERO: the financial document named on the header removed.
  virtual bool mov_financiero(Run&) { return true; }
  // Not for a re-settlement, in this order:
  virtual bool registro_reversa_acu(Run&) { return true; }  // Run::LQACU written
  virtual bool retirement_record(Run&) { return true; }     // EMR and EMPV rows of the date
  virtual bool cancela_dte(Run&) { return true; }           // work clothing back to pending
  virtual bool social_security(Run&) { return true; }       // ESE reopened, NVS removed
  // UPDATEEMP: the employee reinstated (the header, back to pending, is in the buffer).
  virtual bool updateemp(Run&) { return true; }
  // PROCESAMCN: the reversal's own posting (integrated posting or native voucher).
  virtual bool procesamcn(Run&) { return true; }
};

// The steps a run uses: what the factory makes (until one is set, ReversalSteps of
// reversal_steps.h).
void set_steps_factory(std::function<std::unique_ptr<UndoSteps>()> make);
std::unique_ptr<UndoSteps> make_steps();

// The name under which the reversal runs, reads its settings and checks rights.
inline constexpr const char* kProcess = "KLLD:DEVDEF";

}  // namespace reversal
