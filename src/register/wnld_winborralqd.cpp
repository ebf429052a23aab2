// Wnld:WinBorraLQD: deletes the computed lines of the current settlement or of every pending one
// and, when asked, the headers themselves with all their lines. The headers go in chunks of 200,
// each chunk in one transaction with its lines (one statement through the line key) and the
// unlinking of the settlements a deleted automatic re-settlement revised, so each header goes
// whole or not at all. The deletion holds the company's turn, as the long runs do, and takes a
// header only when it is still pending (Global) or not posted (Particular), as read again in
// its transaction: a posting between the question and the deletion keeps its headers whole.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "frame/frame.h"
#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "settlement/brwlqe.h"
#include "shared/codes.h"
#include "shared/header_lines.h"
#include "shared/module_globals.h"
#include "shared/run.h"
#include "shared/scope_employee.h"
#include "suite/global_binding.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace register_ {
namespace {

using ui::ControlKind;

constexpr const char* kParticular = "Particular";
constexpr const char* kGlobal = "Global";
// Headers per transaction and statement of a Global run.
constexpr size_t kChunk = 200;
constexpr const char* kProcedure = "Wnld:WinBorraLQD";

// A header to process, as the walk read it.
struct Target {
  int32_t cns = 0;
  std::string employee;
  rt::Date retired = 0;    // of the current header (Particular); a Global run needs none
  bool automatic = false;  // an automatic re-settlement
};

class WinBorraLqd : public frame::WindowFrame {
 public:
  WinBorraLqd() : WindowFrame(kProcedure, "WINBORRALQD", "Borra Liquidación") {
    // The employee's code and name on one line: the window places its controls.
    ui::Window& w = Window();
    w.at({}, {}, 210, 94);
    w.add(ControlKind::Prompt, "?GLO:TIPO_LIQ:PROMPT", "Tipo de Borrado :").at(8, 10, 64, 10);
    w.add(ControlKind::DropList, "?GLO:TIPO_LIQ")
        .at(74, 8, 80, 12)
        .set_entries({{kParticular, kParticular}, {kGlobal, kGlobal}})
        .set_msg("Tipo de Liquidacion")
        .use(suite::bind(GLO.TIPO_LIQ));
    w.add(ControlKind::String, "?LOC:NOMBRE").at(52, 26, 150, 10).set_picture("@s35").use(nombre_);
    w.add(ControlKind::Check, "?LOC:BORRAENC", "Borrar encabezados ?")
        .at(8, 42, 120, 10)
        .set_tip("Borrar encabezados ?")
        .set_values("1", "0")
        .use(borraenc_);
    w.add(ControlKind::String, "?LOC:EMPLEADO")
        .at(8, 26, 40, 10)
        .set_picture("@s20")
        .use(empleado_);
    w.add(ControlKind::Button, "?BUTTON2", "Aceptar").at(110, 72, 45, 14);
    w.add(ControlKind::Button, "?CLOSE", "Salir").at(159, 72, 45, 14);
    AddRunProgress().at(8, 56, 194, 10);
    SecuredControls = {"?Button2", "?Close"};
  }

  fw::Level OpenFiles() override {
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&LQE), static_cast<db::TableAccess*>(&LQD),
          static_cast<db::TableAccess*>(&EMP)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    picture_ = kllq::date_picture();
    Window()["?BUTTON2"].set_disabled(!Rights.A_BOR);
    Window()["?GLO:TIPO_LIQ"].enable();
    if (shared::is_resettlement(LQE)) {
      GLO.TIPO_LIQ = kParticular;
      Window()["?GLO:TIPO_LIQ"].disable();
    }
    return fw::Level::Benign;
  }

  fw::Level Ask() override {
    GLO.TIPO_LIQ = kParticular;
    ShowEmployee();
    return WindowFrame::Ask();
  }

  fw::Level TakeAccepted() override {
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?GLO:TIPO_LIQ")) ShowEmployee();
    if (Is("?BUTTON2")) {
      Update();
      if (Delete()) {
        RunEnded();
        Response = fw::RequestCompleted;
        Post(ui::EventKind::CloseWindow);
      }
    }
    return fw::Level::Benign;
  }

 private:
  bool Particular() const { return rt::upper(GLO.TIPO_LIQ.text()) == "PARTICULAR"; }
  bool with_headers() const { return rt::to_number(borraenc_) != 0; }

  void ShowEmployee() {
    const shared::ScopeEmployee e = shared::scope_employee(GLO.TIPO_LIQ == kParticular);
    empleado_ = e.code;
    nombre_ = e.name;
    Window().display();
  }

  void Progress(long long done, long long total) {
    GLO.TREG = total > 0 ? static_cast<int32_t>(done * 100 / total) : 0;
    Window().display("?GLO:TREG");
  }

