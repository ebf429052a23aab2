// Wnld:frmLqe: the settlement header of one employee and retirement date. Most of the form is
// about the employee: the checks that refuse or warn when one is entered, and the defaults
// taken from the employee and the employee's payroll calendar.
#include <string>

#include "frame/form_frame.h"
#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "platform/framework/file_manager.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/texts.h"
#include "platform/rt/date.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "settlement/header_form.h"
#include "shared/codes.h"
#include "shared/flags.h"
#include "shared/header_lines.h"
#include "shared/period.h"
#include "shared/structure_columns.h"
#include "suite/siblings/calendar.h"
#include "suite/siblings/concept_variables.h"
#include "suite/siblings/list_text.h"
#include "suite/siblings/restrictions.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace register_ {

// ---------------------------------------------------------------- a header and its lines

namespace {

using ui::ControlKind;

// The configuration read when the form opens.
struct Settings {
  std::string retirement_motives;  // DFLQEMTRS: motives whose retirement date is the expiry
  // "S" makes period_list offer kSettlementPeriods and is also passed on to period_defaults; any
  // other value gives kPeriods.
  std::string period_control;      // Klld:CtrolPrd
  // "S" warns about another settlement on the same date, "R" also lets the insert be refused at
  // completion, and other values skip the search in SameDate.
  std::string same_date;           // Lqe:ValidaOtraLQ
  std::string date_picture;        // Sys:FormatFecha
  std::string lock_social;         // Lqe:BloqSegSoc
  std::string bank_control;        // Klld:CtrolBanco
  std::string self_assessment;     // Lqe:MnjFchSS
};

// Reads an alphanumeric setting and cuts it to the given size, so a stored value longer than
// expected is truncated and not rejected.
std::string setting(const char* key, const char* description, const char* def, size_t size) {
  return rt::cut(LEERVSV(key, 0, description, "Alfanumerica", def), size);
}

// Reads everything in one go, so that the form works with the same values from opening to closing
// even if a setting is changed meanwhile. Each call carries its own default, such as "N" for the
// period control and "S" for the same-date check.
Settings read_settings() {
  Settings s;
  s.retirement_motives =
      setting("DFLQEMTRS", "Motivos de Retiro que Traen la Fecha de retiro", "", 254);
  s.period_control = setting("Klld:CtrolPrd", "Control de periodos en definitivas", "N", 5);
  s.same_date = rt::clip(
      setting("Lqe:ValidaOtraLQ", "Validar Otra Liquidacion Realizada En la misma fecha ", "S", 4));
  s.date_picture = setting("Sys:FormatFecha", "Formato Fecha Mssql=@D12 Oracle=@D10", "@D12", 12);
  s.lock_social = rt::clip(setting("Lqe:BloqSegSoc", "Bloquea el boton de la seg social", "N", 5));
  s.bank_control = setting("Klld:CtrolBanco", "Control de forma pago bancos", "N", 4);
  s.self_assessment =
      setting("Lqe:MnjFchSS", "Manejo de Liquidaciones por Cambio de Regimen", "S", 5);
  return s;
}

// Trailing blanks do not count in the comparison, so a setting or field padded to its length still
// matches a one-letter code.
bool is(std::string_view value, std::string_view code) {
  return rt::equal_clipped(value, code);
}

// Form over the global LQE buffer. Prepare loads the employee, the payroll and the settings; the
// accepted handlers check and fill fields while the user types; TakeCompleted repeats the checks
// that block and then writes. mark_ and found_ carry the result of the search for another
// settlement from the handlers to completion, where an insert may be refused.
class FrmLqe : public HeaderForm {
 public:
  // Declares the controls as data: small lambdas build the common kinds, and each control carries
  // a pointer to its LQE field and, where needed, a handler. The handlers capture this and run
  // later, while the form is open, so they may use settings that are not yet loaded during
  // construction.
  FrmLqe() : HeaderForm("Wnld:frmLqe", "KLLD052", "Registro Empleado a Liquidaciones Definitivas") {
    const auto date = [](const char* use, const char* prompt, db::DateField& field,
                         std::function<fw::Level()> accepted = {}) {
      return frame::FormControl{
          .use = use, .prompt = prompt, .picture = "@d6.", .field = &field, .accepted = accepted};
    };
    const auto button = [](const char* use, const char* text,
                           std::function<fw::Level()> accepted = {}) {
      return frame::FormControl{
          .kind = ControlKind::Button, .use = use, .prompt = text, .accepted = accepted};
    };
    const auto calendar = [this](const char* use, db::DateField& field) {
      return calendar_button(use, field);
    };
    const auto code = [](const char* use, const char* prompt, const char* picture,
                         db::Field& field) {
      return frame::FormControl{.use = use, .prompt = prompt, .picture = picture, .field = &field};
    };
    // A structure code with the button that picks it among the index's values.
    const auto structure = [this, button](const char* use, const char* prompt, const char* picture,
                                          db::Field& field, const char* button_use,
                                          const char* index) {
      return std::pair{
          frame::FormControl{.use = use, .prompt = prompt, .picture = picture, .field = &field},
          index ? structure_button(button_use, field, index) : button(button_use, "...", {})};
    };
    std::vector<frame::FormControl> controls = {
        {.kind = ControlKind::Sheet, .use = "?CurrentTab"},
        {.kind = ControlKind::Tab, .use = "?Tab:1", .prompt = "General"},
        employee_entry("@s20", [this] { return EmployeeChecks(); }),
        motive_entry([this] { return motive_accepted(); }),
        {.use = "?LQE:F_RETIRO",
         .prompt = "Fecha de Retiro :",
         .picture = "@D6.",
         .field = &LQE.F_RETIRO,
         .accepted = [this] { return retirement_date(false); }},
        button("?Button6", "C", [this] { return retirement_date(true); }),
        date("?LQE:F_LIQ", "Fecha de Liquidación :", LQE.F_LIQ,
             [this] { return settlement_date(false); }),
        button("?Button7", "C", [this] { return settlement_date(true); }),
        {.use = "?LQE:PER_PRO_ULP",
         .prompt = "Periodo de Ultimo Pago :",
         .picture = "@s8",
         .field = &LQE.PER_PRO_ULP,
         .accepted =
             [this] {
               // period_list() is called inside the handler, when the field is accepted. Evaluated
               // at construction it would see an empty cfg_ and always choose kPeriods.
               return period_typed(LQE.PER_PRO_ULP, "?LQE:PER_PRO_ULP", true, period_list());
             }},
        button("?Button9", "...", [this] { return last_payment_period_button(); }),
        date("?LQE:F_RET_ANT", "Fecha Final Pagos :", LQE.F_RET_ANT),
        calendar("?Button12", LQE.F_RET_ANT),
        {.use = "?LQE:PER_PRO_ACUM",
         .prompt = "Periodo de Acumulación :",
         .picture = "@s8",
         .field = &LQE.PER_PRO_ACUM,
         .accepted =
             [this] {
               return period_typed(LQE.PER_PRO_ACUM, "?LQE:PER_PRO_ACUM", false, period_list());
             }},
        button("?Button10", "...", [this] { return accumulation_period_button(period_list()); }),
        date("?LQE:F_ULP", "Fecha de Ultimo Pago :", LQE.F_ULP),
        calendar("?Button11", LQE.F_ULP),
        social_security_list(),
        date("?LQE:FCH_RETAUTO_DATE", "Fecha Autoliquidación :", LQE.FCH_RETAUTO_DATE,
             [this] { return self_assessment_date(); }),
        button("?Button27", "C",
               [this] {
                 // Update puts what was typed into the buffer first, so the calendar opens on that
                 // date. The date picked then passes through the same check as a typed one.
                 Update();
                 LQE.FCH_RETAUTO_DATE = O_CALENDAR(LQE.FCH_RETAUTO_DATE);
                 return self_assessment_date();
               }),
        payment_form_entry(),
        date("?LQE:F_INGRESO", "Fecha de Ingreso :", LQE.F_INGRESO),
        calendar("?Button14", LQE.F_INGRESO),
        accounting_date_spin(),
        calendar("?Button13", LQE.FECHACTABLE),
        {.use = "?LQE:ESTADO",
         .prompt = "Estado:",
         .picture = "@s1",
         .field = &LQE.ESTADO,
         .accepted = [this] { return state_typed("?LQE:ESTADO"); }},
        code("?LQE:BANCO", "Banco :", "@s2", LQE.BANCO),
        code("?LQE:SUCURSAL", "Sucursal :", "@s2", LQE.SUCURSAL),
        code("?LQE:CTA_BCO", "Cuenta Banco :", "@s20", LQE.CTA_BCO),
        {.kind = ControlKind::Text,
         .use = "?LQE:OBSERVACION",
         .prompt = "Observación :",
         .field = &LQE.OBSERVACION,
         .secured = false,
         .audited = false},
        {.kind = ControlKind::Tab, .use = "?Tab:2", .prompt = "Est. Administrativa"},
        job_entry("?CallLookup:7"),
    };
    // Each structure code is declared together with its picker and pushed in the order entry, then
    // button, so that every button directly follows the field it fills. A new code is one more row
    // in this table.
    for (const auto& [entry, picker] : {
             structure("?LQE:CCOSTO", "Centro de Costo :", "@s20", LQE.CCOSTO, "?CallLookup:3",
                       "CCosto"),
             structure("?LQE:DPTO", "Departamento :", "@s20", LQE.DPTO, "?CallLookup:4", "Dpto"),
             structure("?LQE:SECCION", "Seccion :", "@s20", LQE.SECCION, "?Button17:2", "Seccion"),
             structure("?LQE:AREA", "Area :", "@s20", LQE.AREA, "?CallLookup:6", nullptr),
             structure("?LQE:NIVEL", "Nivel :", "@s20", LQE.NIVEL, "?Button17:5", "Nivel"),
             structure("?LQE:UBICACION", "Ubicación :", "@s20", LQE.UBICACION, "?Button17:7",
                       "Ubicacion"),
             structure("?LQE:PRODUCTO", "Producto :", "@s16", LQE.PRODUCTO, "?Button17:9",
                       "Producto"),
             structure("?LQE:GRUPO", "Grupo :", "@s20", LQE.GRUPO, "?Button17:10", "Grupo"),
             structure("?LQE:SUBGRUPO", "Subgrupo :", "@s20", LQE.SUBGRUPO, "?Button17:3",
                       "Subgrupo"),
             structure("?LQE:PROYECTO", "Proyecto :", "@s20", LQE.PROYECTO, "?Button17:4",
                       "Proyecto"),
             structure("?LQE:DIVISION", "Division :", "@s20", LQE.DIVISION, "?Button17:6",
                       "Division"),
             structure("?LQE:SUBDIVISION", "Subdivision :", "@s20", LQE.SUBDIVISION, "?Button17:8",
                       "Subdivision"),
         }) {
      controls.push_back(entry);
      controls.push_back(picker);
    }
    controls.push_back(
        {.kind = ControlKind::Button, .use = "?OK", .prompt = "Aceptar", .parent = ""});
    controls.push_back(
        {.kind = ControlKind::Button, .use = "?Cancel", .prompt = "Cancelar", .parent = ""});
    Declare(std::move(controls));
    Audit(LQE, "LQE");
  }

