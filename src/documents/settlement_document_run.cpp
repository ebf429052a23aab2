// The settlement documents' run: one document per employee and retirement date of the
// selected lines, in the order of their first line, each starting on a new page.
#include <map>
#include <vector>

#include "classification/classification.h"
#include "documents/settlement_document.h"
#include "documents/settlement_document_run.h"
#include "platform/os/image.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "shared/module_globals.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace documents {
namespace {

// Switch values are compared with "S" and "N" in this form, so neither lower case nor trailing
// blanks matter.
std::string key(std::string_view s) {
  return rt::upper(rt::clip(s));
}

// A code table read by its key once per code and run: a missing code gives a cleared row.
template <class R>
class Lookup {
 public:
  using Fill = void (*)(db::Table<R>&, const std::string&);
  // `fill` puts the code into the key field and `key` names the index to read by. Both are plain
  // function pointers, so the lambdas given for them must not capture anything.
  Lookup(Fill fill, const db::Key& (*key)(db::Table<R>&)) : fill_(fill), key_(key) {}
  // The reference returned stays good while other codes are read, because a std::map does not move
  // its elements; lines_of() holds one across further calls. A missing code is remembered too and
  // not read again. Codes are compared as given, so a padded and a clipped form of one code are
  // two entries.
  const R& operator()(const std::string& code) {
    auto it = rows_.find(code);
    if (it != rows_.end()) return it->second;
    table_.clear();
    fill_(table_, code);
    table_.get_or_clear(key_(table_));
    // The cast copies just the record part of the table into the map; table_ itself is overwritten
    // by the next code.
    return rows_.emplace(code, static_cast<const R&>(table_)).first->second;
  }

 private:
  db::Table<R> table_;
  Fill fill_;
  const db::Key& (*key_)(db::Table<R>&);
  std::map<std::string, R> rows_;
};

// One set per DocumentPrinter, so codes read for one document serve the later ones of the same
// run.
struct Lookups {
  Lookup<CPTRecord> cpt{[](auto& t, const std::string& c) { t.CONCEPTO = c; },
                        [](auto& t) -> const db::Key& { return t.CPTLLAVE; }};
  Lookup<OFIRecord> ofi{[](auto& t, const std::string& c) { t.OFICIO = c; },
                        [](auto& t) -> const db::Key& { return t.OFILLAVE; }};
  Lookup<CCORecord> cco{[](auto& t, const std::string& c) { t.CCOSTO = c; },
                        [](auto& t) -> const db::Key& { return t.CCOLLAVE; }};
  Lookup<MTRRecord> mtr{[](auto& t, const std::string& c) { t.MOT_RETIRO = c; },
                        [](auto& t) -> const db::Key& { return t.MTRLLAVE; }};
  Lookup<FNCRecord> fnc{[](auto& t, const std::string& c) { t.FONDO = c; },
                        [](auto& t) -> const db::Key& { return t.FNCLLAVE; }};
  Lookup<SUCRecord> suc{[](auto& t, const std::string& c) { t.SUCURSAL = c; },
                        [](auto& t) -> const db::Key& { return t.SUCLLAVE; }};
  // Not a Lookup: a fund row is searched by employee and walked to, not read by its own code.
  db::Table<FEMRecord> fem;
};

// Prints the documents of one run. build_list() must come first: it fills the run's list and reads
// the switches that print() goes by. print() then handles one entry, with employee_block() leaving
// names and descriptions in the members for lines_of() to copy into each line. The rows themselves
// travel in the shared LQE, EMP and LQD buffers, so the order of these calls matters. The run and
// the kind are held by reference and must outlive the printer.
class DocumentPrinter {
 public:
  DocumentPrinter(ReportRun& run, const DocumentKind& kind) : run_(run), kind_(kind) {}

  bool build_list();
  const std::string& list_statement() const { return list_statement_; }
  bool print(const DocumentEntry& entry);

