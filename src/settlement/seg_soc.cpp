// BUSCAR_PERIODO_CAT, VERIF_NVS_MES, SEG_SOC, CREA_NVS, BORRA_NVS, PERIODO_ADIC and
// VERIFICA_ALIAS: the affiliations closed at a retirement and their retirement novelties.
#include <algorithm>
#include <set>

#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "settlement/closing_steps.h"
#include "settlement/closing_text.h"
#include "shared/tables.h"
#include "suite/globals.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace computation {
namespace {

std::string two(int v) {
  return rt::format(v, "@n02");
}
std::string four(int v) {
  return rt::format(v, "@n04");
}

bool leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// Day 30 of the month, or the last day of February.
int novelty_day(int month, int year) {
  // Day 30 fits every month but February, so the result is both a valid date and, in periodo_adic,
  // the number of days: 29 for February 2024, 28 for February 2023.
  return month == 2 ? (leap(year) ? 29 : 28) : 30;
}

}  // namespace

// FCH_RETAUTO_DATE takes precedence when it is positive; otherwise F_RETIRO is used. A 31st is
// pulled back to the 30th, so 31 March gives 30 March. The period search and the retirement
// novelty both take this date, so they agree on the day.
rt::Date ClosingSteps::novelty_date() {
  rt::Date d = LQE.FCH_RETAUTO_DATE > 0 ? rt::Date(LQE.FCH_RETAUTO_DATE) : rt::Date(LQE.F_RETIRO);
  if (rt::day(d) == 31) d = rt::date(rt::month(d), 30, rt::year(d));
  return d;
}

// cat_ can outlast one settlement, so it counts only while cat_settlement_ matches the number in
// LQE; otherwise the period of an earlier settlement would be reused.
bool ClosingSteps::has_period_for_settlement() const {
  return cat_ && cat_settlement_ == LQE.CNS;
}

bool ClosingSteps::buscar_periodo_cat() {
  const rt::Date date = novelty_date();
  // The remembered period is dropped before the search, so a failed search leaves nothing that
  // has_period_for_settlement could accept.
  cat_.reset();
  cat_settlement_ = 0;
  // The first 'I' period, by its start, that holds the date: the database picks it, so that
  // the cost does not grow with the periods on file.
  const db::Arg day = db::Arg::date(date);
  const std::string statement = " SELECT * FROM CAT  WHERE  CAT.TIPO_PLANILLA = " + FNSQLFMT("I") +
                                " AND CAT.F_INI <= ? AND CAT.F_FIN >= ? ORDER BY CAT.F_INI";
  if (!sql(CAT, statement, {day, day})) return false;
  int32_t found = 0;
  if (CAT.next()) found = CAT.CNSCAT;
  CAT.clear();
  // The number is kept aside because clearing the buffer wipes it; the row is then read again by
  // its key. Zero means the query gave no row.
  CAT.CNSCAT = found;
  if (found <= 0 || !CAT.get(CAT.CATLLAVE0)) {
    CAT.clear();
    if (profile_.caller == Caller::Authorisation) {
      log(" PERIODO DE AUTOLIQUIDA PARA  f_retiro$ " + d6(date) + " NO ENCONTRADO");
      return false;
    }
    ctx_.box(" PARA LA LIQUIDACION DEL EMPLEADO " + rt::clip(LQE.EMPLEADO.text()) +
                 " PERIODO AUTOLIQUIDACION PARA LA FECHA " + d6(date) + " NO ENCONTRADO ",
             "REVISE");
    return fail("PERIODO AUTOLIQUIDACION PARA LA FECHA " + d6(date) + " NO ENCONTRADO" +
                " Novedad no generada");
  }
  // A copy of the columns the later steps need, so that they do not depend on what the CAT buffer
  // holds by then.
  cat_ = CatPeriod{CAT.CNSCAT, CAT.ANO.text(), CAT.MES.text(), CAT.TIPO_PLANILLA.text(),
                   CAT.F_INI,  CAT.F_FIN};
  cat_settlement_ = LQE.CNS;
  return true;
}

