// Klldm:TreeApp: the menu tree, the users' entry into the module. Each chosen procedure starts
// on a thread of its own; the tree talks to the host's main thread through notifications.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "frame/frame.h"
#include "platform/framework/file_manager.h"
#include "platform/proc/mailbox.h"
#include "platform/proc/registry.h"
#include "platform/rt/text.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "shared/module_globals.h"
#include "suite/globals.h"
#include "suite/siblings/user_variables.h"
#include "suite/tables.h"

namespace frame {
namespace {

// Besides naming the window, this is the name given to the help procedures and the one LEERSPR is
// asked about.
constexpr const char* kName = "Klldm:TreeApp";
constexpr std::size_t kStack = 25000;
// The thread that gets this window's notifications: code 1 when it is set up, code 2 when it
// hides.
constexpr int kHostThread = 1;
constexpr int kShowEvent = 99999;
// Obeyed only while QVARIA.NUMERO is not 0; it shows the tree if hidden and makes it float.
constexpr int kDockEvent = 1024;

// A node of the tree.
struct QprcEntry {
  std::string TEXTO;  // 100
  int32_t NORMALFG = 0;
  int32_t NORMALBG = -1;
  int32_t SELECTEDFG = 0xFFFFFF;
  int32_t SELECTEDBG = 3123963;
  int32_t ICONO = 0;
  // The size is the depth and the sign the state: -2 is a contracted node at depth 2, 2 an open
  // node or a leaf. Code that compares depths must take the absolute value.
  int32_t LEVEL = 0;
  uint8_t BOTON = 0;
  // The row number in three digits, which is also the value of the node's entry in the drop list.
  std::string ORDEN;          // "001", "002" ...
  std::string PROCEDIMIENTO;  // upper-cased, 255
  std::string PROCESO;        // "SE" module, "MO" help
  std::string MODULO;         // "Definivas" module, "Ayuda" help
};

struct Node {
  const char* caption;
  const char* procedure;
  int level;
};

// A node's procedure and the procedure it starts, with its argument.
struct Dispatch {
  const char* node;
  const char* procedure;
  const char* arg;
};

// Nodes are found here by name without regard to case. A menu row with no line in this table, such
// as the "?..." headings, starts nothing, so a new module entry needs a row both here and in
// BuildNodes.
const Dispatch kDispatch[] = {
    {"Wnld:BrwLQE", "Wnld:BrwLqe", ""},
    {"Wnld:BrwLQEPagAPL", "Wnld:BrwLqePagApl", ""},
    {"Wlgen:WinNovedades", "WLGEN:WINNOVEDADES", ""},
    {"LIQ020", "LIQ020", ""},
    {"LIQ021", "LIQ021", ""},
    {"Wnld:WinLQEFecha", "wnld:WinLqeFecha", ""},
    {"KLIQ600", "KLIQ600", ""},
    {"Klld:WinRptLQE", "Klld:WinRptLQE", ""},
    {"Co3:BrwCPT", "CO3:BRWCPT", ""},
    {"Co3:BrwMTR", "CO3:BRWMTR", ""},
    {"Qrlc2:BrwFPF_D", "QRLC2:BRWFPF_D", ""},
    {"Wnld:FrmVld", "Wnld:frmVLD", ""},
    {"Wnld:BrwLqeLqd", "Wnld:BrwLqeLqd", ""},
    {"Wlgen:EnvioModulo", "WLGEN:ENVIOMODULO", ""},
    {"Nom:BrwENV", "NOM:BRWENV", ""},
    {"Klld:ColectivasLQE", "Klld:ColectivasLQE", ""},
    {"wnld:WinCptLqe", "wnld:WinCptLqe", ""},
    {"Wnld:BrwLqeCNV", "Wnld:BrwLqeCNV", ""},
    {"Wnld:BrwLqeDEV", "Wnld:BrwLqeDEV", ""},
    {"Wnld:SlcLqeDEV", "Wnld:SlcLqeDEV", ""},
    {"Klld:BrwLqeRlq", "Klld:BrwLqeRlq", ""},
    {"Klbc:KLLDGenTransf", "KLBC:KLLDGENTRANSF", ""},  // KLBC0's when SYS:MENU is 1
    {"KllD:WinImpLQE", "KllD:WinImpLQE", ""},
    {"Klld:BrwLqeRlqManual", "Klld:BrwLqeRlqManual", ""},
};

class TreeApp : public WindowFrame {
 public:
  TreeApp() : WindowFrame(kName, "TREEAPP", "Liquidaciones Definivas") {
    // Taken in the constructor because the frame's Init puts this window's own name in
    // ZEF:PROCESO. It is what Init uses to return to the procedure last in use.
    remembered_ = ZEF.PROCESO.text();
    ui::Window& w = Window();
    w.at({}, {}, 240, 360);
    w.set_dock(ui::DockLeft | ui::DockFloat, ui::DockLeft);
    w.add(ui::ControlKind::Sheet, "?SHEET1");
    w.add(ui::ControlKind::Tab, "?TAB1").set_parent("?SHEET1");
    w.add(ui::ControlKind::Check, "?LOC:EXACT")
        .set_parent("?TAB1")
        .set_tip("Buscar Exactamente")
        .use(exact_);
    w.add(ui::ControlKind::Entry, "?LOC:FIND")
        .set_parent("?TAB1")
        .set_picture("@s255")
        .set_tip("Buscar")
        .use(find_);
    w.add(ui::ControlKind::DropList, "?LIST2").set_parent("?TAB1");
    w.add(ui::ControlKind::Button, "?BUTTON7", "&Expandir Todo").set_parent("?TAB1");
    w.add(ui::ControlKind::Button, "?BUTTON5").set_parent("?TAB1").set_icon("subir1.ico");
    w.add(ui::ControlKind::Button, "?BUTTON8", "Contraer Todo").set_parent("?TAB1");
    // Esc leaves as the exit button does, and only when it may be pressed.
    w.add(ui::ControlKind::Button, "?BUTTON3")
        .set_parent("?TAB1")
        .set_icon("exit")
        .set_key(ui::key::Esc);
    w.add(ui::ControlKind::Button, "?BUTTON4", "&Definidos por el Usuario");
    ui::Column name;
    name.heading = "Nombre del Procedimiento";
    name.cell_colours = true;
    name.tree = true;
    w.add(ui::ControlKind::Tree, "?LIST1").set_format({{name}, {}});
    SecuredControls = {"?loc:find", "?Button7", "?Button5", "?Button8", "?Button3", "?Button4"};
  }

