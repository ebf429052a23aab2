// The runs' user variables: what a read creates and returns for each run, the two keys whose
// runs differ, and how a field keeps the value it is filled with.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/scalar.h"
#include "platform/rt/text.h"
#include "shared/run_variables.h"
#include "support/db_fixture.h"
#include "support/fixture/settlements.h"

namespace {

using shared::RunVariable;

class RunVariables : public dbtest::DbTest {
 protected:
  static std::string column(const char* col, std::string_view key) {
    return rt::clip(db::scalar(std::string("SELECT ") + col + " FROM VSV WHERE IDVARIABLE = '" +
                               std::string(key) + "'")
                        .value_or("<none>"));
  }
};

// A missing variable is created with its description and default, and the default is read.
// The first run to read a key with two descriptions leaves its own.
TEST_F(RunVariables, AReadCreatesTheRowOfTheReadingRun) {
  struct Case {
    const RunVariable& v;
    shared::Reader who;
    const char* value;
    const char* description;
  };
  const Case cases[] = {
      {shared::kVerifNvsMes, shared::kAuthorisation, "S", "Verificar Novedades Retiro del Mes"},
      {shared::kVerifNvsMesPosting, shared::kPosting, "N", "Verificar Novedades Retiro del Mes"},
      {shared::kCmpbtePosting, shared::kPosting, "", "Comprobante Definitivas"},
      {shared::kCmpbte, shared::kReversal, "", "Comprobante"},
      {shared::kMotor, shared::kReversal, "MSSQL", "Motor de Base de datos Utilizado"},
      {shared::kRotaDias, shared::kPosting, "", ""},
  };
  for (const Case& c : cases) {
    dbtest::empty_tables();
    EXPECT_EQ(shared::read(c.v, c.who), c.value) << c.v.key;
    EXPECT_EQ(column("DESCRIPCION", c.v.key), c.description) << c.v.key;
    EXPECT_EQ(column("DATO", c.v.key), c.value) << c.v.key;
  }
}

// A blank stored value gives each run its own default; a stored one is the same for all.
TEST_F(RunVariables, EachRunKeepsItsDefaultForTheNovelties) {
  ASSERT_TRUE(fixture::set_user_variable("Lqe:VerifNvsMes", ""));
  EXPECT_EQ(shared::read(shared::kVerifNvsMes, shared::kAuthorisation), "S");
  EXPECT_EQ(shared::read(shared::kVerifNvsMesPosting, shared::kPosting), "N");
  ASSERT_TRUE(fixture::set_user_variable("Lqe:VerifNvsMes", "S"));
  EXPECT_EQ(shared::read(shared::kVerifNvsMesPosting, shared::kPosting), "S");
}

// A run's list naming a variable the table does not give that run is a fault: nothing read.
TEST_F(RunVariables, AVariableOfAnotherRunIsRefused) {
  EXPECT_THROW(shared::read(shared::kDevIntegrada, shared::kPosting), std::logic_error);
  EXPECT_EQ(column("DATO", "Lqe:DevIntegrada"), "<none>");
}

struct Sample {
  std::string text;
  double number = -1;
  int whole = -1;
  bool flag = false;
};

TEST_F(RunVariables, FieldsKeepTheValueInTheirShape) {
  using shared::Shape;
  using F = shared::Field<Sample>;
  static constexpr RunVariable kText{"Test:Text", "Texto", "", "Alfanumerica", shared::kPosting};
  static constexpr RunVariable kNumber{"Test:Number", "Numero", "7", "Numerica", shared::kPosting};
  struct Case {
    const char* stored;
    F field;
    Sample expected;
  };
  const Case cases[] = {
      {"  ab", F{&kText, &Sample::text}, {.text = "  ab"}},
      {"  ab", F{&kText, &Sample::text, Shape::Trimmed}, {.text = "ab"}},
      {"sx", F{&kText, &Sample::text, Shape::FirstCharacter}, {.text = "s"}},
      {"ABCDEF", F{&kText, &Sample::text, Shape::Cut, 3}, {.text = "ABC"}},
      {"si", F{&kText, &Sample::flag, Shape::FirstIsS}, {.flag = true}},
      {"N", F{&kText, &Sample::flag, Shape::FirstIsS}, {.flag = false}},
      {"2.5", F{&kNumber, &Sample::number, Shape::Number}, {.number = 2.5}},
      {"abc", F{&kNumber, &Sample::number, Shape::Number}, {.number = 7}},  // the default
      {"3", F{&kNumber, &Sample::whole, Shape::Number}, {.whole = 3}},
      {"0", F{&kNumber, &Sample::flag, Shape::Number}, {.flag = false}},
      {"2", F{&kNumber, &Sample::flag, Shape::Number}, {.flag = true}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(fixture::set_user_variable(std::string(c.field.variable->key), c.stored,
                                           std::string(c.field.variable->type).c_str()));
    Sample s;
    shared::fill<Sample>(s, shared::kPosting, std::span<const F>(&c.field, 1));
    const Sample& e = c.expected;
    EXPECT_EQ(s.text, e.text) << c.stored;
    EXPECT_EQ(s.number, e.number) << c.stored;
    EXPECT_EQ(s.whole, e.whole) << c.stored;
    EXPECT_EQ(s.flag, e.flag) << c.stored;
  }
}

}  // namespace
