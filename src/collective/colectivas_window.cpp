// Klld:ColectivasLQE and Klld:ColectivasLQECNV, window "Programacion Global de Liquidaciones
// Definitivas": the programming every header of the group will carry, the ranked criteria,
// and "Continuar ", which selects the employees (or their agreement rows) into the window's
// list and opens the processing window over it.
//
// The window keeps its values and its criteria to itself, so that another programming, a
// classification window or a line form opened meanwhile changes nothing under it; GLO:F_D,
// GLO:F_F, GLO:F_FD, GLO:QCL, GLO:FILTRADO and GLO:ORDEN are written as mirrors of the run,
// and the settlement and last-payment dates open with the mirrors of the last programming.
#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "classification/classification.h"
#include "collective/collective.h"
#include "collective/programming_selection.h"
#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/request.h"
#include "platform/proc/registry.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "shared/codes.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/calendar.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace collective {
namespace {

using ui::ControlKind;

// Collects the dates, periods, motive, payment form and criteria of a group programming, selects
// the matching rows and hands them to a processing step. One class serves both sources, and the
// agreement source skips the current-month warnings, the AMA service and the settlement period
// list. Lookups return their choice through the global table buffers, so a value is copied out as
// soon as its list closes. Continue ties it together: check the fields, mirror the run into GLO,
// build the SQL, fill the list, sort it, publish it, process it.
enum List : int { kMotives = 1, kPaymentForms = 2, kPeriods = 3, kSettlementPeriods = 4 };

// The columns follow the order of the cells built in ShowCriteria, so a column added or moved here
// must be changed there too. The last has width 0: its value is in the row but takes no room on
// the screen.
ui::ListFormat criteria_format() {
  using ui::Align;
  return {{{.heading = "Prioridad", .width = 36, .picture = "@n3", .align = Align::Right},
           {.heading = "Prompt :", .width = 120, .picture = "@s40"},
           {.heading = "Desde", .width = 80, .picture = "@s20"},
           {.heading = "Hasta", .width = 80, .picture = "@s20"},
           {.heading = "", .width = 120, .picture = "@s40"},
           {.heading = "Clasificacion", .width = 0, .picture = "@s20"}},
          {}};
}

// Gives the first day of the month of the date passed in: 17 May becomes 1 May. The arguments of
// rt::date run month, day, year.
rt::Date month_start(rt::Date today) {
  return rt::date(rt::month(today), 1, rt::year(today));
}

class ColectivasLqe : public frame::WindowFrame {
 public:
  explicit ColectivasLqe(Source source)
      : WindowFrame(source == Source::Agreements ? "Klld:ColectivasLQECNV" : "Klld:ColectivasLQE",
                    source == Source::Agreements ? "KLLD064" : "KLLD061",
                    "Programacion Global de Liquidaciones Definitivas"),
        source_(source) {
    ui::Window& w = Window();
    // Adds a prompt, an entry and its button together, and names the prompt after the entry:
    // "?GLO:F_D" gives "?GLO:F_D:PROMPT". The field is taken by reference, so what the user enters
    // lands in the member itself.
    auto date = [&](const char* use, const char* prompt, rt::Date& field, const char* button,
                    const char* text = "C") {
      w.add(ControlKind::Prompt, std::string(use) + ":PROMPT", prompt);
      w.add(ControlKind::Entry, use).set_picture("@d6.").use(field);
      w.add(ControlKind::Button, button, text).set_tip("Calendario");
    };
    auto text = [&](const char* use, const char* prompt, const char* picture, std::string& field,
                    const char* button) {
      w.add(ControlKind::Prompt, std::string(use) + ":PROMPT", prompt);
      w.add(ControlKind::Entry, use).set_picture(picture).use(field);
      w.add(ControlKind::Button, button, "...");
    };
    w.add(ControlKind::Check, "?LOC:RPTAFCT", "Respetar Fecha Vencimientos de Contrato?")
        .set_values("1", "0")
        .use(rptafct_);
    date("?GLO:F_D", "Fecha de Retiro :", f_d_, "?CAL:F_D");
    text("?LOC:MOTIVO", "Motivo de Retiro :", "@s20", motivo_, "?LOOK:MOTIVO");
    date("?GLO:F_F", "Fecha de Liquidacion :", f_f_, "?CAL:F_F", "...");
    date("?LOC:F_RET_ANT", "Fecha Final Pagos :", f_ret_ant_, "?CAL:F_RET_ANT");
    text("?LOC:PER_PRO_ULP", "Periodo de Ultimo Pago :", "@s8", per_pro_ulp_, "?LOOK:PER_PRO_ULP");
    date("?GLO:F_FD", "Fecha Ultimo Pago :", f_fd_, "?CAL:F_FD");
    text("?LOC:PER_PRO_ACUM", "Periodo de Acumulacion :", "@s8", per_pro_acum_,
         "?LOOK:PER_PRO_ACUM");
    text("?LOC:FORMAPAGO", "Forma de Pago :", "@s20", formapago_, "?LOOK:FORMAPAGO");
    w.add(ControlKind::Prompt, "?LOC:INDAFECTSS:PROMPT", "Afectar seguridad Social :");
    std::vector<ui::Entry> social;
    // The code "T" is left out, so it cannot be chosen here. Complete does not ask for this field,
    // so it may also stay empty.
    for (const shared::CodeText& t : shared::kAfectaSeguridadSocial)
      if (t.code != std::string_view("T"))
        social.push_back({std::string(t.text), std::string(t.code)});
    w.add(ControlKind::DropList, "?LOC:INDAFECTSS").set_entries(std::move(social)).use(indafectss_);
    date("?LOC:FECHACTABLE", "Fecha Contable :", fechactable_, "?CAL:FECHACTABLE");
    w.add(ControlKind::Sheet, "?SHEET1");
    w.add(ControlKind::Tab, "?TAB1", "Indicar Forma de Clasificacion").set_parent("?SHEET1");
    w.add(ControlKind::List, "?LIST1").set_parent("?TAB1").set_format(criteria_format()).use(row_);
    w.add(ControlKind::Button, "?INDICAR", "Indicar Clasificacion").set_parent("?TAB1");
    AddRunProgress();
    w.add(ControlKind::String, "?GLO:NMBEMP").set_picture("@s40").use(nmbemp_);
    w.add(ControlKind::Button, "?CONTINUAR", "Continuar ").set_default(true);
    w.add(ControlKind::Button, "?CANCELAR", "Cancelar");
    SecuredControls = {
        "?LOC:RPTAFCT",    "?GLO:F_D",          "?CAL:F_D",           "?LOC:MOTIVO",
        "?LOOK:MOTIVO",    "?GLO:F_F",          "?CAL:F_F",           "?LOC:F_RET_ANT",
        "?CAL:F_RET_ANT",  "?LOC:PER_PRO_ULP",  "?LOOK:PER_PRO_ULP",  "?GLO:F_FD",
        "?CAL:F_FD",       "?LOC:PER_PRO_ACUM", "?LOOK:PER_PRO_ACUM", "?LOC:FORMAPAGO",
        "?LOOK:FORMAPAGO", "?LOC:INDAFECTSS",   "?LOC:FECHACTABLE",   "?CAL:FECHACTABLE",
        "?INDICAR",        "?CONTINUAR",        "?CANCELAR"};
    SetProcedure(kMotives, std::string("CO3:BRWMTR"));
    SetProcedure(kPaymentForms, std::string("QRLC2:BRWFPF_D"));
    SetProcedure(kPeriods, std::string("NOM:SLCCPR_NOM"));
    SetProcedure(kSettlementPeriods, std::string("NOM:SLCCPR_NOMD"));
  }

