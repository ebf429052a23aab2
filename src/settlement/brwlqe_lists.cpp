// The main browse's settings, list filters, button states, refusals, the other-settlement
// check and the employee photo.
#include <array>
#include <string>

#include "frame/frame.h"
#include "platform/framework/locator.h"
#include "platform/os/image.h"
#include "platform/proc/registry.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "settlement/brwlqe.h"
#include "shared/codes.h"
#include "shared/flags.h"
#include "shared/module_globals.h"
#include "shared/value_pictures.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace register_ {
namespace {

// Ties a window control to the message shown when an authorised settlement forbids its use.
struct Refusal {
  const char* control;
  const char* text;
};
constexpr std::array<Refusal, 8> kRefusals = {{
    {"?BUTTON7", "No es posible liquidar porque ya esta Autorizada"},
    {"?BUTTON8", "No es posible Autorizar liquidación porque ya esta Autorizada"},
    {"?BUTTON14", "No es posible borrar la liquidación porque ya esta Autorizada"},
    {"?CHANGE", "No es posible Cambiar la liquidación porque ya esta autorizada"},
    {"?DELETE", "No es posible borrar la liquidación porque ya esta Autorizada"},
    {"?DELETE:2", "No es posible borrar Item de la liquidación porque ya esta Autorizada"},
    {"?INSERT:2", "No es posible Insertar Item de la liquidación porque ya esta Autorizada"},
    {"?CHANGE:2", "No es posible modificar Item de la liquidación porque ya esta Autorizada"},
}};
// The distribution changes lines as the line form does, so it is refused as well.
constexpr Refusal kDistribution = {"?BUTTON15",
                                   "No es posible distribuir novedades porque ya esta Autorizada"};

// The lowest byte of a colour is red and the next one green, so 255 is pure red and 0x0000FFFF is
// red plus green, which gives yellow.
constexpr ui::Colour kRed = 255;
// The concept cell of a line whose concept is not in the concept table.
constexpr ui::Colour kYellow = 0x0000FFFF;

}  // namespace

// The tie to the header is tested first, so the rights lookup runs only for lines that would
// otherwise be listed.
fw::RecordCheck SignedLines::ValidateRecord() {
  const fw::RecordCheck tied = TiedLines::ValidateRecord();
  if (tied != fw::RecordCheck::Ok || !concept_rights) return tied;
  // header_filter() uses the same SELFSV request with ARCHIVO set; clearing it keeps that value
  // out of this concept check.
  ZEF.SELFSV.clear();
  ZEF.SELFSV.CONCEPTO = LQD.CONCEPTO.text();
  return O_VERSELFSV(0, 0) ? fw::RecordCheck::Ok : fw::RecordCheck::Filtered;
}

// Computes the members shown as columns for the current LQD row. The concept has to be read first,
// because its TIPO decides the sign, and the members must be set before the base call that fills
// the row from them. ResetFromView() also relies on this method for the values it adds up.
void SignedLines::SetQueueRecord() {
  CPT.clear();
  CPT.CONCEPTO = LQD.CONCEPTO.text();
  concept_missing = !CPT.get(CPT.CPTLLAVE);
  if (concept_missing) {
    // After this CPT.TIPO is blank, which is not the earning type, so with missing_concept_deducts
    // the line gets a negative sign in the code below.
    CPT.clear();
    CPT.DESCRIPCION = "No encontrado";
  }
  descripcion = CPT.DESCRIPCION.text();
  // Without its concept a line's sign is unknown: it shows as stored, marked, out of the total
  // (or, where asked, as a deduction).
  valor = concept_missing && !missing_concept_deducts ? shared::net_value(LQD)
                                                      : shared::signed_value(LQD, CPT.TIPO.text());
  if (with_original) {
    const bool as_stored = concept_missing && !missing_concept_deducts;
    // A deduction with VALOR 500 and VALOR_RELIQ 300 gives valor -500, valor_reliq -300 and
    // valor_neto -200. With 8 hours against 5, horas_neto is 3 whatever the sign. This replaces
    // the valor worked out above.
    const double sign =
        as_stored || rt::equal_clipped(CPT.TIPO.text(), shared::kConceptEarning) ? 1 : -1;
    valor = sign * LQD.VALOR;
    valor_reliq = sign * LQD.VALOR_RELIQ;
    valor_neto = valor - valor_reliq;
    horas_neto = LQD.HORAS - LQD.HORAS_RELIQ;
  }
  BrowseClass::SetQueueRecord();
  ui::CellColours& c = Colours(1);
  // The colours are reset first so that a mark does not carry over from an earlier record. A line
  // in kind is tested before a missing concept, so red wins when both apply.
  c = {};
  if (shared::is_in_kind(LQD))
    c.bg = c.selected_bg = kRed;
  else if (concept_missing)
    c.bg = c.selected_bg = kYellow;
}

