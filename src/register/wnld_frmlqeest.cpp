// Wnld:frmLqeEst: the register's settlement header form. Besides the header it changes the
// settlement's state by hand (unlocked with Ctrl+F10 by a user who may change settlements)
// and carries a changed organisational structure to the header's lines.
#include <string>

#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/texts.h"
#include "platform/rt/text.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "settlement/header_form.h"
#include "shared/codes.h"
#include "shared/flags.h"
#include "shared/header_lines.h"
#include "shared/structure_columns.h"
#include "suite/siblings/calendar.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace register_ {

namespace {

// The structure columns a changed header carries to its lines, with their assignment text.
struct Pushed {
  // Looked up by name in both images of the header and dereferenced unchecked, so each name here
  // must be a column of LQERecord.
  const char* column;
  // Goes into the SQL exactly as written, right before the value's literal. The leading space also
  // parts the entries after a comma, and the LQD prefix must match the table name of the statement
  // that takes the list.
  const char* text;
};
// The order here is the order of the assignments. A header column left out, such as PRODUCTO,
// never enters the list, however it is edited on the form.
constexpr Pushed kPushed[] = {
    {"DPTO", " LQD.DPTO = "},
    {"CCOSTO", " LQD.CCOSTO= "},
    {"SECCION", " LQD.SECCION = "},
    {"AREA", " LQD.AREA = "},
    {"NIVEL", " LQD.NIVEL = "},
    {"UBICACION", " LQD.UBICACION = "},
    {"GRUPO", " LQD.GRUPO = "},
    {"SUBGRUPO", " LQD.SUBGRUPO = "},
    {"PROYECTO", " LQD.PROYECTO = "},
    {"CDG_CCF", " LQD.CDG_CCF = "},
    {"DIVISION", " LQD.DIVISION = "},
    {"SUBDIVISION", " LQD.SUBDIVISION = "},
    {"REL_LABORAL", " LQD.REL_LABORAL = "},
    {"REL_SINDICAL", " LQD.REL_SINDICAL = "},
    {"CLASE_EMP", " LQD.CLASE_EMP = "},
    {"OFICIO", " LQD.OFICIO = "},
};

}  // namespace

// Walks kPushed once and keeps the columns whose clipped values differ. If DPTO goes from 10 to 20
// and AREA from A to B, the list is the DPTO assignment with the literal for 20, a comma, then the
// AREA assignment with the literal for B. Equal images give an empty string, which push_structure
// reads as nothing to do.
std::string structure_assignments(const LQERecord& before, const LQERecord& after) {
  std::string list;
  for (const Pushed& p : kPushed) {
    // Both sides are clipped before comparing, so padding alone is no change. A column emptied on
    // the form does count as one, and its blank value is carried to the lines too.
    const std::string now = rt::clip(after.field(p.column)->text());
    if (rt::clip(before.field(p.column)->text()) == now) continue;
    // The first entry stands without a comma; each later one is joined to the clipped list by one.
    // The value passes through FNSQLFMT because it was typed by a user and ends up inside SQL
    // text.
    list = list.empty() ? p.text + FNSQLFMT(now) : rt::clip(list) + "," + p.text + FNSQLFMT(now);
  }
  return list;
}

