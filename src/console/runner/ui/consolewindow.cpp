/*
 * A top-level window that imitates a console: a read-only, fixed-width text pane, silver on black,
 * that keeps only its last MaxLines lines. Output is appended at the end. Enter is reported as
 * enterPressed whether the pane or the window has focus. Closing the window only hides it and
 * reports closeRequested, so its owner decides when it goes.
 */
#include "consolewindow.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

ConsoleWindow::ConsoleWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_text(new QPlainTextEdit(this))
{
    m_text->setObjectName(QStringLiteral("consoletext"));
    m_text->setReadOnly(true);
    // Past this count the oldest lines are dropped, so a program that keeps writing cannot grow
    // the pane without bound.
    m_text->setMaximumBlockCount(MaxLines);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, QColor(192, 192, 192));
    m_text->setPalette(palette);
    m_text->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(660, 330);
}

void ConsoleWindow::appendText(const QString &text)
{
    QString plain = text;
    // Carriage returns are dropped so that CRLF line ends of console output become plain line
    // breaks.
    plain.remove(QLatin1Char('\r'));
    // A click may have moved the cursor; moving it to the end first keeps output in order, and the
    // second move scrolls to the new text.
    m_text->moveCursor(QTextCursor::End);
    m_text->insertPlainText(plain);
    m_text->moveCursor(QTextCursor::End);
}

void ConsoleWindow::clear()
{
    m_text->clear();
}

QString ConsoleWindow::text() const
{
    return m_text->toPlainText();
}

void ConsoleWindow::display(ConsoleDisplay display)
{
    switch (display) {
    case ConsoleDisplay::Hidden:
        hide();
        break;
    case ConsoleDisplay::Shown:
        // Clears the no-activation flag that an earlier minimized display may have set, so this
        // display can take focus.
        setAttribute(Qt::WA_ShowWithoutActivating, false);
        showNormal();
        raise();
        activateWindow();
        break;
    case ConsoleDisplay::ShownMinimizedNoActivate:
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        showMinimized();
        break;
    }
}

bool ConsoleWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter is caught before the read-only pane handles it and is not passed on.
    if (watched == m_text && isEnter(event)) {
        emit enterPressed();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ConsoleWindow::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        emit enterPressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ConsoleWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
    emit closeRequested();
}

} // namespace qv
