#pragma once
// The native accounting voucher of one settlement: its voucher lines become MCH rows, each
// voucher type among them gets its header MCP (numbered by OGENCBT, or the header of a
// document number handed in) with totals counted from the header's lines, the summary
// lines go to the voucher text file and the run log, and the payables become invoices FCT
// with their instalments FCTI.
//
// The voucher knows nothing of where its lines come from: the posting hands it the lines
// and payables that PasarMCH built (procesamcn.cpp); a counter-voucher hands it its own
// lines (voucher_lines.h), no payables, its source and its policy:
//
//   VoucherSource src = ...;              // company, posting key, periods, settings
//   VoucherPolicy counter;
//   counter.period_key = false;           // its lines carry no period key
//   counter.lines_logged = false;         // an empty list is only traced
//   std::vector<VoucherMade> made;
//   if (!native_voucher(ctx, lines, {}, src, counter, made)) ...the run's stop step...
//
// It returns false when the voucher must not stand, after writing why through the context
// (and, on the desktop, its box); the caller's transaction takes back what it wrote.
#include <string>
#include <vector>

#include "settlement/payables.h"
#include "settlement/step_context.h"
#include "settlement/voucher_lines.h"

namespace posting {

// A voucher made for a settlement.
struct VoucherMade {
  std::string type;    // voucher type
  std::string number;  // document number
  std::string key;     // the voucher's key (MCP)
};

// What the voucher is made for, besides its lines.
struct VoucherSource {
  std::string company;  // trimmed GLO:CIAUSR
  // The posting key of the settlement (GLOC:TABLA, GLOC:CNSTABLA): every line carries it, the
  // key cut to the 40 characters MCH.CNSTABLA holds, and the voucher finds its lines by it.
  std::string tabla, cnstabla;
  std::string detalle;                      // MCP.DETALLE (GLOC:DETALLEMCP)
  std::string cpc_ano, cpc_mes;             // the accounting period
  std::string payroll_type, payroll_class;  // of the payroll period, for the summary
  std::string ano, mes, periodo;            // the summary's period: year, month and period
  // A document number whose header (of each voucher type, in the period) takes the lines;
  // blank: every voucher type gets a new header and number.
  std::string document;
  bool chq_por_fecha = false;  // Kllg:CHQPorFecha 'S': lines dated in another month keep it
  std::string usuario;
  // The payables: Daca:TpNativa, Kllg:ChqIndiceDts, the payable affiliate key, and the
  // settlement's employee, cost centre, retirement date (YYYYMMDD), payroll and user group.
  std::string tp_nativa, indice_dts, afiliado, employee, ccosto, payroll, grupo;
  int32_t retirement_ymd = 0;
};

// How the voucher differs between its callers.
struct VoucherPolicy {
  bool period_key = true;    // MCH.PERIODO takes the line's year and month
  bool lines_logged = true;  // no lines: the posting's log line (else traced only, shorter)
  bool swap_sides = false;   // every line is written with debit and credit exchanged
};

// The posting key as MCH.CNSTABLA stores it: what the voucher's searches compare with.
std::string stored_posting_key(const VoucherSource& src);

// The counterpart rule of a payables invoice: with Daca:TpNativa 'E' or 'X', the counterpart
// (DTS) of the settlement's cost centre in the structure index Kllg:ChqIndiceDts; blank
// otherwise. False, logged and boxed, when the structure has no such value.
bool structure_counterpart(settlement::StepContext& ctx, const VoucherSource& src,
                           std::string& tercero);

// The header key of the made vouchers, in voucher-type order, goes to made.
bool native_voucher(settlement::StepContext& ctx, VoucherLines& lines, const Payables& payables,
                    const VoucherSource& src, const VoucherPolicy& policy,
                    std::vector<VoucherMade>& made);

// Its steps, in the order native_voucher runs them.
// The lines, under the provisional header key it makes (into key); lines is emptied.
bool voucher_lines_step(settlement::StepContext& ctx, VoucherLines& lines, const VoucherSource& src,
                        const VoucherPolicy& policy, std::string& key);
// The headers of the lines made under key.
bool voucher_headers_step(settlement::StepContext& ctx, const VoucherSource& src,
                          const std::string& key, std::vector<VoucherMade>& made);
bool voucher_payables_step(settlement::StepContext& ctx, const Payables& payables,
                           const VoucherSource& src);

}  // namespace posting