// Looks for retirement novelties of the employee in the period's year and month, whatever
// affiliation they belong to. None lets the closing go on; if there are some, the deferred pass
// may let them through, and otherwise they are announced and the dates decide.
bool ClosingSteps::verif_nvs_mes() {
  if (!has_period_for_settlement() && !buscar_periodo_cat()) return false;
  const CatPeriod& cat = *cat_;
  const std::string statement = " SELECT * FROM NVS  WHERE  NVS.ANO = " + FNSQLFMT(cat.ANO) +
                                " AND " + " NVS.MES = " + FNSQLFMT(cat.MES) + " AND " +
                                " NVS.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.text()) + " AND " +
                                " NVS.COD_NOVEDAD = " + FNSQLFMT(PSS.NOVED_RET.text()) +
                                " ORDER BY NVS.F_INI";
  thread_local db::Table<NVSRecord> nvs;
  if (!sql(nvs, statement)) return false;
  int count = 0;
  rt::Date existing = 0;
  while (nvs.next()) {
    ++count;
    existing = nvs.F_INI;
  }
  if (count == 0) return true;
  if (profile_.nvs_month_deferred_pass && up(LQE.ESTADO.text()) == "X") return true;
  const std::string who =
      rt::clip(profile_.nvs_month_names_empleado ? EMP.EMPLEADO.text() : EMP.DOCTO_IDENT.text());
  ctx_.box("Ya existe novedad de retiro en este mes, por favor revise",
           " Para el Empleado " + who + " Revise");
  log("Ya existe novedad de retiro en este mes, por favor revise Para el Empleado " + who +
      " Revise");
  int error = 0;
  // The latest novelty found is an error when it precedes F_ANTIGUEDAD, unless LiquidaCont is S,
  // and in either case when it comes after F_INGRESO. With both dates on 1 March, a novelty of 1
  // March passes and one of 15 March is an error.
  if (up(settings_.LiquidaCont) != "S" && existing < EMP.F_ANTIGUEDAD) error = 1;
  if (existing > LQE.F_INGRESO) error = 1;
  const std::string values = "Empleado " + who + " error# " + std::to_string(error) +
                             " LOC:FECHANVS " + d6(existing) + " EMP:F_ANTIGUEDAD " +
                             d6(EMP.F_ANTIGUEDAD) + " LQE:F_INGRESO " + d6(LQE.F_INGRESO);
  if (profile_.caller == Caller::Posting) {
    log(values);
    if (error) return fail({});
    return true;
  }
  traced(values);
  return error == 0;
}

// Closes the employee's affiliations in ESE one by one and, for each, writes or removes the
// novelty in NVS. The checks at the top return true without touching a row, so the caller sees a
// skipped closing as a success. After them, the first failure ends the run with false.
bool ClosingSteps::seg_soc() {
  if (profile_.stop_on_aplicaret_n && up(settings_.AplicaRet) == "N") return true;
  if (resettlement()) return true;
  const bool taxi = up(LQE.INDRELIQ.text()) == "9";
  // With LiquidaCont S, an F_INGRESO of 1 January against an F_ANTIGUEDAD of 1 June returns here
  // and leaves the affiliations alone. A taxi settlement is exempt where the profile says so.
  if (!(profile_.ss_contract_rule_not_taxi && taxi) && up(settings_.LiquidaCont) == "S" &&
      LQE.F_INGRESO < EMP.F_ANTIGUEDAD)
    return true;
  if (profile_.period_in_seg_soc) {
    if (!buscar_periodo_cat()) return false;
  } else if (!has_period_for_settlement()) {
    // The "TAXI" closing comes without the verification: the period of this settlement's
    // own novelty date, and no closing of the affiliations without one.
    if (!buscar_periodo_cat()) return fail({});
  }
  const CatPeriod cat = *cat_;
  const rt::Date start = std::max<rt::Date>(cat.F_INI, EMP.F_ANTIGUEDAD);

  std::string statement = " SELECT * FROM ESE WHERE  ESE.EMPLEADO = ?";
  if (profile_.ss_ordered_alias)
    statement =
        "SELECT * FROM ESE  WHERE  ESE.EMPLEADO = ? ORDER BY ESE.EMP_SS,ESE.SUCURSAL,"
        "ESE.SERVICIO";
  if (!sql(ESE, statement, {EMP.EMPLEADO.text()})) return false;
  // The rows are all read before one is changed, because the loop reuses the ESE buffer to reread
  // and store them.
  std::vector<ESERecord> rows;
  while (ESE.next()) rows.push_back(ESE);

  int count = 0;
  for (const ESERecord& row : rows) {
    ESE = row;
    if (!ESE.get(ESE.ESELLAVE))
      return fail(" ERROR CONSULTANDO ESE " + row.EMPLEADO + " " + row.SERVICIO);
    if (profile_.ss_ordered_alias && up(ESE.ESTADO.text()) == "R")
      log("Matricula del Empleado Retirada ");
    std::string before = shared::row_image(ESE, {"ESTADO"});
    ESE.ESTADO = "R";
    if (!ESE.put())
      return fail(" ERROR ACTUALIZANDO ESE " + ESE.EMPLEADO.text() + " " + ESE.SERVICIO.text() +
                  " " + ESE.error() + " " + ESE.driver_error());
    if (!changed(ESE, before)) return false;
    ++count;
    bool active = false;
    if (profile_.ss_ordered_alias && !verifica_alias(active)) return false;
    // The affiliation itself is already closed and counted; an active alias only spares it the
    // novelty.
    if (active) continue;
    if (profile_.desertion_removes && settings_.desertion) {
      if (!borra_nvs(cat)) return false;
    } else if (!crea_nvs(cat, start)) {
      return false;
    }
  }
  if (profile_.services_warning && !settings_.desertion && count != 3)
    log(" Para este empleado  " + rt::clip(EMP.DOCTO_IDENT.text()) + " Solo se autorizaron " +
        std::to_string(count) + " Servicios Revise ");
  return true;
}

