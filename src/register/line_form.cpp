// The settlement line form every line form configures: one line of the header in the
// thread's LQE buffer, with its concept, amounts and, on the "Estructura" tab, its structure
// codes.
#include <string>
#include <vector>

#include "frame/form_frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "shared/codes.h"
#include "shared/structure_columns.h"
#include "suite/siblings/concept_variables.h"
#include "suite/tables.h"

namespace register_ {
namespace {

using ui::ControlKind;

// Runs one settlement line through a form whose size, captions, groups and initial values come
// from a LineFormConfig. Prepare primes the LQD record, loads the employee and builds the
// structure list from the line's columns, in that order. Edits to the list stay in structure_
// until TakeCompleted, which checks the concept, writes the codes back into LQD and then lets the
// base class complete the request. LQE supplies the header and employee code throughout, and EMP,
// LQD and LQE are shared buffers, not members.
constexpr int kConcepts = 1;

class LineForm : public frame::FormFrame {
 public:
  explicit LineForm(const LineFormConfig& config)
      : FormFrame(config.procedure, config.window, config.caption),
        config_(config),
        structure_(config.structure, config.notice) {
    // A width of zero or less leaves the window at its default size, and the configured height is
    // then ignored too.
    if (config.width > 0) Window().at({}, {}, config.width, config.height);
    Declare(Controls());
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(CPT));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    AddUpdateFile(LQD);
    // Building the structure reads LQD's columns, so the record has to be primed first; a failure
    // here ends Prepare before the list is built or the window opened.
    if (fw::Level l = PrimeUpdate(); l != fw::Level::Benign) return l;
    fetch_employee();
    structure_.Build();
    show_structure();
    if (Request == fw::ViewRecord) {
      Window()["?CallLookup"].disable();
      Window()["?CAMBIAR"].disable();
    }
    return Open();
  }

  fw::Level Ask() override {
    if (Request == fw::DeleteRecord) ActionMessage = config_.delete_text;
    return WindowFrame::Ask();
  }

  void PrimeFields() override {
    // Prepare fetches the employee only after PrimeUpdate, so the defaults taken from EMP below
    // need a fetch of their own.
    fetch_employee();
    LQD.MANUAL_ = shared::kLineManual;
    shared::tie_to_header(LQD, LQE);
    const bool from_header = config_.origin == LineFormConfig::Origin::Header;
    for (const char* name : shared::kStructureColumns) {
      // SUC_CIA comes from the employee even when the configured origin is the header; the other
      // structure columns follow the origin.
      const bool employee_own = std::string_view(name) == "SUC_CIA";
      LQD.field(name)->copy_from(from_header && !employee_own ? *LQE.field(name)
                                                              : *EMP.field(name));
    }
    LQD.SUCURSAL = EMP.SUCURSAL.text();  // the employee's bank branch
    // ESE.SUCURSAL is read right after this call, so the two lines have to stay together and in
    // this order.
    O_BUSCARAMASUC();
    LQD.SUCURSALAMA = ESE.SUCURSAL.text();
    LQD.ESTADO = shared::kLineNormal;
    switch (config_.tie) {
      case LineFormConfig::Tie::Automatic:
        shared::tie_to_resettlement(LQD, LQE);
        break;
      case LineFormConfig::Tie::Manual:
        shared::tie_to_manual_resettlement(LQD, LQE);
        break;
      case LineFormConfig::Tie::None:
        break;
    }
  }