  // The tables used just for lookups are opened one by one, apart from the three relations.
  // CloseFiles repeats the same list, so a table added here must be added there too.
  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(CPR), true);
    OpenRelation(fw::Relate(MTR));
    OpenRelation(fw::Relate(WQBS));
    for (db::TableAccess* t :
         std::initializer_list<db::TableAccess*>{&EMP, &NOM, &ESE, &SER, &FPF, &OFI, &CVR, &EMV})
      fw::Access(*t).Open();
    return fw::Level::Benign;
  }

  // Mirrors the list of single tables in OpenFiles, so that each Open made there has its Close.
  void CloseFiles() override {
    for (db::TableAccess* t :
         std::initializer_list<db::TableAccess*>{&EMP, &NOM, &ESE, &SER, &FPF, &OFI, &CVR, &EMV})
      fw::Access(*t).Close();
  }

  // The steps depend on one another: LQE is registered for update before Open, the row is
  // normalised before its before-image and the copy in start_ are taken, and the settings are read
  // before the controls that depend on them are enabled or disabled.
  fw::Level Prepare() override {
    AddUpdateFile(LQE);
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    if (Request == fw::ChangeRecord || Request == fw::DeleteRecord) {
      // The table hands a blank state back empty; the form stores it as one space. Taking the
      // row so, a change that alters nothing leaves the same image and writes no audit entry.
      shared::store_blank_state(LQE);
      TakeBeforeImage();
    }
    start_ = LQE;  // the row as read (or as primed): what a refused employee leaves

    // The employee and payroll of the header.
    EMP.clear();
    // The payroll is found through the type and class of the employee, so EMP must be read before
    // NOM. If the employee does not exist, get_or_clear leaves EMP blank and the payroll is then
    // searched with blank codes.
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    EMP.get_or_clear(EMP.EMPLLAVE);
    NOM.clear();
    NOM.TIPO_NOM = EMP.TIPO_NOM.text();
    NOM.CLASE_NOM = EMP.CLASE_NOM.text();
    NOM.get_or_clear(NOM.NOMLLAVE);
    GLO.QTX.free();

    cfg_ = read_settings();
    rules_ = read_employee_rules();
    // Once a settlement is authorised its accounting date can no longer be edited here.
    Window()["?LQE:FECHACTABLE"].set_disabled(shared::is_authorised(LQE));
    apply_social_security_state();
    // The entry and its calendar button are locked together; with the button left enabled, the
    // date could still be changed through the calendar. Any setting other than "N" leaves both
    // open.
    Window()["?LQE:FCH_RETAUTO_DATE"].set_disabled(is(cfg_.self_assessment, "N"));
    Window()["?Button27"].set_disabled(is(cfg_.self_assessment, "N"));
    return fw::Level::Benign;
  }

  // A new header's social-security indicator.
  void PrimeFields() override {
    const std::string def = LEERVSV(
        "DfLQEINDAFECTSS", 0, "Indicador Para afectar la seguridad social", "Alfanumerica", "");
    // Three outcomes: a blank setting gives kSocialSecurityAlways, a setting that
    // social_security_indicator recognises gives its code, and one for which it returns nothing
    // leaves the field as it was primed.
    const std::string code = rt::clip(rt::left_trim(def)).empty()
                                 ? std::string(shared::kSocialSecurityAlways)
                                 : shared::social_security_indicator(def);
    if (!code.empty()) LQE.INDAFECTSS = code;
  }

  // The state entry is locked just before the event loop starts, after the window has been
  // prepared.
  fw::Level Ask() override {
    lock_typed_state();
    return WindowFrame::Ask();
  }

  // Ctrl+F10 is answered here with the legend of the states and does not reach the base; all other
  // events do.
  fw::Level TakeWindowEvent() override {
    if (Event().kind == ui::EventKind::AlertKey && Event().key == ui::key::CtrlF10)
      return typed_state_legend();
    return WindowFrame::TakeWindowEvent();
  }

  // Codes are checked for inserts and changes, so a deletion is not held up by an invalid code in
  // an old row. The refusal for another settlement concerns inserts alone. The defaults are
  // completed after both checks and before the write, so they are part of what is stored.
  fw::Level TakeCompleted() override {
    if (Request == fw::InsertRecord || Request == fw::ChangeRecord) {
      if (fw::Level l = check_codes("?LQE:ESTADO"); l != fw::Level::Benign) return l;
    }
    // mark_ was set while the form was being filled in. With "S" the user has been warned and may
    // go on; "R" in either of the two rules turns the mark into a refusal, and the message is
    // shown again because the first one may have been long before.
    if (Request == fw::InsertRecord && mark_ &&
        (shared::flag_is(cfg_.same_date, "R") || shared::flag_is(rules_.other_settlement, "R"))) {
      tell_other_settlement();
      return fw::Level::Fatal;
    }
    completion_defaults(true);

    // Changes and deletions take their own routes; inserts and the remaining requests go to the
    // base.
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
  // Called on opening and again after a motive has been accepted. Viewing and deleting lock the
  // list whatever the setting says, so a change to the setting cannot open it for those requests.
  void apply_social_security_state() {
    Window()["?LQE:INDAFECTSS"].set_disabled(
        is(cfg_.lock_social, "S") || Request == fw::ViewRecord || Request == fw::DeleteRecord);
  }

  // ---- the employee

  // The checks on the employee now in EMP; the first refusal ends them.
  fw::Level EmployeeChecks() {
    // The steps run from refusal to defaults, so a refused employee leaves no partial defaults
    // behind. Values already present are respected where the code tests for them: the entry date
    // is filled when it is zero and the periods when PER_PRO_ULP is empty.
    Window().display();
    if (employee_refused()) return Refuse();
    if (fw::Level l = employee_warnings_and_payroll(); l != fw::Level::Benign) return l;
    if (LQE.F_INGRESO.value() == 0) LQE.F_INGRESO = EMP.F_ANTIGUEDAD.value();
    bank_defaults();

    if (LQE.PER_PRO_ULP.empty()) period_defaults(is(cfg_.period_control, "S"));
    // The structure codes are copied on insert alone; on a change the settlement keeps the codes
    // it was saved with, even if the employee has since moved.
    if (Request == fw::InsertRecord) organisational_copy();
    // Runs after the employee's bank details have been applied, so with the bank control on, its
    // payment form has the last word on an insert.
    payment_form_by_bank();
    return Shown();
  }

  // Another settlement on the retirement date typed (insert only, when Lqe:ValidaOtraLQ asks);
  // one without a motive does not count.
  bool SameDate() {
    // The result of an earlier search is dropped first, also when the search below does not run,
    // so correcting the date to a free one lifts the mark. The other requests return false at
    // once, since a saved header would otherwise be compared with settlements it already belongs
    // with.
    mark_ = false;
    found_ = Found::None;
    if (Request != fw::InsertRecord ||
        !(shared::flag_is(cfg_.same_date, "S") || shared::flag_is(cfg_.same_date, "R")))
      return false;
    // The date is written as a literal in the picture from Sys:FormatFecha, because the form the
    // database accepts depends on the server in use.
    query_settlements(other_settlements_of_employee() +
                      " LQE.F_RETIRO  = " + kllq::date_literal(LQE.F_RETIRO, cfg_.date_picture));
    // One settlement with a motive is enough, so the loop stops there; rows without one are passed
    // over.
    while (WQBS.next()) {
      if (rt::cut(WQBS.C1.text(), 2).empty()) continue;
      mark_ = true;
      found_ = Found::SameDate;
      break;
    }
    return mark_;
  }

  // The setting value is added to the text, so the user can see whether the rule is "S" or "R".
  // The caption comes from the caller and ends with the retirement date.
  void tell_same_date(const char* caption) {
    ui::message("El empleado Ya tiene Liquidacion " + rt::clip(cfg_.same_date),
                caption + rt::format(static_cast<double>(LQE.F_RETIRO.value()), "@d6."),
                ui::Icon::Hand);
  }

  // Why a completion is refused: the check's own message again.
  void tell_other_settlement() {
    // found_ remembers which check set the mark, so the refusal at completion gives the same
    // reason as the earlier warning.
    if (found_ == Found::SameDate)
      tell_same_date(" Atencion -Revise Fecha ");
    else
      tell_other_settlement_of(rt::clip(LQE.EMPLEADO.text()));
  }

  void organisational_copy() {
    // Copies field by field by name, without testing for a missing one, so each name in
    // kStructureColumns must exist in both LQE and EMP.
    for (const char* name : shared::kStructureColumns) LQE.field(name)->copy_from(*EMP.field(name));
    O_BUSCARAMASUC();
    LQE.SUCURSALAMA = ESE.SUCURSAL.text();
  }

  // With Klld:CtrolBanco, the payment form follows the employee's bank.
  void payment_form_by_bank() {
    // Does nothing unless the setting is "S", and leaves a header that is being deleted alone.
    if (!is(cfg_.bank_control, "S") || Request == fw::DeleteRecord) return;
    FPF.clear();
    FPF.FORMAPAGO = EMP.FORMAPAGO.text();
    FPF.get_or_clear(FPF.FPFLLAVE);
    std::string form;
    // IND_BANCO of the employee's payment form chooses the source. "N" reads one setting with
    // default "02"; "S" reads a setting per bank, so bank "05" looks up Klld:PagoBanco05 with
    // default "07"; anything else gives "02" without reading a setting.
    if (shared::flag_is(FPF.IND_BANCO.text(), "N"))
      form = LEERVSV("Klld:PagoBancoCheque", 0, "Forma pago por banco", "Alfanumerica", "02");
    else if (shared::flag_is(FPF.IND_BANCO.text(), "S"))
      form = LEERVSV("Klld:PagoBanco" + rt::clip(EMP.BANCO.text()), 0, "Forma pago por banco",
                     "Alfanumerica", "07");
    else
      form = "02";
    form = rt::cut(form, 4);
    if (rt::clip(form).empty()) return;
    // On an insert the form is simply set. On an existing header the stored value is kept, and a
    // difference leads to a warning with the cursor placed on the field, so the user decides.
    if (Request == fw::InsertRecord) {
      LQE.FORMAPAGO = form;
    } else if (rt::clip(LQE.FORMAPAGO.text()) != rt::clip(form)) {
      ui::message("Forma de pago no corresponde al banco del empleado", "Revise",
                  ui::Icon::Exclamation);
      Window().select("?LQE:FORMAPAGO");
    }
  }

  // ---- the motive

  fw::Level motive_accepted() {
    // The description is the motive's: the buffer may still hold another one.
    if (!rt::equal_clipped(MTR.MOT_RETIRO.text(), LQE.MOT_RETIRO.text())) {
      // The buffer is cleared before the key is set so that, if the motive does not exist, the
      // description of the previous one is not carried into the observation.
      MTR.clear();
      MTR.MOT_RETIRO = LQE.MOT_RETIRO.text();
      MTR.get_or_clear(MTR.MTRLLAVE);
    }
    // Filled when empty, so an observation the user has written survives a change of motive.
    if (LQE.OBSERVACION.empty()) LQE.OBSERVACION = rt::clip(MTR.DESCRIPCION.text());

    retirement_date_by_motive(cfg_.retirement_motives);

    if (shared::flag_is(rules_.regime_change, "S")) {
      if (VSY.CPTO_PARM.empty()) {
        ui::message("No definio el Concepto Parametrizable para el Cambio de Regimen",
                    "Proceso No se Podra Realizar", ui::Icon::Hand);
      } else {
        // The value of the configured concept is translated into an indicator code. When there is
        // no code for it, LQE.INDAFECTSS keeps its value, so an unexpected value does not blank
        // the field.
        const std::string value =
            rt::cut(VARCPTGEN(VSY.CPTO_PARM.text(), "No", "No", "Lqe:AfectarSS"), 5);
        if (const std::string code = shared::social_security_indicator(value); !code.empty())
          LQE.INDAFECTSS = code;
        apply_social_security_state();
      }
    }
    return Shown();
  }

  // ---- dates

  fw::Level retirement_date(bool calendar) {
    // Picking from the calendar also copies the date to the final payment date and the
    // self-assessment date; typing it does not. The fields are displayed again before the search,
    // so the user sees all three dates when a warning appears.
    if (calendar) {
      Update();
      LQE.F_RETIRO = O_CALENDAR(LQE.F_RETIRO);
      LQE.F_RET_ANT = LQE.F_RETIRO.value();
      LQE.FCH_RETAUTO_DATE = LQE.F_RETIRO.value();
      Window().display();
    }
    // This is a warning and the field is accepted all the same; whether the insert is refused is
    // decided in TakeCompleted from the mark left by SameDate.
    if (SameDate())
      tell_same_date(calendar ? " Atencion Revise Fecha " : " Atencion -Revise Fecha ");
    return Shown();
  }

  fw::Level settlement_date(bool calendar) {
    if (calendar) {
      Update();
      LQE.F_LIQ = O_CALENDAR(LQE.F_LIQ);
      // The limit is the first day of the current month. If today is 15 March, 28 February brings
      // the message while 1 March passes. The date is kept in both cases, and a typed date does
      // not go through this comparison.
      const rt::Date t = rt::today();
      if (LQE.F_LIQ.value() < rt::date(rt::month(t), 1, rt::year(t)))
        ui::message("Fecha de liquidación no puede ser menor al mes actual", "Revise",
                    ui::Icon::Exclamation);
    }
    // Runs for typed and picked dates alike, after F_LIQ has its final value.
    accounting_date_default();
    return Shown();
  }

  fw::Level self_assessment_date() {
    // The same day as the retirement is accepted. With a retirement on 30 June, a date of 15 June
    // is replaced by 30 June and the cursor returns to the field, so the user can confirm or
    // change the correction.
    if (LQE.FCH_RETAUTO_DATE.value() < LQE.F_RETIRO.value()) {
      ui::message("Fecha de Autoliquidacion no puede ser menor a la fecha de retiro", "Atención",
                  ui::Icon::Exclamation);
      LQE.FCH_RETAUTO_DATE = LQE.F_RETIRO.value();
      return Refocus("?LQE:FCH_RETAUTO_DATE");
    }
    return Shown();
  }

  // ---- payroll periods

  int period_list() const { return is(cfg_.period_control, "S") ? kSettlementPeriods : kPeriods; }

  // The period is picked first, since last_payment_default follows from the choice; the window is
  // then shown with both results.
  fw::Level last_payment_period_button() {
    period_button(LQE.PER_PRO_ULP, kPeriods);
    last_payment_default();
    return Shown();
  }

  // Empty until Prepare fills it, so it must not be read in the constructor, just in handlers and
  // in steps after the settings are loaded.
  Settings cfg_;
};

}  // namespace
}  // namespace register_

// The form works on the thread's LQE buffer, so the caller has to leave the header it wants there;
// the form object itself ends with the call.
void Wnld_frmLqe() {
  register_::FrmLqe().Run();
}
