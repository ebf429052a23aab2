/*
 * Looks up a user's rights for a procedure, and the security settings of procedures, controls,
 * tables and fields, by keyed reads. The LEER functions trim the names, refuse those too long for
 * their key fields and return strings of fixed width that are cut by position, with blanks for a
 * missing row. O_VERIFI returns a Rights value and copies it into ZEF as well. The table objects
 * are thread_local, so a call reuses the buffer of the last call on its thread and primes the key
 * afresh.
 */
#include "suite/siblings/security.h"

#include "platform/rt/text.h"
#include "suite/siblings/sql_literal.h"
#include "suite/siblings/text_fit.h"
#include "suite/globals.h"
#include "suite/tables/security.h"

namespace {

// The flag takes exactly one position, so the ones after it in the joined strings of LEERSFL and
// LEERSFC stay where their readers look.
std::string first_char(const db::TextField& f) {
  return sib::fit(f.text(), 1);
}

void publish(const zef55::Rights& r) {
  ZEF.A_ADI = r.A_ADI;
  ZEF.A_MOD = r.A_MOD;
  ZEF.A_BOR = r.A_BOR;
  ZEF.A_VERONLY = r.A_VERONLY;
}

// The rights row of the user for the application and procedure, in the buffer.
bool find_rights(db::Table<ZDERRecord>& t, const std::string& user, const std::string& app,
                 const std::string& procedure) {
  // The buffer still holds the row of the last call on this thread, so it is cleared before the
  // key is set.
  t.clear();
  t.USUARIO = user;
  t.APLICACION = app;
  t.PROCEDIMIENTO = procedure;
  // The exact key is tried first; the query below runs only when it misses, as when the row's
  // procedure is stored in another case.
  if (t.get(t.ZDERLLAVE)) return true;
  // A refused literal ends the search as if there were no row. The check follows each call, before
  // the next literal is made.
  const std::string u = FNSQLFMT(user);
  if (kllq::last_literal_refused()) return false;
  const std::string a = FNSQLFMT(rt::upper(app));
  if (kllq::last_literal_refused()) return false;
  const std::string p = FNSQLFMT(rt::upper(procedure));
  if (kllq::last_literal_refused()) return false;
  // The user is compared as given; the application and procedure ignore case and trailing blanks.
  // When several rows match, the first by PROCEDIMIENTO is taken.
  return t.sql("SELECT * FROM ZDER WHERE USUARIO = " + u + " AND RTRIM(UPPER(APLICACION)) = " + a +
               " AND RTRIM(UPPER(PROCEDIMIENTO)) = " + p + " ORDER BY PROCEDIMIENTO") &&
         t.next();
}

}  // namespace

// The result starts as refused with all rights 0, and every failed step leaves it so.
zef55::Rights O_VERIFI(std::string_view user_in, std::string_view application,
                       std::string_view procedure_in) {
  thread_local db::Table<ZUSURecord> users;
  thread_local db::Table<ZDERRecord> rights;
  zef55::Rights r;
  const std::string user = rt::trim(user_in);
  const std::string procedure = rt::trim(procedure_in);
  const std::string app = rt::trim(application);
  // An empty user or procedure is refused without a read; an empty application is not, and goes on
  // to the lookup.
  if (!user.empty() && !procedure.empty() && sib::fits(user, users.USUARIO.capacity()) &&
      sib::fits(app, rights.APLICACION.capacity()) &&
      sib::fits(procedure, rights.PROCEDIMIENTO.capacity())) {
    users.clear();
    users.USUARIO = user;
    // A blank ESTADO is what counts as active. The rights are looked up only after the user has
    // passed.
    if (users.get(users.ZUSULLAVE) && users.ESTADO.empty() &&
        find_rights(rights, user, app, procedure)) {
      // The row itself grants access: with all four rights 0 the user is still allowed, though
      // sum() gives 0.
      r.allowed = true;
      r.A_ADI = rights.A_ADI.value();
      r.A_MOD = rights.A_MOD.value();
      r.A_BOR = rights.A_BOR.value();
      r.A_VERONLY = rights.A_VERONLY.value();
    }
  }
  // Published on refusal too, so that ZEF doesn't keep the rights of an earlier call.
  publish(r);
  return r;
}

std::string LEERSPR(std::string_view application, std::string_view procedure) {
  thread_local db::Table<ZSPRRecord> t;
  const std::string app = rt::trim(application), proc = rt::trim(procedure);
  if (!sib::fits(app, t.APLICACION.capacity()) || !sib::fits(proc, t.PROCEDIMIENTO.capacity()))
    return " ";
  t.clear();
  t.APLICACION = app;
  t.PROCEDIMIENTO = proc;
  return t.get(t.ZSPRLLAVE) ? first_char(t.SEGURIDAD) : " ";
}

// The control name is upper-cased here and when ZEF045 saves it, so the two meet on one key. The
// application, procedure and group keep their case.
std::string LEERSCC(std::string_view application, std::string_view procedure,
                    std::string_view control, std::string_view group, int) {
  thread_local db::Table<ZSCCRecord> t;
  const std::string app = rt::trim(application), proc = rt::trim(procedure);
  const std::string use = rt::upper(rt::trim(control)), grp = rt::trim(group);
  if (!sib::fits(app, t.APLICACION.capacity()) || !sib::fits(proc, t.PROCEDIMIENTO.capacity()) ||
      !sib::fits(use, t.CONTROL.capacity()) || !sib::fits(grp, t.GRUPO.capacity()))
    return "  ";
  t.clear();
  t.APLICACION = app;
  t.PROCEDIMIENTO = proc;
  t.CONTROL = use;
  t.GRUPO = grp;
  return t.get(t.ZSCCLLAVE) ? sib::fit(t.RESPUESTA.str(), 2) : "  ";
}

std::string LEERSFL(std::string_view table, int) {
  thread_local db::Table<ZSFLRecord> t;
  const std::string name = rt::upper(rt::trim(table));
  t.clear();
  t.TABLA = name;
  if (!sib::fits(name, t.TABLA.capacity()) || !t.get(t.ZSFLLLAVE)) return std::string(21, ' ');
  // Counted from 0, the audit name fills 0 to 17 and the flags stand at 18, 19 and 20.
  return sib::fit(t.AUDITORIA.text(), 18) + first_char(t.SEG_CAMPOS) + first_char(t.POR_GRUPO) +
         first_char(t.CIERRA);
}

// An empty group is a key value of its own: it finds the row saved for a table whose security does
// not go by group.
std::string LEERSFC(std::string_view table, std::string_view field, std::string_view group, int) {
  thread_local db::Table<ZSFCRecord> t;
  const std::string name = rt::upper(rt::trim(table)), use = rt::upper(rt::trim(field)),
                    grp = rt::trim(group);
  if (!sib::fits(name, t.TABLA.capacity()) || !sib::fits(use, t.CAMPO.capacity()) ||
      !sib::fits(grp, t.GRUPO.capacity()))
    return std::string(25, ' ');
  t.clear();
  t.TABLA = name;
  t.CAMPO = use;
  t.GRUPO = grp;
  if (!t.get(t.ZSFCLLAVE)) return std::string(25, ' ');
  // 20 characters of prompt and five flags make the 25 that the blank answers above also have.
  return sib::fit(t.PROMPT.text(), 20) + first_char(t.DESHABILITA) + first_char(t.NO_REQUERIDO) +
         first_char(t.REQUERIDO) + first_char(t.OCULTA) + first_char(t.DESHABILITA_CAMBIO);
}
