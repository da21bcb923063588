/*
 * Manages an XDG autostart desktop entry named after the registry suffix. entryPath builds its
 * path, enable writes it through QSaveFile, disable deletes it, and isEnabled reads it back.
 * execValue quotes the program path for the Exec key.
 */
#include "autostart.h"

#include "xdgfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qv {

Autostart::Autostart(QString registrySuffix) : m_suffix(std::move(registrySuffix)) {}

QString Autostart::entryPath() const
{
    // The suffix may hold any character; "/" would leave the autostart folder.
    QString name = m_suffix;
    // For example, the suffix a/b becomes a_b in the file name.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return xdgConfigHome() + QLatin1String("/autostart/quorvane") + name +
           QLatin1String(".desktop");
}

bool Autostart::isEnabled() const
{
    QFile file(entryPath());
    // A missing or unreadable entry counts as disabled.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A desktop environment may switch an entry off instead of removing it.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // Only these exact trimmed lines count; other spellings, such as Hidden=True, are not
        // recognized.
        if (trimmed == "Hidden=true" || trimmed == "X-GNOME-Autostart-enabled=false")
            return false;
    }
    return true;
}

QString Autostart::execValue(const QString &programPath)
{
    // Inside double quotes, ", `, $ and \ take a backslash; then every \ of the value is doubled
    // by the string rules, and % is doubled for the field codes.
    QString quoted;
    // For example, /opt/a$b first becomes /opt/a\$b, and doubling the backslash then gives
    // /opt/a\\$b inside the quotes.
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool Autostart::enable(const QString &programPath, QString *error) const
{
    const QString path = entryPath();
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    // A line break would end the Exec line and let the rest of the path be read as further keys.
    if (programPath.contains(QLatin1Char('\n')) || programPath.contains(QLatin1Char('\r')))
        return fail(QStringLiteral("the program path holds a line break"));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("the folder cannot be created"));

    QString name = QLatin1String("Quorvane") + m_suffix;
    // Name is written as a desktop entry string, in which a backslash is an escape, so backslashes
    // are doubled and line breaks become spaces.
    name.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QString entry = QLatin1String("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=") +
                          name + QLatin1String("\nExec=") + execValue(programPath) +
                          QLatin1String("\nTerminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n");
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit())
        return fail(file.errorString());
    return true;
}

bool Autostart::disable(QString *error) const
{
    QFile file(entryPath());
    if (!file.exists() || file.remove())
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()),
                                              file.errorString());
    return false;
}

} // namespace qv
