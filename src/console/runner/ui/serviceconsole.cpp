/*
 * A console window that records every line it writes, beginning with the banner, and repaints at
 * once because the commands block event handling.
 */
#include "serviceconsole.h"

namespace qv {

ServiceConsole::ServiceConsole(const QString &banner, QWidget *parent) : ConsoleWindow(parent)
{
    setObjectName(QStringLiteral("serviceconsole"));
    setWindowTitle(QStringLiteral("Quorvane"));
    writeLine(banner);
}

void ServiceConsole::setTitle(const QString &title)
{
    setWindowTitle(title);
}

void ServiceConsole::writeLine(const QString &line)
{
    // Kept separately from the pane, which drops lines past MaxLines, so lines() returns them all.
    m_lines << line;
    appendText(line + QLatin1Char('\n'));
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