 private:
  // False when the employee is missing (or the run failed): the document prints nothing.
  bool employee_block();
  // Adds to `net` and sets `printed` without resetting either, so that one document can gather
  // several settlements.
  bool lines_of(const DocumentEntry& entry, double& net, bool& printed);
  // The overload chosen must agree with the value's place in the text or number list of
  // document_layout().
  void set(std::string_view name, std::string_view text) { run_.report().set(name, text); }
  void set(std::string_view name, double value) { run_.report().set(name, value); }

  ReportRun& run_;
  const DocumentKind& kind_;
  Lookups look_;
  std::string name_;  // LOC:NOMBRES
  // The employee block's descriptions.
  std::string job_, cost_centre_, motive_, fund_, fund_name_;
  std::string job_switch_, branch_switch_;
  std::string list_statement_;
};

bool DocumentPrinter::build_list() {
  const ReportScope& s = run_.scope();
  branch_switch_ =
      key(LEERVSV("Klld:TpEmpresa", 0, "Empresa por Sucursal del Ama", "Alfanumerica", "N"));
  if (kind_.job_switch)
    job_switch_ = key(LEERVSV("wnld:Lqd650rImpOfi", 0,
                              "Imprimir Oficio en reporte wnld:Lqd650r N no , S si , por "
                              "defecto S ",
                              "Alfanumerica", "S"));
  Statement sql(s);
  sql.add(
      "SELECT LQD.* FROM LQD,LQE WHERE LQD.EMPLEADO  =  LQE.EMPLEADO  AND LQD.F_RETIRO  =  "
      "LQE.F_RETIRO  AND LQD.CNS_LQE   =  LQE.CNS  AND ");
  // The statement so far ends with an open " AND ", so the kind's clause has to start with a
  // condition of its own.
  kind_.list_clause(sql);
  // Employee first, then the run's date column: the list keeps its entries in the order of
  // arrival, which makes this the printing order.
  sql.order(" LQE.EMPLEADO," + s.date_column());
  list_statement_ = sql.text();
  DocumentList& list = run_.documents();
  // A run that was stopped leaves its entries behind, as the list is otherwise cleared only after
  // the last document.
  list.clear();
  // The statement joins each line to its header: no line without one comes back.
  return run_.walk(LQD, sql.text(), {.table = " LQD "}, [&] {
    // lines_of() makes the same test, so a line left out here neither opens a document nor prints
    // in one opened by another line.
    if (shared::is_in_kind(LQD)) return true;
    if (list.add(LQD)) run_.user_string(" Creando Cola " + rt::clip(LQD.EMPLEADO.text()));
    return true;
  });
}

// Expects the document's first header in LQE, whose employee, cost centre and retirement motive it
// reads. It loads EMP, which the lines, the export row and the company structure use afterwards.
bool DocumentPrinter::employee_block() {
  EMP.clear();
  EMP.EMPLEADO = LQE.EMPLEADO.text();
  if (!EMP.get(EMP.EMPLLAVE)) return false;
  // The name is cut at 35, the length of the field under the signature; the header's field shows
  // 30.
  name_ = rt::cut(rt::clip(EMP.APELLIDO.text()) + " " + rt::clip(EMP.NOMBRE.text()), 35);
  run_.user_string(rt::clip(name_));
  std::string caption = "Oficio :";
  // This has to precede the job lookup, which reads the code from the same buffer.
  // line_export_row() takes the code from there as well, so the export goes without it too.
  if (kind_.job_switch && job_switch_ == "N") {
    caption.clear();
    EMP.OFICIO = "";  // the buffer only: the job title and its name print blank
  }
  job_ = look_.ofi(rt::clip(EMP.OFICIO.text())).DESCRIPCION.text();
  // The code printed and its description come from the same cost centre: the header's.
  cost_centre_ = look_.cco(LQE.CCOSTO.text()).DESCRIPCION.text();
  motive_ = look_.mtr(LQE.MOT_RETIRO.text()).MOTIVO.text();
  // The employee's first fund in fund-code order.
  Statement sql(run_.scope());
  sql.add("SELECT * FROM FEM WHERE FEM.EMPLEADO = ")
      .value(EMP.EMPLEADO.text())
      .add(" ORDER BY FEM.FONDO");
  look_.fem.clear();
  bool found = false;
  // Returning false from the callback ends the walk at the first row, which the order makes the
  // lowest fund code. The walk's own false result means something else, a run that cannot go on.
  if (!run_.walk(look_.fem, sql, {.table = " FEM "}, [&] {
        found = true;
        return false;
      }))
    return false;
  // An employee without a fund prints a blank code and name, not those of the previous employee.
  if (!found) look_.fem.clear();
  fund_ = look_.fem.FONDO.text();
  fund_name_ = found ? look_.fnc(fund_).DESCRIPCION.text() : std::string();
  set("LOC:NOMBRES", name_);
  set("LOC:PROMOFI", caption);
  set("EMP:DOCTO_IDENT", EMP.DOCTO_IDENT.text());
  set("EMP:REL_SINDICAL", EMP.REL_SINDICAL.text());
  set("EMP:OFICIO", EMP.OFICIO.text());
  set("OFI:DESCRIPCION", job_);
  set("CCO:DESCRIPCION", cost_centre_);
  set("MTR:MOTIVO", motive_);
  set("FEM:FONDO", fund_);
  set("FNC:DESCRIPCION", fund_name_);
  return true;
}

// Prints the lines of the one settlement that LQE holds. `net` arrives with the total of the
// document's earlier settlements and goes on from there.
bool DocumentPrinter::lines_of(const DocumentEntry& entry, double& net, bool& printed) {
  report::Report& r = run_.report();
  // The header values have to be in place before the first "linea" is printed, since that line's
  // new key is what brings the group header.
  r.set("LQE:EMPLEADO", LQE.EMPLEADO.text());
  r.set("LQE:F_LIQ", static_cast<double>(LQE.F_LIQ));
  r.set("LQE:F_RETIRO", static_cast<double>(LQE.F_RETIRO));
  r.set("LQE:F_INGRESO", static_cast<double>(LQE.F_INGRESO));
  r.set("LQE:TIEMP_DSCTO", LQE.TIEMP_DSCTO.value());
  r.set("LQE:TIEMP_SERV", LQE.TIEMP_SERV.value());
  r.set("LQE:SAL_BAS_MES", LQE.SAL_BAS_MES.value());
  r.set("LQE:CCOSTO", LQE.CCOSTO.text());
  r.set("LQE:MOT_RETIRO", LQE.MOT_RETIRO.text());
  Statement sql(run_.scope());
  // The two spellings differ only in their blanks and select the same rows.
  sql.add(kind_.confirmed ? "SELECT * FROM LQD  WHERE  LQD.EMPLEADO = "
                          : "SELECT * FROM LQD WHERE  LQD.EMPLEADO = ")
      .value(LQE.EMPLEADO.text())
      .add(kind_.confirmed ? " AND  LQD.CNS_LQE  = " : " AND LQD.CNS_LQE  = ")
      .value(LQE.CNS)
      .add(" AND  LQD.F_RETIRO = ")
      .date_value(LQE.F_RETIRO)
      // The lines in the order they were entered, the same on every engine.
      .add(" ORDER BY LQD.F_RETIRO,LQD.CNS");
  return run_.walk(LQD, sql, {.table = " LQD "}, [&] {
    if (shared::is_in_kind(LQD)) return true;
    const CPTRecord& cpt = look_.cpt(LQD.CONCEPTO.text());
    PrintedLine line;
    // Type "1" is an earning and anything else a deduction, including the cleared row of a concept
    // that is not in the table.
    line.earning = rt::clip(cpt.TIPO.text()) == "1";
    (line.earning ? line.earned : line.deducted) = LQD.VALOR.value();
    // Running net of the document: an earning of 1000 and then a deduction of 300 give line.net
    // 1000 and 700.
    net += line.earned - line.deducted;
    line.net = net;
    line.name = name_;
    line.concept_description = cpt.DESCRIPCION.text();
    line.cost_centre_name = cost_centre_;
    line.fund = fund_;
    line.fund_name = fund_name_;
    line.motive_name = motive_;
    line.job_name = job_;
    // Every line breaks as the document's first selected line.
    const std::string own_branch = LQD.SUCURSALAMA.text();
    // This writes the entry's values over those of the row just read, which is why the line's own
    // branch is saved before it. The confirmed kinds put that branch back.
    entry.to_line(LQD);
    if (kind_.confirmed) LQD.SUCURSALAMA = own_branch;
    // Works from the shared buffers and leaves its texts in GLO, so it belongs after the buffer is
    // adjusted and before the three values below are set.
    KLLD_DISRMPTO();
    r.set("GLO:RPMTO", GLO.RPMTO.text());
    r.set("GLO:CAMRPMTO", GLO.CAMRPMTO.text());
    r.set("GLO:DESCPMTO", GLO.DESCPMTO.text());
    r.set("LQD:CONCEPTO", LQD.CONCEPTO.text());
    r.set("CPT:DESCRIPCION", cpt.DESCRIPCION.text());
    r.set("LQD:DIAS_PORC", LQD.DIAS_PORC.value());
    r.set("LQD:HORAS", LQD.HORAS.value());
    r.set("LOC:VALOR", line.earned);
    r.set("LOC:VLR_DED", line.deducted);
    r.set("LQD:SAL_PRO", LQD.SAL_PRO.value());
    // Called when the standard values are already set, so a kind can replace any of them before
    // the band prints.
    if (kind_.before_line) kind_.before_line(line);
    r.print("linea");
    printed = true;
    // The buffers still hold this line here, as line_export_row() needs.
    if (kind_.on_line) kind_.on_line(line);
    return true;
  });
}

// Returns false only when the whole run has to stop. A document without headers, employee or
// printable lines gives true, and the run goes on with the next entry.
bool DocumentPrinter::print(const DocumentEntry& entry) {
  const ReportScope& s = run_.scope();
  // The document's header rows, in the order the statement gives them.
  Statement sql(s);
  sql.add("SELECT * FROM LQE WHERE  LQE.EMPLEADO = ")
      .value(entry.EMPLEADO)
      .add(" AND  LQE.F_RETIRO = ")
      .date_value(entry.F_RETIRO)
      .add(" AND ");
  // Like the list clause, this one completes an open " AND ".
  kind_.header_clause(sql);
  // The settlements in the order they were made, the same on every engine.
  sql.add(" ORDER BY LQE.F_RETIRO,LQE.EMPLEADO,LQE.CNS ");
  // The headers are copied out before any printing, because the steps that follow start walks of
  // their own and overwrite LQE. The walk uses a separate table for the same reason.
  std::vector<LQERecord> headers;
  db::Table<LQERecord> walk;
  if (!run_.walk(walk, sql, {.table = " LQE "}, [&] {
        // The date is compared once more on the row itself, so a row of another date that the
        // statement lets through is dropped.
        if (walk.F_RETIRO == entry.F_RETIRO) headers.push_back(walk);
        return true;
      }))
    return false;
  if (headers.empty()) return true;

  std::string company = rt::clip(s.company);
  // With the switch at "S" the company line shows the branch code and name of the entry in place
  // of the company.
  if (branch_switch_ == "S") {
    company = rt::clip(entry.SUCURSALAMA) + " " +
              rt::clip(look_.suc(entry.SUCURSALAMA).DESCRIPCION.text());
  }
  set("LOC:EMPRESA", company);
  set("DOCUMENTO", rt::clip(entry.EMPLEADO) + "|" + std::to_string(entry.F_RETIRO));
  LQE = headers.front();
  // False has two meanings here: a missing employee skips the document, a failed or cancelled run
  // stops everything.
  if (!employee_block()) return !run_.failed() && !run_.cancelled();

  double net = 0;
  bool printed = false;
  for (const LQERecord& h : headers) {
    LQE = h;
    if (kind_.on_settlement) {
      // `company` is passed by reference and keeps its change for the settlements after this one;
      // the last value goes into the closing figures.
      kind_.on_settlement(company);
      set("LOC:EMPRESA", company);
    }
    if (!lines_of(entry, net, printed)) return false;
  }
  // With no line printed there is no closing band either, and on_document is not called.
  if (!printed) return true;
  DocumentFigures f = closing_figures(net, headers.front().VLR_CES_PAR.value());
  f.name = name_;
  f.company = company;
  if (kind_.confirmed)
    set("LOC:AUTORIZA",
        LEERVSV("Autorizar", 0, "Visualizar texto de autorización", "Alfanumerica", ""));
  set("LOC:NOMBRES", name_);
  // A kind with its own closing must set all the closing values itself, as the other branch is
  // then skipped entirely.
  if (kind_.closing) {
    kind_.closing(f);
  } else {
    // The words are made from the whole amount to pay, after the partial payment is taken off, and
    // not from the net.
    const WordLines words = word_lines(O_LETRAS(kllq::whole_amount(f.to_pay)));
    set("LOC:NETO", f.net);
    set("SAV:VLR_CES_PAR", f.partial);
    set("LOC:VLR_PAG", f.to_pay);
    set("LOC:DSC_LIQ", f.label);
    set("LOC:MONTO", words.first);
    // "valor de mis" follows the last line the words fill.
    set("LOC:MONTO2", words.rest.empty() ? rt::trim(words.second + " valor de mis") : words.second);
    set("LOC:MONTO3", words.rest.empty() ? "" : words.rest + " valor de mis");
  }
  run_.report().print("cierre");
  if (kind_.on_document) kind_.on_document(f);
  return true;
}

}  // namespace

