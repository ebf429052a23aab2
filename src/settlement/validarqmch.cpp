// ValidarQMCH: the accounts and required indices of the voucher lines.
#include "platform/rt/text.h"
#include "settlement/voucher_lines.h"
#include "suite/siblings/sql_literal.h"

namespace posting {
namespace {

// Indexed by the same position as index_values and kIndexNames: position 1 is IDTERCERO and its
// text names TERCERO, position 11 is the level. Reordering one of the three without the others
// would report the wrong index.
constexpr std::array<const char*, 12> kRequiredBlank = {
    " NO CARGO EL INDICE UBICACIÓN - REVISE",    " NO CARGO EL INDICE TERCERO - REVISE",
    " NO CARGO EL INDICE CCOSTO - REVISE",       " NO CARGO EL INDICE AREA - REVISE",
    " NO CARGO EL INDICE DEPARTAMENTO - REVISE", " NO CARGO EL INDICE GRUPO - REVISE",
    " NO CARGO EL INDICE SUBGRUPO - REVISE",     " NO CARGO EL INDICE PRODUCTO - REVISE",
    " NO CARGO EL INDICE SECCION - REVISE",      " NO CARGO EL INDICE SUCURSAL - REVISE",
    " NO CARGO EL INDICE PROYECTO - REVISE",     " NO CARGO EL INDICE NIVEL - REVISE"};

void add_failure(std::string& failed, const std::string& what) {
  if (!failed.empty()) failed += "; ";
  failed += what;
}

}  // namespace

bool validarqmch(settlement::StepContext& ctx, AccountLookups& accounts, const VoucherLines& lines,
                 const AccountBook& where, std::string& failed) {
  failed.clear();
  ctx.traced([&] { return std::string(48, ' '); });
  ctx.traced("----------------ValidarQMCH---------------------");
  // An empty set passes here with only a log line; voucher_lines_step is where it is refused.
  if (lines.empty()) {
    ctx.line(" NO EXISTE MOVIMIENTO CONTABLE A VALIDAR -  POR FAVOR REVISE ");
    return true;
  }
  const std::string book = rt::trim(where.book);
  // Set once and never reset, so the traced ERRORR# shows 1 for the first failing line and for
  // each line after it.
  bool error = false;
  for (const auto& [key, line] : lines) {
    const std::string account = rt::trim(key.CUENTA);
    // A missing account does not end the work on its line: its indices are checked as well, so one
    // line can add two entries to failed.
    if (!accounts.in_book(where.company, key.CUENTA, book).found) {
      ctx.line(" CUENTA " + account + " LIBRO " + rt::left(rt::cut(where.book, 16), 16) +
               " NO EXISTENTE EN PLAN DE CUENTA - REVISE");
      add_failure(failed, "CUE.COMPANIA = " + FNSQLFMT(where.company) +
                              " AND CUE.CUENTA = " + FNSQLFMT(account) +
                              " AND CUE.LIBRO = " + FNSQLFMT(book) + " NO EXISTE");
      error = true;
    }
    const std::string indices = rt::upper(rt::trim(line.INDICES));
    const IndexValues values = index_values(key, line.NIVEL);
    std::string blank;
    for (size_t i = 0; i < values.size(); ++i) {
      // Only an index that the account requires and that is blank after trimming goes on to be
      // reported.
      if (!index_named(indices, i) || !rt::trim(values[i]).empty()) continue;
      ctx.line("PARA LA CUENTA " + account + kRequiredBlank[i]);
      blank += std::string(blank.empty() ? "" : ",") + rt::upper(kIndexNames[i]);
      error = true;
    }
    // Each blank index has its own log line, but failed gets one entry per voucher line. Two blank
    // indices on account 5105 give "CUENTA 5105 INDICES VACIOS " and the two names joined by a
    // comma.
    if (!blank.empty()) add_failure(failed, "CUENTA " + account + " INDICES VACIOS " + blank);
    ctx.traced([&] {
      return "CUENTA " + account + " INDICES " + indices + " VALOR " + cents_text(line.VALOR) +
             " ERRORR# " + (error ? "1" : "0") + " CONTINUA# 1";
    });
  }
  return !error;
}

}  // namespace posting
