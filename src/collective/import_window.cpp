// KllD:WinImpLQE, window KLLD078 "Proceso de Importacion de Encabezados de Liquidacion": the
// import date and file, the record layout of the file and the import's user variables; the
// web process sends the same run as a 9-character request and names the file for the run.
#include <filesystem>
#include <string>

#include "collective/collective.h"
#include "collective/import_file.h"
#include "collective/import_run.h"
#include "computation/computation.h"
#include "frame/frame.h"
#include "frame/web_mode.h"
#include "platform/framework/relation_manager.h"
#include "platform/framework/select_file.h"
#include "platform/rt/text.h"
#include "platform/run/request_fields.h"
#include "platform/ui/value.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "shared/run.h"
#include "suite/global_binding.h"
#include "suite/siblings/calendar.h"
#include "suite/tables.h"

namespace collective {
namespace {

using ui::ControlKind;

// The record layout shown on the tab "Estructura".
constexpr const char* kLayout[] = {
    "EMPLEADO              STRING(20)  ",
    "F_RETIRO             STRING(8)    Fecha Retiro      Fecha formato ddmmaaaa ",
    "F_LIQ                STRING(8)    Fecha liquidacion Fecha formato ddmmaaaa ",
    "MOT_RETIRO           STRING(2)    motivo de Retiro ",
    "PER_PRO_ULP          STRING(8)    Periodo de Ultimo pago",
    "F_ULP                STRING(8)    Fecha de Ultimo pago Fecha formato ddmmaaaa ",
    "PER_PRO_ACUM         STRING(8)    Periodo de Acumulacion",
    "FORMAPAGO            STRING(16)   Forma de Pago ",
    "F_RET_ANT            STRING(8)    Fecha HASTA DONDE se quiere PAGAR LA LIQUIDACION  , si no "
    "se pone va la fecha de Retiro ",
    "INDAFECTSS           STRING(1)    Indicador de Afectar Seguridad Social ",
    "FECHACTABLE          STRING(8)    Fecha de Contable formato ddmmaaaa ",
    "FCH_RETAUTO_DATE     STRING(8)    Fecha de Contable formato ddmmaaaa ",
    "OBSERVACION          STRING(255)  Observacion ",
};

// The setting [Importacion] Carpeta: the only folder a web run imports from.
std::string import_folder() {
  // A null settings manager gives an empty folder name. The file lookup then proposes no folder,
  // and the web entry hands the empty name to file_in_folder as it is.
  const fw::INIClass* settings = frame::settings_manager();
  return settings ? rt::clip(settings->Fetch("Importacion", "Carpeta")) : std::string();
}

// The desktop side of the import. Date and file are bound to GLO, so the window starts with
// whatever GLO holds, and EvaluateOk, the lookups and the run work on those same two fields.
// Prepare reads the settings, each change of date or file goes through EvaluateOk, and "Aceptar"
// runs the import and closes the window.
class WinImpLqe : public frame::WindowFrame {
 public:
  WinImpLqe()
      : WindowFrame(kImportProcedure, "KLLD078",
                    "Proceso de Importacion de Encabezados de Liquidacion") {
    ui::Window& w = Window();
    w.at({}, {}, 380, 190);
    w.add(ControlKind::Sheet, "?SHEET1").at(4, 4, 372, 130);
    w.add(ControlKind::Tab, "?TAB1", "Parametros").set_parent("?SHEET1");
    w.add(ControlKind::Prompt, "?GLO:F_D:PROMPT", "Fecha de Importacion :")
        .set_parent("?TAB1")
        .at(12, 28, 90, 10);
    w.add(ControlKind::Entry, "?GLO:F_D")
        .set_parent("?TAB1")
        .at(110, 26, 60, 12)
        .set_picture("@d6.")
        .use(ui::bind([]() -> ui::Value { return static_cast<double>(GLO.F_D.get()); },
                      [](const ui::Value& v) { GLO.F_D = static_cast<rt::Date>(ui::number_of(v)); },
                      true));
    w.add(ControlKind::Button, "?BUTTON4", "...").set_parent("?TAB1").at(174, 26, 14, 12);
    w.add(ControlKind::Prompt, "?GLO:ARHC:PROMPT", "Archivo a Importar :")
        .set_parent("?TAB1")
        .at(12, 48, 90, 10);
    w.add(ControlKind::Entry, "?GLO:ARHC")
        .set_parent("?TAB1")
        .at(110, 46, 240, 12)
        .set_picture("@s250")
        .use(suite::bind(GLO.ARHC));
    w.add(ControlKind::Button, "?LookupFile", "...").set_parent("?TAB1").at(354, 46, 14, 12);
    w.add(ControlKind::Prompt, "?LOC:SEPARADOR2:PROMPT", "Separador para Campos Numericos :")
        .set_parent("?TAB1")
        .at(12, 68, 120, 10);
    w.add(ControlKind::Entry, "?LOC:SEPARADOR2")
        .set_parent("?TAB1")
        .at(136, 66, 14, 12)
        .set_picture("@s1")
        .set_tip("Separador para Campos Numericos")
        .use(separador_);
    w.add(ControlKind::Tab, "?TAB2", "Estructura").set_parent("?SHEET1");
    w.add(ControlKind::Text, "?LOC:ARC_TEXTO")
        .set_parent("?TAB2")
        .at(10, 22, 356, 104)
        .set_read_only(true)
        .use(arc_texto_);
    w.add(ControlKind::Tab, "?TAB3", "Tabla de Variables").set_parent("?SHEET1");
    w.add(ControlKind::List, "?LIST1")
        .set_parent("?TAB3")
        .at(10, 22, 356, 104)
        .set_format(computation::process_variables_format());
    w.add(ControlKind::String, "?GLO:NMBTRB")
        .at(6, 140, 220, 10)
        .set_picture("@s45")
        .set_font_colour(0x00008000)
        .use(suite::bind(GLO.NMBTRB));
    w.add(ControlKind::Button, "?OkButton", "Aceptar").at(270, 152, 48, 14).set_icon("Aceptar.ICO");
    w.add(ControlKind::Button, "?Cancel", "Cancelar").at(324, 152, 48, 14).set_icon("Exits.ico");
    AddRunProgress().at(6, 156, 220, 10);
    SecuredControls = {"?glo:f_d",        "?Button4",  "?GLO:ARHC", "?LookupFile",
                       "?loc:separador2", "?OkButton", "?Cancel"};
  }

