#include "serviceconsole.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qv {

ServiceConsole::ServiceConsole(const QString &banner, QWidget *parent)
    : QWidget(parent, Qt::Window), m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("serviceconsole"));
    setWindowTitle(QStringLiteral("Quorvane"));
    m_text->setObjectName(QStringLiteral("serviceconsoletext"));
    m_text->setReadOnly(true);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: black; color: #c0c0c0; border: none; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(640, 320);
    writeLine(banner);
}

void ServiceConsole::setTitle(const QString &title)
{
    setWindowTitle(title);
}

void ServiceConsole::writeLine(const QString &line)
{
    m_lines << line;
    m_text->appendPlainText(line);
    if (isVisible())
        repaint();
}

void ServiceConsole::writeLines(const QStringList &lines)
{
    for (const QString &line : lines)
        writeLine(line);
}

QStringList ServiceConsole::lines() const
{
    return m_lines;
}

} // namespace qv
