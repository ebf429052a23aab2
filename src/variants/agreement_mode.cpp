// The suite's collective-agreement mode, set at start-up from the settings file: with
// [Convenios] Activo=1 the menu tree offers the agreement register in place of the individual
// one, and the closing and reversal take agreement rows and contracts into account.
#include "frame/frame.h"
#include "platform/rt/text.h"
#include "suite/globals.h"
#include "variants/variants.h"

namespace variants {

void apply_agreement_mode() {
  const fw::INIClass* settings = frame::settings_manager();
  const std::string value = settings ? rt::clip(settings->Fetch("Convenios", "Activo")) : "";
  suite::glo().IND_CONVENIO = value == "1" ? "1" : "";
}

}  // namespace variants
