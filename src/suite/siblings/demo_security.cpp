/*
 * Fills the security tables of a demo company in three passes: users, then their rights, then help
 * texts. Each pass clears its record buffer, sets the fields and hands the buffer to write_row,
 * which adds the row only if its key is not found. One list of users with four permission flags
 * drives the first two passes, so a change to a flag changes both the stored rights and which
 * procedures are granted. The counts of all passes gather in one DemoSecurityCounts, and an
 * exception from write_row ends the load with the rows before it already written.
 */
#include "suite/siblings/demo_security.h"

#include <stdexcept>

#include <fmt/format.h>

#include "suite/tables/security.h"

namespace sib {
namespace {

// Expects the buffer to hold the complete new row, because the key fields are read from it for the
// lookup and add() then writes the same buffer. A row found by its key is counted and not compared
// with the new values, so running the load again does not bring back rights or texts that were
// edited since.
template <class T>
void write_row(T& table, const db::Key& key, DemoSecurityCounts& counts) {
  if (table.get(key)) {
    ++counts.present;
    return;
  }
  // The exception carries the table's name with both error texts, because the caller sees only
  // what() and three different tables pass through here.
  if (!table.add())
    throw std::runtime_error(
        fmt::format("{}: {} {}", table.buffer().table(), table.error(), table.driver_error()));
  ++counts.added;
}

}  // namespace

// The list is built once, at the first call, and shared by reference afterwards. The names are
// stored in PROCEDIMIENTO exactly as spelled here, mixed case included, and load_demo_security
// compares some of them letter by letter, so a change of spelling here must be made there too.
const std::vector<std::string>& demo_procedures() {
  static const std::vector<std::string> names = {"Klldm:TreeApp",
                                                 "Wnld:frmVLD",
                                                 "KLLD:WinCla",
                                                 "KLLD:FrmQCL",
                                                 "KLLD:WinClaLQE",
                                                 "Klld:FrmQCLLQE",
                                                 "KLLD:CLASIFICADO",
                                                 "KLLD:DISRMPTO",
                                                 "klld:FrmQTRC",
                                                 "Wnld:BrwCptos",
                                                 "Wnld:BrwLqe",
                                                 "Wnld:frmLqe",
                                                 "Wnld:FrmLQD",
                                                 "Wnld:BrwLqeLqd",
                                                 "Wnld:frmLqeEst",
                                                 "Wnld:WinBorraLQD",
                                                 "KPS035A",
                                                 "pss022c",
                                                 "PS035",
                                                 "PS035B",
                                                 "PS035E",
                                                 "KLLD:WINgenNVNLQE",
                                                 "PS031d",
                                                 "OLQDEF",
                                                 "KLQD015",
                                                 "ps034",
                                                 "KLLD:CONTABILIZALQE",
                                                 "Wnld:BrwLqeDEV",
                                                 "Wnld:WinLQEDev",
                                                 "KLLD:DEVDEF",
                                                 "Wnld:SlcLqeDEV",
                                                 "Wnld:BrwLqeCNV",
                                                 "Wnld:FrmLQECNV",
                                                 "Wnld:FrmLQDCNV",
                                                 "Wnld:BrwLqePagApl",
                                                 "Wnld:AutAplazado",
                                                 "wnld:WinLqeFecha",
                                                 "Wnld:SlsLQEfechas",
                                                 "wnld:SlcLQE",
                                                 "Klld:ColectivasLQE",
                                                 "KlldFrmQLQE",
                                                 "Klld:WinSlcEmp",
                                                 "Klld:ColectivasLQECNV",
                                                 "Klld:WinSlcEmpCNV",
                                                 "KllD:WinImpLQE",
                                                 "Klld:BrwLqeRlq",
                                                 "Wnld:frmLqeRlq",
                                                 "Wnld:FrmLQDRlq",
                                                 "Klld:WinAutRlq",
                                                 "Klld:BrwLqeRlqManual",
                                                 "Klld:frmLqeRlqManual",
                                                 "Wnld:FrmLQDRlqManual",
                                                 "LIQ020",
                                                 "LIQ021",
                                                 "KLIQ600",
                                                 "liq630r",
                                                 "liq640",
                                                 "wnld:Lqd645r",
                                                 "wnld:Lqd650r",
                                                 "Klld:WinRptLqeRlq",
                                                 "Klld:RptLqeRlq",
                                                 "Klld:RptLqeRlqEsp",
                                                 "Klld:WinRptLqeRlqManual",
                                                 "Klld:RptLqeRlqManual",
                                                 "Klld:WinRptLQE",
                                                 "wnld:WinCptLqe",
                                                 "Klld:WinCptLqe",
                                                 "KLLD:CptLiqDef",
                                                 "KLLD:CptLiqRes",
                                                 "Klld:WinTotCptLqe",
                                                 "KLLD:TotCptLiqDef",
                                                 "Klld:RelPago",
                                                 "KLLD:RelPagLiqDef",
                                                 "KLLD:RelPagLiqDefBan",
                                                 "KLLD:RelPagLiqDefTBan"};
  return names;
}

DemoSecurityCounts load_demo_security(std::string_view company, std::string_view application,
                                      std::string_view administrator) {
  // Without an extra login the load handles 234 rows: 3 users, 223 rights and 8 help texts. With
  // one it handles 311: 4 users, 299 rights and 8 texts. On a normal return, added and present
  // together give that total.
  DemoSecurityCounts counts;
  db::Table<ZUSURecord> users;
  // Holds bare pointers, so the text behind code and name must live as long as the list.
  struct User {
    const char* code;
    const char* name;
    uint8_t add, change, remove, view;
  };
  // This copy owns the text that the extra entry's code points to; it has to stay declared ahead
  // of the list and unchanged while the list is in use. The string_view itself need not end in a
  // null character, which c_str() supplies.
  const std::string login(administrator);
  std::vector<User> list = {{"ADMIN", "Administrador de nómina", 1, 1, 1, 1},
                            {"AUXILIAR", "Auxiliar de nómina", 1, 1, 0, 1},
                            {"CONSULTA", "Usuario de consulta", 0, 0, 0, 1}};
  // A login equal to one of the three fixed codes adds no second entry, so no user is written
  // twice under one code. The comparison is exact, including case. An empty login, the default,
  // adds nobody.
  if (!login.empty() && login != "ADMIN" && login != "AUXILIAR" && login != "CONSULTA")
    list.push_back({login.c_str(), "Administrador (usuario del sistema)", 1, 1, 1, 1});
  for (const User& u : list) {
    // A lookup that found a row may have left that row's values in the buffer, so each user starts
    // from a cleared one.
    users.clear();
    users.USUARIO = u.code;
    users.NOMBRE = u.name;
    // Each demo user gets a group of their own, named like the user.
    users.GRUPO = u.code;
    users.COMPANIA = company;
    write_row(users, users.ZUSULLAVE, counts);
  }

  db::Table<ZDERRecord> rights;
  // Writes one right for one user and procedure, copying the four flags of the user as they are.
  // It captures the buffer and the counts by reference and is used only inside this function.
  auto grant = [&](const User& u, const std::string& procedure) {
    rights.clear();
    rights.USUARIO = u.code;
    rights.APLICACION = application;
    rights.PROCEDIMIENTO = procedure;
    rights.A_ADI = u.add;
    rights.A_MOD = u.change;
    rights.A_BOR = u.remove;
    rights.A_VERONLY = u.view;
    write_row(rights, rights.ZDERLLAVE, counts);
  };
  // A user who may only look gets no right on the runs that post and reverse.
  const auto posts = [](const std::string& p) {
    // These are exact spellings from demo_procedures(); a name that differs only in case would not
    // be held back.
    return p == "KLQD015" || p == "KLLD:CONTABILIZALQE" || p == "KLLD:DEVDEF";
  };
  // Any of add, change or remove is enough to get the whole list. ADMIN and AUXILIAR therefore get
  // all 75 procedures, while CONSULTA, with 0, 0, 0, gets 72, the three runs named in posts being
  // left out.
  for (const User& u : list)
    for (const std::string& p : demo_procedures())
      if (u.add || u.change || u.remove || !posts(p)) grant(u, p);
  // The remove flag doubles as the mark of an administrator: ADMIN and the extra login have it,
  // AUXILIAR and CONSULTA do not. Giving another user the right to delete would also give them
  // ZEF045, which is not in demo_procedures() and is granted only here.
  for (const User& u : list)  // only administrators define security
    if (u.remove) grant(u, "ZEF045");

  struct Help {
    const char* procedure;
    const char* title;
    const char* text;
  };
  // Each procedure named here is also in demo_procedures(), with the same spelling, so the texts
  // belong to windows the demo users have rights on. The ampersand in the first text is part of
  // the button's caption as it is quoted.
  const Help help[] = {
      {"Klldm:TreeApp", "Liquidaciones Definitivas",
       "Desde este árbol se inicia cada proceso del módulo en su propia ventana. Use "
       "\"&Expandir Todo\" para ver todas las opciones y el buscador para encontrar un proceso "
       "por su nombre."},
      {"Wnld:BrwLqe", "Liquidación Definitiva",
       "Registre el encabezado de la liquidación del empleado, liquídela con \"Liquida\" y "
       "autorícela con \"Autoriza\". Una liquidación autorizada ya no se puede cambiar ni "
       "borrar."},
      {"Wnld:frmLqe", "Encabezado de Liquidación",
       "Indique el empleado, el motivo y la fecha de retiro. Los periodos, la forma de pago y "
       "la estructura se toman del empleado y se pueden cambiar antes de aceptar."},
      {"Wnld:FrmLQD", "Línea de Liquidación",
       "Cada línea liquida un concepto del empleado. El valor, las horas y la estructura "
       "administrativa de la línea se pueden ajustar a mano."},
      {"Wnld:BrwLqeLqd", "Registro de Liquidaciones",
       "Muestra todas las liquidaciones, en cualquier estado, con sus líneas. Desde aquí se "
       "puede cambiar el estado de una liquidación."},
      {"Wnld:frmVLD", "Parámetros de Liquidación",
       "Defina si la fecha de retiro se incluye, el formato de impresión de la liquidación y "
       "el componente de cálculo."},
      {"KLLD:WinClaLQE", "Clasificación de Liquidaciones",
       "Dé prioridad a los criterios que deben aplicarse y acótelos con los valores Desde y "
       "Hasta."},
      {"Wnld:WinBorraLQD", "Borrar Liquidación",
       "Borra las líneas calculadas de la liquidación actual o de todas las pendientes y, si "
       "se marca, también los encabezados."},
  };
  db::Table<ZAYURecord> texts;
  for (const Help& h : help) {
    texts.clear();
    texts.APLICACION = application;
    // The module is fixed, while the application follows the argument; loading for another
    // application still files the texts under this module.
    texts.MODULO = "KLLD";
    texts.PROCEDIMIENTO = h.procedure;
    texts.TITULO = h.title;
    texts.TEXTO = h.text;
    write_row(texts, texts.ZAYULLAVE, counts);
  }
  return counts;
}

}  // namespace sib
