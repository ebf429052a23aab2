#include <gtest/gtest.h>

#include "shared/module_globals.h"

namespace {

// The module's GLO is the object the platform reaches: one set of suite globals.
TEST(ModuleGlobals, PlatformSeesTheModulesObject) {
  EXPECT_EQ(&suite::glo(), static_cast<suite::Globals*>(&GLO));
  GLO.COMPANIA = "CIA01";
  EXPECT_EQ(suite::glo().COMPANIA.text(), "CIA01");
  suite::glo().TIPO_NOM = "MENSUAL";  // cut to 4
  EXPECT_EQ(GLO.TIPO_NOM.get(), "MENS");
  GLO.TIPO_LIQ = "Particular";
  EXPECT_TRUE(GLO.TIPO_LIQ == "Particular  ");
}

}  // namespace
