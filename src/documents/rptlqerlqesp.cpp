// Klld:RptLqeRlqEsp, "Reliquidacion de Liquidacion Definitiva de Prestaciones Sociales" in its
// special form: one receipt per employee and retirement date of the selected automatic
// re-settlements, with only the differences between the re-settled and the revised values,
// and a closing that states the net difference of every settlement of the receipt.
#include <map>
#include <utility>

#include "classification/classification.h"
#include "documents/documents.h"
#include "documents/rptlqerlqesp.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "suite/siblings/criteria.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace documents {
namespace {

std::string key(std::string_view s) {
  return rt::upper(rt::clip(s));
}
std::string number(double v) {
  return rt::to_text(v);
}
std::string day(rt::Date d) {
  return std::to_string(d);
}

// A code table read once per code and run; a missing code gives a cleared row.
template <class R>
class Codes {
 public:
  using Fill = void (*)(db::Table<R>&, const std::string&);
  Codes(Fill fill, const db::Key& (*key)(db::Table<R>&)) : fill_(fill), key_(key) {}
  const R& operator()(const std::string& code) {
    const std::string c = rt::clip(code);
    if (auto it = rows_.find(c); it != rows_.end()) return it->second;
    table_.clear();
    fill_(table_, c);
    table_.get_or_clear(key_(table_));
    return rows_.emplace(c, static_cast<const R&>(table_)).first->second;
  }

 private:
  db::Table<R> table_;
  Fill fill_;
  const db::Key& (*key_)(db::Table<R>&);
  std::map<std::string, R> rows_;
};

// The state clause of the receipts by GLO:LQEESTADO: "Normal" the pending and authorised
// ones, "Autorizadas" the closed ones, "Todas" every state (the pending ones included).
void state_clause(Statement& sql, std::string_view state) {
  const std::string s = key(state);
  if (s == "N") sql.add(" AND LQE.ESTADO  <= ").literal("1");
  if (s == "A") sql.add(" AND LQE.ESTADO  = ").literal("2");
}

class SpecialReceipts {
 public:
  explicit SpecialReceipts(ReportRun& run) : run_(run), r_(run.report()) {}

  bool build_list(const std::string& employee, int32_t number);
  bool print(const DocumentEntry& entry);
  const std::string& statement() const { return list_statement_; }

 private:
  void group_data(const DocumentEntry& entry);
  void structure_line(const DocumentEntry& entry);
  bool lines_of(const DocumentEntry& entry, bool& printed);
  void close();

  ReportRun& run_;
  report::Report& r_;
  std::string list_statement_;
  std::string branch_switch_;
  Codes<CPTRecord> cpt_{[](auto& t, const std::string& c) { t.CONCEPTO = c; },
                        [](auto& t) -> const db::Key& { return t.CPTLLAVE; }};
  Codes<OFIRecord> ofi_{[](auto& t, const std::string& c) { t.OFICIO = c; },
                        [](auto& t) -> const db::Key& { return t.OFILLAVE; }};
  Codes<BCORecord> bco_{[](auto& t, const std::string& c) { t.BANCO = c; },
                        [](auto& t) -> const db::Key& { return t.BCOLLAVE; }};
  Codes<CTBRecord> ctb_{[](auto& t, const std::string& c) { t.TP_CONTR = c; },
                        [](auto& t) -> const db::Key& { return t.CTBLLAVE; }};
  Codes<MTRRecord> mtr_{[](auto& t, const std::string& c) { t.MOT_RETIRO = c; },
                        [](auto& t) -> const db::Key& { return t.MTRLLAVE; }};
  Codes<FNCRecord> fnc_{[](auto& t, const std::string& c) { t.FONDO = c; },
                        [](auto& t) -> const db::Key& { return t.FNCLLAVE; }};
  Codes<CCORecord> cco_{[](auto& t, const std::string& c) { t.CCOSTO = c; },
                        [](auto& t) -> const db::Key& { return t.CCOLLAVE; }};
  Codes<SUCRecord> suc_{[](auto& t, const std::string& c) { t.SUCURSAL = c; },
                        [](auto& t) -> const db::Key& { return t.SUCLLAVE; }};
  db::Table<FEMRecord> fem_;
  db::Table<DTSRecord> dts_;
  db::Table<DTXRecord> dtx_;
  // Per structure kind, read once per run: true when its values are per company.
  std::map<std::string, bool> per_company_;

