// CREA_CPBTE: one accounting line MCN of the line at hand and the definition in CCU, and its
// share of the settlement's voucher texts MCPTXT.
#include <array>
#include <cmath>
#include <iterator>

#include "platform/rt/text.h"
#include "posting/line_procedures.h"
#include "posting/run_steps.h"
#include "posting/structure_index.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/siblings/kllga.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace posting::lines {
namespace {

// The organisational columns: the line's value, or the employee's when the line has none.
constexpr const char* kOrgColumns[] = {
    "CCOSTO",   "UBICACION", "DPTO",        "AREA",      "GRUPO",       "SUBGRUPO",
    "OFICIO",   "DIVISION",  "SUBDIVISION", "CLASE_EMP", "REL_LABORAL", "REL_SINDICAL",
    "PROYECTO", "SECCION",   "SUC_CIA",     "CDG_CCF",   "NIVEL"};

constexpr size_t kOrgCount = std::size(kOrgColumns);

// The columns' fields in this thread's buffers (line, employee, accounting line), found once.
struct OrgFields {
  std::array<db::Field*, kOrgCount> line{}, employee{}, mcn{};
  // The three arrays run parallel to kOrgColumns: the same position is the same column in each
  // buffer, which is what lets org_columns copy by index.
  OrgFields() {
    for (size_t i = 0; i < kOrgCount; ++i) {
      line[i] = LQD.field(kOrgColumns[i]);
      employee[i] = EMP.field(kOrgColumns[i]);
      mcn[i] = MCN.field(kOrgColumns[i]);
    }
  }
};

void org_columns() {
  // One set per thread, since the pointers lead into that thread's own buffers; a plain static
  // would give other threads the fields of the first.
  thread_local const OrgFields f;
  for (size_t i = 0; i < kOrgCount; ++i) {
    const std::string line = rt::trim(f.line[i]->text());
    // A line value made of blanks counts as missing: with DPTO blank on the line and "20" on the
    // employee, the accounting line gets "20".
    f.mcn[i]->set_text(line.empty() ? f.employee[i]->text() : line);
  }
}

// Pads days below 10: 5 gives "05" and 12 gives "12".
std::string two_digits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// The employee as third party: the linked previous code when it is an employee itself.
void employee_third_party() {
  // The linked employee is read into A_EMP so that EMP keeps the employee being settled. When no
  // such employee exists, the settled employee's own code and identity are used.
  if (!EMP.IDEMPLEADOOR.empty()) {
    A_EMP.clear();
    A_EMP.EMPLEADO = EMP.IDEMPLEADOOR.text();
    if (A_EMP.get(A_EMP.EMPLLAVE)) {
      MCN.IDTERCERO = EMP.IDEMPLEADOOR.text();
      MCN.NIT = A_EMP.DOCTO_IDENT.text();
      return;
    }
  }
  MCN.IDTERCERO = EMP.EMPLEADO.text();
  MCN.NIT = EMP.DOCTO_IDENT.text();
}

// The definition's indicator decides: blank or "N" leaves the third party empty, as MCN.clear()
// left it; "E" takes the employee; anything else looks up the definition's NIT and puts the result
// in both columns.
void definition_third_party(Run& r) {
  const std::string ind = rt::upper(rt::trim(CCU.IND_TERCERO.text()));
  r.traced([&] {
    return " CCu_ CCU:IND_TERCERO " + ind + " CCU:NIT " + CCU.NIT.text() + " EMP:Empleado " +
           EMP.EMPLEADO.text() + " EMP:DOCTO_IDENT " + EMP.DOCTO_IDENT.text();
  });
  if (ind.empty() || ind == "N") {
  } else if (ind == "E") {
    employee_third_party();
  } else {
    r.traced([&] {
      return " *****Concepto " + CCU.CONCEPTO.text() + " CCU:NIT " + CCU.NIT.text() +
             " Loc:tipoNIt " + r.settings.CntMLQNit + " MCN:CCOSTO " + MCN.CCOSTO.text() +
             " MCN:DIVISION " + MCN.DIVISION.text();
    });
    const std::string id = rt::trim(O_BUSCARTERCERO(CCU.NIT.text(), r.settings.CntMLQNit));
    MCN.IDTERCERO = id;
    MCN.NIT = id;
    r.traced([&] {
      return " Despues de O_buscartercero MCN:idtercero " + MCN.IDTERCERO.text() + " MCN:NIT " +
             MCN.NIT.text();
    });
  }
  r.traced([&] { return " MCN:idtercero " + MCN.IDTERCERO.text() + " MCN:NIT " + MCN.NIT.text(); });
}

// The account relations decide; the last row read stands, a blank indicator stops.
bool relation_third_party(Run& r) {
  MCN.IDTERCERO = "";
  db::Table<PUCRRecord> pucr;
  // The order is part of the rule: each accepted row overwrites the one before, so sorting by
  // INDMODULO settles which one remains.
  const std::string statement =
      "SELECT * FROM PUCR  WHERE  PUCR.CUENTA  = ? ORDER BY PUCR.INDMODULO";
  const db::Args args = {MCN.COD_CONTABLE.text()};
  r.traced([&] { return " FILTRADo PUCR " + db::with_values(statement, args); });
  if (!r.sql(pucr, statement, args)) return false;
  // For voucher "AB" this is "%AB". A relation with the pattern "%AB" applies and one with "%CD"
  // is skipped, while a pattern without a percent sign is not compared at all.
  const std::string voucher = "%" + rt::trim(MCN.COMPROBANTE.text());
  while (pucr.next()) {
    const std::string module = rt::upper(rt::trim(pucr.INDMODULO.text()));
    if (module == "CONTABILIDAD" || module == "CXC") continue;
    r.traced([&] {
      return " PUCR:CUENTA " + pucr.CUENTA.text() + " PUCR:INDMODULO " + pucr.INDMODULO.text();
    });
    const std::string pattern = rt::trim(pucr.COMPROBANTE.text());
    if (pattern.find('%') != std::string::npos && pattern != voucher) continue;
    const std::string ind = rt::upper(rt::trim(pucr.IND_TERCERO.text()));
    // A blank indicator ends the search and keeps what earlier rows set, whereas "N" below passes
    // over its own row and lets later ones decide.
    if (ind.empty()) break;
    r.traced([&] {
      return " PUCR:CUENTA " + pucr.CUENTA.text() + " MCN:idtercero " + MCN.IDTERCERO.text() +
             " PUCR:NIT " + pucr.NIT.text() + " ccu:concepto " + CCU.CONCEPTO.text() +
             " PUCR:IND_TERCERO " + pucr.IND_TERCERO.text();
    });
    if (ind == "N") continue;
    if (ind == "E") {
      employee_third_party();
    } else {
      MCN.IDTERCERO = pucr.NIT.text();
      MCN.NIT = pucr.NIT.text();
    }
  }
  if (pucr.error_code() != db::kOk && pucr.error_code() != db::kNoRecord)
    return r.failed_call(pucr, db::with_values(statement, args));
  return true;
}

}  // namespace

