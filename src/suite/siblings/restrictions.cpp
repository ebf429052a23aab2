/*
 * Checks two codes against a restriction list in the way a user variable directs. Only the first
 * letter of its value counts, so "si" works as S, and the list is not read when checking is off.
 * The first listed code decides the answer.
 */
#include "suite/siblings/restrictions.h"

#include "platform/rt/text.h"
#include "suite/siblings/text_fit.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables/restrictions.h"
#include "platform/ui/message.h"

std::string O_LISTARST(std::string_view kind, std::string_view code1, std::string_view code2,
                       std::string_view variable, int flag, std::string_view description,
                       std::string_view type, std::string_view def) {
  const std::string mode =
      rt::upper(rt::left_trim(LEERVSV(variable, flag, description, type, def))).substr(0, 1);
  if (mode != "S" && mode != "M") return "0";
  db::Table<LRSTRecord> t;
  for (std::string_view code : {code1, code2}) {
    const std::string c = rt::trim(code);
    // A code longer than the key column cannot be listed; cut to fit, it could match another.
    if (c.empty() || !sib::fits(c, t.CODIGO.capacity())) continue;
    t.clear();
    t.TIPO = rt::upper(rt::clip(kind));
    t.CODIGO = c;
    if (!t.get(t.LRSTLLAVE)) continue;
    if (mode == "S") return "2";
    const std::string text =
        t.MENSAJE.empty() ? "El código " + c + " tiene una restricción" : t.MENSAJE.text();
    ui::message(text, "Advertencia", ui::Icon::Exclamation);
    return "1";
  }
  return "0";
}
