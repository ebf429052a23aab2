// Wnld:FrmLQDCNV: one line of a settlement by collective agreement, the register's line form
// with the header's organisational codes and the company's structure list.
#include "register/register.h"
#include "variants/variants.h"

using register_::LineFormConfig;

void Wnld_FrmLQDCNV() {
  register_::run_line_form({.procedure = "Wnld:FrmLQDCNV",
                            .window = "KLLD028",
                            .caption = "Registro Liquidacion",
                            .width = 321,
                            .height = 221,
                            .origin = LineFormConfig::Origin::Header,
                            .tie = LineFormConfig::Tie::None,
                            .structure = register_::LineStructure::Variant::CompanyList,
                            .notice = ui::Icon::Information,
                            .delete_text = ""});
}