  // The current receipt.
  std::string name_, job_, bank_, fund_, fund_name_, cost_centre_name_, company_;
  std::string authorise_, variant_;
  double net_ = 0;      // LOC:NETO: the re-settled values' net of the receipt so far
  double net_net_ = 0;  // LOC:NETO_NETO: the differences' net of the receipt
  double partial_ = 0;  // the receipt's LQE:VLR_CES_PAR
  std::vector<std::vector<std::string>> rows_;  // its export rows, completed at the closing
};

bool SpecialReceipts::build_list(const std::string& employee, int32_t cns) {
  const ReportScope& s = run_.scope();
  branch_switch_ =
      key(LEERVSV("Klld:TpEmpresa", 0, "Empresa por Sucursal del Ama", "Alfanumerica", "N"));
  Statement sql(s);
  sql.add(
         "SELECT LQD.* FROM LQD,LQE WHERE LQD.EMPLEADO  =  LQE.EMPLEADO  AND LQD.F_RETIRO  =  "
         "LQE.F_RETIRO  AND LQD.CNS_LQE   =  LQE.CNS  AND LQE.INDRELIQ  = ")
      .literal("1");
  if (key(s.classification) == "U") {
    sql.add(" AND LQD.EMPLEADO  = ")
        .literal(employee)
        .add(" AND LQD.CNS_LQE   = ")
        .add(std::to_string(cns))
        .add(" AND LQE.F_RETIRO  BETWEEN ")
        .date(s.from)
        .add(" AND ")
        .date(s.to);
  } else {
    sql.add(" AND ").add(s.date_column() + "  BETWEEN ").date(s.from).add(" AND ").date(s.to);
  }
  state_clause(sql, s.resettlement_state);
  sql.conditions(true).order(" LQE.EMPLEADO," + s.date_column());
  list_statement_ = sql.text();
  DocumentList& list = run_.documents();
  list.clear();
  return run_.walk(LQD, sql.text(), {.table = " LQD "}, [&] {
    if (shared::is_in_kind(LQD)) return true;
    if (list.add(LQD)) run_.user_string(" Creando Cola " + rt::clip(LQD.EMPLEADO.text()));
    return true;
  });
}

// The project line, or else the cost-centre line, described through the company structure.
void SpecialReceipts::structure_line(const DocumentEntry& entry) {
  std::string label, kind, code;
  const auto given = [](const std::string& c) { return !c.empty() && c != "."; };
  if (given(rt::clip(entry.PROYECTO))) {
    label = "Proyecto: ", kind = "Proyecto", code = rt::clip(entry.PROYECTO);
  } else if (given(rt::clip(entry.CCOSTO))) {
    label = "Centro de Costo :", kind = "Ccosto", code = rt::clip(entry.CCOSTO);
  }
  r_.set("LOC:STRINGCC", label);
  if (kind.empty()) {
    r_.set("LOC:CCOSTO", "");
    return;
  }
  auto it = per_company_.find(kind);
  if (it == per_company_.end()) {
    const bool defined = !VERDTR(kind).empty();
    it = per_company_.emplace(kind, defined && DTR.IND_CIA.value() != 0).first;
  }
  std::string description;
  if (it->second) {
    dtx_.clear();
    dtx_.INDICE = kind;
    dtx_.CODIGO = code;
    dtx_.COMPANIA = GLO.CIAUSR.text();
    if (dtx_.get(dtx_.DTXLLAVE)) description = rt::clip(dtx_.DESCRIPCION.text());
  } else {
    dts_.clear();
    dts_.INDICE = kind;
    dts_.CODIGO = code;
    if (dts_.get(dts_.DTSLLAVE)) description = rt::clip(dts_.DESCRIPCION.text());
  }
  r_.set("LOC:CCOSTO", rt::cut(description.empty() ? code : description, 30));
}

void SpecialReceipts::group_data(const DocumentEntry& entry) {
  name_ = rt::cut(rt::clip(EMP.APELLIDO.text()) + " " + rt::clip(EMP.NOMBRE.text()), 35);
  run_.user_string(rt::clip(name_));
  job_ = rt::clip(ofi_(EMP.OFICIO.text()).DESCRIPCION.text());
  bank_ = bco_(EMP.BANCO.text()).DESCRIPCION.text();
  structure_line(entry);
  // Column 11 of the export describes the cost centre of column 10.
  cost_centre_name_ = cco_(EMP.CCOSTO.text()).DESCRIPCION.text();
  company_ = rt::clip(run_.scope().company);
  if (branch_switch_ == "S")
    company_ =
        rt::clip(entry.SUCURSALAMA) + " " + rt::clip(suc_(entry.SUCURSALAMA).DESCRIPCION.text());
  r_.set("LOC:EMPRESA", rt::cut(company_, 100));
  r_.set("LOC:NOMBRES", name_);
  r_.set("EMP:DOCTO_IDENT", EMP.DOCTO_IDENT.text());
  r_.set("LOC:OFICIO", rt::cut(job_, 40));
  r_.set("MTR:MOTIVO", mtr_(LQE.MOT_RETIRO.text()).MOTIVO.text());
  r_.set("CTB:DESCRIPCION", ctb_(LQE.TP_CONTR.text()).DESCRIPCION.text());
  r_.set("LOC:HOY", static_cast<double>(rt::today()));
  authorise_ = LEERVSV("Autorizar", 0, "Visualizar texto de autorización", "Alfanumerica", "");
  variant_ =
      rt::cut(LEERVSV("Klld:OtroMenRlq", 0, "Mostrar otro mensaje en el formato de reliquidacion",
                      "Alfanumerica", ""),
              5);
}

bool SpecialReceipts::lines_of(const DocumentEntry& entry, bool& printed) {
  r_.set("LQE:EMPLEADO", LQE.EMPLEADO.text());
  r_.set("LQE:F_RETIRO", static_cast<double>(LQE.F_RETIRO));
  r_.set("LQE:F_INGRESO", static_cast<double>(LQE.F_INGRESO));
  r_.set("LQE:TIEMP_DSCTO", LQE.TIEMP_DSCTO.value());
  r_.set("LQE:TIEMP_SERV", LQE.TIEMP_SERV.value());
  r_.set("LQE:SAL_BAS_MES", LQE.SAL_BAS_MES.value());
  r_.set("LQE:MOT_RETIRO", LQE.MOT_RETIRO.text());
  const LQERecord header = LQE;
  Statement sql(run_.scope());
  sql.add("SELECT * FROM LQD  WHERE  LQD.EMPLEADO = ")
      .literal(LQE.EMPLEADO.text())
      .add(" AND  LQD.CNS_LQE  = ")
      .add(std::to_string(LQE.CNS.value()))
      .add(" AND  LQD.F_RETIRO = ")
      .date(LQE.F_RETIRO)
      // The lines in the order they were entered, the same on every engine.
      .add(" ORDER BY LQD.F_RETIRO,LQD.CNS");
  return run_.walk(LQD, sql.text(), {.table = " LQD "}, [&] {
    if (shared::is_in_kind(LQD)) return true;
    const CPTRecord& cpt = cpt_(LQD.CONCEPTO.text());
    const bool earning = rt::clip(cpt.TIPO.text()) == "1";
    double valor = 0, ded = 0, valor_rlq = 0, ded_rlq = 0;
    (earning ? valor : ded) = LQD.VALOR.value();
    (earning ? valor_rlq : ded_rlq) = LQD.VALOR_RELIQ.value();
    const double valor_neto = valor - valor_rlq, ded_neto = ded - ded_rlq;
    net_ += valor - ded;
    net_net_ += valor_neto - ded_neto;
    entry.to_line(LQD);
    KLLD_DISRMPTO();
    r_.set("GLO:RPMTO", GLO.RPMTO.text());
    r_.set("GLO:CAMRPMTO", GLO.CAMRPMTO.text());
    r_.set("GLO:DESCPMTO", GLO.DESCPMTO.text());
    r_.set("LQD:CONCEPTO", LQD.CONCEPTO.text());
    r_.set("CPT:DESCRIPCION", cpt.DESCRIPCION.text());
    r_.set("LOC:HORASNETO", LQD.HORAS.value() - LQD.HORAS_RELIQ.value());
    r_.set("LOC:VALORNETO", valor_neto);
    r_.set("LOC:VLR_DEDNETO", ded_neto);
    r_.print("linea");
    printed = true;
    rows_.push_back({GLO.RPMTO.text(),
                     GLO.CAMRPMTO.text(),
                     GLO.DESCPMTO.text(),
                     rt::clip(name_),
                     EMP.DOCTO_IDENT.text(),
                     header.EMPLEADO.text(),
                     day(header.F_LIQ),
                     day(header.F_INGRESO),
                     day(header.F_RETIRO),
                     EMP.CCOSTO.text(),
                     cost_centre_name_,
                     fund_,
                     fund_name_,
                     header.MOT_RETIRO.text(),
                     mtr_(header.MOT_RETIRO.text()).MOTIVO.text(),
                     EMP.OFICIO.text(),
                     job_,
                     LQD.CONCEPTO.text(),
                     cpt.DESCRIPCION.text(),
                     number(LQD.DIAS_PORC.value()),
                     number(LQD.HORAS.value()),
                     number(valor),
                     number(ded),
                     number(LQD.SAL_PRO.value()),
                     number(net_),
                     number(partial_),
                     "",
                     ""});
    return true;
  });
}

void SpecialReceipts::close() {
  const double amount = net_net_;
  const std::string mark = amount < 0 ? "Liquidacion Negativa" : "";
  const std::vector<std::string> lines = special_closing_lines({.company = company_,
                                                                .amount = amount,
                                                                .bank = bank_,
                                                                .account = EMP.CTA_BCO.text(),
                                                                .variant = variant_});
  const char* names[] = {"LOC:STRING",   "LOC:STRING0", "LOC:STRING1", "LOC:STRING2", "LOC:STRING3",
                         "LOC:STRING31", "LOC:STRING4", "LOC:STRING5", "LOC:STRING6"};
  for (size_t i = 0; i < lines.size(); ++i) r_.set(names[i], lines[i]);
  r_.set("LOC:NETO_NETO", amount);
  r_.set("LOC:AUTORIZA", authorise_);
  r_.set("LOC:NOMBRES", name_);
  r_.set("LOC:FIRMAFIN", rt::cut(rt::clip(EMP.DOCTO_IDENT.text()) + " de __________________", 40));
  r_.print("cierre");
  // The amount to pay and its mark are the receipt's own, known only now.
  for (std::vector<std::string>& row : rows_) {
    row[26] = number(amount);
    row[27] = mark;
    run_.export_row(row);
  }
  rows_.clear();
}

bool SpecialReceipts::print(const DocumentEntry& entry) {
  // Every automatic re-settlement of the employee and retirement date in the chosen state,
  // whatever the range and criteria that selected it.
  Statement sql(run_.scope());
  sql.add("SELECT * FROM LQE WHERE  LQE.EMPLEADO = ")
      .literal(entry.EMPLEADO)
      .add(" AND  LQE.F_RETIRO = ")
      .date(entry.F_RETIRO)
      .add(" AND  LQE.INDRELIQ = ")
      .literal("1");
  state_clause(sql, run_.scope().resettlement_state);
  sql.add(" ORDER BY LQE.F_RETIRO,LQE.EMPLEADO,LQE.CNS ");
  std::vector<LQERecord> headers;
  db::Table<LQERecord> walk;
  if (!run_.walk(walk, sql.text(), {.table = " LQE "}, [&] {
        if (walk.F_RETIRO == entry.F_RETIRO) headers.push_back(walk);
        return true;
      }))
    return false;
  if (headers.empty()) return true;
  LQE = headers.front();
  EMP.clear();
  EMP.EMPLEADO = LQE.EMPLEADO.text();
  if (!EMP.get(EMP.EMPLLAVE)) return true;  // no employee: no receipt
  partial_ = LQE.VLR_CES_PAR.value();
  // The employee's first fund in fund-code order (for the export).
  Statement funds(run_.scope());
  funds.add("SELECT * FROM FEM WHERE FEM.EMPLEADO = ")
      .literal(EMP.EMPLEADO.text())
      .add("ORDER BY FEM.FONDO");
  fem_.clear();
  bool found = false;
  if (!run_.walk(fem_, funds.text(), {.table = " FEM "}, [&] {
        found = true;
        return false;
      }))
    return false;
  fund_ = found ? fem_.FONDO.text() : std::string();
  fund_name_ = found ? fnc_(fund_).DESCRIPCION.text() : std::string();
  group_data(entry);
  r_.set("RECIBO", rt::clip(entry.EMPLEADO) + "|" + std::to_string(entry.F_RETIRO));
  net_ = net_net_ = 0;
  rows_.clear();
  bool printed = false;
  for (const LQERecord& h : headers) {
    LQE = h;
    if (!lines_of(entry, printed)) return false;
  }
  if (printed) close();
  return true;
}

}  // namespace

