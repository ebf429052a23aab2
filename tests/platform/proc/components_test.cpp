/*
 * Checks that a component is registered and found under a kind plus a plain name, and that both
 * calls apply the same rule to that name: one that breaks it is refused by either.
 */
#include "platform/proc/components.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Components, PlainNamesOnlyNeverAPath) {
  std::string got;
  ASSERT_TRUE(
      proc::register_component("formato", "FMT_LIQ01", [&](const std::string& a) { got = a; }));
  EXPECT_FALSE(proc::register_component("formato", "fmt_liq01", [](const std::string&) {}))
      << "a name is taken in any case";
  EXPECT_TRUE(proc::register_component("politica", "FMT_LIQ01", [](const std::string&) {}))
      << "kinds do not share names";

  // Blanks around the name are dropped and case is ignored, yet the blank inside "FMT LIQ" below
  // is an error.
  const proc::Found f = proc::find_component("formato", "  fmt_liq01 ");
  ASSERT_TRUE(f) << f.error;
  f.fn("seleccion");
  EXPECT_EQ(got, "seleccion");

  const char* not_plain[] = {"..\\KLDFN", "/tmp/x", "FMT.dll", "FMT LIQ", ""};
  for (const char* name : not_plain) {
    const proc::Found miss = proc::find_component("formato", name);
    EXPECT_FALSE(miss) << name;
    EXPECT_EQ(miss.error,
              "El nombre \"" + std::string(name) +
                  "\" no es válido para un componente formato: solo letras, dígitos y _");
    EXPECT_FALSE(proc::register_component("formato", name, [](const std::string&) {})) << name;
  }
  EXPECT_EQ(proc::find_component("formato", "OTRO").error,
            "No hay un componente formato llamado OTRO");
  // The kind matches in any case too. The refused fmt_liq01 left no second entry, and the politica
  // one is not listed.
  EXPECT_EQ(proc::component_names("FORMATO"), std::vector<std::string>{"FMT_LIQ01"});
}

}  // namespace
