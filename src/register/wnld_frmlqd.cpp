// Wnld:FrmLQD: one settlement line of the header in the thread's LQE buffer, with its concept,
// amounts and, on the "Estructura" tab, its structure codes.
#include <string>

#include "frame/frame.h"
#include "platform/framework/file_manager.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "shared/codes.h"
#include "suite/siblings/concept_variables.h"
#include "suite/tables.h"

namespace register_ {
namespace {

using ui::ControlKind;

constexpr int kConcepts = 1;

// Fetches the row of the key values in the buffer; a miss leaves the buffer cleared.
void fetch_or_clear(db::TableAccess& table, const db::Key& key) {
  if (!table.get(key)) table.buffer().clear();
}

class FrmLqd : public frame::WindowFrame {
 public:
  FrmLqd() : WindowFrame("Wnld:FrmLQD", "FRMLQD", "Registro Liquidacion") {
    ui::Window& w = Window();
    w.add(ControlKind::Sheet, "?Sheet1");
    w.add(ControlKind::Tab, "?TAB1", "General").set_parent("?Sheet1");
    Entry("?TAB1", "?LQD:CONCEPTO", "Concepto :", "@s4", LQD.CONCEPTO);
    w.add(ControlKind::Button, "?CallLookup", "...").set_parent("?TAB1");
    Entry("?TAB1", "?LQD:VALOR", "Valor :", "@n-16.2", LQD.VALOR);
    Entry("?TAB1", "?LQD:HORAS", "Horas:", "@n10.2", LQD.HORAS);
    Entry("?TAB1", "?LQD:DIAS_PORC", "Dias % :", "@n10.2", LQD.DIAS_PORC).set_msg("Porcentaje");
    Entry("?TAB1", "?LQD:SAL_PRO", "Salario Promedio :", "@n12", LQD.SAL_PRO)
        .set_msg("Salario Promedio");
    Entry("?TAB1", "?LQD:MANUAL_", "Liquidacion Manual :", "@s1", LQD.MANUAL_)
        .set_msg("Liquidacion Manual");
    Entry("?TAB1", "?LQD:ESTADO", "Estado :", "@s1", LQD.ESTADO)
        .set_tip("Blanco - Normal\n2          - Especie");
    w.add(ControlKind::Tab, "?TAB2", "Estructura").set_parent("?Sheet1");
    w.add(ControlKind::List, "?LIST1")
        .set_parent("?TAB2")
        .set_format(LineStructure::Format())
        .use(structure_row_);
    w.add(ControlKind::Button, "?CAMBIAR", "&Editar").set_parent("?TAB2");
    w.add(ControlKind::Button, "?OK", "Aceptar").set_default(true);
    w.add(ControlKind::Button, "?CANCEL", "Cancelar");
    SecuredControls = {"?LQD:CONCEPTO",  "?CallLookup",  "?LQD:VALOR",   "?LQD:HORAS",
                       "?LQD:DIAS_PORC", "?LQD:SAL_PRO", "?LQD:MANUAL_", "?LQD:ESTADO",
                       "?Cambiar",       "?OK",          "?Cancel"};
    SetProcedure(kConcepts, std::string("CO2:SLCCPT"));
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(CPT));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?CANCEL";
    OkControl = "?OK";
    AddUpdateFile(LQD);
    if (fw::Level l = PrimeUpdate(); l != fw::Level::Benign) return l;
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    fetch_or_clear(EMP, EMP.EMPLLAVE);
    structure_.Build();
    ShowStructure();
    if (Request == fw::ViewRecord) {
      Window()["?CallLookup"].disable();
      Window()["?CAMBIAR"].disable();
    }
    return Open();
  }

  void PrimeFields() override {
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    fetch_or_clear(EMP, EMP.EMPLLAVE);
    LQD.MANUAL_ = shared::kLineManual;
    shared::tie_to_header(LQD, LQE);
    for (const char* name :
         {"DPTO",        "CCOSTO",    "SECCION",     "AREA",         "NIVEL",    "UBICACION",
          "GRUPO",       "SUBGRUPO",  "PROYECTO",    "PRODUCTO",     "CDG_CCF",  "DIVISION",
          "SUBDIVISION", "SUC_CIA",   "REL_LABORAL", "REL_SINDICAL", "TP_CONTR", "TIPO_NOM",
          "CLASE_NOM",   "CLASE_EMP", "OFICIO"})
      LQD.field(name)->copy_from(*EMP.field(name));
    LQD.SUCURSAL = EMP.SUCURSAL.text();
    O_BUSCARAMASUC();
    LQD.SUCURSALAMA = ESE.SUCURSAL.text();
    LQD.ESTADO = shared::kLineNormal;
    shared::tie_to_resettlement(LQD, LQE);
  }

