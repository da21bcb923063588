#pragma once

#include <QString>

namespace qv {

// Starting the console with the desktop session: an XDG autostart entry
// $XDG_CONFIG_HOME/autostart/quorvane<suffix>.desktop that runs the program.
class Autostart
{
public:
    explicit Autostart(QString registrySuffix);

    QString entryPath() const;
    bool isEnabled() const;
    // Writes the entry (atomically) for the given executable.
    bool enable(const QString &programPath, QString *error = nullptr) const;
    // Removes the entry; an entry that is not there is no error.
    bool disable(QString *error = nullptr) const;

    // The Exec= value for the program: quoted and escaped by the desktop entry rules.
    static QString execValue(const QString &programPath);

private:
    QString m_suffix;
};

} // namespace qv
