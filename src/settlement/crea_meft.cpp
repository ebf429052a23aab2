// CREA_MEFT with SEGSOCIAL_, FONDO_CES, PRIMAVUELO, BUSCARAFC and the benefit flags: the
// ex-employee record of a retirement.
#include "platform/rt/text.h"
#include "settlement/closing_steps.h"
#include "shared/tables.h"
#include "suite/globals.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace computation {
namespace {

// Builds one ex-employee row from the settlement in LQE and the employee in EMP. It first gathers
// the administrators, severance fund, flight premium, savings and benefit flags into locals, and
// only then fills the MEFT buffer, adds the row and records it in the journal. A refused query
// ends the step before anything is written, while a missing service, payroll hours or benefit
// variable only leaves its value empty or zero. The lookups go through shared table buffers such
// as SER, ASE, TNM and EMV, whose previous contents are lost.
struct Administrators {
  std::string EPS, SUC_EPS, SER_EPS, AFP, SUC_AFP, SER_AFP, ARP, SUC_ARP, SER_ARP, CENTRO;
};

}  // namespace

bool ClosingSteps::crea_meft() {
  const AccPeriod period = period_of(LQE.PER_PRO_ACUM.text());

  // SEGSOCIAL_: the administrators of the employee's affiliations by their service's type.
  Administrators adm;
  const std::string ese_statement = " SELECT * FROM ESE  WHERE  ESE.EMPLEADO = ?";
  const db::Args employee = {EMP.EMPLEADO.text()};
  traced([&] { return " SEGSOCIAL_ FILTRADO " + db::with_values(ese_statement, employee); });
  // Kept per thread and reused by later calls; each call runs the query again before reading rows.
  thread_local db::Table<ESERecord> ese;
  if (!sql(ese, ese_statement, employee)) return false;
  while (ese.next()) {
    SER.clear();
    SER.SERVICIO = rt::trim(ese.SERVICIO.text());
    // An affiliation whose service is not found is left out and does not fail the step.
    if (!SER.get(SER.SERLLAVE)) continue;
    // Type "S" fills the EPS fields and "P" the AFP fields; whatever else, an empty type included,
    // lands in ARP with its work centre. With several rows of one type the last one read wins, and
    // the query sets no order.
    const std::string type = rt::upper(rt::trim(SER.TIPO.text()));
    if (type == "S") {
      adm.EPS = ese.EMP_SS.text(), adm.SUC_EPS = ese.SUCURSAL.text(),
      adm.SER_EPS = ese.SERVICIO.text();
    } else if (type == "P") {
      adm.AFP = ese.EMP_SS.text(), adm.SUC_AFP = ese.SUCURSAL.text(),
      adm.SER_AFP = ese.SERVICIO.text();
    } else {
      adm.ARP = ese.EMP_SS.text(), adm.SUC_ARP = ese.SUCURSAL.text(),
      adm.SER_ARP = ese.SERVICIO.text();
      adm.CENTRO = ese.CENTRO_TRABAJO.text();
    }
  }

  // FONDO_CES: the first severance fund.
  std::string fund;
  if (!sql(FEM, " SELECT * FROM FEM  WHERE  FEM.EMPLEADO = ?", employee)) return false;
  if (FEM.next()) fund = rt::trim(FEM.FONDO.text());

  // PRIMAVUELO: the flight premium of the employee's association.
  double flight = 0;
  if (!rt::trim(settings_.Asociacion).empty() && !rt::trim(settings_.ConceptoASE).empty()) {
    ASE.clear();
    ASE.EMPLEADO = EMP.EMPLEADO;
    ASE.ASOCIACION = rt::trim(settings_.Asociacion);
    ASE.CONCEPTO = rt::trim(settings_.ConceptoASE);
    if (ASE.get(ASE.ASELLAVE) && ASE.VR_FIJO > 0) {
      // A positive COND_PER takes the fixed value as it stands; otherwise it is scaled from the
      // period to the month.
      if (ASE.COND_PER > 0) {
        flight = ASE.VR_FIJO;
      } else {
        // The payroll type of the employee gives the hours and days.
        TNM.clear();
        TNM.TIPO_NOM = EMP.TIPO_NOM;
        TNM.get_or_clear(TNM.TNMLLAVE);
        // With 8 hours a day, 15 days and 240 hours a month, a fixed value of 100 becomes 100 *
        // 240 / 120 = 200. A zero divisor is logged and leaves the premium at 0, and the row is
        // still created.
        const double divisor = TNM.HRS_DIA * TNM.DIAS_P;
        if (divisor == 0) {
          log(" PRIMAVUELO EMPLEADO " + EMP.EMPLEADO.text() + " TIPO DE NOMINA " +
              EMP.TIPO_NOM.text() + " SIN HORAS POR DIA O DIAS DEL PERIODO, PRIMA EN 0");
        } else {
          flight = ASE.VR_FIJO * TNM.HORS_POR_MES / divisor;
        }
      }
    }
  }

  // BUSCARAFC: the monthly savings of a kind.
  auto savings = [&](const std::string& kind, double& amount) {
    amount = 0;
    // Amounts with COND_PER 0 count twice: 50 with COND_PER 0 and 30 with COND_PER 1 add up to
    // 130.
    const std::string statement =
        " SELECT SUM(CASE WHEN ASE.COND_PER = 0 THEN ASE.VR_FIJO * 2 ELSE ASE.VR_FIJO END)  FROM "
        "ASE LEFT JOIN CPT ON ASE.CONCEPTO = CPT.CONCEPTO   WHERE  CPT.DES_CORTA = " +
        FNSQLFMT(kind) + " AND ASE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.text());
    traced([&] { return " BUSCARAFC EMPLEADO " + EMP.EMPLEADO.text() + " " + statement; });
    if (!sql(WQBS, statement)) return false;
    if (WQBS.next()) amount = WQBS.buffer().fields().front()->number();
    return true;
  };
  double apv = 0, afc = 0;
  if (rt::trim(settings_.MnjAPV) == "S" && !savings("APV", apv)) return false;
  if (rt::trim(settings_.MnjAFC) == "S" && !savings("AFC", afc)) return false;

  // BUSCAR_BENEF_PPG, BUSCAR_BENEF_PAI: an employee variable marked 'X'.
  auto benefit = [&](const std::string& setting, const char* kind) {
    // The setting holds the name of the employee variable to read, except that "N" turns the
    // benefit off without a lookup.
    if (rt::trim(setting) == "N") return 0.0;
    EMV.clear();
    EMV.EMPLEADO = EMP.EMPLEADO;
    EMV.VARIABLE = rt::trim(setting);
    // A missing variable is logged and counts as no benefit; it does not fail the settlement.
    if (!EMV.get(EMV.EMVLLAVE)) {
      log(" EMPLEADO " + EMP.EMPLEADO.text() + " SIN VARIABLE DE USUARIO BENEFICIO " + kind + " " +
          EMV.error() + " " + std::to_string(EMV.error_code()));
      return 0.0;
    }
    return rt::trim(EMV.VALOR.text()) == "X" ? 1.0 : 0.0;
  };
  const double ppg = benefit(settings_.BENEF_PPG, "PPG");
  const double pai = benefit(settings_.BENEF_PAI, "PAI");

  // One ex-employee record per retirement and period.
  MEFT.clear();
  MEFT.EMPLEADO = EMP.EMPLEADO;
  MEFT.ANO = period.ANO;
  MEFT.MES = period.MES;
  MEFT.PERIODO = period.PERIODO;
  // Running the step again for the same retirement date and period succeeds without adding or
  // recording a second row.
  if (MEFT.get(MEFT.MEFTLLAVE) && MEFT.F_RETIRO == LQE.F_RETIRO) return true;

  MEFT.clear();
  // The columns it shares with the employee, then its own.
  for (db::Field* f : MEFT.fields()) {
    // Autonumber columns are not taken from the employee, and the others are copied only when both
    // name and kind match.
    if (f->autonum()) continue;
    if (const db::Field* e = EMP.field(f->name()); e && e->kind() == f->kind()) f->copy_from(*e);
  }
  // These assignments must stay after the copy loop, which would otherwise overwrite them with the
  // employee's values wherever EMP has a column of the same name.
  MEFT.TIPO_NOM = EMP.TIPO_NOM;
  MEFT.CLASE_NOM = EMP.CLASE_NOM;
  MEFT.ANO = period.ANO;
  MEFT.MES = period.MES;
  MEFT.PERIODO = period.PERIODO;
  MEFT.EMPLEADO = EMP.EMPLEADO;
  MEFT.ORIGEN = "EMR";
  MEFT.ESTADO = "R";
  MEFT.USUARIO = suite::glo().USUARIO.text();
  MEFT.MARCA = "ADDEMR";
  MEFT.COMPANIA = suite::glo().CIAUSR.text();
  MEFT.EPS = adm.EPS, MEFT.SUC_EPS = adm.SUC_EPS, MEFT.SER_EPS = adm.SER_EPS;
  MEFT.AFP = adm.AFP, MEFT.SUC_AFP = adm.SUC_AFP, MEFT.SER_AFP = adm.SER_AFP;
  MEFT.ARP = adm.ARP, MEFT.SUC_ARP = adm.SUC_ARP, MEFT.SER_ARP = adm.SER_ARP;
  MEFT.CENTRO_TRABAJO = adm.CENTRO;
  MEFT.FONDO_CES = fund;
  MEFT.PRIMAVUELO = flight;
  MEFT.APV = apv;
  MEFT.AFC = afc;
  MEFT.BENEF_PPG = ppg;
  MEFT.BENEF_PAI = pai;
  MEFT.MOT_RETIRO = LQE.MOT_RETIRO;
  MEFT.F_RETIRO = LQE.F_RETIRO;
  if (!MEFT.add())
    return fail(" ERROR ADD MEFT EMPLEADO " + EMP.EMPLEADO.text() + " " + MEFT.error() + " " +
                MEFT.driver_error());
  // Recorded only once the add has succeeded, while MEFT still holds the new row, so that a
  // reversal can find it by its key.
  return added(MEFT);
}

}  // namespace computation