  // Columns are never null here: a loan number never typed is stored as one blank and the
  // previous amount as 0, which is what marking them not null comes to.
  fw::Level TakeCompleted() override {
    // A delete skips the check, so a line whose concept is no longer on file can still be removed.
    if (Request == fw::InsertRecord || Request == fw::ChangeRecord) {
      if (fw::Level l = check_concept(); l != fw::Level::Benign) return l;
    }
    shared::store_loan_number(LQD);
    // Blank codes are skipped by write_back, so emptying an entry leaves the line's column as it
    // was. It has to run before the base class completes the record.
    structure_.write_back(LQD);
    // Only a new line takes its state from the concept; on a change ESTADO stays as it is in the
    // line. The value is cut to 4 characters, clipped and put in capitals, so "b" matches and "BX"
    // does not.
    if (Request == fw::InsertRecord &&
        rt::upper(
            rt::clip(rt::cut(VARCPTGEN(LQD.CONCEPTO.text(), "No", "No", "Ldf:Especie"), 4))) == "B")
      LQD.ESTADO = shared::kLineInKind;
    return WindowFrame::TakeCompleted();
  }

  fw::Level Kill() override {
    const fw::Level l = WindowFrame::Kill();
    structure_.Empty();
    return l;
  }

 private:
  std::vector<frame::FormControl> Controls() {
    std::vector<frame::FormControl> c = {
        {.kind = ControlKind::Sheet, .use = "?Sheet1"},
        {.kind = ControlKind::Tab, .use = "?TAB1", .prompt = "General"},
        {.use = "?LQD:CONCEPTO",
         .prompt = "Concepto :",
         .picture = "@s4",
         .field = &LQD.CONCEPTO,
         .lookup = {kConcepts, "CO2:SLCCPT", &CPT, &CPT.CPTLLAVE, &CPT.CONCEPTO},
         .list_button = "?CallLookup"},
    };
    // Without groups the parent stays null for the current fields, and likewise for the previous
    // ones below.
    const char* current = config_.groups ? "?GROUP1" : nullptr;
    if (config_.groups)
      c.push_back(
          {.kind = ControlKind::Group, .use = "?GROUP1", .prompt = "Actuales ", .secured = false});
    c.push_back({.use = "?LQD:VALOR",
                 .prompt = "Valor :",
                 .picture = "@n-16.2",
                 .field = &LQD.VALOR,
                 .parent = current});
    c.push_back({.use = "?LQD:HORAS",
                 .prompt = "Horas:",
                 .picture = "@n10.2",
                 .field = &LQD.HORAS,
                 .parent = current});
    if (config_.previous_values) {
      if (config_.groups)
        c.push_back({.kind = ControlKind::Group,
                     .use = "?GROUP2",
                     .prompt = "Anteriores ",
                     .secured = false});
      const char* previous = config_.groups ? "?GROUP2" : nullptr;
      // Cents as in the current amount: the net of the line is the difference of the two.
      c.push_back({.use = "?LQD:VALOR_RELIQ",
                   .prompt = "Valor:",
                   .picture = "@n-16.2",
                   .field = &LQD.VALOR_RELIQ,
                   .parent = previous});
      c.push_back({.use = "?LQD:HORAS_RELIQ",
                   .prompt = "Horas:",
                   .picture = "@n10.2",
                   .field = &LQD.HORAS_RELIQ,
                   .parent = previous});
    }
    // Shared by ?LQD:MANUAL_ and ?LQD:ESTADO: both are shown in every configuration but can be
    // typed only when state_typed is set.
    const auto untyped = [this](ui::Control& ctl) {
      if (!config_.state_typed) ctl.set_read_only(true);
    };
    for (frame::FormControl f : std::vector<frame::FormControl>{
             {.use = "?LQD:DIAS_PORC",
              .prompt = "Dias % :",
              .picture = "@n10.2",
              .field = &LQD.DIAS_PORC,
              .msg = "Porcentaje"},
             {.use = "?LQD:SAL_PRO",
             .prompt = "Salario Promedio :",
             .picture = "@n12",
             .field = &LQD.SAL_PRO,
             .msg = "Salario Promedio"},
             {.use = "?LQD:MANUAL_",
             .prompt = "Liquidacion Manual :",
             .picture = "@s1",
             .field = &LQD.MANUAL_,
             .msg = "Liquidacion Manual",
             .shape = untyped},
             {.use = "?LQD:ESTADO",
             .prompt = "Estado :",
             .picture = "@s1",
             .field = &LQD.ESTADO,
             .tip = "Blanco - Normal\n2          - Especie",
             .shape = untyped},
             {.kind = ControlKind::Tab, .use = "?TAB2", .prompt = "Estructura"},
             {.kind = ControlKind::List,
             .use = "?LIST1",
             .accepted = [this] { return structure_list_accepted(); },
             .shape =
                  [this](ui::Control& ctl) {
                    // The list is bound to structure_row_, which show_structure keeps in step with
                    // the selected row.
                    ctl.set_format(structure_.Format()).use(structure_row_);
                    if (config_.list_height > 0) ctl.at({}, {}, {}, config_.list_height);
                  }},
             {.kind = ControlKind::Button,
             .use = "?CAMBIAR",
             .prompt = "&Editar",
             .accepted = [this] { return edit_structure(); }},
             {.kind = ControlKind::Button, .use = "?OK", .prompt = "Aceptar", .parent = ""},
             {.kind = ControlKind::Button, .use = "?CANCEL", .prompt = "Cancelar", .parent = ""},
         })
      c.push_back(std::move(f));
    return c;
  }

