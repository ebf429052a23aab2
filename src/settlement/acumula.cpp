// ACUMULA, DESACUMULAR ACU and BORRA_MCN_EMP: a settlement line into the accumulated
// payroll values, and the removal of what an earlier closing of the same settlement wrote.
#include <cmath>

#include "settlement/closing_steps.h"
#include "settlement/closing_text.h"
#include "frame/frame.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "shared/tables.h"
#include "suite/globals.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace computation {
namespace {

std::string t1(rt::Time t) {
  return rt::format(t, "@t1.");
}
std::string num(double v) {
  return rt::to_text(v);
}

}  // namespace

// The hours per day of the employee's payroll type, read once per type.
double ClosingSteps::hours_per_day() {
  // An empty type is read again on every call, because the empty initial value of tnm_type_ cannot
  // be told from it. Otherwise only a change of type reads: employees of types A, A, B cost two
  // reads. On a repeated type the TNM buffer is not reloaded, so use the returned hours and not
  // TNM.
  const std::string type = rt::trim(EMP.TIPO_NOM.text());
  if (type != tnm_type_ || tnm_type_.empty()) {
    TNM.clear();
    TNM.TIPO_NOM = type;
    TNM.get_or_clear(TNM.TNMLLAVE);
    tnm_type_ = type;
    tnm_hrs_dia_ = TNM.HRS_DIA;
  }
  return tnm_hrs_dia_;
}

// The parameter is asked for once per concept code and then kept, since acumula needs it for each
// line and concepts repeat.
const std::string& ClosingSteps::graba_cero(const std::string& code) {
  auto it = graba_cero_.find(code);
  if (it == graba_cero_.end())
    it = graba_cero_.emplace(code, VARCPTGEN(code, "No", "No", "Lqe:GrabaCero")).first;
  return it->second;
}

// The branch of the employee's affiliation to the AMA service.
const std::string& ClosingSteps::branch_ama() {
  // The branch is kept for one settlement and employee at a time; a change in either one repeats
  // the lookup.
  const std::string employee = EMP.EMPLEADO.text();
  if (branch_settlement_ != LQE.CNS || branch_employee_ != employee) {
    // The lookup leaves its affiliation in ESE: keep the buffer as the caller had it.
    const ESERecord kept = ESE;
    O_BUSCARAMASUC();
    branch_ama_ = ESE.SUCURSAL.text();
    ESE = kept;
    branch_settlement_ = LQE.CNS;
    branch_employee_ = employee;
  }
  return branch_ama_;
}

// The concept's FACES row in the buffer (cleared when there is none); true when found.
bool ClosingSteps::faces(int32_t cns_faces) {
  // A missing row is remembered too, as a cleared record with false. The buffer is refilled on
  // every call, even for a known key, because acumula reads FACES.CODIGO afterwards and must not
  // see the code of the previous concept.
  auto it = faces_.find(cns_faces);
  if (it == faces_.end()) {
    FACES.clear();
    FACES.CNSFACES = cns_faces;
    const bool found = FACES.get_or_clear(FACES.FACESLLAVE0);
    const FACESRecord row = FACES;
    it = faces_.emplace(cns_faces, std::pair{row, found}).first;
  }
  FACES = it->second.first;
  return it->second.second;
}

