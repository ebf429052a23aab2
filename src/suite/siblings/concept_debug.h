#pragma once
// KLCO3:WINCPTDEBUG: the window that turns a concept variable used as a debug switch
// ("Ldf:Debug") on or off, concept by concept. Returns when the user closes it.
#include <string_view>

void KLCO3_WINCPTDEBUG(std::string_view variable);
