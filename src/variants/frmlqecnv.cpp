// Wnld:FrmLQECNV: the settlement header of an employee under one of the employee's collective
// agreements. Besides what every header carries, it holds the agreement and the number of the
// employee's contract under it; on completion the blank organisational columns come from the
// employee's row for that agreement and, for the division and project, from the contract.
#include <string>

#include "frame/form_frame.h"
#include "platform/framework/file_manager.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "settlement/header_form.h"
#include "shared/flags.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/calendar.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"
#include "variants/variants.h"

namespace variants {
namespace {

using fw::Level;
using register_::HeaderForm;
using ui::ControlKind;

// The lists of this form beyond the shared ones.
constexpr int kContracts = 9;
// The constructor registers a picker under each of these two numbers, and contract_list and
// agreement_list run it by the same number. They must not collide with the numbers of the shared
// lists.
constexpr int kAgreements = 10;

// The fields an insert alone may set, each with its prompt and button.
constexpr const char* kInsertOnly[] = {"?LQE:EMPLEADO",  "?LQE:EMPLEADO:PROMPT",  "?CallLookup",
                                       "?LQE:CONVENIO",  "?LQE:CONVENIO:PROMPT",  "?CallLookup:3",
                                       "?LQE:F_RETIRO",  "?LQE:F_RETIRO:PROMPT",  "?Button6",
                                       "?LQE:F_INGRESO", "?LQE:F_INGRESO:PROMPT", "?Button14",
                                       "?LQE:CNSEMPZ",   "?LQE:CNSEMPZ:PROMPT",   "?CallLookup:4"};

// The columns a blank header column takes from the employee's agreement row; the others of
// the organisational set come from the employee.
constexpr const char* kAgreementColumns[] = {
    "DPTO",    "CCOSTO",      "AREA",         "NIVEL",    "UBICACION",
    "GRUPO",   "SUBGRUPO",    "PROYECTO",     "DIVISION", "SUBDIVISION",
    "SUC_CIA", "REL_LABORAL", "REL_SINDICAL", "TP_CONTR", "OFICIO"};

// Decides which row default_from reads: true sends the column to the agreement or contract, false
// to the employee. "BANCO", for instance, is not listed and gives false.
bool agreement_column(const char* name) {
  for (const char* c : kAgreementColumns)
    if (rt::same_name(c, name)) return true;
  return false;
}

// Adds an agreement and a contract to the shared header form. Typed values are checked as they are
// accepted, and again on completion, because a later change of employee or agreement can make an
// earlier choice wrong. The EMPV and EMPZ buffers carry the row found or picked from one method to
// the next, so any read of those tables in between changes what the take_ methods copy.
class FrmLqeCnv : public HeaderForm {
 public:
  FrmLqeCnv()
      : HeaderForm("Wnld:FrmLQECNV", "KLLD027", "Registro Empleado a Liquidaciones Definitivas") {
    SetProcedure(kContracts, std::string("KL1CV:BRWEMPZ"));
    SetProcedure(kAgreements, std::string("KL1CV:BRWEMPVEMPZ"));
    // The handler is optional: a date declared without one gets an empty function, so no step of
    // this form follows when it is accepted.
    const auto date = [](const char* use, const char* prompt, const char* picture,
                         db::DateField& field, std::function<Level()> accepted = {}) {
      return frame::FormControl{.use = use,
                                .prompt = prompt,
                                .picture = picture,
                                .field = &field,
                                .accepted = std::move(accepted)};
    };
    const auto button = [](const char* use, const char* text, std::function<Level()> accepted) {
      return frame::FormControl{
          .kind = ControlKind::Button, .use = use, .prompt = text, .accepted = accepted};
    };
    const auto code = [](const char* use, const char* prompt, const char* picture,
                         db::Field& field) {
      return frame::FormControl{.use = use, .prompt = prompt, .picture = picture, .field = &field};
    };
    // The handlers capture this and run only when a control is accepted, so they see the members
    // as they are then; motives_, for one, is filled in Prepare, after this declaration.
    Declare({
        {.kind = ControlKind::Sheet, .use = "?CurrentTab"},
        {.kind = ControlKind::Tab, .use = "?Tab:1", .prompt = "General"},
        employee_entry("@s20", [this] { return EmployeeChecks(); }),
        motive_entry([this] {
          retirement_date_by_motive(motives_);
          return Shown();
        }),
        date("?LQE:F_RETIRO", "Fecha de Retiro :", "@D6.", LQE.F_RETIRO),
        button("?Button6", "C",
               [this] {
                 // Update comes first so that what has been typed but not yet stored reaches LQE
                 // before the calendar starts from it.
                 Update();
                 LQE.F_RETIRO = O_CALENDAR(LQE.F_RETIRO);
                 // The final payment date follows the retirement date picked here, replacing
                 // whatever it held.
                 LQE.F_RET_ANT = LQE.F_RETIRO.value();
                 return Shown();
               }),
        date("?LQE:F_LIQ", "Fecha de Liquidación :", "@d6.", LQE.F_LIQ,
             [this] {
               accounting_date_default();
               return Shown();
             }),
        button("?Button7", "C",
               [this] {
                 // The accounting date default depends on a settlement date already in LQE, so it
                 // is called after the calendar, just as it follows a typed date.
                 Calendar(LQE.F_LIQ);
                 accounting_date_default();
                 return Shown();
               }),
        date("?LQE:F_INGRESO", "Fecha de Ingreso :", "@d6.", LQE.F_INGRESO),
        calendar_button("?Button14", LQE.F_INGRESO),
        {.use = "?LQE:PER_PRO_ULP",
         .prompt = "Periodo de Ultimo Pago :",
         .picture = "@s8",
         .field = &LQE.PER_PRO_ULP,
         .accepted = [this] { return Period(LQE.PER_PRO_ULP, "?LQE:PER_PRO_ULP", true); }},
        button("?Button9", "...",
               [this] {
                 // The last payment default is refreshed after the period has been picked; the
                 // accumulation period's button has no such step.
                 period_button(LQE.PER_PRO_ULP, register_::kPeriods);
                 last_payment_default();
                 return Shown();
               }),
        date("?LQE:F_RET_ANT", "Fecha Final Pagos :", "@d6.", LQE.F_RET_ANT),
        calendar_button("?Button12", LQE.F_RET_ANT),
        {.use = "?LQE:PER_PRO_ACUM",
         .prompt = "Periodo de Acumulación :",
         .picture = "@s8",
         .field = &LQE.PER_PRO_ACUM,
         .accepted = [this] { return Period(LQE.PER_PRO_ACUM, "?LQE:PER_PRO_ACUM", false); }},
        button("?Button10", "...",
               [this] {
                 period_button(LQE.PER_PRO_ACUM, register_::kPeriods);
                 return Shown();
               }),
        date("?LQE:F_ULP", "Fecha de Ultimo Pago :", "@d6.", LQE.F_ULP),
        calendar_button("?Button11", LQE.F_ULP),
        social_security_list(),
        payment_form_entry(),
        accounting_date_spin(),
        calendar_button("?Button13", LQE.FECHACTABLE),
        {.use = "?LQE:ESTADO",
         .prompt = "Estado:",
         .picture = "@s1",
         .field = &LQE.ESTADO,
         .accepted = [this] { return state_typed("?LQE:ESTADO"); }},
        code("?LQE:BANCO", "Banco :", "@s2", LQE.BANCO),
        code("?LQE:SUCURSAL", "Sucursal :", "@s2", LQE.SUCURSAL),
        code("?LQE:CTA_BCO", "Cuenta Banco :", "@s20", LQE.CTA_BCO),
        {.use = "?LQE:CNSEMPZ",
         .prompt = "Consecutivo :",
         .picture = "@n-14",
         .field = &LQE.CNSEMPZ,
         .accepted = [this] { return contract_typed(); }},
        button("?CallLookup:4", "...", [this] { return contract_button(); }),
        {.use = "?LQE:CONVENIO",
         .prompt = "Convenio :",
         .picture = "@s20",
         .field = &LQE.CONVENIO,
         .accepted = [this] { return agreement_typed(); }},
        button("?CallLookup:3", "...", [this] { return agreement_button(); }),
        {.kind = ControlKind::Button, .use = "?OK", .prompt = "Aceptar", .parent = ""},
        {.kind = ControlKind::Button, .use = "?Cancel", .prompt = "Cancelar", .parent = ""},
    });
    Audit(LQE, "LQE");
  }