  // The host is told only after the set-up has succeeded; a refused or failed one returns first
  // and sends nothing.
  fw::Level Init() override {
    if (fw::Level l = WindowFrame::Init(); l != fw::Level::Benign) return l;
    proc::notify(kHostThread, 1, 0);
    if (!remembered_.empty()) {
      const std::string wanted = rt::upper(rt::clip(remembered_));
      const std::vector<QprcEntry> nodes = qprc_.entries();
      for (size_t i = 0; i < nodes.size(); ++i) {
        // Node procedures are stored in upper case, hence the upper-cased name on the other side.
        // When none matches, the tree stays contracted on its first row.
        if (rt::clip(nodes[i].PROCEDIMIENTO) != wanted) continue;
        // Expanding comes first because ExpandAll leaves row 1 selected. The +1 turns the vector
        // index into a row number, and the node is only selected, not run.
        ExpandAll();
        Select(static_cast<int>(i) + 1);
        break;
      }
    }
    return fw::Level::Benign;
  }

  fw::Level OpenFiles() override {
    fw::Access(VSV).Open();
    return fw::Level::Benign;
  }

  // The order matters: security_ has to be known before BuildNodes filters the help nodes, the
  // queue must be empty before nodes are appended, and CollapseAll needs the finished queue
  // because it also fills the lists.
  fw::Level Prepare() override {
    if (fw::Level l = Open(); l != fw::Level::Benign) return l;
    ui::Window& w = Window();
    // Leaving is off by default, by button and by Esc. Only a BOTON that begins with "S" turns it
    // on, and then the window also starts floating.
    w["?BUTTON3"].disable();
    w.set_caption("Liquidaciones Definivas");
    if (rt::sub(suite::glo().BOTON.get(), 1, 1) == "S") {
      w["?BUTTON3"].enable();
      w.set_dock(ui::DockLeft | ui::DockTop | ui::DockFloat, ui::DockFloat);
    }
    security_ = rt::sub(LEERSPR(ZEF.APLICACION.text(), kName), 1, 1);
    qprc_.free();
    menu_ = static_cast<int>(rt::to_number(LEERVSV("SYS:MENU", 0, "Menu", "Numerica", "0")));
    build_lqdtup();
    BuildNodes();
    CollapseAll();
    hide_ = rt::sub(ZEF.OCULTAARBOL.get(), 1, 1);
    return fw::Level::Benign;
  }

