// Wnld:frmLqeRlq and Klld:frmLqeRlqManual: the header form of a re-settlement, automatic or
// manual. A new re-settlement starts as a copy of the settlement chosen in the browse; the
// automatic one links that settlement to itself in the transaction of its insert and unlinks
// it in that of its deletion.
#include <optional>
#include <string>

#include "frame/form_frame.h"
#include "platform/db/transaction.h"
#include "platform/framework/file_manager.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/texts.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "resettlement/header_form_rlq_link.h"
#include "resettlement/resettlement.h"
#include "resettlement/revised_settlement.h"
#include "settlement/header_form.h"
#include "shared/codes.h"
#include "shared/flags.h"
#include "suite/siblings/calendar.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace resettlement {

namespace {

using ui::ControlKind;

// What tells the two forms apart.
struct Kind {
  const char* procedure;
  const char* window;
  const char* caption;
  std::string_view indicator;  // LQE:INDRELIQ of a new header
  bool stamps;                 // the completion writes FCH_MDF, USUARIO and CNSHSL
  bool links;                  // the insert links the revised settlement
};

constexpr Kind kAutomatic{"Wnld:frmLqeRlq",
                          "KLLD073",
                          "Registro de  Empleado a Reliquidacion de Liquidaciones Definitivas",
                          shared::kReliqAutomatic,
                          true,
                          true};
constexpr Kind kManual{
    "Klld:frmLqeRlqManual", "KLLD008", "Registro de  Empleado a Reliquidacion Manual",
    shared::kReliqManual,   false,     false};

constexpr const char* kAlreadyLinked = "La liquidación ya tiene una reliquidación";
constexpr const char* kHasManual = "La reliquidación tiene reliquidaciones manuales";

void read_only(ui::Control& c) {
  c.set_read_only(true);
}

class FrmLqeRlq : public register_::HeaderForm {
 public:
  explicit FrmLqeRlq(const Kind& kind)
      : HeaderForm(kind.procedure, kind.window, kind.caption), kind_(kind) {
    // The copied values show; what the user may change is the retirement date, the
    // accumulation period, the payment form, the accounting date and, unlocked, the state.
    const auto shown = [](const char* use, const char* prompt, const char* picture,
                          db::Field& field, std::function<fw::Level()> accepted = {}) {
      return frame::FormControl{.use = use,
                                .prompt = prompt,
                                .picture = picture,
                                .field = &field,
                                .accepted = std::move(accepted),
                                .shape = read_only};
    };
    frame::FormControl social = social_security_list();
    social.shape = [entries = social.shape](ui::Control& c) {
      entries(c);
      c.set_read_only(true);
    };
    frame::FormControl payment = payment_form_entry();
    payment.picture = "@s16";
    Declare({
        {.kind = ControlKind::Sheet, .use = "?CurrentTab"},
        {.kind = ControlKind::Tab, .use = "?Tab:1", .prompt = "General"},
        shown("?LQE:EMPLEADO", "Empleado :", "@s20", LQE.EMPLEADO,
              [this] { return employee_check(); }),
        shown("?LQE:MOT_RETIRO", "Motivo de Retiro :", "@s2", LQE.MOT_RETIRO),
        {.use = "?LQE:F_RETIRO",
         .prompt = "Fecha de Retiro :",
         .picture = "@D6.",
         .field = &LQE.F_RETIRO},
        calendar_button("?BUTTON5", LQE.F_RETIRO),
        shown("?LQE:F_LIQ", "Fecha de Liquidación :", "@d6.", LQE.F_LIQ,
              [this] {
                accounting_date_default();
                return Shown();
              }),
        shown("?LQE:PER_PRO_ULP", "Periodo de Ultimo Pago :", "@s8", LQE.PER_PRO_ULP),
        shown("?LQE:F_RET_ANT", "Fecha Final Pagos :", "@d6.", LQE.F_RET_ANT),
        {.use = "?LQE:PER_PRO_ACUM",
         .prompt = "Periodo de Acumulación :",
         .picture = "@s8",
         .field = &LQE.PER_PRO_ACUM,
         .accepted = [this] { return period_accepted(); }},
        {.kind = ControlKind::Button,
         .use = "?BUTTON6",
         .prompt = "...",
         .accepted = [this] { return accumulation_period_button(period_list()); }},
        shown("?LQE:F_ULP", "Fecha de Ultimo Pago :", "@d6.", LQE.F_ULP),
        social,
        payment,
        accounting_date_spin(),
        calendar_button("?BUTTON13", LQE.FECHACTABLE),
        {.use = "?LQE:ESTADO",
         .prompt = "Estado:",
         .picture = "@s1",
         .field = &LQE.ESTADO,
         .accepted = [this] { return state_typed("?LQE:ESTADO"); }},
        shown("?LQE:BANCO", "Banco :", "@s2", LQE.BANCO),
        shown("?LQE:SUCURSAL", "Sucursal :", "@s2", LQE.SUCURSAL),
        shown("?LQE:CTA_BCO", "Cuenta Banco :", "@s20", LQE.CTA_BCO),
        {.kind = ControlKind::Group, .use = "?GROUP1", .prompt = "Reliquidacion", .secured = false},
        // The link is the forms' own: neither the indicator nor the number is typed.
        {.kind = ControlKind::Check,
         .use = "?LQE:INDRELIQ",
         .field = &LQE.INDRELIQ,
         .parent = "?GROUP1",
         .secured = false,
         .audited = false,
         .shape =
             [](ui::Control& c) {
               c.set_text("Indicador de Reliquidacion ");
               c.set_values("1", "0");
               c.set_read_only(true);
             }},
        shown("?LQE:CNS_RELIQ", "Reliquidacion", "@n-14", LQE.CNS_RELIQ),
        {.kind = ControlKind::Button, .use = "?OK", .prompt = "Aceptar", .parent = ""},
        {.kind = ControlKind::Button, .use = "?Cancel", .prompt = "Cancelar", .parent = ""},
    });
    Audit(LQE, "LQE");
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(CPR), true);
    OpenRelation(fw::Relate(MTR));
    for (db::TableAccess* t : tables()) fw::Access(*t).Open();
    return fw::Level::Benign;
  }

