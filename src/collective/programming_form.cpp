// KlldFrmQLQE: the programming of one row of a collective programming list, edited in the
// list's buffer and put back at the row's place on "Aceptar".
//
// The period lookups use the payroll of the row's own employee, read when the form opens.
// Typed periods, payment forms and motives are looked up as the "..." buttons do: one that is
// not found opens its list, and a list left without a choice gives the field its last good
// value back and keeps the focus there. "Aceptar" accepts each of those fields again and asks
// for the fields a programming must carry, so that a row never holds what the programming
// window itself would refuse.
#include <string>
#include <utility>
#include <vector>

#include "collective/collective.h"
#include "frame/frame.h"
#include "platform/framework/level.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "shared/codes.h"
#include "suite/siblings/calendar.h"
#include "suite/tables.h"

namespace collective {
namespace {

using ui::ControlKind;

// The form's lists, as update procedures.
enum List : int { kPaymentForms = 1, kMotives = 2, kPeriods = 3 };

// The text must already be clipped: a trailing blank makes the length wrong. "20240302" passes;
// "202403" does not, and FindPeriod then goes to the list without trying a read.
bool eight_digits(const std::string& s) {
  if (s.size() != 8) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The controls edit list_.buf in place, so the caller must have the row loaded there, and its
// place in the list must stay current until Complete puts it back. Cancelling leaves the stored
// row untouched, though the buffer keeps what was typed. Called for typed values, the four lookup
// methods share one contract that Complete relies on: Benign for an accepted field, Notify for a
// refused one.
class FrmQlqe : public frame::WindowFrame {
 public:
  explicit FrmQlqe(ProgrammingList& list)
      : WindowFrame("KlldFrmQLQE", "KLLD062", "Cambiar Programacion"), list_(list) {
    QlqeEntry& r = list_.buf;
    ui::Window& w = Window();
    auto date = [&](const char* use, const char* prompt, const char* picture, rt::Date& field,
                    const char* button) {
      w.add(ControlKind::Prompt, std::string(use) + ":PROMPT", prompt);
      w.add(ControlKind::Entry, use).set_picture(picture).use(field);
      w.add(ControlKind::Button, button, "C").set_tip("Calendario");
    };
    auto text = [&](const char* use, const char* prompt, const char* picture, std::string& field,
                    const char* button = nullptr) {
      w.add(ControlKind::Prompt, std::string(use) + ":PROMPT", prompt);
      w.add(ControlKind::Entry, use).set_picture(picture).use(field);
      if (button) w.add(ControlKind::Button, button, "...");
    };
    w.add(ControlKind::Prompt, "?QLQE:EMPLEADO:PROMPT", "Empleado :");
    w.add(ControlKind::String, "?QLQE:EMPLEADO").set_picture("@s20").use(r.EMPLEADO);
    w.add(ControlKind::String, "?QLQE:NOMBRE").set_picture("@s40").use(r.NOMBRE);
    date("?QLQE:F_RETIRO", "Fecha de Retiro", "@d6", r.F_RETIRO, "?CAL:F_RETIRO");
    date("?QLQE:F_LIQ", "Fecha de Liquidacion", "@d6.", r.F_LIQ, "?CAL:F_LIQ");
    date("?QLQE:F_RET_ANT", "Fecha Final Pagos :", "@d6.", r.F_RET_ANT, "?CAL:F_RET_ANT");
    text("?QLQE:PER_PRO_ULP", "Periodo de Ultimo Pago :", "@s8", r.PER_PRO_ULP,
         "?LOOK:PER_PRO_ULP");
    date("?QLQE:F_ULP", "Fecha Ultimo Pago :", "@d6.", r.F_ULP, "?CAL:F_ULP");
    text("?QLQE:PER_PRO_ACUM", "Periodo Acumulacion :", "@s8", r.PER_PRO_ACUM,
         "?LOOK:PER_PRO_ACUM");
    text("?QLQE:FORMAPAGO", "Forma Pago :", "@s16", r.FORMAPAGO, "?LOOK:FORMAPAGO");
    w.add(ControlKind::Prompt, "?QLQE:INDAFECTSS:PROMPT", "Afectar Seguridad Social :");
    std::vector<ui::Entry> social;
    for (const shared::CodeText& t : shared::kAfectaSeguridadSocial)
      social.push_back({std::string(t.text), std::string(t.code)});
    w.add(ControlKind::DropList, "?QLQE:INDAFECTSS")
        .set_entries(std::move(social))
        .use(r.INDAFECTSS);
    date("?QLQE:FECHACTABLE", "Fecha Contable :", "@d6.", r.FECHACTABLE, "?CAL:FECHACTABLE");
    text("?QLQE:BANCO", "Banco", "@s20", r.BANCO);
    text("?QLQE:SUCURSAL", "Sucursal", "@s20", r.SUCURSAL);
    text("?QLQE:CTA_BCO", "Cuenta Bancaria", "@s20", r.CTA_BCO);
    text("?QLQE:MOT_RETIRO", "Motivo de Retiro :", "@s2", r.MOT_RETIRO, "?LOOK:MOT_RETIRO");
    w.add(ControlKind::Button, "?OK", "Aceptar").set_default(true);
    w.add(ControlKind::Button, "?CANCEL", "Cancelar");
    SecuredControls = {"?QLQE:F_RETIRO",
                       "?QLQE:F_LIQ",
                       "?QLQE:F_RET_ANT",
                       "?QLQE:PER_PRO_ULP",
                       "?QLQE:F_ULP",
                       "?QLQE:PER_PRO_ACUM",
                       "?QLQE:FORMAPAGO",
                       "?QLQE:FECHACTABLE",
                       "?QLQE:BANCO",
                       "?QLQE:SUCURSAL",
                       "?QLQE:CTA_BCO",
                       "?QLQE:MOT_RETIRO",
                       "?LOOK:PER_PRO_ULP",
                       "?LOOK:PER_PRO_ACUM",
                       "?LOOK:FORMAPAGO",
                       "?LOOK:MOT_RETIRO",
                       "?OK",
                       "?CANCEL"};
    // The lookups hand these numbers to Run; each list leaves the chosen record in its table's
    // buffer, FPF, MTR or CPR, from which the field is then filled.
    SetProcedure(kPaymentForms, std::string("QRLC2:BRWFPF_D"));
    SetProcedure(kMotives, std::string("CO3:BRWMTR"));
    SetProcedure(kPeriods, std::string("NOM:SLCCPRN"));
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(FPF));
    OpenRelation(fw::Relate(MTR));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?CANCEL";
    good_ = list_.buf;
    // The row's own employee gives the payroll whose periods the lookups offer.
    EMP.clear();
    // PrimePeriod reads the payroll from this EMP buffer at each period lookup, so nothing may
    // move EMP to another employee while the form is open.
    EMP.EMPLEADO = list_.buf.EMPLEADO;
    EMP.get_or_clear(EMP.EMPLLAVE);
    return Open();
  }

  fw::Level TakeAccepted() override {
    QlqeEntry& r = list_.buf;
    const std::pair<const char*, rt::Date*> calendars[] = {{"?CAL:F_RETIRO", &r.F_RETIRO},
                                                           {"?CAL:F_LIQ", &r.F_LIQ},
                                                           {"?CAL:F_RET_ANT", &r.F_RET_ANT},
                                                           {"?CAL:F_ULP", &r.F_ULP},
                                                           {"?CAL:FECHACTABLE", &r.FECHACTABLE}};
    for (auto [button, field] : calendars)
      if (Is(button)) {
        Update();
        *field = O_CALENDAR(*field);
        Window().display();
        return fw::Level::Benign;
      }
    // False stands for the field left after typing, true for its "..." button. The difference
    // matters for an empty field, which typing may leave empty but the button answers with the
    // list.
    if (Is("?QLQE:PER_PRO_ULP")) return LastPaymentPeriod(false);
    if (Is("?LOOK:PER_PRO_ULP")) return LastPaymentPeriod(true);
    if (Is("?QLQE:PER_PRO_ACUM")) return AccumulationPeriod(false);
    if (Is("?LOOK:PER_PRO_ACUM")) return AccumulationPeriod(true);
    if (Is("?QLQE:FORMAPAGO")) return PaymentForm(false);
    if (Is("?LOOK:FORMAPAGO")) return PaymentForm(true);
    if (Is("?QLQE:MOT_RETIRO")) return Motive(false);
    if (Is("?LOOK:MOT_RETIRO")) return Motive(true);
    if (Is("?OK")) return Complete();
    return WindowFrame::TakeAccepted();
  }

 private:
  // A cancelled lookup: the field's last good value, the focus on it.
  fw::Level Refused(const char* use, std::string QlqeEntry::*field) {
    // The same member pointer names the field in both rows, so only this field goes back and other
    // edits stay. Notify keeps Complete from storing the row.
    list_.buf.*field = good_.*field;
    Window().select(use);
    Window().display();
    return fw::Level::Notify;
  }
  fw::Level Taken(std::string QlqeEntry::*field) {
    // An accepted value becomes the next fallback, an empty one included: after a field is
    // cleared, a wrong code whose list is cancelled brings back the blank, not the code before it.
    good_.*field = list_.buf.*field;
    Window().display();
    return fw::Level::Benign;
  }

  // The CPR key of the employee's payroll and the period written in `period`.
  void PrimePeriod(const std::string& period) {
    // rt::sub counts from 1: "20240302" becomes year 2024, month 03 and period 02. The key is set
    // for incomplete text as well, so that CPR does not keep an earlier key when the list opens.
    CPR.clear();
    CPR.TIPO_NOM = EMP.TIPO_NOM.text();
    CPR.CLASE_NOM = EMP.CLASE_NOM.text();
    CPR.ANO = rt::sub(period, 1, 4);
    CPR.MES = rt::sub(period, 5, 2);
    CPR.PERIODO = rt::sub(period, 7, 2);
  }
  static std::string PeriodOfBuffer() {
    // The reverse of PrimePeriod: 2024, 03 and 02 give "20240302". The result is valid only after
    // FindPeriod has answered true and before CPR is read again.
    return CPR.ANO.text() + CPR.MES.text() + CPR.PERIODO.text();
  }
  // The period found, or picked from the list: false when the list was left without a choice.
  bool FindPeriod(const std::string& period, bool always_list) {
    PrimePeriod(period);
    // The order of the tests matters: the read is tried only for eight digits, and it leaves the
    // period in CPR as a choice from the list does. Either way, true means that CPR holds the
    // period.
    if (!always_list && eight_digits(period) && CPR.get(CPR.CPRLLAVE)) return true;
    return Run(kPeriods, fw::SelectRecord) == fw::RequestCompleted;
  }

  fw::Level LastPaymentPeriod(bool button) {
    Update();
    QlqeEntry& r = list_.buf;
    const std::string period = rt::clip(r.PER_PRO_ULP);
    if (!button && period.empty()) return Taken(&QlqeEntry::PER_PRO_ULP);
    if (!FindPeriod(period, false)) return Refused("?QLQE:PER_PRO_ULP", &QlqeEntry::PER_PRO_ULP);
    r.PER_PRO_ULP = PeriodOfBuffer();
    // Reads CPR, so it must follow FindPeriod. Only a missing date is derived, as the day after
    // the period's end: F_FINAL 81234 gives 81235. A date already in the row stays, even when the
    // period changes.
    if (r.F_ULP <= 0 && CPR.F_FINAL.value() > 0) r.F_ULP = CPR.F_FINAL.value() + 1;
    return Taken(&QlqeEntry::PER_PRO_ULP);
  }

  fw::Level AccumulationPeriod(bool button) {
    Update();
    QlqeEntry& r = list_.buf;
    const std::string period = rt::clip(r.PER_PRO_ACUM);
    if (!button && period.empty()) return Taken(&QlqeEntry::PER_PRO_ACUM);
    if (!FindPeriod(period, button)) {
      // Leaving the list opened by the button changes nothing: the typed text stays, good_ too,
      // and Complete checks the field again later. Only a typed period goes back to its last good
      // value.
      if (button) {
        Window().display();
        return fw::Level::Benign;
      }
      return Refused("?QLQE:PER_PRO_ACUM", &QlqeEntry::PER_PRO_ACUM);
    }
    r.PER_PRO_ACUM = PeriodOfBuffer();
    return Taken(&QlqeEntry::PER_PRO_ACUM);
  }

  fw::Level PaymentForm(bool button) {
    Update();
    QlqeEntry& r = list_.buf;
    const std::string code = rt::clip(r.FORMAPAGO);
    if (!button && code.empty()) return Taken(&QlqeEntry::FORMAPAGO);
    FPF.clear();
    FPF.FORMAPAGO = rt::cut(code, 16);
    // When the typed code is read successfully the row keeps it; after a choice the row takes the
    // code from FPF. The button always opens the list, with the current code already in the FPF
    // buffer.
    if (button || !FPF.get(FPF.FPFLLAVE)) {
      if (Run(kPaymentForms, fw::SelectRecord) != fw::RequestCompleted) {
        if (button) return fw::Level::Benign;
        return Refused("?QLQE:FORMAPAGO", &QlqeEntry::FORMAPAGO);
      }
      r.FORMAPAGO = rt::cut(FPF.FORMAPAGO.text(), 16);
    }
    return Taken(&QlqeEntry::FORMAPAGO);
  }

  // Same path as PaymentForm, on MTR and with a code of at most two characters.
  fw::Level Motive(bool button) {
    Update();
    QlqeEntry& r = list_.buf;
    const std::string code = rt::clip(r.MOT_RETIRO);
    if (!button && code.empty()) return Taken(&QlqeEntry::MOT_RETIRO);
    MTR.clear();
    MTR.MOT_RETIRO = rt::cut(code, 2);
    if (button || !MTR.get(MTR.MTRLLAVE)) {
      if (Run(kMotives, fw::SelectRecord) != fw::RequestCompleted) {
        if (button) return fw::Level::Benign;
        return Refused("?QLQE:MOT_RETIRO", &QlqeEntry::MOT_RETIRO);
      }
      r.MOT_RETIRO = rt::cut(MTR.MOT_RETIRO.text(), 2);
    }
    return Taken(&QlqeEntry::MOT_RETIRO);
  }

  // These give the four lookups one signature without arguments, so that Complete can go through
  // them by member pointer.
  fw::Level TypedLastPaymentPeriod() { return LastPaymentPeriod(false); }
  fw::Level TypedAccumulationPeriod() { return AccumulationPeriod(false); }
  fw::Level TypedPaymentForm() { return PaymentForm(false); }
  fw::Level TypedMotive() { return Motive(false); }

  fw::Level Complete() {
    // The lookups must run before Missing: they let empty fields pass, which Missing then catches,
    // and LastPaymentPeriod can still fill F_ULP from the period, so a row without that date may
    // be complete by then.
    Update();
    // Each looked-up field accepted again, as though the user left it.
    for (fw::Level (FrmQlqe::*accept)() :
         {&FrmQlqe::TypedLastPaymentPeriod, &FrmQlqe::TypedAccumulationPeriod,
          &FrmQlqe::TypedPaymentForm, &FrmQlqe::TypedMotive})
      if ((this->*accept)() != fw::Level::Benign) return fw::Level::Notify;
    if (const char* missing = Missing()) {
      ui::message("Diligencie campos ", "Revise", ui::Icon::Exclamation, ui::Ok);
      Window().select(missing);
      return fw::Level::Notify;
    }
    list_.put();
    Response = fw::RequestCompleted;
    Post(ui::EventKind::CloseWindow);
    return fw::Level::Benign;
  }

  // The first field a programming must carry that is empty (a date 0 or less, a blank code).
  const char* Missing() const {
    // The order of the tests decides where the focus lands: with the motive and the last period
    // both blank it goes to the motive, although that control comes later in the window. The
    // final-payments date, social security, accounting date and bank details may stay empty.
    const QlqeEntry& r = list_.buf;
    if (r.F_RETIRO <= 0) return "?QLQE:F_RETIRO";
    if (r.F_LIQ <= 0) return "?QLQE:F_LIQ";
    if (rt::clip(r.MOT_RETIRO).empty()) return "?QLQE:MOT_RETIRO";
    if (rt::clip(r.PER_PRO_ULP).empty()) return "?QLQE:PER_PRO_ULP";
    if (r.F_ULP <= 0) return "?QLQE:F_ULP";
    if (rt::clip(r.PER_PRO_ACUM).empty()) return "?QLQE:PER_PRO_ACUM";
    if (rt::clip(r.FORMAPAGO).empty()) return "?QLQE:FORMAPAGO";
    return nullptr;
  }

  ProgrammingList& list_;
  QlqeEntry good_;  // the last values the lookups accepted
};

}  // namespace

// Complete sets the response to fw::RequestCompleted only after the row is back in the list.
int change_programming(ProgrammingList& list) {
  return FrmQlqe(list).Run();
}

}  // namespace collective
