/*
 * Checks that the translator swaps whole texts, ignoring trailing spaces but not case, returns
 * unknown ones unchanged, and forgets its pairs on Kill.
 */
#include "platform/framework/translator.h"

#include <gtest/gtest.h>

TEST(Translator, TranslatesKnownTextsAndPassesTheRest) {
  fw::TranslatorClass t;
  t.Init();
  EXPECT_EQ(t.TranslateString("&Aceptar"), "&Aceptar");
  t.AddTranslation("&OK", "&Aceptar");
  // Trailing spaces do not count, so this and the next pair share a key.
  t.AddTranslation("Cancel  ", "Cancelar");
  t.AddTranslation("Cancel", "&Cancelar");  // the later pair wins
  EXPECT_EQ(t.TranslateString("&OK"), "&Aceptar");
  EXPECT_EQ(t.TranslateString("Cancel "), "&Cancelar");
  EXPECT_EQ(t.TranslateString("ok"), "ok") << "case counts";
  EXPECT_EQ(t.TranslateString("  Otro "), "  Otro ") << "unknown text is left as it is";
  t.Kill();
  EXPECT_EQ(t.TranslateString("&OK"), "&OK");
}
