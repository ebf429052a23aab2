// The pieces both settlement header forms share.
#include "settlement/header_form.h"

#include <fmt/format.h>

#include "platform/db/transaction.h"
#include "platform/framework/file_manager.h"
#include "platform/framework/texts.h"
#include "platform/rt/date.h"
#include "platform/rt/text.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "shared/codes.h"
#include "shared/flags.h"
#include "shared/header_lines.h"
#include "shared/module_globals.h"
#include "shared/period.h"
#include "shared/structure_columns.h"
#include "suite/siblings/calendar.h"
#include "suite/siblings/concept_variables.h"
#include "suite/siblings/kllq.h"
#include "suite/siblings/list_text.h"
#include "suite/siblings/restrictions.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace register_ {

namespace {

// The value is cut to `size` characters, so a longer stored setting cannot exceed the width its
// rule expects.
std::string setting(const char* key, const char* description, const char* def, size_t size) {
  return rt::cut(LEERVSV(key, 0, description, "Alfanumerica", def), size);
}

}  // namespace

// employee_refused and OtherSettlement work from these values. other_settlement is a choice: "T"
// and "R" select a check, and the default "N" selects neither. direct_contract acts as a switch,
// compared with "S", while direct_department is the department code compared with EMP.DPTO.
EmployeeRules read_employee_rules() {
  EmployeeRules r;
  r.other_settlement = rt::clip(
      setting("Lqe:ValidaOtraLQ_O", "Validar Otra Liquidacion Realizada En estado 2", "N", 4));
  r.regime_change =
      setting("Klld:ManjCambioReg", "Manejo de Liquidaciones por Cambio de Regimen", "N", 5);
  r.direct_contract =
      rt::clip(setting("Fc025:Mnj_Contrat", "Codigo Centro Costo Directo", "N", 20));
  r.direct_department =
      rt::clip(setting("Fc025:Cod_DP_DI", "Codigo Departamento Directo", "DI", 20));
  return r;
}

// Blank is a valid state. Case is not folded here, so a typed state must be put in capitals first,
// as state_typed does.
bool valid_state(std::string_view state) {
  const std::string s = rt::clip(state);
  return s.empty() || s == shared::kStatePayroll || s == shared::kStateClosed ||
         s == shared::kStateDeferred;
}

// The text ends in " AND ", so the caller must append at least one more condition. The employee
// comes from the EMP buffer, which must already be read. MOT_RETIRO is the only column selected,
// and OtherSettlement reads it back as WQBS.C1.
std::string other_settlements_of_employee() {
  return " SELECT LQE.MOT_RETIRO FROM LQE  WHERE  LQE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.text()) +
         " AND " + " LQE.INDRELIQ NOT IN(" + FNSQLFMT("1") + "," + FNSQLFMT("2") + ")" + " AND ";
}

// The rows stay in the global WQBS for the caller to read. A failure is shown with its statement,
// but nothing is returned to tell the caller of it.
void query_settlements(const std::string& statement) {
  if (!WQBS.sql(statement)) ui::stop(WQBS.error() + " " + WQBS.driver_error(), statement);
}

// Binds the list numbers that the shared methods hand to Run. The lists of the employee, motive,
// payment form and job entries are not bound here: those entries name their procedure in their own
// lookup.
HeaderForm::HeaderForm(std::string procedure, std::string window_id, std::string caption)
    : FormFrame(std::move(procedure), std::move(window_id), std::move(caption)) {
  SetProcedure(kPeriods, std::string("NOM:SLCCPRN"));
  SetProcedure(kSettlementPeriods, std::string("NOM:SLCCPRND"));
  SetProcedure(kPerCompanyValues, std::string("QRLC0:BRWDTX"));
  SetProcedure(kCommonValues, std::string("QRLC0:BRWDTS"));
}

// ---------------------------------------------------------------- declarations

