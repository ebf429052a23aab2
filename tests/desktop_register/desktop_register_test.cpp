// The settlement register on the desktop as a person uses it: from the menu tree to the main
// browse, a header and its lines typed in their forms, the novelties distributed over the
// period chosen, the computed lines deleted, the list exported, and the program closed; and
// the register of every settlement, where a header's state is changed and its details read.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/db_setup.h"
#include "app/module_host.h"
#include "computation/format_printing.h"
#include "platform/db/scalar.h"
#include "platform/os/open_file.h"
#include "platform/proc/mailbox.h"
#include "platform/proc/thread.h"
#include "platform/qt/list_widget.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/window_view.h"
#include "platform/rt/date.h"
#include "platform/ui/display.h"
#include "platform/ui/event.h"
#include "shared/header_lines.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "suite/globals.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/desktop_driver.h"

namespace {

namespace fs = std::filesystem;
using ui::qtview::ListWidget;
using ui::qtview::WindowView;
using namespace desktoptest;

// What a field or a display shows.
std::string shown(QWidget* view, const char* use) {
  QWidget* w = ui::QtDisplay::control_widget(view, use);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text().trimmed().toStdString();
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText().toStdString();
  if (auto* n = qobject_cast<QAbstractSpinBox*>(w)) return n->text().trimmed().toStdString();
  return "(no field " + std::string(use) + ")";
}

// What an entry or a display shows, once it shows that.
bool shows(QWidget* view, const char* use, const char* text) {
  return QTest::qWaitFor([&] { return u8(shown(view, use).c_str()) == u8(text); }, 5000);
}

// Where a control's top edge is in its window.
int top_of(QWidget* view, const char* use) {
  QWidget* w = ui::QtDisplay::control_widget(view, use);
  return w ? w->mapTo(view, QPoint(0, 0)).y() : -1;
}

// The lines list's concepts in order, with the value each shows.
std::vector<std::string> line_rows(const ListWidget& list) {
  std::vector<std::string> out;
  for (int r = 1; r <= list.rows(); ++r)
    out.push_back((list.cell(r, 1) + " " + list.cell(r, 6).trimmed()).toStdString());
  return out;
}

bool lines_are(const ListWidget& list, const std::vector<std::string>& want) {
  return QTest::qWaitFor([&] { return line_rows(list) == want; }, 5000);
}

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += "[" + s + "] ";
  return out;
}

// The way out: the window's own button closes it, then closing the menu tree ends the program.
void leave(QWidget* window, const char* close, const char* id) {
  press(window, close);
  ASSERT_TRUE(gone(id));
  WindowView* tree = wait_window("TREEAPP");
  ASSERT_NE(tree, nullptr);
  const int tree_thread = tree->thread();
  tree->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !proc::running(tree_thread); }, 10000));
}

using DesktopRegister = DemoDesktopTest;

