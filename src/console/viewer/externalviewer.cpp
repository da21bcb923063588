/*
 * Turns the viewer setting into a program and argument list and starts it detached. An existing
 * file path is used whole; otherwise the text is split into words and the first word becomes the
 * program. The log file is always appended as the last argument.
 */
#include "console/viewer/externalviewer.h"

#include "common/platform/commandlinesplit.h"

#include <QFileInfo>
#include <QProcess>

namespace qv {

bool externalviewercommand(const QString &viewer, const QString &logfile, QString *program,
                           QStringList *arguments, QString *error)
{
    const QString line = viewer.trimmed();
    QStringList words;
    if (QFileInfo(line).isFile()) {
        words = {line};
    } else {
        const CommandLineSplit split = splitCommandLine(line);
        if (!split.ok()) {
            if (error)
                *error = split.error;
            return false;
        }
        words = split.words;
    }
    if (words.isEmpty()) {
        if (error)
            *error = QStringLiteral("no viewer program is set");
        return false;
    }
    *program = words.takeFirst();
    words.append(logfile);
    *arguments = words;
    return true;
}

bool startexternalviewer(const QString &viewer, const QString &logfile, QString *error)
{
    QString program;
    QStringList arguments;
    if (!externalviewercommand(viewer, logfile, &program, &arguments, error))
        return false;
    // startDetached leaves the viewer running after this QProcess goes out of scope; errorString
    // reports why starting failed.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!process.startDetached()) {
        if (error)
            *error = process.errorString();
        return false;
    }
    return true;
}

} // namespace qv