  fw::Level OpenFiles() override {
    // The casts give the braced list a single element type. Without them the addresses of
    // different table classes would not deduce to one type and the loop would not compile.
    for (db::TableAccess* t :
         {static_cast<db::TableAccess*>(&LQE), static_cast<db::TableAccess*>(&EMP),
          static_cast<db::TableAccess*>(&SER), static_cast<db::TableAccess*>(&ESE),
          static_cast<db::TableAccess*>(&VSV), static_cast<db::TableAccess*>(&LQD)})
      OpenRelation(fw::Relate(*t));
    return fw::Level::Benign;
  }

  fw::Level Prepare() override {
    CancelControl = "?Cancel";
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    // Read once per opening: a user variable changed while the window is up does not reach the
    // run, which gets this copy.
    settings_ = read_import_settings();
    arc_texto_.clear();
    for (const char* line : kLayout) arc_texto_ += std::string(line) + "\r\n";
    Window()["?LIST1"].set_rows(
        computation::process_variable_rows({kImportProcedure}, {rt::upper(kImportProcedure)}));
    // GLO may already hold a date and a file, so the button gets its first state here rather than
    // at the first edit.
    EvaluateOk();
    return fw::Level::Benign;
  }

  fw::Level TakeAccepted() override {
    if (fw::Level l = WindowFrame::TakeAccepted(); l != fw::Level::Benign) return l;
    if (Is("?GLO:F_D") || Is("?GLO:ARHC")) EvaluateOk();
    if (Is("?BUTTON4")) {
      Update();
      GLO.F_D = O_CALENDAR(GLO.F_D.get());
      EvaluateOk();
    }
    if (Is("?LookupFile")) {
      Update();
      fw::SelectFileClass files;
      files.AddMask("All Files", "*.*");
      std::string proposed = GLO.ARHC.text();
      // A name already entered is proposed as it stands; only a blank one falls back to the
      // folder, so a Carpeta of D:/cargas proposes D:/cargas/. The folder is just a starting point
      // here: unlike the web entry, this window does not hold the chosen file to it.
      if (rt::clip(proposed).empty() && !import_folder().empty()) proposed = import_folder() + "/";
      GLO.ARHC = files.Ask(proposed);
      EvaluateOk();
    }
    if (Is("?OkButton")) {
      Update();
      Window().select("?Cancel");
      {
        // The inner block ends the life of m before RunEnded is called and the close is posted.
        // run_import returns nothing, so the request counts as completed and the window closes
        // after a refused or failed run too; the log tells the outcome.
        shared::Run m(kImportProcedure, run::Mode::Desktop);
        run_import(m, {GLO.F_D.get(), GLO.ARHC.text(), settings_, [this] { Window().display(); }});
      }
      RunEnded();
      Response = fw::RequestCompleted;
      Post(ui::EventKind::CloseWindow);
    }
    return fw::Level::Benign;
  }

