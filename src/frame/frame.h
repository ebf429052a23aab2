#pragma once
// The module's frame: start-up and shut-down, the service objects and the two references to
// the error reporter and settings manager in use, the frame every window procedure runs in,
// the parent-child structure list, and the small helpers the whole module calls.
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/table.h"
#include "platform/framework/error.h"
#include "platform/framework/fuzzy.h"
#include "platform/framework/ini.h"
#include "platform/framework/translator.h"
#include "platform/framework/window_manager.h"
#include "platform/queue/queue.h"
#include "platform/rt/date.h"
#include "suite/siblings/security.h"
#include "suite/siblings/security_definition.h"

// ---------------------------------------------------------------- start-up and shut-down

// Once per process: a non-null reporter or settings manager replaces the module's, the calling
// thread's table-access objects report through the reporter in use, and the 21 sibling modules
// start with the two arguments exactly as given.
void KLLD_INIT(fw::ErrorClass* errors, fw::INIClass* settings);
// Once per process, whether or not KLLD_INIT ran: the 21 sibling modules stop, in the same order.
void KLLD_KILL();

namespace frame {

// The service objects, alive from the program's start to its end.
fw::ErrorClass& module_errors();
fw::INIClass& module_settings();  // over "KLLD.INI"
fw::TranslatorClass& module_translator();
fw::FuzzyClass& module_fuzzy();

// The reporter every procedure registers its name with, and the settings manager the report
// previews get: the module's own, or the host's after KLLD_INIT. Null after the unload.
fw::ErrorClass* error_reporter();
fw::INIClass* settings_manager();

// The library's load (at the program's start) and unload (at its end).
void InitModuleObjects();
void KillModuleObjects();

// Registers every procedure of this folder (and the sibling stand-ins) in the registry.
void register_procedures();

// ---------------------------------------------------------------- the window-procedure frame

// A row of a window's control list (the controls its security covers, for Alt+F12).
struct ControlItem {
  std::string NOMBRECONTROL;  // the use-name as the procedure writes it, up to 41
};
using FieldItem = zef55::FieldItem;  // NOMBRECAMPO and ARCHIVO, up to 41 each

// A field of an audited form whose security the table's field rows decide.
struct SecuredField {
  std::string use;     // "?VLD:FMTO_LIQ"
  std::string prompt;  // its prompt; blank: use + ":PROMPT"
};

// The frame every window procedure of the module runs in: the procedure's name registered
// with the error reporter while it runs, ZEF:PROCESO, the access check, the rights that the
// update and select procedures it opens get, per-control and per-field security, Alt+F11
// help, Alt+F12 security definition and, in audited forms, the audit images.
//
//   struct Form : frame::WindowFrame {
//     Form() : WindowFrame("Wnld:frmVLD", "KLLD500", "Parámetros de Liquidación Definitiva") {
//       ... Window().add(...) ...
//       SecuredControls = {"?VLD:FMTO_LIQ", "?OK", "?Cancel"};
//       Audit(VLD, "VLD", {{"?VLD:FMTO_LIQ", ""}});
//     }
//     fw::Level OpenFiles() override { fw::Relate(VLD).Open(); return fw::Level::Benign; }
//     fw::Level Prepare() override { AddUpdateFile(VLD); return Open(); }
//     void CloseFiles() override { fw::Relate(VLD).Close(); }
//   };
//   void Wnld_frmVLD() { Form().Run(); }
//
// Set-up (Init): the name, the framework's set-up, ZEF:PROCESO, O_VERIFI (a refusal: the
// window never opens and nothing is said; a request its rights do not allow becomes a view,
// see AllowedRequest), OpenFiles, the audit name and before image,
// Prepare (which opens the window), Alt+F12, field security, control security, Alt+F11. A
// procedure with steps after these overrides Init and calls this one first.
class WindowFrame : public fw::WindowManager {
 public:
  WindowFrame(std::string procedure, std::string window_id, std::string caption = {});

  const std::string& ProcedureName() const { return procedure_; }

  fw::Level Init() override;
  fw::Level Kill() override;
  fw::Level TakeWindowEvent() override;
  // The update and select procedures open with the request the user's rights allow (see
  // AllowedRequest).
  int Run(int number, int request) override;
  using fw::WindowManager::Run;

  // The procedure's own steps. OpenFiles opens its tables; Prepare does what else it needs
  // and opens the window (by default just Open()); CloseFiles runs at shut-down, only when
  // OpenFiles ran.
  virtual fw::Level OpenFiles() { return fw::Level::Benign; }
  virtual fw::Level Prepare() { return Open(); }
  virtual void CloseFiles() {}

  // An insert needs ZEF:A_ADI, a change ZEF:A_MOD, a deletion ZEF:A_BOR; without that right
  // the procedure opens for viewing. A select opens for viewing only when the user has no
  // right at all. Any other request stays.
  int AllowedRequest(int request) const;

  // The progress bar of a run window ("?GLO:TREG", 0 to 100): the run's progress while it
  // runs, full from RunEnded() on (the run itself puts GLO:TREG back to 0 for the next one)
  // until another run moves it.
  ui::Control& AddRunProgress();
  void RunEnded();

  // The controls whose security LEERSCC decides, in window order (entries and buttons).
  std::vector<std::string> SecuredControls;
  // An audited form: its table, the table's code and the fields LEERSFC decides.
  void Audit(db::TableAccess& table, std::string code, std::vector<SecuredField> fields = {});
  // The before image: the record as it is now, blank for an insert. Init takes it after
  // OpenFiles; a form that decides its request later takes it again.
  void TakeBeforeImage();

