// pss022c: the settlement header's general fields beside the employee's current personal and
// organisational data, as the details hub left both buffers.
#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "register/details.h"
#include "register/register.h"
#include "suite/tables.h"

namespace register_ {
namespace {

// Sets a settlement header's own fields beside the employee's present data on one tab, for
// reading. Fields bound to LQE show what the settlement holds, while those bound to EMP show the
// employee record as it is now, so the two can differ in date. The class neither looks up nor
// matches the two records: the caller must leave the header and its own employee in the thread's
// buffers before pss022c runs the window.
class Pss022c : public DetailWindow {
 public:
  Pss022c() : DetailWindow("pss022c", "KLLD014", "Detalles Generales") {
    ui::Window& w = Window();
    w.add(ui::ControlKind::Sheet, "?CurrentTab");
    w.add(ui::ControlKind::Tab, "?Tab:1", "Detalles").set_parent("?CurrentTab");
    const std::string t = "?Tab:1";
    // One control shows two fields, first name and surname; the payroll type and class below are
    // joined the same way.
    add_joined(w, t, "Nombres y Apellidos :", "?EMP:NOMBRE", EMP.NOMBRE, EMP.APELLIDO);
    add_shown(w, t, "Documento de Identidad :", "?EMP:DOCTO_IDENT", EMP.DOCTO_IDENT, "@s21");
    add_shown(w, t, "Motivo Retiro :", "?LQE:MOT_RETIRO", LQE.MOT_RETIRO, "@s2");
    // The code comes from the header, not from EMP, so it names the employee the settlement was
    // made for.
    add_shown(w, t, "Código :", "?LQE:EMPLEADO", LQE.EMPLEADO, "@s21");
    add_shown(w, t, "Fecha de Retiro :", "?LQE:F_RETIRO", LQE.F_RETIRO, "@d6.");
    add_shown(w, t, "Fecha de Ingreso :", "?LQE:F_INGRESO", LQE.F_INGRESO, "@d6.");
    add_shown(w, t, "Tiempo a Descontar :", "?LQE:TIEMP_DSCTO", LQE.TIEMP_DSCTO, "@n7");
    add_shown(w, t, "Tiempo de Servicio :", "?LQE:TIEMP_SERV", LQE.TIEMP_SERV, "@n7");
    add_shown(w, t, "Salario Básico Mensual :", "?LQE:SAL_BAS_MES", LQE.SAL_BAS_MES, "@n10");
    add_shown(w, t, "Relación Sindical :", "?EMP:REL_SINDICAL", EMP.REL_SINDICAL, "@s2");
    add_shown(w, t, "Relacion Laboral :", "?EMP:REL_LABORAL", EMP.REL_LABORAL, "@s2");
    add_joined(w, t, "Nomina :", "?EMP:TIPO_NOM", EMP.TIPO_NOM, EMP.CLASE_NOM);
    add_shown(w, t, "Contrato :", "?EMP:TP_CONTR", EMP.TP_CONTR, "@s2");
    add_shown(w, t, "Centro Costo :", "?EMP:CCOSTO", EMP.CCOSTO, "@s6");
    add_shown(w, t, "Departamento :", "?EMP:DPTO", EMP.DPTO, "@s3");
    add_shown(w, t, "Grupo :", "?EMP:GRUPO", EMP.GRUPO, "@s16");
    add_shown(w, t, "Subgrupo :", "?EMP:SUBGRUPO", EMP.SUBGRUPO, "@s16");
    add_shown(w, t, "Oficio :", "?EMP:OFICIO", EMP.OFICIO, "@s12");
    add_shown(w, t, "Area :", "?EMP:AREA", EMP.AREA, "@s4");
    w.add(ui::ControlKind::Button, "?Close", "Salir");
    SecuredControls = {"?Close"};
  }

  fw::Level OpenFiles() override {
    // Opens the relation of EMP; the LQE fields are read straight from the thread's buffer.
    OpenRelation(fw::Relate(EMP), true);
    return fw::Level::Benign;
  }
};

}  // namespace
}  // namespace register_

void pss022c() {
  register_::Pss022c().Run();
}