// Writes one ACU row for the line in LQD. The caller must have LQE, EMP and CPT loaded for that
// same line, as they supply the settlement, the employee's data and the concept's policy. The
// factor touches only the hours worked out from days under policies LDF01, LDF03 and LDF04.
// Returning true can also mean that a zero line was skipped.
bool ClosingSteps::acumula(const AccPeriod& period, double factor) {
  // Only ACU.VALOR may lose its sign; VALORMND below takes the line's amount as it is. With both
  // profile switches on, a line of -50000 gives VALOR 50000 and VALORMND -50000.
  const double value = profile_.acu_absolute_value ? std::fabs(LQD.VALOR) : double(LQD.VALOR);
  const std::string code = rt::trim(LQD.CONCEPTO.text());
  const std::string& graba_cero = this->graba_cero(code);
  traced([&] {
    return " --ACUMULA LQD:CONCEPTO  " + code + " Lqe:GrabaCero " + graba_cero + " VALOR " +
           num(value) + " HORAS " + num(LQD.HORAS) + " empleado " + LQD.EMPLEADO.text();
  });
  // Only the value decides: a line with value 0 and 8 hours is skipped as well when the concept's
  // setting is N.
  if (rt::trim(graba_cero) == "N" && value == 0) return true;
  const std::string per = period.ANO + period.MES + period.PERIODO;
  traced([&] {
    return " --ACUMULA CONCEPTO " + code + " PERIODO " + per + " VALOR " + num(value) + " HORAS " +
           num(LQD.HORAS) + " empleado " + LQD.EMPLEADO.text() + " LQE:FECHACTABLE " +
           d6(LQE.FECHACTABLE);
  });

  // The affiliation lookup runs only for profiles that store the branch; for the others
  // SUCURSALAMA keeps its cleared value.
  const std::string branch_ama = profile_.acu_branch_ama ? this->branch_ama() : std::string();
  const double hrs_dia = hours_per_day();

  // ACU is a shared buffer, so without this the fields set only under a condition, such as SAL_INT
  // or DIAS, would carry over from the previous line.
  ACU.clear();
  ACU.EMPLEADO = LQD.EMPLEADO;
  ACU.CONCEPTO = code;
  ACU.ANO = period.ANO;
  ACU.MES = period.MES;
  ACU.PERIODO = period.PERIODO;
  ACU.TIPO_NOM = EMP.TIPO_NOM;
  ACU.CLASE_NOM = EMP.CLASE_NOM;
  ACU.F_P_DATE = LQE.F_RETIRO;
  // Both start from the line's hours, but a policy below may replace HORAS, and CANTIDAD then
  // still shows the original figure.
  ACU.CANTIDAD = LQD.HORAS;
  ACU.HORAS = LQD.HORAS;
  ACU.VALOR = value;
  if (profile_.acu_currency) {
    // The conversion switch never sets: the amounts in currency are the line's own.
    ACU.HORASMND = LQD.HORAS;
    ACU.VALORMND = LQD.VALOR;
  }
  ACU.CCOSTO = LQD.CCOSTO;
  ACU.DPTO = LQD.DPTO;
  ACU.AREA = LQD.AREA;
  ACU.TURNO = EMP.TURNO;
  ACU.HORARIO = EMP.HORARIO;
  ACU.OFICIO = LQD.OFICIO;
  ACU.GRUPO = LQD.GRUPO;
  ACU.SUBGRUPO = LQD.SUBGRUPO;
  ACU.UBICACION = LQD.UBICACION;
  ACU.NIVEL = LQD.NIVEL;
  ACU.SECCION = LQD.SECCION;
  ACU.SUC_CIA = LQD.SUC_CIA;
  ACU.DIVISION = LQD.DIVISION;
  ACU.SUBDIVISION = LQD.SUBDIVISION;
  ACU.PROYECTO = LQD.PROYECTO;
  ACU.CLASE_EMP = LQD.CLASE_EMP;
  ACU.REL_LABORAL = LQD.REL_LABORAL;
  ACU.REL_SINDICAL = LQD.REL_SINDICAL;
  ACU.TP_CONTR = LQD.TP_CONTR;
  ACU.PRODUCTO = LQD.PRODUCTO;
  ACU.CDG_CCF = LQD.CDG_CCF;
  ACU.CONVENIO = LQD.CONVENIO;
  ACU.CPTCONVENIO = LQD.CPTCONVENIO;
  ACU.CNSEMPZ = LQD.CNSEMPZ;
  ACU.USUARIO = suite::glo().USUARIO.text();
  ACU.NROCONTRATO = EMP.NROCONTRATO;
  ACU.PROCESO = profile_.acu_process;
  if (profile_.acu_branch_ama) ACU.SUCURSALAMA = branch_ama;
  ACU.BASE = LQD.BASE;
  ACU.FECHA_INICIO_DATE = LQD.FECHA_INICIO_DATE;
  ACU.FECHA_INICIO_TIME = LQD.FECHA_INICIO_TIME;
  ACU.FECHA_FINAL_DATE = LQD.FECHA_FINAL_DATE;
  ACU.FECHA_FINAL_TIME = LQD.FECHA_FINAL_TIME;
  ACU.N_PRESTAMO = LQD.N_PRESTAMO;
  ACU.PORC_F_SOLIDARIDAD = LQD.PORC_F_SOLIDARIDAD;
  ACU.PORC_F_SUBSISTENCIA = LQD.PORC_F_SUBSISTENCIA;
  ACU.PORCENTAJE = LQD.PORCENTAJE;
  ACU.TIPO_INCAPACIDAD = LQD.TIPO_INCAPACIDAD;
  ACU.VALOR_F_SOLIDARIDAD = LQD.VALOR_F_SOLIDARIDAD;
  ACU.VALOR_F_SUBSISTENCIA = LQD.VALOR_F_SUBSISTENCIA;
  ACU.ALTORIESGOPENSION = EMP.ALTORIESGOPENSION;
  // Together with PROCESO this ties the row to its settlement: desacumular and the reversal select
  // on both, so a row written without them would not be found for removal.
  ACU.CNSLQE = LQE.CNS;

  const std::string step = profile_.acu_step;
  traced([&] {
    return step + " GRABA ACU ACUMULA CONCEPTO " + code + " VALOR " + num(value) + " HORAS " +
           num(LQD.HORAS) + " empleado " + LQD.EMPLEADO.text();
  });
  traced([&] {
    return step + " LQD:FECHA_INICIO_DATE " + d6(LQD.FECHA_INICIO_DATE) +
           " LQD:FECHA_INICIO_TIME " + t1(LQD.FECHA_INICIO_TIME) + " LQD:FECHA_FINAL_DATE " +
           d6(LQD.FECHA_FINAL_DATE) + " LQD:FECHA_FINAL_TIME " + t1(LQD.FECHA_FINAL_TIME);
  });
  traced([&] {
    return step + " ACU:FECHA_INICIO_DATE " + d6(ACU.FECHA_INICIO_DATE) +
           " ACU:FECHA_INICIO_TIME " + t1(ACU.FECHA_INICIO_TIME) + " ACU:FECHA_FINAL_DATE " +
           d6(ACU.FECHA_FINAL_DATE) + " ACU:FECHA_FINAL_TIME " + t1(ACU.FECHA_FINAL_TIME);
  });

  // Percentage, integral salary, FACES and the policy rules.
  if (ACU.PORC_F_SOLIDARIDAD <= 0 && LQD.POR_BASE > 0) ACU.PORCENTAJE = LQD.POR_BASE;
  // The parameter must be filled in before comparing, or an employee with a blank labour relation
  // would match a blank parameter and be marked as integral salary.
  if (!rt::trim(VSY.REL_LAB_INTEGRAL.text()).empty() &&
      rt::equal_clipped(EMP.REL_LABORAL.text(), VSY.REL_LAB_INTEGRAL.text()))
    ACU.SAL_INT = 1;
  // The call is needed even when nothing is traced, since it loads the FACES row whose code is
  // stored below.
  if (faces(CPT.CNS_FACES)) {
    traced([&] {
      return " CPT:CNS_FACES Para el Concepto " + code + "  CPT:CNS_FACES " +
             std::to_string(CPT.CNS_FACES.value()) + " FACES:TIPO " + FACES.TIPO.text() +
             " FACES:CODIGO " + FACES.CODIGO.text();
    });
  }
  const std::string policy = rt::trim(CPT.POL_DEF.text());
  if (policy == "LDF01" || policy == "LDF03" || policy == "LDF04") {
    // DIAS_PORC is a number of days here: 15 days at 8 hours a day with factor 1 give HORAS 120
    // and DIAS 15, replacing the hours copied from the line.
    ACU.HORAS = LQD.DIAS_PORC * hrs_dia * factor;
    ACU.DIAS = LQD.DIAS_PORC;
  } else if (policy == "LDF02") {
    // Under this policy the same field is a percentage. It comes after the POR_BASE rule and so
    // wins: POR_BASE 4 with DIAS_PORC 50 leaves PORCENTAJE at 50.
    ACU.PORCENTAJE = LQD.DIAS_PORC;
  }
  ACU.TIPO_CPT = CPT.TIPO;
  ACU.ESTADO_ESP = LQD.ESTADO;
  ACU.CNSFACES = CPT.CNS_FACES;
  ACU.CODIGO_FACES = FACES.CODIGO;
  ACU.HRS_DIA = hrs_dia;
  ACU.CNSHSL = LQD.CNSHSL;
  ACU.SALMES = LQD.SALMES;

  if (!ACU.add())
    return fail(" ERROR ADD ACU EMPLEDO " + LQD.EMPLEADO.text() + " CONCEPTO " + code +
                " PERIODO " + per + " VALOR " + num(value) + " HORAS " + num(LQD.HORAS) +
                " empleado " + LQD.EMPLEADO.text() + " ERROR " + ACU.error() + " ERRORFILE() ACU" +
                " ERRORCODE() " + std::to_string(ACU.error_code()) + " " + ACU.driver_error());
  traced([&] {
    return " ***GRABA ACU CONCEPTO " + ACU.CONCEPTO.text() + " PERIODO " + ACU.ANO.text() +
           ACU.MES.text() + ACU.PERIODO.text() + " VALOR " + num(value) + " HORAS " +
           num(ACU.HORAS) + " empleado " + ACU.EMPLEADO.text();
  });
  // The insert alone does not settle the outcome; the result of added is what the caller gets.
  return added(ACU);
}

