#pragma once

#include <QString>

namespace qv {

// The bundle folder R and the places of the bundle's files below it. R is the setup program's
// own folder (MARSHLIGHT_HOME overrides it) and always ends in "/". The bundle keeps its
// Windows layout with "/" between the names; the PHP and MySQL settings files, which a Windows
// bundle keeps in the Windows folder, are the bundle's own under R/etc.
class BundleFolder
{
public:
    static constexpr const char *OverrideVariable = "MARSHLIGHT_HOME";

    explicit BundleFolder(QString root);

    // MARSHLIGHT_HOME when set, else the folder of the running program.
    static BundleFolder current();

    // R, ending in "/".
    QString root() const;
    // R followed by the relative path.
    QString path(const QString &relative) const;

    QString apacheTemplate() const
    {
        return path(QStringLiteral("Apache/conf/httpd_marshlight.conf"));
    }
    QString apacheConf() const { return path(QStringLiteral("Apache/conf/httpd.conf")); }
    QString apachePasswords() const { return path(QStringLiteral("Apache/passwd/admin.txt")); }
    QString apacheProgram() const { return path(QStringLiteral("Apache/bin/httpd")); }
    QString acidConf() const { return path(QStringLiteral("Apache/htdocs/acid/acid_conf.php")); }
    QString mysqlProgram() const { return path(QStringLiteral("MySql/bin/mysqld")); }
    QString snortProgram() const { return path(QStringLiteral("Snort/bin/snort")); }
    QString snortConf() const { return path(QStringLiteral("Snort/etc/snort.conf")); }
    QString snortClassification() const
    {
        return path(QStringLiteral("Snort/etc/classification.config"));
    }
    QString snortReference() const { return path(QStringLiteral("Snort/etc/reference.config")); }
    QString snortRules() const { return path(QStringLiteral("Snort/Rules")); }
    QString snortLogs() const { return path(QStringLiteral("Snort/logs")); }
    QString phpIni() const { return path(QStringLiteral("etc/php.ini")); }
    QString myIni() const { return path(QStringLiteral("etc/my.ini")); }
    QString oinkConf() const { return path(QStringLiteral("Oink/oinkmaster.conf")); }
    QString oinkScript() const { return path(QStringLiteral("Oink/oinkmaster.pl")); }
    QString oinkStartScript() const { return path(QStringLiteral("Oink/start.sh")); }
    QString oinkFolder() const { return path(QStringLiteral("Oink")); }
    QString consoleProgram() const { return path(QStringLiteral("quorvane/quorvane")); }

    // Why the folder's name cannot be written into the bundle's configuration files (a quote,
    // "$", "\" or a control character, which Apache, PHP and Snort would read as syntax); empty
    // when it can.
    QString unusableReason() const;

private:
    QString m_root;
};

} // namespace qv