  // The two relations are opened through OpenRelation, while the nine tables in the loop are
  // opened directly. CloseFiles closes those same nine, so a table added to one loop must be added
  // to the other.
  Level OpenFiles() override {
    OpenRelation(fw::Relate(CPR), true);
    OpenRelation(fw::Relate(MTR));
    for (db::TableAccess* t : std::initializer_list<db::TableAccess*>{&EMP, &NOM, &ESE, &SER, &FPF,
                                                                      &VSY, &CNV, &EMPV, &EMPZ})
      fw::Access(*t).Open();
    return Level::Benign;
  }

  void CloseFiles() override {
    for (db::TableAccess* t : std::initializer_list<db::TableAccess*>{&EMP, &NOM, &ESE, &SER, &FPF,
                                                                      &VSY, &CNV, &EMPV, &EMPZ})
      fw::Access(*t).Close();
  }

  Level Prepare() override {
    AddUpdateFile(LQE);
    if (Level l = Open(); l != Level::Benign) return l;
    if (Request == fw::ChangeRecord || Request == fw::DeleteRecord) {
      // Taken as it is stored (a blank state as one space): a change that alters nothing
      // writes no audit entry.
      shared::store_blank_state(LQE);
      // Must follow store_blank_state: an image taken earlier would hold the state in its other
      // form, and an untouched record would compare as changed.
      TakeBeforeImage();
    }
    // Copied after the blank state has been normalised, so for a change or delete the starting
    // copy and the before image describe the same record.
    start_ = LQE;
    // The employee and then the payroll type are read in a chain: NOM's key comes from the EMP row
    // just found. When the employee is missing, EMP is left blank, NOM is looked up with blank
    // keys, and no earlier record's values linger in either buffer.
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    EMP.get_or_clear(EMP.EMPLLAVE);
    NOM.clear();
    NOM.TIPO_NOM = EMP.TIPO_NOM.text();
    NOM.CLASE_NOM = EMP.CLASE_NOM.text();
    NOM.get_or_clear(NOM.NOMLLAVE);
    // Clearing first means that VSY stays blank if the query fails, instead of keeping the row of
    // an earlier use.
    VSY.clear();
    if (VSY.sql("SELECT * FROM VSY")) VSY.next();
    GLO.QTX.free();
    motives_ = rt::cut(LEERVSV("DFLQEMTRS", 0, "Motivos de Retiro que Traen la Fecha de retiro",
                               "Alfanumerica", ""),
                       254);
    enable_by_request();
    return Level::Benign;
  }