namespace {

using ui::ControlKind;

// The radio that stands for the blank (pending) state.
constexpr const char* kPendingRadio = "3";

// Works on the shared LQE record throughout. Prepare turns closed settlements away and keeps the
// opening image in start_, the control handlers edit LQE in place, and TakeCompleted checks the
// codes and writes. On a change, the difference between start_ and LQE goes to the lines inside
// that same write.
class FrmLqeEst : public HeaderForm {
 public:
  // The controls keep addresses of LQE's fields and handlers that capture this, so both the global
  // record and the form object must outlive the window.
  FrmLqeEst()
      : HeaderForm("Wnld:frmLqeEst", "KLLD055", "Registro Empleado a Liquidaciones Definitivas") {
    // The field comes by reference because its address is kept in the control. With no accepted
    // handler given, the function stays empty and the form adds no step of its own for that entry.
    const auto entry = [](const char* use, const char* prompt, const char* picture,
                          db::Field& field, const char* msg = "",
                          std::function<fw::Level()> accepted = {}) {
      return frame::FormControl{.use = use,
                                .prompt = prompt,
                                .picture = picture,
                                .field = &field,
                                .accepted = std::move(accepted),
                                .msg = msg};
    };
    const auto button = [](const char* use, const char* text, std::function<fw::Level()> accepted) {
      return frame::FormControl{
          .kind = ControlKind::Button, .use = use, .prompt = text, .accepted = std::move(accepted)};
    };
    const auto calendar = [this](const char* use, db::DateField& field) {
      return calendar_button(use, field);
    };
    // Cost centre, department and area are typed: their buttons only take the screen's values.
    const auto typed = [this, button](const char* use) {
      // The inner handler captures only this: it is kept in the control and runs long after the
      // constructor's local lambdas are gone.
      return button(use, "...", [this] {
        Update();
        return Shown();
      });
    };
    const auto structure = [this](const char* use, db::Field& field, const char* index) {
      return structure_button(use, field, index);
    };
    // Works on its own copy of the control and switches off both the security and the audit flag.
    // The radios of the state option are not passed through here and clear only their security
    // flag.
    const auto unsecured = [](frame::FormControl c) {
      c.secured = c.audited = false;
      return c;
    };
    // Built in two lists so that the radios, added by a loop, come right after their option and
    // before the second tab.
    std::vector<frame::FormControl> controls = {
        {.kind = ControlKind::Sheet, .use = "?CurrentTab"},
        {.kind = ControlKind::Tab, .use = "?Tab:1", .prompt = "General"},
        employee_entry("@s12", [this] { return employee_accepted(); }),
        motive_entry(),
        entry("?LQE:F_RETIRO", "Fecha de Retiro :", "@d6.", LQE.F_RETIRO, "Fecha de Retiro"),
        button("?Button6", "C",
               [this] {
                 // The screen's value must reach LQE first, since the calendar is opened with the
                 // date held in the record.
                 Update();
                 LQE.F_RETIRO = O_CALENDAR(LQE.F_RETIRO);
                 // A picked retirement date also becomes the final date of ordinary payments,
                 // replacing whatever stood there. The user can still change that date in its own
                 // entry.
                 LQE.F_RET_ANT = LQE.F_RETIRO.value();
                 return Shown();
               }),
        entry("?LQE:F_LIQ", "Fecha de Liquidación :", "@d6.", LQE.F_LIQ, "Fecha de Liquidación",
              [this] {
                // The settlement date may arrive by typing or through the calendar button, so both
                // handlers make this call once LQE.F_LIQ holds the new value.
                accounting_date_default();
                return Shown();
              }),
        button("?Button7", "C",
               [this] {
                 Update();
                 LQE.F_LIQ = O_CALENDAR(LQE.F_LIQ);
                 accounting_date_default();
                 return Shown();
               }),
        entry("?LQE:PER_PRO_ULP", "Periodo de Ultimo Pago :", "@s8", LQE.PER_PRO_ULP,
              "Periodo de Ultimo Pago",
              [this] { return period_typed(LQE.PER_PRO_ULP, "?LQE:PER_PRO_ULP", true, kPeriods); }),
        button("?Button9", "...",
               [this] {
                 period_button(LQE.PER_PRO_ULP, kPeriods);
                 // Comes after the pick because it must see the newly chosen period. The
                 // accumulation period's button has no such step.
                 last_payment_default();
                 return Shown();
               }),
        entry("?LQE:F_RET_ANT", "Fecha Final Pagos :", "@d6.", LQE.F_RET_ANT,
              "Fecha Final Pagos de Ordinarios"),
        calendar("?Button12", LQE.F_RET_ANT),
        entry("?LQE:F_ULP", "Fecha de Ultimo Pago :", "@d6.", LQE.F_ULP, "Fecha de Ultimo Pago"),
        calendar("?Button11", LQE.F_ULP),
        entry("?LQE:PER_PRO_ACUM", "Periodo de Acumulación :", "@s8", LQE.PER_PRO_ACUM,
              "Periodo de Ultimo Pago",
              [this] {
                return period_typed(LQE.PER_PRO_ACUM, "?LQE:PER_PRO_ACUM", false, kPeriods);
              }),
        button("?Button10", "...",
               [this] {
                 period_button(LQE.PER_PRO_ACUM, kPeriods);
                 return Shown();
               }),
        payment_form_entry(),
        unsecured({.kind = ControlKind::Spin,
                   .use = "?LQE:F_INGRESO",
                   .prompt = "Fecha de Ingreso :",
                   .picture = "@d6.",
                   .field = &LQE.F_INGRESO,
                   .msg = "Fecha de Ingreso",
                   .shape = [](ui::Control& c) { c.set_range(0, rt::date(12, 31, 9999)); }}),
        calendar("?Button26", LQE.F_INGRESO),
        accounting_date_spin(),
        calendar("?Button13", LQE.FECHACTABLE),
        social_security_list(),
        unsecured({.kind = ControlKind::Option,
                   .use = "?LQE:ESTADO",
                   .prompt = "Estado ",
                   .field = &LQE.ESTADO,
                   .accepted = [this] { return state_chosen(); },
                   .msg = "Estado - 1 Informado a Nómina"}),
    };
    // Each radio gets its own name, such as ?LQE:ESTADO:1, and stores its own text as the state.
    // The handler captures a pointer by value; it points at a string literal, so it stays valid
    // after the loop ends.
    for (const char* radio : {"1", "2", kPendingRadio, "X"})
      controls.push_back({.kind = ControlKind::Radio,
                          .use = std::string("?LQE:ESTADO:") + radio,
                          .prompt = radio,
                          .parent = "?LQE:ESTADO",
                          .secured = false,
                          .shape = [radio](ui::Control& c) { c.set_value(radio); }});
    const std::vector<frame::FormControl> structure_tab = {
        {.kind = ControlKind::Tab, .use = "?Tab:2", .prompt = "Estructura. Administrativa"},
        job_entry("?CallLookup:4"),
        entry("?LQE:CCOSTO", "Centro de Costo :", "@s20", LQE.CCOSTO),
        typed("?Button23"),
        entry("?LQE:DPTO", "Departamento :", "@s20", LQE.DPTO),
        typed("?Button24"),
        entry("?LQE:GRUPO", "Grupo :", "@s20", LQE.GRUPO),
        structure("?Button17:10", LQE.GRUPO, "Grupo"),
        entry("?LQE:SUBGRUPO", "Subgrupo :", "@s20", LQE.SUBGRUPO),
        structure("?Button17:3", LQE.SUBGRUPO, "Subgrupo"),
        entry("?LQE:SECCION", "Seccion :", "@s20", LQE.SECCION),
        structure("?Button17:2", LQE.SECCION, "Seccion"),
        entry("?LQE:PROYECTO", "Proyecto :", "@s20", LQE.PROYECTO),
        structure("?Button17:4", LQE.PROYECTO, "Proyecto"),
        entry("?LQE:AREA", "Area :", "@s20", LQE.AREA),
        typed("?Button25"),
        entry("?LQE:DIVISION", "Division :", "@s20", LQE.DIVISION),
        structure("?Button17:6", LQE.DIVISION, "Division"),
        entry("?LQE:NIVEL", "Nivel :", "@s20", LQE.NIVEL),
        structure("?Button17:5", LQE.NIVEL, "Nivel"),
        entry("?LQE:SUBDIVISION", "Subdivision :", "@s20", LQE.SUBDIVISION),
        structure("?Button17:8", LQE.SUBDIVISION, "Subdivision"),
        entry("?LQE:UBICACION", "Ubicación :", "@s20", LQE.UBICACION),
        structure("?Button17:7", LQE.UBICACION, "Ubicacion"),
        entry("?LQE:PRODUCTO", "Producto :", "@s16", LQE.PRODUCTO),
        structure("?Button17:9", LQE.PRODUCTO, "Producto"),
        {.kind = ControlKind::Button, .use = "?OK", .prompt = "Aceptar", .parent = ""},
        {.kind = ControlKind::Button, .use = "?Cancel", .prompt = "Cancelar", .parent = ""},
    };
    controls.insert(controls.end(), structure_tab.begin(), structure_tab.end());
    // Hands the whole list over by move; controls must not be used after this.
    Declare(std::move(controls));
    Audit(LQE, "LQE");
  }