// Recomputes the totals over the lines of the current header. An earning of 1000, a deduction of
// 200 and a line in kind of 50 give 800.
void SignedLines::ResetFromView() {
  double sum = 0, reliq = 0, neto = 0;
  // The sums are kept in locals and stored only when Walk() succeeds, so an interrupted walk
  // leaves the previous totals on show and not a partial sum.
  if (Walk([&] {
        SetQueueRecord();
        if (shared::is_in_kind(LQD) || (concept_missing && !missing_concept_deducts)) return;
        sum += valor;
        reliq += valor_reliq;
        neto += valor_neto;
      })) {
    total = sum;
    total_reliq = reliq;
    total_neto = neto;
  }
  BrowseClass::ResetFromView();
}

// This overwrites the shared EMP buffer, so unsaved employee changes held there are lost.
void fetch_employee_of(const LQERecord& lqe) {
  EMP.clear();
  EMP.EMPLEADO = lqe.EMPLEADO.text();
  EMP.get_or_clear(EMP.EMPLLAVE);
}

// Loads the EMP and MTR rows of the header being listed. Both lookups clear their buffer when
// nothing is found, so a row cannot show the names or motive of the one before it.
void HeaderList::SetQueueRecord() {
  fetch_employee_of(LQE);
  MTR.clear();
  MTR.MOT_RETIRO = LQE.MOT_RETIRO.text();
  MTR.get_or_clear(MTR.MTRLLAVE);
  nombres = names_first
                ? rt::cut(rt::clip(EMP.NOMBRE.text()) + " " + rt::clip(EMP.APELLIDO.text()), 36)
                : rt::cut(rt::clip(EMP.APELLIDO.text()) + " " + rt::clip(EMP.NOMBRE.text()), 35);
  BrowseClass::SetQueueRecord();
}

// The condition is rebuilt from the LQE buffer on each call, so the lines follow the header under
// the cursor, provided that header is loaded in LQE.
void TiedLines::ApplyFilter() {
  SetFilter(shared::header_lines_condition(LQE, date_picture));
  // The statement cannot be sent: the list stays empty, and says why once.
  if (LQE.F_RETIRO.value() > 0 && !told_no_lines_)
    if (auto problem = kllq::date_picture_problem(date_picture)) {
      // The flag is set before the message opens and is not reset here, so moving through the
      // headers does not repeat the box.
      told_no_lines_ = true;
      ui::message(*problem + ": no se pueden mostrar las líneas de las liquidaciones", "Revise",
                  ui::Icon::Exclamation);
    }
  BrowseClass::ApplyFilter();
}

// Checks each fetched line against the header once more, so one that passes the SQL condition but
// does not belong is still left out.
fw::RecordCheck TiedLines::ValidateRecord() {
  return shared::belongs_to(LQD, LQE) ? fw::RecordCheck::Ok : fw::RecordCheck::Filtered;
}

void order_header_list(HeaderList& headers, fw::LocatorClass& by_employee) {
  headers.AddSortOrder(LQE.LQELLAVE1);
  headers.AddLocator(by_employee);
}

void order_lines_list(TiedLines& lines, fw::LocatorClass& by_date, HeaderList& headers) {
  lines.AddSortOrder(LQD.LQDLLAVE);
  lines.AddLocator(by_date);
  // The range covers only the employee; ApplyFilter() and ValidateRecord() narrow the lines to the
  // single settlement.
  lines.AddRange(LQD.EMPLEADO, headers, LQE.EMPLEADO);
}