TEST_F(DesktopRegister, APersonSettlesAnEmployeeFromTheMenuTreeToTheExportedList) {
  const fs::path exported = folder_ / "encabezados.csv";
  bool played = false;
  std::string shipment = "?";
  int demo_rows = 0;
  const int rc = run_klld([&] {
    // The menu tree: the node "Liquidación Definitiva" opens the main browse.
    WindowView* tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr) << "the menu tree did not show";
    auto* nodes = control<ListWidget>(tree, "?LIST1");
    ASSERT_TRUE(nodes && QTest::qWaitFor([&] { return nodes->rows() == 32; }, 5000));
    press(tree, "?BUTTON7");  // expand all
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodes->item_of(4)->parent()->isExpanded(); }, 5000));
    ASSERT_EQ(nodes->cell(4, 1), u8("Liquidación Definitiva"));
    QTreeWidgetItem* node = nodes->item_of(4);
    nodes->scrollToItem(node);
    const QPoint at = nodes->visualItemRect(node).center();
    QTest::mouseClick(nodes->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(nodes->viewport(), Qt::LeftButton, {}, at);

    WindowView* browse = wait_window("KLLD051");
    ASSERT_NE(browse, nullptr) << "the settlement browse did not show";
    EXPECT_EQ(message_box(), nullptr);
    EXPECT_TRUE(titled(browse, u8("Liquidación Definitiva VERSION ")))
        << browse->windowTitle().toStdString();
    shipment = suite::glo().ENVIO.text();
    auto* headers = control<ListWidget>(browse, "?LIST");
    auto* lines = control<ListWidget>(browse, "?LIST:2");
    auto* tabs = control<QTabWidget>(browse, "?CurrentTab:2");
    ASSERT_TRUE(headers && lines && tabs);
    // The demo's settlements are listed; 1002 has none yet, so a new one comes first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return headers->rows() >= 3; }, 5000));
    demo_rows = headers->rows();
    EXPECT_NE(headers->cell(1, 1), "1002");
    EXPECT_TRUE(QTest::qWaitFor([&] { return lines->rows() > 0; }, 5000));
    EXPECT_EQ(tabs->tabText(0), u8("Liquidación"));
    auto* liquida = control<QPushButton>(browse, "?BUTTON7");
    EXPECT_TRUE(QTest::qWaitFor([&] { return liquida->isEnabled(); }, 5000))
        << "a pending settlement is listed, yet \"Liquida\" is disabled";

    // A new header: employee, motive and dates typed; the rest comes from the employee.
    press(browse, "?INSERT");
    WindowView* header = wait_window("KLLD052");
    ASSERT_NE(header, nullptr) << "the header form did not show";
    EXPECT_TRUE(
        titled(header, u8("Registro Empleado a Liquidaciones Definitivas - Registro a Adicionar")))
        << header->windowTitle().toStdString();
    type_into(header, "?LQE:EMPLEADO", "1002");
    EXPECT_TRUE(shows(header, "?LQE:F_INGRESO", "12.06.2019")) << shown(header, "?LQE:F_INGRESO");
    type_into(header, "?LQE:MOT_RETIRO", "01");
    type_into(header, "?LQE:F_RETIRO", "30.04.2026");
    type_into(header, "?LQE:F_LIQ", "04.05.2026");
    EXPECT_TRUE(shows(header, "?LQE:PER_PRO_ACUM", "20260401"))
        << shown(header, "?LQE:PER_PRO_ACUM");
    // The accounting date takes the settlement date; the motive's text is the observation.
    EXPECT_TRUE(shows(header, "?LQE:FECHACTABLE", "04.05.2026"))
        << shown(header, "?LQE:FECHACTABLE");
    EXPECT_TRUE(shows(header, "?LQE:OBSERVACION", "Retiro por renuncia voluntaria del trabajador"))
        << shown(header, "?LQE:OBSERVACION");
    EXPECT_EQ(message_box(), nullptr);
    EXPECT_EQ(control<QLabel>(header, "?LQE:F_LIQ:PROMPT")->text(), u8("Fecha de Liquidación :"));
    save(header, "register_header_form.png");
    press(header, "?OK");
    ASSERT_TRUE(gone("KLLD052")) << answer_box(0);
    EXPECT_EQ(message_box(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return headers->rows() == demo_rows + 1; }, 5000));
    EXPECT_TRUE(settles([&] { return headers->cell(1, 1) == "1002"; }))
        << headers->cell(1, 1).toStdString();
    EXPECT_EQ(headers->cell(1, 2), u8("Pérez Sánchez Juan Carlos"));
    EXPECT_EQ(headers->cell(1, 3), "30.04.2026");
    EXPECT_EQ(headers->cell(1, 4), "04.05.2026");

    // Two lines typed: one by hand (manual), one marked as computed.
    press(browse, "?INSERT:2");
    WindowView* line = wait_window("FRMLQD");
    ASSERT_NE(line, nullptr) << "the line form did not show";
    EXPECT_TRUE(titled(line, u8("Registro Liquidacion - Registro a Adicionar")))
        << line->windowTitle().toStdString();
    EXPECT_TRUE(shows(line, "?LQD:MANUAL_", "1"));
    type_into(line, "?LQD:CONCEPTO", "0104");
    type_into(line, "?LQD:VALOR", "1250000");
    EXPECT_TRUE(shows(line, "?LQD:VALOR", "1,250,000.00")) << shown(line, "?LQD:VALOR");
    save(line, "register_line_form.png");
    press(line, "?OK");
    ASSERT_TRUE(gone("FRMLQD")) << answer_box(0);
    EXPECT_TRUE(lines_are(*lines, {"0104 1,250,000.00"})) << joined(line_rows(*lines));

    press(browse, "?INSERT:2");
    line = wait_window("FRMLQD");
    ASSERT_NE(line, nullptr);
    type_into(line, "?LQD:CONCEPTO", "0001");
    type_into(line, "?LQD:VALOR", "1200000");
    type_into(line, "?LQD:MANUAL_", "");
    press(line, "?OK");
    ASSERT_TRUE(gone("FRMLQD")) << answer_box(0);
    EXPECT_TRUE(lines_are(*lines, {"0001 1,200,000.00", "0104 1,250,000.00"}))
        << joined(line_rows(*lines));
    EXPECT_TRUE(shows(browse, "?LOC:VALOR_LIQ", "2,450,000.00"));

    // The distribution: the period chosen from the list the year opens, the novelties shown,
    // their lines added.
    press(browse, "?BUTTON15");
    WindowView* period = wait_window("KLLD029");
    ASSERT_NE(period, nullptr) << "the period choice did not show";
    EXPECT_TRUE(titled(period, u8("Grabacion de Novedades Para Distrubucion")))
        << period->windowTitle().toStdString();
    EXPECT_TRUE(shows(period, "?EMP:EMPLEADO", "1002"));
    EXPECT_TRUE(shows(period, "?GLO:ENVIO", "LX"));
    EXPECT_TRUE(shows(period, "?GLO:TIPO_NOM", "01"));
    auto* grabar = control<QPushButton>(period, "?Button7");
    ASSERT_NE(grabar, nullptr);
    // The window opens on the period the globals hold and clears it, a closed one: the year
    // is typed once that shows, as a person sees it. Typed over the year still drawn, the
    // same figures would be no change, and no list would open.
    EXPECT_TRUE(settles([&] { return !grabar->isVisible(); }));  // no period yet
    ASSERT_TRUE(shows(period, "?GLO:ANO", "")) << shown(period, "?GLO:ANO");
    type_into(period, "?GLO:ANO", "2026");
    WindowView* periods = wait_window("NOM:SLCCPR");
    ASSERT_NE(periods, nullptr) << "the period list did not open";
    auto* plist = control<ListWidget>(periods, "?List");
    ASSERT_NE(plist, nullptr);
    int april = 0;
    for (int r = 1; r <= plist->rows(); ++r)
      if (plist->cell(r, 3) == "2026" && plist->cell(r, 4) == "04" && plist->cell(r, 5) == "01")
        april = r;
    ASSERT_GT(april, 0);
    QTest::mouseClick(plist->viewport(), Qt::LeftButton, {},
                      plist->visualItemRect(plist->item_of(april)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return plist->current_row() == april; }, 5000));
    press(periods, "?Select");
    ASSERT_TRUE(gone("NOM:SLCCPR"));
    period = wait_window("KLLD029");
    ASSERT_NE(period, nullptr);
    EXPECT_TRUE(shows(period, "?GLO:MES", "04"));
    EXPECT_TRUE(shows(period, "?GLO:PRD", "01"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grabar->isVisible(); }, 5000));
    // The payroll on one line, the period on the next, the employee's name on one line.
    EXPECT_EQ(top_of(period, "?GLO:CLASE_NOM"), top_of(period, "?GLO:TIPO_NOM"));
    for (const char* use : {"?GLO:MES", "?GLO:PRD", "?CallLookup:2"})
      EXPECT_EQ(top_of(period, use), top_of(period, "?GLO:ANO")) << use;
    EXPECT_GT(top_of(period, "?GLO:ANO"), top_of(period, "?GLO:TIPO_NOM"));
    EXPECT_EQ(top_of(period, "?EMP:NOMBRE"), top_of(period, "?EMP:APELLIDO"));
    save(period, "register_period_choice.png");
    press(period, "?Button7");
    WindowView* novelties = wait_window("WNNV:BRWNVN");
    ASSERT_NE(novelties, nullptr) << "the novelties browse did not open";
    auto* nlist = control<ListWidget>(novelties, "?List");
    EXPECT_TRUE(nlist && QTest::qWaitFor([&] { return nlist->rows() == 2; }, 5000));
    press(novelties, "?Close");
    ASSERT_TRUE(gone("KLLD029")) << answer_box(0);
    EXPECT_TRUE(lines_are(
        *lines, {"0001 1,200,000.00", "0104 1,250,000.00", "0301 -350,000.00", "0500 98,438.00"}))
        << joined(line_rows(*lines));
    // A deduction counts negative; both totals show the same figure.
    EXPECT_TRUE(shows(browse, "?LOC:VALOR_LIQ", "2,198,438.00")) << shown(browse, "?LOC:VALOR_LIQ");
    EXPECT_TRUE(shows(browse, "?LOC:VALOR_LIQ:2", "2,198,438.00"));
    EXPECT_EQ(message_box(), nullptr);
    // The way out is at the window's foot, under both sheets.
    EXPECT_GT(top_of(browse, "?CLOSE"), top_of(browse, "?CurrentTab:2") + tabs->height());
    EXPECT_EQ(top_of(browse, "?BUTTON6"), top_of(browse, "?CLOSE"));
    save(browse, "register_browse.png");

    // The deletion of computed lines: the current settlement only, its header kept.
    press(browse, "?BUTTON14");
    WindowView* deletion = wait_window("WINBORRALQD");
    ASSERT_NE(deletion, nullptr) << "the deletion window did not show";
    EXPECT_TRUE(titled(deletion, u8("Borra Liquidación"))) << deletion->windowTitle().toStdString();
    auto* scope = control<QComboBox>(deletion, "?GLO:TIPO_LIQ");
    EXPECT_TRUE(settles([&] { return scope->currentText() == "Particular"; }))
        << scope->currentText().toStdString();
    EXPECT_TRUE(shows(deletion, "?LOC:EMPLEADO", "1002"));
    EXPECT_TRUE(shows(deletion, "?LOC:NOMBRE", "Pérez Sánchez Juan Carlos"));
    EXPECT_FALSE(control<QCheckBox>(deletion, "?LOC:BORRAENC")->isChecked());
    EXPECT_EQ(top_of(deletion, "?LOC:NOMBRE"), top_of(deletion, "?LOC:EMPLEADO"));
    save(deletion, "register_deletion.png");
    press(deletion, "?BUTTON2");
    ASSERT_TRUE(gone("WINBORRALQD")) << answer_box(0);
    EXPECT_TRUE(lines_are(*lines, {"0104 1,250,000.00", "0301 -350,000.00", "0500 98,438.00"}))
        << joined(line_rows(*lines));
    EXPECT_TRUE(shows(browse, "?LOC:VALOR_LIQ", "998,438.00")) << shown(browse, "?LOC:VALOR_LIQ");
    EXPECT_TRUE(settles([&] { return headers->rows() == demo_rows + 1; })) << headers->rows();

    // The period distributed is offered the next time; leaving the choice distributes nothing.
    press(browse, "?BUTTON15");
    period = wait_window("KLLD029");
    ASSERT_NE(period, nullptr);
    EXPECT_TRUE(shows(period, "?GLO:ANO", "2026"));
    EXPECT_TRUE(shows(period, "?GLO:MES", "04"));
    EXPECT_TRUE(shows(period, "?GLO:PRD", "01"));
    grabar = control<QPushButton>(period, "?Button7");
    EXPECT_TRUE(grabar && QTest::qWaitFor([&] { return grabar->isVisible(); }, 5000));
    press(period, "?Close");
    ASSERT_TRUE(gone("KLLD029"));
    EXPECT_EQ(answer_box(500), "");
    EXPECT_TRUE(lines_are(*lines, {"0104 1,250,000.00", "0301 -350,000.00", "0500 98,438.00"}))
        << joined(line_rows(*lines));

    // The export of the header list to a text file of the folder typed.
    press(browse, "?EVOEXPORTAR");
    WindowView* exporting = wait_window("ZEF55:WINEXPEXCEL");
    ASSERT_NE(exporting, nullptr) << "the export window did not show";
    EXPECT_TRUE(titled(exporting, u8("Exportacion de Encabezados de Liquidacion")))
        << exporting->windowTitle().toStdString();
    auto* ascii = control<QRadioButton>(exporting, "?FORMATO:3");
    ASSERT_TRUE(ascii && ascii->text() == "ASCII");
    QTest::mouseClick(ascii, Qt::LeftButton);
    type_into(exporting, "?ARCHIVO", exported.c_str());
    press(exporting, "?Exportar");
    EXPECT_EQ(answer_box(), "Archivo generado: " + exported.string());
    ASSERT_TRUE(gone("ZEF55:WINEXPEXCEL"));

    // Salir closes the browse; closing the tree ends the program.
    leave(browse, "?CLOSE", "KLLD051");
    played = true;
  });
  EXPECT_TRUE(played);
  EXPECT_EQ(rc, 0) << host_errors_;
  EXPECT_EQ(host_errors_, "");
  EXPECT_TRUE(proc::running_threads().empty());

  // What the walk left in the database and in the file.
  LQE.clear();
  LQE.EMPLEADO = "1002";
  LQE.set(LQE.LQELLAVE1);
  ASSERT_TRUE(LQE.next());
  EXPECT_EQ(LQE.EMPLEADO.text(), "1002");
  EXPECT_EQ(LQE.MOT_RETIRO.text(), "01");
  EXPECT_EQ(LQE.F_RETIRO, rt::date(4, 30, 2026));
  EXPECT_EQ(LQE.F_LIQ, rt::date(5, 4, 2026));
  EXPECT_EQ(LQE.NRO_REL.text(), "20260401");  // the period distributed
  EXPECT_EQ(LQE.OBSERVACION.text(), "Retiro por renuncia voluntaria del trabajador");
  EXPECT_TRUE(!LQE.next() || LQE.EMPLEADO.text() != "1002");
  std::vector<std::string> stored;
  LQD.clear();
  LQD.EMPLEADO = "1002";
  LQD.set(LQD.LQDLLAVE);
  while (LQD.next() && LQD.EMPLEADO.text() == "1002")
    stored.push_back(LQD.CONCEPTO.text() + " " + LQD.MANUAL_.text() + " " +
                     std::to_string(static_cast<long long>(LQD.VALOR.value())));
  EXPECT_EQ(stored, (std::vector<std::string>{"0104 1 1250000", "0301 1 350000", "0500 1 98438"}));
  EXPECT_EQ(suite::glo().ENVIO.text(), shipment);  // the context's shipment is back

  std::ifstream in(exported);
  ASSERT_TRUE(in) << exported;
  std::vector<std::string> rows;
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  ASSERT_EQ(rows.size(), static_cast<size_t>(demo_rows) + 2);
  EXPECT_EQ(rows[0].rfind("Empleado;Nombres y Apellidos;Fecha de Retiro;Fecha de Liquidación;", 0),
            0u)
      << rows[0];
  EXPECT_EQ(rows[1].rfind("1002;Pérez Sánchez Juan Carlos;30.04.2026;04.05.2026;", 0), 0u)
      << rows[1];
}