std::string negative_label(double amount) {
  return amount < 0 ? "Liquidacion Negativa" : "";
}

// With a net of 1000 and a partial payment of 1200 the amount to pay is -200 and gets the negative
// label; at exactly zero the label stays empty.
DocumentFigures closing_figures(double net, double partial) {
  return {.net = net,
          .partial = partial,
          .to_pay = net - partial,
          .label = negative_label(net - partial)};
}

// Starts with " AND ", so a condition must already stand before it in the statement.
void in_range(Statement& sql, const ReportScope& scope) {
  sql.add(" AND ").add(scope.date_column() + " ").between();
}

// Columns are matched to line_export_row() by position, since "DESCRIPCION" occurs four times.
// Inserting one shifts the kExport indexes as well: "neto" is at 24 and "dsc_liq" at 27.
const std::vector<ExportColumn>& line_export_columns() {
  static const std::vector<ExportColumn> columns = {{"RPMTO", "@S20"},
                                                    {"CAMRPMTO", "@S20"},
                                                    {"DESCPMTO", "@S20"},
                                                    {"Nombre", "@s20"},
                                                    {"DOCTO_IDENT", "@s20"},
                                                    {"CóDIGO DEL EMPLEADO", "@s20"},
                                                    {"FECHA DE LIQUIDACIóN", "@d6."},
                                                    {"FECHA DE INGRESO", "@d6."},
                                                    {"FECHA DE RETIRO", "@d6."},
                                                    {"CCOSTO", "@s20"},
                                                    {"DESCRIPCION", "@s60"},
                                                    {"FONDO", "@s2"},
                                                    {"DESCRIPCION", "@s30"},
                                                    {"MOTIVO DE RETIRO", "@s2"},
                                                    {"MOTIVO", "@s20"},
                                                    {"OFICIO", "@s12"},
                                                    {"DESCRIPCION", "@s150"},
                                                    {"CONCEPTO", "@s4"},
                                                    {"DESCRIPCION", "@s60"},
                                                    {"DIAS_PORC", "@n7.2"},
                                                    {"Horas", "@s20"},
                                                    {"valor", "@n-12"},
                                                    {"vlr_ded", "@n-12"},
                                                    {"SAL_PRO", "@n10"},
                                                    {"neto", "@n-13"},
                                                    {"vlr_ces_par", "@n10.2"},
                                                    {"vlr_pag", "@n-13"},
                                                    {"dsc_liq", "@s20"}};
  return columns;
}

