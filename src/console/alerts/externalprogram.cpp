/*
 * Starts a program from a command line split into words, without a shell, with its standard
 * streams bound to the null device, and detached so the caller never waits for it.
 */
#include "console/alerts/externalprogram.h"

#include "common/platform/commandlinesplit.h"

#include <QProcess>

namespace qv {

bool startexternalprogram(const QString &commandLine)
{
    const CommandLineSplit split = splitCommandLine(commandLine);
    if (!split.ok() || split.words.isEmpty())
        return false;
    QProcess process;
    process.setProgram(split.words.first());
    process.setArguments(split.words.mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace qv