// An account missing from PUC is remembered with an empty value, so it is not looked up again. PUC
// moves just on a first lookup; after a hit it may hold another account, so callers should use the
// returned text.
const std::string& RunCache::cnspuc(const std::string& account) {
  auto it = cnspuc_.find(account);
  if (it != cnspuc_.end()) return it->second;
  PUC.clear();
  PUC.CUENTA = account;
  return cnspuc_.emplace(account, PUC.get(PUC.PUCLLAVE) ? PUC.CNSPUC.text() : "").first->second;
}

// Expects LQE, LQD, EMP and CCU to hold the settlement, line, employee and definition at hand. It
// builds MCN from them and adds it; false means that the line could not be stored, or the
// relations not read, and ends the settlement.
bool crea_cpbte(Run& r, const Definition& d, RunCache& cache) {
  const Settings& s = r.settings;
  MCN.clear();
  MCN.COMPANIA = GLO.CIAUSR.text();
  // With CbteCCULQE "S" each definition brings its own voucher type; otherwise all lines take the
  // run's.
  MCN.COMPROBANTE =
      rt::upper(rt::trim(s.CbteCCULQE)) == "S" ? CCU.COMPROBANTE.text() : r.voucher_type;
  MCN.DOCUMENTO = LQE.N_CHEQUE.text();
  MCN.COD_CONTABLE = d.account;
  MCN.FECHACTABLE = LQE.FECHACTABLE.value();
  MCN.DESCRIPCION = "Liquidaciones Definitivas";
  MCN.DOCTO_REF = r.doc.DOCTO_REF;

  MCN.VALOR = d.value;
  // "D" gives a debit and any other value a credit.
  MCN.TIPO = CCU.TIPO.text() == "D" ? "DB" : "CR";
  MCN.CANTIDAD = d.hours;
  r.traced([&] {
    return " Revisar Signo CUENTA " + d.account + " empleado " + EMP.EMPLEADO.text() +
           " ccu:concepto " + CCU.CONCEPTO.text() + " mcn:tipo " + MCN.TIPO.text() + " mcn:valor " +
           number_text(MCN.VALOR) + " loc:docto_ref " + r.doc.DOCTO_REF;
  });
  // Amounts are stored without a sign, so a negative one changes sides: a debit of -500 becomes a
  // credit of 500.
  if (MCN.VALOR < 0) {
    MCN.TIPO = MCN.TIPO.text() == "CR" ? "DB" : "CR";
    MCN.VALOR = std::fabs(MCN.VALOR);
    r.traced([&] {
      return " CUENTA " + d.account + " empleado " + EMP.EMPLEADO.text() + " ccu:concepto " +
             CCU.CONCEPTO.text() + " mcn:tipo " + MCN.TIPO.text() + " mcn:valor " +
             number_text(MCN.VALOR);
    });
  }

  // Two periods are stored: the accounting one from the run's document here, and the payroll one
  // from the globals in ANO_N, MES_N and PERIODO_N.
  MCN.ANO = r.doc.CPCANO;
  MCN.MES = r.doc.CPCMES;
  MCN.DIA = two_digits(rt::day(LQE.FECHACTABLE));
  MCN.ANO_N = GLO.ANO.text();
  MCN.MES_N = GLO.MES.text();
  MCN.PERIODO_N = GLO.PRD.text();
  MCN.REFERENCIA = CCU.REFERENCIA.text();
  MCN.EMPLEADO = EMP.EMPLEADO.text();
  MCN.CONCEPTO = CCU.CONCEPTO.text();
  MCN.BANCO = LQE.BANCO.text();
  MCN.SUCURSAL = LQE.SUCURSAL.text();
  MCN.CTA_BCO = LQE.CTA_BCO_G.text();
  MCN.N_CHEQUE = LQE.N_CHEQUE.text();
  MCN.MARCA = "D";
  MCN.TIPOTER = CCU.TIPOTER.text();
  MCN.IDSEDE = rt::trim(GLO.IDSEDE.text());
  MCN.IND_APLICA = CCU.IND_APLICA.empty() ? std::string("1") : CCU.IND_APLICA.text();
  MCN.TIPO_NOM = GLO.TIPO_NOM.empty() ? EMP.TIPO_NOM.text() : GLO.TIPO_NOM.text();
  MCN.CLASE_NOM = GLO.CLASE_NOM.empty() ? EMP.CLASE_NOM.text() : GLO.CLASE_NOM.text();
  org_columns();
  MCN.CNSPUC = cache.cnspuc(d.account);

  r.traced([&] {
    return " loc:BuscarPro " + s.BuscarPro + " MCN:COD_CONTABLE " + MCN.COD_CONTABLE.text();
  });
  // Must follow the assignments of COD_CONTABLE and COMPROBANTE, which relation_third_party reads
  // to find the account's relations and match their voucher patterns.
  const std::string buscar = rt::upper(rt::trim(s.BuscarPro));
  if (buscar.empty() || buscar == "N")
    definition_third_party(r);
  else if (!relation_third_party(r))
    return false;

  // Comes after org_columns so that the definition's structure value prevails when the index
  // points to one of those columns. A blank structure clears the column.
  if (const StructureIndex* ix = find_structure_index(CCU.INDICE_ESTR.text()))
    ix->mcn_column().set_text(rt::trim(d.structure));
  // Uses MCN.CCOSTO, so it has to wait until the structure value above has been placed; otherwise
  // the class could belong to another cost centre.
  if (CCU.IND_CLASECCO != 0) {
    CCO.clear();
    CCO.CCOSTO = MCN.CCOSTO.text();
    if (CCO.get(CCO.CCOLLAVE)) MCN.CLASE_CCO = CCO.CLASE_CCO.text();
  }

  MCN.MONEDA = LQD.MONEDA.text();
  MCN.TASA = LQD.TASA.value();
  MCN.BASE = LQD.BASE.value();
  MCN.PORCENTAJE = LQD.POR_BASE.value();
  MCN.CPTORET = d.CPTORET;
  MCN.ID_WEB = ZEF.ID_WEB.get();
  MCN.CNSLQE = LQE.CNS.value();
  if (!MCN.add()) {
    r.line(" ERROR AL CREAR MCN " + MCN.error() + " - " + std::to_string(MCN.error_code()) + " - " +
           std::to_string(MCN.error_code()) + " - " + MCN.driver_error() + " EMPLEADO " +
           EMP.EMPLEADO.text() + " CONCEPTO " + CCU.CONCEPTO.text() + " CUENTA " + d.account +
           " MCN:TIPO " + MCN.TIPO.text() + " MCN:VALOR " + number_text(MCN.VALOR));
    return false;
  }
  r.traced([&] {
    return "CREO EL MCN empleado " + EMP.EMPLEADO.text() + " MCN:UBICACION " +
           MCN.UBICACION.text() + " CONCEPTO " + MCN.CONCEPTO.text() + " CUENTA " + d.account +
           " mcn:tipo " + MCN.TIPO.text() + " mcn:valor " + number_text(MCN.VALOR);
  });
  r.traced([&] {
    return " SE CREO COMPROBANTE PARA " + d.account + " MCN:VALOR " + number_text(MCN.VALOR) +
           " MCN:EMPLEADO " + MCN.EMPLEADO.text() + " MCN:CONCEPTO " + MCN.CONCEPTO.text() +
           " MCN:ANO_N " + MCN.ANO_N.text() + " MCN:MES_N " + MCN.MES_N.text() + " MCN:PERIODO_N " +
           MCN.PERIODO_N.text() + " MCN:DOCTO_REF " + MCN.DOCTO_REF.text();
  });
  // A line of value zero is stored in MCN but adds nothing to the voucher texts. Negative amounts
  // cannot reach this point, as the sign was removed above.
  if (MCN.VALOR > 0) merge_mcptxt(r.MCPTXT);
  return true;
}

}  // namespace posting::lines