// Takes much of its data from the shared GLO, EMP, LQE and LQD buffers, not from `line`, so it is
// valid only while they hold the printed line, as during on_line. Index 24 gets the running net,
// the three after it stay empty.
std::vector<std::string> line_export_row(const PrintedLine& line) {
  // A date goes out as its plain day number; the column's picture gives it the form of a date.
  const auto day = [](rt::Date d) { return std::to_string(d); };
  return {GLO.RPMTO.text(),
          GLO.CAMRPMTO.text(),
          GLO.DESCPMTO.text(),
          rt::clip(line.name),
          EMP.DOCTO_IDENT.text(),
          LQE.EMPLEADO.text(),
          day(LQE.F_LIQ),
          day(LQE.F_INGRESO),
          day(LQE.F_RETIRO),
          EMP.CCOSTO.text(),
          line.cost_centre_name,
          line.fund,
          line.fund_name,
          LQE.MOT_RETIRO.text(),
          line.motive_name,
          EMP.OFICIO.text(),
          line.job_name,
          LQD.CONCEPTO.text(),
          line.concept_description,
          rt::to_text(LQD.DIAS_PORC.value()),
          rt::to_text(LQD.HORAS.value()),
          rt::to_text(line.earned),
          rt::to_text(line.deducted),
          rt::to_text(LQD.SAL_PRO.value()),
          rt::to_text(line.net),
          "",
          "",
          ""};
}

