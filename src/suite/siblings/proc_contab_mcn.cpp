// PROC_CONTAB_MCN on both engines: the same steps in PL/pgSQL for PostgreSQL and in C++ for
// SQLite, which has no procedures of its own.
#include <stdexcept>

#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "platform/rt/text.h"
#include "suite/siblings/database_procedures.h"
#include "suite/siblings/numbering.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables/accounting.h"

namespace sib {
namespace {

// Prefix of the voucher key and the process name stamped on the rows written here. The PL/pgSQL
// text repeats it as a literal, so the two must change together.
constexpr std::string_view kProceso = "CCNIIF";

// The call's arguments by name, in the parameter order of the PL/pgSQL procedure. ano, mes and prd
// select the payroll period of the source lines; cpcano and cpcmes are the period the voucher is
// posted to.
struct Args {
  std::string cia, tipo_nom, clase_nom, ano, mes, prd, cpcano, cpcmes, usuario, comprobante,
      detalle, docto_ref, con_division, division;
};

// Arguments are matched by position, so the count is checked before any index is used; the braces
// fill the fields in their declared order.
Args args_of(const std::vector<std::string>& a) {
  if (a.size() != 14)
    throw std::runtime_error("PROC_CONTAB_MCN recibe 14 argumentos, no " +
                             std::to_string(a.size()));
  return {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13]};
}

// Turns a failed statement into an exception, which ends the procedure at that step; the driver's
// own text is preferred when there is one.
void run(const db::Status& st) {
  if (st.code != db::kOk) throw std::runtime_error(st.driver.empty() ? st.text : st.driver);
}

// Rebuilds one voucher: deletes the earlier one, copies the matching MCN lines to MCH, writes the
// MCP header and records the closing in PCID. The header comes after the lines because its totals
// are known only then. kPlpgsql holds the same steps for PostgreSQL, so a change to one belongs in
// both.
void proc_contab_mcn(const std::vector<std::string>& argv) {
  const Args a = args_of(argv);
  // The voucher an earlier call made for this detail key and period is made again under its
  // key and document number, which the settlements posted before already name.
  const std::string same_voucher = "MCP.DETALLE = " + FNSQLFMT(a.detalle) +
                                   " AND MCP.ANO = " + FNSQLFMT(a.cpcano) +
                                   " AND MCP.MES = " + FNSQLFMT(a.cpcmes);
  db::Table<MCPRecord> earlier;
  if (!earlier.sql("SELECT * FROM MCP WHERE " + same_voucher))
    throw std::runtime_error(earlier.driver_error());
  // Read before the deletes below, which remove the row that holds the key and the document
  // number.
  const bool again = earlier.next();
  const std::string earlier_key = again ? earlier.MCPCNS.text() : std::string();
  const std::string earlier_doc = again ? earlier.DOCUMENTO.text() : std::string();
  // The lines go first: they are found through their MCP row, so with the header already gone the
  // subquery would match nothing and the lines would stay behind.
  run(db::execute("DELETE FROM MCH WHERE MCH.MCPCNS IN (SELECT MCP.MCPCNS FROM MCP WHERE " +
                  same_voucher + ")"));
  run(db::execute("DELETE FROM MCP WHERE " + same_voucher));

  std::string lines_sql =
      "SELECT * FROM MCN WHERE MCN.ANO_N = " + FNSQLFMT(a.ano) +
      " AND MCN.MES_N = " + FNSQLFMT(a.mes) + " AND MCN.PERIODO_N = " + FNSQLFMT(a.prd) +
      " AND MCN.TIPO_NOM = " + FNSQLFMT(a.tipo_nom) +
      " AND MCN.CLASE_NOM = " + FNSQLFMT(a.clase_nom) + " AND MCN.ANO = " + FNSQLFMT(a.cpcano) +
      " AND MCN.MES = " + FNSQLFMT(a.cpcmes) + " AND MCN.DOCTO_REF = " + FNSQLFMT(a.docto_ref);
  // Only the value 1 turns the division filter on; otherwise lines of any division are taken.
  if (rt::trim(a.con_division) == "1") lines_sql += " AND MCN.DIVISION = " + FNSQLFMT(a.division);
  db::Table<MCNRecord> mcn;
  if (!mcn.sql(lines_sql + " ORDER BY MCN.NROINTERNO"))
    throw std::runtime_error(mcn.driver_error());

  db::Table<MCPRecord> mcp;
  db::Table<MCHRecord> mch;
  // An empty MCPCNS in mcp means that no line has been read yet, which marks the first pass of the
  // loop. The totals gather in the same record.
  mcp.clear();
  while (mcn.next()) {
    // The earlier key is taken up once a line exists. When no line matches, the old voucher stays
    // deleted and no header replaces it.
    if (mcp.MCPCNS.empty() && again) {
      mcp.MCPCNS = earlier_key;
      mcp.DOCUMENTO = earlier_doc;
    }
    // New numbers are drawn only for a voucher that has a line and no earlier key, so an empty run
    // uses none. If OGENCNS gives 17, the key is CCNIIF17.
    if (mcp.MCPCNS.empty()) {
      const int32_t key = OGENCNS("MCPCNS:" + rt::trim(a.cia));
      const std::string doc = OGENCBT(a.comprobante, rt::trim(a.cpcano) + rt::trim(a.cpcmes));
      if (key <= 0 || doc.empty()) throw std::runtime_error("sin consecutivo del comprobante");
      mcp.MCPCNS = std::string(kProceso) + std::to_string(key);
      mcp.DOCUMENTO = doc;
    }
    // Cleared for each line so that no value carries over from the one before.
    mch.clear();
    mch.COMPANIA = a.cia;
    mch.ANO = a.cpcano;
    mch.MES = a.cpcmes;
    mch.MCPCNS = mcp.MCPCNS.text();
    mch.COMPROBANTE = a.comprobante;
    mch.DOCUMENTO = mcp.DOCUMENTO.text();
    mch.FECHACTABLE = mcn.FECHACTABLE;
    mch.CUENTA = mcn.COD_CONTABLE.text();
    mch.IDTERCERO = mcn.IDTERCERO.text();
    mch.DETALLE = mcn.DESCRIPCION.text();
    mch.VALOR = mcn.VALOR;
    mch.CANTIDAD = mcn.CANTIDAD;
    mch.TIPO = mcn.TIPO.text();
    mch.MONEDA = mcn.MONEDA.text();
    mch.TASA = mcn.TASA;
    mch.VALOROTRO = mcn.VALOROTRO;
    mch.VALORBASE = mcn.BASE;
    mch.PORCENTAJE = mcn.PORCENTAJE;
    // These columns have the same name in both tables. A name added here must be a field of both
    // records, because the result of field() is dereferenced at once.
    for (const char* col : {"UBICACION", "CCOSTO", "AREA", "DPTO", "GRUPO", "SUBGRUPO", "PRODUCTO",
                            "SECCION", "PROYECTO", "NIVEL", "N_CHEQUE", "IDSEDE", "CNSPUC"})
      mch.field(col)->copy_from(*mcn.field(col));
    mch.USUARIO = a.usuario;
    mch.FECHA_MDF = rt::today();
    mch.HORA_MDF = rt::clock();
    mch.PROGRAMA = kProceso;
    mch.TABLA = "MCN";
    // With TABLA, this points back to the source line by its internal number.
    mch.CNSTABLA = std::to_string(mcn.NROINTERNO.value());
    // Year and month joined: 2024 and 03 give 202403.
    mch.PERIODO = rt::trim(a.cpcano) + rt::trim(a.cpcmes);
    if (!mch.add()) throw std::runtime_error(mch.driver_error());
    // Any type other than DB counts as a credit. Lines of DB 100, DB 50 and CR 150 end with debits
    // of 150, credits of 150 and three entries.
    if (rt::trim(mch.TIPO.text()) == "DB")
      mcp.TOTALDEBITO = mcp.TOTALDEBITO + mch.VALOR;
    else
      mcp.TOTALCREDITO = mcp.TOTALCREDITO + mch.VALOR;
    mcp.NROASIENTOS = mcp.NROASIENTOS + 1;
  }
  // The loop also ends when a read fails, so that case is told apart from the end of the lines
  // here; otherwise a partial voucher would get a header with partial totals.
  if (mcn.error_code() != db::kOk && mcn.error_code() != db::kNoRecord)
    throw std::runtime_error(mcn.driver_error());
  // The key is set only if the loop ran at least once, so a header without lines is not written.
  if (!mcp.MCPCNS.empty()) {
    mcp.COMPANIA = a.cia;
    mcp.COMPROBANTE = a.comprobante;
    mcp.ANO = a.cpcano;
    mcp.MES = a.cpcmes;
    mcp.FECHA = rt::today();
    mcp.TOTALDEBITO2 = mcp.TOTALDEBITO;
    mcp.TOTALCREDITO2 = mcp.TOTALCREDITO;
    mcp.NROASIENTOS2 = mcp.NROASIENTOS;
    mcp.USUARIO = a.usuario;
    mcp.FECHA_MDF = rt::today();
    mcp.HORA_MDF = rt::clock();
    mcp.ORIGEN = kProceso;
    mcp.DETALLE = a.detalle;
    if (!mcp.add()) throw std::runtime_error(mcp.driver_error());
  }

  // The closing of the period, once.
  db::Table<PCIDRecord> pcid;
  pcid.clear();
  pcid.PROCESO = kProceso;
  pcid.CIERREDE = kPostingProcedure;
  pcid.TIPO_NOM = a.tipo_nom;
  pcid.CLASE_NOM = a.clase_nom;
  pcid.ANO = a.ano;
  pcid.MES = a.mes;
  pcid.PERIODO = a.prd;
  // The closing is recorded even when no line matched. A repeated run finds the row and leaves its
  // user and time as first written; the add uses the key fields set for the lookup.
  if (!pcid.get(pcid.PCIDLLAVE)) {
    pcid.USUARIO = a.usuario;
    pcid.FCH_MDF_DATE = rt::today();
    pcid.FCH_MDF_TIME = rt::clock();
    if (!pcid.add()) throw std::runtime_error(pcid.driver_error());
  }
}

// The same steps on the server. The arguments are cut to the columns they go into.
constexpr const char* kPlpgsql = R"SQL(
CREATE OR REPLACE PROCEDURE PROC_CONTAB_MCN(
  p_cia text, p_tipo_nom text, p_clase_nom text, p_ano text, p_mes text, p_prd text,
  p_cpcano text, p_cpcmes text, p_usuario text, p_comprobante text, p_detalle text,
  p_docto_ref text, p_con_division text, p_division text)
LANGUAGE plpgsql AS $proc$
DECLARE
  v_key text;
  v_doc text;
  v_n integer;
  v_det text := left(rtrim(p_detalle), 80);
  v_ano text := left(rtrim(p_cpcano), 4);
  v_mes text := left(rtrim(p_cpcmes), 2);
  r record;
  v_db double precision := 0;
  v_cr double precision := 0;
  v_count integer := 0;
BEGIN
  SELECT MCPCNS, DOCUMENTO INTO v_key, v_doc FROM MCP
    WHERE DETALLE = v_det AND ANO = v_ano AND MES = v_mes LIMIT 1;
  DELETE FROM MCH WHERE MCPCNS IN
    (SELECT MCPCNS FROM MCP WHERE DETALLE = v_det AND ANO = v_ano AND MES = v_mes);
  DELETE FROM MCP WHERE DETALLE = v_det AND ANO = v_ano AND MES = v_mes;
  FOR r IN SELECT * FROM MCN
      WHERE ANO_N = rtrim(p_ano) AND MES_N = rtrim(p_mes) AND PERIODO_N = rtrim(p_prd)
        AND TIPO_NOM = rtrim(p_tipo_nom) AND CLASE_NOM = rtrim(p_clase_nom)
        AND ANO = v_ano AND MES = v_mes AND DOCTO_REF = rtrim(p_docto_ref)
        AND (rtrim(p_con_division) <> '1' OR DIVISION = rtrim(p_division))
      ORDER BY NROINTERNO LOOP
    IF v_key IS NULL THEN
      INSERT INTO CNS (MODULO, CONSECUTIVO) VALUES (left('MCPCNS:' || rtrim(p_cia), 60), 1)
        ON CONFLICT (MODULO) DO UPDATE SET CONSECUTIVO = CNS.CONSECUTIVO + 1
        RETURNING CONSECUTIVO INTO v_n;
      v_key := 'CCNIIF' || v_n;
      INSERT INTO CNS (MODULO, CONSECUTIVO)
        VALUES (left('CBT:' || rtrim(p_cia) || ':' || rtrim(p_comprobante) || ':' || v_ano || v_mes, 60), 1)
        ON CONFLICT (MODULO) DO UPDATE SET CONSECUTIVO = CNS.CONSECUTIVO + 1
        RETURNING CONSECUTIVO INTO v_n;
      v_doc := v_n::text;
    END IF;
    INSERT INTO MCH (COMPANIA, ANO, MES, MCPCNS, COMPROBANTE, DOCUMENTO, FECHACTABLE, CUENTA,
        IDTERCERO, DETALLE, VALOR, CANTIDAD, TIPO, MONEDA, TASA, VALOROTRO, VALORBASE, PORCENTAJE,
        UBICACION, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, PRODUCTO, SECCION, PROYECTO, NIVEL,
        N_CHEQUE, IDSEDE, CNSPUC, USUARIO, FECHA_MDF, HORA_MDF, PROGRAMA, TABLA, CNSTABLA, PERIODO)
      VALUES (left(rtrim(p_cia), 20), v_ano, v_mes, v_key, left(rtrim(p_comprobante), 20), v_doc,
        r.FECHACTABLE, r.COD_CONTABLE, r.IDTERCERO, left(rtrim(r.DESCRIPCION), 60), r.VALOR,
        r.CANTIDAD, r.TIPO, r.MONEDA, r.TASA, r.VALOROTRO, r.BASE, r.PORCENTAJE, r.UBICACION,
        r.CCOSTO, r.AREA, r.DPTO, r.GRUPO, r.SUBGRUPO, r.PRODUCTO, r.SECCION, r.PROYECTO, r.NIVEL,
        left(rtrim(r.N_CHEQUE), 20), r.IDSEDE, r.CNSPUC, left(rtrim(p_usuario), 30), current_date,
        localtime(2), 'CCNIIF', 'MCN', r.NROINTERNO::text, v_ano || v_mes);
    IF rtrim(r.TIPO) = 'DB' THEN v_db := v_db + r.VALOR; ELSE v_cr := v_cr + r.VALOR; END IF;
    v_count := v_count + 1;
  END LOOP;
  IF v_count > 0 THEN
    INSERT INTO MCP (COMPANIA, MCPCNS, COMPROBANTE, DOCUMENTO, ANO, MES, FECHA, TOTALDEBITO,
        TOTALCREDITO, NROASIENTOS, TOTALDEBITO2, TOTALCREDITO2, NROASIENTOS2, USUARIO, FECHA_MDF,
        HORA_MDF, ORIGEN, DETALLE)
      VALUES (left(rtrim(p_cia), 20), v_key, left(rtrim(p_comprobante), 20), v_doc, v_ano, v_mes,
        current_date, v_db, v_cr, v_count, v_db, v_cr, v_count, left(rtrim(p_usuario), 30),
        current_date, localtime(2), 'CCNIIF', v_det);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM PCID WHERE PROCESO = 'CCNIIF' AND CIERREDE = 'PROC_CONTAB_MCN'
      AND TIPO_NOM = left(rtrim(p_tipo_nom), 4) AND CLASE_NOM = left(rtrim(p_clase_nom), 4)
      AND ANO = left(rtrim(p_ano), 4) AND MES = left(rtrim(p_mes), 2)
      AND PERIODO = left(rtrim(p_prd), 2)) THEN
    INSERT INTO PCID (PROCESO, CIERREDE, TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, USUARIO, FCH_MDF)
      VALUES ('CCNIIF', 'PROC_CONTAB_MCN', left(rtrim(p_tipo_nom), 4), left(rtrim(p_clase_nom), 4),
        left(rtrim(p_ano), 4), left(rtrim(p_mes), 2), left(rtrim(p_prd), 2),
        left(rtrim(p_usuario), 30), localtimestamp(2));
  END IF;