  fw::Level OpenFiles() override {
    // These tables and WQBS are opened through their relations, while the ones in tables() are
    // opened singly and closed again in CloseFiles.
    for (db::TableAccess* t : std::initializer_list<db::TableAccess*>{&ARE, &CCO, &DPT, &MTR})
      OpenRelation(fw::Relate(*t));
    OpenRelation(fw::Relate(WQBS));
    for (db::TableAccess* t : tables()) fw::Access(*t).Open();
    return fw::Level::Benign;
  }

  void CloseFiles() override {
    for (db::TableAccess* t : tables()) fw::Access(*t).Close();
  }

  // The order matters: the closed check comes before any file is opened or LQE is registered for
  // writing, the blank state is normalised before either image is taken, and the controls are
  // touched only after Open has succeeded.
  fw::Level Prepare() override {
    // Closed settlements are the processes' own, however the form is reached.
    if ((Request == fw::ChangeRecord || Request == fw::DeleteRecord) && shared::is_closed(LQE)) {
      ui::message(Request == fw::ChangeRecord
                      ? "No es posible modificar la liquidación porque ya esta Autorizada"
                      : "No es posible borrar la liquidación porque ya esta Autorizada",
                  "Advertencia", ui::Icon::Exclamation, ui::Ok);
      return fw::Level::Fatal;
    }
    AddUpdateFile(LQE);
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    if (Request == fw::ChangeRecord || Request == fw::DeleteRecord) {
      // A blank state comes back empty; stored as one space, an unchanged header writes no audit.
      shared::store_blank_state(LQE);
      TakeBeforeImage();
    }
    // Taken after the blank state is normalised and not refreshed later. It serves twice: as the
    // side to compare the structure with, and as the header whose lines are updated.
    start_ = LQE;
    update_lines_ = shared::flag_is(
        LEERVSV("Klld:ActualizaDatos", 0, "Actualiza datos de la Definitiva", "Alfanumerica", "S"),
        "S");
    date_picture_ = rt::cut(LEERVSV("Sys:FormatFecha", 0, "Formato Fecha Mssql=@D12 Oracle=@D10",
                                    "Alfanumerica", "@D12"),
                            10);
    // Only the value T turns the probe on; the default N, or any other value, leaves it off.
    other_probe_ = shared::flag_is(
        LEERVSV("Lqe:ValidaOtraLQ", 0, "Validar Otra Liquidacion Realizada ", "Alfanumerica", "N"),
        "T");
    rules_ = read_employee_rules();
    // The state stays locked on every opening, inserts included, until the Ctrl+F10 handler
    // enables it.
    Window()["?LQE:ESTADO"].disable();
    // The accounting date of an authorised settlement is the posting's.
    Window()["?LQE:FECHACTABLE"].set_disabled(shared::is_authorised(LQE));
    // The calendar button is locked together with its entry; otherwise the date could still be
    // changed by picking one.
    Window()["?Button13"].set_disabled(shared::is_authorised(LQE));
    return fw::Level::Benign;
  }