frame::FormControl HeaderForm::employee_entry(const char* picture,
                                              std::function<fw::Level()> accepted) {
  // The lookup gives, in order, the list's number and procedure, the file, its key and the column
  // that corresponds to the field. The form supplies the picture and what happens once the
  // employee is accepted.
  return {.use = "?LQE:EMPLEADO",
          .prompt = "Empleado :",
          .picture = picture,
          .field = &LQE.EMPLEADO,
          .lookup = {kEmployees, "CO2:SLCEMP", &EMP, &EMP.EMPLLAVE, &EMP.EMPLEADO},
          .list_button = "?CallLookup",
          .accepted = std::move(accepted),
          .msg = "Código del Empleado"};
}

frame::FormControl HeaderForm::motive_entry(std::function<fw::Level()> accepted) {
  return {.use = "?LQE:MOT_RETIRO",
          .prompt = "Motivo de Retiro :",
          .picture = "@s2",
          .field = &LQE.MOT_RETIRO,
          .lookup = {kMotives, "CO3:BRWMTR", &MTR, &MTR.MTRLLAVE, &MTR.MOT_RETIRO},
          .list_button = "?CallLookup:2",
          .accepted = std::move(accepted),
          .msg = "MOTIVO DE RETIRO"};
}

frame::FormControl HeaderForm::payment_form_entry() {
  return {.use = "?LQE:FORMAPAGO",
          .prompt = "Forma de Pago :",
          .picture = "@s20",
          .field = &LQE.FORMAPAGO,
          .lookup = {kPaymentForms, "QRLC2:BRWFPF_D", &FPF, &FPF.FPFLLAVE, &FPF.FORMAPAGO},
          .list_button = "?CallLookup:5",
          .msg = "Forma de Pago"};
}

// The name of the list button is a parameter because it is not fixed for this entry, unlike the
// other lookups here.
frame::FormControl HeaderForm::job_entry(const char* list_button) {
  return {.use = "?LQE:OFICIO",
          .prompt = "Oficio :",
          .picture = "@s12",
          .field = &LQE.OFICIO,
          .lookup = {kJobs, "COMUN:BRWOFI", &OFI, &OFI.OFILLAVE, &OFI.OFICIO},
          .list_button = list_button};
}

frame::FormControl HeaderForm::social_security_list() {
  return {.kind = ui::ControlKind::DropList,
          .use = "?LQE:INDAFECTSS",
          .prompt = "Afectar Seguridad Social :",
          .field = &LQE.INDAFECTSS,
          .secured = false,
          .audited = false,
          .msg = "Afectar Seguridad Social ?",
          .shape = [](ui::Control& c) {
            // Each entry pairs the text with its code, both taken from the shared table, so a new
            // choice is added there and not here.
            std::vector<ui::Entry> social;
            for (const shared::CodeText& t : shared::kAfectaSeguridadSocial)
              social.push_back({std::string(t.text), std::string(t.code)});
            c.set_entries(std::move(social));
          }};
}

// The range starts at 0, so the date may be left blank; accounting_date_default then fills it from
// the settlement date.
frame::FormControl HeaderForm::accounting_date_spin() {
  return {.kind = ui::ControlKind::Spin,
          .use = "?LQE:FECHACTABLE",
          .prompt = "&Fecha Contable :",
          .picture = "@d6.",
          .field = &LQE.FECHACTABLE,
          .secured = false,
          .audited = false,
          .tip = "Fecha de Grabación del Comprobante",
          .msg = "Fecha de Grabación del Comprobante",
          .shape = [](ui::Control& c) { c.set_range(0, rt::date(12, 31, 9999)); }};
}

// The handler keeps a reference to the field, so the field must outlive the control, as a field of
// a global record does.
frame::FormControl HeaderForm::calendar_button(const char* use, db::DateField& field) {
  return {.kind = ui::ControlKind::Button, .use = use, .prompt = "C", .accepted = [this, &field] {
            return Calendar(field);
          }};
}

// Both the reference to the field and the pointer `index` are kept until the button is pressed.
// `index` must therefore be text that lasts, such as a literal.
frame::FormControl HeaderForm::structure_button(const char* use, db::Field& field,
                                                const char* index) {
  return {.kind = ui::ControlKind::Button,
          .use = use,
          .prompt = "...",
          .accepted = [this, &field, index] { return structure_value(field, index); }};
}

// ---------------------------------------------------------------- the employee