void add_line_columns(SignedLines& l, const char* days_heading, const char* value_picture) {
  auto col = [](const char* heading, int width, const char* picture) {
    return ui::Column{.heading = heading, .width = width, .picture = picture};
  };
  // Concepto has to stay the first column, because SetQueueRecord() colours cell 1.
  l.AddField(LQD.CONCEPTO,
             {.heading = "Concepto", .width = 21, .picture = "@s4", .cell_colours = true});
  l.AddField(l.descripcion, col("Descripcion", 81, "@s60"));
  l.AddField(LQD.DIAS_PORC, col(days_heading, 32, shared::kRatePicture));
  l.AddField(LQD.HORAS, col("Horas", 27, "@n6.2"));
  l.AddField(LQD.SAL_PRO, col("Salario Promedio", 53, shared::kAmountPicture));
  // This column shows the signed value computed for the row, whereas the later "Valor" column
  // shows LQD.VALOR as stored.
  l.AddField(l.valor, {.heading = "Valor",
                       .width = 51,
                       .picture = value_picture ? value_picture : shared::kAmountPicture,
                       .align = ui::Align::Decimal});
  l.AddField(LQD.MANUAL_, col("Liquidacion Manual", 10, "@s1"));
  l.AddField(LQD.N_PRESTAMO, col("Nro Prestamo", 48, "@s12"));
  l.AddField(LQD.F_RETIRO, col("Fecha de Retiro", 40, "@d6."));
  l.AddField(LQD.EMPLEADO, col("Empleado", 80, "@s20"));
  l.AddField(LQD.VALOR, col("Valor", 48, shared::kAmountPicture));
  l.AddField(LQD.ESTADO, col("Estado", 4, "@s1"));
}

void list_buttons(fw::BrowseClass& list, const char* insert, const char* change, const char* remove,
                  int procedure) {
  list.InsertControl = insert;
  list.ChangeControl = change;
  list.DeleteControl = remove;
  list.AskProcedure = procedure;
}

void hide_by_rights(ui::Window& w, const zef55::Rights& rights) {
  // With a sum of 0 the buttons keep whatever visibility they already had.
  if (!rights.sum()) return;
  for (const char* c : {"?INSERT", "?INSERT:2"}) w[c].set_hidden(!rights.A_ADI);
  for (const char* c : {"?CHANGE", "?CHANGE:2"}) w[c].set_hidden(!rights.A_MOD);
  for (const char* c : {"?DELETE", "?DELETE:2"}) w[c].set_hidden(!rights.A_BOR);
}

// Call this after hide_by_rights(), because it reads the visibility of the buttons. The headers
// and lines lose an action together: hiding "?DELETE:2" alone also removes deletion from the
// header list.
void list_actions(const ui::Window& w, const zef55::Rights& rights, fw::BrowseClass& headers,
                  fw::BrowseClass& lines) {
  bool popup = true;
  const struct {
    const char* header;
    const char* line;
    bool right;
    // The pointer to member lets a single loop clear the same action in both lists.
    std::string fw::BrowseClass::*action;
  } actions[] = {{"?INSERT", "?INSERT:2", rights.A_ADI != 0, &fw::BrowseClass::InsertControl},
                 {"?CHANGE", "?CHANGE:2", rights.A_MOD != 0, &fw::BrowseClass::ChangeControl},
                 {"?DELETE", "?DELETE:2", rights.A_BOR != 0, &fw::BrowseClass::DeleteControl}};
  for (const auto& a : actions) {
    const bool hidden = w[a.header].hidden() || w[a.line].hidden();
    const bool lost = (rights.sum() && !a.right) || hidden;
    if (lost) {
      headers.*a.action = "";
      lines.*a.action = "";
    }
    if (hidden || !a.right) popup = false;
  }
  headers.PopupMenu = lines.PopupMenu = popup;
}

bool ParameterCheck::exists(db::TableAccess& table, const char* statement,
                            const char* missing) const {
  if (!table.sql(statement)) {
    ui::stop(table.error() + " " + table.driver_error(), statement);
    return false;
  }
  if (table.next()) return true;
  ui::message(missing, caption, icon, ui::Ok);
  return false;
}

bool parameter_rows_exist() {
  // Every check runs (and says what is missing) before the answer.
  const ParameterCheck check{"Error Fatal", ui::Icon::Hand};
  const bool vsy = check.exists(VSY, "SELECT * FROM VSY", kNoGeneralParameters);
  const bool vld = check.exists(VLD, "SELECT * FROM VLD", kNoSettlementParameters);
  const bool pce = check.exists(PCE, "SELECT * FROM PCE", kNoSeveranceParameters);
  return vsy && vld && pce;
}