TEST_F(DesktopRegister, APersonOpensTheRegisterAndReadsTheDetailsOfASettlement) {
  LQE.clear();
  LQE.EMPLEADO = "1002";
  LQE.F_RETIRO = rt::date(4, 30, 2026);
  LQE.F_LIQ = rt::date(5, 4, 2026);
  LQE.ESTADO = " ";
  LQE.MOT_RETIRO = "01";
  LQE.SAL_BAS_MES = 2500000;
  LQE.CES_CON = 1800000;
  ASSERT_TRUE(LQE.add()) << LQE.driver_error();
  LQD.clear();
  shared::tie_to_header(LQD, LQE);
  LQD.CONCEPTO = "0104";
  LQD.VALOR = 1250000;
  ASSERT_TRUE(LQD.add()) << LQD.driver_error();

  bool played = false;
  const int rc = run_klld([&] {
    WindowView* tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr) << "the menu tree did not show";
    open_node(tree, "Registro de Liquidaciones Definitivas");
    WindowView* reg = wait_window("KLLD054");
    ASSERT_NE(reg, nullptr) << "the register did not show";
    EXPECT_EQ(reg->windowTitle(), u8("Liquidación Definitiva"));
    auto* headers = control<ListWidget>(reg, "?LIST");
    auto* lines = control<ListWidget>(reg, "?LIST:2");
    ASSERT_TRUE(headers && lines);
    // Among the demo's settlements, in every state, the one of 1002.
    ASSERT_TRUE(QTest::qWaitFor([&] { return headers->rows() > 1; }, 5000));
    int row = 0;
    for (int r = 1; r <= headers->rows(); ++r)
      if (headers->cell(r, 1) == "1002") row = r;
    ASSERT_GT(row, 0);
    pick(*headers, row);
    EXPECT_EQ(headers->cell(row, 2), u8("Pérez Sánchez Juan Carlos"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lines->rows() == 1; }, 5000));
    EXPECT_EQ(lines->cell(1, 1) + " " + lines->cell(1, 5).trimmed(), "0104 1,250,000.00");
    EXPECT_TRUE(shows(reg, "?LOC:VALOR_LIQ", "1,250,000.00")) << shown(reg, "?LOC:VALOR_LIQ");
    EXPECT_EQ(message_box(), nullptr);
    save(reg, "register_of_settlements.png");

    // The state changed by hand: Ctrl+F10, the legend accepted, the radio chosen.
    EXPECT_EQ(headers->cell(row, 7), "");
    press(reg, "?Change");
    WindowView* form = wait_window("KLLD055");
    ASSERT_NE(form, nullptr) << "the header form did not show";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return form->windowTitle() ==
                 u8("Registro Empleado a Liquidaciones Definitivas - Registro a Cambiar");
        },
        5000))
        << form->windowTitle().toStdString();
    auto* deferred = control<QRadioButton>(form, "?LQE:ESTADO:X");
    ASSERT_NE(deferred, nullptr);
    EXPECT_FALSE(deferred->isEnabled());
    QTest::keyClick(form, Qt::Key_F10, Qt::ControlModifier);
    QMessageBox* legend = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (legend = message_box()) != nullptr; }, 5000));
    EXPECT_EQ(legend->windowTitle(), "Cambiar Estado");
    save(legend, "register_state_legend.png");
    QAbstractButton* yes = nullptr;
    for (QAbstractButton* b : legend->buttons())
      if (b->text() == u8("Sí")) yes = b;
    ASSERT_NE(yes, nullptr);
    QTest::mouseClick(yes, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return deferred->isEnabled(); }, 5000));
    QTest::mouseClick(deferred, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return deferred->isChecked(); }, 5000));
    save(form, "register_state_form.png");
    press(form, "?OK");
    ASSERT_TRUE(gone("KLLD055")) << answer_box(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return headers->cell(row, 7) == "X"; }, 5000))
        << headers->cell(row, 7).toStdString();

    // The details: the employee on top, the fourteen consultations below.
    press(reg, "?Button10");
    WindowView* hub = wait_window("KLLD015");
    ASSERT_NE(hub, nullptr) << "the details did not show";
    EXPECT_EQ(hub->windowTitle(), u8("Detalles de Liquidación"));
    EXPECT_TRUE(shows(hub, "?EMP:EMPLEADO", "1002")) << shown(hub, "?EMP:EMPLEADO");
    EXPECT_TRUE(shows(hub, "?EMP:NOMBRE", "Juan Carlos")) << shown(hub, "?EMP:NOMBRE");
    save(hub, "register_details.png");
    press(hub, "?Button10");
    WindowView* general = wait_window("KLLD014");
    ASSERT_NE(general, nullptr) << "the general details did not show";
    EXPECT_TRUE(shows(general, "?LQE:F_RETIRO", "30.04.2026")) << shown(general, "?LQE:F_RETIRO");
    EXPECT_TRUE(shows(general, "?LQE:SAL_BAS_MES", "2,500,000"));
    save(general, "register_general_details.png");
    press(general, "?Close");
    ASSERT_TRUE(gone("KLLD014"));
    press(hub, "?Button3");
    WindowView* severance = wait_window("KLLD016");
    ASSERT_NE(severance, nullptr) << "the severance details did not show";
    EXPECT_TRUE(shows(severance, "?LQE:CES_CON", "1,800,000.00"));
    save(severance, "register_severance_details.png");
    press(severance, "?Close");
    ASSERT_TRUE(gone("KLLD016"));
    press(hub, "?Button7");
    WindowView* accumulated = wait_window("KLLD018");
    ASSERT_NE(accumulated, nullptr) << "the accumulations did not show";
    save(accumulated, "register_accumulations.png");
    press(accumulated, "?Close");
    ASSERT_TRUE(gone("KLLD018"));
    press(hub, "?Close");
    ASSERT_TRUE(gone("KLLD015"));
    EXPECT_EQ(message_box(), nullptr);

    leave(reg, "?Close", "KLLD054");
    played = true;
  });
  EXPECT_TRUE(played);
  EXPECT_EQ(rc, 0) << host_errors_;
  EXPECT_EQ(host_errors_, "");
}

}  // namespace

