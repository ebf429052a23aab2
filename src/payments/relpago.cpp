// Klld:RelPago, "Relaciones de Pago": the payment form, the grouping, the bank range and the
// branch switch of the payment relations; runs the relation by break, by bank or the bank
// totals, as often as the user confirms.
#include "classification/classification.h"
#include "frame/frame.h"
#include "payments/payments.h"
#include "payments/relpag_statement.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/request.h"
#include "platform/rt/text.h"
#include "settlement/brwlqe.h"
#include "settlement/criteria_sql.h"
#include "shared/module_globals.h"
#include "suite/global_binding.h"
#include "suite/tables.h"

namespace payments {
namespace {

using ui::ControlKind;

// Each number ties a list registered with SetProcedure in the constructor to the Run call that
// opens it.
constexpr int kPaymentForms = 1;
constexpr int kBanks = 2;
constexpr int kBankBranches = 3;

// Visibility hides and shows these together, so a new control for the bounds belongs here too.
constexpr const char* kBankControls[] = {"?GLO:DESDE:PROMPT", "?GLO:DESDE", "?BUTTON2",
                                         "?GLO:HASTA:PROMPT", "?GLO:HASTA", "?BUTTON3"};
constexpr const char* kFormControls[] = {"?GLO:FORMAPAGO:PROMPT", "?GLO:FORMAPAGO", "?BUTTON1"};

// The window behind the payment relations. Its choices are bound to GLO fields, except the totals
// switch, which is a member. Prepare sets the defaults, TakeAccepted reacts to the accepted
// control, and Visibility brings the controls into line with the choices, so a new choice that
// affects other controls has to end in a call to it.
class RelPago : public frame::WindowFrame {
 public:
  RelPago() : WindowFrame("Klld:RelPago", "KLLD062", "Relaciones de Pago") {
    ui::Window& w = Window();
    w.at({}, {}, 240, 150);
    w.add(ControlKind::String, "?GLO:ESTADOLQE")
        .at(10, 8, 100, 10)
        .set_picture("@s20")
        .use(suite::bind(GLO.ESTADOLQE));
    w.add(ControlKind::Prompt, "?GLO:FORMAPAGO:PROMPT", "Forma de Pago :").at(10, 24, 64, 10);
    w.add(ControlKind::Entry, "?GLO:FORMAPAGO")
        .at(80, 24, 84, 10)
        .set_picture("@s20")
        .use(suite::bind(GLO.FORMAPAGO));
    w.add(ControlKind::Button, "?BUTTON1", "...").at(166, 24, 12, 10);
    // Bound to the member and not to GLO, so Confirm turns it into a choice of action.
    w.add(ControlKind::Check, "?LOC:TBANCO", "Solo Totales por Banco")
        .at(10, 40, 120, 10)
        .use(ui::bind(tbanco_));
    w.add(ControlKind::Prompt, "?GLO:CLA_REL:PROMPT", "Clasificado :").at(10, 56, 64, 10);
    w.add(ControlKind::DropList, "?GLO:CLA_REL")
        .at(80, 54, 84, 12)
        .set_entries({{kByBank, kByBank}, {kDefined, kDefined}})
        .use(suite::bind(GLO.CLA_REL));
    w.add(ControlKind::Check, "?GLO:TOMA_SUC", "Tomar en Cuenta la Sucursal ?")
        .at(10, 72, 140, 10)
        .use(suite::bind(GLO.TOMA_SUC));
    // The bounds show all they hold: a bank code with its branch.
    w.add(ControlKind::Prompt, "?GLO:DESDE:PROMPT", "Desde").at(10, 88, 40, 10);
    w.add(ControlKind::Entry, "?GLO:DESDE")
        .at(52, 88, 84, 10)
        .set_picture("@s20")
        .use(suite::bind(GLO.DESDE));
    w.add(ControlKind::Button, "?BUTTON2", "...").at(138, 88, 12, 10);
    w.add(ControlKind::Prompt, "?GLO:HASTA:PROMPT", "Hasta").at(10, 104, 40, 10);
    w.add(ControlKind::Entry, "?GLO:HASTA")
        .at(52, 104, 84, 10)
        .set_picture("@s20")
        .use(suite::bind(GLO.HASTA));
    w.add(ControlKind::Button, "?BUTTON3", "...").at(138, 104, 12, 10);
    w.add(ControlKind::Button, "?CLOSE", "Salir").at(102, 128, 52, 14);
    w.add(ControlKind::Button, "?OK", "Confirma Selección").at(158, 128, 76, 14);
    SecuredControls = {"?GLO:FORMAPAGO", "?Button1", "?GLO:DESDE", "?Button2",
                       "?GLO:HASTA",     "?Button3", "?Close",     "?OK"};
    SetProcedure(kPaymentForms, std::string("QRLC2:BRWFPF_D"));
    SetProcedure(kBanks, std::string("QRLC2:BRWBCO"));
    SetProcedure(kBankBranches, std::string("QRLC2:BRWBCU"));
  }