  // A setting that is blank, even if made only of spaces, gives the "always" indicator; any other
  // text is translated by social_security_indicator. The controls are then enabled again for the
  // request.
  void PrimeFields() override {
    const std::string def =
        LEERVSV("DfLQEINDAFECTSS", 0, "Para afectar la seguridad social", "Alfanumerica", "");
    LQE.INDAFECTSS = rt::clip(rt::left_trim(def)).empty()
                         ? std::string(shared::kSocialSecurityAlways)
                         : shared::social_security_indicator(def);
    enable_by_request();
  }

  Level Ask() override {
    lock_typed_state();
    return WindowFrame::Ask();
  }

  // Only Ctrl+F10 is taken here, to show the state legend; other window events go on to the base
  // class.
  Level TakeWindowEvent() override {
    if (Event().kind == ui::EventKind::AlertKey && Event().key == ui::key::CtrlF10)
      return typed_state_legend();
    return WindowFrame::TakeWindowEvent();
  }

  // The codes, agreement and contract are checked for an insert or a change only, so a header
  // whose agreement row has since gone can still be deleted. The first failing check returns
  // before any default is filled in or anything is written.
  Level TakeCompleted() override {
    if (Request == fw::InsertRecord || Request == fw::ChangeRecord) {
      if (Level l = check_codes("?LQE:ESTADO", false); l != Level::Benign) return l;
      if (Level l = check_agreement_and_contract(); l != Level::Benign) return l;
    }
    // Has to run before completion_defaults, which asks default_from for fields of the EMPV and
    // EMPZ buffers. The checks above cannot be relied on to have filled them: a change with a
    // blank agreement and no contract reads neither table.
    read_default_rows();
    completion_defaults(false, [this](const char* name) { return default_from(name); });
    switch (Request) {
      case fw::ChangeRecord:
        return Write(false);
      case fw::DeleteRecord:
        return confirmed_delete();
      default:
        return WindowFrame::TakeCompleted();
    }
  }

 private:
  // The required flag on the agreement set here also steers agreement_typed and its blank case: on
  // an insert a blank agreement leads to the list, on other requests it is let through.
  void enable_by_request() {
    const bool insert = Request == fw::InsertRecord;
    ui::Window& w = Window();
    for (const char* c : kInsertOnly) w[c].set_disabled(!insert);
    w["?LQE:CONVENIO"].set_required(insert);
    w["?LQE:ESTADO"].disable();
    w["?LQE:ESTADO:PROMPT"].disable();
    // The bank columns are read-only for every request; EmployeeChecks fills them through
    // bank_defaults.
    for (const char* c : {"?LQE:BANCO", "?LQE:SUCURSAL", "?LQE:CTA_BCO"}) w[c].set_read_only(true);
  }

