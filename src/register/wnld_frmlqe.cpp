// Wnld:frmLqe: the settlement header of one employee and retirement date. Most of the form is
// about the employee: the checks that refuse or warn when one is entered, and the defaults
// taken from the employee and the employee's payroll calendar.
#include <string>

#include <fmt/format.h>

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

bool motive_in_list(std::string_view list, std::string_view motive) {
  const std::string want = rt::upper(rt::clip(rt::left_trim(motive)));
  if (want.empty()) return false;
  std::string_view rest = list;
  while (true) {
    const size_t comma = rest.find(',');
    if (rt::upper(rt::clip(rt::left_trim(rest.substr(0, comma)))) == want) return true;
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}

namespace {

using ui::ControlKind;

// Update procedures of the form: the lists it opens.
enum List : int {
  kEmployees = 1,
  kMotives,
  kPaymentForms,
  kJobs,
  kPeriods,
  kSettlementPeriods,
  kPerCompanyValues,
  kCommonValues,
};

// The configuration read when the form opens.
struct Settings {
  std::string retirement_motives;  // DFLQEMTRS: motives whose retirement date is the expiry
  std::string period_control;      // Klld:CtrolPrd
  std::string other_settlement;    // Lqe:ValidaOtraLQ_O
  std::string same_date;           // Lqe:ValidaOtraLQ
  std::string date_picture;        // Sys:FormatFecha
  std::string lock_social;         // Lqe:BloqSegSoc
  std::string bank_control;        // Klld:CtrolBanco
  std::string regime_change;       // Klld:ManjCambioReg
  std::string self_assessment;     // Lqe:MnjFchSS
  std::string direct_contract;     // Fc025:Mnj_Contrat
  std::string direct_department;   // Fc025:Cod_DP_DI
};

std::string setting(const char* key, const char* description, const char* def, size_t size) {
  return rt::cut(LEERVSV(key, 0, description, "Alfanumerica", def), size);
}

Settings read_settings() {
  Settings s;
  s.retirement_motives =
      setting("DFLQEMTRS", "Motivos de Retiro que Traen la Fecha de retiro", "", 254);
  s.period_control = setting("Klld:CtrolPrd", "Control de periodos en definitivas", "N", 5);
  s.other_settlement = rt::clip(
      setting("Lqe:ValidaOtraLQ_O", "Validar Otra Liquidacion Realizada En estado 2", "N", 4));
  s.same_date = rt::clip(
      setting("Lqe:ValidaOtraLQ", "Validar Otra Liquidacion Realizada En la misma fecha ", "S", 4));
  s.date_picture = setting("Sys:FormatFecha", "Formato Fecha Mssql=@D12 Oracle=@D10", "@D12", 12);
  s.lock_social = rt::clip(setting("Lqe:BloqSegSoc", "Bloquea el boton de la seg social", "N", 5));
  s.bank_control = setting("Klld:CtrolBanco", "Control de forma pago bancos", "N", 4);
  s.regime_change =
      setting("Klld:ManjCambioReg", "Manejo de Liquidaciones por Cambio de Regimen", "N", 5);
  s.self_assessment =
      setting("Lqe:MnjFchSS", "Manejo de Liquidaciones por Cambio de Regimen", "S", 5);
  s.direct_contract =
      rt::clip(setting("Fc025:Mnj_Contrat", "Codigo Centro Costo Directo", "N", 20));
  s.direct_department =
      rt::clip(setting("Fc025:Cod_DP_DI", "Codigo Departamento Directo", "DI", 20));
  return s;
}

bool is(std::string_view value, std::string_view code) {
  return rt::equal_clipped(value, code);
}

// The state codes a header may hold.
bool valid_state(std::string_view state) {
  const std::string s = rt::clip(state);
  return s.empty() || s == shared::kStatePayroll || s == shared::kStateClosed ||
         s == shared::kStateDeferred;
}

// Which query found another settlement of the employee.
enum class Found { None, OtherSettlement, SameDate };

class FrmLqe : public frame::FormFrame {
 public:
  FrmLqe() : FormFrame("Wnld:frmLqe", "KLLD052", "Registro Empleado a Liquidaciones Definitivas") {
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
    const auto calendar = [this, button](const char* use, db::DateField& field) {
      return button(use, "C", [this, &field] { return Calendar(field); });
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
          button(button_use, "...",
                 index ? std::function<fw::Level()>(
                             [this, &field, index] { return StructureValue(field, index); })
                       : std::function<fw::Level()>())};
    };
    std::vector<frame::FormControl> controls = {
        {.kind = ControlKind::Sheet, .use = "?CurrentTab"},
        {.kind = ControlKind::Tab, .use = "?Tab:1", .prompt = "General"},
        {.use = "?LQE:EMPLEADO",
         .prompt = "Empleado :",
         .picture = "@s20",
         .field = &LQE.EMPLEADO,
         .lookup = {kEmployees, "CO2:SLCEMP", &EMP, &EMP.EMPLLAVE, &EMP.EMPLEADO},
         .list_button = "?CallLookup",
         .accepted = [this] { return EmployeeChecks(); }},
        {.use = "?LQE:MOT_RETIRO",
         .prompt = "Motivo de Retiro :",
         .picture = "@s2",
         .field = &LQE.MOT_RETIRO,
         .lookup = {kMotives, "CO3:BRWMTR", &MTR, &MTR.MTRLLAVE, &MTR.MOT_RETIRO},
         .list_button = "?CallLookup:2",
         .accepted = [this] { return MotiveAccepted(); }},
        {.use = "?LQE:F_RETIRO",
         .prompt = "Fecha de Retiro :",
         .picture = "@D6.",
         .field = &LQE.F_RETIRO,
         .accepted = [this] { return RetirementDate(false); }},
        button("?Button6", "C", [this] { return RetirementDate(true); }),
        date("?LQE:F_LIQ", "Fecha de Liquidación :", LQE.F_LIQ,
             [this] { return SettlementDate(false); }),
        button("?Button7", "C", [this] { return SettlementDate(true); }),
        {.use = "?LQE:PER_PRO_ULP",
         .prompt = "Periodo de Ultimo Pago :",
         .picture = "@s8",
         .field = &LQE.PER_PRO_ULP,
         .accepted = [this] { return PeriodTyped(LQE.PER_PRO_ULP, "?LQE:PER_PRO_ULP", true); }},
        button("?Button9", "...", [this] { return LastPaymentPeriodButton(); }),
        date("?LQE:F_RET_ANT", "Fecha Final Pagos :", LQE.F_RET_ANT),
        calendar("?Button12", LQE.F_RET_ANT),
        {.use = "?LQE:PER_PRO_ACUM",
         .prompt = "Periodo de Acumulación :",
         .picture = "@s8",
         .field = &LQE.PER_PRO_ACUM,
         .accepted = [this] { return PeriodTyped(LQE.PER_PRO_ACUM, "?LQE:PER_PRO_ACUM", false); }},
        button("?Button10", "...", [this] { return AccumulationPeriodButton(); }),
        date("?LQE:F_ULP", "Fecha de Ultimo Pago :", LQE.F_ULP),
        calendar("?Button11", LQE.F_ULP),
        {.kind = ControlKind::DropList,
         .use = "?LQE:INDAFECTSS",
         .prompt = "Afectar Seguridad Social :",
         .field = &LQE.INDAFECTSS,
         .secured = false,
         .audited = false,
         .shape =
             [](ui::Control& c) {
               std::vector<ui::Entry> social;
               for (const shared::CodeText& t : shared::kAfectaSeguridadSocial)
                 social.push_back({std::string(t.text), std::string(t.code)});
               c.set_entries(std::move(social));
             }},
        date("?LQE:FCH_RETAUTO_DATE", "Fecha Autoliquidación :", LQE.FCH_RETAUTO_DATE,
             [this] { return SelfAssessmentDate(); }),
        button("?Button27", "C",
               [this] {
                 Update();
                 LQE.FCH_RETAUTO_DATE = O_CALENDAR(LQE.FCH_RETAUTO_DATE);
                 return SelfAssessmentDate();
               }),
        {.use = "?LQE:FORMAPAGO",
         .prompt = "Forma de Pago :",
         .picture = "@s20",
         .field = &LQE.FORMAPAGO,
         .lookup = {kPaymentForms, "QRLC2:BRWFPF_D", &FPF, &FPF.FPFLLAVE, &FPF.FORMAPAGO},
         .list_button = "?CallLookup:5"},
        date("?LQE:F_INGRESO", "Fecha de Ingreso :", LQE.F_INGRESO),
        calendar("?Button14", LQE.F_INGRESO),
        {.kind = ControlKind::Spin,
         .use = "?LQE:FECHACTABLE",
         .prompt = "&Fecha Contable :",
         .picture = "@d6.",
         .field = &LQE.FECHACTABLE,
         .secured = false,
         .audited = false,
         .tip = "Fecha de Grabación del Comprobante",
         .shape = [](ui::Control& c) { c.set_range(0, rt::date(12, 31, 9999)); }},
        calendar("?Button13", LQE.FECHACTABLE),
        {.use = "?LQE:ESTADO",
         .prompt = "Estado:",
         .picture = "@s1",
         .field = &LQE.ESTADO,
         .accepted = [this] { return StateTyped(); }},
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
        {.use = "?LQE:OFICIO",
         .prompt = "Oficio :",
         .picture = "@s12",
         .field = &LQE.OFICIO,
         .lookup = {kJobs, "COMUN:BRWOFI", &OFI, &OFI.OFILLAVE, &OFI.OFICIO},
         .list_button = "?CallLookup:7"},
    };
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
    SetProcedure(kPeriods, std::string("NOM:SLCCPRN"));
    SetProcedure(kSettlementPeriods, std::string("NOM:SLCCPRND"));
    SetProcedure(kPerCompanyValues, std::string("QRLC0:BRWDTX"));
    SetProcedure(kCommonValues, std::string("QRLC0:BRWDTS"));
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(CPR), true);
    OpenRelation(fw::Relate(MTR));
    OpenRelation(fw::Relate(WQBS));
    for (db::TableAccess* t :
         std::initializer_list<db::TableAccess*>{&EMP, &NOM, &ESE, &SER, &FPF, &OFI, &CVR, &EMV})
      fw::Access(*t).Open();
    return fw::Level::Benign;
  }

  void CloseFiles() override {
    for (db::TableAccess* t :
         std::initializer_list<db::TableAccess*>{&EMP, &NOM, &ESE, &SER, &FPF, &OFI, &CVR, &EMV})
      fw::Access(*t).Close();
  }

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
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    EMP.get_or_clear(EMP.EMPLLAVE);
    NOM.clear();
    NOM.TIPO_NOM = EMP.TIPO_NOM.text();
    NOM.CLASE_NOM = EMP.CLASE_NOM.text();
    NOM.get_or_clear(NOM.NOMLLAVE);
    GLO.QTX.free();

    cfg_ = read_settings();
    Window()["?LQE:FECHACTABLE"].set_disabled(shared::is_authorised(LQE));
    ApplySocialSecurityState();
    Window()["?LQE:FCH_RETAUTO_DATE"].set_disabled(is(cfg_.self_assessment, "N"));
    Window()["?Button27"].set_disabled(is(cfg_.self_assessment, "N"));
    return fw::Level::Benign;
  }

  // A new header's social-security indicator.
  void PrimeFields() override {
    const std::string def = LEERVSV(
        "DfLQEINDAFECTSS", 0, "Indicador Para afectar la seguridad social", "Alfanumerica", "");
    const std::string code = rt::clip(rt::left_trim(def)).empty()
                                 ? std::string(shared::kSocialSecurityAlways)
                                 : shared::social_security_indicator(def);
    if (!code.empty()) LQE.INDAFECTSS = code;
  }

  fw::Level Ask() override {
    Window()["?LQE:ESTADO:PROMPT"].disable();
    Window()["?LQE:ESTADO"].disable();
    Window().alert(ui::key::CtrlF10);
    return WindowFrame::Ask();
  }

  fw::Level TakeWindowEvent() override {
    if (Event().kind == ui::EventKind::AlertKey && Event().key == ui::key::CtrlF10)
      return StateLegend();
    return WindowFrame::TakeWindowEvent();
  }

  fw::Level TakeCompleted() override {
    if (Request == fw::InsertRecord || Request == fw::ChangeRecord) {
      if (fw::Level l = CheckCodes(); l != fw::Level::Benign) return l;
    }
    if (Request == fw::InsertRecord && mark_ &&
        (shared::flag_is(cfg_.same_date, "R") || shared::flag_is(cfg_.other_settlement, "R"))) {
      TellOtherSettlement();
      return fw::Level::Fatal;
    }
    shared::store_blank_state(LQE);
    AccountingDateDefault();
    BankDefaults();
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    EMP.get_or_clear(EMP.EMPLLAVE);
    for (const char* name : shared::kStructureColumns) {
      db::Field& mine = *LQE.field(name);
      if (mine.text().empty()) mine.copy_from(*EMP.field(name));
    }
    if (LQE.SUCURSALAMA.empty()) {
      O_BUSCARAMASUC();
      LQE.SUCURSALAMA = ESE.SUCURSAL.text();
    }
    LQE.NROCONTRATO = EMP.NROCONTRATO.text();
    LQE.CNSHSL = EMP.CNSHSL.value();
    LQE.FCH_MDF_DATE = rt::today();
    LQE.FCH_MDF_TIME = rt::clock();
    LQE.USUARIO = GLO.USUARIO.text();

    switch (Request) {
      case fw::ChangeRecord:
        return Write(false);
      case fw::DeleteRecord:
        if (ConfirmDelete && ui::message(fw::kDeleteQuestion, fw::kDeleteCaption,
                                         ui::Icon::Question, ui::Yes | ui::No, ui::No) != ui::Yes)
          return fw::Level::Notify;
        return Write(true);
      default:
        return WindowFrame::TakeCompleted();
    }
  }

 private:
  void ApplySocialSecurityState() {
    Window()["?LQE:INDAFECTSS"].set_disabled(
        is(cfg_.lock_social, "S") || Request == fw::ViewRecord || Request == fw::DeleteRecord);
  }

  // ---- the employee

  // The checks on the employee now in EMP; the first refusal ends them.
  fw::Level EmployeeChecks() {
    Window().display();
    const std::string employee = rt::clip(LQE.EMPLEADO.text());
    const std::string restriction =
        O_LISTARST("R", EMP.DOCTO_IDENT.text(), EMP.EMPLEADO.text(), "Restriccion", 0,
                   "Restriccion de Matricula N-N,S-S,M-Msj", "Alfanumerica", "N");
    if (rt::to_number(restriction) == 2) return Refuse();
    if (shared::flag_is(cfg_.direct_contract, "S") &&
        rt::upper(rt::clip(rt::left_trim(EMP.DPTO.text()))) ==
            rt::upper(rt::clip(rt::left_trim(cfg_.direct_department)))) {
      ui::message("El empleado " + employee + " es directo ", "No se Puede Registrar ",
                  ui::Icon::Hand);
      return Refuse();
    }
    if (Request == fw::InsertRecord && OtherSettlement()) {
      TellOtherSettlementOf(employee);
      return Refuse();
    }
    if (!EMP.ESTADO.empty())
      ui::message(" ATENCION : Empleado no activo", "!!! Atencion", ui::Icon::Exclamation);
    if (EMP.F_PENSION.value() != 0 && rt::year(EMP.F_PENSION) != 1900)
      ui::message("Empleado JUBILADO - No se Liquida", "Revise - ! INFORMATIVO",
                  ui::Icon::Exclamation);
    if (!VSY.REL_LAB_INTEGRAL.empty() && EMP.REL_LABORAL == VSY.REL_LAB_INTEGRAL)
      ui::message("Empleado SALARIO INTEGRAL - No se Liquida", "Revise - ! INFORMATIVO",
                  ui::Icon::Exclamation);
    NOM.TIPO_NOM = EMP.TIPO_NOM.text();
    NOM.CLASE_NOM = EMP.CLASE_NOM.text();
    if (!NOM.get(NOM.NOMLLAVE)) {  // the employee is not taken; the header stays as it is
      ui::message("Nomina de Empleado no encontrada", "Revise - ! FATAL", ui::Icon::Hand);
      return Refocus("?LQE:EMPLEADO");
    }
    if (LQE.F_INGRESO.value() == 0) LQE.F_INGRESO = EMP.F_ANTIGUEDAD.value();
    BankDefaults();

    PeriodDefaults();
    if (Request == fw::InsertRecord) OrganisationalCopy();
    PaymentFormByBank();
    return Shown();
  }

  // The user must enter another employee. The header goes back to the row as the form read
  // it (as primed for an insert), so that completing later never writes a cleared row.
  fw::Level Refuse() {
    LQE = start_;
    return Refocus("?LQE:EMPLEADO");
  }

  void BankDefaults() {
    if (LQE.BANCO.empty()) LQE.BANCO = EMP.BANCO.text();
    if (LQE.SUCURSAL.empty()) LQE.SUCURSAL = EMP.SUCURSAL.text();
    if (LQE.CTA_BCO.empty()) LQE.CTA_BCO = EMP.CTA_BCO.text();
  }

  // " SELECT LQE.MOT_RETIRO FROM LQE  WHERE  LQE.EMPLEADO = ... AND  LQE.INDRELIQ NOT IN(...)":
  // the start of both queries for another settlement of the employee.
  std::string OtherSettlementsOf() const {
    return " SELECT LQE.MOT_RETIRO FROM LQE  WHERE  LQE.EMPLEADO = " +
           FNSQLFMT(EMP.EMPLEADO.text()) + " AND " + " LQE.INDRELIQ NOT IN(" + FNSQLFMT("1") + "," +
           FNSQLFMT("2") + ")" + " AND ";
  }

  void Query(const std::string& statement) {
    if (!WQBS.sql(statement)) ui::stop(WQBS.error() + " " + WQBS.driver_error(), statement);
  }

  // Another ordinary settlement of the employee (insert only, when Lqe:ValidaOtraLQ_O asks):
  // "T" any not closed, "R" any not reversed since the seniority date. Settlements whose motive
  // is one of the regime change's excepted motives do not count.
  bool OtherSettlement() {
    mark_ = false;
    found_ = Found::None;
    const bool any = shared::flag_is(cfg_.other_settlement, "T");
    const bool since = shared::flag_is(cfg_.other_settlement, "R");
    if (Request != fw::InsertRecord || !(any || since)) return false;
    std::string excepted;
    if (shared::flag_is(cfg_.regime_change, "S"))
      excepted = rt::cut(VARCPTGEN(VSY.CPTO_PARM.text(), "No", "No", "Lqe:Motivo_retiro"), 50);
    std::string statement = OtherSettlementsOf();
    if (any)
      statement += " LQE.ESTADO  <> " + FNSQLFMT("2");
    else
      statement += " LQE.ESTADO  <> " + FNSQLFMT("D") + " AND " + " LQE.F_RETIRO  >  " +
                   kllq::date_literal(EMP.F_ANTIGUEDAD, GLO.FORMATFECHA.text());
    Query(statement);
    while (WQBS.next()) {
      const std::string motive = rt::cut(WQBS.C1.text(), 2);
      if (!rt::clip(excepted).empty() && motive_in_list(excepted, motive)) continue;
      mark_ = true;
      found_ = Found::OtherSettlement;
      break;
    }
    return mark_;
  }

  // Another settlement on the retirement date typed (insert only, when Lqe:ValidaOtraLQ asks);
  // one without a motive does not count.
  bool SameDate() {
    mark_ = false;
    found_ = Found::None;
    if (Request != fw::InsertRecord ||
        !(shared::flag_is(cfg_.same_date, "S") || shared::flag_is(cfg_.same_date, "R")))
      return false;
    Query(OtherSettlementsOf() +
          " LQE.F_RETIRO  = " + kllq::date_literal(LQE.F_RETIRO, cfg_.date_picture));
    while (WQBS.next()) {
      if (rt::cut(WQBS.C1.text(), 2).empty()) continue;
      mark_ = true;
      found_ = Found::SameDate;
      break;
    }
    return mark_;
  }

  void TellOtherSettlementOf(const std::string& employee) {
    if (shared::flag_is(cfg_.other_settlement, "R"))
      ui::message("El empleado " + employee + " Tiene otra Liquidacion ", " No se Puede Registrar ",
                  ui::Icon::Hand);
    else
      ui::message("El empleado " + employee + " Ya tiene otra Liquidacion ", " Revise por Favor ",
                  ui::Icon::Hand);
  }

  void TellSameDate(const char* caption) {
    ui::message("El empleado Ya tiene Liquidacion " + rt::clip(cfg_.same_date),
                caption + rt::format(static_cast<double>(LQE.F_RETIRO.value()), "@d6."),
                ui::Icon::Hand);
  }

  // Why a completion is refused: the check's own message again.
  void TellOtherSettlement() {
    if (found_ == Found::SameDate)
      TellSameDate(" Atencion -Revise Fecha ");
    else
      TellOtherSettlementOf(rt::clip(LQE.EMPLEADO.text()));
  }

  // The last closed period of the employee's payroll is the last payment; the first open one
  // (or the last of the list) the accumulation period.
  void PeriodDefaults() {
    if (!LQE.PER_PRO_ULP.empty()) return;
    const std::string statement =
        " SELECT * FROM CPR  WHERE  CPR.TIPO_NOM  = " + FNSQLFMT(EMP.TIPO_NOM.text()) + " AND " +
        " CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM.text()) +
        " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
    if (!CPR.sql(statement)) {
      ui::set_clipboard(statement);
      ui::stop(CPR.error() + " CPR " + CPR.driver_error() + " " + statement, statement);
    }
    std::string last_read;
    bool any = false;
    const bool settlement_periods = is(cfg_.period_control, "S");
    while (CPR.next()) {
      any = true;
      last_read =
          rt::cut(shared::period_code(CPR.ANO.text(), CPR.MES.text(), CPR.PERIODO.text()), 8);
      if (settlement_periods && !shared::flag_is(CPR.TIPOPERIODO.text(), "D")) continue;
      if (CPR.ESTADO.empty()) break;
      GLO.ANO = CPR.ANO.text();
      GLO.MES = CPR.MES.text();
      GLO.PRD = CPR.PERIODO.text();
      LQE.PER_PRO_ULP = last_read;
      LQE.PER_PRO_ACUM = last_read;
      LQE.F_ULP = CPR.F_FINAL.value();
    }
    LQE.F_LIQ = rt::today();
    if (any) LQE.PER_PRO_ACUM = last_read;
    CPR.clear();
    CPR.TIPO_NOM = EMP.TIPO_NOM.text();
    CPR.CLASE_NOM = EMP.CLASE_NOM.text();
    CPR.ANO = GLO.ANO.text();
    CPR.MES = GLO.MES.text();
    CPR.PERIODO = GLO.PRD.text();
    CPR.get(CPR.CPRLLAVE);
  }

  void OrganisationalCopy() {
    for (const char* name : shared::kStructureColumns) LQE.field(name)->copy_from(*EMP.field(name));
    O_BUSCARAMASUC();
    LQE.SUCURSALAMA = ESE.SUCURSAL.text();
  }

  // With Klld:CtrolBanco, the payment form follows the employee's bank.
  void PaymentFormByBank() {
    if (!is(cfg_.bank_control, "S") || Request == fw::DeleteRecord) return;
    FPF.clear();
    FPF.FORMAPAGO = EMP.FORMAPAGO.text();
    FPF.get_or_clear(FPF.FPFLLAVE);
    std::string form;
    if (shared::flag_is(FPF.IND_BANCO.text(), "N"))
      form = LEERVSV("Klld:PagoBancoCheque", 0, "Forma pago por banco", "Alfanumerica", "02");
    else if (shared::flag_is(FPF.IND_BANCO.text(), "S"))
      form = LEERVSV("Klld:PagoBanco" + rt::clip(EMP.BANCO.text()), 0, "Forma pago por banco",
                     "Alfanumerica", "07");
    else
      form = "02";
    form = rt::cut(form, 4);
    if (rt::clip(form).empty()) return;
    if (Request == fw::InsertRecord) {
      LQE.FORMAPAGO = form;
    } else if (rt::clip(LQE.FORMAPAGO.text()) != rt::clip(form)) {
      ui::message("Forma de pago no corresponde al banco del empleado", "Revise",
                  ui::Icon::Exclamation);
      Window().select("?LQE:FORMAPAGO");
    }
  }

  // ---- the motive

  fw::Level MotiveAccepted() {
    // The description is the motive's: the buffer may still hold another one.
    if (!rt::equal_clipped(MTR.MOT_RETIRO.text(), LQE.MOT_RETIRO.text())) {
      MTR.clear();
      MTR.MOT_RETIRO = LQE.MOT_RETIRO.text();
      MTR.get_or_clear(MTR.MTRLLAVE);
    }
    if (LQE.OBSERVACION.empty()) LQE.OBSERVACION = rt::clip(MTR.DESCRIPCION.text());

    GLO.QTX.free();
    if (Request == fw::InsertRecord && !rt::clip(cfg_.retirement_motives).empty()) {
      EMP.clear();
      EMP.EMPLEADO = LQE.EMPLEADO.text();
      EMP.get_or_clear(EMP.EMPLLAVE);
      if (!EMP.EMPLEADO.empty() && EMP.F_VCMT_CONTR.value() != 0) {
        O_BUSCAGR("(" + rt::clip(rt::left_trim(cfg_.retirement_motives)) + ")", 99);
        if (GLO.QTX.records() == 0) cfg_.retirement_motives.clear();
        const std::string motive = rt::upper(rt::clip(LQE.MOT_RETIRO.text()));
        for (const suite::QtxEntry& item : GLO.QTX.entries()) {
          const std::string m = rt::upper(rt::clip(item.TEXTO));
          if (m.empty() || m != motive) continue;
          LQE.F_RETIRO = EMP.F_VCMT_CONTR.value();
          LQE.F_RET_ANT = EMP.F_VCMT_CONTR.value();
          break;
        }
      }
      GLO.QTX.free();
    }

    if (shared::flag_is(cfg_.regime_change, "S")) {
      if (VSY.CPTO_PARM.empty()) {
        ui::message("No definio el Concepto Parametrizable para el Cambio de Regimen",
                    "Proceso No se Podra Realizar", ui::Icon::Hand);
      } else {
        const std::string value =
            rt::cut(VARCPTGEN(VSY.CPTO_PARM.text(), "No", "No", "Lqe:AfectarSS"), 5);
        if (const std::string code = shared::social_security_indicator(value); !code.empty())
          LQE.INDAFECTSS = code;
        ApplySocialSecurityState();
      }
    }
    return Shown();
  }

  // ---- dates

  fw::Level RetirementDate(bool calendar) {
    if (calendar) {
      Update();
      LQE.F_RETIRO = O_CALENDAR(LQE.F_RETIRO);
      LQE.F_RET_ANT = LQE.F_RETIRO.value();
      LQE.FCH_RETAUTO_DATE = LQE.F_RETIRO.value();
      Window().display();
    }
    if (SameDate()) TellSameDate(calendar ? " Atencion Revise Fecha " : " Atencion -Revise Fecha ");
    return Shown();
  }

  void AccountingDateDefault() {
    if (LQE.FECHACTABLE.value() == 0) LQE.FECHACTABLE = LQE.F_LIQ.value();
  }

  fw::Level SettlementDate(bool calendar) {
    if (calendar) {
      Update();
      LQE.F_LIQ = O_CALENDAR(LQE.F_LIQ);
      const rt::Date t = rt::today();
      if (LQE.F_LIQ.value() < rt::date(rt::month(t), 1, rt::year(t)))
        ui::message("Fecha de liquidación no puede ser menor al mes actual", "Revise",
                    ui::Icon::Exclamation);
    }
    AccountingDateDefault();
    return Shown();
  }

  fw::Level Calendar(db::DateField& field) {
    Update();
    field = O_CALENDAR(field);
    return Shown();
  }

  fw::Level SelfAssessmentDate() {
    if (LQE.FCH_RETAUTO_DATE.value() < LQE.F_RETIRO.value()) {
      ui::message("Fecha de Autoliquidacion no puede ser menor a la fecha de retiro", "Atención",
                  ui::Icon::Exclamation);
      LQE.FCH_RETAUTO_DATE = LQE.F_RETIRO.value();
      return Refocus("?LQE:FCH_RETAUTO_DATE");
    }
    return Shown();
  }

  // ---- payroll periods

  // The CPR key of the employee's payroll and a period code.
  void PrimePeriod(const db::TextField& code) {
    const shared::PeriodParts p = shared::split_period(code.text());
    CPR.TIPO_NOM = EMP.TIPO_NOM.text();
    CPR.CLASE_NOM = EMP.CLASE_NOM.text();
    CPR.ANO = p.ano;
    CPR.MES = p.mes;
    CPR.PERIODO = p.periodo;
  }

  std::string BufferPeriod() const {
    return rt::cut(shared::period_code(CPR.ANO.text(), CPR.MES.text(), CPR.PERIODO.text()), 8);
  }

  int PeriodList() const { return is(cfg_.period_control, "S") ? kSettlementPeriods : kPeriods; }

  void LastPaymentDefault() {
    if (LQE.F_ULP.value() == 0 && CPR.F_FINAL.value() != 0) LQE.F_ULP = CPR.F_FINAL + 1;
  }

  fw::Level PeriodTyped(db::TextField& field, const char* control, bool last_payment) {
    if (!field.empty() || Window()[control].required()) {
      PrimePeriod(field);
      if (!CPR.get(CPR.CPRLLAVE) && Run(PeriodList(), fw::SelectRecord) != fw::RequestCompleted) {
        return Refocus(control);
      }
    }
    field = BufferPeriod();
    if (last_payment) LastPaymentDefault();
    return Shown();
  }

  fw::Level LastPaymentPeriodButton() {
    Update();
    PrimePeriod(LQE.PER_PRO_ULP);
    Run(kPeriods, fw::SelectRecord);
    LQE.PER_PRO_ULP = BufferPeriod();
    LastPaymentDefault();
    return Shown();
  }

  fw::Level AccumulationPeriodButton() {
    Update();
    PrimePeriod(LQE.PER_PRO_ACUM);
    Run(PeriodList(), fw::SelectRecord);
    LQE.PER_PRO_ACUM = BufferPeriod();
    const rt::Date t = rt::today();
    if (CPR.ANO.text() + CPR.MES.text() < fmt::format("{:04}{:02}", rt::year(t), rt::month(t)))
      ui::message("Periodo de Acumulacion menor al mes actual ", "Revise", ui::Icon::Exclamation);
    return Shown();
  }

  // ---- structure values

  fw::Level StructureValue(db::Field& field, const char* index) {
    Update();
    GLO.INDICE = index;
    DTR.clear();
    DTR.INDICE = index;
    DTR.get_or_clear(DTR.DTRLLAVE);
    bool picked = false;
    if (DTR.IND_CIA.value() == 1) {
      DTX.clear();
      DTX.INDICE = index;
      DTX.CODIGO = field.text();
      DTX.COMPANIA = GLO.CIAUSR.text();
      DTX.get(DTX.DTXLLAVE);  // a miss leaves the list on the values of the user's company
      picked = Run(kPerCompanyValues, fw::SelectRecord) == fw::RequestCompleted;
      if (picked) field.set_text(DTX.CODIGO.text());
    } else {
      DTS.clear();
      DTS.INDICE = index;
      DTS.CODIGO = field.text();
      DTS.get(DTS.DTSLLAVE);
      picked = Run(kCommonValues, fw::SelectRecord) == fw::RequestCompleted;
      if (picked) field.set_text(DTS.CODIGO.text());
    }
    return Shown();
  }

  // ---- the state

  // The state legend; only a user who may change settlements unlocks the state.
  fw::Level StateLegend() {
    if (!Rights.A_MOD) {
      ui::message("No tiene permiso para cambiar el Estado de la Liquidacion", "Revise",
                  ui::Icon::Exclamation);
      return fw::Level::Benign;
    }
    if (ui::message(" Estado = Blanco al Crearla , 1 al Autorizar Por Nomina , 2 al Cerrar la "
                    "Nomina, 2 al Autorizar por Acumulados, X al Aplazar la Liquidacion ",
                    " Continua : ? ", ui::Icon::Exclamation, ui::Yes | ui::Cancel) != ui::Yes)
      return fw::Level::Benign;
    Window()["?LQE:ESTADO:PROMPT"].enable();
    Window()["?LQE:ESTADO"].enable();
    return fw::Level::Benign;
  }

  fw::Level StateTyped() {
    LQE.ESTADO = rt::upper(LQE.ESTADO.text());
    if (!valid_state(LQE.ESTADO.text())) return RefuseState();
    return Shown();
  }

  fw::Level RefuseState() {
    ui::message("Estado no valido: debe ser Blanco, 1, 2 o X", "Revise", ui::Icon::Exclamation);
    LQE.ESTADO = start_.ESTADO.text();
    return Refocus("?LQE:ESTADO");
  }

  // ---- completion

  // Says why a code cannot be saved and puts the focus on its field.
  fw::Level Missing(const std::string& text, const char* control) {
    ui::message(text, "Revise", ui::Icon::Exclamation);
    return Refocus(control);
  }

  // Every code on the form must name a row, in window order: a list cancelled after a code
  // was typed leaves that code in the field.
  fw::Level CheckCodes() {
    db::Table<EMPRecord> emp;
    emp.EMPLEADO = LQE.EMPLEADO.text();
    if (LQE.EMPLEADO.empty()) return Missing("Debe indicar el Empleado", "?LQE:EMPLEADO");
    if (!emp.get(emp.EMPLLAVE))
      return Missing("Empleado " + LQE.EMPLEADO.text() + " no existe", "?LQE:EMPLEADO");
    db::Table<MTRRecord> mtr;
    mtr.MOT_RETIRO = LQE.MOT_RETIRO.text();
    if (!LQE.MOT_RETIRO.empty() && !mtr.get(mtr.MTRLLAVE))
      return Missing("Motivo de Retiro " + LQE.MOT_RETIRO.text() + " no existe", "?LQE:MOT_RETIRO");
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
      return Missing("Periodo de Ultimo Pago " + LQE.PER_PRO_ULP.text() +
                         " no existe en la nómina del empleado",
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
    if (!LQE.OFICIO.empty() && !ofi.get(ofi.OFILLAVE))
      return Missing("Oficio " + LQE.OFICIO.text() + " no existe", "?LQE:OFICIO");
    if (!rt::equal_clipped(LQE.ESTADO.text(), start_.ESTADO.text()) &&
        !valid_state(LQE.ESTADO.text()))
      return RefuseState();
    return fw::Level::Benign;
  }

  // A change or deletion of the header and its lines, in one transaction: a deletion takes
  // the lines with it, a new employee or retirement date carries them along.
  fw::Level Write(bool deleting) {
    fw::FileManager& header = fw::Access(LQE);
    db::Status failure;
    db::Transaction tx;
    bool lines_ok = true;
    if (deleting)
      lines_ok = shared::delete_header_lines(start_, kllq::date_picture(), &failure);
    else if (!(LQE.EMPLEADO == start_.EMPLEADO) || LQE.F_RETIRO.value() != start_.F_RETIRO.value())
      lines_ok = shared::move_header_lines(start_, LQE, kllq::date_picture(), &failure);
    if (!lines_ok) {
      tx.rollback();
      ui::message(fw::WriteFailureText(deleting ? fw::DeleteRecord : fw::ChangeRecord, failure),
                  fw::WriteFailureCaption(failure), ui::Icon::Hand);
      return fw::Level::Notify;
    }
    if (fw::Level l = deleting ? header.Delete() : header.Update(); l != fw::Level::Benign)
      return l;  // said; the transaction rolls back
    if (!tx.commit()) {
      ui::message(fw::WriteFailureText(deleting ? fw::DeleteRecord : fw::ChangeRecord, tx.status()),
                  fw::WriteFailureCaption(tx.status()), ui::Icon::Hand);
      return fw::Level::Notify;
    }
    Response = fw::RequestCompleted;
    Post(ui::EventKind::CloseWindow);
    return fw::Level::Benign;
  }

  Settings cfg_;
  LQERecord start_;
  bool mark_ = false;          // another settlement of the employee was found
  Found found_ = Found::None;  // by which query
};

}  // namespace
}  // namespace register_

void Wnld_frmLqe() {
  register_::FrmLqe().Run();
}