  void CloseFiles() override { fw::Access(VSV).Close(); }

  fw::Level Kill() override {
    fw::Level l = WindowFrame::Kill();
    qprc_.free();
    return l;
  }

  fw::Level TakeAccepted() override {
    if (Is("?LIST1")) {
      RunNode(Window()["?LIST1"].selected());
      return fw::Level::Benign;
    }
    if (Is("?LOC:FIND")) {
      Search();
      return fw::Level::Benign;
    }
    if (Is("?LIST2")) {
      Update();
      // The row is read before ExpandAll, which rebuilds both lists and selects row 1. It can be
      // used on the tree as it stands because both lists follow the queue's order.
      const int row = Window()["?LIST2"].selected();
      ExpandAll();
      if (row > 0) {
        Select(row);
        // The exact-search check has a second effect here: with it on, picking from the drop list
        // also starts the node.
        if (exact_) RunNode(row);
      }
      return fw::Level::Benign;
    }
    if (Is("?BUTTON7") || Is("?BUTTON8") || Is("?BUTTON5") || Is("?BUTTON3") || Is("?BUTTON4")) {
      Update();
      if (Is("?BUTTON7")) {
        ExpandAll();
      } else if (Is("?BUTTON8")) {
        CollapseAll();
      } else if (Is("?BUTTON5")) {
        Window().set_hidden(true);
        // The second value is the thread started last, or 0 when there is none.
        proc::notify(kHostThread, 2, started_);
      } else if (Is("?BUTTON3")) {
        Post(ui::EventKind::CloseWindow);
      } else if (Is("?BUTTON4")) {
        // Called in place, not started on a thread, so the tree is shown again once it returns.
        if (!proc::call("KLCSG:BRWBAT")) NotAvailable(Window()["?BUTTON4"].text());
        Show();
      }
      return fw::Level::Benign;
    }
    return WindowFrame::TakeAccepted();
  }

  // The selected caption becomes the search text.
  fw::Level TakeNewSelection() override {
    if (Is("?LIST1")) {
      if (qprc_.get(Window()["?LIST1"].selected())) {
        find_ = rt::clip(qprc_.buf.TEXTO);
        Window().display();
      }
      return fw::Level::Benign;
    }
    return WindowFrame::TakeNewSelection();
  }

  fw::Level TakeFieldEvent() override {
    const ui::Event& e = Event();
    if (Is("?LIST1") &&
        (e.kind == ui::EventKind::Expanded || e.kind == ui::EventKind::Contracted)) {
      // The person opened or closed a node: the queue keeps the tree's state.
      if (qprc_.get(e.row)) {
        // Show rebuilds the tree from the queue, so a level not stored here would go back to its
        // old state at the next Show.
        qprc_.buf.LEVEL = Window()["?LIST1"].row(e.row).level;
        qprc_.put();
      }
      return fw::Level::Benign;
    }
    return WindowFrame::TakeFieldEvent();
  }

  fw::Level TakeWindowEvent() override {
    const fw::Level l = WindowFrame::TakeWindowEvent();
    const ui::Event& e = Event();
    ui::Window& w = Window();
    if (e.kind == ui::EventKind::Resized) {
      const ui::Rect r = w.rect();
      // The tree takes what the window leaves: at 240 by 360 it becomes 231 by 271. A dimension
      // the window does not have is passed on as none.
      w["?LIST1"].at({}, {}, r.w ? std::optional<int>(*r.w - 9) : std::nullopt,
                     r.h ? std::optional<int>(*r.h - 89) : std::nullopt);
    } else if (e.user(kShowEvent)) {
      w.set_hidden(false);
      w.display();
    } else if (e.user(kDockEvent) && suite::glo().QVARIA.NUMERO.get() != 0) {
      // A hidden window is first put back docked on the left and shown, and only then made to
      // float.
      if (w.hidden()) {
        w.set_dock(ui::DockLeft | ui::DockFloat, ui::DockLeft);
        w.set_hidden(false);
      }
      w.set_dock(ui::DockLeft | ui::DockTop | ui::DockFloat, ui::DockFloat);
    }
    return l;
  }