  // What set-up learnt.
  zef55::Rights Rights;           // as O_VERIFI answered this window
  std::string ProcedureSecurity;  // LEERSPR: '1' per-control security is defined
  std::string AuditName;          // blank: the form is not audited
  std::string BeforeImage;
  q::Queue<ControlItem> ControlList;
  q::Queue<FieldItem> FieldList;

 protected:
  // Help (Alt+F11) and the security definition (Alt+F12).
  void ShowHelp();
  void DefineSecurity();

 private:
  fw::Level SecureFields();
  void SecureControls();
  void WriteAudit();

  std::string procedure_;
  db::TableAccess* audit_table_ = nullptr;
  std::string audit_code_;
  std::vector<SecuredField> secured_fields_;
  fw::ErrorClass* named_ = nullptr;  // the reporter the name went to
  bool files_open_ = false;
  bool run_ended_ = false;
};

// The reduced frame of a report procedure and the pieces every frame shares.
class NameScope {  // the name registered with the error reporter while the object lives
 public:
  explicit NameScope(std::string_view name);
  ~NameScope();
  NameScope(const NameScope&) = delete;
  NameScope& operator=(const NameScope&) = delete;

 private:
  fw::ErrorClass* errors_;
};
// ZEF:PROCESO := name, then O_VERIFI for ZEF:USUARIO and ZEF:APLICACION.
zef55::Rights verify_procedure(std::string_view name);
// O_TRAERTF with the name ('_' for ':'), ZEF:APLICACION, "KLLD" and the name.
void show_help(std::string_view name);

// ---------------------------------------------------------------- structure list

// Builds LQDTUP from GLO:QDTUP unless it was built already in this process. The line forms and
// the structure entry call it before they read LQDTUP, so that they need no menu tree first;
// the menu tree rebuilds it each time it opens. Two builds never interleave.
void ensure_lqdtup();
void build_lqdtup();

namespace detail {
// The once-flags of KLLD_INIT and KLLD_KILL (tests put them back).
extern std::atomic<bool> started;
extern std::atomic<bool> stopped;
void replace_references(fw::ErrorClass* errors, fw::INIClass* settings);
// Empties LQDTUP and forgets that it was built, as in a process that just started (tests).
void forget_lqdtup();
}  // namespace detail

// ---------------------------------------------------------------- opening a file

// Results of O_ABRIRARCHIVO, as the desktop shell numbers them: above 32 the file was opened.
inline constexpr int kOpenStarted = 42;
inline constexpr int kOpenFileNotFound = 2;
inline constexpr int kOpenPathNotFound = 3;
inline constexpr int kOpenNoAssociation = 31;
// No program shows the file (none for its type, or no opener installed).
inline constexpr const char* kNoViewerText =
    "No hay un programa instalado para mostrar este archivo";
// The text shown for a result of 32 or less; empty for the codes that show nothing.
std::string_view open_result_text(int code);

}  // namespace frame

// ---------------------------------------------------------------- the module's windows

// The menu tree, the users' entry: the host starts it on a thread of its own. It notifies
// thread 1 with code 1 when it is set up and with code 2 (and the started thread) when it
// hides; the host shows it again by posting event 99999 to it.
void Klldm_TreeApp();
// The settlement parameters form over the one row of VLD.
void Wnld_frmVLD();

// Opens the file with the program associated with its type. The name goes to the opener as one
// argument (no shell). A failure is told to the user ("File not found", a line break and the
// name) and returned: the result is 32 or less then (frame::kOpen...).
int O_ABRIRARCHIVO(std::string_view file);

// ---------------------------------------------------------------- employee lookups

// The employee in the thread's EMP buffer: its affiliation to the first social-security
// service of type 'R' is left in the ESE buffer (cleared when there is none); callers copy
// ESE:SUCURSAL into the "Sucursal AMA". SER and ESE of the calling thread.
void O_BUSCARAMASUC();
namespace frame {
// O_BUSCARAMASUC in two steps, for a run over many employees: the service (left in the SER
// buffer; none when there is none), once; then each employee's affiliation to it.
std::optional<std::string> find_ama_service();
void find_ama_affiliation(const std::optional<std::string>& service);
}  // namespace frame

// Whether the employee has a disability current at the date (first and last day included);
// with the user variable Lqe:ValidaINE 'T' any disability, otherwise only maternity leaves.
// Mode 'U' (any case) warns the user, naming LQE:EMPLEADO of the thread's buffer, and answers
// blank; other modes answer "Incapacidad Vigente " or "Incapacidad de Maternidad ". Blank
// when none is current.
std::string O_VALIDEINE(std::string_view mode, std::string_view employee, rt::Date date);
namespace frame {
// O_VALIDEINE's rule for a run over many employees: which leaves count (Lqe:ValidaINE, read
// once), the text a current one answers, and the same test as a condition on a statement.
struct DisabilityRule {
  bool every = false;  // 'T': every leave; otherwise maternity leaves only
  const char* text() const { return every ? "Incapacidad Vigente " : "Incapacidad de Maternidad "; }
  // " EXISTS (SELECT 1 FROM INE ...)": a leave of the employee in `employee_column` that counts
  // and is current at `date_expression` (an SQL expression of a date).
  std::string current_condition(std::string_view employee_column,
                                std::string_view date_expression) const;
};
DisabilityRule disability_rule();
}  // namespace frame
