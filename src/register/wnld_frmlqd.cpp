// Wnld:FrmLQD: one settlement line of the header in the thread's LQE buffer, with its concept,
// amounts and, on the "Estructura" tab, its structure codes.
#include <string>

#include "frame/form_frame.h"
#include "platform/framework/file_manager.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "shared/codes.h"
#include "shared/structure_columns.h"
#include "suite/siblings/concept_variables.h"
#include "suite/tables.h"

namespace register_ {
namespace {

using ui::ControlKind;

constexpr int kConcepts = 1;

class FrmLqd : public frame::FormFrame {
 public:
  FrmLqd() : FormFrame("Wnld:FrmLQD", "FRMLQD", "Registro Liquidacion") {
    Declare({
        {.kind = ControlKind::Sheet, .use = "?Sheet1"},
        {.kind = ControlKind::Tab, .use = "?TAB1", .prompt = "General"},
        {.use = "?LQD:CONCEPTO",
         .prompt = "Concepto :",
         .picture = "@s4",
         .field = &LQD.CONCEPTO,
         .lookup = {kConcepts, "CO2:SLCCPT", &CPT, &CPT.CPTLLAVE, &CPT.CONCEPTO},
         .list_button = "?CallLookup"},
        {.use = "?LQD:VALOR", .prompt = "Valor :", .picture = "@n-16.2", .field = &LQD.VALOR},
        {.use = "?LQD:HORAS", .prompt = "Horas:", .picture = "@n10.2", .field = &LQD.HORAS},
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
         .msg = "Liquidacion Manual"},
        {.use = "?LQD:ESTADO",
         .prompt = "Estado :",
         .picture = "@s1",
         .field = &LQD.ESTADO,
         .tip = "Blanco - Normal\n2          - Especie"},
        {.kind = ControlKind::Tab, .use = "?TAB2", .prompt = "Estructura"},
        {.kind = ControlKind::List,
         .use = "?LIST1",
         .accepted = [this] { return StructureListAccepted(); },
         .shape =
             [this](ui::Control& c) { c.set_format(LineStructure::Format()).use(structure_row_); }},
        {.kind = ControlKind::Button,
         .use = "?CAMBIAR",
         .prompt = "&Editar",
         .accepted = [this] { return EditStructure(); }},
        {.kind = ControlKind::Button, .use = "?OK", .prompt = "Aceptar", .parent = ""},
        {.kind = ControlKind::Button, .use = "?CANCEL", .prompt = "Cancelar", .parent = ""},
    });
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(CPT));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    AddUpdateFile(LQD);
    if (fw::Level l = PrimeUpdate(); l != fw::Level::Benign) return l;
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.text();
    EMP.get_or_clear(EMP.EMPLLAVE);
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
    EMP.get_or_clear(EMP.EMPLLAVE);
    LQD.MANUAL_ = shared::kLineManual;
    shared::tie_to_header(LQD, LQE);
    for (const char* name : shared::kStructureColumns) LQD.field(name)->copy_from(*EMP.field(name));
    LQD.SUCURSAL = EMP.SUCURSAL.text();
    O_BUSCARAMASUC();
    LQD.SUCURSALAMA = ESE.SUCURSAL.text();
    LQD.ESTADO = shared::kLineNormal;
    shared::tie_to_resettlement(LQD, LQE);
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
  fw::Level StructureListAccepted() {
    if (Event().key != ui::key::MouseLeft2) return WindowFrame::TakeAccepted();
    return EditStructure();
  }

  fw::Level EditStructure() {
    if (Request == fw::ViewRecord) return fw::Level::Benign;
    Update();
    structure_.Edit(Window()["?LIST1"].selected(), [this] { ShowStructure(); });
    return fw::Level::Benign;
  }

  void ShowStructure() {
    ui::Control& list = Window()["?LIST1"];
    const int keep = list.selected();
    list.set_rows(structure_.Rows());
    structure_row_ = keep >= 1 && keep <= list.row_count() ? keep : (list.row_count() ? 1 : 0);
    list.set_selected(structure_row_);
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
};

}  // namespace
}  // namespace register_

void Wnld_FrmLQD() {
  register_::FrmLqd().Run();
}