// Sets the values common to all pages, builds the list and prints entry by entry. The common
// values come first because the page header shows them; LOC:EMPRESA is only a start value that
// each document replaces.
void print_settlement_documents(ReportRun& run, const DocumentKind& kind) {
  const ReportScope& s = run.scope();
  report::Report& r = run.report();
  r.set("GLO:USUARIO", s.user);
  r.set("GLO:F_D", static_cast<double>(s.from));
  r.set("GLO:F_H", static_cast<double>(s.to));
  r.set("GLO:FECHA", static_cast<double>(s.today));
  r.set("GLO:HORA", static_cast<double>(s.now));
  r.set("LOC:EMPRESA", rt::clip(s.company));
  DocumentPrinter printer(run, kind);
  if (!printer.build_list()) return;
  DocumentList& list = run.documents();
  if (list.empty()) {
    // The statement was stored before the walk, so it is at hand even though nothing was selected.
    if (kind.clipboard_when_empty) ui::set_clipboard(printer.list_statement());
    ui::message("No existen liquidaciones definitiva", "Revise Clasificacion", ui::Icon::Hand);
    return;
  }
  // The entries are kept in the order of their first line already.
  for (const DocumentEntry& entry : list.entries()) {
    // Stopping here skips the clearing below, and build_list() does it at the start of the next
    // run. The list must not be changed inside this loop, which walks over its entries.
    if (!run.tick() || !printer.print(entry)) return;
  }
  list.clear();
}