namespace {

// A person computes a pending settlement from the main browse: "Liquida" opens the
// computation window on it, "Aceptar" computes it, the negative net is told in a box and in
// the run log that opens in the program's own window (not the file opener), and the browse
// shows the computed lines.
TEST_F(DesktopRegister, APersonComputesASettlementAndReadsItsRunLog) {
  // The demo's pending settlement of 1005 with a loan larger than what it pays.
  ASSERT_EQ(db::execute("UPDATE LQD SET VALOR = 90000000 WHERE EMPLEADO = '1005' AND "
                        "CONCEPTO = '0301'")
                .code,
            db::kOk);
  std::vector<std::string> opened;
  os::set_opener([&](const std::string& file) {
    opened.push_back(file);
    return os::kOpenerOk;
  });
  std::vector<std::string> log;
  bool played = false;
  const int rc = run_klld([&] {
    WindowView* tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr) << "the menu tree did not show";
    open_node(tree, "Liquidación Definitiva");
    WindowView* browse = wait_window("KLLD051");
    ASSERT_NE(browse, nullptr) << "the settlement browse did not show";
    auto* headers = control<ListWidget>(browse, "?LIST");
    auto* lines = control<ListWidget>(browse, "?LIST:2");
    ASSERT_TRUE(headers && lines);
    ASSERT_TRUE(QTest::qWaitFor([&] { return headers->rows() >= 3; }, 5000));
    int row = 0;
    for (int r = 1; r <= headers->rows(); ++r)
      if (headers->cell(r, 1) == "1005") row = r;
    ASSERT_GT(row, 0);
    pick(*headers, row);

    press(browse, "?BUTTON7");  // "Liquida"
    WindowView* window = wait_window("KLLD026");
    ASSERT_NE(window, nullptr) << "the computation window did not show";
    EXPECT_EQ(window->windowTitle(), u8("Confirma Liquidación"));
    EXPECT_TRUE(shows(window, "?LOC:EMPLEADO", "1005")) << shown(window, "?LOC:EMPLEADO");
    save(window, "computation_window.png");
    press(window, "?BUTTON2");
    EXPECT_EQ(answer_box(30000), "Para el empleado 1005 Revise lIquidacion Definitva");
    EXPECT_EQ(answer_box(30000), "Fin Liquidacion ");
    ASSERT_TRUE(gone("KLLD026"));
    QWidget* log_window = wait_text_window();
    ASSERT_NE(log_window, nullptr) << "the run log did not open";
    save(log_window, "computation_run_log.png");
    QPlainTextEdit* text = text_of_window(log_window);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
    EXPECT_EQ(text->verticalScrollBar()->value(), text->verticalScrollBar()->maximum());
    for (const QString& l : text->toPlainText().split('\n', Qt::SkipEmptyParts))
      log.push_back(l.toStdString());
    EXPECT_TRUE(opened.empty()) << "the run log went to the file opener";
    log_window->close();

    // The computed lines replace the demo's (the salary line among them), the loan typed by
    // hand stays.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          bool salary = false, loan = false;
          for (int r = 1; r <= lines->rows(); ++r) {
            salary |= lines->cell(r, 1) == "0001";
            loan |= lines->cell(r, 1) == "0301";
          }
          return loan && salary;
        },
        5000))
        << "the browse does not show the computed lines";
    save(browse, "computed_settlement.png");
    leave(browse, "?CLOSE", "KLLD051");
    played = true;
  });
  os::set_opener({});
  EXPECT_TRUE(played);
  EXPECT_EQ(rc, 0) << host_errors_;
  const auto starts = [&](const std::string& text) {
    for (const std::string& l : log)
      if (l.rfind(text, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(starts("   Para la Politica LDF01- Liquidacion definitiva 30.04.2026"));
  EXPECT_TRUE(
      starts("Para el empleado 1005 Revise lIquidacion Definitva Valor del Neto es "
             "negativa "));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().rfind(" Liquidaciones calculadas 1 Lineas ", 0), 0u) << log.back();
}

// A value reads the same wherever a clerk sees it: the loan, a deduction, with its minus and
// two decimals, the interest line's rate with its four decimals and the descriptions whole,
// in the main browse, in the register and in the settlement's document.
TEST_F(DesktopRegister, ALoanAndARateShowTheSameInTheBrowseTheRegisterAndTheDocument) {
  ASSERT_EQ(db::execute("UPDATE LQD SET DIAS_PORC = 0.035 WHERE EMPLEADO = '1005' AND "
                        "CONCEPTO = '0102'")
                .code,
            db::kOk);
  const QString loan = "-350,000.00", rate = "0.0350";
  const QString loan_name = u8("Préstamo de la empresa"),
                rate_name = u8("Intereses sobre cesantías");
  const auto row_of = [](const ListWidget& list, const char* first) {
    for (int r = 1; r <= list.rows(); ++r)
      if (list.cell(r, 1) == first) return r;
    return 0;
  };
  // The header of 1005 chosen in a browse, once its lines show the loan and the interest.
  const auto lines_of_1005 = [&](WindowView* view) -> ListWidget* {
    auto* headers = control<ListWidget>(view, "?LIST");
    auto* lines = control<ListWidget>(view, "?LIST:2");
    if (!headers || !lines || !settles([&] { return row_of(*headers, "1005") > 0; }))
      return nullptr;
    pick(*headers, row_of(*headers, "1005"));
    return settles([&] { return row_of(*lines, "0301") > 0 && row_of(*lines, "0102") > 0; })
               ? lines
               : nullptr;
  };
  bool played = false;
  const int rc = run_klld([&] {
    WindowView* tree = wait_window("TREEAPP");
    ASSERT_NE(tree, nullptr) << "the menu tree did not show";
    open_node(tree, "Liquidación Definitiva");
    WindowView* browse = wait_window("KLLD051");
    ASSERT_NE(browse, nullptr) << "the settlement browse did not show";
    ListWidget* lines = lines_of_1005(browse);
    ASSERT_NE(lines, nullptr);
    const int l = row_of(*lines, "0301"), i = row_of(*lines, "0102");
    EXPECT_EQ(lines->cell(l, 2), loan_name);
    EXPECT_EQ(lines->cell(i, 2), rate_name);
    EXPECT_EQ(lines->cell(i, 3).trimmed(), rate);  // "Porcentaje"
    EXPECT_EQ(lines->cell(l, 6).trimmed(), loan);  // "Valor"
    save(browse, "values_main_browse.png");
    press(browse, "?CLOSE");
    ASSERT_TRUE(gone("KLLD051"));

    open_node(tree, "Registro de Liquidaciones Definitivas");
    WindowView* reg = wait_window("KLLD054");
    ASSERT_NE(reg, nullptr) << "the register did not show";
    lines = lines_of_1005(reg);
    ASSERT_NE(lines, nullptr);
    const int rl = row_of(*lines, "0301"), ri = row_of(*lines, "0102");
    EXPECT_EQ(lines->cell(rl, 2), loan_name);
    EXPECT_EQ(lines->cell(ri, 2), rate_name);
    EXPECT_EQ(lines->cell(ri, 3).trimmed(), rate);   // "Dias %"
    EXPECT_EQ(lines->cell(rl, 5).trimmed(), loan);   // "Valor" under "Neto"
    EXPECT_EQ(lines->cell(rl, 12).trimmed(), loan);  // "Valor" under "Liquidado"
    save(reg, "values_register.png");
    leave(reg, "?Close", "KLLD054");
    played = true;
  });
  EXPECT_TRUE(played);
  EXPECT_EQ(rc, 0) << host_errors_;

  LQE.clear();
  ASSERT_TRUE(LQE.sql("SELECT * FROM LQE WHERE EMPLEADO = '1005'") && LQE.next());
  const report::Document doc = computation::settlement_document({LQE});
  std::vector<std::string> texts;
  for (int p = 1; p <= doc.page_count(); ++p)
    for (const auto& item : doc.page(p))
      if (item.kind == report::Document::Item::Text) texts.push_back(item.text);
  for (const QString& want : {loan, rate, loan_name, rate_name})
    EXPECT_NE(std::find(texts.begin(), texts.end(), want.toStdString()), texts.end())
        << want.toStdString();
}

}  // namespace
