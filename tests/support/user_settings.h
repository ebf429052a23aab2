#pragma once
// The user's settings a test writes: a user variable of VSV (a binary that sets one links
// klld_fixture) and a rights row of ZDER.
#include <gtest/gtest.h>

#include <string>

#include "platform/db/table.h"
#include "suite/tables.h"
#include "support/fixture/settlements.h"

namespace testsupport {

// Sets the user variable (added when missing).
inline void variable(const std::string& key, const std::string& value,
                     const char* type = "Alfanumerica") {
  ASSERT_TRUE(fixture::set_user_variable(key, value, type)) << key << ": " << VSV.driver_error();
}

// Adds a rights row of the user for the procedure of the application.
inline void grant(const std::string& application, const std::string& procedure, int adi = 1,
                  int mod = 1, int bor = 1, int ver = 1, const std::string& who = "ANA") {
  db::Table<ZDERRecord> r;
  r.USUARIO = who;
  r.APLICACION = application;
  r.PROCEDIMIENTO = procedure;
  r.A_ADI = adi;
  r.A_MOD = mod;
  r.A_BOR = bor;
  r.A_VERONLY = ver;
  ASSERT_TRUE(r.add()) << procedure << ": " << r.driver_error();
}

}  // namespace testsupport