// Works on the affiliation in the ESE buffer. When a novelty with the same key values and date
// exists, it returns true at once, without additional periods, so repeating a closing adds no
// second row.
bool ClosingSteps::crea_nvs(const CatPeriod& cat, rt::Date start) {
  const rt::Date date = novelty_date();
  std::string where = " NVS.ANO = ? AND  NVS.MES = ? AND ";
  db::Args args = {cat.ANO, cat.MES};
  // CNSCAT enters the text and the arguments at the same place. Placeholders are matched by
  // position, so the five texts and the date below must keep the order of the condition.
  if (profile_.nvs_exists_with_cat) {
    where += " NVS.CNSCAT = ? AND ";
    args.emplace_back(cat.CNSCAT);
  }
  where +=
      " NVS.EMP_SS = ? AND  NVS.SUCURSAL = ? AND  NVS.SERVICIO = ? AND  NVS.COD_NOVEDAD = ? AND "
      " NVS.EMPLEADO = ? AND  NVS.F_INI = ?";
  for (const db::TextField* f :
       {&ESE.EMP_SS, &ESE.SUCURSAL, &ESE.SERVICIO, &PSS.NOVED_RET, &ESE.EMPLEADO})
    args.emplace_back(f->text());
  args.push_back(kllq::date_arg(date));
  if (!sql(WQBS, " SELECT NVS.CNSNVS FROM NVS WHERE " + where, args)) return false;
  if (WQBS.next()) return true;

  const double salary = std::max<double>(ESE.SALARIO, VSY.SAL_MIN_LEGA);
  NVS.clear();
  NVS.EMPLEADO = ESE.EMPLEADO;
  NVS.ANO = cat.ANO;
  NVS.MES = cat.MES;
  NVS.CNSCAT = cat.CNSCAT;
  NVS.EMP_SS = ESE.EMP_SS;
  NVS.SUCURSAL = ESE.SUCURSAL;
  NVS.SERVICIO = ESE.SERVICIO;
  NVS.COD_NOVEDAD = PSS.NOVED_RET;
  NVS.F_INI = date;
  // Both ends count: from a start on the 1st to a retirement on the 18th there are 18 days, from a
  // start on the 10th there are 9.
  NVS.DIAS = int32_t(date - start + 1);
  NVS.SALARIO = salary;
  NVS.VALOR = salary;
  NVS.CENTRO_TRABAJO = ESE.CENTRO_TRABAJO;
  NVS.TIPO_NOM = EMP.TIPO_NOM;
  NVS.CLASE_NOM = EMP.CLASE_NOM;
  NVS.REL_LABORAL = EMP.REL_LABORAL;
  NVS.REL_SINDICAL = EMP.REL_SINDICAL;
  NVS.GRUPO = EMP.GRUPO;
  NVS.SUBGRUPO = EMP.SUBGRUPO;
  NVS.AREA = EMP.AREA;
  NVS.OFICIO = EMP.OFICIO;
  NVS.DPTO = EMP.DPTO;
  NVS.CCOSTO = EMP.CCOSTO;
  NVS.CDG_CCF = EMP.CDG_CCF;
  NVS.UBICACION = EMP.UBICACION;
  NVS.NIVEL = EMP.NIVEL;
  NVS.SECCION = EMP.SECCION;
  NVS.SUC_CIA = EMP.SUC_CIA;
  NVS.CLASE_EMP = EMP.CLASE_EMP;
  NVS.DIVISION = EMP.DIVISION;
  NVS.SUBDIVISION = EMP.SUBDIVISION;
  NVS.PROYECTO = EMP.PROYECTO;
  NVS.PRODUCTO = EMP.PRODUCTO;
  NVS.TP_CONTR = EMP.TP_CONTR;
  NVS.USUARIO = suite::glo().USUARIO.text();
  NVS.CDGCIA = EMP.CDGCIA;
  NVS.CODIGO1 = ESE.CODIGO1;
  NVS.CODIGO2 = ESE.CODIGO2;
  NVS.INDICADOR = ESE.INDICADOR;
  NVS.TIPO_PLANILLA = cat.TIPO_PLANILLA;
  if (!NVS.add()) {
    if (profile_.caller == Caller::Authorisation)
      return fail(" Error INSERTANDO NOVEDAD EMP_SS " + ESE.EMP_SS.text() + " SUCURSAL " +
                  ESE.SUCURSAL.text() + " SERVICIO " + ESE.SERVICIO.text() + " CODIGO RETIRO " +
                  PSS.NOVED_RET.text() + " FECHA " + d6(date) + " nvs:salario " +
                  rt::to_text(NVS.SALARIO) + " nvs:valor " + rt::to_text(NVS.VALOR) + " ERROR " +
                  NVS.error() + " " + NVS.driver_error());
    return fail("ERROR ADD(NVS) EMPLEADO " + ESE.EMPLEADO.text() + " " + rt::clip(NVS.error()) +
                " NVS " + std::to_string(NVS.error_code()));
  }
  traced([&] {
    return (profile_.caller == Caller::Authorisation ? " INSERTANDO NOVEDAD EMP_SS "
                                                     : " CREANDO NVS EMPRESA ") +
           ESE.EMP_SS.text() + " SUCURSAL " + ESE.SUCURSAL.text() + " SERVICIO " +
           ESE.SERVICIO.text();
  });
  // Comes before periodo_adic, which overwrites the NVS buffer with its own rows.
  if (!added(NVS)) return false;
  if (profile_.additional_periods) return periodo_adic(cat);
  return true;
}