 private:
  // "Aceptar" only for a positive date and the name of a file that is there.
  void EvaluateOk() {
    const std::string file = rt::clip(GLO.ARHC.text());
    std::error_code ec;
    // The error_code form of is_regular_file does not throw: a path that cannot be examined counts
    // as not ready. So does a directory, such as the bare folder proposed by the lookup. The
    // answer holds only for the moment of the test; a file removed later leaves the button visible
    // until the next evaluation.
    const bool ready =
        GLO.F_D.get() > 0 && !file.empty() && std::filesystem::is_regular_file(file, ec);
    Window()["?OkButton"].set_hidden(!ready);
    Window().display();
  }

  ImportSettings settings_;
  std::string separador_;
  std::string arc_texto_;
};

// The web entry: the request carries the import date (a day number) and the separator; the
// file is the one the host named for the run, inside the import folder. Date and file are
// checked before anything is read or changed.
void web(const std::string& request) {
  // Positions count from 1: eight for the day number, then one for the separator. "00081234;"
  // gives day 81234 and separator ";".
  static const run::Field kFields[] = {{"IN:F_D", 1, 8, run::Field::Day},
                                       {"IN:SEPARADOR2", 9, 1, run::Field::Text}};
  shared::Run m(kImportProcedure, run::Mode::Web);
  run::Context& ctx = m.ctx();
  // The lambda returns void, so each check can report and leave web in one return statement. The
  // text goes both to the log and to the run's result.
  const auto refuse = [&](const std::string& text) {
    ctx.line(text);
    ctx.refuse(text);
  };
  const std::string prefix = std::string("Solicitud de ") + kImportProcedure + " rechazada: ";
  if (!frame::verify_procedure(kImportProcedure))
    return refuse("El usuario " + ZEF.USUARIO.text() + " no tiene derecho a ejecutar " +
                  kImportProcedure);
  const ImportSettings settings = read_import_settings();
  const run::Request in(request, kFields);
  if (!in.ok()) return refuse(prefix + in.error());
  const std::string digits = rt::sub(rt::left(request, 8), 1, 8);
  // The number must fill its eight positions: "   81234" trims to five characters and is refused,
  // while "00081234" passes.
  if (rt::trim(digits).size() != 8)
    return refuse(prefix + "la fecha de importacion (posiciones 1-8) debe tener 8 cifras: '" +
                  digits + "'");
  const rt::Date date = static_cast<rt::Date>(in.number("IN:F_D"));
  if (date <= 0)
    return refuse(prefix + "la fecha de importacion (posiciones 1-8) no es un dia: '" + digits +
                  "'");
  const FolderFile file = file_in_folder(import_folder(), frame::web_import_file());
  if (!file.refusal.empty()) return refuse(prefix + file.refusal);
  // Set only after the last check, so a refused request leaves GLO's date and file as they were.
  GLO.F_D = date;
  GLO.ARHC = file.path;
  ctx.trace = settings.trace;
  ctx.traced([&] {
    return " ENTRANDO POR KWEB Fecha " + shared::log_date(date) + " Archivo " + file.path +
           " CON EL PROCESO " + rt::clip(ZEF.PROCESO.text());
  });
  // The web run has no window, so refresh stays an empty std::function. Calling one throws
  // std::bad_function_call, hence run_import must test it before use.
  run_import(m, {date, file.path, settings, {}});
}

}  // namespace
}  // namespace collective

// The request counts only in web mode; otherwise it is ignored and the window asks for the date
// and file.
void KllD_WinImpLQE(const std::string& request) {
  if (shared::run_mode() == run::Mode::Web) return collective::web(request);
  collective::WinImpLqe().Run();
}