  static void fetch_employee() {
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    // A missing employee leaves EMP cleared, so the defaults copied from it come out blank and not
    // from an earlier employee.
    EMP.get_or_clear(EMP.EMPLLAVE);
  }

  fw::Level structure_list_accepted() {
    // Only a double click opens the entry for editing; other events on the list go to the base
    // class.
    if (Event().key != ui::key::MouseLeft2) return WindowFrame::TakeAccepted();
    return edit_structure();
  }

  fw::Level edit_structure() {
    // Needed although Prepare disables ?CAMBIAR when viewing: a double click on the list also
    // arrives here.
    if (Request == fw::ViewRecord) return fw::Level::Benign;
    Update();
    // Edit changes the entries only, and calls show_structure to redraw them. Its response is not
    // used, since LQD receives the codes later, in TakeCompleted.
    structure_.Edit(Window()["?LIST1"].selected(), [this] { show_structure(); });
    return fw::Level::Benign;
  }

  void show_structure() {
    ui::Control& list = Window()["?LIST1"];
    const int keep = list.selected();
    list.set_rows(structure_.Rows());
    // Rows count from 1. The old selection survives if it still exists: with 3 rows, 2 stays 2 and
    // 5 becomes 1; an empty list gives 0.
    structure_row_ = keep >= 1 && keep <= list.row_count() ? keep : (list.row_count() ? 1 : 0);
    list.set_selected(structure_row_);
  }

  // A code kept from a cancelled list is not saved.
  fw::Level check_concept() {
    // The lookup uses a table object of its own, so the shared CPT record that the field's lookup
    // fills is not touched.
    db::Table<CPTRecord> cpt;
    cpt.CONCEPTO = LQD.CONCEPTO.text();
    // A blank concept fails without a read, and the message below tells the two cases apart.
    if (!LQD.CONCEPTO.empty() && cpt.get(cpt.CPTLLAVE)) return fw::Level::Benign;
    ui::message(LQD.CONCEPTO.empty() ? std::string("Debe indicar el Concepto")
                                     : "Concepto " + LQD.CONCEPTO.text() + " no existe",
                "Revise", ui::Icon::Exclamation);
    Window().select("?LQD:CONCEPTO");
    // TakeCompleted returns this level at once, before the structure codes are written back or the
    // request completed, with the concept field selected for correction.
    return fw::Level::Notify;
  }

  // Held by value and read long after construction, for instance by PrimeFields and the control
  // callbacks.
  LineFormConfig config_;
  LineStructure structure_;
  int structure_row_ = 0;
};

}  // namespace

void run_line_form(const LineFormConfig& config) {
  LineForm(config).Run();
}

}  // namespace register_