// Matches the NOVED_DESERT code, not the NOVED_RET that crea_nvs writes, and sets no date
// condition, so the novelties of this affiliation with that code are selected for the whole
// period.
bool ClosingSteps::borra_nvs(const CatPeriod& cat) {
  const std::string where = " NVS.ANO = " + FNSQLFMT(cat.ANO) + " AND " +
                            " NVS.MES = " + FNSQLFMT(cat.MES) + " AND " +
                            " NVS.CNSCAT = " + std::to_string(cat.CNSCAT) + " AND " +
                            " NVS.EMP_SS = " + FNSQLFMT(ESE.EMP_SS.text()) + " AND " +
                            " NVS.SUCURSAL = " + FNSQLFMT(ESE.SUCURSAL.text()) + " AND " +
                            " NVS.SERVICIO = " + FNSQLFMT(ESE.SERVICIO.text()) + " AND " +
                            " NVS.COD_NOVEDAD = " + FNSQLFMT(PSS.NOVED_DESERT.text()) + " AND " +
                            " NVS.EMPLEADO = " + FNSQLFMT(ESE.EMPLEADO.text());
  thread_local db::Table<NVSRecord> nvs;
  return delete_recorded(nvs, where);
}

// Expects the NVS buffer as crea_nvs left it: add_row changes the date, year, month, code, days,
// amounts and number, while the employee, affiliation and organisational columns carry over to
// each row. A count of zero or less adds nothing; one above the limit is logged and cut.
bool ClosingSteps::periodo_adic(const CatPeriod& cat) {
  int n = int(ESE.NPRDMAS);
  if (n <= 0) return true;
  if (n > kMaxAdditionalPeriods) {
    log(" PERIODOS ADICIONALES EMPLEADO " + ESE.EMPLEADO.text() + " SERVICIO " +
        ESE.SERVICIO.text() + " " + std::to_string(n) + " SE TOMAN " +
        std::to_string(kMaxAdditionalPeriods));
    n = kMaxAdditionalPeriods;
  }
  int month = rt::month(cat.F_INI), year = rt::year(cat.F_INI);
  double salary = std::max<double>(ESE.SALARIO, VSY.SAL_MIN_LEGA);
  auto add_row = [&]() {
    const int day = novelty_day(month, year);
    NVS.F_INI = rt::date(month, day, year);
    NVS.ANO = four(year);
    NVS.MES = two(month);
    NVS.COD_NOVEDAD = PSS.NOVED_PRDMAS;
    NVS.DIAS = day;
    NVS.VALOR = double(NVS.SALARIO);
    NVS.SALARIO = salary;
    // Zeroed so that the next row does not go in under the number of the one before.
    NVS.CNSNVS = 0;
    if (!NVS.add())
      return fail("ERROR ADD(NVS) EMPLEADO " + ESE.EMPLEADO.text() + " " + rt::clip(NVS.error()) +
                  " NVS " + std::to_string(NVS.error_code()));
    return added(NVS);
  };
  // This row goes in before ESS is read, so a positive ESS salary affects only the months after
  // the first.
  if (!add_row()) return false;
  ESS.clear();
  ESS.EMP_SS = ESE.EMP_SS;
  if (ESS.get(ESS.ESSLLAVE) && ESS.SALARIO > 0) salary = std::min<double>(ESE.SALARIO, ESS.SALARIO);
  // The month of the period's start is the first of the N; the rows go on month by month.
  for (int i = 1; i < n; ++i) {
    // Three periods from November 2023 give November, December and, with the year moving on,
    // January 2024.
    if (++month > 12) month = 1, ++year;
    if (!add_row()) return false;
  }
  return true;
}