  // The pending headers of a Global run: blank state, no posting reference, the company and
  // the user's self-service restriction as the browse applies them. Only their numbers and
  // employees are read; which of them are automatic re-settlements is read apart, when the
  // headers go.
  bool pending_headers(std::vector<Target>& out, bool headers) {
    ZEF.SELFSV.clear();
    ZEF.SELFSV.ARCHIVO = "LQE";
    O_VERSELFSV(0, 9);
    std::string where =
        " LQE.ESTADO = " + FNSQLFMT(" ") + " AND  LQE.CNSFINANCIERO = " + FNSQLFMT(" ");
    if (company_restricted()) where += " AND " + company_condition("LQE.EMPLEADO");
    if (!GLO.FILTRO_SELF.empty()) where += " AND " + GLO.FILTRO_SELF.text();
    where = rt::clip(where);
    db::Table<LQERecord> walk;
    auto read = [&](const std::string& condition, auto each) {
      if (!walk.sql("SELECT LQE.CNS, LQE.EMPLEADO FROM LQE WHERE " + condition))
        return Fail(walk.status());
      while (walk.next()) each();
      if (walk.error_code() != db::kOk && walk.error_code() != db::kNoRecord)
        return Fail(walk.status());
      return true;
    };
    if (!read(where, [&] { out.push_back({walk.CNS.value(), walk.EMPLEADO.text(), 0, false}); }))
      return false;
    if (!headers) return true;
    std::set<int32_t> automatic;
    if (!read(where + " AND  LQE.INDRELIQ = " + FNSQLFMT(shared::kReliqAutomatic),
              [&] { automatic.insert(walk.CNS.value()); }))
      return false;
    for (Target& t : out) t.automatic = automatic.count(t.cns) > 0;
    return true;
  }

  // Which headers may still go: pending ones in a Global run, any not posted in a Particular;
  // a header goes only while no manual re-settlement points at it, as its form keeps it.
  std::string deletable(bool headers = false) const {
    return (Particular()
                ? " LQE.CNSFINANCIERO = " + FNSQLFMT(" ") + " AND  LQE.ESTADO <> " +
                      FNSQLFMT(shared::kStateClosed)
                : " LQE.ESTADO = " + FNSQLFMT(" ") + " AND  LQE.CNSFINANCIERO = " + FNSQLFMT(" ")) +
           (headers ? kNoManualPointsHere : "");
  }
  static constexpr const char* kNoManualPointsHere =
      " AND NOT EXISTS (SELECT 1 FROM LQE M WHERE M.CNS_RELIQ = LQE.CNS AND M.INDRELIQ = '2')";

  bool Fail(const db::Status& st) {
    ui::stop(std::to_string(st.code) + " " + st.driver, st.statement);
    return false;
  }

  bool Delete() {
    GLO.TREG = 0;
    const bool headers = with_headers();
    std::vector<Target> targets;
    db::Status failure;
    if (!Rights.A_BOR) {
      ui::message(Particular() ? "No tiene permiso para borrar la liquidación"
                               : "No tiene permiso para borrar todas las liquidaciones",
                  "Borra Liquidación", ui::Icon::Exclamation, ui::Ok);
      return false;
    }
    if (!Particular()) {
      if (!pending_headers(targets, headers)) return false;
      if (targets.empty()) {
        ui::message("No hay liquidaciones pendientes para borrar", "Atencion",
                    ui::Icon::Exclamation, ui::Ok);
        return false;
      }
      const std::string what =
          headers ? "las liquidaciones y todas sus líneas" : "las líneas calculadas";
      if (ui::message(fmt::format("Se borrarán {} de {} liquidaciones pendientes. ¿Continúa?", what,
                                  targets.size()),
                      "Borra Liquidación", ui::Icon::Question, ui::Yes | ui::No, ui::No) != ui::Yes)
        return false;
      // In employee order a chunk's lines lie together in the line key.
      std::stable_sort(targets.begin(), targets.end(),
                       [](const Target& a, const Target& b) { return a.employee < b.employee; });
    } else {
      targets.push_back({LQE.CNS.value(), LQE.EMPLEADO.text(), LQE.F_RETIRO.value(),
                         rt::clip(LQE.INDRELIQ.text()) == shared::kReliqAutomatic});
      if (headers && targets.back().automatic &&
          db::scalar_number("SELECT COUNT(*) FROM LQE M WHERE M.CNS_RELIQ = " +
                            std::to_string(LQE.CNS.value()) + " AND M.INDRELIQ = '2'") > 0) {
        ui::message("La reliquidación tiene reliquidaciones manuales", "Borra Liquidación",
                    ui::Icon::Exclamation, ui::Ok);
        return false;
      }
    }
    const std::unique_ptr<run::Lock> turn = shared::company_turn(GLO.COMPANIA.text(), kProcedure);
    if (!*turn) {
      ui::message("No se puede iniciar " + std::string(kProcedure) + ": " + turn->refusal(),
                  "Atencion", ui::Icon::Exclamation, ui::Ok);
      return false;
    }

    // The bar follows the headers done: no count of lines is needed before deleting them.
    size_t kept = 0;
    for (size_t first = 0; first < targets.size(); first += kChunk) {
      const size_t end = std::min(targets.size(), first + kChunk);
      if (!Process(targets, first, end, headers, kept, failure)) {
        GLO.TREG = 0;
        Window().display();
        return Fail(failure);
      }
      Progress(static_cast<long long>(end), static_cast<long long>(targets.size()));
    }
    GLO.TREG = 0;
    Window().display();
    if (kept == 0 && Particular()) {
      ui::message("No es posible borrar la liquidación porque ya esta Autorizada",
                  "Borra Liquidación", ui::Icon::Exclamation, ui::Ok);
      return false;
    }
    if (kept < targets.size())
      ui::message(
          fmt::format("{} de las {} liquidaciones ya no estaban pendientes y no se borraron",
                      targets.size() - kept, targets.size()),
          "Borra Liquidación", ui::Icon::Exclamation, ui::Ok);
    return true;
  }

