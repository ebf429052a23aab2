#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <soci/soci.h>

#include "platform/db/native.h"
#include "shared/tables.h"
#include "suite/tables.h"
#include "support/db_fixture.h"

namespace {

// Links every table into the catalogue before the test database is created.
const bool linked = (suite::register_tables(), shared::register_tables(), true);

class Indexes : public dbtest::DbTest {};

// The plan's lines; PostgreSQL is told to avoid a full scan wherever an index serves, so
// a full scan in the plan means no index fits the search.
std::string plan(const std::string& query) {
  soci::session& s = db::native_session();
  std::string line, out;
  if (dbtest::pg_engine()) {
    s << "SET enable_seqscan = off";
    soci::statement st = (s.prepare << "EXPLAIN " + query, soci::into(line));
    st.execute();
    while (st.fetch()) out += line + "\n";
    s << "RESET enable_seqscan";
    return out;
  }
  int id = 0, parent = 0, unused = 0;  // SQLite's plan: the text is the last of four columns
  soci::statement st = (s.prepare << "EXPLAIN QUERY PLAN " + query, soci::into(id),
                        soci::into(parent), soci::into(unused), soci::into(line));
  st.execute();
  while (st.fetch()) out += line + "\n";
  return out;
}

bool full_scan(const std::string& p) {
  return p.find("Seq Scan") != std::string::npos ||
         (p.find("SCAN ") != std::string::npos && p.find("USING") == std::string::npos);
}

// The searches the closing, posting and reversal repeat per settlement or per line: none
// may read a growing table from end to end.
TEST_F(Indexes, PerLineSearchesUseAnIndex) {
  const std::vector<std::string> searches = {
      "SELECT * FROM MCH WHERE COMPANIA = 'C' AND PROGRAMA = 'DACA' AND TABLA = 'LQE' AND "
      "CNSTABLA = 'K' AND MCPCNS = 'M'",
      "SELECT * FROM MCH WHERE MCPCNS = 'M'",
      // The voucher headers step's three, per settlement and voucher type.
      "SELECT * FROM MCH WHERE MCH.COMPANIA = 'C' AND MCH.ANO = '2026' AND MCH.MES = '03' AND "
      "MCH.PROGRAMA = 'DACA' AND MCH.TABLA = 'LQE' AND MCH.CNSTABLA = 'K' AND MCH.MCPCNS = 'M' "
      "ORDER BY MCH.COMPROBANTE, MCH.CNSMCH",
      "SELECT * FROM MCH WHERE MCH.COMPANIA = 'C' AND MCH.ANO = '2026' AND MCH.MES = '03' AND "
      "MCH.PROGRAMA = 'DACA' AND MCH.TABLA = 'LQE' AND MCH.CNSTABLA = 'K' AND MCH.MCPCNS = 'M' "
      "AND MCH.COMPROBANTE = 'LQ'",
      "UPDATE MCH SET MCPCNS = 'N', DOCUMENTO = 'D' WHERE MCH.COMPANIA = 'C' AND MCH.ANO = '2026' "
      "AND MCH.MES = '03' AND MCH.PROGRAMA = 'DACA' AND MCH.TABLA = 'LQE' AND MCH.CNSTABLA = 'K' "
      "AND MCH.MCPCNS = 'M' AND MCH.COMPROBANTE = 'LQ'",
      "SELECT * FROM ACU WHERE EMPLEADO = 'E' AND ANO = '2026' AND MES = '03' AND PERIODO = '01' "
      "AND PROCESO = 'DACA1'",
      "SELECT * FROM MCN WHERE EMPLEADO = 'E' AND ANO_N = '2026' AND MES_N = '03' AND "
      "PERIODO_N = '01' AND DOCTO_REF = 'D'",
      "SELECT CNSNVS FROM NVS WHERE EMPLEADO = 'E' AND ANO = '2026' AND MES = '03' AND "
      "COD_NOVEDAD = 'R'",
      "SELECT * FROM LQD WHERE CNS_LQE = 7",
      "SELECT * FROM LQE WHERE ESTADO = 'X'",
      "SELECT * FROM CCU WHERE TP_FTE = 'L' AND IDF_PRV = 'L' AND CONCEPTO = '0001'",
      "SELECT CNSFCT FROM FCT WHERE IDAFILIADO = 'A' AND ANO = '2026' AND MES = '03'",
      "SELECT MCPCNS FROM MCP WHERE DETALLE = 'LQE1'",
      "SELECT * FROM CAT WHERE TIPO_PLANILLA = 'I' ORDER BY F_INI",
      "SELECT * FROM ESE WHERE EMPLEADO = 'E'",
      "SELECT * FROM LQEMOV WHERE CNSLQE = 7 AND PROCESO = 'DACA1'",
      "SELECT * FROM MSP WHERE EMPLEADO = 'E'",
      "SELECT * FROM AXE WHERE EMPLEADO = 'E'",
      "SELECT * FROM CHQT WHERE CNSCHQT = 'K'",
      "SELECT * FROM FCTI WHERE CNSFCT = 'K'",
      "SELECT * FROM MBCD WHERE CNSMBC = 'K'",
      "SELECT * FROM LIB WHERE EMPLEADO = 'E' AND N_PRESTAMO = 'P' ORDER BY CUOTA_P",
      "SELECT * FROM MLQE WHERE ANO = '2026' AND MES = '03' AND PERIODO = '01' AND "
      "EMPLEADO = 'E' AND TABLA = 'LQE' AND CNSTABLA = 7",
  };
  for (const std::string& q : searches) {
    const std::string p = plan(q);
    EXPECT_FALSE(p.empty()) << "sin plan: " << q;  // an empty plan proves nothing
    EXPECT_FALSE(full_scan(p)) << q << "\n" << p;
  }
}

}  // namespace
