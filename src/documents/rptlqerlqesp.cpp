// Klld:RptLqeRlqEsp, "Reliquidacion de Liquidacion Definitiva de Prestaciones Sociales" in its
// special form: one receipt per employee and retirement date of the selected automatic
// re-settlements, with only the differences between the re-settled and the revised values,
// and a closing that states the net difference of every settlement of the receipt.
#include <map>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "documents/documents.h"
#include "documents/rptlqerlqesp.h"
#include "documents/settlement_document_run.h"
#include "platform/rt/text.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/siblings/criteria.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace documents {
namespace {

std::string upper_clip(std::string_view s) {
  return rt::upper(rt::clip(s));
}

// The receipt over the settlement documents' run: its own employee data, the differences of
// each line and its closing.
class SpecialReceipts {
 public:
  explicit SpecialReceipts(ReportRun& run) : run_(run), r_(run.report()) {
    // The settlement of the register that started the receipt, when it is one.
    single_ = upper_clip(run.scope().classification) == "U";
    employee_ = LQE.EMPLEADO.text();
    number_ = LQE.CNS.value();
  }

  DocumentKind kind() {
    DocumentKind k{.list_clause = [this](Statement& s) { list_clause(s); },
                   .header_clause =
                       [this](Statement& s) {
                         s.add(" LQE.INDRELIQ = ").literal("1");
                         state_clause(s);
                       },
                   .confirmed = true,
                   .clipboard_when_empty = true};
    k.on_settlement = [this](std::string& company) {
      structure_company_and_logo(run_, company);
      group_data();
    };
    k.before_line = [this](const PrintedLine& line) { differences(line); };
    k.on_line = [this](const PrintedLine& line) { pending_.push_back(line_export_row(line)); };
    k.closing = [this](const DocumentFigures& f) { close(f); };
    k.on_document = [this](const DocumentFigures& f) { complete_rows(f); };
    return k;
  }

 private:
  // "Normal" the pending and authorised re-settlements, "Autorizadas" the closed ones,
  // "Todas" every state (the pending ones included).
  void state_clause(Statement& s) const {
    const std::string state = upper_clip(run_.scope().resettlement_state);
    if (state == "N") s.add(" AND LQE.ESTADO  <= ").literal("1");
    if (state == "A") s.add(" AND LQE.ESTADO  = ").literal("2");
  }

  void list_clause(Statement& s) const {
    const ReportScope& scope = run_.scope();
    s.add("LQE.INDRELIQ  = ").literal("1");
    if (single_) {
      s.add(" AND LQD.EMPLEADO  = ")
          .literal(employee_)
          .add(" AND LQD.CNS_LQE   = ")
          .add(std::to_string(number_))
          .add(" AND LQE.F_RETIRO  BETWEEN ")
          .date(scope.from)
          .add(" AND ")
          .date(scope.to);
      state_clause(s);
      return;
    }
    in_range(s, scope);
    state_clause(s);
    s.conditions(true);
  }

  // The list entry of the settlement in the LQE buffer.
  const DocumentEntry* entry() {
    if (entries_.empty())
      for (const DocumentEntry& e : run_.documents().entries())
        entries_.emplace(std::pair{rt::clip(e.EMPLEADO), e.F_RETIRO}, &e);
    const auto it = entries_.find({rt::clip(LQE.EMPLEADO.text()), LQE.F_RETIRO});
    return it == entries_.end() ? nullptr : it->second;
  }

  // The receipt's employee data, once per receipt (before its first settlement's lines).
  void group_data() {
    const std::string receipt = rt::clip(LQE.EMPLEADO.text()) + "|" + std::to_string(LQE.F_RETIRO);
    if (receipt == receipt_) return;
    receipt_ = receipt;
    net_difference_ = 0;
    r_.set("LOC:HOY", static_cast<double>(rt::today()));
    r_.set("LOC:OFICIO",
           rt::cut(rt::clip(code<OFIRecord>(EMP.OFICIO.text()).DESCRIPCION.text()), 40));
    bank_ = code<BCORecord>(EMP.BANCO.text()).DESCRIPCION.text();
    r_.set("CTB:DESCRIPCION", code<CTBRecord>(LQE.TP_CONTR.text()).DESCRIPCION.text());
    structure_line();
    variant_ =
        rt::cut(LEERVSV("Klld:OtroMenRlq", 0, "Mostrar otro mensaje en el formato de reliquidacion",
                        "Alfanumerica", ""),
                5);
  }

  // A code table row, read once per code and run; a missing code gives a cleared row.
  template <class R>
  const R& code(const std::string& value) {
    static_assert(std::is_same_v<R, OFIRecord> || std::is_same_v<R, BCORecord> ||
                  std::is_same_v<R, CTBRecord>);
    auto& rows = std::get<std::map<std::string, R>>(codes_);
    const std::string c = rt::clip(value);
    if (auto it = rows.find(c); it != rows.end()) return it->second;
    db::Table<R> t;
    t.clear();
    if constexpr (std::is_same_v<R, OFIRecord>) {
      t.OFICIO = c;
      t.get_or_clear(t.OFILLAVE);
    } else if constexpr (std::is_same_v<R, BCORecord>) {
      t.BANCO = c;
      t.get_or_clear(t.BCOLLAVE);
    } else {
      t.TP_CONTR = c;
      t.get_or_clear(t.CTBLLAVE);
    }
    return rows.emplace(c, static_cast<const R&>(t)).first->second;
  }

