/*
 * Runs each setup step that writes or edits a bundle file. The folder gives the paths and the
 * answers give the values. Line-based files go through editlines (read, transform, write with
 * CRLF). INI files go through editini (load into IniFile, set keys, write its text). Every write
 * uses BundleTextFile::write. No method depends on another having run first.
 */
#include "setup/bundlefiles.h"

#include "common/platform/inifile.h"
#include "setup/apacheconf.h"
#include "setup/apachepasswords.h"
#include "setup/bundleinifiles.h"
#include "setup/bundlelineedits.h"
#include "setup/bundletextfile.h"

#include <QFileInfo>

namespace qv {

BundleFiles::BundleFiles(BundleFolder folder, SetupRecord answers)
    : m_folder(std::move(folder)), m_answers(std::move(answers))
{}

QString BundleFiles::writeapacheconf(const std::function<void(int)> &progress)
{
    const auto report = [&](int value) {
        if (progress)
            progress(value);
    };
    const QString templatePath = m_folder.apacheTemplate();
    // The template is checked before reading so that a missing template gives the reinstall
    // message rather than a read error; in that case progress is never called.
    if (!QFileInfo(templatePath).isFile())
        return QStringLiteral("Apache configuration file backup (httpd_marshlight.conf) not "
                              "found. Reinstall Marshlight");
    QString error;
    const std::optional<QStringList> lines = BundleTextFile::readLines(templatePath, &error);
    if (!lines)
        return error;
    report(10);
    // pastHalf reports 30 once the template is more than half processed, between the 10 after
    // reading and the 40 after writing.
    const QStringList conf = apacheconf(*lines, m_answers, m_folder.root(), [&] { report(30); });
    if (!BundleTextFile::write(m_folder.apacheConf(), BundleTextFile::crlfText(conf), &error))
        return error;
    report(40);
    return {};
}

QString BundleFiles::writepasswords()
{
    // Md5 writes the digest form under WebRealm, the same realm the AuthName line names; any other
    // choice writes the Basic form.
    const QString line = m_answers.authentication == WebAuthentication::Md5
                             ? ApachePasswords::digestLine(
                                   m_answers.username, QLatin1String(WebRealm), m_answers.password)
                             : ApachePasswords::basicLine(m_answers.username, m_answers.password);
    // Only basicLine can return empty, so this check stops the run when the APR1 hash fails.
    if (line.isEmpty())
        return QStringLiteral("The password could not be hashed");
    QString error;
    if (!BundleTextFile::write(m_folder.apachePasswords(), BundleTextFile::crlfText({line}),
                               &error))
        return error;
    return {};
}

QString BundleFiles::editsnortconf()
{
    return editlines(
        m_folder.snortConf(), "Snort configuration file not found. Reinstall Marshlight",
        [this](QStringList lines) {
            return BundleLineEdits::snortconf(std::move(lines), m_answers, m_folder.root());
        });
}

QString BundleFiles::editphpini()
{
    return editini(m_folder.phpIni(), "PHP configuration file not found. Reinstall Marshlight",
                   &BundleIniFiles::setphpini);
}

QString BundleFiles::editmyini()
{
    return editini(m_folder.myIni(), "MySQL configuration file not found. Reinstall Marshlight",
                   &BundleIniFiles::setmyini);
}

QString BundleFiles::editacidconf()
{
    return editlines(m_folder.acidConf(), "ACID configuration file not found. Reinstall Marshlight",
                     [this](QStringList lines) {
                         return BundleLineEdits::acidconf(std::move(lines), m_folder.root());
                     });
}

QString BundleFiles::editoinkmasterconf()
{
    return editlines(m_folder.oinkConf(),
                     "Oinkmaster configuration file not found. Reinstall Marshlight",
                     [this](QStringList lines) {
                         return BundleLineEdits::oinkmasterconf(std::move(lines), m_folder.root());
                     });
}

QString BundleFiles::writestartscript()
{
    using P = QFileDevice::Permission;
    // Owner read, write and execute, and group and others read and execute, so the console can run
    // the script as its Perl interpreter.
    const QFileDevice::Permissions executable = P::ReadOwner | P::WriteOwner | P::ExeOwner |
                                                P::ReadGroup | P::ExeGroup | P::ReadOther |
                                                P::ExeOther;
    QString error;
    // The script goes through without crlfText, keeping its "\n" line ends, which the shell needs.
    if (!BundleTextFile::write(m_folder.oinkStartScript(),
                               BundleLineEdits::startscript(m_folder.root()), &error, executable))
        return error;
    return {};
}

QString BundleFiles::editlines(const QString &path, const char *missingMessage,
                               const std::function<QStringList(QStringList)> &edit)
{
    // Every caller's file must already exist, so its absence yields the caller's own reinstall
    // message instead of a generic read error.
    if (!QFileInfo(path).isFile())
        return QString::fromLatin1(missingMessage);
    QString error;
    std::optional<QStringList> lines = BundleTextFile::readLines(path, &error);
    if (!lines)
        return error;
    // The edited lines are written back in full with CRLF ends, so LF-only lines come back as
    // CRLF.
    if (!BundleTextFile::write(path, BundleTextFile::crlfText(edit(std::move(*lines))), &error))
        return error;
    return {};
}

QString BundleFiles::editini(const QString &path, const char *missingMessage,
                             bool (*edit)(IniFile &, const QString &))
{
    if (!QFileInfo(path).isFile())
        return QString::fromLatin1(missingMessage);
    IniFile ini(path);
    QString error;
    if (!ini.load(&error))
        return error;
    // When a setter returns false, the function returns before writing, so the file on disk stays
    // unchanged.
    if (!edit(ini, m_folder.root()))
        return QStringLiteral("Cannot write %1: a value does not fit on one line").arg(path);
    if (!BundleTextFile::write(path, ini.text(), &error))
        return error;
    return {};
}

} // namespace qv
