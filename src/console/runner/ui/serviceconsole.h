#pragma once

#include "console/runner/ui/consolewindow.h"

#include <QStringList>

namespace qv {

// The console window of a Snort service command: a banner line, then what the command reports.
// The commands run on the user-interface thread without serving events, so every line is
// painted at once.
class ServiceConsole : public ConsoleWindow
{
    Q_OBJECT

public:
    explicit ServiceConsole(const QString &banner, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void writeLine(const QString &line);
    void writeLines(const QStringList &lines);
    QStringList lines() const;

private:
    QStringList m_lines;
};

} // namespace qv
