#pragma once
// What the payment relation tests share: settlements with the columns the relations read
// (payment form, bank and branch, dates, partial severance), their lines, banks, branches and
// payment forms, and stand-ins of the three relations that keep what the window left in the
// globals when it ran them.
#include <string>
#include <vector>

#include "browse_fixture.h"

namespace paytest {

using browsetest::BrowseTest;

struct Settlement {
  const char* employee;
  rt::Date retired = browsetest::retired_on();
  const char* estado = "2";
  const char* forma = "TR";
  const char* banco = "07";
  const char* sucursal = "S1";
  double partial = 0;  // VLR_CES_PAR
  const char* indreliq = " ";
  const char* motive = "01";
};

// A stand-in's call: which relation, and the globals it would read.
struct RelationCall {
  std::string name, formapago, desde, hasta, filtrado, orden;
  int toma_suc = 0;
  int criteria = 0;  // rows of GLO:QCL
  std::string codestado, fch, tpclasif;
  rt::Date from = 0, to = 0;
};
std::vector<RelationCall> relation_calls();

class RelationTest : public BrowseTest {
 protected:
  void SetUp() override;

  static int settlement(const Settlement& s);
  // A line of the settlement (retirement date and employee taken from it).
  static void settlement_line(int cns, const char* concept_code, double valor,
                              const char* estado = " ", const char* sucursalama = "",
                              const char* dpto = "D1");
  static void bank(const char* code, const char* name);
  static void branch(const char* code, const char* name);
  static void payment_form(const char* code, const char* name);
};

}  // namespace paytest
