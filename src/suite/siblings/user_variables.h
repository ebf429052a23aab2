#pragma once
// LEERVSV: user variables of VSV. The key is compared without regard to case; a key that
// has no row yet gets one, holding the caller's description, type and default, so that an
// administrator finds it and can change it.
#include <string>
#include <string_view>

// The stored value (clipped), or the default when the row holds none (a blank value, or
// for type "Numerica" a value that is not a number). A blank key, or one that is not plain
// text, answers the default and creates nothing. flag and the last two texts are not used.
std::string LEERVSV(std::string_view key, int flag, std::string_view description,
                    std::string_view type, std::string_view def, std::string_view = {},
                    std::string_view = {});