bool HeaderForm::employee_refused() {
  // EMP must already hold the employee typed. The checks run in order and the first that applies
  // ends the method: the restriction, the direct department, then another settlement. True means
  // that the employee cannot be taken.
  const std::string employee = rt::clip(LQE.EMPLEADO.text());
  const std::string restriction =
      O_LISTARST("R", EMP.DOCTO_IDENT.text(), EMP.EMPLEADO.text(), "Restriccion", 0,
                 "Restriccion de Matricula N-N,S-S,M-Msj", "Alfanumerica", "N");
  // This case refuses without a message of its own; the two below tell the user why.
  if (rt::to_number(restriction) == 2) return true;
  // Both codes are compared without outer blanks or regard to case, so " di" in EMP matches "DI".
  // The setting must be "S" for the department to count.
  if (shared::flag_is(rules_.direct_contract, "S") &&
      rt::upper(rt::clip(rt::left_trim(EMP.DPTO.text()))) ==
          rt::upper(rt::clip(rt::left_trim(rules_.direct_department)))) {
    ui::message("El empleado " + employee + " es directo ", "No se Puede Registrar ",
                ui::Icon::Hand);
    return true;
  }
  if (Request == fw::InsertRecord && OtherSettlement()) {
    tell_other_settlement_of(employee);
    return true;
  }
  return false;
}

// The first three messages only inform, and the employee is still taken. A payroll that is not
// found is the one case that sends the user back. On success NOM is left on the employee's
// payroll.
fw::Level HeaderForm::employee_warnings_and_payroll() {
  if (!EMP.ESTADO.empty())
    ui::message(" ATENCION : Empleado no activo", "!!! Atencion", ui::Icon::Exclamation);
  // A pension date in the year 1900 is treated like no date.
  if (EMP.F_PENSION.value() != 0 && rt::year(EMP.F_PENSION) != 1900)
    ui::message("Empleado JUBILADO - No se Liquida", "Revise - ! INFORMATIVO",
                ui::Icon::Exclamation);
  // The setting is tested for blank first; otherwise, with nothing configured, an employee with a
  // blank relation would match it.
  if (!VSY.REL_LAB_INTEGRAL.empty() && EMP.REL_LABORAL == VSY.REL_LAB_INTEGRAL)
    ui::message("Empleado SALARIO INTEGRAL - No se Liquida", "Revise - ! INFORMATIVO",
                ui::Icon::Exclamation);
  NOM.TIPO_NOM = EMP.TIPO_NOM.text();
  NOM.CLASE_NOM = EMP.CLASE_NOM.text();
  if (!NOM.get(NOM.NOMLLAVE)) {  // the employee is not taken; the header stays as it is
    ui::message("Nomina de Empleado no encontrada", "Revise - ! FATAL", ui::Icon::Hand);
    return Refocus("?LQE:EMPLEADO");
  }
  return fw::Level::Benign;
}

// Puts back the whole header as it stood in start_, not just the employee, so anything filled in
// since then is undone too.
fw::Level HeaderForm::Refuse() {
  LQE = start_;
  return Refocus("?LQE:EMPLEADO");
}

// Another ordinary settlement of the employee (insert only, when Lqe:ValidaOtraLQ_O asks):
// "T" any not closed, "R" any not reversed since the seniority date. Settlements whose motive
// is one of the regime change's excepted motives do not count.
bool HeaderForm::OtherSettlement() {
  // Both results are reset before any return, so the answer for an earlier employee cannot be
  // taken for this one.
  mark_ = false;
  found_ = Found::None;
  const bool any = shared::flag_is(rules_.other_settlement, "T");
  const bool since = shared::flag_is(rules_.other_settlement, "R");
  if (Request != fw::InsertRecord || !(any || since)) return false;
  // Stays blank unless the regime change is handled, and then no motive is excepted and the first
  // row found counts.
  std::string excepted;
  if (shared::flag_is(rules_.regime_change, "S"))
    excepted = rt::cut(VARCPTGEN(VSY.CPTO_PARM.text(), "No", "No", "Lqe:Motivo_retiro"), 50);
  std::string statement = other_settlements_of_employee();
  // Each branch completes the open " AND " of the statement. The date test is strict: with
  // seniority from 1 March, a settlement with retirement on 1 March does not count and one on 2
  // March does.
  if (any)
    statement += " LQE.ESTADO  <> " + FNSQLFMT("2");
  else
    statement += " LQE.ESTADO  <> " + FNSQLFMT("D") + " AND " + " LQE.F_RETIRO  >  " +
                 kllq::date_literal(EMP.F_ANTIGUEDAD, GLO.FORMATFECHA.text());
  query_settlements(statement);
  while (WQBS.next()) {
    // One settlement with a motive outside the list is enough, so the reading stops there.
    const std::string motive = rt::cut(WQBS.C1.text(), 2);
    if (!rt::clip(excepted).empty() && shared::motive_in_list(excepted, motive)) continue;
    mark_ = true;
    found_ = Found::OtherSettlement;
    break;
  }
  return mark_;
}