// VARFOTO is read first, since without a photo variable the user's right is not looked up and
// VERFOTO stays "N". The right has a variable per user: for a user ANA its name is "Emp:FotoANA".
void read_photo_settings() {
  GLO.VARFOTO = LEERVSV("Emp:Foto", 0, "Foto del Empleado", "Alfanumerica", "");
  GLO.VERFOTO = "N";
  if (!GLO.VARFOTO.empty())
    GLO.VERFOTO = LEERVSV("Emp:Foto" + GLO.USUARIO.text(), 0,
                          "Verifica si el Usuario puede ver la foto", "Alfanumerica", "S");
}

// Reads the variables once into a struct, so that button_states() and other_settlement() can work
// from plain values.
BrowseSettings read_browse_settings() {
  BrowseSettings s;
  s.aplica_ret = LEERVSV("Lqe:AplicaRet", 0, "Aplica Retiros al Autorizar", "Alfanumerica", "S");
  s.valida_otra = shared::flag_is(
      LEERVSV("Lqe:ValidaOtraLQ", 0, "Validar Otra Liquidacion Realizada ", "Alfanumerica", "N"),
      "S");
  s.ctrol_liq = shared::flag_is(
      LEERVSV("Lqe:CtrolLiq", 0, "Control de la Liquidaciones Definitivas", "Alfanumerica", "N"),
      "S");
  s.mnj_seg = shared::flag_is(
      LEERVSV("Lqe:MnjSeg", 0, "Maneja seguridad en los botones de las def.", "Alfanumerica", "N"),
      "S");
  s.seg_lqe = rt::clip(LEERVSV("Lqe:SegLqe" + GLO.USUARIO.text(), 0,
                               "Seguridad de los botones de las def.", "Alfanumerica", "S")) == "S";
  // The motive list is read only when this flag is on. Otherwise it stays empty, which
  // other_settlement() takes as no exceptions. The lookup uses the VSY buffer, so
  // parameter_rows_exist() or another read must have filled it before.
  if (shared::flag_is(LEERVSV("Klld:ManjCambioReg", 0,
                              "Manejo de Liquidaciones por Cambio de Regimen", "Alfanumerica", "N"),
                      "S"))
    s.excepted_motives =
        rt::cut(VARCPTGEN(VSY.CPTO_PARM.text(), "No", "No", "Lqe:Motivo_retiro"), 50);
  return s;
}

// Builds the condition in up to three parts joined by AND: the company condition, the fixed state
// and re-settlement test, and the self-service condition.
std::string header_filter(bool by_company) {
  ZEF.SELFSV.clear();
  ZEF.SELFSV.ARCHIVO = "LQE";
  // The call is made for its effect on GLO.FILTRO_SELF, which is appended below; its return value
  // is not used.
  O_VERSELFSV(0, 9);
  std::string filter = "ESTADO NOT IN (" + FNSQLFMT("2") + "," + FNSQLFMT("D") + ") AND " +
                       "INDRELIQ = " + FNSQLFMT(" ");
  if (by_company) filter = company_condition("EMPLEADO") + " AND " + rt::clip(filter);
  if (!GLO.FILTRO_SELF.empty()) filter = rt::clip(filter) + " AND " + GLO.FILTRO_SELF.text();
  return rt::clip(filter);
}

// Starts with all buttons enabled and switches some off by state. A payroll-state header loses
// autoriza, and also liquida under ctrol_liq; a deferred one loses both, and borrar too when
// mnj_seg and seg_lqe are both set.
ButtonStates button_states(const LQERecord& current, const BrowseSettings& s) {
  ButtonStates b;
  const std::string state = rt::upper(current.ESTADO.text());
  if (state == shared::kStatePayroll) {
    b.autoriza = false;
    if (s.ctrol_liq) b.liquida = false;
  } else if (state == shared::kStateDeferred) {
    b.autoriza = b.liquida = false;
    if (s.mnj_seg && s.seg_lqe) b.borrar = false;
  }
  // This comes last so that an empty list, whose header has no employee, disables everything
  // whatever the state says.
  if (current.EMPLEADO.empty()) b = {false, false, false};
  return b;
}

// Looks only at the control's name, not at the settlement's state, so the caller must first
// establish that the settlement is authorised.
std::optional<std::string> refusal_for(std::string_view control) {
  for (const Refusal& r : kRefusals)
    if (rt::same_name(control, r.control)) return std::string(r.text);
  if (rt::same_name(control, kDistribution.control)) return std::string(kDistribution.text);
  return std::nullopt;
}

