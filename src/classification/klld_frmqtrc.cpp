// klld:FrmQTRC: the code of one structure index of a settlement line. A typed code is looked
// up in the table that holds that kind of index; "..." opens the table's list.
#include <string>
#include <string_view>

#include "classification/classification.h"
#include "frame/frame.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/request.h"
#include "platform/proc/registry.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "suite/tables.h"

namespace classification {
namespace {

// Lets the user type or pick the code of the queue's current entry and writes it back only when it
// is accepted. The text in INDICE is turned into a Kind, which decides both the table a code is
// looked up in and the list that can open. Lookups and lists share the global table buffers: Holds
// fills a buffer, a list leaves its chosen row there, and the code is copied from it into the
// entry. The caller must have loaded the entry into the queue's buffer first, because the controls
// are bound straight to that buffer.
enum class Kind { Job, Bank, Relation, AmaBranch, PaymentForm, Fund, Structure, Other };

// The update procedures of the window: one select list per kind of index.
enum List : int {
  // Numbering starts at 1 so that the 0 from list_of can mean "no list". The constructor registers
  // these numbers with SetProcedure and the handlers pass them to Run, so both sides must use the
  // same ones.
  kJobs = 1,
  kBanks,
  kRelations,
  kBranches,
  kPaymentForms,
  kFunds,
  kPerCompany,
  kCommon,
};

// Compares the whole clipped, upper-cased text, so "Sucursal AMA" gives AmaBranch while "Sucursal"
// falls through to the loop and gives Structure. Text that matches nothing, an empty one included,
// gives Other, for which no code is checked.
Kind kind_of(std::string_view index) {
  const std::string u = rt::upper(rt::clip(index));
  if (u == "OFICIO") return Kind::Job;
  if (u == "BANCO") return Kind::Bank;
  if (u == "RELLABORAL") return Kind::Relation;
  if (u == "SUCURSAL AMA") return Kind::AmaBranch;
  if (u == "FORMA PAGO") return Kind::PaymentForm;
  if (u == "CAJA") return Kind::Fund;
  for (const char* s :
       {"AREA", "DEPTO", "CCOSTO", "UBICACION", "GRUPO", "SUBGRUPO", "NIVEL", "CLASEEMPLEADO",
        "DIVISION", "SUBDIVISION", "PROYECTO", "SUCURSAL", "SECCION", "PRODUCTO"})
    if (u == s) return Kind::Structure;
  return Kind::Other;
}

class FrmQtrc : public frame::WindowFrame {
 public:
  // The window keeps a reference to the queue, not a copy, so the queue must outlive it.
  explicit FrmQtrc(q::Queue<QtrcEntry>& list)
      : WindowFrame("klld:FrmQTRC", "FRMQTRC", "Registrar Estructura"), list_(list) {
    using ui::ControlKind;
    ui::Window& w = Window();
    w.add(ControlKind::String, "?STRING1", "Indice :");
    w.add(ControlKind::String, "?QTRC:INDICE").set_picture("@s20").use(list_.buf.INDICE);
    w.add(ControlKind::String, "?STRING4", "Codigo :");
    w.add(ControlKind::Entry, "?QTRC:CODIGO")
        .set_picture("@s20")
        .set_msg("Desde")
        .use(list_.buf.CODIGO);
    w.add(ControlKind::Button, "?BUTTON3", "...");
    w.add(ControlKind::String, "?QTRC:DESCRIPCION").set_picture("@s30").use(list_.buf.DESCRIPCION);
    w.add(ControlKind::Button, "?BUTTON2", "Aceptar").set_default(true);
    w.add(ControlKind::Button, "?CANCEL", "Cancelar");
    SecuredControls = {"?QTRC:CODIGO", "?Button3", "?Button2", "?Cancel"};
    SetProcedure(kJobs, std::string("COMUN:BRWOFI"));
    SetProcedure(kBanks, std::string("QRLC2:BRWBCO"));
    SetProcedure(kRelations, std::string("COMUN:BRWREL"));
    SetProcedure(kBranches, std::string("KLCOMUN:SLCSUC"));
    SetProcedure(kPaymentForms, std::string("QRLC2:BRWFPF_D"));
    SetProcedure(kFunds, std::string("COMUN:BRWCCF"));
    // These two lists both serve Kind::Structure; the entry's IND_CIA chooses between them at the
    // time of the call.
    SetProcedure(kPerCompany, std::string("QRLC0:BRWDTX"));
    SetProcedure(kCommon, std::string("QRLC0:BRWDTS"));
  }

