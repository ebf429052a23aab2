/*
 * Builds one small settlement for the per-line tests, posts it and reads back what was written.
 * SetUp fixes the data and globals; a test then adds its own rows and variables before post, which
 * loads the settlement into the shared LQE record and runs it through the steps. The other helpers
 * query the database afterwards.
 */
#include "posting/line_steps_fixture.h"

#include <fmt/format.h>

#include "platform/db/scalar.h"
#include "platform/rt/text.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/tables.h"

namespace postingtest {

void LineStepsTest::SetUp() {
  PostingTest::SetUp();
  // A skip in the base SetUp returns only from there, so this one has to stop by itself.
  if (IsSkipped()) return;
  dbtest::empty_tables();
  const fixture::Size size{.employees = 1, .lines = 2};
  company = fixture::build(size);
  fixture::set_run_globals(size, "Particular");
  GLO.TRCINDICECIA = "";
  VSY.clear();
  variable("Cmpbte:Def", fixture::kVoucherType);
  variable("Kllg:NativaMCH", "1", "Numerica");
  exec("UPDATE LQD SET VALOR = 1000, HORAS = 8 WHERE CONCEPTO = '0001'");
  exec("UPDATE LQD SET VALOR = 300 WHERE CONCEPTO = '0900'");
  exec("INSERT INTO CMP (CLASE_PRE, DESCRIPCION) VALUES ('01', 'Libre inversion')");
}

void LineStepsTest::TearDown() {
  // A clock fixed by one test must not carry over into the next.
  rt::fix_clock(0);
  PostingTest::TearDown();
}

void LineStepsTest::concept_variable(const std::string& concept_code, const std::string& name,
                                     const std::string& value) {
  exec("INSERT INTO CVR (CONCEPTO, VARIABLE, VALOR) VALUES ('" + concept_code + "', '" + name +
       "', '" + value + "')");
}

double LineStepsTest::number(const std::string& sql) {
  return db::scalar_number(sql);
}

std::string LineStepsTest::sql_date(int month, int day) {
  return pg() ? fmt::format("DATE '2026-{:02}-{:02}'", month, day)
              : fmt::format("2026{:02}{:02}", month, day);
}

std::vector<std::string> LineStepsTest::rows(db::TableAccess& t, const std::string& sql,
                                             std::initializer_list<const char*> fields) {
  std::vector<std::string> out;
  EXPECT_TRUE(t.sql(sql)) << t.driver_error() << " " << sql;
  while (t.next()) {
    std::string row;
    bool first = true;
    for (const char* f : fields) {
      const db::Field* field = t.buffer().field(f);
      if (!first) row += "|";
      first = false;
      // Real fields are written as plain numbers, so 10 hours compare as "10".
      row +=
          field->kind() == db::Kind::Real ? rt::to_text(field->number()) : rt::clip(field->text());
    }
    out.push_back(row);
  }
  return out;
}

bool LineStepsTest::post() {
  LQE.clear();
  LQE.CNS = company.first_settlement;
  EXPECT_TRUE(LQE.get(LQE.LQELLAVE0));
  return post_with(steps, "Particular");
}

std::string LineStepsTest::state() {
  // A missing row reads as "?", which cannot be mistaken for a blank state.
  return rt::clip(
      db::scalar("SELECT ESTADO FROM LQE WHERE CNS = " + std::to_string(company.first_settlement))
          .value_or("?"));
}

}  // namespace postingtest
