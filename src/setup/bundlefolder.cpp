/*
 * Holds the bundle root with "/" separators and always a trailing "/", so that path() can simply
 * append relative names. current() chooses the root, and unusableReason() vets it before it is
 * written into configuration files.
 */
#include "setup/bundlefolder.h"

#include <QCoreApplication>
#include <QDir>

namespace qv {

BundleFolder::BundleFolder(QString root) : m_root(QDir::fromNativeSeparators(std::move(root)))
{
    // Thanks to this, "/opt/m" and "/opt/m/" both become "/opt/m/", and path("etc") gives
    // "/opt/m/etc".
    if (!m_root.endsWith(QLatin1Char('/')))
        m_root += QLatin1Char('/');
}

BundleFolder BundleFolder::current()
{
    const QString overridden = qEnvironmentVariable(OverrideVariable);
    // A relative override is resolved against the current working directory.
    if (!overridden.isEmpty())
        return BundleFolder(QDir(overridden).absolutePath());
    return BundleFolder(QCoreApplication::applicationDirPath());
}

QString BundleFolder::root() const
{
    return m_root;
}

QString BundleFolder::path(const QString &relative) const
{
    return m_root + relative;
}

QString BundleFolder::unusableReason() const
{
    // The check stops at the first offending character; the message names the whole root.
    for (const QChar c : m_root) {
        if (c == QLatin1Char('"') || c == QLatin1Char('$') || c == QLatin1Char('\\') ||
            c.category() == QChar::Other_Control) {
            return QStringLiteral("The bundle folder %1 contains a quote, \"$\", \"\\\" or a "
                                  "control character, which the configuration files cannot "
                                  "hold. Move Marshlight to another folder")
                .arg(m_root);
        }
    }
    return {};
}

} // namespace qv