// Selects on the values acumula puts in its rows, so a change to either must be made in both. The
// employee comes from EMP here but from LQD there, so the two buffers must hold the same employee.
bool ClosingSteps::desacumular(const AccPeriod& period) {
  // The rows of this settlement only: another settlement of the same employee and period
  // (an original and its re-settlement) keeps its own.
  const std::string where = " ACU.ANO       = " + FNSQLFMT(period.ANO) + " AND " +
                            " ACU.MES       = " + FNSQLFMT(period.MES) + " AND " +
                            " ACU.PERIODO   = " + FNSQLFMT(period.PERIODO) + " AND " +
                            " ACU.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO.text()) + " AND " +
                            " ACU.PROCESO = " + FNSQLFMT(profile_.acu_process) + " AND " +
                            " ACU.CNSLQE = " + std::to_string(LQE.CNS.value());
  traced([&] { return " DESACUMULAR ACU " + rt::trim(" DELETE FROM ACU  WHERE " + where); });
  return delete_recorded(ACU, where);
}

// Two periods are matched because they can differ: the columns ending in _N hold the payroll
// period and ANO and MES the accounting one, so payroll month 12 may sit in accounting month 01 of
// the next year.
bool ClosingSteps::borra_mcn_emp(const AccPeriod& payroll, std::string_view cpc_ano,
                                 std::string_view cpc_mes, std::string_view docto_ref) {
  // Only the lines of this settlement under this posting's document: the lines of an earlier
  // posting that was reversed since, and the reversal's counter-entries, are the accounting
  // history of that round and stay beside its vouchers.
  const std::string where = " MCN.ANO_N      = " + FNSQLFMT(payroll.ANO) + " AND " +
                            " MCN.MES_N      = " + FNSQLFMT(payroll.MES) + " AND " +
                            " MCN.PERIODO_N  = " + FNSQLFMT(payroll.PERIODO) + " AND " +
                            " MCN.ANO        = " + FNSQLFMT(cpc_ano) + " AND " +
                            " MCN.MES        = " + FNSQLFMT(cpc_mes) + " AND " +
                            " MCN.EMPLEADO   = " + FNSQLFMT(EMP.EMPLEADO.text()) + " AND " +
                            " MCN.CNSLQE     = " + std::to_string(LQE.CNS.value()) + " AND " +
                            " MCN.DOCTO_REF  = " + FNSQLFMT(docto_ref);
  const std::string statement = " DELETE FROM MCN  WHERE " + where;
  traced([&] { return " BORRA_MCN_EMP FILTRO " + rt::trim(statement); });
  // On failure the full statement is logged with the error code, as the trace above may be off,
  // and false goes back to the caller.
  if (!delete_recorded(MCN, where)) {
    log(" ERROR DELETE MCN " + rt::trim(statement) + " ERRROR " + std::to_string(MCN.error_code()) +
        " " + MCN.driver_error());
    return false;
  }
  return true;
}

}  // namespace computation
