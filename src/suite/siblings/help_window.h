#pragma once
// O_TRAERTF: the procedure's help text (ZAYU), shown in a window.
#include <string_view>

// Looks the help up by application, module and procedure name (then by the name with '_'
// for ':') and shows it in the window "Ayuda" until the user closes it; without a help
// text, says so in a message. Returns whether a text was found.
bool O_TRAERTF(std::string_view help_name, std::string_view application, std::string_view module,
               std::string_view procedure);
