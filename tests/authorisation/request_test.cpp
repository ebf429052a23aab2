// The web request of the authorisation: its fields, the requests refused, and the stored
// policy that a request can only make stricter.
#include <string>

#include <gtest/gtest.h>

#include "authorisation_fixture.h"
#include "computation/authorisation.h"

namespace {

using authtest::Request;
using computation::AuthorisationInput;
using computation::AuthorisationSettings;

// Round trip: the fixture's Request lays the fields out as text and the parser must read each one
// back from its place. It needs no database, because the stored policy is passed in as an
// argument.
TEST(AuthorisationRequest, FieldsAtTheirPositions) {
  AuthorisationInput in;
  std::string error;
  // The eight digits of cns fill the number's whole field, positions 25 to 32, so a field cut
  // short or shifted by one would show.
  const Request r{.tipo_liq = "Global",
                  .aplaza = "1",
                  .cambio_reg = "1",
                  .aplica_ret = "N",
                  .siempre_aplz = "S",
                  .aplazagen = "1",
                  .tipo_autoriza = "A",
                  .cns = 12345678};
  // The stored 'N' matters here: a stored 'S' would win over the request's 'N' and AplicaRet would
  // come back as 'S'.
  ASSERT_TRUE(computation::parse_authorisation_request(r.text(), {.AplicaRet = "N"}, in, error))
      << error;
  EXPECT_EQ(in.TIPO_LIQ, "Global");
  EXPECT_EQ(in.APLAZA, "1");
  EXPECT_EQ(in.CambioReg, 1);
  EXPECT_EQ(in.AplicaRet, "N");
  EXPECT_EQ(in.SIEMPRE_APLZ, "S");
  EXPECT_EQ(in.APLAZAGEN, "1");
  EXPECT_EQ(in.TIPO_AUTORIZA, "A");
  EXPECT_EQ(in.CNSlqe, 12345678);

  // Shorter is padded: blank switches are '0', a blank number is settlement 0; what comes
  // after position 32 does not count.
  ASSERT_TRUE(computation::parse_authorisation_request("Particular", {}, in, error)) << error;
  // The same input still holds '1', '1' and 12345678 from the first parse, so these checks also
  // prove that a short request overwrites old values.
  EXPECT_EQ(in.APLAZA, "0");
  EXPECT_EQ(in.APLAZAGEN, "0");
  EXPECT_EQ(in.CNSlqe, 0);
  // The extra text opens with digits on purpose: if they were read into the number, it would no
  // longer be 7.
  ASSERT_TRUE(computation::parse_authorisation_request(Request{.cns = 7}.text() + "9999 sobrante",
                                                       {}, in, error));
  EXPECT_EQ(in.CNSlqe, 7);
}

TEST(AuthorisationRequest, BadRequestsAreRefusedNamingTheField) {
  struct Case {
    Request request;
    const char* field;
  };
  const Case cases[] = {
      {{.tipo_liq = "Mensual"}, "IN:TIPO_LIQ"},     {{.aplaza = "7"}, "IN:APLAZA"},
      {{.cambio_reg = "x"}, "IN:CAMBIOREG"},        {{.aplica_ret = "Q"}, "IN:APLICARET"},
      {{.siempre_aplz = "Tal"}, "IN:SIEMPRE_APLZ"}, {{.aplazagen = "2"}, "IN:APLAZAGEN"},
  };
  for (const Case& c : cases) {
    // Declared anew for each case, so a message left by an earlier refusal cannot satisfy the
    // search for the field's name.
    AuthorisationInput in;
    std::string error;
    EXPECT_FALSE(computation::parse_authorisation_request(c.request.text(), {}, in, error))
        << c.field;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
  AuthorisationInput in;
  std::string error;
  // Request takes its number as an integer, so letters have to be put in by hand: the first 24
  // characters stay valid and "abc" starts the number's field.
  EXPECT_FALSE(computation::parse_authorisation_request(Request{}.text().substr(0, 24) + "abc", {},
                                                        in, error));
  EXPECT_NE(error.find("IN:CNSLQE"), std::string::npos) << error;
}

// The request may ask for more than the stored policy, never for less.
TEST(AuthorisationRequest, OnlyStricterThanTheStoredPolicy) {
  // For both switches 'S' is the stricter value: the result is 'S' when either side has it, and
  // 'N' only when the stored value is 'N' and the request brings 'N' or blank.
  struct Case {
    const char* stored_aplica;
    const char* request_aplica;
    const char* aplica;
    const char* stored_siempre;
    const char* request_siempre;
    const char* siempre;
  };
  const Case cases[] = {
      {"S", "N", "S", "S", "N", "S"},  // neither the retirement nor the deferral skipped
      {"S", "", "S", "N", "", "N"},    // blank: the stored value
      {"N", "S", "S", "N", "S", "S"},  // stricter: taken
      {"N", "N", "N", "N", "N", "N"},
  };
  for (const Case& c : cases) {
    AuthorisationInput in;
    std::string error;
    const AuthorisationSettings stored{.AplicaRet = c.stored_aplica,
                                       .SiemprAplz = c.stored_siempre};
    ASSERT_TRUE(computation::parse_authorisation_request(
        Request{.aplica_ret = c.request_aplica, .siempre_aplz = c.request_siempre}.text(), stored,
        in, error));
    EXPECT_EQ(in.AplicaRet, c.aplica) << c.stored_aplica << "/" << c.request_aplica;
    EXPECT_EQ(in.SIEMPRE_APLZ, c.siempre) << c.stored_siempre << "/" << c.request_siempre;
  }
}

}  // namespace
