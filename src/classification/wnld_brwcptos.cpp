// Wnld:BrwCptos: the select list of the concepts that carry a final-settlement policy, by
// code or by description.
#include "classification/classification.h"
#include "frame/frame.h"
#include "platform/framework/browse.h"
#include "platform/framework/locator.h"
#include "platform/framework/relation_manager.h"
#include "platform/ui/bind_field.h"
#include "suite/tables.h"

namespace classification {
namespace {

using ui::ControlKind;

// Lists the rows of CPT in two orders, each with its own tab and search entry, and hides the rows
// whose POL_DEF is empty. The constructor creates the controls; Prepare then ties the browse to
// them with sort orders, locators and columns, opens the window and loads the list. Everything
// works on the one global CPT buffer, which the search entries are bound to as well.
struct Concepts : fw::BrowseClass {
  using BrowseClass::BrowseClass;
  // Called for the rows the browse reads; a Filtered row is left out of the list in both sort
  // orders.
  fw::RecordCheck ValidateRecord() override {
    return CPT.POL_DEF.empty() ? fw::RecordCheck::Filtered : fw::RecordCheck::Ok;
  }
};

class BrwCptos : public frame::WindowFrame {
 public:
  BrwCptos()
      : WindowFrame("Wnld:BrwCptos", "BRWCPTOS",
                    "Consulta de Conceptos de Liquidaciones Definitivas") {
    ui::Window& w = Window();
    w.add(ControlKind::List, "?Browse:1");
    w.add(ControlKind::Button, "?Select:2", "&Selección");
    w.add(ControlKind::Sheet, "?CurrentTab");
    w.add(ControlKind::Tab, "?TAB1", "Por &Concepto").set_parent("?CurrentTab");
    w.add(ControlKind::Prompt, "?CPT:CONCEPTO:PROMPT", "Concepto :").set_parent("?TAB1");
    w.add(ControlKind::Entry, "?CPT:CONCEPTO")
        .set_parent("?TAB1")
        .set_picture("@s4")
        .set_tip("Código del Concepto")
        .use(ui::bind(CPT.CONCEPTO));
    w.add(ControlKind::Tab, "?TAB2", "Por Descripción").set_parent("?CurrentTab");
    w.add(ControlKind::Prompt, "?CPT:DESCRIPCION:PROMPT", "Descripción:").set_parent("?TAB2");
    w.add(ControlKind::Entry, "?CPT:DESCRIPCION")
        .set_parent("?TAB2")
        .set_picture("@s60")
        .use(ui::bind(CPT.DESCRIPCION));
    w.add(ControlKind::Button, "?Close", "Salir");
    w.add(ControlKind::Button, "?Help", "Ayuda");
    SecuredControls = {"?Select:2", "?CPT:CONCEPTO", "?CPT:DESCRIPCION", "?Close", "?Help"};
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(CPT));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?Close";
    // AddLocator applies to the sort order added just before it, so each pair must stay together.
    // The order tied to "?TAB2" is in force while that tab is chosen; the one added last without a
    // control is the default, by code.
    concepts_.AddSortOrder(CPT.CPTLLAVE3, "?TAB2");
    concepts_.AddLocator(by_description_);
    concepts_.AddSortOrder(CPT.CPTLLAVE);
    concepts_.AddLocator(by_code_);
    // Columns are left-aligned unless the call says otherwise, as the hours and the priority do to
    // line up their digits.
    const auto col = [](const char* heading, int width, const char* picture,
                        ui::Align align = ui::Align::Left) {
      return ui::Column{.heading = heading, .width = width, .picture = picture, .align = align};
    };
    concepts_.AddField(CPT.CONCEPTO, col("Concepto", 20, "@s4"));
    concepts_.AddField(CPT.DESCRIPCION, col("Descripción", 160, "@s60"));
    concepts_.AddField(CPT.TIPO, col("Tipo", 20, "@s1"));
    concepts_.AddField(CPT.TIEMPO, col("Horas por Defecto", 44, "@n10.2", ui::Align::Right));
    concepts_.AddField(CPT.POL_DEF, col("Política Definitiva", 50, "@s5"));
    concepts_.AddField(CPT.PRIORIDAD,
                       col("Prioridad Liquidacion Periodica", 60, "@n-4", ui::Align::Right));
    concepts_.AddField(CPT.DSCT_PEND, col("Descuentos Pendientes", 50, "@s1"));
    concepts_.AddField(CPT.MOD_PREST, col("del Módulo de Prestamos", 50, "@s1"));
    concepts_.AddField(CPT.MOD_AHORRO, col("del Módulo de Ahorros", 50, "@s1", ui::Align::Center));
    concepts_.AddField(CPT.ACUMULA, col("Forma de Acumulación", 50, "@s1", ui::Align::Center));
    concepts_.SelectControl = "?Select:2";
    // Sort orders and columns must be in place before this point. If Open does not answer Benign,
    // its level is passed on and the list is not loaded.
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    Reset(true);
    return fw::Level::Benign;
  }

  fw::Level TakeAccepted() override {
    // Only the help button is handled here; choosing a row and closing are left to the base class.
    if (Is("?Help")) {
      ShowHelp();
      return fw::Level::Benign;
    }
    return WindowFrame::TakeAccepted();
  }

 private:
  Concepts concepts_{*this, "?Browse:1", CPT};
  // Each locator joins one sort field to the entry on its tab, so that text typed there moves the
  // list to the matching row.
  fw::EntryLocatorClass by_code_{CPT.CONCEPTO, "?CPT:CONCEPTO"};
  fw::EntryLocatorClass by_description_{CPT.DESCRIPCION, "?CPT:DESCRIPCION"};
};

}  // namespace
}  // namespace classification

int Wnld_BrwCptos() {
  return classification::BrwCptos().Run();
}
