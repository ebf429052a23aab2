// Wnld:FrmLQD: one settlement line of the header in the thread's LQE buffer, with its concept,
// amounts and, on the "Estructura" tab, its structure codes.
#include "register/register.h"

void Wnld_FrmLQD() {
  register_::run_line_form({.procedure = "Wnld:FrmLQD",
                            .window = "FRMLQD",
                            .caption = "Registro Liquidacion",
                            .origin = register_::LineFormConfig::Origin::Employee,
                            .tie = register_::LineFormConfig::Tie::Automatic});
}
