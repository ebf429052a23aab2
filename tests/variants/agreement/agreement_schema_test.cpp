// A database of the version before the agreements: the upgrade adds the agreements table, the
// contract columns of EMPZ and the relations of EMPV, and keeps the contracts it held.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/db/ddl.h"
#include "platform/db/scalar.h"
#include "platform/db/schema.h"
#include "suite/tables.h"
#include "support/db_fixture.h"

namespace {

// Rebuilds an earlier layout in a live database, runs the upgrade over it and checks both the
// reported change and the stored data. The test drops or recreates the tables first and writes the
// old version number last, then calls the upgrade. Afterwards the record classes read and write
// through the new columns. The teardown stamps the current version and upgrades once more.
class AgreementSchema : public dbtest::DbTest {
 protected:
  void TearDown() override {
    if (IsSkipped()) return;
    set_version(db::schema_version());
    db::upgrade_schema();
  }
  // Deleting before inserting leaves a single version row. A failed ASSERT here returns from this
  // helper only, so the calling test carries on.
  static void set_version(int v) {
    ASSERT_EQ(db::execute("DELETE FROM ESQUEMA").code, db::kOk);
    ASSERT_EQ(db::execute("INSERT INTO ESQUEMA (VERSION) VALUES (" + std::to_string(v) + ")").code,
              db::kOk);
  }
  // The table again with only its first columns, as the earlier layout had them.
  template <class R>
  static void earlier(const char* table, std::initializer_list<const char*> columns) {
    // Column definitions come from the current record, so only the set of columns is old. Each
    // name must be a field of R, since the lookup is dereferenced, and the table's rows are lost.
    const R r;
    std::string list;
    for (const char* c : columns)
      list += (list.empty() ? "" : ", ") + db::column_sql(r, *r.field(c), db::engine());
    ASSERT_EQ(db::execute(std::string("DROP TABLE ") + table).code, db::kOk);
    ASSERT_EQ(db::execute(std::string("CREATE TABLE ") + table + " (" + list + ")").code, db::kOk);
  }
};

TEST_F(AgreementSchema, AnEarlierDatabaseGainsTheAgreementsAndTheContractColumns) {
  ASSERT_EQ(db::execute("DROP TABLE CNV").code, db::kOk);
  earlier<EMPZRecord>("EMPZ",
                      {"CNSEMPZ", "EMPLEADO", "CONVENIO", "ESTADO", "F_INICIO", "F_RETIRO"});
  // Stored before the upgrade, so finding it afterwards shows that EMPZ was extended in place.
  ASSERT_EQ(
      db::execute("INSERT INTO EMPZ (CNSEMPZ, EMPLEADO, CONVENIO) VALUES (4, 'E1', 'CV1')").code,
      db::kOk);
  {
    // Built by exclusion: every current field except the two relations.
    const EMPVRecord r;
    std::vector<const char*> names;
    for (const db::Field* f : r.fields())
      if (std::string(f->name()) != "REL_LABORAL" && std::string(f->name()) != "REL_SINDICAL")
        names.push_back(f->name());
    std::string list;
    for (const char* c : names)
      list += (list.empty() ? "" : ", ") + db::column_sql(r, *r.field(c), db::engine());
    ASSERT_EQ(db::execute("DROP TABLE EMPV").code, db::kOk);
    ASSERT_EQ(db::execute("CREATE TABLE EMPV (" + list + ")").code, db::kOk);
  }
  set_version(9);

  const db::SchemaChange change = db::upgrade_schema();
  EXPECT_EQ(change.from, 9);
  EXPECT_EQ(change.to, db::schema_version());
  // Exact match: EMPZ and EMPV gain columns but must not be reported as new tables.
  EXPECT_EQ(change.tables, std::vector<std::string>{"CNV"});
  // Membership only, so other added columns do not fail the test.
  const auto added = [&](const std::string& column) {
    return std::find(change.columns.begin(), change.columns.end(), column) != change.columns.end();
  };
  for (const char* c :
       {"EMPZ.TIPO_NOM", "EMPZ.DPTO", "EMPZ.PROYECTO", "EMPZ.DIVISION", "EMPZ.OFICIO",
        "EMPZ.REL_SINDICAL", "EMPV.REL_LABORAL", "EMPV.REL_SINDICAL"})
    EXPECT_TRUE(added(c)) << c;

  EMPZ.clear();
  EMPZ.CNSEMPZ = 4;
  ASSERT_TRUE(EMPZ.get(EMPZ.EMPZLLAVE0));
  EXPECT_EQ(EMPZ.EMPLEADO.text() + EMPZ.CONVENIO.text(), "E1CV1");
  EXPECT_EQ(EMPZ.DIVISION.text(), "");
  // Saves the row fetched above, proving the added column is writable.
  EMPZ.DIVISION = "DZ";
  EXPECT_TRUE(EMPZ.put()) << EMPZ.driver_error();
  CNV.clear();
  CNV.CONVENIO = "CV1";
  EXPECT_TRUE(CNV.add()) << CNV.driver_error();
}

}  // namespace
