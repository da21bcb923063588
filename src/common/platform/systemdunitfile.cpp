/*
 * Turns a service definition into the text of a systemd unit file, after checking that every value
 * fits on one line and that the paths are absolute. ExecStart words are double-quoted with
 * quoteWord(), so spaces, quotes, % specifiers and $ variables reach the program unchanged.
 * Description and WorkingDirectory only need % doubled.
 */
#include "systemdunitfile.h"

#include "servicemanager.h"

#include <QDir>

namespace qv {

namespace {

// A NUL or a line break would end the setting early and let the rest of the value be read as
// further unit lines.
bool holdsLineBreak(const QString &value)
{
    return value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) ||
           value.contains(QChar(0));
}

// Outside ExecStart, only the specifiers need escaping.
QString escapeSpecifiers(QString value)
{
    return value.replace(QLatin1Char('%'), QLatin1String("%%"));
}

} // namespace

// A backslash or a double quote gets a backslash before it, and % and $ are doubled: a%b$c becomes
// "a%%b$$c".
QString SystemdUnitFile::quoteWord(const QString &word)
{
    QString quoted;
    quoted.reserve(word.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : word) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%') || c == QLatin1Char('$'))
            quoted += c;
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

QString SystemdUnitFile::text(const ServiceDefinition &definition, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QString();
    };
    // The arguments are checked along with the four single values, so one bad argument refuses the
    // whole unit.
    QStringList values{definition.name, definition.description, definition.program,
                       definition.workingFolder};
    values += definition.arguments;
    for (const QString &value : std::as_const(values)) {
        if (holdsLineBreak(value))
            return fail(QStringLiteral("A value of the service holds a line break"));
    }
    if (!QDir::isAbsolutePath(definition.program))
        return fail(QStringLiteral("The program is not given by its full path: %1")
                        .arg(definition.program));
    // An empty working folder is allowed; no WorkingDirectory line is then written.
    if (!definition.workingFolder.isEmpty() && !QDir::isAbsolutePath(definition.workingFolder))
        return fail(QStringLiteral("The working folder is not given by its full path: %1")
                        .arg(definition.workingFolder));

    QString execStart = quoteWord(definition.program);
    for (const QString &argument : definition.arguments)
        execStart += QLatin1Char(' ') + quoteWord(argument);

    QString unit = QLatin1String("[Unit]\n");
    // An empty description falls back to the service name.
    const QString description =
        definition.description.isEmpty() ? definition.name : definition.description;
    unit +=
        QLatin1String("Description=") + escapeSpecifiers(description.trimmed()) + QLatin1Char('\n');
    unit += QLatin1String("After=network.target\n\n[Service]\nType=simple\n");
    if (!definition.workingFolder.isEmpty())
        unit += QLatin1String("WorkingDirectory=") + escapeSpecifiers(definition.workingFolder) +
                QLatin1Char('\n');
    unit += QLatin1String("ExecStart=") + execStart + QLatin1Char('\n');
    unit += QLatin1String("\n[Install]\nWantedBy=multi-user.target\n");
    return unit;
}

} // namespace qv
