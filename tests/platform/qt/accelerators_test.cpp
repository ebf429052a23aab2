// A window's accelerators: Alt and a letter reach one control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/qt_convert.h"

namespace {

using ui::qtview::unique_accelerators;

TEST(Accelerators, EachLetterReachesOneControlOfTheWindow) {
  const struct {
    const char* name;
    std::vector<std::string> captions;
    std::vector<const char*> shown;
  } cases[] = {
      {"the header's and the lines' buttons of one browse",
       {"&Insertar", "&Cambiar", "&Borrar", "", "&Insertar", "&Cambiar", "&Borrar"},
       {"&Insertar", "&Cambiar", "&Borrar", "", "I&nsertar", "C&ambiar", "B&orrar"}},
      {"a letter another caption claims is not taken",
       {"&Aceptar", "&Salir", "&Sumar"},
       {"&Aceptar", "&Salir", "S&umar"}},
      {"letters compare without case; an accented letter is one of its own",
       {"&uno", "&Única", "&Ubicación"},
       {"&uno", "&Única", "U&bicación"}},
      {"no letter left: no accelerator", {"&ab", "&ba", "&ab"}, {"&ab", "&ba", "ab"}},
      {"a doubled & is text, not an accelerator", {"&B", "A && &B"}, {"&B", "&A && B"}},
      {"captions without accelerators stay", {"Salir", "", "Ayuda"}, {"Salir", "", "Ayuda"}},
  };
  for (const auto& c : cases) {
    const std::vector<QString> got = unique_accelerators(c.captions);
    // Stops the case here on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(got.size(), c.shown.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_EQ(got[i].toStdString(), c.shown[i]) << c.name << " #" << i;
  }
}

}  // namespace