  // Of the chunk's headers, those that may still go, as read in the transaction.
  bool still_deletable(const std::vector<Target>& targets, size_t first, size_t end, bool headers,
                       std::vector<Target>& out, db::Status& failure) {
    std::string in_numbers;
    for (size_t i = first; i < end; ++i)
      in_numbers += (i > first ? "," : "") + std::to_string(targets[i].cns);
    db::Table<LQERecord> walk;
    std::set<int32_t> found;
    if (!walk.sql("SELECT LQE.CNS FROM LQE WHERE LQE.CNS IN (" + in_numbers + ") AND " +
                  deletable(headers))) {
      failure = walk.status();
      return false;
    }
    while (walk.next()) found.insert(walk.CNS.value());
    if (walk.error_code() != db::kOk && walk.error_code() != db::kNoRecord) {
      failure = walk.status();
      return false;
    }
    for (size_t i = first; i < end; ++i)
      if (found.count(targets[i].cns)) out.push_back(targets[i]);
    return true;
  }

  // A chunk of headers in one transaction: their lines (computed only, or all when the headers
  // go too) in one statement, the headers in another, and the unlinking. Each header goes whole
  // or not at all.
  bool Process(const std::vector<Target>& all, size_t from, size_t to, bool headers, size_t& kept,
               db::Status& failure) {
    db::Transaction tx;
    std::vector<Target> targets;
    if (!still_deletable(all, from, to, headers, targets, failure)) return false;
    if (targets.empty()) return true;
    kept += targets.size();
    const size_t first = 0, end = targets.size();
    std::vector<std::string> employees;
    std::vector<int32_t> numbers;
    std::string in_numbers;
    for (size_t i = first; i < end; ++i) {
      if (employees.empty() || employees.back() != targets[i].employee)
        employees.push_back(targets[i].employee);
      numbers.push_back(targets[i].cns);
      in_numbers += (i > first ? "," : "") + std::to_string(targets[i].cns);
    }
    db::Table<LQDRecord> lines;
    // The current header's lines by its own tie; a Global chunk's through the line key at once.
    const Target& one = targets[first];
    const std::string which =
        Particular() ? shared::header_lines_condition(one.employee, one.cns, one.retired, picture_)
                     : shared::lines_of_headers_condition(employees, numbers);
    const std::string text = "DELETE FROM LQD WHERE" + which +
                             (headers ? std::string() : " AND  LQD.MANUAL_ = " + FNSQLFMT(" "));
    // The current header's tie must reach every line it holds, else nothing of it goes.
    long long held = 0;
    if (Particular()) {
      LQERecord h;
      h.CNS = one.cns;
      h.EMPLEADO = one.employee;
      h.F_RETIRO = one.retired;
      held = shared::held_lines(h, &failure, !headers);
      if (held < 0) return false;
    }
    if (!lines.sql(text)) {
      failure = lines.status();
      return false;
    }
    if (lines.status().rows < held) {
      failure = lines.status();
      failure.code = db::kDriverError;
      failure.driver = fmt::format("El borrado alcanzó {} de las {} líneas de la liquidación",
                                   lines.status().rows, held);
      return false;
    }
    if (headers) {
      db::Table<LQERecord> header;
      // The settlement each automatic re-settlement revised, the one header pointing at it
      // that is not a manual re-settlement, is unlinked; all of them in one statement.
      std::string automatic;
      for (const Target& t : targets)
        if (t.automatic) automatic += (automatic.empty() ? "" : ",") + std::to_string(t.cns);
      if (!automatic.empty() &&
          !header.sql("UPDATE LQE SET CNS_RELIQ = 0 WHERE LQE.CNS_RELIQ IN (" + automatic +
                      ") AND LQE.INDRELIQ <> " + FNSQLFMT(shared::kReliqManual))) {
        failure = header.status();
        return false;
      }
      if (!header.sql("DELETE FROM LQE WHERE LQE.CNS IN (" + in_numbers + ") AND " +
                      deletable(headers))) {
        failure = header.status();
        return false;
      }
    }
    if (!tx.commit()) {
      failure = tx.status();
      return false;
    }
    return true;
  }

  std::string picture_;
  std::string empleado_;
  std::string nombre_;
  std::string borraenc_;
};

}  // namespace
}  // namespace register_

void Wnld_WinBorraLQD() {
  register_::WinBorraLqd().Run();
}