  fw::Level TakeAccepted() override {
    if (Is("?OK")) {
      // The pass over the fields before completion does not run their lookups again: the
      // completion checks the concept itself.
      passing_ = true;
      const fw::Level l = WindowFrame::TakeAccepted();
      passing_ = false;
      return l;
    }
    if (passing_) return fw::Level::Benign;
    if (Is("?LQD:CONCEPTO")) return ConceptTyped();
    if (Is("?CallLookup")) return ConceptButton();
    if ((Is("?LIST1") && Event().key == ui::key::MouseLeft2) || Is("?CAMBIAR")) {
      if (Request == fw::ViewRecord) return fw::Level::Benign;
      Update();
      structure_.Edit(Window()["?LIST1"].selected(), [this] { ShowStructure(); });
      return fw::Level::Benign;
    }
    return WindowFrame::TakeAccepted();
  }

  fw::Level TakeCompleted() override {
    if (Request == fw::InsertRecord || Request == fw::ChangeRecord) {
      if (fw::Level l = CheckConcept(); l != fw::Level::Benign) return l;
    }
    shared::store_loan_number(LQD);
    structure_.WriteBack(LQD);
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
  ui::Control& Entry(const char* tab, const std::string& use, const char* prompt,
                     const char* picture, db::Field& field) {
    Window().add(ControlKind::Prompt, use + ":PROMPT", prompt).set_parent(tab);
    return Window()
        .add(ControlKind::Entry, use)
        .set_parent(tab)
        .set_picture(picture)
        .use(ui::bind(field));
  }

  void ShowStructure() {
    ui::Control& list = Window()["?LIST1"];
    const int keep = list.selected();
    list.set_rows(structure_.Rows());
    structure_row_ = keep >= 1 && keep <= list.row_count() ? keep : (list.row_count() ? 1 : 0);
    list.set_selected(structure_row_);
  }

  fw::Level ConceptTyped() {
    if (!LQD.CONCEPTO.empty() || Window()["?LQD:CONCEPTO"].required()) {
      CPT.CONCEPTO = LQD.CONCEPTO.text();
      if (!CPT.get(CPT.CPTLLAVE)) {
        if (Run(kConcepts, fw::SelectRecord) != fw::RequestCompleted) {
          Window().select("?LQD:CONCEPTO");
          Window().display();
          return fw::Level::Notify;
        }
        LQD.CONCEPTO = CPT.CONCEPTO.text();
      }
    }
    Window().display();
    return fw::Level::Benign;
  }

  fw::Level ConceptButton() {
    Update();
    CPT.CONCEPTO = LQD.CONCEPTO.text();
    if (Run(kConcepts, fw::SelectRecord) == fw::RequestCompleted)
      LQD.CONCEPTO = CPT.CONCEPTO.text();
    Window().display();
    return fw::Level::Benign;
  }

  // A code kept from a cancelled list is not saved.
  fw::Level CheckConcept() {
    db::Table<CPTRecord> cpt;
    cpt.CONCEPTO = LQD.CONCEPTO.text();
    if (!LQD.CONCEPTO.empty() && cpt.get(cpt.CPTLLAVE)) return fw::Level::Benign;
    ui::message(LQD.CONCEPTO.empty() ? std::string("Debe indicar el Concepto")
                                     : "Concepto " + LQD.CONCEPTO.text() + " no existe",
                "Revise", ui::Icon::Exclamation);
    Window().select("?LQD:CONCEPTO");
    return fw::Level::Notify;
  }

  LineStructure structure_;
  int structure_row_ = 0;
  bool passing_ = false;
};

}  // namespace
}  // namespace register_

void Wnld_FrmLQD() {
  register_::FrmLqd().Run();
}