// The wording follows the rule that found the settlement: "R" has its own text, and any other
// value gets the text meant for "T".
void HeaderForm::tell_other_settlement_of(const std::string& employee) {
  if (shared::flag_is(rules_.other_settlement, "R"))
    ui::message("El empleado " + employee + " Tiene otra Liquidacion ", " No se Puede Registrar ",
                ui::Icon::Hand);
  else
    ui::message("El empleado " + employee + " Ya tiene otra Liquidacion ", " Revise por Favor ",
                ui::Icon::Hand);
}

// ---------------------------------------------------------------- payroll periods

void HeaderForm::period_defaults(bool settlement_periods) {
  // Proposes the last payment and accumulation periods by walking the payroll's periods in date
  // order up to the first with a blank state. If 20240101 and 20240102 have a state and 20240201
  // has none, the last payment period is 20240102 and the accumulation period 20240201. EMP must
  // hold the employee.
  const std::string statement =
      " SELECT * FROM CPR  WHERE  CPR.TIPO_NOM  = " + FNSQLFMT(EMP.TIPO_NOM.text()) + " AND " +
      " CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM.text()) +
      " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
  if (!CPR.sql(statement)) {
    // The statement is put on the clipboard before the stop, so it can be pasted elsewhere.
    ui::set_clipboard(statement);
    ui::stop(CPR.error() + " CPR " + CPR.driver_error() + " " + statement, statement);
  }
  std::string last_read;
  bool any = false;
  while (CPR.next()) {
    any = true;
    // Set before the two tests below, so it also records the period that ends the walk and those
    // skipped for their type.
    last_read = rt::cut(shared::period_code(CPR.ANO.text(), CPR.MES.text(), CPR.PERIODO.text()), 8);
    if (settlement_periods && !shared::flag_is(CPR.TIPOPERIODO.text(), "D")) continue;
    if (CPR.ESTADO.empty()) break;
    // Reached only by periods with a state, so after the loop GLO and F_ULP describe the last of
    // them. If there is none, they keep what they held.
    GLO.ANO = CPR.ANO.text();
    GLO.MES = CPR.MES.text();
    GLO.PRD = CPR.PERIODO.text();
    LQE.PER_PRO_ULP = last_read;
    LQE.PER_PRO_ACUM = last_read;
    LQE.F_ULP = CPR.F_FINAL.value();
  }
  LQE.F_LIQ = rt::today();
  // Replaces the value given in the loop: the accumulation period is the last one read, even where
  // the walk stopped at it. A payroll without periods leaves the header's value alone.
  if (any) LQE.PER_PRO_ACUM = last_read;
  // The walk may have ended one period further on, so CPR is read again by the period left in GLO.
  // last_payment_default takes its final date from this buffer.
  CPR.clear();
  CPR.TIPO_NOM = EMP.TIPO_NOM.text();
  CPR.CLASE_NOM = EMP.CLASE_NOM.text();
  CPR.ANO = GLO.ANO.text();
  CPR.MES = GLO.MES.text();
  CPR.PERIODO = GLO.PRD.text();
  CPR.get(CPR.CPRLLAVE);
}