  void CloseFiles() override {
    for (db::TableAccess* t : tables()) fw::Access(*t).Close();
  }

  fw::Level Prepare() override {
    if (Request == fw::InsertRecord) {
      revised_ = take_revised();
      if (!revised_) {  // only a browse's registration says what to copy
        ui::message("No se escogió la liquidación a reliquidar", "Revise", ui::Icon::Hand);
        return fw::Level::Fatal;
      }
    }
    AddUpdateFile(LQE);
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    if (Request == fw::ChangeRecord || Request == fw::DeleteRecord) {
      shared::store_blank_state(LQE);
      TakeBeforeImage();
    }
    start_ = LQE;  // as read, or as primed: what a refused employee leaves

    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    EMP.get_or_clear(EMP.EMPLLAVE);
    NOM.clear();
    NOM.TIPO_NOM = EMP.TIPO_NOM.text();
    NOM.CLASE_NOM = EMP.CLASE_NOM.text();
    NOM.get_or_clear(NOM.NOMLLAVE);

    other_check_ = shared::flag_is(
        rt::left_trim(LEERVSV("Lqe:ValidaOtraLQ", 0, "Validar Otra Liquidacion Realizada ",
                              "Alfanumerica", "N")),
        "T");
    settlement_periods_ = rt::clip(LEERVSV("Klld:CtrolPrd", 0, "Control de periodos en definitivas",
                                           "Alfanumerica", "S")) == "S";
    const bool authorised = shared::is_authorised(LQE);
    Window()["?LQE:FECHACTABLE"].set_disabled(authorised);
    Window()["?BUTTON13"].set_disabled(authorised);
    return fw::Level::Benign;
  }

  // A new re-settlement is the chosen settlement with the state, the link and the posting's
  // references of its own. The observation starts blank too: it may hold an import's tag or
  // the reversal's mark, which belong to the revised settlement only.
  void PrimeFields() override {
    LQE.assign(*revised_);
    LQE.ESTADO = "";
    LQE.INDRELIQ = kind_.indicator;
    LQE.CNS_RELIQ = revised_->CNS.value();
    for (db::TextField* f : {&LQE.DESTINOFINANCIERO, &LQE.DOCUMENTO, &LQE.ANO, &LQE.MES,
                             &LQE.CNSFINANCIERO, &LQE.OBSERVACION})
      *f = "";
  }

  fw::Level Ask() override {
    lock_typed_state();
    return HeaderForm::Ask();
  }

  fw::Level TakeWindowEvent() override {
    if (Event().kind == ui::EventKind::AlertKey && Event().key == ui::key::CtrlF10)
      return typed_state_legend();
    return HeaderForm::TakeWindowEvent();
  }