// Sets active when an alias's ESE row for this service is in a state other than R. Alias codes
// come from EMP.IDEMPLEADOOR and from the EMX relations of type N or C with a blank ESTADO; the
// set keeps a code found both ways once. In modes other than N and C active stays false.
bool ClosingSteps::verifica_alias(bool& active) {
  active = false;
  const std::string mode = up(settings_.MnjAlias);
  if (mode != "N" && mode != "C") return true;
  std::set<std::string> aliases;
  bool linked = false;
  traced([&] { return "EMP:IDEMPLEADOOR " + EMP.IDEMPLEADOOR.text(); });
  const std::string own = rt::trim(EMP.IDEMPLEADOOR.text());
  if (!own.empty()) {
    A_EMP.clear();
    A_EMP.EMPLEADO = own;
    if (!A_EMP.get(A_EMP.EMPLLAVE)) return true;
    linked = true;
    aliases.insert(own);
  }
  const std::string cond = " EMX.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO.text()) + " AND " +
                           " EMX.ESTADO  = " + FNSQLFMT(" ");
  if (!sql(WQBS, "SELECT COUNT(*) FROM EMX  WHERE " + cond)) return false;
  const int relations = WQBS.next() ? int(rt::to_number(WQBS.C1.text())) : 0;
  if (relations != 0 && !(linked && relations == 1)) {
    if (!sql(EMX, "SELECT * FROM EMX  WHERE " + cond + " ORDER BY EMX.TIPO_REL,EMX.EMPLEADO"))
      return false;
    while (EMX.next()) {
      const std::string type = up(EMX.TIPO_REL.text());
      if (type != "N" && type != "C") continue;
      const std::string rel = rt::trim(EMX.EMPLEADO_REL.text());
      if (linked && rel == own) continue;
      aliases.insert(rel);
    }
  }
  // A_EMP and this table hold the alias, leaving EMP and ESE as seg_soc and crea_nvs still need
  // them.
  thread_local db::Table<ESERecord> alias_ese;
  std::string last;
  for (const std::string& code : aliases) {
    A_EMP.clear();
    A_EMP.EMPLEADO = code;
    if (!A_EMP.get(A_EMP.EMPLLAVE)) continue;
    alias_ese.clear();
    alias_ese.EMPLEADO = code;
    alias_ese.SERVICIO = ESE.SERVICIO;
    alias_ese.get_or_clear(alias_ese.ESELLAVE);
    if (up(alias_ese.ESTADO.text()) != "R") active = true;
    last = code;
  }
  if (!aliases.empty()) traced([&] { return "MODIFICA ESE  " + last; });
  return true;
}

}  // namespace computation