  // The project line, or else the cost-centre line, described through the company structure.
  void structure_line() {
    const DocumentEntry* e = entry();
    std::string label, kind, value;
    const auto given = [](const std::string& c) { return !c.empty() && c != "."; };
    if (e && given(rt::clip(e->PROYECTO))) {
      label = "Proyecto: ", kind = "Proyecto", value = rt::clip(e->PROYECTO);
    } else if (e && given(rt::clip(e->CCOSTO))) {
      label = "Centro de Costo :", kind = "Ccosto", value = rt::clip(e->CCOSTO);
    }
    r_.set("LOC:STRINGCC", label);
    if (kind.empty()) {
      r_.set("LOC:CCOSTO", "");
      return;
    }
    // Whether the kind has values per company is read once per run.
    auto it = per_company_.find(kind);
    if (it == per_company_.end()) {
      const bool defined = !VERDTR(kind).empty();
      it = per_company_.emplace(kind, defined && DTR.IND_CIA.value() != 0).first;
    }
    std::string description;
    if (it->second) {
      dtx_.clear();
      dtx_.INDICE = kind;
      dtx_.CODIGO = value;
      dtx_.COMPANIA = GLO.CIAUSR.text();
      if (dtx_.get(dtx_.DTXLLAVE)) description = rt::clip(dtx_.DESCRIPCION.text());
    } else {
      dts_.clear();
      dts_.INDICE = kind;
      dts_.CODIGO = value;
      if (dts_.get(dts_.DTSLLAVE)) description = rt::clip(dts_.DESCRIPCION.text());
    }
    r_.set("LOC:CCOSTO", rt::cut(description.empty() ? value : description, 30));
  }

  void differences(const PrintedLine& line) {
    const double original = LQD.VALOR_RELIQ.value();
    const double earned = line.earned - (line.earning ? original : 0);
    const double deducted = line.deducted - (line.earning ? 0 : original);
    r_.set("LOC:HORASNETO", LQD.HORAS.value() - LQD.HORAS_RELIQ.value());
    r_.set("LOC:VALORNETO", earned);
    r_.set("LOC:VLR_DEDNETO", deducted);
    net_difference_ += earned - deducted;
  }

  void close(const DocumentFigures& f) {
    amount_ = net_difference_;
    label_ = negative_label(amount_);
    const std::vector<std::string> lines = special_closing_lines({.company = f.company,
                                                                  .amount = amount_,
                                                                  .bank = bank_,
                                                                  .account = EMP.CTA_BCO.text(),
                                                                  .variant = variant_});
    const char* names[] = {"LOC:STRING",  "LOC:STRING0", "LOC:STRING1",
                           "LOC:STRING2", "LOC:STRING3", "LOC:STRING31",
                           "LOC:STRING4", "LOC:STRING5", "LOC:STRING6"};
    for (size_t i = 0; i < lines.size(); ++i) r_.set(names[i], lines[i]);
    r_.set("LOC:NETO_NETO", amount_);
    r_.set("LOC:FIRMAFIN",
           rt::cut(rt::clip(EMP.DOCTO_IDENT.text()) + " de __________________", 40));
  }

  // A receipt's rows carry its amount, complete only at its closing.
  void complete_rows(const DocumentFigures& f) {
    for (auto& row : pending_) {
      row[kExportPartial] = rt::to_text(f.partial);
      row[kExportToPay] = rt::to_text(amount_);
      row[kExportLabel] = label_;
      run_.export_row(row);
    }
    pending_.clear();
  }

  ReportRun& run_;
  report::Report& r_;
  bool single_ = false;
  std::string employee_;
  int32_t number_ = 0;
  std::map<std::pair<std::string, rt::Date>, const DocumentEntry*> entries_;
  std::tuple<std::map<std::string, OFIRecord>, std::map<std::string, BCORecord>,
             std::map<std::string, CTBRecord>>
      codes_;
  std::map<std::string, bool> per_company_;
  db::Table<DTSRecord> dts_;
  db::Table<DTXRecord> dtx_;
  std::string receipt_, bank_, variant_, label_;
  double net_difference_ = 0, amount_ = 0;
  std::vector<std::vector<std::string>> pending_;
};

}  // namespace

void rptlqerlqesp_work(ReportRun& run) {
  // The settlement the register left in the thread's buffer stays there for the next print.
  const LQERecord caller = LQE;
  SpecialReceipts receipts(run);
  print_settlement_documents(run, receipts.kind());
  LQE = caller;
}

const ReportDefinition kRptLqeRlqEsp =
    make_definition("Klld:RptLqeRlqEsp", rptlqerlqesp_layout, line_export_columns());

}  // namespace documents

void Klld_RptLqeRlqEsp() {
  documents::run_report(documents::kRptLqeRlqEsp, documents::rptlqerlqesp_work);
}
