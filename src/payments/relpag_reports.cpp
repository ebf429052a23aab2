// KLLD:RelPagLiqDef, KLLD:RelPagLiqDefBan and KLLD:RelPagLiqDefTBan: the payment relations by
// break, by bank and as bank totals, over the report frame. The relation by break writes its
// comma-separated lines and its run log, with the trace of Klld:RelPagDebug.
#include "payments/payments.h"
#include "payments/registrations.h"
#include "payments/relpag_layouts.h"
#include "payments/relpag_rows.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "shared/run_log.h"
#include "suite/siblings/user_variables.h"

namespace payments {
namespace {

// The columns are matched by position with the values break_relation gives to export_row, nine in
// each. Adding or moving one here needs the same change there.
const documents::ReportDefinition kBreak =
    documents::make_definition("KLLD:RelPagLiqDef", break_relation_layout,
                               {{"SUCURSAL", "@s20"},
                                {"DESCRIPCION", "@s30"},
                                {"EMPLEADO", "@s20"},
                                {"NOMBRES", "@s30"},
                                {"Ingreso", "@d6."},
                                {"Retro", "@d6."},
                                {"Motivo", "@s2"},
                                {"CTA_BCO", "@s20"},
                                {"NETO", "@n-17.2"}});

const documents::ReportDefinition kBank =
    documents::make_definition("KLLD:RelPagLiqDefBan", bank_relation_layout,
                               {{"BANCO", "@s60"},
                                {"EMPLEADO", "@s20"},
                                {"NOMBRES", "@s30"},
                                {"CTA_BCO", "@s20"},
                                {"NETO", "@n-17.2"}});

// One row per bank, hence only three columns: the bank, its number of rows and its net.
const documents::ReportDefinition kBankTotals =
    documents::make_definition("KLLD:RelPagLiqDefTBan", bank_totals_layout,
                               {{"BANCO", "@s60"}, {"NRO", "@n-7"}, {"NETO", "@n-17.2"}});

// An export value: digits with two decimals, without padding.
std::string number(double v) {
  return rt::trim(rt::format(v, "@n-_17.2"));
}

// Runs before the first print of each relation, since the page header shows these values. The
// range printed is the scope's own from and to.
void page_values(documents::ReportRun& run) {
  const documents::ReportScope& s = run.scope();
  report::Report& rep = run.report();
  rep.set("EMPRESA", s.company);
  rep.set("USUARIO", s.user);
  rep.set("FECHA", s.today);
  rep.set("HORA", s.now);
  rep.set("F_D", s.from);
  rep.set("F_H", s.to);
}

void break_relation(documents::ReportRun& run) {
  const documents::ReportScope& s = run.scope();
  RelationOptions options;
  // Only an upper-case "S" turns the option on; any other answer leaves it off.
  options.direct_contract =
      rt::clip(LEERVSV("Fc025:Mnj_Contrat", 0, "Maneja contratos directos Directo", "Alfanumerica",
                       "N")) == "S";
  const bool debug =
      rt::to_number(LEERVSV("Klld:RelPagDebug", 0, "Debug Relación de pago", "Numerica", "0")) != 0;
  // The log is emptied before its header is written, so it holds this run alone. Once opened it
  // has to be ended on every way out, including the early return below.
  shared::RunLog log(run::Mode::Desktop);
  log.empty();
  log.header({" Para El Reporte Klld:RelPagLiqDef " + shared::log_date(s.today) + " " +
                  rt::format(s.now, "@t3"),
              "   El Usuario " + s.user + " De la Empresa " + rt::clip(s.company)});
  page_values(run);
  // If the heading line cannot be written, the relation stops before reading any settlement:
  // nothing is printed or exported.
  if (run.syt_on() && !run.syt(csv_header())) {
    log.end();
    return;
  }
  const RelationSql sql = break_sql(s);
  if (debug) {
    log.line(" FILTRADO LQE " + sql.statement());
    log.line(" FILTRADO LQD " + sql.lines());
    // The trace hook has to be in place before relation_rows gets the options. It holds the log by
    // reference, which works because the log outlives that call.
    options.taken = [&log](const RelationRow& row) {
      log.line(" LQE:EMPLEADO " + row.employee + " LQE:F_RETIRO " +
               rt::format(row.retired, "@d6."));
      log.line(" LOC:NETO " + rt::to_text(row.net));
    };
  }
  const RelationResult r = relation_rows(run, sql, options);
  report::Report& rep = run.report();
  for (const RelationRow& row : r.rows) {
    rep.set("RPMTO", row.break_key);
    rep.set("DESCPMTO", row.break_text);
    rep.set("EMPLEADO", row.employee);
    rep.set("NOMBRES", rt::cut(row.names, 30));
    rep.set("INGRESO", row.entered);
    rep.set("RETIRO", row.retired);
    rep.set("MOTIVO", row.motive);
    rep.set("CUENTA", row.account);
    rep.set("NETO", row.net);
    // Each printed row counts as one, which turns the layout's sums of NRO into row counts.
    rep.set("NRO", 1);
    rep.print("detalle");
    // A failed line ends the printing loop but not the procedure: the log is still closed and the
    // export below still covers all of r.rows.
    if (run.syt_on() && !run.syt(csv_fields(row))) break;
  }
  log.end();
  // The export is built from the complete set of rows, not inside the print loop. Its dates go out
  // as plain numbers, not formatted as in the trace.
  for (const BreakExport& e : break_export(r.rows))
    run.export_row({e.branch, e.branch_name, e.employee, rt::cut(e.names, 30),
                    std::to_string(e.entered), std::to_string(e.retired), e.motive, e.account,
                    number(e.net)});
}

// Both bank relations read and print the same rows. With totals set, bank_totals_layout hides the
// detail lines, so the flag matters here only for the export.
void bank_relation(documents::ReportRun& run, bool totals) {
  page_values(run);
  RelationOptions options;
  // Has to agree with the statement passed below: bank_sql goes with by_break off, while
  // break_relation leaves the option at its default.
  options.by_break = false;
  const RelationResult r = relation_rows(run, bank_sql(run.scope()), options);
  report::Report& rep = run.report();
  for (const RelationRow& row : r.rows) {
    rep.set("BANCO", row.bank_text);
    rep.set("EMPLEADO", row.employee);
    rep.set("NOMBRES", row.names);
    rep.set("CUENTA", row.account);
    rep.set("NETO", row.net);
    rep.set("NRO", 1);
    rep.print("detalle");
  }
  // The totals export gives a count and a net for each bank; the other gives the employee, the
  // name cut to 30 characters and the account, though the printed name is passed uncut.
  if (totals) {
    for (const BankExport& e : bank_totals_export(r.rows))
      run.export_row({e.bank_text, std::to_string(e.count), number(e.net)});
  } else {
    for (const BankExport& e : bank_export(r.rows))
      run.export_row({e.bank_text, e.employee, rt::cut(e.names, 30), e.account, number(e.net)});
  }
}

// The frame calls a report's work with the run alone, so these two functions fix the flag.
void bank_only(documents::ReportRun& run) {
  bank_relation(run, false);
}
void bank_totals(documents::ReportRun& run) {
  bank_relation(run, true);
}

}  // namespace

// Whatever is neither ByBreak nor ByBank falls to the bank totals. relation_work chooses in the
// same order, and the two must stay paired or a layout would be run with another relation's rows.
const documents::ReportDefinition& relation_definition(Relation which) {
  return which == Relation::ByBreak ? kBreak : which == Relation::ByBank ? kBank : kBankTotals;
}
documents::ReportWork relation_work(Relation which) {
  return which == Relation::ByBreak  ? documents::ReportWork(break_relation)
         : which == Relation::ByBank ? documents::ReportWork(bank_only)
                                     : documents::ReportWork(bank_totals);
}

// Registers the same definition and work pairs that the three procedures below run directly, so a
// report started either way gives the same result.
void register_relation_reports() {
  for (Relation r : {Relation::ByBreak, Relation::ByBank, Relation::BankTotals})
    documents::register_report(relation_definition(r), relation_work(r));
}

}  // namespace payments

void KLLD_RelPagLiqDef() {
  // kBreak and break_relation sit in an unnamed namespace, yet payments:: reaches them because
  // this function is in the same source file. Moved elsewhere, it would have to go through
  // relation_definition and relation_work.
  documents::run_report(payments::kBreak, payments::break_relation);
}
void KLLD_RelPagLiqDefBan() {
  documents::run_report(payments::kBank, payments::bank_only);
}
void KLLD_RelPagLiqDefTBan() {
  documents::run_report(payments::kBankTotals, payments::bank_totals);
}