  // A new header takes the organisational structure and the stamps of the employee it was
  // primed with.
  void PrimeFields() override {
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    EMP.get_or_clear(EMP.EMPLLAVE);
    // Each name is looked up in both records and dereferenced, so every structure column must
    // exist in the header and in the employee under the same name.
    for (const char* name : shared::kStructureColumns) LQE.field(name)->copy_from(*EMP.field(name));
    // Must run before the next line, which takes the branch from ESE.
    O_BUSCARAMASUC();
    LQE.SUCURSALAMA = ESE.SUCURSAL.text();
    LQE.NROCONTRATO = EMP.NROCONTRATO.text();
    LQE.FCH_MDF_DATE = rt::today();
    LQE.FCH_MDF_TIME = rt::clock();
    LQE.USUARIO = GLO.USUARIO.text();
    LQE.CNSHSL = EMP.CNSHSL.value();
  }

  fw::Level Ask() override {
    // An insert has its employee loaded by PrimeFields. For the other requests EMP is read again
    // from the header, and NOM after it, because the payroll's key is made of two fields of EMP.
    if (Request != fw::InsertRecord) {
      EMP.clear();
      EMP.EMPLEADO = LQE.EMPLEADO.text();
      EMP.get_or_clear(EMP.EMPLLAVE);
      NOM.clear();
      NOM.TIPO_NOM = EMP.TIPO_NOM.text();
      NOM.CLASE_NOM = EMP.CLASE_NOM.text();
      NOM.get_or_clear(NOM.NOMLLAVE);
    }
    // Without this registration the key would not arrive as the alert event that TakeWindowEvent
    // waits for.
    Window().alert(ui::key::CtrlF10);
    return HeaderForm::Ask();
  }

  fw::Level TakeWindowEvent() override {
    if (Event().kind == ui::EventKind::AlertKey && Event().key == ui::key::CtrlF10)
      return state_legend(
          " Estado 1 - Autorizada por Nomina  Estado 2 - Retirado  Estado 3 - Normal    Estado X "
          "- Aplazada la Generacion, Si va a cambiar los estados  Recuerde Matricular la "
          "seguridad social y actualizar el EMP  Continua : ? ",
          "Cambiar Estado", [this] {
            Window()["?LQE:ESTADO"].enable();
            Window().select("?LQE:ESTADO");
            // Enabling the control is not enough: state_chosen turns the radio 3 into a blank
            // state only while this flag is set.
            state_unlocked_ = true;
          });
    return HeaderForm::TakeWindowEvent();
  }

