// Wnld:FrmLQDRlq and Wnld:FrmLQDRlqManual: the line forms of the automatic and the manual
// re-settlement, the register's line form with the previous values and the link the header
// calls for.
#include "register/register.h"
#include "resettlement/resettlement.h"

using register_::LineFormConfig;

// Opens the shared line form with the previous values on and the automatic tie. The state_typed
// setting is not given here, so it keeps the default of LineFormConfig.
void Wnld_FrmLQDRlq() {
  // C++ requires designated fields in the order the struct declares them, so a new setting must be
  // inserted at its declared place.
  register_::run_line_form({.procedure = "Wnld:FrmLQDRlq",
                            .window = "KLLD074",
                            .caption = "Registro Liquidacion por Reliquidacion",
                            .width = 321,
                            .height = 266,
                            .groups = true,
                            .previous_values = true,
                            .list_height = 83,
                            .origin = LineFormConfig::Origin::Employee,
                            .tie = LineFormConfig::Tie::Automatic,
                            .notice = ui::Icon::Information,
                            .delete_text = ""});
}

// Differs from the automatic form by leaving previous_values at its default, turning state_typed
// off and using the manual tie. The list is 27 units taller (110 against 83) in a window of the
// same 321 by 266.
void Wnld_FrmLQDRlqManual() {
  register_::run_line_form({.procedure = "Wnld:FrmLQDRlqManual",
                            .window = "KLLD009",
                            .caption = "Registro  Reliquidacion Manual",
                            .width = 321,
                            .height = 266,
                            .groups = true,
                            .state_typed = false,
                            .list_height = 110,
                            .origin = LineFormConfig::Origin::Employee,
                            .tie = LineFormConfig::Tie::Manual,
                            .notice = ui::Icon::Information,
                            .delete_text = ""});
}
