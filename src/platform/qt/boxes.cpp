/*
 * Shows message, stop, popup and file dialogs with Qt without blocking: each function builds its
 * widget, connects the signals and returns, and the answer reaches done later from the event loop.
 * A widget deletes itself on closing, and its destroyed signal carries a fallback answer, so done
 * is also called when the widget goes away unanswered, for instance with its parent. The wrapper
 * from once() lets the first answer through and drops the rest.
 */
#include "platform/qt/boxes.h"

#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "platform/qt/qt_convert.h"

namespace ui::qtview {
namespace {

// Calls done once, whichever comes first: the answer or the box's end.
template <class T>
std::function<void(T)> once(std::function<void(T)> done) {
  // Shared by all copies of the returned function, since each signal connection holds its own
  // copy.
  auto answered = std::make_shared<bool>(false);
  return [done = std::move(done), answered](T v) {
    // The flag is set before done runs, so an answer that comes in from within done is dropped
    // too.
    if (*answered) return;
    *answered = true;
    done(std::move(v));
  };
}

struct ButtonText {
  int button;
  const char* text;
  QMessageBox::ButtonRole role;
};

constexpr ButtonText kButtons[] = {
    {Ok, "Aceptar", QMessageBox::AcceptRole},
    {Yes, "Sí", QMessageBox::YesRole},
    {No, "No", QMessageBox::NoRole},
    {Abort, "Anular", QMessageBox::RejectRole},
    {Retry, "Reintentar", QMessageBox::AcceptRole},
    {Ignore, "Ignorar", QMessageBox::AcceptRole},
    {Cancel, "Cancelar", QMessageBox::RejectRole},
    {Help, "Ayuda", QMessageBox::HelpRole},
};

QMessageBox::Icon box_icon(Icon icon) {
  switch (icon) {
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::Exclamation:
      return QMessageBox::Warning;
    case Icon::Hand:
      return QMessageBox::Critical;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox* new_box(QWidget* over) {
  auto* box = new QMessageBox(over);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Without this Qt would guess the format and render text that looks like HTML.
  box->setTextFormat(Qt::PlainText);
  box->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return box;
}

}  // namespace

// Chooses the answer for a box left without one: the first offered of Cancel, No, Abort and Ok, so
// Yes with No gives No. Otherwise the lowest set bit is taken, as 12 & -12 is 4; no buttons at all
// gives 0.
int cautious_button(int buttons) {
  for (int b : {Cancel, No, Abort, Ok})
    if (buttons & b) return b;
  return buttons & -buttons;
}

void show_message(QWidget* over, const MessageRequest& m, std::function<void(int)> done) {
  auto answer = once(std::move(done));
  int fallback = cautious_button(m.buttons);
  QMessageBox* box = new_box(over);
  box->setWindowTitle(qs(m.caption));
  box->setText(qs(m.lines()));
  box->setIcon(box_icon(m.icon));
  for (const ButtonText& b : kButtons) {
    if (!(m.buttons & b.button)) continue;
    QPushButton* button = box->addButton(QString::fromUtf8(b.text), b.role);
    // The click handler reads the answer back from this property, as several buttons share a role.
    button->setProperty("klld_button", b.button);
    if (b.button == m.default_button) box->setDefaultButton(button);
    if (b.button == fallback) box->setEscapeButton(button);
  }
  QObject::connect(box, &QMessageBox::buttonClicked, box,
                   [answer](QAbstractButton* b) { answer(b->property("klld_button").toInt()); });
  QObject::connect(box, &QObject::destroyed, [answer, fallback] { answer(fallback); });
  box->open();
}

void show_stop(QWidget* over, const StopRequest& s, std::function<void(StopChoice)> done) {
  auto answer = once(std::move(done));
  QMessageBox* box = new_box(over);
  box->setWindowTitle(QStringLiteral("Error"));
  box->setIcon(QMessageBox::Critical);
  box->setText(qs(s.text));
  if (!s.statement.empty()) box->setInformativeText(qs(s.statement));
  QPushButton* end =
      box->addButton(QStringLiteral("Terminar el programa"), QMessageBox::DestructiveRole);
  QPushButton* go_on = box->addButton(QStringLiteral("Continuar"), QMessageBox::AcceptRole);
  box->setDefaultButton(go_on);
  // Escape acts as Continuar, so that key cannot end the program.
  box->setEscapeButton(go_on);
  QObject::connect(box, &QMessageBox::buttonClicked, box, [answer, end](QAbstractButton* b) {
    answer(b == end ? StopChoice::EndProgram : StopChoice::GoOn);
  });
  // A box destroyed unanswered gives EndRun, an answer that neither button gives.
  QObject::connect(box, &QObject::destroyed, [answer] { answer(StopChoice::EndRun); });
  box->open();
}

void show_popup(QWidget* over, const PopupRequest& p, std::function<void(int)> done) {
  auto answer = once(std::move(done));
  auto* menu = new QMenu(over);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // Numbers start at 1, skip separators and count disabled items: "Abrir", "-", "~Borrar", "Salir"
  // become 1, none, 2, 3. 0 stays free to mean nothing chosen.
  int n = 0;
  for (const std::string& item : p.items) {
    if (item == "-") {
      menu->addSeparator();
      continue;
    }
    ++n;
    bool disabled = !item.empty() && item[0] == '~';
    QAction* a = menu->addAction(qs(disabled ? std::string_view(item).substr(1) : item));
    a->setEnabled(!disabled);
    a->setData(n);
  }
  QObject::connect(menu, &QMenu::triggered, menu,
                   [answer](QAction* a) { answer(a->data().toInt()); });
  // The menu hides before the chosen item is triggered: nothing chosen is known a turn later.
  QObject::connect(menu, &QMenu::aboutToHide, menu,
                   [answer] { QTimer::singleShot(0, [answer] { answer(0); }); });
  // Covers a menu destroyed without hiding; after a choice or the timer's 0 it has no effect.
  QObject::connect(menu, &QObject::destroyed, [answer] { answer(0); });
  menu->popup(QCursor::pos());
}

void show_file(QWidget* over, const FileRequest& f,
               std::function<void(std::optional<std::string>)> done) {
  auto answer = once(std::move(done));
  auto* d = new QFileDialog(over, qs(f.title));
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setAcceptMode(f.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile lets the user name a file that does not exist yet.
  d->setFileMode(f.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // "Texto|*.txt|Todos|*.*": names and patterns in turn.
  QStringList parts = qs(f.patterns).split('|');
  QStringList filters;
  // Qt wants the patterns in brackets, parted by blanks: "Texto|*.txt;*.log" gives "Texto (*.txt
  // *.log)". A last name without a pattern is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2)
    filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
  if (!filters.isEmpty()) d->setNameFilters(filters);
  if (!f.file.empty()) d->selectFile(qs(f.file));
  QObject::connect(d, &QFileDialog::fileSelected, d,
                   [answer](const QString& file) { answer(utf8(file)); });
  QObject::connect(d, &QDialog::rejected, d, [answer] { answer(std::nullopt); });
  QObject::connect(d, &QObject::destroyed, [answer] { answer(std::nullopt); });
  d->open();
}

}  // namespace ui::qtview
