// Wnld:frmLqe: the settlement header of one employee and retirement date. Most of the form is
// about the employee: the checks that refuse or warn when one is entered, and the defaults
// taken from the employee and the employee's payroll calendar.
#include <string>

#include <fmt/format.h>

#include "frame/frame.h"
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
#include "shared/header_lines.h"
#include "shared/period.h"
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
bool is_upper(std::string_view value, std::string_view code) {
  return rt::upper(rt::clip(value)) == code;
}

void fetch_or_clear(db::TableAccess& table, const db::Key& key) {
  if (!table.get(key)) table.buffer().clear();
}

// The social-security indicator of a text: "S" 'S', "N" 'A', "NUNCA" 'N'; anything else none.
std::string social_security_code(std::string_view text) {
  const std::string u = rt::upper(rt::clip(rt::left_trim(text)));
  if (u == "S") return "S";
  if (u == "N") return "A";
  if (u == "NUNCA") return "N";
  return {};
}

// The organisational columns the header copies from the employee.
constexpr const char* kStructureColumns[] = {
    "DPTO",        "CCOSTO",       "SECCION",  "AREA",     "NIVEL",     "UBICACION",   "GRUPO",
    "SUBGRUPO",    "PROYECTO",     "PRODUCTO", "CDG_CCF",  "DIVISION",  "SUBDIVISION", "SUC_CIA",
    "REL_LABORAL", "REL_SINDICAL", "TP_CONTR", "TIPO_NOM", "CLASE_NOM", "CLASE_EMP",   "OFICIO"};

// The state codes a header may hold.
bool valid_state(std::string_view state) {
  const std::string s = rt::clip(state);
  return s.empty() || s == shared::kStatePayroll || s == shared::kStateClosed ||
         s == shared::kStateDeferred;
}

// Which query found another settlement of the employee.
enum class Found { None, OtherSettlement, SameDate };