END
$proc$)SQL";

// The procedure's comment on the server: the version it was installed with.
std::string version_mark() {
  // Installation writes this text and the check compares it, so raising kDatabaseProceduresVersion
  // makes a database with the previous mark be refused until the procedure is installed again.
  return "KLLD " + std::to_string(kDatabaseProceduresVersion);
}

// The types pick out this procedure among others of the same name; they must follow the parameter
// list in kPlpgsql.
constexpr const char* kSignature =
    "PROC_CONTAB_MCN(text, text, text, text, text, text, text, "
    "text, text, text, text, text, text, text)";

// Puts the reason in both texts, so a caller shows the same message whichever it reads. The copy
// is made before the move, which leaves why without its text.
db::Status refused(std::string why) {
  db::Status st;
  st.code = db::kDriverError;
  st.text = why;
  st.driver = std::move(why);
  return st;
}

}  // namespace

// Outside PostgreSQL nothing is stored in the database: the C++ function is registered under the
// procedure's name for this process.
db::Status install_database_procedures() {
  if (db::engine() != db::Engine::PostgreSQL) {
    db::register_procedure(kPostingProcedure, proc_contab_mcn);
    return {};
  }
  // The procedure and its mark are committed together. Replacing a procedure in PostgreSQL keeps
  // its old comment, so separate commits could leave new code under an old mark.
  db::Transaction tx;
  if (db::Status st = db::execute_whole(kPlpgsql); st.code != db::kOk) return st;
  if (db::Status st = db::execute_whole(std::string("COMMENT ON PROCEDURE ") + kSignature +
                                        " IS '" + version_mark() + "'");
      st.code != db::kOk)
    return st;
  if (!tx.commit()) return tx.status();
  return {};
}