  fw::Level OpenFiles() override {
    OpenRelation(fw::Relate(FPF), true);
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?CANCEL";
    // Kept clipped and in capitals, the form Store compares with, and taken before the window
    // opens so that it is the code from before any typing.
    opening_code_ = rt::upper(rt::clip(list_.buf.CODIGO));
    return Open();
  }

  fw::Level TakeAccepted() override {
    if (Is("?QTRC:CODIGO")) return code_typed();
    if (Is("?BUTTON3")) return ListButton();
    if (Is("?BUTTON2")) return Store();
    return WindowFrame::TakeAccepted();
  }

 private:
  QtrcEntry& Entry() { return list_.buf; }
  Kind entry_kind() { return kind_of(Entry().INDICE); }

  // Looks the code up in the table of the entry's kind, in that table's buffer (so that its
  // list opens there). The code is looked up in capitals, as it will be stored. Kinds without
  // a table hold any code.
  bool Holds(const std::string& typed) {
    const std::string code = rt::upper(rt::clip(typed));
    QtrcEntry& e = Entry();
    switch (entry_kind()) {
      case Kind::Job:
        // Each case clears the buffer before it sets the key, so nothing of an earlier row stays
        // beside the new code.
        OFI.clear();
        OFI.OFICIO = rt::cut(code, 20);
        return OFI.get(OFI.OFILLAVE);
      case Kind::Bank:
        BCO.clear();
        BCO.BANCO = rt::cut(code, 4);
        return BCO.get(BCO.BCOLLAVE);
      case Kind::Relation:
        REL.clear();
        REL.REL_LABORAL = rt::cut(code, 20);
        return REL.get(REL.RELLLAVE);
      case Kind::AmaBranch:
        SUC.clear();
        SUC.SUCURSAL = rt::cut(code, 20);
        return SUC.get(SUC.SUCLLAVE);
      case Kind::PaymentForm:
        FPF.clear();
        FPF.FORMAPAGO = rt::cut(code, 16);
        return FPF.get(FPF.FPFLLAVE);
      case Kind::Fund:
        CCF.clear();
        CCF.CDG_CCF = rt::cut(code, 4);
        return CCF.get(CCF.CCFLLAVE);
      case Kind::Structure:
        // Set on every structure lookup, found or not. The lookups below take the index from the
        // entry and do not read it.
        GLO.INDICE = e.INDICE;
        // A nonzero IND_CIA means values kept per company, so the key also needs the company in
        // GLO.CIA_TRC; zero means the common table, which has no company in its key. The handlers
        // and take_structure_pick repeat this test and must agree with it, or a pick would be read
        // from the wrong buffer.
        if (e.IND_CIA != 0) {
          DTX.clear();
          DTX.INDICE = e.INDICE;
          DTX.CODIGO = code;
          DTX.COMPANIA = GLO.CIA_TRC.text();
          return DTX.get(DTX.DTXLLAVE);
        }
        DTS.clear();
        DTS.INDICE = e.INDICE;
        DTS.CODIGO = code;
        return DTS.get(DTS.DTSLLAVE);
      case Kind::Other:
        break;
    }
    return true;
  }

  // Structure and Other give 0, which must not reach Run. It does not: code_typed handles
  // Structure apart, Holds never fails for Other, and ListButton calls this only for three kinds
  // that have a list.
  int list_of(Kind k) const {
    switch (k) {
      case Kind::Job:
        return kJobs;
      case Kind::Bank:
        return kBanks;
      case Kind::Relation:
        return kRelations;
      case Kind::AmaBranch:
        return kBranches;
      case Kind::PaymentForm:
        return kPaymentForms;
      case Kind::Fund:
        return kFunds;
      default:
        return 0;
    }
  }

  // The code of the row a list left in its table's buffer.
  std::string picked_code(Kind k) const {
    switch (k) {
      case Kind::Job:
        return OFI.OFICIO.text();
      case Kind::Bank:
        return BCO.BANCO.text();
      case Kind::Relation:
        return REL.REL_LABORAL.text();
      case Kind::AmaBranch:
        return SUC.SUCURSAL.text();
      case Kind::PaymentForm:
        return FPF.FORMAPAGO.text();
      case Kind::Fund:
        return CCF.CDG_CCF.text();
      default:
        return {};
    }
  }

  // The structure value a list picked: its code and description.
  void take_structure_pick() {
    // Must run directly after a completed list, while its row is still in the DTX or DTS buffer.
    // The description is cut to 45 characters, though the window shows 30.
    QtrcEntry& e = Entry();
    if (e.IND_CIA != 0) {
      e.CODIGO = DTX.CODIGO.text();
      e.DESCRIPCION = rt::cut(DTX.DESCRIPCION.text(), 45);
    } else {
      e.CODIGO = DTS.CODIGO.text();
      e.DESCRIPCION = rt::cut(DTS.DESCRIPCION.text(), 45);
    }
  }

