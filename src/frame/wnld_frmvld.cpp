// Wnld:frmVLD: the single row of the settlement parameters VLD. It changes the row when there
// is one and adds it when the table is empty.
#include <string>

#include <fmt/format.h>

#include "frame/frame.h"
#include "platform/framework/file_manager.h"
#include "platform/rt/date.h"
#include "platform/rt/text.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "platform/ui/bind_field.h"

namespace frame {
namespace {

// The number under which the constructor registers the template list; CheckTemplate and LookUp
// both pass it to Run, so the registration and this constant must agree.
constexpr int kTemplates = 1;

// The controls are bound straight to fields of the VLD buffer, so the row that Prepare reads and
// the default that PrimeFields sets are what the form edits.
class FrmVld : public WindowFrame {
 public:
  FrmVld() : WindowFrame("Wnld:frmVLD", "FRMVLD", "Parámetros de Liquidación Definitiva") {
    ui::Window& w = Window();
    w.at({}, {}, 227, 122);
    w.add(ui::ControlKind::Sheet, "?CurrentTab");
    w.add(ui::ControlKind::Tab, "?Tab:1", "General").set_parent("?CurrentTab");
    // The option stores the value of the chosen radio, N or S, not its caption; the default in
    // PrimeFields has to be one of these two.
    w.add(ui::ControlKind::Option, "?VLD:F_RET_INCL", "Fecha de retiro Incluida")
        .set_parent("?Tab:1")
        .use(ui::bind(VLD.F_RET_INCL));
    w.add(ui::ControlKind::Radio, "?VLD:F_RET_INCL:Radio1", "No")
        .set_parent("?VLD:F_RET_INCL")
        .set_value("N");
    w.add(ui::ControlKind::Radio, "?VLD:F_RET_INCL:Radio2", "Si")
        .set_parent("?VLD:F_RET_INCL")
        .set_value("S");
    w.add(ui::ControlKind::Group, "?Group1", "Definición de Formatos de").set_parent("?Tab:1");
    w.add(ui::ControlKind::Prompt, "?VLD:FMTO_LIQ:PROMPT", "Liquidación :").set_parent("?Group1");
    // Five characters here and in ?VLD:DLL_LIQ, the length to which CheckTemplate cuts a chosen
    // code.
    w.add(ui::ControlKind::Entry, "?VLD:FMTO_LIQ")
        .set_parent("?Group1")
        .set_picture("@s5")
        .set_tip("Formato de Liquidación")
        .use(ui::bind(VLD.FMTO_LIQ));
    w.add(ui::ControlKind::Button, "?CallLookup", "...").set_parent("?Group1");
    w.add(ui::ControlKind::Prompt, "?VLD:DLL_LIQ:PROMPT", "Proceso de Liquidacion :")
        .set_parent("?Tab:1");
    w.add(ui::ControlKind::Entry, "?VLD:DLL_LIQ")
        .set_parent("?Tab:1")
        .set_picture("@s5")
        .set_tip("Proceso de Liquidacion")
        .use(ui::bind(VLD.DLL_LIQ));
    w.add(ui::ControlKind::Button, "?CallLookup:2", "...").set_parent("?Tab:1");
    w.add(ui::ControlKind::Button, "?OK", "Aceptar").set_default(true);
    w.add(ui::ControlKind::Button, "?Cancel", "Cancelar");
    SecuredControls = {"?VLD:FMTO_LIQ", "?CallLookup", "?VLD:DLL_LIQ",
                       "?CallLookup:2", "?OK",         "?Cancel"};
    Audit(VLD, "VLD",
          {{"?VLD:FMTO_LIQ", "?VLD:FMTO_LIQ:PROMPT"}, {"?VLD:DLL_LIQ", "?VLD:DLL_LIQ:PROMPT"}});
    SetProcedure(1, std::string("WPOL:BRWPLT"));
    SetProcedure(2, std::string("WPOL:BRWPLT"));
  }

  // PLT is opened besides VLD because typed codes are looked up in it by key; CloseFiles releases
  // both.
  fw::Level OpenFiles() override {
    fw::Access(PLT).Open();
    fw::Access(VLD).Open();
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?Cancel";
    // A change is assumed until the read finds the table empty: set starts at the first row, and a
    // failing next turns the request into an insert. The row has to be read and the request
    // settled before the before-image is taken and the window opens.
    Request = fw::ChangeRecord;
    VLD.clear();
    VLD.set();
    if (!VLD.next()) Request = fw::InsertRecord;
    AddUpdateFile(VLD);
    TakeBeforeImage();
    OkControl = "?OK";
    return Open();
  }

  void CloseFiles() override {
    fw::Access(PLT).Close();
    fw::Access(VLD).Close();
  }

  // The identifier from the digits of the date and the clock (up to 15 digits).
  void PrimeFields() override {
    const rt::Date d = rt::today();
    // Month and day are padded to two digits: 7 March 2024 with a clock of 4500001 gives
    // 202403074500001.
    VLD.ID = rt::to_number(
        fmt::format("{}{:02d}{:02d}{}", rt::year(d), rt::month(d), rt::day(d), rt::clock()));
    VLD.F_RET_INCL = "N";
  }

  fw::Level TakeAccepted() override {
    // The template kind goes into the shared global first, because the branches below can open the
    // list: Documento for the settlement format, Politica for the process.
    if (Is("?VLD:FMTO_LIQ") || Is("?CallLookup")) suite::glo().TIPOPLT = "Documento";
    if (Is("?VLD:DLL_LIQ") || Is("?CallLookup:2")) suite::glo().TIPOPLT = "Politica";
    if (Is("?VLD:FMTO_LIQ")) return CheckTemplate(VLD.FMTO_LIQ, "?VLD:FMTO_LIQ");
    if (Is("?VLD:DLL_LIQ")) return CheckTemplate(VLD.DLL_LIQ, "?VLD:DLL_LIQ");
    if (Is("?CallLookup")) return LookUp(VLD.FMTO_LIQ);
    if (Is("?CallLookup:2")) return LookUp(VLD.DLL_LIQ);
    return WindowFrame::TakeAccepted();
  }

 private:
  // A typed code must be a template: otherwise the template list opens on it.
  fw::Level CheckTemplate(db::TextField& code, const char* entry) {
    fw::Level l = fw::Level::Benign;
    // An empty code passes unless the entry is required. A code that PLT does not hold opens the
    // list; a completed choice is taken from the PLT buffer, while leaving the list without one
    // puts the focus back on the entry and returns Notify.
    if (!code.empty() || Window()[entry].required()) {
      PLT.clear();
      PLT.CODIGO = code.text();
      if (!PLT.get(PLT.PLTLLAVE)) {
        if (Run(kTemplates, fw::SelectRecord) == fw::RequestCompleted) {
          code = rt::cut(PLT.CODIGO.text(), 5);
        } else {
          Window().select(entry);
          l = fw::Level::Notify;
        }
      }
    }
    Window().display();
    return l;
  }

  fw::Level LookUp(db::TextField& code) {
    Update();
    PLT.clear();
    PLT.CODIGO = code.text();
    // Leaving the list without a choice keeps the field as it was; the reset below runs either
    // way.
    if (Run(kTemplates, fw::SelectRecord) == fw::RequestCompleted) code = PLT.CODIGO.text();
    Reset(true);
    return fw::Level::Benign;
  }
};

}  // namespace
}  // namespace frame

void Wnld_frmVLD() {
  frame::FrmVld().Run();
}