  fw::Level OpenFiles() override {
    // The casts give the list one pointer type, since the tables are objects of different classes.
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&EMP), static_cast<db::TableAccess*>(&EMPV),
          static_cast<db::TableAccess*>(&LQE), static_cast<db::TableAccess*>(&LQD),
          static_cast<db::TableAccess*>(&MTR), static_cast<db::TableAccess*>(&FPF),
          static_cast<db::TableAccess*>(&CPR), static_cast<db::TableAccess*>(&DTR),
          static_cast<db::TableAccess*>(&SER), static_cast<db::TableAccess*>(&ESE),
          static_cast<db::TableAccess*>(&VSV)})
      OpenRelation(fw::Relate(*t));
    if (!Agreement()) OpenRelation(fw::Relate(INE));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?CANCELAR";
    // Rows published by an earlier run are dropped before anything else, so this window starts
    // with none.
    list_.free();
    clear_published();
    f_f_ = GLO.F_F.get();
    f_fd_ = GLO.F_FD.get();
    // The retirement date starts at today, while the dates not set here stay 0 until the user
    // fills them.
    f_d_ = rt::today();
    // Only an answer of exactly "S" turns on the settlement periods' list. Agreements do not read
    // the setting and keep the default of true, which does no harm because AccumulationPeriod
    // tests the source first.
    if (!Agreement())
      settlement_periods_ =
          rt::clip(LEERVSV("Klld:CtrolPrd", 0, "Control de periodos en definitivas", "Alfanumerica",
                           "S")) == "S";
    fill_criteria(criteria_, source_);
    // The "Sucursal AMA" service, found once: each employee's affiliation is tested on it.
    if (!Agreement()) ama_service_ = frame::find_ama_service();
    // The criteria are filled before this and shown after it, since ShowCriteria works on the open
    // window. A level other than Benign ends the preparation here.
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    ShowCriteria();
    return fw::Level::Benign;
  }

  fw::Level TakeAccepted() override {
    // The base class goes first, and whatever it does not pass as Benign stops here. After that
    // Mirror runs whatever Accepted answered, so the GLO dates follow even a step that was
    // refused.
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    const fw::Level l = Accepted();
    Mirror();
    return l;
  }

 private:
  bool Agreement() const { return source_ == Source::Agreements; }

  fw::Level Accepted() {
    if (Is("?CAL:F_D")) {
      // Takes in what is typed in the other fields first, so that the redraw in Shown does not put
      // old values over it.
      Update();
      f_d_ = O_CALENDAR(f_d_);
      // The accounting date follows the picked retirement date only while it is empty; once set, a
      // later pick leaves it alone.
      if (fechactable_ <= 0) fechactable_ = f_d_;
      return Shown();
    }
    if (Is("?GLO:F_F")) {
      Update();
      SettlementDateWarning();
      return fw::Level::Benign;
    }
    if (Is("?CAL:F_F")) {
      Update();
      f_f_ = O_CALENDAR(f_f_);
      // Redrawn before the check, so that the picked date is already on the screen when the
      // warning appears.
      Window().display();
      SettlementDateWarning();
      return fw::Level::Benign;
    }
    // Three calendar buttons do nothing but fill their own date, so each is paired with its field.
    // F_D and F_F have extra steps and are handled above.
    for (auto [button, field] :
         {std::pair{"?CAL:F_RET_ANT", &f_ret_ant_}, std::pair{"?CAL:F_FD", &f_fd_},
          std::pair{"?CAL:FECHACTABLE", &fechactable_}})
      if (Is(button)) {
        Update();
        *field = O_CALENDAR(*field);
        return Shown();
      }
    if (Is("?LOC:MOTIVO")) return Motive(false);
    if (Is("?LOOK:MOTIVO")) return Motive(true);
    if (Is("?LOC:FORMAPAGO")) return PaymentForm(false);
    if (Is("?LOOK:FORMAPAGO")) return PaymentForm(true);
    if (Is("?LOOK:PER_PRO_ULP")) return LastPaymentPeriod();
    if (Is("?LOOK:PER_PRO_ACUM")) return AccumulationPeriod();
    if (Is("?INDICAR")) return Classify();
    if (Is("?CONTINUAR")) return Continue();
    return fw::Level::Benign;
  }

  fw::Level Shown() {
    Window().display();
    return fw::Level::Benign;
  }

  // Warns but does not refuse: the date stays as entered. On 17 May, 30 April brings the message
  // and 1 May does not; an empty date is 0 and counts as earlier.
  void SettlementDateWarning() {
    if (Agreement() || f_f_ >= month_start(rt::today())) return;
    ui::message("Fecha de liquidación no puede ser menor al mes actual", "Revise",
                ui::Icon::Exclamation, ui::Ok);
  }

  // The code looked up in its table; a miss (or the "..." button) opens the list, and a list
  // left without a choice puts the focus back on the entry.
  fw::Level Motive(bool button) {
    Update();
    const std::string code = rt::clip(motivo_);
    // An empty code is let through when the entry is left, since Complete asks for it later. The
    // button goes on even with an empty code, to open the list.
    if (!button && code.empty()) return fw::Level::Benign;
    // The key set here serves the lookup and then stays in the buffer when the list opens. After a
    // choice the same buffer holds the chosen row, from which the code is read.
    MTR.clear();
    MTR.MOT_RETIRO = rt::cut(code, 2);
    if (button || !MTR.get(MTR.MTRLLAVE)) {
      if (Run(kMotives, fw::SelectRecord) != fw::RequestCompleted) return Back("?LOC:MOTIVO");
      motivo_ = MTR.MOT_RETIRO.text();
    }
    return Shown();
  }

  // Works as Motive does, on the payment form table, with the code cut to 16 characters for the
  // key.
  fw::Level PaymentForm(bool button) {
    Update();
    const std::string code = rt::clip(formapago_);
    if (!button && code.empty()) return fw::Level::Benign;
    FPF.clear();
    FPF.FORMAPAGO = rt::cut(code, 16);
    if (button || !FPF.get(FPF.FPFLLAVE)) {
      if (Run(kPaymentForms, fw::SelectRecord) != fw::RequestCompleted)
        return Back("?LOC:FORMAPAGO");
      formapago_ = FPF.FORMAPAGO.text();
    }
    return Shown();
  }

  // The entry keeps what the user typed; only the focus moves, and Notify marks the step as not
  // accepted.
  fw::Level Back(const char* entry) {
    Window().select(entry);
    Window().display();
    return fw::Level::Notify;
  }

  // The period list opens on the period the entry holds, of every payroll.
  static void PrimePeriod(const std::string& period) {
    CPR.clear();
    // Positions count from 1: "20240502" gives year "2024", month "05" and period "02".
    CPR.ANO = rt::sub(period, 1, 4);
    CPR.MES = rt::sub(period, 5, 2);
    CPR.PERIODO = rt::sub(period, 7, 2);
  }
  // The reverse of PrimePeriod: it joins year, month and period from the buffer, so "2024", "05"
  // and "02" give "20240502".
  static std::string PeriodOfBuffer() {
    return CPR.ANO.text() + CPR.MES.text() + CPR.PERIODO.text();
  }

  fw::Level LastPaymentPeriod() {
    Update();
    PrimePeriod(rt::clip(per_pro_ulp_));
    if (Run(kPeriods, fw::SelectRecord) != fw::RequestCompleted) return Back("?LOC:PER_PRO_ULP");
    per_pro_ulp_ = PeriodOfBuffer();
    // Proposes the day after the period's end as the last payment date: an end on 31 January gives
    // 1 February. A date already entered is kept, and a period without an end date proposes
    // nothing.
    if (f_fd_ <= 0 && CPR.F_FINAL.value() > 0) f_fd_ = CPR.F_FINAL.value() + 1;
    return Shown();
  }

  fw::Level AccumulationPeriod() {
    Update();
    PrimePeriod(rt::clip(per_pro_acum_));
    // The user setting counts only for employees; agreements get the general period list whatever
    // it holds.
    const bool settlement = !Agreement() && settlement_periods_;
    // Left without a choice, the buffer still holds the entry's own period.
    if (Run(settlement ? kSettlementPeriods : kPeriods, fw::SelectRecord) != fw::RequestCompleted)
      PrimePeriod(rt::clip(per_pro_acum_));
    Window().display();
    // Assigned on both routes: after a choice it is the new period, after a cancelled list the one
    // just put back by PrimePeriod.
    per_pro_acum_ = PeriodOfBuffer();
    Window().display();
    const rt::Date today = rt::today();
    // Year and month are padded to a fixed width so that comparing them as text follows the
    // calendar. "202409" sorts before "202410", but an unpadded "20249" would sort after it.
    const std::string now = fmt::format("{:04}{:02}", rt::year(today), rt::month(today));
    if (!Agreement() && !rt::clip(per_pro_acum_).empty() && CPR.ANO.text() + CPR.MES.text() < now)
      ui::message("Periodo de Acumulacion menor al mes actual ", "Revise", ui::Icon::Exclamation,
                  ui::Ok);
    return fw::Level::Benign;
  }

  fw::Level Classify() {
    Update();
    // Loads the selected row into the buffer of criteria_, which the form then works on. With no
    // such row the button does nothing.
    if (!criteria_.get(row_)) return fw::Level::Benign;
    Klld_FrmQCLLQE(criteria_);
    // An edit can change the ranking, so the list is sorted again before it is shown.
    sort_criteria(criteria_, source_);
    ShowCriteria();
    return fw::Level::Benign;
  }

  void ShowCriteria() {
    std::vector<ui::Row> rows;
    for (const suite::QclEntry& e : criteria_.entries()) {
      ui::Row r;
      for (ui::Value v :
           {ui::Value(static_cast<double>(e.CNS)), ui::Value(e.PROMPT), ui::Value(e.DESDE),
            ui::Value(e.HASTA), ui::Value(e.CAMPO), ui::Value(e.CLASIFICA)})
        r.cells.push_back({std::move(v), {}, 0});
      rows.push_back(std::move(r));
    }
    ui::Control& list = Window()["?LIST1"];
    // The selection is saved before the rows are replaced and restored if it is still in range.
    // With 3 rows, a saved 2 stays 2, a saved 5 becomes 1, and an empty list gives 0.
    const int keep = row_;
    list.set_rows(std::move(rows));
    row_ = keep >= 1 && keep <= list.row_count() ? keep : (list.row_count() ? 1 : 0);
    list.set_selected(row_);
    Window().display();
  }

  // The final payments date, the accounting date, social security and the contract check are not
  // asked for and may be empty. Texts are clipped first, so blanks alone do not count as filled.
  bool Complete() const {
    return f_d_ > 0 && f_f_ > 0 && !rt::clip(motivo_).empty() && !rt::clip(per_pro_ulp_).empty() &&
           f_fd_ > 0 && !rt::clip(per_pro_acum_).empty() && !rt::clip(formapago_).empty();
  }

  fw::Level Continue() {
    Update();
    if (!Complete()) {
      ui::message("Diligencie campos ", "Revise", ui::Icon::Exclamation, ui::Ok);
      Window().select("?GLO:F_D");
      Window().display();
      return fw::Level::Notify;
    }
    // Only a notice: the run goes on without criteria.
    if (!any_chosen(criteria_))
      ui::message("No Indico Clasificacion", "Atencion", ui::Icon::Exclamation, ui::Ok);
    // Emptied before the SQL is built, so that a refused selection does not leave the condition of
    // an earlier run behind.
    GLO.FILTRADO.clear();
    GLO.ORDEN.clear();
    GLO.TREG = 0;
    GLO.F_D = f_d_;
    // The shared queue is emptied and refilled with copies. The run itself goes on reading
    // criteria_, so a later change to GLO.QCL does not reach it.
    GLO.QCL.free();
    for (const suite::QclEntry& e : criteria_.entries()) {
      GLO.QCL.buf = e;
      GLO.QCL.add();
    }
    const SelectionSql sql = selection_sql(criteria_.entries(), source_);
    // A condition that cannot be built shows its own error text and stops before any row is read.
    if (!sql.ok) {
      ui::message(sql.error, "Revise", ui::Icon::Exclamation, ui::Ok);
      return fw::Level::Notify;
    }
    GLO.FILTRADO = sql.condition;
    GLO.ORDEN = sql.order;
    // Starts at -1, a value no percentage takes, so that the first call draws even at 0.
    int shown = -1;
    select_employees(Values(), sql, source_, ama_service_, list_,
                     [&](int read, long long total, const std::string& name) {
                       nmbemp_ = name;
                       // Whole-number division: 50 of 400 gives 12. A total of 0 gives 0 and
                       // avoids dividing by it.
                       const int percent = total > 0 ? static_cast<int>(read * 100 / total) : 0;
                       // Drawn again as the bar moves, not for every employee.
                       if (percent == shown) return;
                       shown = percent;
                       GLO.TREG = percent;
                       Window().display();
                     });
    if (list_.records() == 0) {
      ui::message("No hay Registros Para Programacion Colectiva", "Revise", ui::Icon::Exclamation,
                  ui::Ok);
      return Shown();
    }
    // Sorted before it is published, so that the published list and the processing step start from
    // the same order.
    list_.sort(observation_order());
    publish(list_);
    if (Agreement())
      process_agreement_programming(list_);
    else
      process_programming(list_);
    // Reached after the processing step has returned: the filter, the order and the progress are
    // reset, while the values typed in the window stay for another run.
    GLO.ORDEN.clear();
    GLO.FILTRADO.clear();
    GLO.TREG = 0;
    nmbemp_.clear();
    return Shown();
  }

  // Takes a copy of the fields for one selection, with texts clipped and the contract check
  // reduced to 1 or 0.
  Programming Values() const {
    Programming p;
    p.retirement = f_d_;
    p.settlement = f_f_;
    p.last_payment = f_fd_;
    p.final_payments = f_ret_ant_;
    p.accounting = fechactable_;
    p.contract_expiry = rptafct_ == 1 ? 1 : 0;
    p.motive = rt::clip(motivo_);
    p.last_payment_period = rt::clip(per_pro_ulp_);
    p.accumulation_period = rt::clip(per_pro_acum_);
    p.payment_form = rt::clip(formapago_);
    p.social_security = rt::clip(indafectss_);
    return p;
  }

  // GLO:F_D is also the import window's date: it is written only by a run, not as the user
  // types, so that an import open meanwhile keeps its own.
  void Mirror() {
    GLO.F_F = f_f_;
    GLO.F_FD = f_fd_;
  }

  Source source_;
  bool settlement_periods_ = true;  // Klld:CtrolPrd "S": the settlement periods' list
  // Stays without a value for agreements, because Prepare looks the service up only for employees.
  std::optional<std::string> ama_service_;
  CriteriaList criteria_;
  ProgrammingList list_;
  // Counts from 1, as the criteria list does; 0 means that no row is selected.
  int row_ = 0;
  std::string nmbemp_;
  uint8_t rptafct_ = 0;
  // 0 stands for no date, which is why the checks above test for values above or not above zero.
  rt::Date f_d_ = 0, f_f_ = 0, f_ret_ant_ = 0, f_fd_ = 0, fechactable_ = 0;
  std::string motivo_, per_pro_ulp_, per_pro_acum_, formapago_, indafectss_;
};

}  // namespace

// Both names lead to the same window class; the functions they call differ only in the Source they
// pass.
void register_colectivas_procedures() {
  proc::register_procedure("Klld:ColectivasLQE", [](const std::string&) { Klld_ColectivasLQE(); });
  proc::register_procedure("Klld:ColectivasLQECNV",
                           [](const std::string&) { Klld_ColectivasLQECNV(); });
}

}  // namespace collective

// The window object lives only for this call, so each opening starts with fresh fields, apart from
// the two dates Prepare reads from GLO.
void Klld_ColectivasLQE() {
  collective::ColectivasLqe(collective::Source::Employees).Run();
}

void Klld_ColectivasLQECNV() {
  collective::ColectivasLqe(collective::Source::Agreements).Run();
}
