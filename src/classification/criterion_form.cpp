/*
 * Checks and fills the two bounds of a criterion held in a queue's buffer. The constructor binds
 * the controls to that buffer and numbers the select procedures, Prepare opens the window and
 * settles where structure values are kept, and TakeAccepted sends each control to its handler. The
 * handlers find the Lookup by label. Holds and Picked share the global table buffers: the select
 * list must leave its record there for Picked to read.
 */
#include "classification/criterion_form.h"

#include <algorithm>

#include "platform/framework/request.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "settlement/criteria_sql.h"
#include "shared/module_globals.h"
#include "suite/global_binding.h"
#include "suite/siblings/calendar.h"
#include "suite/siblings/criteria.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/text_fit.h"
#include "suite/tables.h"

namespace classification {
namespace {

using ui::ControlKind;

constexpr ui::Colour kGreen = 0x008000;

// Puts labels in one form, so that "Depto" and "DEPTO " count as the same criterion.
std::string key(std::string_view s) {
  return rt::upper(rt::clip(s));
}

bool is_structure(std::string_view label) {
  const std::string k = key(label);
  for (const char* s : structure_labels())
    if (key(s) == k) return true;
  return false;
}

}  // namespace

const std::vector<const char*>& structure_labels() {
  // Built once, on the first call, and kept for the whole run, so the returned reference stays
  // valid.
  static const std::vector<const char*> labels = {
      "Area",          "Depto",    "CCosto",      "Ubicacion", "Grupo",    "Subgrupo", "Nivel",
      "ClaseEmpleado", "Division", "SubDivision", "Proyecto",  "Sucursal", "Seccion"};
  return labels;
}

// Returned by value so that each form can append its own entries. An appended label that is
// already here would never be reached, because lookup_of stops at the first match.
std::vector<Lookup> common_lookups() {
  using Kind = Lookup::Kind;
  // Payroll needs no table since Holds goes to NOM directly. Structure leaves its lists blank
  // because list_number chooses them from the row's IND_CIA.
  return {
      {{"Oficio"}, Kind::Code, KLLD_LOOKUP_TABLE(OFI), "OFICIO", "COMUN:BRWOFI"},
      {{"Empleado"}, Kind::Code, KLLD_LOOKUP_TABLE(EMP), "EMPLEADO", "CO2:SLCEMP"},
      {{"Relacion Laboral"}, Kind::Code, KLLD_LOOKUP_TABLE(REL), "REL_LABORAL", "COMUN:BRWREL"},
      {{"Sucursal AMA"}, Kind::Code, KLLD_LOOKUP_TABLE(SUC), "SUCURSAL", "KLCOMUN:SLCSUC"},
      {{"Forma Pago"}, Kind::Code, KLLD_LOOKUP_TABLE(FPF), "FORMAPAGO", "QRLC2:BRWFPF_D"},
      {{"Caja"}, Kind::Code, KLLD_LOOKUP_TABLE(CCF), "CDG_CCF", "COMUN:BRWCCF"},
      {{"Nomina"}, Kind::Payroll, nullptr, "", "NOM:SLCNOM"},
      {structure_labels(), Kind::Structure},
  };
}

// The queue is held by reference: it must outlive the form and have the row to edit already in its
// buffer.
CriterionForm::CriterionForm(std::string procedure, std::string window_id,
                             std::vector<Lookup> lookups, bool dates,
                             q::Queue<suite::QclEntry>& criteria)
    : WindowFrame(std::move(procedure), std::move(window_id), "Asignar Clasificacion"),
      criteria_(criteria),
      lookups_(std::move(lookups)) {
  suite::QclEntry& row = Row();
  ui::Window& w = Window();
  w.add(ControlKind::Prompt, "?QCL:CLASIFICA:PROMPT", "Clasificacion :");
  w.add(ControlKind::String, "?QCL:CLASIFICA")
      .set_picture("@s20")
      .set_font_colour(kGreen)
      .use(row.CLASIFICA);
  w.add(ControlKind::Prompt, "?GLO:QCL:CNS:PROMPT", "Prioridad");
  // Priority 0 leaves the criterion unused: the selection and the group break take only rows with
  // CNS above 0.
  w.add(ControlKind::Spin, "?QCL:CNS")
      .set_picture("@n3")
      .set_range(0, 999)
      .set_tip("Prioridad")
      .use(row.CNS);
  w.add(ControlKind::String, "?QCL:CAMPO").set_picture("@s40").use(row.CAMPO);
  w.add(ControlKind::Prompt, "?QCL:DESDE:PROMPT", "Desde");
  w.add(ControlKind::Entry, "?QCL:DESDE").set_picture("@s20").set_tip("Desde").use(row.DESDE);
  w.add(ControlKind::Button, "?Button3", "...");
  w.add(ControlKind::Prompt, "?QCL:HASTA:PROMPT", "Hasta");
  w.add(ControlKind::Entry, "?QCL:HASTA").set_picture("@s20").set_tip("Hasta").use(row.HASTA);
  w.add(ControlKind::Button, "?Button4", "...");
  // These show the dates that Button stores in GLO when the calendar returns one.
  if (dates) {
    w.add(ControlKind::String, "?GLO:F_DESDE").set_picture("@d6.").use(suite::bind(GLO.F_DESDE));
    w.add(ControlKind::String, "?GLO:F_HASTA").set_picture("@d6.").use(suite::bind(GLO.F_HASTA));
  }
  w.add(ControlKind::Button, "?Button2", "Aceptar").set_icon("Aceptar.ICO").set_default(true);
  w.add(ControlKind::Button, "?Cancel", "Cancelar").set_icon("cancelar.ico");
  SecuredControls = {"?QCL:DESDE", "?Button3", "?QCL:HASTA", "?Button4", "?Button2", "?Cancel"};

  // One update procedure per select list the lookups name.
  for (const Lookup& l : lookups_)
    for (const char* name : {l.list, l.button_list})
      if (*name && std::find(lists_.begin(), lists_.end(), name) == lists_.end())
        lists_.push_back(name);
  // No Lookup names these two, yet list_number returns them for structure criteria, so they must
  // be registered here.
  lists_.push_back("QRLC0:BRWDTX");
  lists_.push_back("QRLC0:BRWDTS");
  // Numbers start at 1, which leaves 0 free for list_number to mean "not registered".
  for (size_t i = 0; i < lists_.size(); ++i)
    SetProcedure(static_cast<int>(i + 1), std::string(lists_[i]));
}

fw::Level CriterionForm::Prepare() {
  CancelControl = "?Cancel";
  if (fw::Level l = Open(); l != fw::Level::Benign) return l;
  // A structure criterion offers its lists only when its index is defined; the definition
  // says whether its values are kept per company.
  if (is_structure(Row().CLASIFICA)) {
    // DTR.IND_CIA belongs to this criterion only after the VERDTR call, so the flag is read right
    // behind it.
    const bool defined = !VERDTR(rt::clip(Row().CLASIFICA)).empty();
    // Holds, Picked and list_number all choose between DTX and DTS by this flag. For an undefined
    // index the row keeps the flag it came with.
    if (defined) Row().IND_CIA = DTR.IND_CIA.value() != 0 ? 1 : 0;
    Window()["?Button3"].set_hidden(!defined);
    Window()["?Button4"].set_hidden(!defined);
  }
  Window().display();
  return fw::Level::Benign;
}

fw::Level CriterionForm::TakeAccepted() {
  if (Is("?QCL:DESDE")) return Typed(kLow);
  if (Is("?QCL:HASTA")) return Typed(kHigh);
  if (Is("?Button3")) return Button(kLow);
  if (Is("?Button4")) return Button(kHigh);
  if (Is("?Button2")) return Accept();
  return WindowFrame::TakeAccepted();
}

// Gives a reference into the row, so that the handlers can write the bound as well as read it.
std::string& CriterionForm::bound_text(Bound b) {
  return b == kLow ? Row().DESDE : Row().HASTA;
}

// Null for a label without an entry; the callers then accept the bounds as typed, with no table
// check.
const Lookup* CriterionForm::lookup_of() const {
  const std::string label = key(Row().CLASIFICA);
  for (const Lookup& l : lookups_)
    for (const char* name : l.labels)
      if (key(name) == label) return &l;
  return nullptr;
}

// True when the value exists. The search values stay in the global buffers either way, and Button
// relies on that for structure criteria.
bool CriterionForm::Holds(const Lookup& l, const std::string& value) {
  switch (l.kind) {
    case Lookup::Kind::Code: {
      // Clearing first keeps values of an earlier record out of the key. The column must name a
      // field of the table, as the pointer is used unchecked.
      db::TableAccess& t = *l.table();
      t.buffer().clear();
      t.buffer().field(l.column)->set_text(value);
      return t.get(*t.buffer().keys().front());
    }
    case Lookup::Kind::Payroll:
      NOM.clear();
      // "0102" is looked up as type "01" and class "02".
      NOM.TIPO_NOM = rt::sub(value, 1, 2);
      NOM.CLASE_NOM = rt::sub(value, 3, 2);
      return NOM.get(NOM.NOMLLAVE);
    case Lookup::Kind::Period: {
      // "20240315" splits into year 2024, month 03 and period 15. CPR is not cleared here, because
      // the payroll already in its buffer narrows the search below.
      CPR.ANO = rt::sub(value, 1, 4);
      CPR.MES = rt::sub(value, 5, 2);
      CPR.PERIODO = rt::sub(value, 7, 2);
      if (!CPR.TIPO_NOM.empty() || !CPR.CLASE_NOM.empty()) return CPR.get(CPR.CPRLLAVE);
      // No payroll in the buffer: the period of any payroll.
      const std::string statement =
          "SELECT * FROM CPR WHERE CPR.ANO = " + FNSQLFMT(CPR.ANO.text()) +
          " AND CPR.MES = " + FNSQLFMT(CPR.MES.text()) +
          " AND CPR.PERIODO = " + FNSQLFMT(CPR.PERIODO.text());
      return CPR.sql(statement) && CPR.next();
    }
    case Lookup::Kind::Structure:
      GLO.INDICE = rt::clip(Row().CLASIFICA);
      if (Row().IND_CIA != 0) {
        DTX.clear();
        DTX.INDICE = rt::clip(Row().CLASIFICA);
        DTX.CODIGO = value;
        DTX.COMPANIA = GLO.CIAUSR.text();
        return DTX.get(DTX.DTXLLAVE);
      }
      DTS.clear();
      DTS.INDICE = rt::clip(Row().CLASIFICA);
      DTS.CODIGO = value;
      return DTS.get(DTS.DTSLLAVE);
    case Lookup::Kind::Date:
      break;
  }
  return true;
}

// Call it only after a completed select list. It rebuilds the text in the layout Holds takes
// apart: type "01" and class "02" give "0102".
std::string CriterionForm::Picked(const Lookup& l) const {
  switch (l.kind) {
    case Lookup::Kind::Code:
      return l.table()->buffer().field(l.column)->text();
    case Lookup::Kind::Payroll:
      return sib::fit(NOM.TIPO_NOM.text(), 2) + rt::clip(NOM.CLASE_NOM.text());
    case Lookup::Kind::Period:
      return sib::fit(CPR.ANO.text(), 4) + sib::fit(CPR.MES.text(), 2) +
             rt::clip(CPR.PERIODO.text());
    case Lookup::Kind::Structure:
      return Row().IND_CIA != 0 ? DTX.CODIGO.text() : DTS.CODIGO.text();
    case Lookup::Kind::Date:
      break;
  }
  return {};
}

// For example, KLLD_FrmQCL's lookups name ten different lists, so QRLC0:BRWDTX gets number 11 and
// QRLC0:BRWDTS number 12.
int CriterionForm::list_number(const Lookup& l, bool button) const {
  std::string name = button && *l.button_list ? l.button_list : l.list;
  if (l.kind == Lookup::Kind::Structure)
    name = Row().IND_CIA != 0 ? "QRLC0:BRWDTX" : "QRLC0:BRWDTS";
  const auto it = std::find(lists_.begin(), lists_.end(), name);
  return it == lists_.end() ? 0 : static_cast<int>(it - lists_.begin()) + 1;
}

// A typed day number past the last date would overflow every date written from it.
bool CriterionForm::date_in_range(Bound b) {
  const auto problem =
      date_range_problem(Row().CLASIFICA, bound_text(b), b == kLow ? "Desde" : "Hasta");
  if (!problem) return true;
  ui::message(*problem, "Revise", ui::Icon::Exclamation);
  Window().select(Entry(b));
  Window().display();
  return false;
}

void CriterionForm::push_upper(Bound b) {
  // With "0200" typed below and "0100" above, the upper bound becomes "0200"; a blank upper bound
  // is filled the same way. A change to the upper bound never moves the lower one.
  if (b == kLow && rt::clip(Row().HASTA) < rt::clip(Row().DESDE)) Row().HASTA = Row().DESDE;
}

fw::Level CriterionForm::Typed(Bound b) {
  const std::string value = rt::cut(bound_text(b), 20);
  // A blank bound is accepted without a lookup unless its entry is required.
  if (rt::clip(value).empty() && !Window()[Entry(b)].required()) {
    Window().display();
    return fw::Level::Benign;
  }
  const Lookup* l = lookup_of();
  if (l && l->kind == Lookup::Kind::Date && !date_in_range(b)) return fw::Level::Notify;
  if (l && l->kind != Lookup::Kind::Date && !Holds(*l, value)) {
    // A missing code opens the list at once. If the user cancels, the typed text stays in the row
    // and the focus returns to the entry.
    if (Run(list_number(*l, false), fw::SelectRecord) != fw::RequestCompleted) {
      Window().select(Entry(b));
      Window().display();
      return fw::Level::Notify;
    }
    bound_text(b) = rt::cut(Picked(*l), 20);
  }
  push_upper(b);
  Window().display();
  return fw::Level::Benign;
}

fw::Level CriterionForm::Button(Bound b) {
  Update();
  if (const Lookup* l = lookup_of()) {
    if (l->kind == Lookup::Kind::Date) {
      const rt::Date given = static_cast<rt::Date>(rt::to_number(bound_text(b)));
      const rt::Date picked = O_CALENDAR(given);
      // Without a picked date the bound and the GLO date keep their values.
      if (picked > 0) {
        // The bound holds the day number as text, not YYYYMMDD; readers turn it back with
        // rt::to_number.
        bound_text(b) = std::to_string(picked);
        (b == kLow ? GLO.F_DESDE : GLO.F_HASTA) = picked;
      }
    } else {
      // Called for its effect, not its result: GLO.INDICE and the DTX or DTS buffer are set to
      // this criterion before the list opens.
      if (l->kind == Lookup::Kind::Structure) Holds(*l, rt::cut(bound_text(b), 20));
      if (Run(list_number(*l, true), fw::SelectRecord) == fw::RequestCompleted)
        bound_text(b) = rt::cut(Picked(*l), 20);
    }
  }
  push_upper(b);
  Window().display();
  return fw::Level::Benign;
}

// A code typed and kept after a cancelled list would be written unchecked: every bound that
// has a table is checked again here.
fw::Level CriterionForm::Accept() {
  Update();
  const Lookup* l = lookup_of();
  if (l && l->kind == Lookup::Kind::Date)
    for (Bound b : {kLow, kHigh})
      if (!date_in_range(b)) return fw::Level::Notify;
  if (l && l->kind != Lookup::Kind::Date) {
    for (Bound b : {kLow, kHigh}) {
      const std::string value = rt::clip(bound_text(b));
      // A blank bound passes, and the first value not found stops the acceptance with the window
      // still open.
      if (value.empty() || Holds(*l, value)) continue;
      ui::message(
          "El valor " + value + " no existe para la clasificacion " + rt::clip(Row().CLASIFICA),
          "Revise", ui::Icon::Exclamation);
      Window().select(Entry(b));
      Window().display();
      return fw::Level::Notify;
    }
  }
  // Both copies derive from fields the user may have changed, so they are refreshed before the put
  // stores the buffer.
  Row().CNS1 = Row().CNS;
  Row().CLA2 = sib::fit(Row().CLASIFICA, 20);
  // The form's one write to the queue; each refusal above returns before it and leaves the stored
  // row as it was.
  criteria_.put(suite::qcl_llave());
  Post(ui::EventKind::CloseWindow);
  return fw::Level::Benign;
}

}  // namespace classification
