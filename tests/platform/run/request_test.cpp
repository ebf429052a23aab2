/*
 * Feeds fixed-position request strings to run::Request and checks what it reads or refuses. A
 * field table gives each field's name, first position counted from 1, length, kind and, for some
 * texts, the accepted values. The constructor does the reading and checking; callers then look at
 * ok() or error() and fetch values by field name.
 */
#include "platform/run/request_fields.h"

#include <gtest/gtest.h>

#include "platform/rt/date.h"

namespace {

// The fields adjoin: 1-12, 13-20 and 21-28, so anything from position 29 on belongs to no field.
const run::Field kFields[] = {
    {"IN:TIPO_LIQ", 1, 12, run::Field::Text, {"Particular", "Global", "Clasificado"}},
    {"IN:FECHA", 13, 8, run::Field::Day},
    {"IN:CNSLQE", 21, 8, run::Field::Number},
};

struct Good {
  const char* request;
  const char* scope;
  int64_t day;
  int64_t number;
};

TEST(Request, GoodRequestsArePaddedCutAndRead) {
  // Blanks around the digits are accepted, as in "  12    ", which reads as 12; a blank between
  // digits is refused in the next test.
  const Good cases[] = {
      {"Particular  0008163300000012", "Particular  ", 81633, 12},
      {"particular  00081633      12", "particular  ", 81633, 12},  // scope in any case
      {"Global      ", "Global      ", 0, 0},                       // short: blanks are 0
      {"Clasificado 0000000000000012XYZ", "Clasificado ", 0, 12},   // beyond 28: ignored
      {"Particular     81633  12    ", "Particular  ", 81633, 12},
  };
  for (const Good& c : cases) {
    run::Request in(c.request, kFields);
    ASSERT_TRUE(in.ok()) << c.request << ": " << in.error();
    EXPECT_EQ(in.text("IN:TIPO_LIQ"), c.scope) << c.request;
    EXPECT_EQ(in.number("IN:FECHA"), c.day) << c.request;
    // Field names are looked up without regard to case.
    EXPECT_EQ(in.number("in:cnslqe"), c.number) << c.request;
  }
}

struct Bad {
  const char* request;
  const char* message;
};

TEST(Request, BadValuesAreRefusedNamingTheField) {
  const Bad cases[] = {
      {"Particular  000816330000A012",
       "Solicitud no válida: IN:CNSLQE (posiciones 21-28) debe tener solo dígitos y tiene "
       "\"0000A012\""},
      {"Particular  -0081633", "IN:FECHA (posiciones 13-20) debe tener solo dígitos"},
      {"Particular  00 81633", "IN:FECHA (posiciones 13-20) debe tener solo dígitos"},
      {"Particular  99999999", "IN:FECHA (posiciones 13-20) tiene el día 99999999, que no es"},
      {"Todas       0008163300000012",
       "IN:TIPO_LIQ (posiciones 1-12) tiene \"Todas\"; se espera Particular, Global, "
       "Clasificado"},
      {"", "IN:TIPO_LIQ (posiciones 1-12) tiene \"\""},
  };
  for (const Bad& c : cases) {
    run::Request in(c.request, kFields);
    EXPECT_FALSE(in.ok()) << c.request;
    EXPECT_NE(in.error().find(c.message), std::string::npos) << c.request << ": " << in.error();
    // The "Todas" request holds a good 12 in positions 21-28, yet number() gives 0 because another
    // field was refused.
    EXPECT_EQ(in.number("IN:CNSLQE"), 0) << "a refused request carries no number";
  }
}

TEST(Request, OneCharacterFieldsAndTheLastDay) {
  // A text field without a list of values takes what it is given.
  const run::Field fields[] = {{"IN:APLAZA", 1, 1},
                               {"IN:CAMBIOREG", 2, 1, run::Field::Number},
                               {"IN:DIA", 3, 8, run::Field::Day}};
  run::Request last("11" + std::to_string(rt::date(12, 31, 9999)), fields);
  ASSERT_TRUE(last.ok()) << last.error();
  EXPECT_EQ(last.text("IN:APLAZA"), "1");
  EXPECT_EQ(last.number("IN:CAMBIOREG"), 1);
  run::Request after("1x" + std::to_string(rt::date(12, 31, 9999) + 1), fields);
  // The x in position 2 is not a digit. A one-character field is reported with a single position,
  // not a range.
  EXPECT_NE(after.error().find("IN:CAMBIOREG (posición 2)"), std::string::npos) << after.error();
}

}  // namespace
