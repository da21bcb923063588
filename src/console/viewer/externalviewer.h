#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The program and arguments that show the alert log in the operator's viewer: the viewer's
// command line split as a shell would split it (no shell runs), or the whole text when it names
// an existing program (a path with blanks needs no quotes), then the log as one argument.
// False with the reason when the command line cannot be split or is empty.
bool externalviewercommand(const QString &viewer, const QString &logfile, QString *program,
                           QStringList *arguments, QString *error = nullptr);

// Starts the viewer on its own; the console neither waits for it nor watches it.
bool startexternalviewer(const QString &viewer, const QString &logfile, QString *error = nullptr);

} // namespace qv
