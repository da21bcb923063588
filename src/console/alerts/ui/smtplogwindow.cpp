/*
 * Keeps the SMTP log in a read-only, unwrapped text box inside a fixed-size window. Lines arrive
 * through addsmtplog, loadfile and savetofile swap the whole text with a file, and showAtEnd
 * brings the window forward. On disk the log has CRLF line ends and a final line end, while the
 * box joins lines with plain newlines, so loading and saving convert in opposite directions.
 */
#include "console/alerts/ui/smtplogwindow.h"

#include "console/alerts/directiveexpansion.h"

#include <QCloseEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextCursor>
#include <QVBoxLayout>

namespace qv {

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(tr("Quorvane AlertMail - SMTP log"));
    setFixedSize(ClientWidth, ClientHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_logsmtp = new QPlainTextEdit(this);
    m_logsmtp->setObjectName(QStringLiteral("logsmtp"));
    m_logsmtp->setReadOnly(true);
    m_logsmtp->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_logsmtp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_logsmtp);
}

void TForm2::addsmtplog(const QString &text)
{
    m_logsmtp->appendPlainText(localnowtext() + QStringLiteral(": ") + text);
}

QString TForm2::text() const
{
    return m_logsmtp->toPlainText();
}

bool TForm2::loadfile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    // Turning CRLF into LF and dropping one trailing newline undoes savetofile's format. A saved
    // "a\r\nb\r\n" loads as "a\nb", so saving again after a load writes the same bytes.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    m_logsmtp->setPlainText(text);
    return true;
}

bool TForm2::savetofile(const QString &path, QString *error) const
{
    QSaveFile file(path);
    QString text = m_logsmtp->toPlainText();
    // An empty log is written as an empty file, not as a lone CRLF.
    if (!text.isEmpty())
        text = text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, write or commit leaves the old file as it was. error must point to a string.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

void TForm2::showAtEnd()
{
    QTextCursor cursor = m_logsmtp->textCursor();
    cursor.movePosition(QTextCursor::End);
    // The anchor stays at the end and the caret moves one place left, so the last character is
    // selected and the caret sits just before it.
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
    m_logsmtp->setTextCursor(cursor);
    show();
    raise();
    activateWindow();
}

void TForm2::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window and its text; the window is only hidden, and showAtEnd
    // can show it again.
    event->ignore();
    hide();
}

} // namespace qv