void rptlqerlqesp_work(ReportRun& run) {
  const ReportScope& s = run.scope();
  report::Report& r = run.report();
  r.set("GLO:USUARIO", s.user);
  r.set("GLO:FECHA", static_cast<double>(s.today));
  r.set("GLO:HORA", static_cast<double>(s.now));
  r.set("LOC:EMPRESA", rt::cut(rt::clip(s.company), 100));
  // The settlement the register left in the thread's buffer stays there for the next print.
  const LQERecord caller = LQE;
  SpecialReceipts receipts(run);
  const bool listed = receipts.build_list(LQE.EMPLEADO.text(), LQE.CNS.value());
  DocumentList& list = run.documents();
  if (listed && list.empty()) {
    ui::set_clipboard(receipts.statement());
    ui::message("No existen liquidaciones definitiva", "Revise Clasificacion", ui::Icon::Hand);
  }
  if (listed) {
    for (const DocumentEntry& entry : list.entries())
      if (!run.tick() || !receipts.print(entry)) break;
  }
  list.clear();
  LQE = caller;
}

const ReportDefinition kRptLqeRlqEsp = make_definition("Klld:RptLqeRlqEsp", rptlqerlqesp_layout,
                                                       {{"RPMTO", "@S20"},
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
                                                        {"dsc_liq", "@s20"}});

}  // namespace documents

void Klld_RptLqeRlqEsp() {
  documents::run_report(documents::kRptLqeRlqEsp, documents::rptlqerlqesp_work);
}