  fw::Level TakeCompleted() override {
    if (Request == fw::DeleteRecord) return Delete();
    if (Request != fw::InsertRecord && Request != fw::ChangeRecord)
      return HeaderForm::TakeCompleted();
    // "Aceptar" checks the employee again: on an insert, that is when another settlement
    // of the employee is looked for.
    if (fw::Level l = employee_check(); l != fw::Level::Benign) return l;
    if (fw::Level l = check_codes("?LQE:ESTADO"); l != fw::Level::Benign) return l;
    completion_defaults(kind_.stamps);
    if (Request == fw::ChangeRecord) return Write(false);
    return Insert();
  }

 private:
  static std::vector<db::TableAccess*> tables() { return {&EMP, &NOM, &ESE, &SER, &FPF}; }

  int period_list() const {
    return settlement_periods_ ? register_::kSettlementPeriods : register_::kPeriods;
  }

  // The employee read when the form opened: another open settlement refuses a new header;
  // the warnings; the employee's payroll must exist.
  fw::Level employee_check() {
    Window().display();
    if (Request == fw::InsertRecord && other_check_ && other_open_settlement()) {
      tell_other_settlement_of(rt::clip(LQE.EMPLEADO.text()));
      return Refuse();
    }
    if (fw::Level l = employee_warnings_and_payroll(); l != fw::Level::Benign) return l;
    bank_defaults();
    return Shown();
  }

  // An empty period stays empty: no lookup, nothing taken from an earlier one.
  fw::Level period_accepted() {
    if (LQE.PER_PRO_ACUM.empty() && !Window()["?LQE:PER_PRO_ACUM"].required()) return Shown();
    return period_typed(LQE.PER_PRO_ACUM, "?LQE:PER_PRO_ACUM", false, period_list());
  }

  // The new header and, for an automatic re-settlement, the link of the revised settlement,
  // in one transaction.
  fw::Level Insert() {
    Linked linked = Linked::Failed;
    db::Status failure;
    {
      db::Transaction tx;
      if (fw::Access(LQE).TryInsert())
        linked = kind_.links ? link_revised(revised_->CNS, LQE.CNS, &failure) : Linked::Done;
      else
        failure = LQE.status();
      if (linked == Linked::Done && !tx.commit()) {
        linked = Linked::Failed;
        failure = tx.status();
      }
    }
    if (linked == Linked::Done) {
      Response = fw::RequestCompleted;
      Post(ui::EventKind::CloseWindow);
      return fw::Level::Benign;
    }
    LQE.CNS = start_.CNS.value();  // the number the insert took went with the rollback
    if (linked == Linked::AlreadyLinked)
      ui::message(kAlreadyLinked, "Revise", ui::Icon::Hand);
    else
      show_write_failure(fw::InsertRecord, failure);
    return fw::Level::Notify;
  }

  // The header with its lines; an automatic re-settlement also unlinks the settlement it
  // revised, and stays while manual re-settlements point at it.
  fw::Level Delete() {
    if (!rt::equal_clipped(start_.INDRELIQ.text(), shared::kReliqAutomatic))
      return confirmed_delete();
    db::Status failure;
    if (const long long manual = manual_resettlements_of(start_.CNS, &failure); manual != 0) {
      if (manual < 0)
        show_write_failure(fw::DeleteRecord, failure);
      else
        ui::message(kHasManual, "Revise", ui::Icon::Hand);
      return fw::Level::Notify;
    }
    return confirmed_delete([this](db::Status* failure) {
      // Asked again in the deletion's transaction: one may have been registered meanwhile.
      const long long manual = manual_resettlements_of(start_.CNS, failure);
      if (manual > 0) {
        failure->text = kHasManual;
        failure->file = "LQE";
      }
      return manual == 0 && unlink_revised(start_.CNS_RELIQ, start_.CNS, failure);
    });
  }

  static void show_write_failure(int request, const db::Status& failure) {
    ui::message(fw::WriteFailureText(request, failure), fw::WriteFailureCaption(failure),
                ui::Icon::Hand);
  }

  const Kind& kind_;
  std::optional<LQERecord> revised_;
  bool other_check_ = false;        // Lqe:ValidaOtraLQ 'T'
  bool settlement_periods_ = true;  // Klld:CtrolPrd 'S': the periods of final settlements
};

}  // namespace
}  // namespace resettlement

void Wnld_frmLqeRlq() {
  resettlement::FrmLqeRlq(resettlement::kAutomatic).Run();
}

void Klld_frmLqeRlqManual() {
  resettlement::FrmLqeRlq(resettlement::kManual).Run();
}