  // ---- the employee

  Level EmployeeChecks() {
    // The payroll checks come before the defaults, and a level other than Benign stops there,
    // leaving bank and periods as they were. The period defaults are filled only while the last
    // payment period is blank, so a period already entered survives a second acceptance of the
    // employee.
    Window().display();
    if (Level l = employee_warnings_and_payroll(); l != Level::Benign) return l;
    bank_defaults();
    if (LQE.PER_PRO_ULP.empty()) period_defaults(false);
    return Shown();
  }

  // ---- periods: a blank one stays blank (the period buffer may hold another header's)

  Level Period(db::TextField& field, const char* control, bool last_payment) {
    if (field.empty() && !Window()[control].required()) return Shown();
    return period_typed(field, control, last_payment, register_::kPeriods);
  }

  // ---- the contract

  // The employee's contract under the header's agreement (any of the employee's while the
  // agreement is blank).
  bool contract_of_header() const {
    // The employee must match in both cases. With "A" in the header, a contract of the same
    // employee under "B" is refused; with the agreement blank, it is accepted.
    return rt::equal_clipped(EMPZ.EMPLEADO.text(), LQE.EMPLEADO.text()) &&
           (LQE.CONVENIO.empty() || rt::equal_clipped(EMPZ.CONVENIO.text(), LQE.CONVENIO.text()));
  }

  // Fills the EMPZ buffer as the list's starting point, with a negative number turned into 0, so a
  // typed -5 starts from 0. Completing the list is not enough: the row picked must also pass
  // contract_of_header, since the user may choose another employee's contract.
  bool contract_list() {
    const int32_t typed = LQE.CNSEMPZ.value();
    EMPZ.clear();
    EMPZ.CNSEMPZ = typed > 0 ? typed : 0;
    EMPZ.EMPLEADO = LQE.EMPLEADO.text();
    EMPZ.CONVENIO = LQE.CONVENIO.text();
    return Run(kContracts, fw::SelectRecord) == fw::RequestCompleted && contract_of_header();
  }

  // A contract found or picked replaces the hire and retirement dates.
  void take_contract() {
    // A row without a positive number is no contract, and the header is left alone.
    if (EMPZ.CNSEMPZ.value() < 1) return;
    LQE.CNSEMPZ = EMPZ.CNSEMPZ.value();
    LQE.F_INGRESO = EMPZ.F_INICIO.value();
    // Both dates are copied whatever the header held, so a contract with an empty retirement date
    // empties the header's. take_agreement, by contrast, fills only dates that are still empty.
    LQE.F_RETIRO = EMPZ.F_RETIRO.value();
  }

  // A typed number is accepted at once if it is positive, exists and belongs to the header.
  // Otherwise the list opens, and the cursor returns to the field if nothing suitable is picked. A
  // typed -3 skips the key read altogether and goes straight to the list.
  Level contract_typed() {
    // No contract: nothing of any contract applies.
    if (LQE.CNSEMPZ.value() == 0 && !Window()["?LQE:CNSEMPZ"].required()) return Shown();
    EMPZ.clear();
    EMPZ.CNSEMPZ = LQE.CNSEMPZ.value();
    if (!(LQE.CNSEMPZ.value() > 0 && EMPZ.get(EMPZ.EMPZLLAVE0) && contract_of_header()) &&
        !contract_list())
      return Refocus("?LQE:CNSEMPZ");
    take_contract();
    return Shown();
  }

  // Update stores the typed employee and agreement before contract_list builds its search from
  // LQE. Leaving the list without a choice changes nothing in the header.
  Level contract_button() {
    Update();
    if (contract_list()) take_contract();
    return Shown();
  }

  // ---- the agreement

  bool agreement_list() {
    // Only the employee is compared after the pick, because the agreement is the very value being
    // chosen and may differ from the one typed.
    EMPV.clear();
    EMPV.EMPLEADO = LQE.EMPLEADO.text();
    EMPV.CONVENIO = LQE.CONVENIO.text();
    return Run(kAgreements, fw::SelectRecord) == fw::RequestCompleted &&
           rt::equal_clipped(EMPV.EMPLEADO.text(), LQE.EMPLEADO.text());
  }

