/*
 * Builds a throwaway Snort layout inside a temporary directory. It copies the snortsim binary
 * named by QV_SNORTSIM_PATH into a program folder, creates etc and log, writes a one-line
 * configuration and an empty control file, and points SNORTSIM_CONTROL at that control file. Every
 * path getter is derived from m_dir, so the paths stay consistent with each other. applyTo copies
 * those paths into a TConsoleSettings.
 */
#include "snortsimsetup.h"

#include <QDir>
#include <QFile>

namespace qv {

namespace {

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // A short write counts as failure: the call succeeds only if the byte count written equals the
    // size of the text.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace

SnortSimSetup::SnortSimSetup(const QString &programFolderName)
    : m_programFolder(m_dir.filePath(programFolderName))
{
    const QDir root(m_dir.path());
    // The && chain stops at the first failing step, so m_valid is true only if all steps succeed.
    // The order matters: the copy needs the program folder to exist, and writeConf needs etc.
    m_valid = m_dir.isValid() && root.mkpath(programFolderName) &&
              root.mkpath(QStringLiteral("etc")) && root.mkpath(QStringLiteral("log")) &&
              QFile::copy(QStringLiteral(QV_SNORTSIM_PATH), exePath()) &&
              writeConf("var HOME_NET any\r\n") && writeControl(QByteArray());
    // This is set even when setup failed. It is process-wide, so the setup constructed last
    // decides which control file child processes read.
    qputenv("SNORTSIM_CONTROL", QFile::encodeName(controlPath()));
}

bool SnortSimSetup::isValid() const
{
    return m_valid;
}

QString SnortSimSetup::root() const
{
    return m_dir.path();
}

QString SnortSimSetup::exePath() const
{
    return m_programFolder + QStringLiteral("/snortsim");
}

QString SnortSimSetup::confPath() const
{
    return m_dir.filePath(QStringLiteral("etc/snort.conf"));
}

QString SnortSimSetup::logFolder() const
{
    return m_dir.filePath(QStringLiteral("log"));
}

QString SnortSimSetup::controlPath() const
{
    return m_dir.filePath(QStringLiteral("control"));
}

QString SnortSimSetup::commandLine(const QString &extra) const
{
    // Each path is quoted so that a program folder name with blanks still forms one argument. With
    // the default name the executable is "<root>/snort/snortsim".
    QString line = QStringLiteral("\"%1\" -c \"%2\" -l \"%3\" -A fast")
                       .arg(exePath(), confPath(), logFolder());
    if (!extra.isEmpty())
        line += QLatin1Char(' ') + extra;
    return line;
}

bool SnortSimSetup::writeControl(const QByteArray &text) const
{
    return writeFile(controlPath(), text);
}

bool SnortSimSetup::writeConf(const QByteArray &text) const
{
    return writeFile(confPath(), text);
}

void SnortSimSetup::applyTo(TConsoleSettings &settings) const
{
    settings.configapplied = true;
    settings.Snortexeedit = exePath();
    settings.Rulefile = confPath();
    settings.Commandline = commandLine();
    // The trailing slash is part of the value the settings get.
    settings.logfolder = logFolder() + QLatin1Char('/');
    settings.Logtodir = true;
    settings.ActivityLog = true;
    settings.ActLogSnort = true;
}

} // namespace qv