// Only fills the key of CPR from the code and the employee's payroll. Nothing is read; the caller
// follows with a get or opens the list.
void HeaderForm::PrimePeriod(const db::TextField& code) {
  const shared::PeriodParts p = shared::split_period(code.text());
  CPR.TIPO_NOM = EMP.TIPO_NOM.text();
  CPR.CLASE_NOM = EMP.CLASE_NOM.text();
  CPR.ANO = p.ano;
  CPR.MES = p.mes;
  CPR.PERIODO = p.periodo;
}

std::string HeaderForm::buffer_period() const {
  return rt::cut(shared::period_code(CPR.ANO.text(), CPR.MES.text(), CPR.PERIODO.text()), 8);
}

void HeaderForm::last_payment_default() {
  // The day after the period's final date is proposed, and only while the header has no date: a
  // period ending on the 15th gives the 16th.
  if (LQE.F_ULP.value() == 0 && CPR.F_FINAL.value() != 0) LQE.F_ULP = CPR.F_FINAL + 1;
}

// Looks the typed period up and opens the list only when it is not found. Leaving the list without
// a choice returns to the control. A period found or chosen is then in CPR, and the field takes
// its code from there.
fw::Level HeaderForm::period_typed(db::TextField& field, const char* control, bool last_payment,
                                   int list) {
  if (!field.empty() || Window()[control].required()) {
    PrimePeriod(field);
    if (!CPR.get(CPR.CPRLLAVE) && Run(list, fw::SelectRecord) != fw::RequestCompleted)
      return Refocus(control);
  }
  field = buffer_period();
  if (last_payment) last_payment_default();
  return Shown();
}

void HeaderForm::period_button(db::TextField& field, int list) {
  // Brings what is typed on the window into the record before the field is used as the key.
  Update();
  PrimePeriod(field);
  // The outcome of the list is not tested: the field takes the period that CPR holds afterwards.
  Run(list, fw::SelectRecord);
  field = buffer_period();
}

// ---------------------------------------------------------------- values and dates

fw::Level HeaderForm::structure_value(db::Field& field, const char* index) {
  // Chooses a value for a structure column from one of two lists. DTR tells whether the index has
  // values per company (DTX) or common ones (DTS). An index missing from DTR is cleared by the
  // read and so falls to the common list. The field changes only when a choice is completed.
  Update();
  GLO.INDICE = index;
  DTR.clear();
  DTR.INDICE = index;
  DTR.get_or_clear(DTR.DTRLLAVE);
  if (DTR.IND_CIA.value() == 1) {
    DTX.clear();
    DTX.INDICE = index;
    DTX.CODIGO = field.text();
    DTX.COMPANIA = GLO.CIAUSR.text();
    DTX.get(DTX.DTXLLAVE);  // a miss leaves the list on the values of the user's company
    if (Run(kPerCompanyValues, fw::SelectRecord) == fw::RequestCompleted)
      field.set_text(DTX.CODIGO.text());
  } else {
    DTS.clear();
    DTS.INDICE = index;
    // The current code is looked up first so that the list can open from it; as with DTX, a miss
    // is not an error.
    DTS.CODIGO = field.text();
    DTS.get(DTS.DTSLLAVE);
    if (Run(kCommonValues, fw::SelectRecord) == fw::RequestCompleted)
      field.set_text(DTS.CODIGO.text());
  }
  return Shown();
}

fw::Level HeaderForm::Calendar(db::DateField& field) {
  Update();
  // The present date is handed to the calendar, and its answer replaces the field without a
  // further test.
  field = O_CALENDAR(field);
  return Shown();
}

void HeaderForm::accounting_date_default() {
  if (LQE.FECHACTABLE.value() <= 0) LQE.FECHACTABLE = LQE.F_LIQ.value();
}

// ---------------------------------------------------------------- the state

fw::Level HeaderForm::state_legend(const char* legend, const char* caption,
                                   const std::function<void()>& unlock) {
  // Two conditions guard `unlock`: the right to modify, and a Yes to the legend. A refusal of
  // either kind is no error, so every path returns Benign and leaves the controls as they were.
  if (!Rights.A_MOD) {
    ui::message("No tiene permiso para cambiar el Estado de la Liquidacion", "Revise",
                ui::Icon::Exclamation);
    return fw::Level::Benign;
  }
  if (ui::message(legend, caption, ui::Icon::Exclamation, ui::Yes | ui::Cancel) != ui::Yes)
    return fw::Level::Benign;
  unlock();
  return fw::Level::Benign;
}

