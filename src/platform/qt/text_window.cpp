/*
 * Builds a free-standing window around a text and lets the user save that text elsewhere. Nothing
 * here blocks: the window, the save dialog and the failure box are all opened and left to the
 * event loop, which delivers the user's choices to the connected lambdas. Each of the three
 * deletes itself when closed.
 */
#include "platform/qt/text_window.h"

#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qt_convert.h"

namespace ui::qtview {
namespace {

QFont fixed_font() {
  QFont f(QStringLiteral("Liberation Mono"));
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  f.setPointSize(9);
  return f;
}

void save_copy(QWidget* window, const QByteArray& bytes, const QString& proposed) {
  auto* d = new QFileDialog(window, QStringLiteral("Guardar como"));
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setAcceptMode(QFileDialog::AcceptSave);
  d->setFileMode(QFileDialog::AnyFile);
  d->selectFile(proposed);
  // The window is the connection's context, so the lambda cannot run once it is destroyed; the
  // bytes are captured by value because this function has returned by then.
  QObject::connect(d, &QFileDialog::fileSelected, window, [window, bytes](const QString& name) {
    QFile out(name);
    // Writes are buffered, so a full disk may show only at the flush; a short write counts as
    // failure too.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size() &&
        out.flush())
      return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Guardar como"),
                                QStringLiteral("No se pudo guardar el archivo\n") + name,
                                QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  });
  d->open();
}

}  // namespace

// The returned pointer is valid only until the window closes.
QWidget* show_text_window(const TextRequest& t) {
  auto* window = new QWidget(nullptr, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QString::fromLatin1(kTextWindowName));
  window->setWindowTitle(qs(t.title) + QStringLiteral(" - ") + qs(t.file));

  auto* text = new QPlainTextEdit(window);
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setFont(fixed_font());
  text->setPlainText(qs(t.text));

  auto* save = new QPushButton(QStringLiteral("&Guardar"), window);
  auto* close = new QPushButton(QStringLiteral("&Cerrar"), window);
  close->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(window);
  layout->addWidget(text);
  layout->addLayout(buttons);

  // The copy is made from the request's own bytes, not from the widget, so converting the text for
  // display cannot alter the saved file.
  const QByteArray bytes = QByteArray::fromStdString(t.text);
  const QString proposed = qs(t.file);
  QObject::connect(save, &QPushButton::clicked, window,
                   [window, bytes, proposed] { save_copy(window, bytes, proposed); });
  QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);

  const QFontMetrics m(text->font());
  // Room for about 110 characters by 30 lines, at most 1200 pixels wide: an 8-pixel digit gives
  // 880.
  window->resize(std::min(m.horizontalAdvance(QLatin1Char('0')) * 110, 1200), m.lineSpacing() * 30);
  window->show();
  text->moveCursor(QTextCursor::End);
  text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
  close->setFocus();
  return window;
}

}  // namespace ui::qtview