 private:
  void Append(const char* caption, const char* procedure, int level, const char* proceso,
              const char* modulo) {
    // Starting from a blank entry keeps the previous node's values out of this one.
    qprc_.buf = QprcEntry{};
    qprc_.buf.TEXTO = rt::cut(caption, 100);
    qprc_.buf.PROCEDIMIENTO = rt::upper(procedure);
    qprc_.buf.LEVEL = level;
    qprc_.buf.PROCESO = proceso;
    qprc_.buf.MODULO = modulo;
    qprc_.add();
  }

  void BuildNodes() {
    const bool convenio = rt::to_number(suite::glo().IND_CONVENIO.get()) == 1;
    // Position makes the tree: a node's children are the deeper rows that follow it, up to the
    // next row at its own depth or less. The root's -1 is depth 1, contracted. With IND_CONVENIO
    // at 1 the settlement entry changes both its caption and its procedure.
    const Node module[] = {
        {"Liquidaciones Definivas", "Definivas", -1},
        {"Transaccion", "?TransaccionesDefinivas", 2},
        {"Programacion Global", "Klld:ColectivasLQE", 3},
        {convenio ? "Liquidación Definitiva Por Convenio" : "Liquidación Definitiva",
         convenio ? "Wnld:BrwLqeCNV" : "Wnld:BrwLQE", 3},
        {"Devolución De Liquidaciones Definitivas", "Wnld:BrwLqeDEV", 3},
        {"Reliquidación De Liquidaciones Definitivas", "Klld:BrwLqeRlq", 3},
        {"Reliquidaciónes Manuales", "Klld:BrwLqeRlqManual", 3},
        {"Autorización Liquidaciones Pagos Aplazados", "Wnld:BrwLQEPagAPL", 3},
        {"Transferencia Bancaria", "Klbc:KLLDGenTransf", 3},
        {"Generación a Nómina", "Wlgen:WinNovedades", 3},
        {"Consultas", "?ConsultasDefinivas", 2},
        {"Liquidaciones &Generales", "LIQ020", 3},
        {"Liquidaciones &Confirmadas", "LIQ021", 3},
        {"En Rango de Fechas", "Wnld:WinLQEFecha", 3},
        {"Liquidaciones Definitivas Devueltas", "Wnld:SlcLqeDEV", 3},
        {"Informes", "?InformesDefinivas", 2},
        {"Informes de Liquidación", "KLIQ600", 3},
        {"Informes Grales Definitiva", "Klld:WinRptLQE", 3},
        {"Informes Planilla por conceptos", "wnld:WinCptLqe", 3},
        {"Registro", "?RegistroDefinivas", 2},
        {"Conceptos de Liquidación", "Co3:BrwCPT", 3},
        {"Motivos de Retiro", "Co3:BrwMTR", 3},
        {"Formas de Pago", "Qrlc2:BrwFPF_D", 3},
        {"Parámetros de Liquidación", "Wnld:FrmVld", 3},
        {"Registro de Liquidaciones Definitivas", "Wnld:BrwLqeLqd", 3},
        {"Definición de Envios", "Wlgen:EnvioModulo", 3},
        {"Registro de Envios", "Nom:BrwENV", 3},
        {"Importacion de Encabezados de Liquidacion", "KllD:WinImpLQE", 3},
    };
    for (const Node& n : module) Append(n.caption, n.procedure, n.level, "SE", "Definivas");
    const Node help[] = {
        {"Ayuda", "AyudasdelSistema", 2},
        {"Registro", "Wha:BrwTHY", 3},
        {"Buscar Ayuda sobre...", "Wha:TreeAyuda", 3},
        {"Generar Ayuda sobre...", "Wha:GenAyuda", 3},
    };
    // With per-control security defined ('1'), each help node needs its own right from O_VERIFI;
    // without it all four are added.
    for (const Node& n : help)
      if (security_ != "1" ||
          O_VERIFI(ZEF.USUARIO.text(), ZEF.APLICACION.text(), rt::upper(n.procedure)))
        Append(n.caption, n.procedure, n.level, "MO", "Ayuda");
    // Numbers the rows once the refused help nodes are out, so ORDEN has no gaps: row 7 gets
    // "007". The loop ends when get finds no further row.
    for (int i = 1; qprc_.get(i); ++i) {
      QprcEntry& e = qprc_.buf;
      e.ORDEN = fmt::format("{:03d}", i);
      if (e.LEVEL == 0) e.LEVEL = 2;
      e.NORMALFG = 0;
      e.NORMALBG = -1;
      e.SELECTEDFG = 0xFFFFFF;
      e.SELECTEDBG = 3123963;
      qprc_.put();
    }
  }