// Only the state goes back to its value in start_; other changes on the form remain, unlike in
// Refuse.
fw::Level HeaderForm::refuse_state(const char* control) {
  ui::message("Estado no valido: debe ser Blanco, 1, 2 o X", "Revise", ui::Icon::Exclamation);
  LQE.ESTADO = start_.ESTADO.text();
  return Refocus(control);
}

fw::Level HeaderForm::state_typed(const char* control) {
  // Capitals come first because valid_state compares exactly: a typed "x" would otherwise be
  // refused.
  LQE.ESTADO = rt::upper(LQE.ESTADO.text());
  if (!valid_state(LQE.ESTADO.text())) return refuse_state(control);
  return Shown();
}

// typed_state_legend enables these same two controls again, so a control added here must be added
// there too.
void HeaderForm::lock_typed_state() {
  Window()["?LQE:ESTADO:PROMPT"].disable();
  Window()["?LQE:ESTADO"].disable();
  Window().alert(ui::key::CtrlF10);
}

fw::Level HeaderForm::typed_state_legend() {
  return state_legend(
      " Estado = Blanco al Crearla , 1 al Autorizar Por Nomina , 2 al Cerrar la Nomina, 2 al "
      "Autorizar por Acumulados, X al Aplazar la Liquidacion ",
      " Continua : ? ", [this] {
        Window()["?LQE:ESTADO:PROMPT"].enable();
        Window()["?LQE:ESTADO"].enable();
      });
}

// ---------------------------------------------------------------- the employee's other settlements

bool HeaderForm::other_open_settlement() {
  const std::string statement =
      " SELECT * FROM LQE  WHERE  LQE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.text()) + " AND " +
      " LQE.ESTADO  <> " + FNSQLFMT("2");
  // A table of its own keeps the global LQE, which holds the header being edited, untouched.
  db::Table<LQERecord> other;
  if (!other.sql(statement)) {
    ui::stop(other.error() + " " + other.driver_error(), statement);
    // A failed query is shown and then counts as no open settlement.
    return false;
  }
  return other.next();
}

fw::Level HeaderForm::accumulation_period_button(int list) {
  period_button(LQE.PER_PRO_ACUM, list);
  const rt::Date t = rt::today();
  // Compared as text, which works because year and month have fixed widths: "202403" comes before
  // "202404". CPR still holds the period from period_button. An earlier month only brings a
  // warning, and the period stays.
  if (CPR.ANO.text() + CPR.MES.text() < fmt::format("{:04}{:02}", rt::year(t), rt::month(t)))
    ui::message("Periodo de Acumulacion menor al mes actual ", "Revise", ui::Icon::Exclamation);
  return Shown();
}

// ---------------------------------------------------------------- completion

void HeaderForm::bank_defaults() {
  // Fills only blank columns, so a bank or account typed by the user is kept. The values come from
  // the EMP buffer as it stands.
  if (LQE.BANCO.empty()) LQE.BANCO = EMP.BANCO.text();
  if (LQE.SUCURSAL.empty()) LQE.SUCURSAL = EMP.SUCURSAL.text();
  if (LQE.CTA_BCO.empty()) LQE.CTA_BCO = EMP.CTA_BCO.text();
}