  // Shared by a list left without a choice and by a code that Store turns down: the focus returns
  // to the code and Notify tells the caller that the step was not accepted.
  fw::Level Refused() {
    Window().select("?QTRC:CODIGO");
    Window().display();
    return fw::Level::Notify;
  }

  fw::Level code_typed() {
    QtrcEntry& e = Entry();
    // A blank code is accepted without a lookup unless the control is required.
    if (rt::clip(e.CODIGO).empty() && !Window()["?QTRC:CODIGO"].required()) {
      Window().display();
      return fw::Level::Benign;
    }
    const Kind k = entry_kind();
    // A code that is found stays as typed, for instance "ab1", since capitals are applied only in
    // Store. A miss opens the list, and the pick replaces what was typed.
    if (!Holds(e.CODIGO)) {
      if (k == Kind::Structure) {
        if (Run(e.IND_CIA != 0 ? kPerCompany : kCommon, fw::SelectRecord) != fw::RequestCompleted)
          return Refused();
        take_structure_pick();
      } else {
        if (Run(list_of(k), fw::SelectRecord) != fw::RequestCompleted) return Refused();
        e.CODIGO = picked_code(k);
      }
    }
    Window().display();
    return fw::Level::Benign;
  }

  fw::Level ListButton() {
    // Brings the text still on the screen into the entry, so that Holds positions the list on what
    // the user sees.
    Update();
    QtrcEntry& e = Entry();
    const Kind k = entry_kind();
    switch (k) {
      case Kind::AmaBranch:
      case Kind::PaymentForm:
      case Kind::Fund:
        Holds(e.CODIGO);  // positions the list on the code
        if (Run(list_of(k), fw::SelectRecord) == fw::RequestCompleted) e.CODIGO = picked_code(k);
        break;
      case Kind::Job:
        Holds(e.CODIGO);
        // This list's row also supplies the description. If the list is cancelled, code and
        // description both stay as they were.
        if (Run(kJobs, fw::SelectRecord) == fw::RequestCompleted) {
          e.CODIGO = OFI.OFICIO.text();
          e.DESCRIPCION = rt::cut(OFI.DESCRIPCION.text(), 45);
        }
        break;
      case Kind::Relation:
        Holds(e.CODIGO);
        if (Run(kRelations, fw::SelectRecord) == fw::RequestCompleted) {
          e.CODIGO = REL.REL_LABORAL.text();
          e.DESCRIPCION = rt::cut(REL.DESCRIPCION.text(), 45);
        }
        break;
      case Kind::Structure:
        Holds(e.CODIGO);
        if (Run(e.IND_CIA != 0 ? kPerCompany : kCommon, fw::SelectRecord) == fw::RequestCompleted)
          take_structure_pick();
        break;
      default:  // a bank and any other index: no list
        break;
    }
    Window().display();
    return fw::Level::Benign;
  }

  // A code the user typed and then left unchecked (a cancelled list) is not stored; the
  // code the line had stays acceptable.
  fw::Level Store() {
    Update();
    QtrcEntry& e = Entry();
    const std::string code = rt::cut(rt::upper(rt::clip(e.CODIGO)), 20);
    // Three ways through: an empty code, the opening code, or one that Holds finds. If the line
    // opened with "AB1", typing "ab1" becomes "AB1" here and passes without a table lookup.
    if (!code.empty() && code != opening_code_ && !Holds(code)) {
      ui::message("El Codigo " + code + " no existe para el Indice " + rt::clip(e.INDICE), "Revise",
                  ui::Icon::Exclamation);
      return Refused();
    }
    Response = fw::RequestCompleted;
    // The capitalised code must be in the buffer before put, which copies the buffer into the
    // queue row. The close is posted, so the window ends after this handler has returned.
    e.CODIGO = code;
    list_.put();
    Post(ui::EventKind::CloseWindow);
    return fw::Level::Benign;
  }

  q::Queue<QtrcEntry>& list_;
  std::string opening_code_;
};

}  // namespace

}  // namespace classification

int klld_FrmQTRC(q::Queue<QtrcEntry>& list) {
  // Clears any request left by an earlier call before the window is built.
  fw::GlobalRequest = 0;
  return classification::FrmQtrc(list).Run();
}

// The form without arguments works on the shared queue, so GLO.QTRC must already have the wanted
// entry in its buffer.
void klld_FrmQTRC() {
  klld_FrmQTRC(GLO.QTRC);
}