  // The queue onto the tree list and the drop list.
  void Show() {
    // Tree and drop list are both filled from the queue, row for row, so one row number means the
    // same node in all three. Code that changes the queue has to call this before the change is
    // seen.
    std::vector<ui::Row> rows;
    std::vector<ui::Entry> entries;
    for (const QprcEntry& e : qprc_.entries()) {
      ui::Cell cell;
      cell.value = rt::clip(e.TEXTO);
      cell.colours = {e.NORMALFG, e.NORMALBG, e.SELECTEDFG, e.SELECTEDBG};
      cell.icon = e.ICONO;
      rows.push_back(ui::Row{{cell}, e.LEVEL});
      entries.push_back({rt::clip(e.TEXTO), e.ORDEN});
    }
    ui::Control& tree = Window()["?LIST1"];
    // The selection is kept aside because the rows are about to be replaced.
    const int selected = tree.selected();
    tree.set_rows(std::move(rows));
    if (selected > 0) tree.set_selected(selected);
    Window()["?LIST2"].set_entries(std::move(entries));
    Window().display();
  }

  void Select(int row) {
    Window()["?LIST1"].set_selected(row);
    Show();
  }

  // Contracts each node that has children, meaning the next row is deeper. Depths 1, 2, 3, 3, 2
  // become -1, -2, 3, 3, 2. Absolute values are taken first, so a second call gives the same
  // result.
  void CollapseAll() {
    const int n = qprc_.records();
    std::vector<int> levels;
    for (const QprcEntry& e : qprc_.entries()) levels.push_back(std::abs(e.LEVEL));
    for (int i = 1; i <= n; ++i) {
      qprc_.get(i);
      // i counts rows from 1 and levels from 0, so levels[i] is the row after i. The last row is
      // compared with 0 and is therefore a leaf.
      const int next = i < n ? levels[i] : 0;
      qprc_.buf.LEVEL = next > levels[i - 1] ? -levels[i - 1] : levels[i - 1];
      qprc_.put();
    }
    Select(1);
  }

  // Row 1 ends up selected, so a caller that wants another row selects it afterwards.
  void ExpandAll() {
    for (int i = 1; qprc_.get(i); ++i) {
      qprc_.buf.LEVEL = std::abs(qprc_.buf.LEVEL);
      qprc_.put();
    }
    Select(1);
  }

  // Said with the entry the person chose, as the menu shows it: the procedure behind it
  // means nothing to them.
  void NotAvailable(std::string_view entry) {
    ui::message("La opción \"" + rt::clip(ui::without_accelerators(entry)) +
                    "\" no está disponible en esta instalación",
                "Atencion", ui::Icon::Exclamation);
  }

  // A start by registered name; 0 when the procedure is not there (said with the node's
  // caption) or no thread started.
  int Start(const std::string& procedure, const std::string& arg, std::string_view entry) {
    // Looking the name up first separates a procedure that is not there, which is reported, from a
    // thread that did not start, which gives 0 without a message.
    if (!proc::find_procedure(procedure)) {
      NotAvailable(entry);
      return 0;
    }
    return proc::start_procedure(procedure, arg, kStack);
  }

  void RunNode(int row) {
    if (row < 1 || !qprc_.get(row)) return;
    // A copy, since the queue's buffer is shared by every method that reads a row.
    const QprcEntry node = qprc_.buf;
    if (rt::clip(node.MODULO) == "Definivas")
      ModuleDispatch(node);
    else if (rt::clip(node.MODULO) == "Ayuda")
      HelpDispatch(node);
    Select(row);
  }

