#include "classification/classification_window.h"

#include "platform/framework/relation_manager.h"
#include "platform/framework/request.h"
#include "platform/ui/message.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/tables.h"

namespace classification {

using ui::ControlKind;

ClassificationWindow::ClassificationWindow(std::string procedure, std::string window_id,
                                           Catalogue catalogue, std::function<void()> edit,
                                           bool page_break)
    : WindowFrame(std::move(procedure), std::move(window_id),
                  "Seleccion de Campos de Clasificacion"),
      catalogue_(catalogue),
      edit_(std::move(edit)) {
  ui::Window& w = Window();
  if (page_break)
    w.add(ControlKind::Check, "?GLO:SALTO", "Salto de Pagina por Clasificacion ?")
        .set_tip("Salto de Pagina por Clasificacion")
        .set_values("1", "0")
        .use(ui::bind([] { return ui::Value(static_cast<double>(GLO.SALTO.get())); },
                      [](const ui::Value& v) { GLO.SALTO = ui::number_of(v) != 0 ? 1 : 0; }, true));
  w.add(ControlKind::Sheet, "?SHEET1");
  w.add(ControlKind::Tab, "?TAB1", "Indicar Forma de Clasificacion").set_parent("?SHEET1");
  w.add(ControlKind::List, "?LIST1").set_parent("?TAB1").set_format(queue_list_format()).use(row_);
  w.add(ControlKind::Button, "?Button2", "Indicar Clasificacion").set_parent("?TAB1");
  w.add(ControlKind::Button, "?Button3", "Continuar con Informe").set_default(true);
  w.add(ControlKind::Button, "?Cancel", "Cancelar").set_icon("cancelar.ico");
  SecuredControls = {"?Button2", "?Button3", "?Cancel"};
}

fw::Level ClassificationWindow::OpenFiles() {
  OpenRelation(fw::Relate(LQD), true);
  OpenRelation(fw::Relate(LQE));
  if (catalogue_ != Catalogue::Settlements) OpenRelation(fw::Relate(SMR));
  return fw::Level::Benign;
}

fw::Level ClassificationWindow::Prepare() {
  CancelControl = "?Cancel";
  // A queue left by a window of another catalogue would send its columns into this
  // window's statements: it is filled afresh.
  prepare_queue(catalogue_);
  if (fw::Level l = Open(); l != fw::Level::Benign) return l;
  show_queue();
  return fw::Level::Benign;
}

fw::Level ClassificationWindow::TakeAccepted() {
  if (Is("?Button2") || (Is("?LIST1") && Event().key == ui::key::MouseLeft2)) {
    Edit();
    return fw::Level::Benign;
  }
  if (Is("?Button3")) {
    Continue();
    return fw::Level::Benign;
  }
  return WindowFrame::TakeAccepted();
}

void ClassificationWindow::show_queue() {
  ui::Control& list = Window()["?LIST1"];
  const int keep = row_;
  list.set_rows(queue_list_rows());
  row_ = keep >= 1 && keep <= list.row_count() ? keep : (list.row_count() ? 1 : 0);
  list.set_selected(row_);
  Window().display();
}

void ClassificationWindow::Edit() {
  Update();
  if (!GLO.QCL.get(row_)) return;
  edit_();
  GLO.QCL.sort(suite::qcl_llave());
  show_queue();
}

void ClassificationWindow::Continue() {
  Update();
  GLO.FILTRADO.clear();
  GLO.ORDEN.clear();
  bool chosen = false;
  for (const suite::QclEntry& e : GLO.QCL.entries()) chosen = chosen || e.CNS > 0;
  if (!chosen) ui::message("No Indico Clasificacion", "Atencion", ui::Icon::Exclamation, ui::Ok);
  Response = fw::RequestCompleted;
  Post(ui::EventKind::CloseWindow);
}

}  // namespace classification