// On insert, sets both retirement dates to the end of the employee's contract when the motive is
// one of those listed in `motives`. GLO.QTX serves as the working queue and is emptied on entry
// and at the end, so nothing else may be kept in it across this call.
void HeaderForm::retirement_date_by_motive(std::string& motives) {
  GLO.QTX.free();
  if (Request != fw::InsertRecord || rt::clip(motives).empty()) return;
  EMP.clear();
  EMP.EMPLEADO = LQE.EMPLEADO.text();
  EMP.get_or_clear(EMP.EMPLLAVE);
  // Without an employee or a contract end date there is nothing to propose, and the dates stay as
  // typed.
  if (EMP.EMPLEADO.empty() || EMP.F_VCMT_CONTR.value() == 0) return;
  O_BUSCAGR("(" + rt::clip(rt::left_trim(motives)) + ")", 99);
  // When the search gives no entries, the caller's list is blanked as well, so later calls with it
  // return at the first test.
  if (GLO.QTX.records() == 0) motives.clear();
  const std::string motive = rt::upper(rt::clip(LQE.MOT_RETIRO.text()));
  for (const suite::QtxEntry& item : GLO.QTX.entries()) {
    const std::string m = rt::upper(rt::clip(item.TEXTO));
    // Blank entries are skipped, so a header with no motive cannot match one of them.
    if (m.empty() || m != motive) continue;
    LQE.F_RETIRO = EMP.F_VCMT_CONTR.value();
    LQE.F_RET_ANT = EMP.F_VCMT_CONTR.value();
    break;
  }
  GLO.QTX.free();
}

// Completes the header before it is saved. Blank columns receive defaults while filled ones stay,
// except the contract number, which is always taken from the employee. `source` may supply the
// structure columns from somewhere other than EMP, and `stamps` adds the user, date and time of
// the change.
void HeaderForm::completion_defaults(bool stamps, const ColumnSource& source) {
  shared::store_blank_state(LQE);
  accounting_date_default();
  bank_defaults();
  EMP.clear();
  EMP.EMPLEADO = LQE.EMPLEADO.text();
  EMP.get_or_clear(EMP.EMPLLAVE);
  for (const char* name : shared::kStructureColumns) {
    db::Field& mine = *LQE.field(name);
    if (!mine.text().empty()) continue;
    // A source without a field of that name gives null, and the column then stays blank.
    if (const db::Field* from = source ? source(name) : EMP.field(name)) mine.copy_from(*from);
  }
  if (LQE.SUCURSALAMA.empty()) {
    // Leaves its answer in the ESE buffer, from which the next line takes the branch.
    O_BUSCARAMASUC();
    LQE.SUCURSALAMA = ESE.SUCURSAL.text();
  }
  LQE.NROCONTRATO = EMP.NROCONTRATO.text();
  if (!stamps) return;
  LQE.CNSHSL = EMP.CNSHSL.value();
  LQE.FCH_MDF_DATE = rt::today();
  LQE.FCH_MDF_TIME = rt::clock();
  LQE.USUARIO = GLO.USUARIO.text();
}

fw::Level HeaderForm::Missing(const std::string& text, const char* control) {
  ui::message(text, "Revise", ui::Icon::Exclamation);
  return Refocus(control);
}