class FrmLqe : public frame::WindowFrame {
 public:
  FrmLqe()
      : WindowFrame("Wnld:frmLqe", "KLLD052", "Registro Empleado a Liquidaciones Definitivas") {
    Build();
    SecuredControls = {"?LQE:EMPLEADO",
                       "?CallLookup",
                       "?LQE:MOT_RETIRO",
                       "?CallLookup:2",
                       "?LQE:F_RETIRO",
                       "?Button6",
                       "?LQE:F_LIQ",
                       "?Button7",
                       "?LQE:PER_PRO_ULP",
                       "?Button9",
                       "?LQE:F_RET_ANT",
                       "?Button12",
                       "?LQE:PER_PRO_ACUM",
                       "?Button10",
                       "?LQE:F_ULP",
                       "?Button11",
                       "?LQE:FCH_RETAUTO_DATE",
                       "?Button27",
                       "?LQE:FORMAPAGO",
                       "?CallLookup:5",
                       "?LQE:F_INGRESO",
                       "?Button14",
                       "?Button13",
                       "?LQE:ESTADO",
                       "?LQE:BANCO",
                       "?LQE:SUCURSAL",
                       "?LQE:CTA_BCO",
                       "?LQE:OFICIO",
                       "?CallLookup:7",
                       "?LQE:CCOSTO",
                       "?CallLookup:3",
                       "?Button17:2",
                       "?Button17:10",
                       "?LQE:DPTO",
                       "?CallLookup:4",
                       "?LQE:GRUPO",
                       "?LQE:SUBGRUPO",
                       "?Button17:3",
                       "?Button17:9",
                       "?Button17:8",
                       "?Button17:7",
                       "?LQE:SECCION",
                       "?LQE:PROYECTO",
                       "?LQE:AREA",
                       "?CallLookup:6",
                       "?LQE:DIVISION",
                       "?LQE:NIVEL",
                       "?LQE:SUBDIVISION",
                       "?Button17:4",
                       "?LQE:UBICACION",
                       "?LQE:PRODUCTO",
                       "?Button17:6",
                       "?Button17:5",
                       "?OK",
                       "?Cancel"};
    std::vector<frame::SecuredField> fields;
    for (const char* f : {"?LQE:EMPLEADO",     "?LQE:MOT_RETIRO",  "?LQE:F_RETIRO",
                          "?LQE:F_LIQ",        "?LQE:PER_PRO_ULP", "?LQE:F_RET_ANT",
                          "?LQE:PER_PRO_ACUM", "?LQE:F_ULP",       "?LQE:FCH_RETAUTO_DATE",
                          "?LQE:FORMAPAGO",    "?LQE:F_INGRESO",   "?LQE:ESTADO",
                          "?LQE:BANCO",        "?LQE:SUCURSAL",    "?LQE:CTA_BCO",
                          "?LQE:OFICIO",       "?LQE:CCOSTO",      "?LQE:DPTO",
                          "?LQE:GRUPO",        "?LQE:SUBGRUPO",    "?LQE:SECCION",
                          "?LQE:PROYECTO",     "?LQE:AREA",        "?LQE:DIVISION",
                          "?LQE:NIVEL",        "?LQE:SUBDIVISION", "?LQE:UBICACION",
                          "?LQE:PRODUCTO"})
      fields.push_back({f, ""});
    Audit(LQE, "LQE", std::move(fields));
    SetProcedure(kEmployees, std::string("CO2:SLCEMP"));
    SetProcedure(kMotives, std::string("CO3:BRWMTR"));
    SetProcedure(kPaymentForms, std::string("QRLC2:BRWFPF_D"));
    SetProcedure(kJobs, std::string("COMUN:BRWOFI"));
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
    CancelControl = "?Cancel";
    OkControl = "?OK";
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
    fetch_or_clear(EMP, EMP.EMPLLAVE);
    NOM.clear();
    NOM.TIPO_NOM = EMP.TIPO_NOM.text();
    NOM.CLASE_NOM = EMP.CLASE_NOM.text();
    fetch_or_clear(NOM, NOM.NOMLLAVE);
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
    const std::string u = rt::upper(rt::clip(rt::left_trim(def)));
    if (u.empty() || u == "S")
      LQE.INDAFECTSS = "S";
    else if (u == "N")
      LQE.INDAFECTSS = "A";
    else if (u == "NUNCA")
      LQE.INDAFECTSS = "N";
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

  fw::Level TakeAccepted() override {
    if (Is("?OK")) {
      // The pass over the fields before completion does not repeat their warnings, defaults
      // and lookups: the completion checks the codes itself.
      passing_ = true;
      const fw::Level l = WindowFrame::TakeAccepted();
      passing_ = false;
      return l;
    }
    if (passing_) return fw::Level::Benign;
    const std::string& c = Field();
    if (Is("?LQE:EMPLEADO")) return EmployeeTyped();
    if (Is("?CallLookup")) return EmployeeButton();
    if (Is("?LQE:MOT_RETIRO")) return MotiveTyped();
    if (Is("?CallLookup:2")) return MotiveButton();
    if (Is("?LQE:F_RETIRO")) return RetirementDate(false);
    if (Is("?Button6")) return RetirementDate(true);
    if (Is("?LQE:F_LIQ")) return SettlementDate(false);
    if (Is("?Button7")) return SettlementDate(true);
    if (Is("?LQE:PER_PRO_ULP")) return PeriodTyped(LQE.PER_PRO_ULP, "?LQE:PER_PRO_ULP", true);
    if (Is("?Button9")) return LastPaymentPeriodButton();
    if (Is("?LQE:PER_PRO_ACUM")) return PeriodTyped(LQE.PER_PRO_ACUM, "?LQE:PER_PRO_ACUM", false);
    if (Is("?Button10")) return AccumulationPeriodButton();
    if (Is("?Button12")) return Calendar(LQE.F_RET_ANT);
    if (Is("?Button11")) return Calendar(LQE.F_ULP);
    if (Is("?Button14")) return Calendar(LQE.F_INGRESO);
    if (Is("?Button13")) return Calendar(LQE.FECHACTABLE);
    if (Is("?LQE:FCH_RETAUTO_DATE")) return SelfAssessmentDate();
    if (Is("?Button27")) {
      Update();
      LQE.FCH_RETAUTO_DATE = O_CALENDAR(LQE.FCH_RETAUTO_DATE);
      return SelfAssessmentDate();
    }
    if (Is("?LQE:FORMAPAGO"))
      return LookUp(LQE.FORMAPAGO, FPF.FORMAPAGO, FPF, FPF.FPFLLAVE, kPaymentForms, c);
    if (Is("?CallLookup:5")) return LookUpButton(LQE.FORMAPAGO, FPF.FORMAPAGO, kPaymentForms);
    if (Is("?LQE:OFICIO")) return LookUp(LQE.OFICIO, OFI.OFICIO, OFI, OFI.OFILLAVE, kJobs, c);
    if (Is("?CallLookup:7")) return LookUpButton(LQE.OFICIO, OFI.OFICIO, kJobs);
    if (Is("?LQE:ESTADO")) return StateTyped();
    for (const StructureButton& b : kStructureButtons)
      if (Is(b.button)) return StructureValue(*LQE.field(b.field), b.index);
    return WindowFrame::TakeAccepted();
  }

  fw::Level TakeCompleted() override {
    if (Request == fw::InsertRecord || Request == fw::ChangeRecord) {
      if (fw::Level l = CheckCodes(); l != fw::Level::Benign) return l;
    }
    if (Request == fw::InsertRecord && mark_ &&
        (is_upper(cfg_.same_date, "R") || is_upper(cfg_.other_settlement, "R"))) {
      TellOtherSettlement();
      return fw::Level::Fatal;
    }
    shared::store_blank_state(LQE);
    AccountingDateDefault();
    BankDefaults();
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    fetch_or_clear(EMP, EMP.EMPLLAVE);
    for (const char* name : kStructureColumns) {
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
  struct StructureButton {
    const char* button;
    const char* field;
    const char* index;
  };
  static constexpr StructureButton kStructureButtons[] = {
      {"?CallLookup:3", "CCOSTO", "CCosto"},
      {"?CallLookup:4", "DPTO", "Dpto"},
      {"?Button17:2", "SECCION", "Seccion"},
      {"?Button17:5", "NIVEL", "Nivel"},
      {"?Button17:7", "UBICACION", "Ubicacion"},
      {"?Button17:9", "PRODUCTO", "Producto"},
      {"?Button17:10", "GRUPO", "Grupo"},
      {"?Button17:3", "SUBGRUPO", "Subgrupo"},
      {"?Button17:4", "PROYECTO", "Proyecto"},
      {"?Button17:6", "DIVISION", "Division"},
      {"?Button17:8", "SUBDIVISION", "Subdivision"},
  };

  // ---- the window

  ui::Control& Entry(const char* tab, const std::string& use, const char* prompt,
                     const char* picture, db::Field& field, ControlKind kind = ControlKind::Entry) {
    Window().add(ControlKind::Prompt, use + ":PROMPT", prompt).set_parent(tab);
    ui::Control& c = Window().add(kind, use).set_parent(tab).use(ui::bind(field));
    if (*picture) c.set_picture(picture);
    return c;
  }
  void Button(const char* tab, const char* use, const char* text) {
    Window().add(ControlKind::Button, use, text).set_parent(tab);
  }

  void Build() {
    ui::Window& w = Window();
    w.add(ControlKind::Sheet, "?CurrentTab");
    w.add(ControlKind::Tab, "?Tab:1", "General").set_parent("?CurrentTab");
    const char* g = "?Tab:1";
    Entry(g, "?LQE:EMPLEADO", "Empleado :", "@s20", LQE.EMPLEADO);
    Button(g, "?CallLookup", "...");
    Entry(g, "?LQE:MOT_RETIRO", "Motivo de Retiro :", "@s2", LQE.MOT_RETIRO);
    Button(g, "?CallLookup:2", "...");
    Entry(g, "?LQE:F_RETIRO", "Fecha de Retiro :", "@D6.", LQE.F_RETIRO);
    Button(g, "?Button6", "C");
    Entry(g, "?LQE:F_LIQ", "Fecha de Liquidación :", "@d6.", LQE.F_LIQ);
    Button(g, "?Button7", "C");
    Entry(g, "?LQE:PER_PRO_ULP", "Periodo de Ultimo Pago :", "@s8", LQE.PER_PRO_ULP);
    Button(g, "?Button9", "...");
    Entry(g, "?LQE:F_RET_ANT", "Fecha Final Pagos :", "@d6.", LQE.F_RET_ANT);
    Button(g, "?Button12", "C");
    Entry(g, "?LQE:PER_PRO_ACUM", "Periodo de Acumulación :", "@s8", LQE.PER_PRO_ACUM);
    Button(g, "?Button10", "...");
    Entry(g, "?LQE:F_ULP", "Fecha de Ultimo Pago :", "@d6.", LQE.F_ULP);
    Button(g, "?Button11", "C");
    std::vector<ui::Entry> social;
    for (const shared::CodeText& c : shared::kAfectaSeguridadSocial)
      social.push_back({std::string(c.text), std::string(c.code)});
    Entry(g, "?LQE:INDAFECTSS", "Afectar Seguridad Social :", "", LQE.INDAFECTSS,
          ControlKind::DropList)
        .set_entries(std::move(social));
    Entry(g, "?LQE:FCH_RETAUTO_DATE", "Fecha Autoliquidación :", "@d6.", LQE.FCH_RETAUTO_DATE);
    Button(g, "?Button27", "C");
    Entry(g, "?LQE:FORMAPAGO", "Forma de Pago :", "@s20", LQE.FORMAPAGO);
    Button(g, "?CallLookup:5", "...");
    Entry(g, "?LQE:F_INGRESO", "Fecha de Ingreso :", "@d6.", LQE.F_INGRESO);
    Button(g, "?Button14", "C");
    Entry(g, "?LQE:FECHACTABLE", "&Fecha Contable :", "@d6.", LQE.FECHACTABLE, ControlKind::Spin)
        .set_range(0, rt::date(12, 31, 9999))
        .set_tip("Fecha de Grabación del Comprobante");
    Button(g, "?Button13", "C");
    Entry(g, "?LQE:ESTADO", "Estado:", "@s1", LQE.ESTADO);
    Entry(g, "?LQE:BANCO", "Banco :", "@s2", LQE.BANCO);
    Entry(g, "?LQE:SUCURSAL", "Sucursal :", "@s2", LQE.SUCURSAL);
    Entry(g, "?LQE:CTA_BCO", "Cuenta Banco :", "@s20", LQE.CTA_BCO);
    Entry(g, "?LQE:OBSERVACION", "Observación :", "", LQE.OBSERVACION, ControlKind::Text);

    w.add(ControlKind::Tab, "?Tab:2", "Est. Administrativa").set_parent("?CurrentTab");
    const char* a = "?Tab:2";
    Entry(a, "?LQE:OFICIO", "Oficio :", "@s12", LQE.OFICIO);
    Button(a, "?CallLookup:7", "...");
    Entry(a, "?LQE:CCOSTO", "Centro de Costo :", "@s20", LQE.CCOSTO);
    Button(a, "?CallLookup:3", "...");
    Entry(a, "?LQE:DPTO", "Departamento :", "@s20", LQE.DPTO);
    Button(a, "?CallLookup:4", "...");
    Entry(a, "?LQE:SECCION", "Seccion :", "@s20", LQE.SECCION);
    Button(a, "?Button17:2", "...");
    Entry(a, "?LQE:AREA", "Area :", "@s20", LQE.AREA);
    Button(a, "?CallLookup:6", "...");
    Entry(a, "?LQE:NIVEL", "Nivel :", "@s20", LQE.NIVEL);
    Button(a, "?Button17:5", "...");
    Entry(a, "?LQE:UBICACION", "Ubicación :", "@s20", LQE.UBICACION);
    Button(a, "?Button17:7", "...");
    Entry(a, "?LQE:PRODUCTO", "Producto :", "@s16", LQE.PRODUCTO);
    Button(a, "?Button17:9", "...");
    Entry(a, "?LQE:GRUPO", "Grupo :", "@s20", LQE.GRUPO);
    Button(a, "?Button17:10", "...");
    Entry(a, "?LQE:SUBGRUPO", "Subgrupo :", "@s20", LQE.SUBGRUPO);
    Button(a, "?Button17:3", "...");
    Entry(a, "?LQE:PROYECTO", "Proyecto :", "@s20", LQE.PROYECTO);
    Button(a, "?Button17:4", "...");
    Entry(a, "?LQE:DIVISION", "Division :", "@s20", LQE.DIVISION);
    Button(a, "?Button17:6", "...");
    Entry(a, "?LQE:SUBDIVISION", "Subdivision :", "@s20", LQE.SUBDIVISION);
    Button(a, "?Button17:8", "...");

    w.add(ControlKind::Button, "?OK", "Aceptar").set_default(true);
    w.add(ControlKind::Button, "?Cancel", "Cancelar");
  }

  void ApplySocialSecurityState() {
    Window()["?LQE:INDAFECTSS"].set_disabled(
        is(cfg_.lock_social, "S") || Request == fw::ViewRecord || Request == fw::DeleteRecord);
  }

  // ---- lookups

  // A typed code: fetched by its key; a miss opens the list, whose pick replaces it; a
  // cancelled list leaves the focus on the field and ends the event.
  fw::Level LookUp(db::TextField& field, db::TextField& code, db::TableAccess& table,
                   const db::Key& key, int list, const std::string& control) {
    if (!field.empty() || Window()[control].required()) {
      code = field.text();
      if (!table.get(key)) {
        if (Run(list, fw::SelectRecord) != fw::RequestCompleted) {
          Window().select(control);
          Window().display();
          return fw::Level::Notify;
        }
        field = code.text();
      }
    }
    Window().display();
    return fw::Level::Benign;
  }

  // "...": the list on the field's value; a pick replaces it. True when a row was picked.
  bool ListOn(db::TextField& field, db::TextField& code, int list) {
    Update();
    code = field.text();
    const bool picked = Run(list, fw::SelectRecord) == fw::RequestCompleted;
    if (picked) field = code.text();
    Window().display();
    return picked;
  }

  fw::Level LookUpButton(db::TextField& field, db::TextField& code, int list) {
    ListOn(field, code, list);
    return fw::Level::Benign;
  }

  // ---- the employee

  fw::Level EmployeeTyped() {
    if (fw::Level l =
            LookUp(LQE.EMPLEADO, EMP.EMPLEADO, EMP, EMP.EMPLLAVE, kEmployees, "?LQE:EMPLEADO");
        l != fw::Level::Benign)
      return l;
    return EmployeeChecks();
  }

  fw::Level EmployeeButton() {
    // Without a pick the checks run on the employee of the field's code (none when unknown).
    if (!ListOn(LQE.EMPLEADO, EMP.EMPLEADO, kEmployees)) fetch_or_clear(EMP, EMP.EMPLLAVE);
    return EmployeeChecks();
  }

  // The checks on the employee now in EMP; the first refusal ends them.
  fw::Level EmployeeChecks() {
    Window().display();
    const std::string employee = rt::clip(LQE.EMPLEADO.text());
    const std::string restriction =
        O_LISTARST("R", EMP.DOCTO_IDENT.text(), EMP.EMPLEADO.text(), "Restriccion", 0,
                   "Restriccion de Matricula N-N,S-S,M-Msj", "Alfanumerica", "N");
    if (rt::to_number(restriction) == 2) return Refuse();
    if (is_upper(cfg_.direct_contract, "S") &&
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
      Window().select("?LQE:EMPLEADO");
      Window().display();
      return fw::Level::Notify;
    }
    if (LQE.F_INGRESO.value() == 0) LQE.F_INGRESO = EMP.F_ANTIGUEDAD.value();
    BankDefaults();

    PeriodDefaults();
    if (Request == fw::InsertRecord) OrganisationalCopy();
    PaymentFormByBank();
    Window().display();
    return fw::Level::Benign;
  }

  // The user must enter another employee. The header goes back to the row as the form read
  // it (as primed for an insert), so that completing later never writes a cleared row.
  fw::Level Refuse() {
    LQE = start_;
    Window().select("?LQE:EMPLEADO");
    Window().display();
    return fw::Level::Notify;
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
    const bool any = is_upper(cfg_.other_settlement, "T");
    const bool since = is_upper(cfg_.other_settlement, "R");
    if (Request != fw::InsertRecord || !(any || since)) return false;
    std::string excepted;
    if (is_upper(cfg_.regime_change, "S"))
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
        !(is_upper(cfg_.same_date, "S") || is_upper(cfg_.same_date, "R")))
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
    if (is_upper(cfg_.other_settlement, "R"))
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
      if (settlement_periods && !is_upper(CPR.TIPOPERIODO.text(), "D")) continue;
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
    for (const char* name : kStructureColumns) LQE.field(name)->copy_from(*EMP.field(name));
    O_BUSCARAMASUC();
    LQE.SUCURSALAMA = ESE.SUCURSAL.text();
  }

  // With Klld:CtrolBanco, the payment form follows the employee's bank.
  void PaymentFormByBank() {
    if (!is(cfg_.bank_control, "S") || Request == fw::DeleteRecord) return;
    FPF.clear();
    FPF.FORMAPAGO = EMP.FORMAPAGO.text();
    fetch_or_clear(FPF, FPF.FPFLLAVE);
    std::string form;
    if (is_upper(FPF.IND_BANCO.text(), "N"))
      form = LEERVSV("Klld:PagoBancoCheque", 0, "Forma pago por banco", "Alfanumerica", "02");
    else if (is_upper(FPF.IND_BANCO.text(), "S"))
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

  fw::Level MotiveTyped() {
    if (fw::Level l =
            LookUp(LQE.MOT_RETIRO, MTR.MOT_RETIRO, MTR, MTR.MTRLLAVE, kMotives, "?LQE:MOT_RETIRO");
        l != fw::Level::Benign)
      return l;
    return MotiveAccepted();
  }

  fw::Level MotiveButton() {
    ListOn(LQE.MOT_RETIRO, MTR.MOT_RETIRO, kMotives);
    return MotiveAccepted();
  }

  fw::Level MotiveAccepted() {
    // The description is the motive's: the buffer may still hold another one.
    if (!rt::equal_clipped(MTR.MOT_RETIRO.text(), LQE.MOT_RETIRO.text())) {
      MTR.clear();
      MTR.MOT_RETIRO = LQE.MOT_RETIRO.text();
      fetch_or_clear(MTR, MTR.MTRLLAVE);
    }
    if (LQE.OBSERVACION.empty()) LQE.OBSERVACION = rt::clip(MTR.DESCRIPCION.text());

    GLO.QTX.free();
    if (Request == fw::InsertRecord && !rt::clip(cfg_.retirement_motives).empty()) {
      EMP.clear();
      EMP.EMPLEADO = LQE.EMPLEADO.text();
      fetch_or_clear(EMP, EMP.EMPLLAVE);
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

    if (is_upper(cfg_.regime_change, "S")) {
      if (VSY.CPTO_PARM.empty()) {
        ui::message("No definio el Concepto Parametrizable para el Cambio de Regimen",
                    "Proceso No se Podra Realizar", ui::Icon::Hand);
      } else {
        const std::string value =
            rt::cut(VARCPTGEN(VSY.CPTO_PARM.text(), "No", "No", "Lqe:AfectarSS"), 5);
        if (const std::string code = social_security_code(value); !code.empty())
          LQE.INDAFECTSS = code;
        ApplySocialSecurityState();
      }
    }
    Window().display();
    return fw::Level::Benign;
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
    Window().display();
    return fw::Level::Benign;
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
    Window().display();
    return fw::Level::Benign;
  }

  fw::Level Calendar(db::DateField& field) {
    Update();
    field = O_CALENDAR(field);
    Window().display();
    return fw::Level::Benign;
  }

  fw::Level SelfAssessmentDate() {
    if (LQE.FCH_RETAUTO_DATE.value() < LQE.F_RETIRO.value()) {
      ui::message("Fecha de Autoliquidacion no puede ser menor a la fecha de retiro", "Atención",
                  ui::Icon::Exclamation);
      LQE.FCH_RETAUTO_DATE = LQE.F_RETIRO.value();
      Window().select("?LQE:FCH_RETAUTO_DATE");
      Window().display();
      return fw::Level::Notify;
    }
    Window().display();
    return fw::Level::Benign;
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
        Window().select(control);
        Window().display();
        return fw::Level::Notify;
      }
    }
    field = BufferPeriod();
    if (last_payment) LastPaymentDefault();
    Window().display();
    return fw::Level::Benign;
  }

  fw::Level LastPaymentPeriodButton() {
    Update();
    PrimePeriod(LQE.PER_PRO_ULP);
    Run(kPeriods, fw::SelectRecord);
    LQE.PER_PRO_ULP = BufferPeriod();
    LastPaymentDefault();
    Window().display();
    return fw::Level::Benign;
  }

  fw::Level AccumulationPeriodButton() {
    Update();
    PrimePeriod(LQE.PER_PRO_ACUM);
    Run(PeriodList(), fw::SelectRecord);
    LQE.PER_PRO_ACUM = BufferPeriod();
    const rt::Date t = rt::today();
    if (CPR.ANO.text() + CPR.MES.text() < fmt::format("{:04}{:02}", rt::year(t), rt::month(t)))
      ui::message("Periodo de Acumulacion menor al mes actual ", "Revise", ui::Icon::Exclamation);
    Window().display();
    return fw::Level::Benign;
  }

  // ---- structure values

  fw::Level StructureValue(db::Field& field, const char* index) {
    Update();
    GLO.INDICE = index;
    DTR.clear();
    DTR.INDICE = index;
    fetch_or_clear(DTR, DTR.DTRLLAVE);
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
    Window().display();
    return fw::Level::Benign;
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
    Window().display();
    return fw::Level::Benign;
  }

  fw::Level RefuseState() {
    ui::message("Estado no valido: debe ser Blanco, 1, 2 o X", "Revise", ui::Icon::Exclamation);
    LQE.ESTADO = start_.ESTADO.text();
    Window().select("?LQE:ESTADO");
    Window().display();
    return fw::Level::Notify;
  }

  // ---- completion

  // Says why a code cannot be saved and puts the focus on its field.
  fw::Level Missing(const std::string& text, const char* control) {
    ui::message(text, "Revise", ui::Icon::Exclamation);
    Window().select(control);
    Window().display();
    return fw::Level::Notify;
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
  bool passing_ = false;
};

}  // namespace
}  // namespace register_

void Wnld_frmLqe() {
  register_::FrmLqe().Run();
}
