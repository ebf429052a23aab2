#pragma once
// LEERVSV: user variables of VSV. The key is compared without regard to case; a key that
// has no row yet gets one, holding the caller's description, type and default, so that an
// administrator finds it and can change it.
#include <string>
#include <string_view>
#include <vector>

// The stored value (clipped), or the default when the row holds none (a blank value, or
// for type "Numerica" a value that is not a number). A blank key, or one that is not plain
// text, answers the default and creates nothing. flag and the last two texts are not used.
std::string LEERVSV(std::string_view key, int flag, std::string_view description,
                    std::string_view type, std::string_view def, std::string_view = {},
                    std::string_view = {});

// O_LLENACOLAVSV: the user variables whose process (VSV:PROCESO) contains the process name,
// compared without regard to case, take the place of that process's rows in GLO:QVSV (the
// rows of other processes stay). Returns the number listed, -1 when the read failed.
int O_LLENACOLAVSV(std::string_view proceso);

// O_CARGARVSV: every user variable into the process's memory for the computation (flag 1;
// any other flag loads nothing). Returns the number loaded, -1 when the read failed.
int O_CARGARVSV(int flag);

// ODRIVERPEGAR: the engine's concatenation operator, also left in GLO:DRIVERPEGAR.
std::string ODRIVERPEGAR(std::string_view = {});

namespace kllq {

struct UserVariable {
  std::string IDVARIABLE, RELACION, ARGUMENTO, DATO;
};
// What the last O_CARGARVSV loaded (MEM:QGLVSV).
std::vector<UserVariable> loaded_user_variables();

}  // namespace kllq