  void ModuleDispatch(const QprcEntry& node) {
    fw::Access(VSY).Open();
    const std::string statement = "SELECT * FROM VSY";
    if (!VSY.sql(statement)) ui::stop(VSY.error() + " " + VSY.driver_error(), statement);
    // With no row in VSY the buffer is cleared, so the warning below appears and ENVIO becomes
    // blank. The warning does not stop the start.
    if (!VSY.next()) VSY.clear();
    if (VSY.ENVIO_LIQ.empty())
      ui::message("Envio de Liquidaciones Definitivas no definido", {}, ui::Icon::Hand);
    suite::glo().ENVIO = VSY.ENVIO_LIQ.text();
    fw::Access(VSY).Close();

    suite::glo().MODULO = "WNLD";
    // Reset so that a heading, or a start that fails, neither hides the tree nor reports the
    // thread of an earlier choice.
    started_ = 0;
    const std::string name = rt::upper(rt::clip(node.PROCEDIMIENTO));
    for (const Dispatch& d : kDispatch) {
      if (rt::upper(d.node) != name) continue;
      std::string procedure = d.procedure;
      // The node keeps its name whatever SYS:MENU says; only the procedure started changes.
      if (name == "KLBC:KLLDGENTRANSF" && menu_ == 1) procedure = "KLBC0:KLLDGENTRANSF";
      started_ = Start(procedure, d.arg, node.TEXTO);
      break;
    }
    // The tree hides only when OCULTAARBOL begins with "1" and a thread really started; otherwise
    // it would vanish with nothing in its place.
    if (started_ != 0 && hide_ == "1") {
      Window().set_hidden(true);
      proc::notify(kHostThread, 2, started_);
    }
  }

  // The first two run on their own threads, while WHA:GENAYUDA is called in place and leaves
  // started_ as it was. The tree is not hidden here, and the heading matches no name and does
  // nothing.
  void HelpDispatch(const QprcEntry& node) {
    const std::string name = rt::upper(rt::clip(node.PROCEDIMIENTO));
    if (name == "WHA:BRWTHY" || name == "WHA:TREEAYUDA") {
      started_ = Start(name, kName, node.TEXTO);
    } else if (name == "WHA:GENAYUDA") {
      if (!proc::call(name, kName)) NotAvailable(node.TEXTO);
    }
  }

  bool Matches(const QprcEntry& e, const std::string& wanted) const {
    const std::string text = rt::upper(rt::clip(e.TEXTO));
    // The inexact search accepts the text anywhere in the caption: "PAGO" finds "Formas de Pago",
    // while the exact one needs the whole caption.
    return exact_ ? text == wanted : rt::instring(wanted, text) != 0;
  }

  void Search() {
    Update();
    const std::string wanted = rt::upper(rt::clip(find_));
    const std::vector<QprcEntry> nodes = qprc_.entries();
    // The selected row number, counted from 1, is also the index of the row after it: with row 4
    // selected the search begins at row 5, so repeating it moves on. With nothing selected it
    // begins at the first row.
    size_t from = static_cast<size_t>(std::max(Window()["?LIST1"].selected(), 0));
    for (;;) {
      for (size_t i = from; i < nodes.size(); ++i) {
        if (!Matches(nodes[i], wanted)) continue;
        Window()["?LIST1"].set_selected(static_cast<int>(i) + 1);
        // The selection was made by code, so the event is posted for TakeNewSelection to handle it
        // like the person's own.
        Post(ui::EventKind::NewSelection, "?LIST1");
        return;
      }
      const int answer = ui::message(
          "'" + rt::clip(find_) + "' not found.\r\n\r\n" + "Continue search from beginning?",
          "Search results", ui::Icon::Question, ui::Yes | ui::No);
      if (answer != ui::Yes) return;
      // The second pass covers every row, the selected one included. If that finds nothing the
      // question comes again, and any answer but Yes ends the search.
      from = 0;
    }
  }

  // The one source of both lists. Its `buf` is a working row: a change made there counts only
  // after put or add.
  q::Queue<QprcEntry> qprc_;
  std::string find_;
  uint8_t exact_ = 0;
  // The last thread started from a node, 0 if that start failed; sent to the host with code 2.
  int started_ = 0;
  std::string hide_;
  int menu_ = 0;
  std::string security_;
  std::string remembered_;
};

}  // namespace
}  // namespace frame

void Klldm_TreeApp() {
  frame::TreeApp().Run();
}