// On PostgreSQL this reads and compares the mark without changing the database. On the other
// engine it registers the function, since a registration does not outlast the process.
db::Status check_database_procedures() {
  if (db::engine() != db::Engine::PostgreSQL) return install_database_procedures();
  db::Status st;
  // PostgreSQL folds the unquoted name to lower case, hence the literal. COALESCE turns a missing
  // comment into empty text, so an empty optional means that the procedure itself is missing.
  const std::optional<std::string> mark = db::scalar(
      "SELECT COALESCE(obj_description(p.oid, 'pg_proc'), '') FROM pg_proc p, pg_namespace n "
      "WHERE p.pronamespace = n.oid AND n.nspname = current_schema() AND "
      "p.proname = 'proc_contab_mcn'",
      &st);
  // No row is an answer here and not a failure; the next test reports it.
  if (st.code != db::kOk && st.code != db::kNoRecord) return st;
  if (!mark)
    return refused(std::string("la base de datos no tiene el procedimiento almacenado ") +
                   kPostingProcedure + "; ejecute klld db init");
  // The marks must be equal, so a newer procedure is refused as well as an older one: KLLD 7 in
  // the database does not serve a program at version 8.
  if (*mark != version_mark())
    return refused(std::string("el procedimiento almacenado ") + kPostingProcedure +
                   " de la base de datos es de otra versión (" +
                   (mark->empty() ? std::string("sin versión") : *mark) + ", este programa usa " +
                   version_mark() + "); ejecute klld db init");
  return {};
}

}  // namespace sib
