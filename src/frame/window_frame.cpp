// The window-procedure frame: security, help and audit around the framework's window manager.
#include "frame/frame.h"
#include "platform/rt/text.h"
#include "platform/ui/bind_field.h"
#include "platform/ui/message.h"
#include "suite/globals.h"
#include "suite/siblings/audit_log.h"
#include "suite/siblings/help_window.h"

namespace frame {
namespace {

// Wraps the window manager's life cycle with rights, field and control security, help and an audit
// trail. Init checks the rights, lowers the request to what they allow, opens the files, takes the
// before image and then applies security to the controls; Kill closes the files and writes the
// audit. The suite's answers are strings of one-character flags read by 1-based position. Audit
// must be called before Init for a table to be secured and logged.
constexpr size_t kListNameSize = 41;

// Position n (1-based) of an answer; a blank when the answer is shorter.
char at(const std::string& answer, size_t n) {
  return n <= answer.size() ? answer[n - 1] : ' ';
}

std::string positions(const std::string& answer, size_t first, size_t last) {
  std::string out;
  for (size_t i = first; i <= last; ++i) out += at(answer, i);
  return out;
}

}  // namespace

// The reporter is kept from construction, so the destructor clears the name on the same object
// even if the module's reference has been replaced meanwhile.
NameScope::NameScope(std::string_view name) : errors_(error_reporter()) {
  if (errors_) errors_->SetProcedureName(name);
}

NameScope::~NameScope() {
  if (errors_) errors_->SetProcedureName();
}

zef55::Rights verify_procedure(std::string_view name) {
  ZEF.PROCESO = name;
  return O_VERIFI(ZEF.USUARIO.text(), ZEF.APLICACION.text(), name);
}

void show_help(std::string_view name) {
  std::string help(name);
  // "Klldm:TreeApp" looks up the help "Klldm_TreeApp"; the unchanged name is passed along as the
  // last argument.
  std::replace(help.begin(), help.end(), ':', '_');
  O_TRAERTF(help, ZEF.APLICACION.text(), "KLLD", name);
}

WindowFrame::WindowFrame(std::string procedure, std::string window_id, std::string caption)
    : WindowManager(std::move(window_id), std::move(caption)), procedure_(std::move(procedure)) {}

// Keeps just a pointer to the table, which must outlive this window's Kill.
void WindowFrame::Audit(db::TableAccess& table, std::string code,
                        std::vector<SecuredField> fields) {
  audit_table_ = &table;
  audit_code_ = std::move(code);
  secured_fields_ = std::move(fields);
}

// An insert has no earlier record, so its before image is blanks of the record's size. A blank
// audit name leaves AuditName empty, and WriteAudit then logs nothing.
void WindowFrame::TakeBeforeImage() {
  if (!audit_table_) return;
  AuditName = rt::clip(positions(LEERSFL(audit_code_), 1, 18));
  const db::Record& r = audit_table_->buffer();
  BeforeImage = Request == fw::InsertRecord ? std::string(r.image_size(), ' ') : r.image();
}

fw::Level WindowFrame::Init() {
  named_ = error_reporter();
  if (named_) named_->SetProcedureName(procedure_);
  if (fw::Level l = WindowManager::Init(); l != fw::Level::Benign) return l;
  Errors = error_reporter();
  Translator = &module_translator();

  // The rights come from this window's own call: another thread's check may change the
  // suite's rights globals at any moment.
  Rights = verify_procedure(procedure_);
  // Leaving here keeps files_open_ false, so Kill does not close files that were never opened.
  if (!Rights) return fw::Level::Fatal;
  // However the form was reached, it writes only what its own rights allow.
  Request = AllowedRequest(Request);

  if (fw::Level l = OpenFiles(); l != fw::Level::Benign) return l;
  files_open_ = true;
  // Taken after the request is lowered, since its kind decides the image, and before Prepare, so
  // that changes Prepare makes to the buffer count as differences in the audit.
  TakeBeforeImage();
  if (fw::Level l = Prepare(); l != fw::Level::Benign) return l;
  Window().alert(ui::key::AltF12);
  if (fw::Level l = SecureFields(); l != fw::Level::Benign) return l;
  SecureControls();
  Window().alert(ui::key::AltF11);
  return fw::Level::Benign;
}

// FieldList is filled before any early return because DefineSecurity passes it on even when no
// field security is active.
fw::Level WindowFrame::SecureFields() {
  if (!audit_table_) return fw::Level::Benign;
  FieldList.free();
  for (const SecuredField& f : secured_fields_) {
    FieldList.buf.NOMBRECAMPO = rt::cut(f.use, kListNameSize);
    FieldList.buf.ARCHIVO = rt::cut(audit_code_, kListNameSize);
    FieldList.add();
  }
  const std::string table = LEERSFL(audit_code_);
  if (at(table, 21) == '1') return fw::Level::Fatal;  // the shut-down closes the window
  if (at(table, 19) != '1') return fw::Level::Benign;
  const char by_group = at(table, 20);
  // The group takes part just when position 20 holds '1' to '9'; otherwise the field answers are
  // asked for with an empty group.
  const std::string group = by_group >= '1' && by_group <= '9' ? ZEF.GRUPO.text() : std::string();
  for (const SecuredField& f : secured_fields_) {
    ui::Control* field = Window().find(f.use);
    if (!field) continue;
    const std::string answer = LEERSFC(audit_code_, f.use, group);
    const std::string prompt = rt::clip(positions(answer, 1, 20));
    if (!prompt.empty())
      if (ui::Control* p = Window().find(f.prompt.empty() ? f.use + ":PROMPT" : f.prompt))
        p->set_text(prompt);
    if (Request == fw::ChangeRecord && at(answer, 25) == '1') field->disable();
    // The first flag set wins, in the order hide, disable, optional, required: with '1' at 21 and
    // 23 the field is disabled and its required state stays as it was.
    if (at(answer, 24) == '1')
      field->hide();
    else if (at(answer, 21) == '1')
      field->disable();
    else if (at(answer, 22) == '1')
      field->set_required(false);
    else if (at(answer, 23) == '1')
      field->set_required(true);
  }
  return fw::Level::Benign;
}

void WindowFrame::SecureControls() {
  ControlList.free();
  ProcedureSecurity = LEERSPR(ZEF.APLICACION.text(), procedure_);
  const bool defined = at(ProcedureSecurity, 1) == '1';
  for (const std::string& use : SecuredControls) {
    ControlList.buf.NOMBRECONTROL = rt::cut(use, kListNameSize);
    ControlList.add();
    if (!defined) continue;
    ui::Control* c = Window().find(use);
    if (!c) continue;
    const std::string answer = LEERSCC(ZEF.APLICACION.text(), procedure_, use, ZEF.GRUPO.text());
    const char first = at(answer, 1), second = at(answer, 2);
    // "1D" disables the control and "1" alone hides it; "2X" disables it during a change and has
    // no effect on other requests.
    if (first == '1') {
      if (second == 'D' || second == 'd')
        c->disable();
      else
        c->hide();
    } else if (first == '2' && second != ' ' && Request == fw::ChangeRecord) {
      c->disable();
    }
  }
}

// A request without its right becomes a view instead of failing; selecting needs a nonzero sum of
// the rights.
int WindowFrame::AllowedRequest(int request) const {
  switch (request) {
    case fw::InsertRecord:
      return Rights.A_ADI ? request : fw::ViewRecord;
    case fw::ChangeRecord:
      return Rights.A_MOD ? request : fw::ViewRecord;
    case fw::DeleteRecord:
      return Rights.A_BOR ? request : fw::ViewRecord;
    case fw::SelectRecord:
      return Rights.sum() ? request : fw::ViewRecord;
    default:
      return request;
  }
}

int WindowFrame::Run(int number, int request) {
  return WindowManager::Run(number, AllowedRequest(request));
}

fw::Level WindowFrame::TakeWindowEvent() {
  const fw::Level l = WindowManager::TakeWindowEvent();
  if (Event().kind == ui::EventKind::AlertKey) {
    if (Event().key == ui::key::AltF11) ShowHelp();
    if (Event().key == ui::key::AltF12) DefineSecurity();
  }
  return l;
}

ui::Control& WindowFrame::AddRunProgress() {
  return Window()
      .add(ui::ControlKind::Progress, "?GLO:TREG")
      .set_range(0, 100)
      .use(ui::bind(
          [this]() -> ui::Value {
            // A positive TREG means a new run and drops the ended state. After RunEnded the bar
            // shows 100 only while TREG is zero or below.
            const int32_t now = suite::glo().TREG.get();
            if (now > 0) run_ended_ = false;
            return static_cast<double>(run_ended_ ? 100 : now);
          },
          [](const ui::Value&) {}, true));
}

void WindowFrame::RunEnded() {
  run_ended_ = true;
  Window().display();
}

void WindowFrame::ShowHelp() {
  show_help(procedure_);
}

void WindowFrame::DefineSecurity() {
  const int answer =
      ui::message("Define Seguridad en KLLD| para el Procedimiento :| ? " + procedure_,
                  "KLLD VERSION " + ZEF.CNFOPCION.text(), ui::Icon::Exclamation,
                  ui::Yes | ui::Cancel, ui::Cancel);
  if (answer != ui::Yes) return;
  ZEF.PROCESO = procedure_;
  // The user needs rights to ZEF045 itself, apart from those to this window.
  if (!O_VERIFI(ZEF.USUARIO.text(), ZEF.APLICACION.text(), "ZEF045")) return;
  ZEF045(zef55::control_names(ControlList), zef55::field_items(FieldList));
}

// If the base manager does not end cleanly, the files stay open and no audit is written.
fw::Level WindowFrame::Kill() {
  if (fw::Level l = WindowManager::Kill(); l != fw::Level::Benign) return l;
  if (files_open_) {
    CloseFiles();
    files_open_ = false;
  }
  WriteAudit();
  if (named_) named_->SetProcedureName();
  named_ = nullptr;
  return fw::Level::Benign;
}

// Logs completed inserts, changes and deletes, relying on their request numbers being consecutive.
// An unchanged image is skipped except for a delete, whose buffer normally still equals the before
// image.
void WindowFrame::WriteAudit() {
  if (!audit_table_ || AuditName.empty() || Response != fw::RequestCompleted) return;
  if (Request < fw::InsertRecord || Request > fw::DeleteRecord) return;
  const std::string after = audit_table_->buffer().image();
  if (after == BeforeImage && Request != fw::DeleteRecord) return;
  // MAKELOG keeps the first 1,500 bytes of each image.
  MAKELOG(AuditName, audit_code_, BeforeImage, kAuditBefore, ZEF.USUARIO.text(), rt::today(),
          rt::clock());
  MAKELOG(AuditName, audit_code_, after, static_cast<uint8_t>(Request), ZEF.USUARIO.text(),
          rt::today(), rt::clock());
}

}  // namespace frame