// Checks every code on the header against its file and stops at the first one missing, with the
// focus on its control. Only the employee is required; other blank codes pass. Local tables are
// used, so the global buffers the form works with do not move.
fw::Level HeaderForm::check_codes(const char* state_control, bool job_on_form) {
  db::Table<EMPRecord> emp;
  emp.EMPLEADO = LQE.EMPLEADO.text();
  if (LQE.EMPLEADO.empty()) return Missing("Debe indicar el Empleado", "?LQE:EMPLEADO");
  if (!emp.get(emp.EMPLLAVE))
    return Missing("Empleado " + LQE.EMPLEADO.text() + " no existe", "?LQE:EMPLEADO");
  db::Table<MTRRecord> mtr;
  mtr.MOT_RETIRO = LQE.MOT_RETIRO.text();
  if (!LQE.MOT_RETIRO.empty() && !mtr.get(mtr.MTRLLAVE))
    return Missing("Motivo de Retiro " + LQE.MOT_RETIRO.text() + " no existe", "?LQE:MOT_RETIRO");
  // A period exists only within a payroll, so the key takes type and class from `emp`. The
  // employee must therefore have been read before this is called.
  const auto period_exists = [&](const db::TextField& code) {
    const shared::PeriodParts p = shared::split_period(code.text());
    db::Table<CPRRecord> cpr;
    cpr.TIPO_NOM = emp.TIPO_NOM.text();
    cpr.CLASE_NOM = emp.CLASE_NOM.text();
    cpr.ANO = p.ano;
    cpr.MES = p.mes;
    cpr.PERIODO = p.periodo;
    return cpr.get(cpr.CPRLLAVE);
  };
  if (!LQE.PER_PRO_ULP.empty() && !period_exists(LQE.PER_PRO_ULP))
    return Missing(
        "Periodo de Ultimo Pago " + LQE.PER_PRO_ULP.text() + " no existe en la nómina del empleado",
        "?LQE:PER_PRO_ULP");
  if (!LQE.PER_PRO_ACUM.empty() && !period_exists(LQE.PER_PRO_ACUM))
    return Missing("Periodo de Acumulación " + LQE.PER_PRO_ACUM.text() +
                       " no existe en la nómina del empleado",
                   "?LQE:PER_PRO_ACUM");
  db::Table<FPFRecord> fpf;
  fpf.FORMAPAGO = LQE.FORMAPAGO.text();
  if (!LQE.FORMAPAGO.empty() && !fpf.get(fpf.FPFLLAVE))
    return Missing("Forma de Pago " + LQE.FORMAPAGO.text() + " no existe", "?LQE:FORMAPAGO");
  db::Table<OFIRecord> ofi;
  ofi.OFICIO = LQE.OFICIO.text();
  // A form without the job control passes false, since Missing would have no control to return to.
  if (job_on_form && !LQE.OFICIO.empty() && !ofi.get(ofi.OFILLAVE))
    return Missing("Oficio " + LQE.OFICIO.text() + " no existe", "?LQE:OFICIO");
  // Only a changed state is checked, so a header stored earlier with some other state can still be
  // saved.
  if (!rt::equal_clipped(LQE.ESTADO.text(), start_.ESTADO.text()) &&
      !valid_state(LQE.ESTADO.text()))
    return refuse_state(state_control);
  return fw::Level::Benign;
}

// Asks only when ConfirmDelete is set, with No as the default button. Any answer but Yes returns
// Notify and nothing is written.
fw::Level HeaderForm::confirmed_delete(const std::function<bool(db::Status*)>& lines_first) {
  if (ConfirmDelete && ui::message(fw::kDeleteQuestion, fw::kDeleteCaption, ui::Icon::Question,
                                   ui::Yes | ui::No, ui::No) != ui::Yes)
    return fw::Level::Notify;
  return Write(true, lines_first);
}

// Writes or deletes the header and its lines in one transaction, so that neither is stored without
// the other. `lines_first` runs inside it and can stop the write by returning false; it should
// fill the status, which supplies the text of the message.
fw::Level HeaderForm::Write(bool deleting, const std::function<bool(db::Status*)>& lines_first) {
  fw::FileManager& header = fw::Access(LQE);
  const int request = deleting ? fw::DeleteRecord : fw::ChangeRecord;
  db::Status failure;
  db::Transaction tx;
  bool lines_ok = !lines_first || lines_first(&failure);
  // Lines are found by the header as it was read, so start_ is passed and not the edited LQE.
  if (lines_ok && deleting)
    lines_ok = shared::delete_header_lines(start_, kllq::date_picture(), &failure);
  else if (lines_ok &&
           (!(LQE.EMPLEADO == start_.EMPLEADO) || LQE.F_RETIRO.value() != start_.F_RETIRO.value()))
    lines_ok = shared::move_header_lines(start_, LQE, kllq::date_picture(), &failure);
  if (!lines_ok) {
    // Rolled back before the message, so the transaction is not held open while the user reads it.
    tx.rollback();
    ui::message(fw::WriteFailureText(request, failure), fw::WriteFailureCaption(failure),
                ui::Icon::Hand);
    return fw::Level::Notify;
  }
  if (fw::Level l = deleting ? header.Delete() : header.Update(); l != fw::Level::Benign)
    return l;  // said; the transaction rolls back
  if (!tx.commit()) {
    ui::message(fw::WriteFailureText(request, tx.status()), fw::WriteFailureCaption(tx.status()),
                ui::Icon::Hand);
    return fw::Level::Notify;
  }
  // Set only after the commit: a failure above leaves the window open with the user's data still
  // in it.
  Response = fw::RequestCompleted;
  Post(ui::EventKind::CloseWindow);
  return fw::Level::Benign;
}

}  // namespace register_