// Needs EMP loaded, which holds when it is called from on_settlement. Name and logo are replaced
// independently: a structure row with only one of them leaves the other as it was.
void structure_company_and_logo(ReportRun& run, std::string& company) {
  std::string logo = run.scope().logo;
  const std::string index = rt::clip(GLO.TRCINDICECIA.text());
  if (!index.empty()) {
    db::Table<DTSRecord> dts;
    dts.INDICE = index;
    dts.CODIGO = EMP.CDGCIA.text();
    dts.get_or_clear(dts.DTSLLAVE);
    if (!rt::clip(dts.DESCRIPCION.text()).empty())
      company = rt::cut(rt::clip(dts.DESCRIPCION.text()), 100);
    if (!rt::clip(dts.LOGO.text()).empty()) {
      const os::ImageFile f = os::find_image(logo_folder(), dts.LOGO.text());
      // An image that cannot be found leaves both the run's logo and ZEF.LOGO untouched.
      if (f.status == os::ImageStatus::Ok) {
        logo = f.path;
        ZEF.LOGO = dts.LOGO.text();  // the frame puts the run's own back at the end
      }
    }
  }
  // Set on each call, even without a structure logo, so that a settlement does not keep the logo
  // of the one before it.
  run.report().logo(logo);
}

}  // namespace documents
