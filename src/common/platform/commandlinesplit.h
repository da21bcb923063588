#pragma once

#include <QString>
#include <QStringList>

namespace qv {

struct CommandLineSplit
{
    QStringList words;
    // Empty when the line was split; otherwise why it could not be.
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// Splits a command line into words the way a POSIX shell does, without running one: blanks
// separate words; text in single quotes is taken as it is; in double quotes a backslash escapes
// only $, `, ", \ and a line break; elsewhere a backslash takes the next character literally.
// Nothing is expanded (no variables, no wildcards, no command substitution). A quote that is
// not closed, or a backslash at the very end, makes the line an error.
CommandLineSplit splitCommandLine(const QString &line);

} // namespace qv