  // The dates still empty take the agreement row's.
  void take_agreement() {
    // The agreement is taken from the row, so the header carries the code as the table holds it. A
    // date counts as empty at zero or below: with F_INGRESO at 0 the row's F_INI is copied, while
    // a date already set stays.
    LQE.CONVENIO = EMPV.CONVENIO.text();
    if (LQE.F_INGRESO.value() <= 0) LQE.F_INGRESO = EMPV.F_INI.value();
    if (LQE.F_RETIRO.value() <= 0) LQE.F_RETIRO = EMPV.F_RETIRO.value();
  }

  // Reads by employee and agreement together and leaves the row in EMPV for the caller. On false
  // the buffer must not be used as a row; read_default_rows clears it for that reason.
  bool agreement_row() {
    EMPV.clear();
    EMPV.EMPLEADO = LQE.EMPLEADO.text();
    EMPV.CONVENIO = LQE.CONVENIO.text();
    return EMPV.get(EMPV.EMPVLAVE);
  }

  Level agreement_typed() {
    if (LQE.CONVENIO.empty() && !Window()["?LQE:CONVENIO"].required()) return Shown();
    // The list opens only when the exact read fails; both tests leave their row in EMPV, from
    // which take_agreement copies.
    if (!agreement_row() && !agreement_list()) return Refocus("?LQE:CONVENIO");
    take_agreement();
    return Shown();
  }

  Level agreement_button() {
    Update();
    if (agreement_list()) take_agreement();
    return Shown();
  }

  // ---- completion

  // The agreement must be one of the employee's, and a contract the employee's under it.
  Level check_agreement_and_contract() {
    // An insert is checked even with a blank agreement, so it cannot pass without a row for it; a
    // change may keep a blank one.
    if (!LQE.CONVENIO.empty() || Request == fw::InsertRecord) {
      if (!agreement_row()) {
        ui::message("Convenio " + rt::clip(LQE.CONVENIO.text()) + " no existe para el empleado",
                    "Revise", ui::Icon::Exclamation);
        return Refocus("?LQE:CONVENIO");
      }
    }
    // Zero means no contract and is not checked. A negative number is refused before the key read,
    // and a contract that exists is still refused if it belongs to another employee or, with an
    // agreement given, to another agreement.
    if (LQE.CNSEMPZ.value() != 0) {
      EMPZ.clear();
      EMPZ.CNSEMPZ = LQE.CNSEMPZ.value();
      if (LQE.CNSEMPZ.value() < 0 || !EMPZ.get(EMPZ.EMPZLLAVE0) || !contract_of_header()) {
        ui::message("Contrato " + std::to_string(LQE.CNSEMPZ.value()) +
                        " no existe para el empleado y convenio",
                    "Revise", ui::Icon::Exclamation);
        return Refocus("?LQE:CNSEMPZ");
      }
    }
    return Level::Benign;
  }

  // Read again for the defaults: the agreement row and, with a contract number, the contract
  // of the employee under the agreement (a row not found counts as blank).
  void read_default_rows() {
    // A failed read is followed by a clear so that the row of an earlier lookup cannot supply
    // defaults to this header.
    if (!agreement_row()) EMPV.clear();
    EMPZ.clear();
    if (LQE.CNSEMPZ.value() > 0) {
      EMPZ.CNSEMPZ = LQE.CNSEMPZ.value();
      // Stricter than contract_of_header: here the agreements must be equal even when the header's
      // is blank, so a contract under "A" supplies no defaults to a header without an agreement.
      const bool found = EMPZ.get(EMPZ.EMPZLLAVE0) &&
                         rt::equal_clipped(EMPZ.EMPLEADO.text(), LQE.EMPLEADO.text()) &&
                         rt::equal_clipped(EMPZ.CONVENIO.text(), LQE.CONVENIO.text());
      if (!found) EMPZ.clear();
    }
  }

  // Returns a pointer into a live table buffer, so it holds good only until that buffer is read or
  // cleared again. With contract 7, a blank division falls back to the agreement's, say "D2", but
  // the project is the contract's even when blank. Without a contract number both come from the
  // agreement row.
  const db::Field* default_from(const char* name) const {
    if (!agreement_column(name)) return EMP.field(name);
    if (LQE.CNSEMPZ.value() > 0) {
      if (rt::same_name(name, "PROYECTO")) return &EMPZ.PROYECTO;
      if (rt::same_name(name, "DIVISION") && !EMPZ.DIVISION.empty()) return &EMPZ.DIVISION;
    }
    return EMPV.field(name);
  }

  std::string motives_;  // DFLQEMTRS, kept for the life of the form
};

}  // namespace
}  // namespace variants

// The form is a temporary that lasts until Run returns, so the handlers that captured this must
// not be called later.
void Wnld_FrmLQECNV() {
  variants::FrmLqeCnv().Run();
}
