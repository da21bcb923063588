#pragma once

#include "console/base/consolesettings.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qv {

// A Snort installation for tests: a copy of snortsim in a folder of its own (so that its path
// may hold blanks), a configuration file, a log folder and the control file that SNORTSIM_CONTROL
// names, all in a temporary folder.
class SnortSimSetup
{
public:
    explicit SnortSimSetup(const QString &programFolderName = QStringLiteral("snort"));

    bool isValid() const;
    QString root() const;
    QString exePath() const;
    QString confPath() const;
    QString logFolder() const;
    QString controlPath() const;
    // The command line as the console builds it, with the given options appended.
    QString commandLine(const QString &extra = QString()) const;
    bool writeControl(const QByteArray &text) const;
    bool writeConf(const QByteArray &text) const;
    // An applied configuration that runs this Snort, with Snort's activity entries on.
    void applyTo(TConsoleSettings &settings) const;

private:
    QTemporaryDir m_dir;
    QString m_programFolder;
    bool m_valid = false;
};

} // namespace qv