  // Opens the payment form and bank tables, which TakeAccepted and AcceptBound look up by key.
  fw::Level OpenFiles() override {
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&FPF), static_cast<db::TableAccess*>(&BCO)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?CLOSE";
    // The defaults are set before Open, so the window starts with them. The payment form and the
    // branch switch are not reset here and keep the values they had.
    GLO.CLA_REL = kDefined;
    GLO.DESDE.clear();
    GLO.HASTA.clear();
    tbanco_ = 0;
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    // Needed once at the start, since accepting a control is otherwise what triggers it; with
    // Definida as default it hides the bank controls.
    Visibility();
    return fw::Level::Benign;
  }

  fw::Level TakeAccepted() override {
    // The base class handles the event first, and a level other than Benign ends the handling
    // here.
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?LOC:TBANCO") || Is("?GLO:CLA_REL")) {
      Visibility();
    } else if (Is("?GLO:FORMAPAGO")) {
      // A blank form is accepted without a lookup, as it means that no single form is asked for.
      if (!GLO.FORMAPAGO.empty()) {
        FPF.clear();
        FPF.FORMAPAGO = rt::cut(GLO.FORMAPAGO.get(), 16);
        // The list opens only when the typed code is not found by key.
        if (!FPF.get(FPF.FPFLLAVE)) PickPaymentForm();
      }
      Window().display();
    } else if (Is("?BUTTON1")) {
      Update();
      FPF.clear();
      // Loads the current form into the FPF buffer before the list opens; unlike the typed case,
      // no lookup decides whether it opens.
      FPF.FORMAPAGO = rt::cut(GLO.FORMAPAGO.get(), 16);
      PickPaymentForm();
      Window().display();
    } else if (Is("?GLO:DESDE") || Is("?GLO:HASTA")) {
      // The last argument tells a typed bound from a button press: typed text is looked up first,
      // a button goes straight to the list.
      AcceptBound(Is("?GLO:DESDE") ? GLO.DESDE : GLO.HASTA, Is("?GLO:DESDE"), false);
    } else if (Is("?BUTTON2") || Is("?BUTTON3")) {
      Update();
      AcceptBound(Is("?BUTTON2") ? GLO.DESDE : GLO.HASTA, Is("?BUTTON2"), true);
    } else if (Is("?OK")) {
      Update();
      Confirm();
    }
    return fw::Level::Benign;
  }

 private:
  void PickPaymentForm() {
    // A completed pick leaves the chosen record in FPF, from where the code is taken. Otherwise
    // the old text stays and the focus returns to the entry.
    if (Run(kPaymentForms, fw::SelectRecord) == fw::RequestCompleted)
      GLO.FORMAPAGO = FPF.FORMAPAGO.text();
    else
      Window().select("?GLO:FORMAPAGO");
  }

