#pragma once
// The folder where runs write their files (run log, voucher files, documents): the setting
// KLLD_OUTPUT, else the user's data folder ($XDG_DATA_HOME/klld, or ~/.local/share/klld),
// else the working folder. Absolute; made when first asked for.
#include <string>

namespace suite {

std::string output_folder();
// Tests: the folder runs write into; blank gives back the configured one.
void set_output_folder(std::string folder);

}  // namespace suite