// The date and motive tests are made row by row and are not part of the statement, so the returned
// text also selects the header's own row. nullopt stands both for nothing found and for a refused
// statement, the latter after the stop box.
std::optional<std::string> other_settlement(const LQERecord& header,
                                            std::string_view excepted_motives) {
  const rt::Date retired = header.F_RETIRO;
  const std::string text =
      " SELECT * FROM LQE  WHERE  LQE.EMPLEADO = " + FNSQLFMT(header.EMPLEADO.text()) + " AND " +
      " LQE.ESTADO NOT IN (" + FNSQLFMT("2") + "," + FNSQLFMT("D") + ")";
  // A local table keeps the header in the shared LQE buffer intact while the other rows are read.
  db::Table<LQERecord> other;
  if (!other.sql(text)) {
    ui::stop(other.error() + " " + other.driver_error(), text);
    return std::nullopt;
  }
  while (other.next()) {
    if (other.F_RETIRO.value() == retired) continue;
    if (!rt::clip(excepted_motives).empty() &&
        shared::motive_in_list(excepted_motives, other.MOT_RETIRO.text()))
      continue;
    return text;
  }
  return std::nullopt;
}

// Without a settings manager the folder comes back empty.
std::string photo_folder() {
  const fw::INIClass* settings = frame::settings_manager();
  return settings ? rt::clip(settings->Fetch("Fotos", "Carpeta")) : std::string();
}

// The right must be exactly "S", so read_photo_settings() has to run before any photo is
// requested.
std::string photo_file(std::string_view employee) {
  if (GLO.VERFOTO != "S") return {};
  return employee_photo(employee, GLO.VARFOTO.text());
}

// t.total is dereferenced without a test and must point to a value, while to_pay may be null. The
// special colour goes to the first total only.
void add_settlement_totals(ui::Window& w, const SettlementTotals& t) {
  using ui::ControlKind;
  w.add(ControlKind::String, "?STRING1", "Total Liquidación .......").set_parent(t.parent);
  auto& total = w.add(ControlKind::String, "?LOC:VALOR_LIQ")
                    .set_parent(t.parent)
                    .set_picture(t.total_picture);
  if (t.total_colour) total.set_font_colour(t.total_colour);
  total.use(*t.total);
  w.add(ControlKind::String, "?STRING3", "Liquidaciones Parciales de Cesantias .......")
      .set_parent(t.parent);
  w.add(ControlKind::String, "?LQE:VLR_CES_PAR")
      .set_parent(t.parent)
      .set_picture(t.partial_picture)
      .use(ui::bind(LQE.VLR_CES_PAR));
  w.add(ControlKind::String, "?STRING5", "Total a Pagar......").set_parent(t.parent);
  w.add(ControlKind::String, "?LOC:VALOR_LIQ:2")
      .set_parent(t.parent)
      .set_picture(t.total_picture)
      .use(t.to_pay ? *t.to_pay : *t.total);
}

// If the employee row is missing, EMP is blank, photo_file() returns an empty name and the image
// does not keep the previous employee's photo.
void show_photo(ui::Window& w) {
  fetch_employee_of(LQE);
  w["?IMAGE1"].set_file(photo_file(EMP.EMPLEADO.text()));
  w.display();
}

// Finds the file name in the EMV row keyed by employee and variable, with the variable cut to 20
// characters. A missing row leaves VALOR blank, and any image status other than Ok gives an empty
// path.
std::string employee_photo(std::string_view employee, std::string_view variable) {
  if (rt::clip(employee).empty() || rt::clip(variable).empty()) return {};
  EMV.clear();
  EMV.EMPLEADO = std::string(employee);
  EMV.VARIABLE = rt::cut(variable, 20);
  EMV.get_or_clear(EMV.EMVLLAVE);
  const os::ImageFile image = os::find_image(photo_folder(), EMV.VALOR.text());
  return image.status == os::ImageStatus::Ok ? image.path : std::string();
}

bool call_action(std::string_view procedure, const std::string& arg) {
  if (proc::call(procedure, arg)) return true;
  ui::message(
      "El procedimiento " + std::string(procedure) + " no está disponible en esta instalación",
      "Atencion", ui::Icon::Exclamation);
  return false;
}

}  // namespace register_