  fw::Level TakeCompleted() override {
    if (Request == fw::InsertRecord || Request == fw::ChangeRecord) {
      // A deletion skips the code check, so a header holding a code that is no longer valid can
      // still be removed.
      if (fw::Level l = check_codes("?LQE:ESTADO"); l != fw::Level::Benign) return l;
    }
    // However the employee was entered, the main form's refusals hold for a new settlement.
    if (Request == fw::InsertRecord) {
      // EMP is a shared buffer, so it is loaded again from the header's employee before the
      // refusals are judged.
      EMP.clear();
      EMP.EMPLEADO = LQE.EMPLEADO.text();
      EMP.get_or_clear(EMP.EMPLLAVE);
      if (employee_refused()) return Refocus("?LQE:EMPLEADO");
    }
    // Needed again here although Prepare did it: choosing the radio 3 leaves the state empty, and
    // this turns it into the stored blank just before the write.
    shared::store_blank_state(LQE);
    switch (Request) {
      case fw::ChangeRecord:
        // The lines are updated from within the header's write, so a failure reported by
        // push_structure concerns both.
        return Write(false, [this](db::Status* failure) { return push_structure(failure); });
      case fw::DeleteRecord:
        return confirmed_delete();
      default:
        return HeaderForm::TakeCompleted();
    }
  }

 private:
  static std::vector<db::TableAccess*> tables() {
    // OpenFiles and CloseFiles both walk this list, so a table added here is opened and closed
    // without further change.
    return {&EMP, &CPR, &NOM, &SER, &ESE, &OFI, &DTX, &DTS, &DTR, &TRC, &FPF};
  }

  // A typed employee or one picked through "...": the refusals of the main form on an insert,
  // the other-settlement probe, the warnings and the payroll, then the period defaults.
  fw::Level employee_accepted() {
    Window().display();
    const bool picked = Is("?CallLookup");
    if (Request == fw::InsertRecord && employee_refused()) return Refuse();
    // The setting is tested before the probe, so the search for another settlement runs only on an
    // insert with the setting on.
    if (Request == fw::InsertRecord && other_probe_ && other_open_settlement()) {
      ui::message("El empleado " + rt::clip(LQE.EMPLEADO.text()) + " Ya tiene otra Liquidacion ",
                  " Revise por Favor ", ui::Icon::Hand, ui::Ok);
      return Refuse();
    }
    if (fw::Level l = employee_warnings_and_payroll(); l != fw::Level::Benign) return l;
    // Picking an employee always renews the period defaults, while typing one fills them only if
    // the last payment period is still empty, so a period already entered survives a retyped code.
    if (Request == fw::InsertRecord && (picked || LQE.PER_PRO_ULP.empty())) period_defaults(false);
    return Shown();
  }

  // The radio "3" stands for the pending state, stored blank; the others as chosen.
  fw::Level state_chosen() {
    // Only 3 is translated; 1, 2 and X are stored as they are.
    if (state_unlocked_ && rt::equal_clipped(LQE.ESTADO.text(), kPendingRadio)) LQE.ESTADO = "";
    return Shown();
  }

  // The structure changed since the form opened goes to the header's own lines, in the
  // write's transaction; the list is made anew at each completion.
  bool push_structure(db::Status* failure) {
    // True means the write may go on, so both the disabled setting and an unchanged structure
    // return it without touching a line.
    if (!update_lines_) return true;
    const std::string list = structure_assignments(start_, LQE);
    if (list.empty()) return true;
    // Takes the opening image rather than LQE, whose fields may have been edited since and may no
    // longer match what the lines hold.
    return shared::update_header_lines(start_, list, date_picture_, failure);
  }

  bool update_lines_ = true;  // Klld:ActualizaDatos
  std::string date_picture_;  // Sys:FormatFecha
  bool other_probe_ = false;  // Lqe:ValidaOtraLQ 'T'
  // Set by the Ctrl+F10 handler and not reset while the form lives.
  bool state_unlocked_ = false;
};

}  // namespace
}  // namespace register_

void Wnld_frmLqeEst() {
  // A new form is built for each call, so the unlocked state and the settings read in Prepare do
  // not carry over to the next opening.
  register_::FrmLqeEst().Run();
}