  // A typed code that names a bank stays as typed; any other opens the bank list, whose pick
  // replaces it. Desde is copied into Hasta, so that one bank is one step.
  void AcceptBound(suite::GlobalText& bound, bool first, bool button) {
    // The bounds matter only to the bank relations.
    if (GLO.CLA_REL.text() != kByBank) return;
    bool picked = false;
    if (button || !bound.empty()) {
      BCO.clear();
      // Only the first 4 characters are looked up, since a branch may follow: for "0007015" the
      // key is "0007". The branch itself is not checked here.
      BCO.BANCO = rt::clip(rt::cut(bound.get(), 4));
      if (button || !BCO.get(BCO.BCOLLAVE)) {
        if (Run(kBanks, fw::SelectRecord) != fw::RequestCompleted) {
          Window().select(first ? "?GLO:DESDE" : "?GLO:HASTA");
          // Leaving the list after typing ends here, with the typed text still in the bound and
          // Hasta untouched. After a button press the steps below still run with the old bound.
          if (!button) return;
        } else {
          picked = true;
        }
      }
    }
    // Only a pick rewrites the bound. PickBranch relies on BCO still holding the picked bank.
    if (picked) bound = bank_bound(BCO.BANCO.text(), PickBranch(), GLO.TOMA_SUC.get() != 0);
    // Overwrites whatever Hasta held, so a range is entered with Desde first. A blank Desde blanks
    // Hasta as well, and Visibility then hides the confirm button.
    if (first) GLO.HASTA = GLO.DESDE.get();
    Visibility();
  }

  // With the branch switch, the branch of the picked bank; blank (every branch of the bank)
  // when the user picks none.
  std::string PickBranch() {
    if (GLO.TOMA_SUC.get() == 0) return {};
    // Clearing first leaves the bank as the only value set in the buffer when the branch list
    // opens.
    BCU.clear();
    BCU.BANCO = BCO.BANCO.text();
    if (Run(kBankBranches, fw::SelectRecord) != fw::RequestCompleted) return {};
    return BCU.SUCURSAL.text();
  }

  void Confirm() {
    // Must be tested before the grouping: the totals switch forces the grouping to Banco, so the
    // next test would be true as well and run the relation by bank.
    if (tbanco_ != 0) {
      register_::call_action("KLLD:RelPagLiqDefTBan");
    } else if (GLO.CLA_REL.text() == kByBank) {
      register_::call_action("KLLD:RelPagLiqDefBan");
    } else {
      // The relation by break needs its classification settled first; when classified returns
      // false, no report is started and the window stays as it is.
      if (!classification::classified(KLLD_WinCla() == fw::RequestCompleted,
                                      classification::Unclassified::NoCriteria,
                                      {.tables = {"LQD", "LQE"}, .dates = true, .joiner = " AND "}))
        return;
      register_::call_action("KLLD:RelPagLiqDef");
    }
  }

  void Visibility() {
    ui::Window& w = Window();
    const bool by_bank_totals = tbanco_ != 0;
    // Done before the flags below are read, so that they already see the forced grouping.
    // Switching the totals off frees the list again but leaves it on Banco.
    if (by_bank_totals) GLO.CLA_REL = kByBank;
    const bool defined = GLO.CLA_REL.text() == kDefined;
    // Tests only that both bounds are filled, not that they are in order.
    const bool bounds = !GLO.DESDE.empty() && !GLO.HASTA.empty();
    for (const char* c : kBankControls) w[c].set_hidden(defined);
    // The payment form stays in sight: the relation by break filters by it too.
    for (const char* c : kFormControls) w[c].set_hidden(false);
    // Under Definida the totals switch is out of reach, so it cannot be ticked while the bank
    // range is hidden.
    w["?LOC:TBANCO"].set_hidden(defined);
    w["?GLO:TOMA_SUC"].set_hidden(GLO.CLA_REL.text() != kByBank);
    w["?GLO:CLA_REL:PROMPT"].set_disabled(by_bank_totals);
    w["?GLO:CLA_REL"].set_disabled(by_bank_totals);
    // The relation by break can be confirmed at once; the bank relations wait for both bounds.
    w["?OK"].set_hidden(!defined && !bounds);
    w.display();
  }

  uint8_t tbanco_ = 0;
};

}  // namespace
}  // namespace payments

// Each call builds a new window object, so the totals switch does not carry over from one call to
// the next.
void Klld_RelPago() {
  payments::RelPago().Run();
}
